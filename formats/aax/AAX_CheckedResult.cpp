/*
 * Turns host result codes into readable text and into exceptions. AAX_ResultText looks a code up
 * in a fixed name table and falls back to the bare number. The exception takes that text as its
 * message. Check throws only for results other than AAX_SUCCESS, and traces the text first.
 */
#include "AAX_CheckedResult.h"

#include <cstdio>
#include <string>

#include "AAXHostServices.h"

namespace {

struct NamedResult {
  AAX_Result result;
  const char* name;
};

constexpr NamedResult kResultNames[] = {
    {AAX_SUCCESS, "AAX_SUCCESS"},
    {AAX_ERROR_INVALID_PARAMETER_ID, "AAX_ERROR_INVALID_PARAMETER_ID"},
    {AAX_ERROR_NULL_OBJECT, "AAX_ERROR_NULL_OBJECT"},
    {AAX_ERROR_INVALID_CHUNK_INDEX, "AAX_ERROR_INVALID_CHUNK_INDEX"},
    {AAX_ERROR_INVALID_CHUNK_ID, "AAX_ERROR_INVALID_CHUNK_ID"},
    {AAX_ERROR_INCORRECT_CHUNK_SIZE, "AAX_ERROR_INCORRECT_CHUNK_SIZE"},
    {AAX_ERROR_UNIMPLEMENTED, "AAX_ERROR_UNIMPLEMENTED"},
    {AAX_ERROR_INVALID_ARGUMENT, "AAX_ERROR_INVALID_ARGUMENT"},
    {AAX_ERROR_UNKNOWN_EXCEPTION, "AAX_ERROR_UNKNOWN_EXCEPTION"},
};

// The text is copied into the returned string before the 96-byte buffer goes out of scope;
// snprintf cuts anything longer than the buffer.
std::string ResultText(AAX_Result result) {
  char buf[96];
  return AAX_ResultText(result, buf, sizeof buf);
}

} // namespace

const char* AAX_ResultText(AAX_Result result, char* buf, int bufSize) {
  // Linear search; the first entry whose code matches gives the name, and the code is printed
  // after it in parentheses.
  for (const NamedResult& named : kResultNames)
    if (named.result == result) {
      std::snprintf(buf, static_cast<size_t>(bufSize), "%s (%d)", named.name,
                    static_cast<int>(result));
      return buf;
    }
  // Codes missing from the table print as their number alone.
  std::snprintf(buf, static_cast<size_t>(bufSize), "%d", static_cast<int>(result));
  return buf;
}

AAX_CheckedResult::Exception::Exception(AAX_Result result)
    : std::runtime_error(ResultText(result)), mResult(result) {}

void AAX_CheckedResult::Check(AAX_Result result) {
  if (result == AAX_SUCCESS) return;
  // The exception is built before tracing, so the traced text is exactly what() of the thrown
  // object.
  Exception e(result);
  AAXTrace("AAX_CheckedResult - throwing %s", e.what());
  throw e;
}
