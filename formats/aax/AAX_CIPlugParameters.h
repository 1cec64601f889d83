#pragma once
// The host-facing side of an instance: its host-side parameters, the host's controller and
// automation delegate, the change counter, the render-context private data, and the static
// procedures the description registers (render callback, component description).

#include <atomic>
#include <cstdint>

#include "AAXModuleObjects.h"
#include "AAX_CParameterManager.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_IEffectParameters.h"
#include "AAX_SIPlugRenderInfo.h"
#include "AAX_SIPlugSetupInfo.h"

class AAX_CIPlugParameters : public AAX_IEffectParameters {
public:
  /** The identifier under which a master bypass parameter would be registered. */
  static constexpr const char* kMasterBypassID = "MasterBypassID";

  AAX_CIPlugParameters() = default;
  ~AAX_CIPlugParameters() override = default;
  AAX_CIPlugParameters(const AAX_CIPlugParameters&) = delete;
  AAX_CIPlugParameters& operator=(const AAX_CIPlugParameters&) = delete;

  /** Keeps the controller and the automation delegate, then runs EffectInit. */
  AAX_Result Initialize(AAX_IController* controller,
                        AAX_IAutomationDelegate* automationDelegate) override;

  AAX_Result GetNumberOfParameters(int32_t* count) const override;
  AAX_Result GetMasterBypassParameter(char* identifier, int32_t capacity) const override;
  AAX_IParameter* GetParameterByIndex(int32_t index) override;
  AAX_IParameter* GetParameterByID(const char* identifier) override;
  AAX_Result GetNumberOfChanges(int32_t* numChanges) const override;
  /** Zero-fills the field; the private-data field then receives this object's address. */
  AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t dataSize) const override;

  /** Registers the host-side parameters, takes the sample rate, resets. */
  virtual AAX_Result EffectInit() = 0;
  /** One render call of this instance. Audio thread; never allocates, never locks. */
  virtual void RenderAudio(AAX_SIPlugRenderInfo* renderInfo) = 0;

  /** The render callback: RenderAudio for every context whose instance is known. */
  static void StaticRenderAudio(void* const instancesBegin[], const void* instancesEnd);
  /** Describes one component; throws AAX_CheckedResult::Exception on the first failing call. */
  static AAX_Result StaticDescribe(AAX_IEffectDescriptor* effect, const AAX_SIPlugSetupInfo& setup);

  /** Hands a normalized value to a host-side parameter (a set request to the host). */
  AAX_Result SetParameterNormalizedValue(const char* identifier, double normalized);
  /** Begin and end of a gesture, reported to the host's automation delegate. */
  AAX_Result TouchParameter(const char* identifier);
  AAX_Result ReleaseParameter(const char* identifier);

protected:
  AAX_IController* Controller() const { return mController; }
  AAX_CParameterManager& ParameterManager() { return mParameterManager; }
  /** Adds 1 to the change counter; wraps at 2^31 (a negative count is not reported). */
  void IncrementChanges() { mNumChanges.fetch_add(1); }

private:
  AAXLiveObject mLive;
  AAX_CParameterManager mParameterManager;
  AAX_IController* mController = nullptr;
  std::atomic<int32_t> mNumChanges{0};
};
