#pragma once
// The format-independent plug-in base: identity from the configuration, the parameter set,
// the preset slots and the state serialisation of the parameter values.

#include <cstdint>
#include <string>
#include <vector>

#include "Config.h"
#include "IByteChunk.h"
#include "IEditorDelegate.h"

namespace iplug {

/** A preset slot. This framework creates them but nothing fills or selects them. */
struct IPreset {
  bool initialized = false;
  char name[MAX_PARAM_NAME_LEN] = "empty";
  IByteChunk chunk;
};

class IPluginBase : public IEditorDelegate {
public:
  explicit IPluginBase(const Config& config);
  ~IPluginBase() override;

  const char* GetPluginName() const { return mPluginName.c_str(); }
  const char* GetProductName() const { return mProductName.c_str(); }
  const char* GetMfrName() const { return mMfrName.c_str(); }
  const char* GetBundleID() const { return mBundleID.c_str(); }
  const char* GetChannelIOStr() const { return mChannelIOStr.c_str(); }
  int GetPluginVersion(bool decimal) const;
  void GetPluginVersionStr(std::string& text) const;
  uint32_t GetUniqueID() const { return mUniqueID; }
  uint32_t GetMfrID() const { return mMfrID; }
  int GetPluginType() const { return mPluginType; }
  bool HasUI() const { return mHasUI; }
  bool DoesMIDIIn() const { return mDoesMIDIIn; }
  bool DoesMIDIOut() const { return mDoesMIDIOut; }
  bool DoesMPE() const { return mDoesMPE; }
  bool DoesStateChunks() const { return mDoesStateChunks; }
  bool GetHostResizeEnabled() const { return mHostResize; }
  int NPresets() const { return static_cast<int>(mPresets.size()); }
  const IPreset& GetPreset(int idx) const { return mPresets[idx]; }

  /** Appends the parameter values. False when the buffer could not grow. */
  virtual bool SerializeState(IByteChunk& chunk) const { return SerializeParams(chunk); }
  /** Reads the parameter values from `startPos`; the position after them or -1 (ran out). */
  virtual int UnserializeState(const IByteChunk& chunk, int startPos) {
    return UnserializeParams(chunk, startPos);
  }
  /** True when every stored value matches the current one within single precision. */
  virtual bool CompareState(const uint8_t* data, int dataSize, int startPos) const;

  /** One little-endian double per parameter, in index order. */
  bool SerializeParams(IByteChunk& chunk) const;
  /**
   * Reads one double per parameter from `startPos`, steps and clamps each, stores it, then
   * calls OnParamReset. The parameter at which the data runs out gets 0.0 (constrained) and the
   * rest keep their values. A non-finite stored value leaves its parameter unchanged.
   */
  int UnserializeParams(const IByteChunk& chunk, int startPos);

  /** Calls OnParamChange for every parameter, in index order. */
  void OnParamReset();

private:
  std::string mPluginName, mProductName, mMfrName, mBundleID, mChannelIOStr;
  int mVersion = 0;
  uint32_t mUniqueID = 0, mMfrID = 0;
  int mPluginType = 0;
  bool mHasUI = false, mDoesMIDIIn = false, mDoesMIDIOut = false, mDoesMPE = false;
  bool mDoesStateChunks = false, mHostResize = false;
  std::vector<IPreset> mPresets;
};

} // namespace iplug
