#pragma once
// Plain scalar types shared by host and module.

#include <cstdint>

/** A four-character code: the first character is the most significant byte. */
typedef uint32_t AAX_CTypeID;
/** One byte: 1 true, 0 false. */
typedef uint8_t AAX_CBoolean;
/** Index of a field of a component's render context. */
typedef int32_t AAX_CFieldIndex;
/** Identifier under which a create procedure is registered. */
typedef int32_t AAX_CProcPtrID;
/** A property's value. */
typedef int32_t AAX_CPropertyValue;
/** Sample clock, in samples. */
typedef int64_t AAX_CTimestamp;

/** Packs a four-character code such as "VEL1". */
constexpr AAX_CTypeID AAX_FourCharCode(const char (&code)[5]) {
  return (static_cast<AAX_CTypeID>(static_cast<unsigned char>(code[0])) << 24) |
         (static_cast<AAX_CTypeID>(static_cast<unsigned char>(code[1])) << 16) |
         (static_cast<AAX_CTypeID>(static_cast<unsigned char>(code[2])) << 8) |
         static_cast<AAX_CTypeID>(static_cast<unsigned char>(code[3]));
}

/** A size on screen, in window points. */
struct AAX_Point {
  float vert;
  float horz;
};
