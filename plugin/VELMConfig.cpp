// VELM's configuration record and parameters: what every format tells its host about the
// plug-in.

#include <iterator>

#include "Config.h"
#include "IEditorDelegate.h"
#include "ParamInit.h"
#include "PlugIdentity.h"
#include "PlugSeam.h"
#include "VELMLayout.h"
#include "VELMParams.h"

namespace {

const iplug::Config kConfig{
    kNumParams,                              // parameter count
    1,                                       // preset count
    "1-1 2-2",                               // channel I/O: mono to mono, stereo to stereo
    plugid::kName,                           // plug-in name
    plugid::kName,                           // product name
    plugid::kMaker,                          // maker name
    plugid::kPackedVersion,                  // version
    iplug::FourCharCode(plugid::kUniqueID),  // unique ID
    iplug::FourCharCode(plugid::kMakerCode), // maker code
    0,                                       // latency, samples
    false,                                   // MIDI in
    false,                                   // MIDI out
    false,                                   // MPE
    false,                                   // own state chunks
    iplug::kEffect,                          // plug-in type
    true,                                    // has editor
    velm::layout::kEditorWidth,              // editor width
    velm::layout::kEditorHeight,             // editor height
    120,                                     // minimum editor width
    480,                                     // maximum editor width
    328,                                     // minimum editor height
    1314,                                    // maximum editor height
    false,                                   // host may resize the editor
    plugid::kBundleID,                       // bundle identifier
};

static_assert(std::size(plugid::kParamSymbols) == kNumParams &&
              std::size(plugid::kParamComments) == kNumParams);
static_assert(plugid::kEngageParam == kBypass);

} // namespace

const iplug::Config& GetPlugConfig() {
  return kConfig;
}

void InitPlugParams(iplug::IEditorDelegate& delegate) {
  for (int i = 0; i < kNumParams && i < delegate.NParams(); ++i)
    InitParamFromSpec(*delegate.GetParam(i), kParamTable[i]);
}
