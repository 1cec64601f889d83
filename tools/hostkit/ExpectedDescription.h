#pragma once
// What a host must learn from the VELM module: its description and its host-side parameters.
// The validator checks against it, and so do the tests.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "AAX_Parameters.h"
#include "AAX_Types.h"
#include "ModuleDescription.h"
#include "VELMParams.h"

namespace hostkit::expected {

inline constexpr uint64_t kSDKVersion = 0x00000204013449EAull;
inline constexpr const char* kEffectName = "VELM";
inline constexpr uint32_t kCategory = 0x40;
inline constexpr const char* kManufacturerName = "Orvalen";
inline constexpr uint32_t kPackageVersion = 0x10000;
inline constexpr AAX_CTypeID kManufacturerID = AAX_FourCharCode("Orvl");
inline constexpr AAX_CTypeID kProductID = AAX_FourCharCode("VEL1"); // also the chunk ID
inline constexpr uint32_t kEditorWidth = 240, kEditorHeight = 657;  // window points

struct Component {
  const char* name;
  int nChannels;
  uint32_t stemFormat;
  AAX_CTypeID nativeID;
  AAX_CTypeID audioSuiteID;
};

inline constexpr Component kComponents[] = {
    {"mono", 1, 0x00000001, AAX_FourCharCode("IEF1"), AAX_FourCharCode("IEA1")},
    {"stereo", 2, 0x00010002, AAX_FourCharCode("IEF2"), AAX_FourCharCode("IEA2")},
};

/** The render-context fields of every component, in the order declared. */
std::vector<ModuleField> Fields();
/** The properties of a component, in the order added. */
std::vector<std::pair<int32_t, int32_t>> Properties(const Component& component);

/** Every continuous host-side parameter offers this many steps. */
inline constexpr uint32_t kContinuousSteps = 128;

struct Parameter {
  std::string identifier;
  std::string name;
  AAX_EParameterValueType kind;
  double minValue, maxValue, defaultValue; // own units
  double normalizedDefault;
  uint32_t steps;
  AAX_EParameterType type;
  std::string textAtDefault;
};

/**
 * The host-side parameter list, in host index order: the master bypass, then one per plug-in
 * parameter under identifiers "1" to "5", derived from the parameter table.
 */
const std::vector<Parameter>& Parameters();

/** The chunk of a new instance: one little-endian double per parameter, its default. */
inline constexpr int kChunkBytes = kNumParams * 8;
/** Every parameter's default, in index order. */
std::vector<double> DefaultValues();

} // namespace hostkit::expected
