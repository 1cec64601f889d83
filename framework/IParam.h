#pragma once
// A plug-in parameter: plain value (in its own units), range, step, text forms and the
// linear mapping to and from the normalized 0..1 value the host and the editor use.

#include <atomic>
#include <string>

namespace iplug {

/** Fixed-size text field: 32 bytes with terminator, so at most 31 characters. */
constexpr int MAX_PARAM_NAME_LEN = 32;
constexpr int MAX_PARAM_LABEL_LEN = 32;
constexpr int MAX_PARAM_GROUP_LEN = 32;
constexpr int MAX_PARAM_DISPLAY_LEN = 32;
/** Display precision never exceeds this many decimals. */
constexpr int MAX_PARAM_DISPLAY_PRECISION = 6;

class IParam {
public:
  enum EParamType { kTypeNone, kTypeBool, kTypeInt, kTypeEnum, kTypeDouble };

  enum EFlags {
    kFlagsNone = 0,
    kFlagCannotAutomate = 1, // the host may not automate the parameter
    kFlagStepped = 2,        // every value is a whole multiple of the step
  };

  enum EParamUnit { kUnitCustom = 0 };

  /** The linear shape: normalized = (value - min) / (max - min). */
  struct ShapeLinear {
    double NormalizedToValue(double normalized, const IParam& param) const;
    double ValueToNormalized(double value, const IParam& param) const;
  };

  IParam() = default;
  IParam(const IParam&) = delete;
  IParam& operator=(const IParam&) = delete;

  void InitDouble(const char* name, double defaultVal, double minVal, double maxVal, double step,
                  const char* label = "", int flags = 0, const char* group = "",
                  const ShapeLinear& shape = ShapeLinear{}, EParamUnit unit = kUnitCustom,
                  void* displayFunc = nullptr);
  void InitInt(const char* name, int defaultVal, int minVal, int maxVal, const char* label = "",
               int flags = 0, const char* group = "");

  /** Stepped rounding (halfway away from zero), then the clamp to the range (NaN gives the
   * minimum). */
  double Constrain(double value) const;

  /** Plain value -> normalized 0..1 (the value is constrained first, the result clamped). */
  double ToNormalized(double value) const;
  /** Normalized -> plain value, constrained; the input is not clamped beforehand. */
  double FromNormalized(double normalized) const;

  /** Current plain value. One atomic load; callable from any thread. */
  double Value() const { return mValue.load(); }
  bool Bool() const { return Value() >= 0.5; }
  int Int() const { return static_cast<int>(Value()); }
  double GetNormalized() const { return ToNormalized(Value()); }

  /** Store a plain value, constrained. One atomic store (sequentially consistent). */
  void Set(double value) { mValue.store(Constrain(value)); }
  void SetNormalized(double normalized) { mValue.store(FromNormalized(normalized)); }
  void SetToDefault() { Set(mDefault); }

  /** Value as text: plain, or normalized when `normalized` is set. */
  void GetDisplay(double value, bool normalized, std::string& text,
                  bool withDisplayText = true) const;
  void GetDisplay(std::string& text, bool withDisplayText = true) const {
    GetDisplay(Value(), false, text, withDisplayText);
  }
  /** The current value's text, then one space and the label when there is one. */
  void GetDisplayWithLabel(std::string& text, bool withDisplayText = true) const;

  const char* GetName() const { return mName; }
  const char* GetLabel() const { return mLabel; }
  const char* GetGroup() const { return mGroup; }
  EParamType Type() const { return mType; }
  double GetMin() const { return mMin; }
  double GetMax() const { return mMax; }
  double GetRange() const { return mMax - mMin; }
  double GetStep() const { return mStep; }
  double GetDefault(bool normalized = false) const {
    return normalized ? ToNormalized(mDefault) : mDefault;
  }
  int GetDisplayPrecision() const { return mDisplayPrecision; }
  int GetFlags() const { return mFlags; }
  bool GetStepped() const { return (mFlags & kFlagStepped) != 0; }
  bool GetCanAutomate() const { return (mFlags & kFlagCannotAutomate) == 0; }
  int NDisplayTexts() const { return 0; } // no parameter of this framework defines any

private:
  EParamType mType = kTypeNone;
  std::atomic<double> mValue{0.0};
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  double mDefault = 0.0;
  int mDisplayPrecision = 0;
  int mFlags = kFlagsNone;
  char mName[MAX_PARAM_NAME_LEN] = {};
  char mLabel[MAX_PARAM_LABEL_LEN] = {};
  char mGroup[MAX_PARAM_GROUP_LEN] = {};
  ShapeLinear mShape;
};

} // namespace iplug
