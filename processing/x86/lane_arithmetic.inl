// Rows-across-lanes arithmetic, written once over a vector type: the
// conversions, the taps as vectors and the clamps of the kernels in
// lane_kernels.inl. Each instruction-set file includes this inside its
// anonymous namespace, after the struct that wraps the set's intrinsics
// (sse2_vector.inl, avx2_vector.inl, avx512_vector.inl) and names it V: the
// vector type R, kHalves (128-bit halves per vector) and the operations
// used below. Every operation works
// within a 128-bit half, so a half is a self-contained group of 8 rows: half
// h carries rows 8h..8h+7 of the lane group.
//
// The arithmetic is the fixed-point contract at the reference conversions
// (color_convert.cpp) and at the reference filter (row_filter.cpp), with the
// same integers; only the grouping of the sums differs, and every grouping
// below stays inside 32 bits as the contract's bounds show.
//
// Layout within one half. A sample vector holds one column's 16-bit samples
// of rows 0..7. A pair vector holds, for rows 0..3 ("low") or 4..7
// ("high"), a sample in the low 16 bits of each 32-bit lane and its
// neighbour one step back along the pass in the high 16 bits, so that one
// pmaddwd with a pair of taps forms two products of the recursion per row.
//
// Centred chroma. Between the conversions, Cr and Cb are kept as c - 2048
// (-2048..2047); luma stays as it is. With x = x' + 2048 and y = y' + 2048
// the chroma sum of the contract, acc = sum b*x - sum a*y - D, is exactly
// A + 2048*1024 + 512 with A = sum b*x' - sum a*y', so the new centred
// sample is clamp((A + 512) >> 10) to -2048..2047: the bias D, which depends
// on the taps, becomes the fixed rounding term 512, and that is folded into
// the clamp (ClampChroma). The sums are smaller than the contract's, so
// nothing overflows.

constexpr int kLanes = 8 * V::kHalves;

// The loops over columns of a block and over channels must unroll fully, so
// that the carried state lives in registers rather than in indexed arrays.
#define QUORREL_UNROLL _Pragma("GCC unroll 16")
using R = V::R;

// A 32-bit lane holding `low` in bits 0..15 and `high` in bits 16..31.
inline R Pair(int32_t low, int32_t high) {
    return V::Set1(static_cast<int32_t>((static_cast<uint32_t>(low) & 0xFFFFu) |
                                        (static_cast<uint32_t>(high) << 16)));
}

struct TapVectors {
    // [0] luma, [1] chroma.
    R b12[2], b34[2], b21[2], b43[2], a34[2], a20[2];
    // -a34 and -a20, for a set whose fused multiply-add only adds; only
    // when `negated`, which needs no a-tap of -32768 (its negation does
    // not fit 16 bits).
    R na34[2], na20[2];
    bool negated;
};

inline TapVectors MakeTapVectors(const FilterTaps& taps) {
    TapVectors k;
    const CoefficientSet* as[2] = {&taps.y_a, &taps.uv_a};
    const CoefficientSet* bs[2] = {&taps.y_b, &taps.uv_b};
    k.negated = V::kFused;
    for (const CoefficientSet* a : as)
        for (int t = 1; t < 4; ++t) k.negated = k.negated && a->tap[t] != -32768;
    QUORREL_UNROLL
    for (int s = 0; s < 2; ++s) {
        const Tap* a = as[s]->tap;
        const Tap* b = bs[s]->tap;
        k.b12[s] = Pair(b[0], b[1]);
        k.b34[s] = Pair(b[2], b[3]);
        k.b21[s] = Pair(b[1], b[0]);
        k.b43[s] = Pair(b[3], b[2]);
        // a[1] (tap[0]) is never read.
        k.a34[s] = Pair(a[2], a[3]);
        k.a20[s] = Pair(a[1], 0);
        if (k.negated) {
            k.na34[s] = Pair(-a[2], -a[3]);
            k.na20[s] = Pair(-a[1], 0);
        }
    }
    return k;
}

// Four vectors of four 32-bit lanes (per half) to their transpose.
inline void Transpose4(R& a, R& b, R& c, R& d) {
    const R t0 = V::UnpackLo32(a, b);
    const R t1 = V::UnpackLo32(c, d);
    const R t2 = V::UnpackHi32(a, b);
    const R t3 = V::UnpackHi32(c, d);
    a = V::UnpackLo64(t0, t1);
    b = V::UnpackHi64(t0, t1);
    c = V::UnpackLo64(t2, t3);
    d = V::UnpackHi64(t2, t3);
}

// Host pixels (one per 32-bit lane) to Y, Cr - 2048, Cb - 2048 in 32-bit
// lanes. The even bytes give (B, R) pairs; green comes as (2G, 512) pairs,
// so that G's luma factor 33058, which does not fit a 16-bit tap, is taken
// as 2 * 16529, and the pair's 512 meets each offset divided by 512:
//   985088 = 512 * 1924, 8325120 - 2048 * 4096 = 512 * -124.
// Byte 3 is never read. The centred chroma sums may be negative, hence the
// arithmetic shift there.
inline void ConvertIn(R p, R* y, R* cr, R* cb) {
    const R br = V::And(p, V::Set1(0x00FF00FF));
    const R g1 = V::GreenPairs(p);       // (G, 256)
    const R g2 = V::Add16(g1, g1);       // (2G, 512)
    *y = V::Srli32_12(V::DotAdd(V::Madd(br, Pair(6405, 16840)), g2, Pair(16529, 1924)));
    *cr = V::Srai32_12(V::DotAdd(V::Madd(br, Pair(-4671, 28781)), g2, Pair(-12055, -124)));
    *cb = V::Srai32_12(V::DotAdd(V::Madd(br, Pair(28781, -9713)), g2, Pair(-9534, -124)));
}

// 8 rows of samples (luma, centred chroma) to host pixels, rows 0..3 in
// *low and 4..7 in *high. The factors 76283, 104595 and 132253 do not fit
// 16-bit taps, so the three sums are regrouped over two pairs of samples
// that do, with the very same integer results:
//   u1 = Y + Cr', u2 = 2Y + 3Cr',  v1 = Y - 4Cb', v2 = 3Y + 3Cb'
//   r = 19659 u1 + 28312 u2                      = 76283 Y + 104595 Cr'
//   b = -11194 v1 + 29159 v2                     = 76283 Y + 132253 Cb'
//   g = -32749 u1 - 6844 u2 + 29669 v1 + 31017 v2 = 76283 Y - 53281 Cr' - 25625 Cb'
// each plus the contract's constant moved to centred chroma (Cr = Cr' +
// 2048): -230318672 + 104595 * 2048, 142550864 - (53281 + 25625) * 2048 and
// -286518848 + 132253 * 2048. Every u and v fits 16 bits for samples in
// range. V::Pixels clamps value >> 20 to 0..255 by saturating packs.
inline void ConvertOut(R y, R cr, R cb, R* low, R* high) {
    const R u1 = V::Add16(y, cr);
    const R u2 = V::Add16(V::Add16(u1, u1), cr);
    const R cb2 = V::Add16(cb, cb);
    const R v1 = V::Sub16(y, V::Add16(cb2, cb2));
    const R s = V::Add16(y, cb);
    const R v2 = V::Add16(V::Add16(s, s), s);
    const R u_lo = V::UnpackLo16(u1, u2), u_hi = V::UnpackHi16(u1, u2);
    const R v_lo = V::UnpackLo16(v1, v2), v_hi = V::UnpackHi16(v1, v2);
    const R r_taps = Pair(19659, 28312), r_offset = V::Set1(-230318672 + 104595 * 2048);
    const R b_taps = Pair(-11194, 29159), b_offset = V::Set1(-286518848 + 132253 * 2048);
    const R gu_taps = Pair(-32749, -6844), gv_taps = Pair(29669, 31017);
    const R g_offset = V::Set1(142550864 - (53281 + 25625) * 2048);
    const R r_lo = V::DotAdd(r_offset, u_lo, r_taps);
    const R r_hi = V::DotAdd(r_offset, u_hi, r_taps);
    const R b_lo = V::DotAdd(b_offset, v_lo, b_taps);
    const R b_hi = V::DotAdd(b_offset, v_hi, b_taps);
    const R g_lo = V::DotAdd(V::DotAdd(g_offset, u_lo, gu_taps), v_lo, gv_taps);
    const R g_hi = V::DotAdd(V::DotAdd(g_offset, u_hi, gu_taps), v_hi, gv_taps);
    V::Pixels(V::Srai32_20(r_lo), V::Srai32_20(r_hi), V::Srai32_20(g_lo), V::Srai32_20(g_hi),
              V::Srai32_20(b_lo), V::Srai32_20(b_hi), low, high);
}

// New centred chroma samples: clamp((A + 512) >> 10) to -2048..2047. With
// w = A >> 6, that is (w + 8) >> 4, since 512 is a multiple of 64. A signed
// saturating pack holds w exactly or stops it at -32768 or 32767, and the
// saturating + 8 that follows stops at 32767; >> 4 of those bounds gives
// -2048 and 2047, just where the clamp would.
//
// With fused multiply-adds the sum can start from 512 at no cost (see
// FeedForward), and then acc = A + 512: its >> 6 is w + 8 exactly, and
// packing that saturates it to the same -32768..-32761 (all -2048 after
// >> 4) or 32767 as the + 8 after the pack would.
constexpr bool kChromaRoundedAhead = V::kFused;

inline R ClampChroma(R acc_lo, R acc_hi) {
    const R w = V::PackS32(V::Srai32_6(acc_lo), V::Srai32_6(acc_hi));
    if (kChromaRoundedAhead) return V::Srai16_4(w);
    return V::Srai16_4(V::AddSat16(w, V::Set1(0x00080008)));
}

// The new samples of channel c (0 luma, 1 and 2 chroma); luma is clamped
// to 0..4095 by each instruction set's V::ClampLuma.
inline R ClampChannel(int c, R acc_lo, R acc_hi) {
    return c == 0 ? V::ClampLuma(acc_lo, acc_hi) : ClampChroma(acc_lo, acc_hi);
}

// The low 16 bits of each lane of two pair vectors, as one sample vector.
inline R LeadingSamples(R lo, R hi) {
    return V::PackS32(V::Srai32_16(V::Slli32_16(lo)), V::Srai32_16(V::Slli32_16(hi)));
}

