#pragma once
// Turns a host-side parameter's value into the text the host shows, and typed text back into a
// value. Module-internal; immutable after construction.

#include <cstdint>
#include <string>

template <typename T>
class AAX_IDisplayDelegate {
public:
  virtual ~AAX_IDisplayDelegate() = default;
  virtual bool ValueToString(T value, std::string& text) const = 0;
  /** The same within at most `maxNumChars` characters (none when it is 0 or less). */
  virtual bool ValueToString(T value, int32_t maxNumChars, std::string& text) const = 0;
  /** False when the text is refused; `value` is set either way. */
  virtual bool StringToValue(const std::string& text, T& value) const = 0;
};
