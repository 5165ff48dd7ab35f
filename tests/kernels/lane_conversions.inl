// The lane conversions of one instruction set against the reference row
// conversions, over far more samples than the frame tests reach: a constant
// that is off by one changes a result only where a sum lands on a multiple
// of 2^12 or 2^20, about once in a million samples. Included, inside an
// anonymous namespace, after the set's struct V and lane_arithmetic.inl; the
// including file also defines LANE_SUITE, the test suite's name, and
// LANE_LEVEL, the kernel level whose CPU support the tests need.

constexpr int kPixelsPerVector = static_cast<int>(sizeof(R) / 4);
constexpr int kSamplesPerVector = static_cast<int>(sizeof(R) / 2);

// Every 24-bit colour, each with a different top byte, through ConvertIn;
// "" when all match the reference, else the first difference.
std::string FirstConvertInDifference() {
    constexpr uint32_t kColours = 1u << 24;
    std::vector<uint32_t> pixels(kColours);
    for (uint32_t c = 0; c < kColours; ++c) pixels[c] = c | ((c * 2654435761u) & 0xFF000000u);
    std::vector<WorkPixel> want(kColours);
    ConvertRgb32RowToWork(reinterpret_cast<const uint8_t*>(pixels.data()), want.data(),
                          static_cast<int32_t>(kColours));
    for (uint32_t c = 0; c < kColours; c += kPixelsPerVector) {
        R p;
        std::memcpy(&p, &pixels[c], sizeof p);
        R y, cr, cb;
        ConvertIn(p, &y, &cr, &cb);
        int32_t got[3][kPixelsPerVector];
        std::memcpy(got[0], &y, sizeof y);
        std::memcpy(got[1], &cr, sizeof cr);
        std::memcpy(got[2], &cb, sizeof cb);
        for (int k = 0; k < kPixelsPerVector; ++k) {
            const WorkPixel& w = want[c + k];
            // Chroma comes out centred on 2048.
            if (got[0][k] != w.y || got[1][k] + 2048 != w.cr || got[2][k] + 2048 != w.cb) {
                char text[160];
                std::snprintf(text, sizeof text, "pixel %08x: got Y %d Cr %d Cb %d, want %d %d %d",
                              pixels[c + k], got[0][k], got[1][k] + 2048, got[2][k] + 2048, w.y,
                              w.cr, w.cb);
                return text;
            }
        }
    }
    return "";
}

// Converts the samples in s[0..kSamplesPerVector-1] (luma, chroma not
// centred) with ConvertOut and compares each pixel with the reference.
class ConvertOutCheck {
  public:
    void Add(int16_t y, int16_t cr, int16_t cb) {
        y_[n_] = y;
        cr_[n_] = static_cast<int16_t>(cr - 2048);
        cb_[n_] = static_cast<int16_t>(cb - 2048);
        if (++n_ == kSamplesPerVector) Flush();
    }

    // "" when every sample added so far matched, else the first difference.
    std::string Finish() {
        while (n_ != 0 && first_.empty()) Add(0, 2048, 2048);
        return first_;
    }

  private:
    void Flush() {
        n_ = 0;
        if (!first_.empty()) return;
        R y, cr, cb, low, high;
        std::memcpy(&y, y_, sizeof y);
        std::memcpy(&cr, cr_, sizeof cr);
        std::memcpy(&cb, cb_, sizeof cb);
        ConvertOut(y, cr, cb, &low, &high);
        uint32_t out[2][kPixelsPerVector];
        std::memcpy(out[0], &low, sizeof low);
        std::memcpy(out[1], &high, sizeof high);
        for (int k = 0; k < kSamplesPerVector; ++k) {
            // Sample k is row k % 8 of half k / 8; rows 0..3 of each half
            // come out in `low`, rows 4..7 in `high`.
            const int half = k / 8, row = k % 8;
            const uint32_t got = out[row / 4][half * 4 + row % 4];
            const WorkPixel w{y_[k], static_cast<int16_t>(cr_[k] + 2048),
                              static_cast<int16_t>(cb_[k] + 2048)};
            uint32_t want;
            ConvertWorkRowToRgb32(&w, reinterpret_cast<uint8_t*>(&want), 1);
            if (got != want) {
                char text[160];
                std::snprintf(text, sizeof text, "Y %d Cr %d Cb %d: got %08x, want %08x", w.y,
                              w.cr, w.cb, got, want);
                first_ = text;
                return;
            }
        }
    }

    alignas(32) int16_t y_[kSamplesPerVector];
    alignas(32) int16_t cr_[kSamplesPerVector];
    alignas(32) int16_t cb_[kSamplesPerVector];
    int n_ = 0;
    std::string first_;
};

// Every (Y, Cr) with Cb at neutral 2032 and every (Y, Cb) with Cr at 2032,
// then a lattice through the whole cube with its corners: "" when all match.
std::string FirstConvertOutDifference() {
    ConvertOutCheck check;
    for (int y = 0; y < 4096; ++y)
        for (int c = 0; c < 4096; ++c) {
            check.Add(static_cast<int16_t>(y), static_cast<int16_t>(c), 2032);
            check.Add(static_cast<int16_t>(y), 2032, static_cast<int16_t>(c));
        }
    std::vector<int16_t> lattice;
    for (int v = 0; v < 4095; v += 31) lattice.push_back(static_cast<int16_t>(v));
    lattice.push_back(4095);
    for (int16_t y : lattice)
        for (int16_t cr : lattice)
            for (int16_t cb : lattice) check.Add(y, cr, cb);
    return check.Finish();
}

// The including file names the suite and the level: LANE_SUITE, LANE_LEVEL.
TEST(LANE_SUITE, ConvertInMatchesTheReferenceForEveryColour) {
    if (KernelsAt(LANE_LEVEL) == nullptr)
        GTEST_SKIP() << "this CPU does not run " << KernelLevelName(LANE_LEVEL);
    EXPECT_EQ(FirstConvertInDifference(), "");
}

TEST(LANE_SUITE, ConvertOutMatchesTheReferenceAcrossTheSampleRange) {
    if (KernelsAt(LANE_LEVEL) == nullptr)
        GTEST_SKIP() << "this CPU does not run " << KernelLevelName(LANE_LEVEL);
    EXPECT_EQ(FirstConvertOutDifference(), "");
}
