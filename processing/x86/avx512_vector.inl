// The AVX-512 operations of the lane kernels: 32 rows per 512-bit vector,
// as four 8-row halves that the in-lane AVX-512 BW operations keep apart,
// and VNNI's fused multiply-add. Included, inside an anonymous namespace,
// only by files compiled with -mavx512f -mavx512bw -mavx512vl -mavx512vnni,
// after avx2_vector.inl (32-bit code uses the AVX2 layout; see the end).

// In 64-bit code these ran 1.3-1.5x avx2 here (Sapphire Rapids), 256-bit
// vectors with the same instructions and all 32 registers (Avx512HalfVector
// below) 1.2-1.3x.
struct Avx512Vector {
    using R = __m512i;
    // Columns per block.
    static constexpr int kBlock = 16;
    static constexpr int kHalves = 4;
    // vpdpwssd: the two products of each 32-bit lane added to an
    // accumulator in one operation, which also takes a step of the
    // recursion's chain off.
    static constexpr bool kFused = true;
    // The forward pass stores its output samples only (6 bytes a pixel, not
    // 12), which keeps a 32-row group's store in the L2 cache at large
    // widths; the backward pass pairs the samples itself.
    static constexpr bool kSampleStore = true;

    // Rows r, r + 8, r + 16 and r + 24 of the group in the four halves.
    static R LoadRows(const uint8_t* const* rows, int r, ptrdiff_t offset) {
        auto at = [&](int k) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[r + 8 * k] + offset));
        };
        R v = _mm512_castsi128_si512(at(0));
        v = _mm512_inserti32x4(v, at(1), 1);
        v = _mm512_inserti32x4(v, at(2), 2);
        return _mm512_inserti32x4(v, at(3), 3);
    }
    static void StoreRows(uint8_t* const* rows, int r, ptrdiff_t offset, int32_t count, R v) {
        auto store = [&](int k, __m128i part) {
            if (r + 8 * k < count)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(rows[r + 8 * k] + offset), part);
        };
        store(0, _mm512_castsi512_si128(v));
        store(1, _mm512_extracti32x4_epi32(v, 1));
        store(2, _mm512_extracti32x4_epi32(v, 2));
        store(3, _mm512_extracti32x4_epi32(v, 3));
    }
    static R Load(const uint8_t* p) { return _mm512_loadu_si512(p); }
    static void Store(uint8_t* p, R v) { _mm512_storeu_si512(p, v); }

    static R Set1(int32_t v) { return _mm512_set1_epi32(v); }
    static R Zero() { return _mm512_setzero_si512(); }
    static R Madd(R a, R b) { return _mm512_madd_epi16(a, b); }
    static R DotAdd(R acc, R a, R b) { return _mm512_dpwssd_epi32(acc, a, b); }
    static R Add32(R a, R b) { return _mm512_add_epi32(a, b); }
    static R Sub32(R a, R b) { return _mm512_sub_epi32(a, b); }
    static R Add16(R a, R b) { return _mm512_add_epi16(a, b); }
    static R Sub16(R a, R b) { return _mm512_sub_epi16(a, b); }
    static R AddSat16(R a, R b) { return _mm512_adds_epi16(a, b); }
    static R And(R a, R b) { return _mm512_and_si512(a, b); }
    static R PackS32(R a, R b) { return _mm512_packs_epi32(a, b); }
    static R UnpackLo16(R a, R b) { return _mm512_unpacklo_epi16(a, b); }
    static R UnpackHi16(R a, R b) { return _mm512_unpackhi_epi16(a, b); }
    static R UnpackLo32(R a, R b) { return _mm512_unpacklo_epi32(a, b); }
    static R UnpackHi32(R a, R b) { return _mm512_unpackhi_epi32(a, b); }
    static R UnpackLo64(R a, R b) { return _mm512_unpacklo_epi64(a, b); }
    static R UnpackHi64(R a, R b) { return _mm512_unpackhi_epi64(a, b); }
    static R Slli32_16(R a) { return _mm512_slli_epi32(a, 16); }
    static R Srli32_12(R a) { return _mm512_srli_epi32(a, 12); }
    static R Srai32_6(R a) { return _mm512_srai_epi32(a, 6); }
    static R Srai32_12(R a) { return _mm512_srai_epi32(a, 12); }
    static R Srai32_16(R a) { return _mm512_srai_epi32(a, 16); }
    static R Srai32_20(R a) { return _mm512_srai_epi32(a, 20); }
    static R Srai16_4(R a) { return _mm512_srai_epi16(a, 4); }

    // (G, 256) in each 32-bit lane of host pixels.
    static R GreenPairs(R p) {
        return _mm512_mask_blend_epi16(0xAAAAAAAAu, _mm512_srli_epi16(p, 8),
                                       _mm512_set1_epi32(0x01000000));
    }

    // clamp(acc >> 10) to 0..4095 as 16-bit lanes, in one saturating pack,
    // as the AVX2 set does (avx2_vector.inl).
    static R ClampLuma(R acc_lo, R acc_hi) {
        return _mm512_srli_epi16(
            _mm512_packus_epi32(_mm512_srai_epi32(acc_lo, 6), _mm512_srai_epi32(acc_hi, 6)), 4);
    }
    // Levels (value >> 20) to host pixels, as the AVX2 set does.
    static void Pixels(R r_lo, R r_hi, R g_lo, R g_hi, R b_lo, R b_hi, R* low, R* high) {
        const R rr = _mm512_packs_epi32(r_lo, r_hi);
        const R rows_lo = _mm512_packus_epi16(_mm512_packs_epi32(b_lo, g_lo), rr);
        const R rows_hi = _mm512_packus_epi16(_mm512_packs_epi32(b_hi, g_hi), rr);
        const R pick_lo = _mm512_broadcast_i32x4(
            _mm_setr_epi8(0, 4, 8, -1, 1, 5, 9, -1, 2, 6, 10, -1, 3, 7, 11, -1));
        const R pick_hi = _mm512_broadcast_i32x4(
            _mm_setr_epi8(0, 4, 12, -1, 1, 5, 13, -1, 2, 6, 14, -1, 3, 7, 15, -1));
        *low = _mm512_shuffle_epi8(rows_lo, pick_lo);
        *high = _mm512_shuffle_epi8(rows_hi, pick_hi);
    }
};

// 16 rows per 256-bit vector: the AVX2 layout, its blocks and its pair
// stores, with VNNI's fused multiply-add.
struct Avx512HalfVector : Avx2Vector {
    static constexpr bool kFused = true;
    static R DotAdd(R acc, R a, R b) { return _mm256_dpwssd_epi32(acc, a, b); }
};

// The vectors of this build's AVX-512 kernels. 32-bit code reaches only 8
// vector registers, and blocks of 512-bit vectors then spill twice the bytes
// of 256-bit ones: measured, 512-bit blocks ran from 1.12x the 32-bit avx2
// at 1920x1080 down to 0.7x at 3840x2160, these 1.05-1.15x at every size
// (and 8-column blocks or sample stores less).
#ifdef __x86_64__
using Avx512KernelVector = Avx512Vector;
#else
using Avx512KernelVector = Avx512HalfVector;
#endif
