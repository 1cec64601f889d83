#pragma once
// Property numbers of a component's property map, and the effect categories.

#include <cstdint>

enum AAX_EProperty : int32_t {
  AAX_eProperty_ManufacturerID = 11,
  AAX_eProperty_ProductID = 12,
  AAX_eProperty_PlugInID_Native = 13,
  AAX_eProperty_PlugInID_AudioSuite = 14,
  AAX_eProperty_InputStemFormat = 51,
  AAX_eProperty_OutputStemFormat = 52,
  AAX_eProperty_LatencyContribution = 56, // samples
  AAX_eProperty_CanBypass = 60,
  AAX_eProperty_Option300 = 300,     // set to 1 by every component
  AAX_eProperty_UsesTransport = 306, // 1 when the component reads the host's transport
};

/** The AudioSuite code that stands for "no AudioSuite code": 'none'. */
constexpr uint32_t AAX_eProperty_NoID = 0x6E6F6E65;

enum AAX_EPlugInCategory : uint32_t {
  AAX_ePlugInCategory_Harmonic = 0x40, // distortion, saturation and harmonic enhancement
};
