#pragma once
// A PluginHost on the module boundary: one instance of the loaded module, made by its create
// procedure, initialised with this host's controller, rendered through its process procedure,
// its parameters set and its state saved and restored only through the host interface.

#include <memory>
#include <string>
#include <vector>

#include "AAX_IController.h"
#include "AAX_IEffectParameters.h"
#include "ModuleConnection.h"
#include "ModuleRenderContext.h"
#include "PluginHost.h"

namespace velmtool {

/** The controller a host gives an instance: a sample rate and one stem format both ways. */
class ModuleController final : public AAX_IController {
public:
  AAX_Result GetSampleRate(float* sampleRate) const override;
  AAX_Result GetInputStemFormat(AAX_EStemFormat* stemFormat) const override;
  AAX_Result GetOutputStemFormat(AAX_EStemFormat* stemFormat) const override;

  float sampleRate = 48000.f; // Hz
  AAX_EStemFormat stemFormat = AAX_eStemFormat_Stereo;
};

class ModuleHost final : public PluginHost {
public:
  /** `modulePath` empty: the module of the bundle next to this program. */
  explicit ModuleHost(const std::string& modulePath);
  ~ModuleHost() override;

  bool Open(double sampleRate, int nChannels, std::string& error) override;
  /** Open, with an automation delegate the instance reports its requests to (may be nullptr). */
  bool Open(double sampleRate, int nChannels, AAX_IAutomationDelegate* automation,
            std::string& error);

  bool SetParamFromText(int paramIdx, const std::string& text, std::string& error) override;
  double GetParamValue(int paramIdx) override;
  void GetParamRange(int paramIdx, double& minValue, double& maxValue) override;
  void Render(const float* const* in, float* const* out, int nFrames) override;
  bool GetState(std::vector<uint8_t>& bytes, std::string& error) override;
  bool SetState(const std::vector<uint8_t>& bytes, std::string& error) override;

  /** Restores data bytes under `chunkID`; the instance's answer. */
  AAX_Result SetChunkData(AAX_CTypeID chunkID, const std::vector<uint8_t>& bytes);
  /** The host-side parameter of plug-in parameter `paramIdx` (identifier paramIdx + 1). */
  AAX_IParameter* HostParameter(int paramIdx);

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

} // namespace velmtool
