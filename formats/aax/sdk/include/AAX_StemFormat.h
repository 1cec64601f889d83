#pragma once
// Stem formats: (layout index * 65536) + channel count.

#include <cstdint>

enum AAX_EStemFormat : uint32_t {
  AAX_eStemFormat_Mono = 0x00000001,
  AAX_eStemFormat_Stereo = 0x00010002,
  AAX_eStemFormat_None = 0xFF9C0000, // layout index -100, 0 channels
};

/** The number of channels a stem format carries. */
constexpr int32_t AAX_STEM_FORMAT_CHANNEL_COUNT(uint32_t stemFormat) {
  return static_cast<int32_t>(stemFormat & 0xFFFFu);
}

/** The stem format for a channel count; AAX_eStemFormat_None when there is none. */
constexpr AAX_EStemFormat AAX_StemFormatForChannelCount(int32_t nChannels) {
  switch (nChannels) {
  case 1:
    return AAX_eStemFormat_Mono;
  case 2:
    return AAX_eStemFormat_Stereo;
  default:
    return AAX_eStemFormat_None;
  }
}
