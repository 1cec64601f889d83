#pragma once
// The values of one component (one channel configuration), as the description declares them.
// This plug-in takes no MIDI and has no meters, side-chain input, auxiliary output stems or
// hybrid stems; their render-context fields are placeholders.

#include <cstdint>

#include "AAX_Properties.h"
#include "AAX_StemFormat.h"
#include "AAX_Types.h"

struct AAX_SIPlugSetupInfo {
  AAX_EStemFormat mInputStemFormat = AAX_eStemFormat_None;
  AAX_EStemFormat mOutputStemFormat = AAX_eStemFormat_None;
  AAX_CTypeID mManufacturerID = 0;
  AAX_CTypeID mProductID = 0;
  AAX_CTypeID mPluginID = 0;                      // native type code
  AAX_CTypeID mAudiosuiteID = AAX_eProperty_NoID; // AudioSuite type code
  bool mCanBypass = true;
  int32_t mLatency = 0; // samples
  bool mWantsTransport = true;
};
