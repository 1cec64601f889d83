#pragma once
// A result that throws on failure: used while the module describes itself, the one place where
// the module uses exceptions. Every failure is traced before the throw.

#include <stdexcept>

#include "AAX_Errors.h"

/** The name of a result code ("AAX_ERROR_NULL_OBJECT (-20004)"), or its number. */
const char* AAX_ResultText(AAX_Result result, char* buf, int bufSize);

class AAX_CheckedResult {
public:
  /** Carries the failing result code; what() is its text. */
  class Exception : public std::runtime_error {
  public:
    explicit Exception(AAX_Result result);
    AAX_Result Result() const { return mResult; }

  private:
    AAX_Result mResult;
  };

  AAX_CheckedResult() = default;
  /** Traces "AAX_CheckedResult - throwing %s" and throws when `result` is a failure. */
  AAX_CheckedResult(AAX_Result result) { Check(result); } // NOLINT: converts like a result
  AAX_CheckedResult& operator=(AAX_Result result) {
    Check(result);
    return *this;
  }

private:
  static void Check(AAX_Result result);
};
