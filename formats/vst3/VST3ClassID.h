#pragma once
// Class identifiers: four 32-bit words, stored as the big-endian bytes of each word (the
// layout of the interfaces on this platform).

#include <cstdint>
#include <string>

#include "PlugIdentity.h"
#include "pluginterfaces/base/funknown.h"

namespace velmvst3 {

inline void ToTUID(const plugid::ClassID& id, Steinberg::TUID out) {
  constexpr int kBytesPerWord = 4;
  constexpr int kBitsPerByte = 8;
  for (int word = 0; word < 4; ++word)
    for (int byte = 0; byte < kBytesPerWord; ++byte)
      out[word * kBytesPerWord + byte] = static_cast<Steinberg::int8>(
          (id[word] >> (kBitsPerByte * (kBytesPerWord - 1 - byte))) & 0xFF);
}

inline bool SameClass(const plugid::ClassID& id, const void* tuid) {
  Steinberg::TUID bytes;
  ToTUID(id, bytes);
  return tuid && Steinberg::FUnknownPrivate::iidEqual(bytes, tuid);
}

} // namespace velmvst3
