#pragma once
// What the host tells an instance about its context: sample rate and channel formats.

#include "AAX_Errors.h"
#include "AAX_StemFormat.h"

class AAX_IController {
public:
  /** Hz. */
  virtual AAX_Result GetSampleRate(float* sampleRate) const = 0;
  virtual AAX_Result GetInputStemFormat(AAX_EStemFormat* stemFormat) const = 0;
  virtual AAX_Result GetOutputStemFormat(AAX_EStemFormat* stemFormat) const = 0;

protected:
  ~AAX_IController() = default;
};
