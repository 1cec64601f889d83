#pragma once
// Runs the body of a host-facing call so that no exception reaches the host.

#include "AAX_Errors.h"

/** `body()`'s result, or AAX_ERROR_UNKNOWN_EXCEPTION when it throws. */
template <typename Body>
AAX_Result AAXGuarded(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
}
