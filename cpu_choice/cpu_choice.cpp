/*
 * Applies a kernel-level choice taken from the --cpu flag or, when the flag is null or empty, from
 * the environment variable. It reports success, the level active afterwards, whether the CPU
 * refused the level, and a message naming the source.
 */
#include "cpu_choice/cpu_choice.h"

#include <cstdlib>

namespace quorrel {

CpuChoice ApplyCpuChoice(const char* flag) {
    // Names where the text came from, so the message blames the flag or the variable.
    std::string source = "--cpu";
    const char* text = flag;
    if (text == nullptr || *text == '\0') {
        text = std::getenv(kCpuEnvironmentVariable);
        source = kCpuEnvironmentVariable;
    }
    // With no choice anywhere, the active level stays as it is and the call succeeds.
    if (text == nullptr || *text == '\0') return CpuChoice{true, ActiveKernelLevel(), false, ""};

    KernelLevel level;
    if (!ParseKernelLevel(text, &level))
        return CpuChoice{false, ActiveKernelLevel(), false,
                         source + " \"" + text + "\" is not a level: use reference, sse2, avx2 or avx512"};
    if (!SetKernelLevelCap(level))
        return CpuChoice{false, ActiveKernelLevel(), true,
                         source + " asks for " + text + ", but this CPU runs at most " +
                             KernelLevelName(HighestSupportedKernelLevel())};
    return CpuChoice{true, ActiveKernelLevel(), false, ""};
}

}  // namespace quorrel
