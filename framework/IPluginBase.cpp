/*
 * Holds the plug-in's identity, taken from the configuration, and stores parameter values as one
 * double each in index order. Unserialization reads them back from a position, sets each through
 * the parameter's constraint, then notifies every parameter through OnParamReset. CompareState
 * reads the same layout straight from bytes to test for a match.
 */
#include "IPluginBase.h"

#include <cmath>

namespace iplug {

namespace {
// Two stored values match when their single-precision difference is below this.
constexpr double kCompareTolerance = 1e-05;
} // namespace

IPluginBase::IPluginBase(const Config& config)
    : IEditorDelegate(config.nParams), mPluginName(config.pluginName),
      mProductName(config.productName), mMfrName(config.mfrName), mBundleID(config.bundleID),
      mChannelIOStr(config.channelIOStr), mVersion(config.vendorVersion),
      mUniqueID(config.uniqueID), mMfrID(config.mfrID), mPluginType(config.plugType),
      mHasUI(config.plugHasUI), mDoesMIDIIn(config.plugDoesMidiIn),
      mDoesMIDIOut(config.plugDoesMidiOut), mDoesMPE(config.plugDoesMPE),
      mDoesStateChunks(config.plugDoesChunks), mHostResize(config.plugHostResize),
      mPresets(config.nPresets) {
  SetEditorSize(config.plugWidth, config.plugHeight);
  SetSizeConstraints(config.plugMinWidth, config.plugMaxWidth, config.plugMinHeight,
                     config.plugMaxHeight);
}

IPluginBase::~IPluginBase() = default;

int IPluginBase::GetPluginVersion(bool decimal) const {
  return decimal ? GetDecimalVersion(mVersion) : mVersion;
}

void IPluginBase::GetPluginVersionStr(std::string& text) const {
  char buf[32];
  GetVersionStr(mVersion, buf, sizeof buf);
  text = buf;
}

bool IPluginBase::SerializeParams(IByteChunk& chunk) const {
  for (int i = 0; i < NParams(); ++i)
    if (!chunk.PutDouble(GetParam(i)->Value())) return false;
  return true;
}

int IPluginBase::UnserializeParams(const IByteChunk& chunk, int startPos) {
  int pos = startPos;
  for (int i = 0; i < NParams() && pos >= 0; ++i) {
    double v = 0.0;
    // A negative position means the data ran out; the loop condition then ends reading.
    pos = chunk.GetDouble(v, pos);
    if (pos < 0) v = 0.0;
    // A NaN or infinity would pass the clamp; such a value is not a setting, so skip it.
    if (std::isfinite(v)) GetParam(i)->Set(v);
  }
  OnParamReset();
  return pos;
}

bool IPluginBase::CompareState(const uint8_t* data, int dataSize, int startPos) const {
  bool equal = true;
  for (int i = 0; i < NParams(); ++i) {
    // Computed in 64 bits so startPos plus 8 per parameter cannot overflow int; parameter 2 at
    // startPos 4 reads bytes 20 to 27.
    const int64_t offset = static_cast<int64_t>(startPos) + 8 * i;
    if (offset < 0 || offset + 8 > dataSize) {
      equal = false; // a record too short to hold every value cannot match
      continue;
    }
    // Both sides are narrowed to float before the difference is taken.
    const float stored = static_cast<float>(LoadDoubleLE(data + offset));
    const float current = static_cast<float>(GetParam(i)->Value());
    const double diff = static_cast<double>(std::fabs(current - stored));
    // Written as a negated less-than so a NaN difference counts as a mismatch.
    if (!(diff < kCompareTolerance)) equal = false;
  }
  return equal;
}

void IPluginBase::OnParamReset() {
  for (int i = 0; i < NParams(); ++i)
    OnParamChange(i);
}

} // namespace iplug
