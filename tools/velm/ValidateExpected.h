#pragma once
// What the validator expects of the VELM module: its description and its host-side parameters.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "AAX_Parameters.h"
#include "AAX_Types.h"
#include "ModuleDescription.h"

namespace velmtool::expected {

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

struct Parameter {
  const char* identifier;
  const char* name;
  AAX_EParameterValueType kind;
  double minValue, maxValue, defaultValue; // own units
  double normalizedDefault;
  uint32_t steps;
  AAX_EParameterType type;
  const char* textAtDefault;
};

/** The host-side parameter list, in host index order: the master bypass, then "1" to "5". */
inline constexpr Parameter kParameters[] = {
    {"", "Master Bypass", AAX_eParameterValueType_Bool, 0, 1, 0, 0.0, 2,
     AAX_eParameterType_Discrete, "bypass"},
    {"1", "Amount", AAX_eParameterValueType_Double, 0, 10, 0, 0.0, 128,
     AAX_eParameterType_Continuous, "0.00"},
    {"2", "Area", AAX_eParameterValueType_Double, 0, 100, 50, 0.5, 128,
     AAX_eParameterType_Continuous, "50.00%"},
    {"3", "Mix", AAX_eParameterValueType_Double, 0, 100, 100, 1.0, 128,
     AAX_eParameterType_Continuous, "100.00%"},
    {"4", "Volume", AAX_eParameterValueType_Double, -18, 18, 0, 0.5, 128,
     AAX_eParameterType_Continuous, "0.00dB"},
    {"5", "Bypass", AAX_eParameterValueType_Int32, 0, 1, 1, 1.0, 128, AAX_eParameterType_Continuous,
     "1"},
};

/** The chunk of a new instance: five little-endian doubles 0, 50, 100, 0, 1. */
inline constexpr int kChunkBytes = 40;
inline constexpr double kDefaultValues[] = {0, 50, 100, 0, 1};

} // namespace velmtool::expected
