#pragma once
// Two-state text: one text for off, one for on. Typed text must be one of them.

#include <string>

#include "AAX_IDisplayDelegate.h"

template <typename T>
class AAX_CBinaryDisplayDelegate final : public AAX_IDisplayDelegate<T> {
public:
  AAX_CBinaryDisplayDelegate(const char* falseText, const char* trueText)
      : mFalseText(falseText), mTrueText(trueText) {}

  bool ValueToString(T value, std::string& text) const override {
    text = value ? mTrueText : mFalseText;
    return true;
  }

  bool ValueToString(T value, int32_t maxNumChars, std::string& text) const override {
    ValueToString(value, text);
    if (maxNumChars <= 0)
      text.clear();
    else if (text.size() > static_cast<size_t>(maxNumChars))
      text.resize(static_cast<size_t>(maxNumChars));
    return true;
  }

  /** The on text gives on, the off text off; any other text gives off and is refused. */
  bool StringToValue(const std::string& text, T& value) const override {
    value = text == mTrueText;
    return value || text == mFalseText;
  }

private:
  std::string mFalseText;
  std::string mTrueText;
};
