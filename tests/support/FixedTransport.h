#pragma once
// A host transport with fixed values, handed to a render call's MIDI transport node.

#include "AAX_RenderContext.h"

class FixedTransport final : public AAX_ITransport, public AAX_IMIDINode {
public:
  AAX_Result GetCurrentTempo(double* bpm) const override {
    *bpm = tempo;
    return AAX_SUCCESS;
  }
  AAX_Result IsTransportPlaying(AAX_CBoolean* isPlaying) const override {
    *isPlaying = playing;
    return AAX_SUCCESS;
  }
  AAX_Result GetCurrentNativeSampleLocation(int64_t* location) const override {
    *location = samplePos;
    return AAX_SUCCESS;
  }
  AAX_ITransport* GetTransport() override { return this; }

  double tempo = 97.0;
  AAX_CBoolean playing = 1;
  int64_t samplePos = 4800;
};
