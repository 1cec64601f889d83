#pragma once
// The host's diagnostic services, handed to the module by ACFStartup.

#include <cstdint>

#include "AAX_Errors.h"

class AAX_IHostServices {
public:
  /** A failed assertion: the asserted expression and where it failed. */
  virtual AAX_Result HandleAssertFailure(const char* expression, const char* file,
                                         int32_t line) = 0;
  /** One line of trace output. */
  virtual AAX_Result Trace(const char* message) = 0;

protected:
  ~AAX_IHostServices() = default;
};
