/*
 * Holds one parameter's value in an atomic and leaves every conversion to its delegates: the taper
 * maps between normalized and real values and clamps them, the display delegate converts between
 * values and text. Value, default, range and text reads all go through GetValue and the delegates.
 * SetNormalizedValue stores directly only while no automation delegate is set, otherwise it posts
 * a touch, set request and release; UpdateNormalizedValue stores a finite value directly. The text
 * operations catch exceptions and report failure as 0.
 */
#pragma once
// A host-side parameter holding a bool, int32 or double in its own units, with the taper and
// display delegates that map it to the normalized value and to text. Module-internal; the host
// sees it through AAX_IParameter.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "AAX_IAutomationDelegate.h"
#include "AAX_IDisplayDelegate.h"
#include "AAX_IParameter.h"
#include "AAX_ITaperDelegate.h"

/** Copies `text` into a caller buffer, cut to fit and terminated. False when there is no room. */
inline AAX_CBoolean AAX_CopyText(const std::string& text, char* out, int32_t capacity) {
  // A null buffer or no capacity is the only failure; capacity 1 yields an empty string.
  if (!out || capacity <= 0) return 0;
  // Leaves a byte for the terminator: "Gain" into capacity 3 gives "Ga".
  const size_t n = std::min(text.size(), static_cast<size_t>(capacity - 1));
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return 1;
}

template <typename T>
class AAX_CParameter final : public AAX_IParameter {
  // Limits T to the three value types that GetValueType can name.
  static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, double>);

public:
  // The taper must be non-null: it is called while mDefault is initialized, which works only
  // because mTaper is declared before mDefault. An out-of-range default is constrained by it.
  AAX_CParameter(const char* identifier, const char* name, T defaultValue,
                 std::unique_ptr<AAX_ITaperDelegate<T>> taper,
                 std::unique_ptr<AAX_IDisplayDelegate<T>> display, bool automatable)
      : mIdentifier(identifier ? identifier : ""), mName(name ? name : ""),
        mTaper(std::move(taper)), mDisplay(std::move(display)),
        mDefault(mTaper->ConstrainRealValue(defaultValue)), mValue(mDefault),
        mAutomatable(automatable) {}

  void SetNumberOfSteps(uint32_t numSteps) { mNumSteps = numSteps; }
  void SetType(AAX_EParameterType type) { mType = type; }
  /** The current value in its own units. Any thread; one atomic load; never allocates. */
  T GetValue() const { return mValue.load(); }

  const char* Identifier() const override { return mIdentifier.c_str(); }
  const char* Name() const override { return mName.c_str(); }

  AAX_EParameterValueType GetValueType() const override {
    if constexpr (std::is_same_v<T, bool>)
      return AAX_eParameterValueType_Bool;
    else if constexpr (std::is_same_v<T, int32_t>)
      return AAX_eParameterValueType_Int32;
    else
      return AAX_eParameterValueType_Double;
  }

  // Recomputed from the real value on each call, so it reflects the taper's rounding rather than
  // the last normalized value given.
  double GetNormalizedValue() const override { return mTaper->RealToNormalized(GetValue()); }
  double GetNormalizedDefaultValue() const override { return mTaper->RealToNormalized(mDefault); }
  double GetDefaultValue() const override { return static_cast<double>(mDefault); }
  double GetMinimumValue() const override { return static_cast<double>(mTaper->GetMinimumValue()); }
  double GetMaximumValue() const override { return static_cast<double>(mTaper->GetMaximumValue()); }

  AAX_CBoolean GetValueAsBool(AAX_CBoolean* value) const override {
    // Only the accessor matching T succeeds: a double parameter asked for a bool answers 0 and
    // leaves *value untouched.
    if constexpr (std::is_same_v<T, bool>) return Get(value);
    return 0;
  }
  AAX_CBoolean GetValueAsInt32(int32_t* value) const override {
    if constexpr (std::is_same_v<T, int32_t>) return Get(value);
    return 0;
  }
  AAX_CBoolean GetValueAsDouble(double* value) const override {
    if constexpr (std::is_same_v<T, double>) return Get(value);
    return 0;
  }

  uint32_t GetNumberOfSteps() const override { return mNumSteps; }
  AAX_EParameterType GetType() const override { return mType; }
  AAX_CBoolean Automatable() const override { return mAutomatable ? 1 : 0; }

  // The text operations build strings: a failed allocation answers 0, nothing escapes.

  AAX_CBoolean GetValueString(char* text, int32_t capacity) const override {
    try {
      std::string s;
      const bool ok = mDisplay->ValueToString(GetValue(), s);
      // The text is copied even when the delegate refused it, but the answer is then 0.
      return AAX_CopyText(s, text, capacity) && ok;
    } catch (...) {
      return 0;
    }
  }

  AAX_CBoolean GetValueString(int32_t maxNumChars, char* text, int32_t capacity) const override {
    try {
      std::string s;
      const bool ok = mDisplay->ValueToString(GetValue(), maxNumChars, s);
      return AAX_CopyText(s, text, capacity) && ok;
    } catch (...) {
      return 0;
    }
  }

  AAX_CBoolean GetNormalizedValueFromString(const char* text, double* normalized) const override {
    if (!text || !normalized) return 0;
    try {
      // Value-initialized, so a delegate that leaves it untouched yields 0 or false.
      T value{};
      const bool ok = mDisplay->StringToValue(text, value);
      *normalized = mTaper->RealToNormalized(mTaper->ConstrainRealValue(value));
      return ok ? 1 : 0;
    } catch (...) {
      return 0;
    }
  }

  /** A non-finite value is no value: ignored. */
  void SetNormalizedValue(double normalized) override {
    if (!std::isfinite(normalized)) return;
    // The round trip through the real value posts a constrained normalized value: with a 0..10
    // linear taper of precision 1000, 0.12346 becomes 1.2346, rounds to 1.235 and is posted as
    // 0.1235.
    const T real = mTaper->NormalizedToReal(normalized);
    AAX_IAutomationDelegate* automation = mAutomation.load();
    // With an automation delegate nothing is stored here; mValue then changes only through
    // UpdateNormalizedValue.
    if (!automation) {
      mValue.store(real);
      return;
    }
    // Touch, request and release are sent in this order, as one gesture.
    automation->TouchParameter(Identifier());
    automation->PostSetValueRequest(Identifier(), mTaper->RealToNormalized(real));
    automation->ReleaseParameter(Identifier());
  }

  void UpdateNormalizedValue(double normalized) override {
    // Stores without telling automation; a non-finite value is ignored, as in SetNormalizedValue.
    if (std::isfinite(normalized)) mValue.store(mTaper->NormalizedToReal(normalized));
  }

  // Without an automation delegate, touching and releasing do nothing.
  void Touch() override {
    if (AAX_IAutomationDelegate* automation = mAutomation.load())
      automation->TouchParameter(Identifier());
  }

  void Release() override {
    if (AAX_IAutomationDelegate* automation = mAutomation.load())
      automation->ReleaseParameter(Identifier());
  }

  void SetAutomationDelegate(AAX_IAutomationDelegate* automationDelegate) override {
    mAutomation.store(automationDelegate);
  }

private:
  template <typename U>
  AAX_CBoolean Get(U* out) const {
    // Converts with static_cast, so a bool reads as 0 or 1.
    if (!out) return 0;
    *out = static_cast<U>(GetValue());
    return 1;
  }

  const std::string mIdentifier;
  const std::string mName;
  const std::unique_ptr<AAX_ITaperDelegate<T>> mTaper;
  const std::unique_ptr<AAX_IDisplayDelegate<T>> mDisplay;
  const T mDefault;
  // Atomic so GetValue can load it while another thread stores.
  std::atomic<T> mValue;
  const bool mAutomatable;
  // Default until SetNumberOfSteps is called; mType likewise stays continuous until SetType.
  uint32_t mNumSteps = 128;
  AAX_EParameterType mType = AAX_eParameterType_Continuous;
  // Atomic because SetNormalizedValue, Touch and Release load it while SetAutomationDelegate may
  // replace it.
  std::atomic<AAX_IAutomationDelegate*> mAutomation{nullptr};
};
