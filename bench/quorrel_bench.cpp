// Google Benchmark of the frame run and its kernels at each kernel level,
// with memcpy of the same frame as the bandwidth bound and the reference
// order as the baseline. After the usual report it prints every figure as a
// ratio to the reference taken in the same run.
//
// Unless told otherwise, every benchmark runs 5 times, the repetitions of
// all benchmarks shuffled together; the report shows their mean, median and
// spread, and the table takes the best repetition of each: on a shared
// machine other work only ever slows a repetition down, so the best is the
// figure that the machine gives, and taking all of them over the same
// stretch of time keeps the ratios fair.
//
// QUORREL_CPU caps the highest level benchmarked.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_frames.h"
#include "processing/kernels.h"
#include "cpu_choice/cpu_choice.h"

namespace quorrel {
namespace bench {
namespace {

const std::string kDetailSize = kCommonFrameSize.name;

// Pixels per second of each benchmark, by name: the best of its
// repetitions. With repetitions, only their aggregates are shown.
class RateCollector : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate || run.repetitions <= 1) shown.push_back(run);
            if (run.run_type == Run::RT_Aggregate || run.error_occurred || run.iterations == 0) continue;
            // CPU time of the process: on a shared machine it counts only
            // the time this thread ran, and on an idle one it is the wall time.
            const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            const auto pixels = run.counters.find("pixels");
            if (pixels == run.counters.end() || seconds <= 0) continue;
            double& rate = rates[run.run_name.function_name];
            rate = std::max(rate, pixels->second.value / seconds);
        }
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }
    std::map<std::string, double> rates;
};

std::map<std::string, std::shared_ptr<BenchFrame>>& Frames() {
    static std::map<std::string, std::shared_ptr<BenchFrame>> frames;
    return frames;
}

BenchFrame& FrameOf(const FrameSize& size, const FramePlacement& placement) {
    std::shared_ptr<BenchFrame>& frame = Frames()[std::string(size.name) + "@" + placement.name];
    if (!frame) frame = std::make_shared<BenchFrame>(size, placement);
    return *frame;
}

template <class Body>
void Register(const std::string& name, const FrameSize& size, Body body,
              const FramePlacement& placement = kSameOffsets) {
    benchmark::RegisterBenchmark(name.c_str(), [size, placement, body](benchmark::State& state) {
        BenchFrame& frame = FrameOf(size, placement);
        body(frame);  // first touch of the buffers, outside the timing
        for (auto _ : state) body(frame);
        state.counters["pixels"] = static_cast<double>(frame.pixels());
        state.SetItemsProcessed(state.iterations() * frame.pixels());
    })->Unit(benchmark::kMillisecond);
}

std::vector<KernelLevel> Levels(KernelLevel highest) {
    std::vector<KernelLevel> levels;
    for (int32_t l = 0; l <= static_cast<int32_t>(highest); ++l) levels.push_back(static_cast<KernelLevel>(l));
    return levels;
}

void RegisterAll(KernelLevel highest) {
    for (const FrameSize& size : kFrameSizes) {
        const std::string at = std::string("/") + size.name;
        Register("memcpy" + at, size, [](BenchFrame& f) { f.Copy(); });
        for (KernelLevel level : Levels(highest)) {
            Register(std::string("run/") + KernelLevelName(level) + at, size, [level](BenchFrame& f) {
                SetKernelLevelCap(level);
                f.Run();
            });
        }
        // The stages, the kernels alone and the other placements at the most
        // common size only, which keeps a run of all this to a few minutes.
        if (size.name != kDetailSize) continue;
        for (const FramePlacement& placement : kPlacements) {
            if (std::strcmp(placement.name, kSameOffsets.name) == 0) continue;
            for (KernelLevel level : Levels(highest)) {
                Register(std::string("placed/") + KernelLevelName(level) + "/" + placement.name + at, size,
                         [level](BenchFrame& f) {
                             SetKernelLevelCap(level);
                             f.Run();
                         },
                         placement);
            }
        }
        Register("stage/reference/convert_in" + at, size, [](BenchFrame& f) { f.ReferenceConvertIn(); });
        Register("stage/reference/filter_rows" + at, size, [](BenchFrame& f) { f.ReferenceFilterRows(); });
        Register("stage/reference/convert_out" + at, size, [](BenchFrame& f) { f.ReferenceConvertOut(); });
        for (KernelLevel level : Levels(highest)) {
            if (level == KernelLevel::kReference) continue;
            const KernelSet* set = KernelsAt(level);
            Register(std::string("kernel/") + KernelLevelName(level) + "/forward_in" + at, size,
                     [set](BenchFrame& f) { f.ForwardInOnly(*set); });
            // Reads the pair stores as the forward kernel just above left them.
            Register(std::string("kernel/") + KernelLevelName(level) + "/backward_out" + at, size,
                     [set](BenchFrame& f) { f.BackwardOutOnly(*set); });
        }
    }
}

void PrintRatios(const std::map<std::string, double>& rates, KernelLevel highest) {
    auto rate = [&](const std::string& name) {
        const auto it = rates.find(name);
        return it == rates.end() ? 0.0 : it->second;
    };
    std::printf("\nSingle thread, Mpixel/s and ratio to the reference order in this run\n");
    std::printf("%-10s %16s", "frame", "reference");
    for (KernelLevel level : Levels(highest))
        if (level != KernelLevel::kReference) std::printf(" %18s", KernelLevelName(level));
    std::printf(" %18s\n", "memcpy");
    for (const FrameSize& size : kFrameSizes) {
        const std::string at = std::string("/") + size.name;
        const double reference = rate("run/reference" + at);
        if (reference <= 0) continue;
        std::printf("%-10s %11.1f Mpx/s", size.name, reference / 1e6);
        for (KernelLevel level : Levels(highest)) {
            if (level == KernelLevel::kReference) continue;
            const double r = rate(std::string("run/") + KernelLevelName(level) + at);
            std::printf(" %7.1f Mpx/s %4.1fx", r / 1e6, r / reference);
        }
        const double copy = rate("memcpy" + at);
        std::printf(" %7.0f Mpx/s %4.0fx\n", copy / 1e6, copy / reference);
    }
    const std::string at = "/" + kDetailSize;
    std::printf("\nThe same frame run, host frames at other offsets from a 64 KiB boundary\n"
                "(source/destination), Mpixel/s (%s)\n%-10s", kDetailSize.c_str(), "placement");
    for (KernelLevel level : Levels(highest)) std::printf(" %10s", KernelLevelName(level));
    std::printf("\n");
    for (const FramePlacement& placement : kPlacements) {
        std::printf("%-10s", placement.name);
        for (KernelLevel level : Levels(highest)) {
            const std::string name = std::strcmp(placement.name, kSameOffsets.name) == 0
                                         ? std::string("run/") + KernelLevelName(level) + at
                                         : std::string("placed/") + KernelLevelName(level) + "/" + placement.name + at;
            std::printf(" %10.1f", rate(name) / 1e6);
        }
        std::printf("\n");
    }
    std::printf("\nKernels over a whole frame, ns per pixel (%s)\n", kDetailSize.c_str());
    auto ns = [&](const std::string& name) {
        const double r = rate(name);
        return r > 0 ? 1e9 / r : 0.0;
    };
    std::printf("  reference  convert_in %.2f  filter_rows %.2f  convert_out %.2f\n",
                ns("stage/reference/convert_in" + at), ns("stage/reference/filter_rows" + at),
                ns("stage/reference/convert_out" + at));
    for (KernelLevel level : Levels(highest)) {
        if (level == KernelLevel::kReference) continue;
        const std::string name = KernelLevelName(level);
        std::printf("  %-9s  forward_in %.2f  backward_out %.2f\n", name.c_str(),
                    ns("kernel/" + name + "/forward_in" + at), ns("kernel/" + name + "/backward_out" + at));
    }
}

}  // namespace
}  // namespace bench
}  // namespace quorrel

int main(int argc, char** argv) {
    using namespace quorrel;
    const CpuChoice choice = ApplyCpuChoice(nullptr);
    if (!choice.ok) {
        std::fprintf(stderr, "%s\n", choice.error.c_str());
        return 2;
    }
    const KernelLevel highest = choice.level;
    // Repetitions, shuffled, unless the command line sets the repetitions.
    std::vector<char*> args(argv, argv + argc);
    const bool own_repetitions = std::any_of(args.begin() + 1, args.end(), [](const char* a) {
        return std::strncmp(a, "--benchmark_repetitions", 23) == 0;
    });
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!own_repetitions) args.insert(args.begin() + 1, {repetitions, interleave});
    args.push_back(nullptr);
    argc = static_cast<int>(args.size()) - 1;
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    bench::RegisterAll(highest);
    bench::RateCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    bench::PrintRatios(collector.rates, highest);
    benchmark::Shutdown();
    return 0;
}
