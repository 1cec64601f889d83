#pragma once
// One instance of the loaded module as a host drives it: made by the module's create procedure,
// initialised with this host's controller, rendered through its process procedure, its
// parameters set and its state saved and restored only through the host interface.

#include <memory>
#include <string>
#include <vector>

#include "AAX_IController.h"
#include "AAX_IEffectParameters.h"
#include "ModuleConnection.h"
#include "ModuleRenderContext.h"
#include "ParamIdentifier.h"

namespace hostkit {

/** The controller a host gives an instance: a sample rate and one stem format both ways. */
class ModuleController final : public AAX_IController {
public:
  AAX_Result GetSampleRate(float* sampleRate) const override;
  AAX_Result GetInputStemFormat(AAX_EStemFormat* stemFormat) const override;
  AAX_Result GetOutputStemFormat(AAX_EStemFormat* stemFormat) const override;

  float sampleRate = 48000.f; // Hz
  AAX_EStemFormat stemFormat = AAX_eStemFormat_Stereo;
};

class ModuleInstance {
public:
  /** `modulePath` empty: the module of the bundle next to this program. */
  explicit ModuleInstance(const std::string& modulePath);
  ~ModuleInstance();
  ModuleInstance(const ModuleInstance&) = delete;
  ModuleInstance& operator=(const ModuleInstance&) = delete;

  /**
   * Creates and initialises the instance at `sampleRate` Hz for 1 (mono) or 2 channels, with an
   * automation delegate the instance reports its requests to (may be nullptr). False with
   * `error` set on failure.
   */
  bool Open(double sampleRate, int nChannels, AAX_IAutomationDelegate* automation,
            std::string& error);
  bool Open(double sampleRate, int nChannels, std::string& error) {
    return Open(sampleRate, nChannels, nullptr, error);
  }

  /**
   * Sets parameter `paramIdx` from text in its own units, the way a host sends a value typed by
   * the user. False with `error` set when the instance refuses it.
   */
  bool SetParamFromText(int paramIdx, const std::string& text, std::string& error);
  /** The parameter's current plain value. */
  double GetParamValue(int paramIdx);
  /** The parameter's range in its own units. */
  void GetParamRange(int paramIdx, double& minValue, double& maxValue);
  /** Renders nFrames frames; `in` and `out` hold one pointer per channel given to Open. */
  void Render(const float* const* in, float* const* out, int nFrames);
  /** The saved state's data bytes. */
  bool GetState(std::vector<uint8_t>& bytes, std::string& error);
  /** Restores saved state data bytes. */
  bool SetState(const std::vector<uint8_t>& bytes, std::string& error);

  /** Restores data bytes under `chunkID`; the instance's answer. */
  AAX_Result SetChunkData(AAX_CTypeID chunkID, const std::vector<uint8_t>& bytes);
  /** The host-side parameter of plug-in parameter `paramIdx` (identifier paramIdx + 1). */
  AAX_IParameter* HostParameter(int paramIdx);

  /** The ID of the instance's one chunk (0 when it names none). */
  AAX_CTypeID ChunkID() const;
  /** GetNumberOfChanges' count (-1 when it fails). */
  int32_t NumberOfChanges() const;

  /** After Open. */
  AAX_IEffectParameters& Params() { return *mParams; }
  ModuleConnection& Connection() { return *mConnection; }
  const std::string& ModulePath() const { return mPath; }

private:
  std::string mPath;
  std::shared_ptr<ModuleConnection> mConnection;
  ModuleController mController;
  AAX_IEffectParameters* mParams = nullptr;
  std::unique_ptr<ModuleRenderContext> mContext;
};

} // namespace hostkit
