// The kernel levels a parameterised kernel test runs at, named by level.
// A level this CPU lacks is listed too; its tests skip themselves.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "processing/kernels.h"

namespace quorrel {
namespace testing_support {

inline auto EveryKernelLevel() {
    return ::testing::Values(KernelLevel::kReference, KernelLevel::kSse2, KernelLevel::kAvx2,
                             KernelLevel::kAvx512);
}

inline std::string KernelLevelTestName(const ::testing::TestParamInfo<KernelLevel>& info) {
    return KernelLevelName(info.param);
}

}  // namespace testing_support
}  // namespace quorrel
