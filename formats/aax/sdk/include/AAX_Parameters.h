#pragma once
// Enumerations that describe a host-side parameter.

#include <cstdint>

/** How the host presents a parameter's range. */
enum AAX_EParameterType : int32_t {
  AAX_eParameterType_Discrete = 0,
  AAX_eParameterType_Continuous = 1,
};

/** The kind of value a host-side parameter holds. */
enum AAX_EParameterValueType : int32_t {
  AAX_eParameterValueType_Bool = 0,
  AAX_eParameterValueType_Int32 = 1,
  AAX_eParameterValueType_Double = 2,
};

/** Who sent a parameter update. */
enum AAX_EUpdateSource : int32_t {
  AAX_eUpdateSource_Unspecified = 0,
  AAX_eUpdateSource_Automation = 1,
  AAX_eUpdateSource_ControlSurface = 2,
  AAX_eUpdateSource_Chunk = 3,
};
