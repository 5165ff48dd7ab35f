// A plain timing of the frame run at each kernel level, for builds without
// Google Benchmark: the cross-built Windows programs, run under wine, give
// the module's own figures. Prints Mpixel/s and the ratio to the reference
// order, each the best of many short rounds taken in turn in this one run:
// on a shared machine other work only ever slows a round down, and taking
// every figure's rounds over the same stretch of time keeps the ratios fair.
// Rounds are timed by the steady clock; the thread CPU clocks of some
// systems tick only every 10-16 ms, too coarse for rounds this short.
//
//   quorrel_timing [seconds per figure, default 1]
// QUORREL_CPU caps the highest level timed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench/bench_frames.h"
#include "processing/kernels.h"
#include "cpu_choice/cpu_choice.h"

namespace quorrel {
namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
using Body = std::function<void(BenchFrame&)>;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The best pixels per second of each body, over rounds of at least 20 ms
// that go round the bodies in turn for `seconds` per body.
std::vector<double> BestRates(BenchFrame& frame, double seconds, const std::vector<Body>& bodies) {
    for (const Body& body : bodies) body(frame);  // first touch of the buffers
    std::vector<double> best(bodies.size(), 0.0);
    const Clock::time_point start = Clock::now();
    const double total = seconds * static_cast<double>(bodies.size());
    do {
        for (size_t k = 0; k < bodies.size(); ++k) {
            const Clock::time_point round = Clock::now();
            int64_t frames = 0;
            double elapsed = 0;
            do {
                bodies[k](frame);
                ++frames;
                elapsed = SecondsSince(round);
            } while (elapsed < 0.02);
            const double rate = static_cast<double>(frames * frame.pixels()) / elapsed;
            if (rate > best[k]) best[k] = rate;
        }
    } while (SecondsSince(start) < total);
    return best;
}

// The frame run at each level from the reference up to `highest`.
std::vector<Body> FrameRuns(int32_t highest) {
    std::vector<Body> bodies;
    for (int32_t l = 0; l <= highest; ++l) {
        const KernelLevel level = static_cast<KernelLevel>(l);
        bodies.push_back([level](BenchFrame& f) {
            SetKernelLevelCap(level);
            f.Run();
        });
    }
    return bodies;
}

}  // namespace
}  // namespace bench
}  // namespace quorrel

int main(int argc, char** argv) {
    using namespace quorrel;
    using namespace quorrel::bench;
    const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: quorrel_timing [seconds per figure]\n");
        return 2;
    }
    const CpuChoice choice = ApplyCpuChoice(nullptr);
    if (!choice.ok) {
        std::fprintf(stderr, "%s\n", choice.error.c_str());
        return 2;
    }
    const int32_t highest = static_cast<int32_t>(choice.level);
    std::printf("Single thread, %d-bit build, Mpixel/s and ratio to the reference order\n",
                static_cast<int>(sizeof(void*) * 8));
    std::printf("%-10s %12s", "frame", "reference");
    for (int32_t l = 1; l <= highest; ++l)
        std::printf(" %18s", KernelLevelName(static_cast<KernelLevel>(l)));
    std::printf(" %18s\n", "memcpy");
    for (const FrameSize& size : kFrameSizes) {
        BenchFrame frame(size);
        std::vector<Body> bodies = FrameRuns(highest);
        bodies.push_back([](BenchFrame& f) { f.Copy(); });
        const std::vector<double> rates = BestRates(frame, seconds, bodies);
        const double copy = rates.back();
        std::printf("%-10s %6.1f Mpx/s", size.name, rates[0] / 1e6);
        for (int32_t l = 1; l <= highest; ++l)
            std::printf(" %7.1f Mpx/s %4.1fx", rates[l] / 1e6, rates[l] / rates[0]);
        std::printf(" %7.0f Mpx/s %4.0fx\n", copy / 1e6, copy / rates[0]);
        std::fflush(stdout);
    }

    // Where the host's frames lie must not matter: the same size with its
    // frames at other offsets from a 64 KiB boundary.
    const FrameSize& common = kCommonFrameSize;
    std::printf("\n%s, host frames at other offsets from a 64 KiB boundary (source/destination), Mpixel/s\n",
                common.name);
    std::printf("%-10s", "placement");
    for (int32_t l = 0; l <= highest; ++l) std::printf(" %10s", KernelLevelName(static_cast<KernelLevel>(l)));
    std::printf("\n");
    for (const FramePlacement& placement : kPlacements) {
        BenchFrame frame(common, placement);
        const std::vector<Body> bodies = FrameRuns(highest);
        const std::vector<double> rates = BestRates(frame, seconds / 2, bodies);
        std::printf("%-10s", placement.name);
        for (double rate : rates) std::printf(" %10.1f", rate / 1e6);
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
