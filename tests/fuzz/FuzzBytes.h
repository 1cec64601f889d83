#pragma once
// Reads a fuzz input front to back, as bytes and as values of any type; zeros once it runs out.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace velmfuzz {

class Bytes {
public:
  Bytes(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
  bool Empty() const { return mPos >= mSize; }
  uint8_t Byte() { return mPos < mSize ? mData[mPos++] : 0; }
  template <typename T>
  T Value() {
    T value{};
    const size_t n = std::min(sizeof value, mSize - std::min(mPos, mSize));
    std::memcpy(&value, mData + mPos, n);
    mPos += n;
    return value;
  }
  std::vector<uint8_t> Take(size_t n) {
    std::vector<uint8_t> out;
    while (n-- > 0 && !Empty())
      out.push_back(Byte());
    return out;
  }

private:
  const uint8_t* mData;
  size_t mSize;
  size_t mPos = 0;
};

} // namespace velmfuzz
