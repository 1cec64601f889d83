// VELM's configuration record: what every format tells its host about the plug-in.

#include "Config.h"
#include "VELMLayout.h"
#include "VELMParams.h"

namespace {

const iplug::Config kConfig{
    kNumParams,                  // parameter count
    1,                           // preset count
    "1-1 2-2",                   // channel I/O: mono to mono, stereo to stereo
    "VELM",                      // plug-in name
    "VELM",                      // product name
    "Orvalen",                   // maker name
    0x10000,                     // version 1.0.0
    iplug::FourCharCode("VEL1"), // unique ID
    iplug::FourCharCode("Orvl"), // maker code
    0,                           // latency, samples
    false,                       // MIDI in
    false,                       // MIDI out
    false,                       // MPE
    false,                       // own state chunks
    iplug::kEffect,              // plug-in type
    true,                        // has editor
    velm::layout::kEditorWidth,  // editor width
    velm::layout::kEditorHeight, // editor height
    120,                         // minimum editor width
    480,                         // maximum editor width
    328,                         // minimum editor height
    1314,                        // maximum editor height
    false,                       // host may resize the editor
    VELM_BUNDLE_ID,              // bundle identifier (from the build)
};

} // namespace

const iplug::Config& GetPlugConfig() {
  return kConfig;
}
