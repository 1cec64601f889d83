#pragma once
// Every instruction-set variant of the audio path, for tests that run each one the processor
// supports.

#include <string>

#include <gtest/gtest.h>

#include "SimdLevel.h"

namespace velmtest {

inline constexpr dsp::SimdLevel kAllSimdLevels[] = {dsp::SimdLevel::Scalar, dsp::SimdLevel::Sse2,
                                                    dsp::SimdLevel::Avx2, dsp::SimdLevel::Avx512,
                                                    dsp::SimdLevel::Neon};

inline std::string SimdLevelTestName(const testing::TestParamInfo<dsp::SimdLevel>& info) {
  return dsp::SimdLevelName(info.param);
}

} // namespace velmtest
