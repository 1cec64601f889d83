#pragma once
// Result codes of the host interface: 0 is success, failures are negative.

#include <cstdint>

typedef int32_t AAX_Result;

enum : AAX_Result {
  AAX_SUCCESS = 0,
  AAX_ERROR_INVALID_PARAMETER_ID = -20001,
  AAX_ERROR_NULL_OBJECT = -20004,
  AAX_ERROR_INVALID_CHUNK_INDEX = -20006,
  AAX_ERROR_INVALID_CHUNK_ID = -20007,
  AAX_ERROR_INCORRECT_CHUNK_SIZE = -20008, // a chunk record whose size field is negative
  AAX_ERROR_UNIMPLEMENTED = -20009,
  AAX_ERROR_INVALID_ARGUMENT = -20010, // a value no operation can take (a NaN, a short block)
  AAX_ERROR_UNKNOWN_EXCEPTION = -20042,
};

/** What a module entry point answers when an exception escapes from below it. */
constexpr AAX_Result AAX_RESULT_ESCAPED_EXCEPTION = static_cast<AAX_Result>(0x8000FFFFu);
