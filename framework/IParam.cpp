/*
 * Implements a parameter's setup, constraining, linear normalized mapping and text display.
 * InitDouble fills the text fields and range, stores the default through Set and derives the
 * display precision from the step; InitInt sets the integer type and the stepped flag, then goes
 * through InitDouble. ToNormalized and FromNormalized both pass through Constrain, so stepping and
 * the range clamp apply in either direction.
 */
#include "IParam.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace iplug {

namespace {

// A null source gives an empty field; longer text is cut to capacity minus one characters and
// stays terminated.
void CopyField(char* dst, const char* src, size_t capacity) {
  std::snprintf(dst, capacity, "%s", src ? src : "");
}

} // namespace

double IParam::ShapeLinear::NormalizedToValue(double normalized, const IParam& param) const {
  return param.mMin + normalized * (param.mMax - param.mMin);
}

double IParam::ShapeLinear::ValueToNormalized(double value, const IParam& param) const {
  return (value - param.mMin) / (param.mMax - param.mMin);
}

void IParam::InitDouble(const char* name, double defaultVal, double minVal, double maxVal,
                        double step, const char* label, int flags, const char* group,
                        const ShapeLinear& shape, EParamUnit, void*) {
  if (mType == kTypeNone) mType = kTypeDouble;

  CopyField(mName, name, sizeof mName);
  CopyField(mLabel, label, sizeof mLabel);
  CopyField(mGroup, group, sizeof mGroup);

  mMin = minVal;
  // When step is positive, max stays at least one step above min, so the linear shape never
  // divides by zero: min 5, max 5, step 1 gives max 6.
  mMax = std::max(maxVal, minVal + step);
  mStep = step;
  mDefault = defaultVal;
  mFlags = flags;

  // Set constrains with the range and flags just stored, so those must be assigned first; an
  // out-of-range default is clamped in the current value while mDefault keeps it as given.
  Set(defaultVal);

  mDisplayPrecision = 0;
  // Scales the step by ten until it is whole, stopping at MAX_PARAM_DISPLAY_PRECISION: step 0.01
  // passes 0.1 and 1.0, giving precision 2.
  for (double s = step; mDisplayPrecision < MAX_PARAM_DISPLAY_PRECISION && s != std::floor(s);
       s *= 10.0)
    ++mDisplayPrecision;

  mShape = shape;
}

void IParam::InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label,
                     int flags, const char* group) {
  // The type is set before InitDouble runs, so its kTypeDouble assignment is skipped.
  if (mType == kTypeNone) mType = kTypeInt;
  InitDouble(name, defaultVal, minVal, maxVal, 1.0, label, flags | kFlagStepped, group);
}

double IParam::Constrain(double value) const {
  double v = value;
  // Rounds before clamping: step 0.5 and value 1.3 give round(2.6) = 3, so 1.5.
  if (GetStepped()) v = std::round(v / mStep) * mStep;
  v = std::max(mMin, v);
  return std::min(mMax, v);
}

double IParam::ToNormalized(double value) const {
  const double n = mShape.ValueToNormalized(Constrain(value), *this);
  return std::clamp(n, 0.0, 1.0);
}

double IParam::FromNormalized(double normalized) const {
  return Constrain(mShape.NormalizedToValue(normalized, *this));
}

void IParam::GetDisplay(double value, bool normalized, std::string& text, bool) const {
  double v = normalized ? FromNormalized(value) : value;
  if (v == 0.0) v = 0.0; // negative zero shows as zero

  char buf[MAX_PARAM_DISPLAY_LEN];
  // The integer format is used only where the int cast cannot overflow; 2.6 at precision 0 shows
  // 3.
  if (mDisplayPrecision == 0 && std::isfinite(v) && std::fabs(v) < 2147483647.0)
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::round(v)));
  else
    std::snprintf(buf, sizeof buf, "%.*f", mDisplayPrecision, v); // also non-finite values
  text = buf;
}

void IParam::GetDisplayWithLabel(std::string& text, bool withDisplayText) const {
  GetDisplay(text, withDisplayText);
  if (mLabel[0] != '\0') {
    text += ' ';
    text += mLabel;
  }
}

} // namespace iplug
