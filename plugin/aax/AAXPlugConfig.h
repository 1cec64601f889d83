#pragma once
// What this plug-in tells the host beyond its configuration record: its category and the type
// codes of its components, the i-th pair for the i-th channel configuration.

#include <iterator>

#include "AAX_Properties.h"
#include "AAX_Types.h"

inline constexpr uint32_t kAAXPlugCategory = AAX_ePlugInCategory_Harmonic;
inline constexpr AAX_CTypeID kAAXNativeTypeIDs[] = {AAX_FourCharCode("IEF1"),
                                                    AAX_FourCharCode("IEF2")};
inline constexpr AAX_CTypeID kAAXAudioSuiteTypeIDs[] = {AAX_FourCharCode("IEA1"),
                                                        AAX_FourCharCode("IEA2")};
inline constexpr int kAAXNumTypeIDs = 2;
static_assert(std::size(kAAXNativeTypeIDs) == kAAXNumTypeIDs &&
              std::size(kAAXAudioSuiteTypeIDs) == kAAXNumTypeIDs);
