// Rows-across-lanes kernels: the forward pass with the conversion in and the
// backward pass with the conversion out, for one group of rows. Included by
// each instruction-set file after its struct V and lane_arithmetic.inl.
//
// The forward pass stores its outputs as pairs, Q[i] = (T[i], T[i-1]); the
// backward pass reads (T[j], T[j+1]) = Q[j+1] back with the two taps of each
// pair swapped, so it needs no shuffles for its inputs. A set with
// V::kSampleStore stores the outputs T[i] alone, half the bytes, and its
// backward pass forms the pairs (T[j], T[j+1]) as the forward pass forms
// its input pairs.
//
// The sum of a new sample is grouped as
//   (b1*x0 + b2*x1) + (b3*x2 + b4*x3)  -  (a3*y2 + a4*y3)  -  (a2*y1 + 0*y2)
// with one pmaddwd per bracket and row half: the feed-forward brackets are
// formed ahead, (a3, a4) meets the pair from two steps back, and only the
// last bracket waits on the output just made. That wait (multiply, add,
// clamp, shuffle) is what bounds a step, so the three channels' recursions
// run side by side. A set with V::kFused adds each bracket with one fused
// multiply-add (V::DotAdd); as that only adds, the recursion's brackets use
// negated a-taps where the taps allow it (kNegated, see TapVectors).

#define QUORREL_INLINE inline __attribute__((always_inline))

// Makes a value opaque to the optimiser: left alone, GCC reassociates sums
// formed ahead of the recursion into the recursion itself, which puts them
// back on its critical path and keeps their parts alive across the block.
// "v" rather than "x": with AVX-512 a vector may live in any of 32 registers.
QUORREL_INLINE void Settle(R& v) { asm("" : "+v"(v)); }

// acc - (the products of `pairs` and the taps a), with kNegated as acc + the
// products of the negated taps na, in one fused operation.
template <bool kNegated>
QUORREL_INLINE R SubtractProducts(R acc, R pairs, R a, R na) {
    if (kNegated) return V::DotAdd(acc, pairs, na);
    return V::Sub32(acc, V::Madd(pairs, a));
}

// (b1*x0 + b2*x1) + (b3*x2 + b4*x3) of channel c, for pairs p0 = (x0, x1)
// and p2 = (x2, x3); chroma's carries the rounding term where ClampChroma
// takes it ahead.
QUORREL_INLINE R FeedForward(int c, R p0, R b12, R p2, R b34) {
    const R first =
        c != 0 && kChromaRoundedAhead ? V::DotAdd(V::Set1(512), p0, b12) : V::Madd(p0, b12);
    return V::DotAdd(first, p2, b34);
}

// Columns per block, a multiple of 4 (one 4 x 4 transpose of pixels per 4
// rows each): longer blocks carry the state through memory less often, as
// long as the registers hold out.
constexpr int kBlock = V::kBlock;

// What the forward pass carries along a row, per channel: X[i-1], P[i-1],
// P[i-2] with P[i] = (X[i], X[i-1]), and T[i-1], Q[i-1], Q[i-2]. It lives in
// memory between blocks and in registers within one channel of a block.
struct ForwardState {
    R x_prev[3], p1_lo[3], p1_hi[3], p2_lo[3], p2_hi[3];
    R t_prev[3], q1_lo[3], q1_hi[3], q2_lo[3], q2_hi[3];
};

// Pixels of columns i0.. of the group, read from rows[l] + offset, to
// sample vectors xs[column][channel].
QUORREL_INLINE void LoadBlock(const uint8_t* const* rows, ptrdiff_t offset, R xs[kBlock][3]) {
    QUORREL_UNROLL
    for (int g = 0; g < kBlock / 4; ++g) {
        R lo[4], hi[4];
        QUORREL_UNROLL
        for (int r = 0; r < 4; ++r) {
            lo[r] = V::LoadRows(rows, r, offset + 16 * g);
            hi[r] = V::LoadRows(rows, r + 4, offset + 16 * g);
        }
        Transpose4(lo[0], lo[1], lo[2], lo[3]);
        Transpose4(hi[0], hi[1], hi[2], hi[3]);
        QUORREL_UNROLL
        for (int j = 0; j < 4; ++j) {
            R s_lo[3], s_hi[3];
            ConvertIn(lo[j], &s_lo[0], &s_lo[1], &s_lo[2]);
            ConvertIn(hi[j], &s_hi[0], &s_hi[1], &s_hi[2]);
            QUORREL_UNROLL
            for (int c = 0; c < 3; ++c) xs[4 * g + j][c] = V::PackS32(s_lo[c], s_hi[c]);
        }
    }
}

// The forward pass over columns i0..i0+kBlock-1. An edge block is the first
// (which copies T[0..2] = X[0..2]) or the last, of n < kBlock columns;
// interior blocks take neither branch.
template <bool kEdge, bool kNegated>
__attribute__((noinline)) void ForwardBlock(ForwardState& st, const uint8_t* const* rows,
                                            ptrdiff_t offset, int32_t i0, int32_t n,
                                            const TapVectors& k, uint8_t* out_lo, uint8_t* out_hi) {
    R xs[kBlock][3];
    LoadBlock(rows, offset, xs);

    // The feed-forward half of each sum needs no earlier output, so the
    // block's is formed first, one channel at a time.
    R f_lo[kBlock][3], f_hi[kBlock][3];
    QUORREL_UNROLL
    for (int c = 0; c < 3; ++c) {
        const int s = c == 0 ? 0 : 1;
        R x_prev = st.x_prev[c];
        R p1_lo = st.p1_lo[c], p1_hi = st.p1_hi[c];
        R p2_lo = st.p2_lo[c], p2_hi = st.p2_hi[c];
        QUORREL_UNROLL
        for (int j = 0; j < kBlock; ++j) {
            const R x = xs[j][c];
            const R p_lo = V::UnpackLo16(x, x_prev);
            const R p_hi = V::UnpackHi16(x, x_prev);
            R fl = FeedForward(c, p_lo, k.b12[s], p2_lo, k.b34[s]);
            R fh = FeedForward(c, p_hi, k.b12[s], p2_hi, k.b34[s]);
            Settle(fl);
            Settle(fh);
            f_lo[j][c] = fl;
            f_hi[j][c] = fh;
            p2_lo = p1_lo;
            p2_hi = p1_hi;
            p1_lo = p_lo;
            p1_hi = p_hi;
            x_prev = x;
        }
        st.x_prev[c] = x_prev;
        st.p1_lo[c] = p1_lo;
        st.p1_hi[c] = p1_hi;
        st.p2_lo[c] = p2_lo;
        st.p2_hi[c] = p2_hi;
    }

    // The recursion, the three channels side by side: each step waits on the
    // one before through a multiply, an add, the clamp and a shuffle, and
    // only independent chains fill that wait.
    R t_prev[3], q1_lo[3], q1_hi[3], q2_lo[3], q2_hi[3];
    QUORREL_UNROLL
    for (int c = 0; c < 3; ++c) {
        t_prev[c] = st.t_prev[c];
        q1_lo[c] = st.q1_lo[c];
        q1_hi[c] = st.q1_hi[c];
        q2_lo[c] = st.q2_lo[c];
        q2_hi[c] = st.q2_hi[c];
    }
    QUORREL_UNROLL
    for (int j = 0; j < kBlock; ++j) {
        if (kEdge && j >= n) break;
        const int32_t i = i0 + j;
        QUORREL_UNROLL
        for (int c = 0; c < 3; ++c) {
            const int s = c == 0 ? 0 : 1;
            R t;
            if (kEdge && i < 3) {
                t = xs[j][c];
            } else {
                R g_lo = SubtractProducts<kNegated>(f_lo[j][c], q2_lo[c], k.a34[s], k.na34[s]);
                R g_hi = SubtractProducts<kNegated>(f_hi[j][c], q2_hi[c], k.a34[s], k.na34[s]);
                Settle(g_lo);
                Settle(g_hi);
                const R acc_lo = SubtractProducts<kNegated>(g_lo, q1_lo[c], k.a20[s], k.na20[s]);
                const R acc_hi = SubtractProducts<kNegated>(g_hi, q1_hi[c], k.a20[s], k.na20[s]);
                t = ClampChannel(c, acc_lo, acc_hi);
            }
            const R q_lo = V::UnpackLo16(t, t_prev[c]);
            const R q_hi = V::UnpackHi16(t, t_prev[c]);
            const ptrdiff_t at = (static_cast<ptrdiff_t>(i) * 3 + c) * sizeof(R);
            if (V::kSampleStore) {
                V::Store(out_lo + at, t);
            } else {
                V::Store(out_lo + at, q_lo);
                V::Store(out_hi + at, q_hi);
            }
            q2_lo[c] = q1_lo[c];
            q2_hi[c] = q1_hi[c];
            q1_lo[c] = q_lo;
            q1_hi[c] = q_hi;
            t_prev[c] = t;
        }
    }
    QUORREL_UNROLL
    for (int c = 0; c < 3; ++c) {
        st.t_prev[c] = t_prev[c];
        st.q1_lo[c] = q1_lo[c];
        st.q1_hi[c] = q1_hi[c];
        st.q2_lo[c] = q2_lo[c];
        st.q2_hi[c] = q2_hi[c];
    }
}

// How far along its row each block asks for the source ahead of its loads:
// a 32-row group reads more rows at once than the hardware prefetchers
// follow, and at 3840x2160 it ran 690 Mpx/s against 580 without (512 to
// 2048 bytes ahead all came within the noise of each other).
constexpr int kPrefetchAhead = 1024;

template <bool kNegated>
void ForwardRun(const uint8_t* const* source_rows, int32_t w, const TapVectors& k,
                void* pairs_low, void* pairs_high) {
    uint8_t* out_lo = static_cast<uint8_t*>(pairs_low);
    uint8_t* out_hi = static_cast<uint8_t*>(pairs_high);
    ForwardState st;
    for (int c = 0; c < 3; ++c) {
        st.x_prev[c] = st.p1_lo[c] = st.p1_hi[c] = st.p2_lo[c] = st.p2_hi[c] = V::Zero();
        st.t_prev[c] = st.q1_lo[c] = st.q1_hi[c] = st.q2_lo[c] = st.q2_hi[c] = V::Zero();
    }

    // Each block reads its pixels from a copy, the group's rows one after
    // another: the rows themselves lie a stride apart, and where the stride
    // is a multiple of 2 KiB a group's lines fall into two L1 sets, more
    // lines than a set holds, so that each would be fetched again for every
    // one of its loads. The last few columns come through a zero-padded
    // copy, so that no load reaches past the row.
    alignas(64) uint8_t stage[kLanes][4 * kBlock];
    const uint8_t* stage_rows[kLanes];
    for (int l = 0; l < kLanes; ++l) stage_rows[l] = stage[l];
    const int32_t full_end = w - w % kBlock;  // columns in whole blocks
    for (int32_t i0 = 0; i0 < full_end; i0 += kBlock) {
        for (int l = 0; l < kLanes; ++l) {
            const uint8_t* at = source_rows[l] + static_cast<ptrdiff_t>(i0) * 4;
            __builtin_prefetch(at + kPrefetchAhead);
            std::memcpy(stage[l], at, sizeof stage[l]);
        }
        if (i0 == 0)
            ForwardBlock<true, kNegated>(st, stage_rows, 0, 0, kBlock, k, out_lo, out_hi);
        else
            ForwardBlock<false, kNegated>(st, stage_rows, 0, i0, kBlock, k, out_lo, out_hi);
    }
    if (full_end < w) {
        const int32_t n = w - full_end;
        for (int l = 0; l < kLanes; ++l) {
            std::memset(stage[l], 0, sizeof stage[l]);
            std::memcpy(stage[l], source_rows[l] + static_cast<ptrdiff_t>(full_end) * 4,
                        static_cast<size_t>(n) * 4);
        }
        ForwardBlock<true, kNegated>(st, stage_rows, 0, full_end, n, k, out_lo, out_hi);
    }
}

// The chroma bias is not needed: centred chroma turns it into a constant.
// Without V::kFused, k.negated is false and only ForwardRun<false> exists.
void ForwardIn(const uint8_t* const* source_rows, int32_t w, const FilterTaps& taps,
               int32_t /*chroma_bias*/, void* pairs_low, void* pairs_high) {
    const TapVectors k = MakeTapVectors(taps);
    if (k.negated)
        ForwardRun<V::kFused>(source_rows, w, k, pairs_low, pairs_high);
    else
        ForwardRun<false>(source_rows, w, k, pairs_low, pairs_high);
}

// What the backward pass carries along a row, per channel: Z[j+1] and
// R[j+1], R[j+2] with R[j] = (Z[j], Z[j+1]); with V::kSampleStore also its
// input T[j+1] and S[j+1], S[j+2] with S[j] = (T[j], T[j+1]).
struct BackwardState {
    R z_prev[3], r1_lo[3], r1_hi[3], r2_lo[3], r2_hi[3];
    R x_next[3], s1_lo[3], s1_hi[3], s2_lo[3], s2_hi[3];
};

// The backward pass over columns i0+kBlock-1 down to i0 (those below w),
// then their conversion out: px[g][r] holds row r's pixels of columns
// i0+4g..i0+4g+3 (rows 4..7 of each half in px[g][r + 4]). An edge block
// holds one of the copied last three columns or is short; interior blocks
// take neither branch.
template <bool kEdge, bool kNegated>
__attribute__((noinline)) void BackwardBlock(BackwardState& st, const uint8_t* in_lo,
                                             const uint8_t* in_hi, int32_t i0, int32_t w,
                                             const TapVectors& k, R px[kBlock / 4][8]) {
    R zs[kBlock][3];
    if (kEdge) {
        QUORREL_UNROLL
        for (int j = 0; j < kBlock; ++j) {
            QUORREL_UNROLL
            for (int c = 0; c < 3; ++c) zs[j][c] = V::Zero();
        }
    }
    // The three channels side by side, as in the forward pass.
    R z_prev[3], r1_lo[3], r1_hi[3], r2_lo[3], r2_hi[3];
    R x_next[3], s1_lo[3], s1_hi[3], s2_lo[3], s2_hi[3];
    QUORREL_UNROLL
    for (int c = 0; c < 3; ++c) {
        z_prev[c] = st.z_prev[c];
        r1_lo[c] = st.r1_lo[c];
        r1_hi[c] = st.r1_hi[c];
        r2_lo[c] = st.r2_lo[c];
        r2_hi[c] = st.r2_hi[c];
        if (V::kSampleStore) {
            x_next[c] = st.x_next[c];
            s1_lo[c] = st.s1_lo[c];
            s1_hi[c] = st.s1_hi[c];
            s2_lo[c] = st.s2_lo[c];
            s2_hi[c] = st.s2_hi[c];
        }
    }
    QUORREL_UNROLL
    for (int jj = 0; jj < kBlock; ++jj) {
        const int j = kBlock - 1 - jj;
        const int32_t i = i0 + j;
        if (kEdge && i >= w) continue;
        QUORREL_UNROLL
        for (int c = 0; c < 3; ++c) {
            const int s = c == 0 ? 0 : 1;
            const ptrdiff_t at = (static_cast<ptrdiff_t>(i) * 3 + c) * sizeof(R);
            // The feed-forward sum of the step, or the copied sample of
            // one of the last three columns.
            R fl, fh, copied;
            if (V::kSampleStore) {
                const R x = V::Load(in_lo + at);
                const R s_lo = V::UnpackLo16(x, x_next[c]);
                const R s_hi = V::UnpackHi16(x, x_next[c]);
                fl = FeedForward(c, s_lo, k.b12[s], s2_lo[c], k.b34[s]);
                fh = FeedForward(c, s_hi, k.b12[s], s2_hi[c], k.b34[s]);
                copied = x;
                s2_lo[c] = s1_lo[c];
                s2_hi[c] = s1_hi[c];
                s1_lo[c] = s_lo;
                s1_hi[c] = s_hi;
                x_next[c] = x;
            } else if (kEdge && i >= w - 3) {
                fl = fh = V::Zero();
                copied = LeadingSamples(V::Load(in_lo + at), V::Load(in_hi + at));
            } else {
                const ptrdiff_t at1 = at + 3 * sizeof(R);
                const ptrdiff_t at3 = at + 9 * sizeof(R);
                fl = FeedForward(c, V::Load(in_lo + at1), k.b21[s], V::Load(in_lo + at3), k.b43[s]);
                fh = FeedForward(c, V::Load(in_hi + at1), k.b21[s], V::Load(in_hi + at3), k.b43[s]);
                copied = V::Zero();
            }
            R z;
            if (kEdge && i >= w - 3) {
                z = copied;
            } else {
                Settle(fl);
                Settle(fh);
                R g_lo = SubtractProducts<kNegated>(fl, r2_lo[c], k.a34[s], k.na34[s]);
                R g_hi = SubtractProducts<kNegated>(fh, r2_hi[c], k.a34[s], k.na34[s]);
                Settle(g_lo);
                Settle(g_hi);
                const R acc_lo = SubtractProducts<kNegated>(g_lo, r1_lo[c], k.a20[s], k.na20[s]);
                const R acc_hi = SubtractProducts<kNegated>(g_hi, r1_hi[c], k.a20[s], k.na20[s]);
                z = ClampChannel(c, acc_lo, acc_hi);
            }
            const R r_lo = V::UnpackLo16(z, z_prev[c]);
            const R r_hi = V::UnpackHi16(z, z_prev[c]);
            r2_lo[c] = r1_lo[c];
            r2_hi[c] = r1_hi[c];
            r1_lo[c] = r_lo;
            r1_hi[c] = r_hi;
            z_prev[c] = z;
            zs[j][c] = z;
        }
    }
    QUORREL_UNROLL
    for (int c = 0; c < 3; ++c) {
        st.z_prev[c] = z_prev[c];
        st.r1_lo[c] = r1_lo[c];
        st.r1_hi[c] = r1_hi[c];
        st.r2_lo[c] = r2_lo[c];
        st.r2_hi[c] = r2_hi[c];
        if (V::kSampleStore) {
            st.x_next[c] = x_next[c];
            st.s1_lo[c] = s1_lo[c];
            st.s1_hi[c] = s1_hi[c];
            st.s2_lo[c] = s2_lo[c];
            st.s2_hi[c] = s2_hi[c];
        }
    }
    QUORREL_UNROLL
    for (int g = 0; g < kBlock / 4; ++g) {
        R lo[4], hi[4];
        QUORREL_UNROLL
        for (int j = 0; j < 4; ++j)
            ConvertOut(zs[4 * g + j][0], zs[4 * g + j][1], zs[4 * g + j][2], &lo[j], &hi[j]);
        Transpose4(lo[0], lo[1], lo[2], lo[3]);
        Transpose4(hi[0], hi[1], hi[2], hi[3]);
        QUORREL_UNROLL
        for (int r = 0; r < 4; ++r) {
            px[g][r] = lo[r];
            px[g][r + 4] = hi[r];
        }
    }
}

QUORREL_INLINE void StoreBlock(uint8_t* const* rows, ptrdiff_t offset, int32_t count,
                               const R px[kBlock / 4][8]) {
    QUORREL_UNROLL
    for (int g = 0; g < kBlock / 4; ++g) {
        QUORREL_UNROLL
        for (int r = 0; r < 8; ++r) V::StoreRows(rows, r, offset + 16 * g, count, px[g][r]);
    }
}

template <bool kNegated>
void BackwardRun(const void* pairs_low, const void* pairs_high, int32_t w, const TapVectors& k,
                 uint8_t* const* destination_rows, int32_t row_count) {
    const uint8_t* in_lo = static_cast<const uint8_t*>(pairs_low);
    const uint8_t* in_hi = static_cast<const uint8_t*>(pairs_high);
    BackwardState st;
    for (int c = 0; c < 3; ++c) {
        st.z_prev[c] = st.r1_lo[c] = st.r1_hi[c] = st.r2_lo[c] = st.r2_hi[c] = V::Zero();
        st.x_next[c] = st.s1_lo[c] = st.s1_hi[c] = st.s2_lo[c] = st.s2_hi[c] = V::Zero();
    }

    // Each block's pixels go to the rows through a copy, for the same L1
    // sets as the forward pass's loads; a short block's copy also keeps
    // every store within the row.
    alignas(64) uint8_t stage[kLanes][4 * kBlock];
    uint8_t* stage_rows[kLanes];
    for (int l = 0; l < kLanes; ++l) stage_rows[l] = stage[l];
    R px[kBlock / 4][8];
    int32_t i0 = (w - 1) - (w - 1) % kBlock;
    for (; i0 >= 0; i0 -= kBlock) {
        // Blocks that hold a column at or past w - 3 are edge blocks.
        if (i0 + kBlock - 1 >= w - 3)
            BackwardBlock<true, kNegated>(st, in_lo, in_hi, i0, w, k, px);
        else
            BackwardBlock<false, kNegated>(st, in_lo, in_hi, i0, w, k, px);
        StoreBlock(stage_rows, 0, kLanes, px);
        if (w - i0 >= kBlock) {
            for (int32_t l = 0; l < row_count; ++l)
                std::memcpy(destination_rows[l] + static_cast<ptrdiff_t>(i0) * 4, stage[l],
                            sizeof stage[l]);
        } else {
            for (int32_t l = 0; l < row_count; ++l)
                std::memcpy(destination_rows[l] + static_cast<ptrdiff_t>(i0) * 4, stage[l],
                            static_cast<size_t>(w - i0) * 4);
        }
    }
}

void BackwardOut(const void* pairs_low, const void* pairs_high, int32_t w, const FilterTaps& taps,
                 int32_t /*chroma_bias*/, uint8_t* const* destination_rows, int32_t row_count) {
    const TapVectors k = MakeTapVectors(taps);
    if (k.negated)
        BackwardRun<V::kFused>(pairs_low, pairs_high, w, k, destination_rows, row_count);
    else
        BackwardRun<false>(pairs_low, pairs_high, w, k, destination_rows, row_count);
}
