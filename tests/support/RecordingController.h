/*
 * Answers a sample rate and input and output stem formats; the getters read the public fields, so
 * a test can change them between calls.
 */
#pragma once
// A host controller with a fixed sample rate and stem formats.

#include "AAX_IController.h"

class RecordingController final : public AAX_IController {
public:
  // One stem format serves as both the input and the output format.
  RecordingController(float sampleRateHz, AAX_EStemFormat stemFormat)
      : sampleRate(sampleRateHz), inputStemFormat(stemFormat), outputStemFormat(stemFormat) {}

  AAX_Result GetSampleRate(float* rate) const override {
    *rate = sampleRate;
    return AAX_SUCCESS;
  }
  AAX_Result GetInputStemFormat(AAX_EStemFormat* format) const override {
    *format = inputStemFormat;
    return AAX_SUCCESS;
  }
  AAX_Result GetOutputStemFormat(AAX_EStemFormat* format) const override {
    *format = outputStemFormat;
    return AAX_SUCCESS;
  }

  float sampleRate;
  AAX_EStemFormat inputStemFormat;
  AAX_EStemFormat outputStemFormat;
};
