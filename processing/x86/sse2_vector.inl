// The SSE2 operations of the lane kernels: 8 rows per vector. Included,
// inside an anonymous namespace, only by files compiled with -msse2.

struct Sse2Vector {
    using R = __m128i;
    static constexpr int kBlock = 8;
    static constexpr int kHalves = 1;
    static constexpr bool kFused = false;
    static constexpr bool kSampleStore = false;

    static R LoadRows(const uint8_t* const* rows, int r, ptrdiff_t offset) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[r] + offset));
    }
    static void StoreRows(uint8_t* const* rows, int r, ptrdiff_t offset, int32_t count, R v) {
        if (r < count) _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[r] + offset), v);
    }
    static R Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(uint8_t* p, R v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

    static R Set1(int32_t v) { return _mm_set1_epi32(v); }
    static R Zero() { return _mm_setzero_si128(); }
    static R Madd(R a, R b) { return _mm_madd_epi16(a, b); }
    static R DotAdd(R acc, R a, R b) { return _mm_add_epi32(acc, _mm_madd_epi16(a, b)); }
    static R Add32(R a, R b) { return _mm_add_epi32(a, b); }
    static R Sub32(R a, R b) { return _mm_sub_epi32(a, b); }
    static R Add16(R a, R b) { return _mm_add_epi16(a, b); }
    static R Sub16(R a, R b) { return _mm_sub_epi16(a, b); }
    static R AddSat16(R a, R b) { return _mm_adds_epi16(a, b); }
    static R And(R a, R b) { return _mm_and_si128(a, b); }
    static R PackS32(R a, R b) { return _mm_packs_epi32(a, b); }
    static R UnpackLo16(R a, R b) { return _mm_unpacklo_epi16(a, b); }
    static R UnpackHi16(R a, R b) { return _mm_unpackhi_epi16(a, b); }
    static R UnpackLo32(R a, R b) { return _mm_unpacklo_epi32(a, b); }
    static R UnpackHi32(R a, R b) { return _mm_unpackhi_epi32(a, b); }
    static R UnpackLo64(R a, R b) { return _mm_unpacklo_epi64(a, b); }
    static R UnpackHi64(R a, R b) { return _mm_unpackhi_epi64(a, b); }
    static R Slli32_16(R a) { return _mm_slli_epi32(a, 16); }
    static R Srli32_12(R a) { return _mm_srli_epi32(a, 12); }
    static R Srai32_6(R a) { return _mm_srai_epi32(a, 6); }
    static R Srai32_12(R a) { return _mm_srai_epi32(a, 12); }
    static R Srai32_16(R a) { return _mm_srai_epi32(a, 16); }
    static R Srai32_20(R a) { return _mm_srai_epi32(a, 20); }
    static R Srai16_4(R a) { return _mm_srai_epi16(a, 4); }

    // (G, 256) in each 32-bit lane of host pixels.
    static R GreenPairs(R p) {
        return _mm_or_si128(_mm_and_si128(_mm_srli_epi32(p, 8), _mm_set1_epi32(0xFF)),
                            _mm_set1_epi32(0x01000000));
    }

    // clamp(acc >> 10) to 0..4095 as 16-bit lanes: signed saturation keeps
    // the order, so the 16-bit bounds that follow are exact.
    static R ClampLuma(R acc_lo, R acc_hi) {
        return _mm_max_epi16(
            _mm_min_epi16(_mm_packs_epi32(_mm_srai_epi32(acc_lo, 10), _mm_srai_epi32(acc_hi, 10)),
                          _mm_set1_epi16(4095)),
            _mm_setzero_si128());
    }

    // Levels (value >> 20, any int16 range) of rows 0..3 and 4..7 to host
    // pixels with each level clamped to 0..255 by saturating packs.
    static void Pixels(R r_lo, R r_hi, R g_lo, R g_hi, R b_lo, R b_hi, R* low, R* high) {
        const R br8 = _mm_packus_epi16(_mm_packs_epi32(b_lo, b_hi), _mm_packs_epi32(r_lo, r_hi));
        const R g8 = _mm_packus_epi16(_mm_packs_epi32(g_lo, g_hi), _mm_setzero_si128());
        const R bg = _mm_unpacklo_epi8(br8, g8);  // B G pairs
        const R r0 = _mm_unpackhi_epi8(br8, g8);  // R 0 pairs
        *low = _mm_unpacklo_epi16(bg, r0);
        *high = _mm_unpackhi_epi16(bg, r0);
    }
};
