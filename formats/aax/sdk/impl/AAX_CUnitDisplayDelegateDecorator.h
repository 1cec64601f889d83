#pragma once
// Adds a unit text after what another display delegate shows, with no space in between.

#include <memory>
#include <string>
#include <utility>

#include "AAX_IDisplayDelegate.h"

template <typename T>
class AAX_CUnitDisplayDelegateDecorator final : public AAX_IDisplayDelegate<T> {
public:
  AAX_CUnitDisplayDelegateDecorator(std::unique_ptr<AAX_IDisplayDelegate<T>> inner,
                                    const char* unit)
      : mInner(std::move(inner)), mUnit(unit ? unit : "") {}

  bool ValueToString(T value, std::string& text) const override {
    const bool ok = mInner->ValueToString(value, text);
    text += mUnit;
    return ok;
  }

  /** The unit follows only when it fits whole within `maxNumChars`. */
  bool ValueToString(T value, int32_t maxNumChars, std::string& text) const override {
    const bool ok = mInner->ValueToString(value, maxNumChars, text);
    if (maxNumChars > 0 && text.size() + mUnit.size() <= static_cast<size_t>(maxNumChars))
      text += mUnit;
    return ok;
  }

  /** A text longer than the unit that ends with it loses the unit first. */
  bool StringToValue(const std::string& text, T& value) const override {
    if (text.size() > mUnit.size() && text.ends_with(mUnit))
      return mInner->StringToValue(text.substr(0, text.size() - mUnit.size()), value);
    return mInner->StringToValue(text, value);
  }

private:
  std::unique_ptr<AAX_IDisplayDelegate<T>> mInner;
  std::string mUnit;
};
