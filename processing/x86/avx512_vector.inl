// The AVX-512 operations of the lane kernels: the AVX2 layout (16 rows per
// 256-bit vector, two 8-row halves), with what AVX-512 VL, BW and VNNI add
// to 256-bit code. Included, inside an anonymous namespace, only by files
// compiled with -mavx512f -mavx512bw -mavx512vl -mavx512vnni, after
// avx2_vector.inl.

struct Avx512Vector : Avx2Vector {
    // vpdpwssd: the two products of each 32-bit lane added to the
    // accumulator in one operation, and one step of the recursion's chain
    // shorter than pmaddwd and an add.
    static constexpr bool kFused = true;
    // The forward pass stores its output samples only (6 bytes a pixel);
    // the backward pass pairs them itself, which 32 registers afford.
    static constexpr bool kSampleStore = true;
    // Columns per block.
    static constexpr int kBlock = 8;

    static R DotAdd(R acc, R a, R b) { return _mm256_dpwssd_epi32(acc, a, b); }
};
