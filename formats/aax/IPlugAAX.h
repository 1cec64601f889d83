#pragma once
// The plug-in class bound to the host interface: registers the host-side parameters, takes
// host parameter changes, renders the host's float buffers through the double-precision
// processor, saves and restores the state chunk, and reports editor gestures to the host. Its
// editor lives in the editor library and reaches the instance through IAAXEditorInstance.

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "AAXEditorLink.h"
#include "AAX_CIPlugParameters.h"
#include "IPlugAPIBase.h"
#include "IPlugProcessor.h"
#include "InstanceInfo.h"

namespace iplug {

/** The host's transport as the last render call read it. */
struct TransportInfo {
  double tempo = 120.0; // beats per minute
  int64_t samplePos = 0;
  bool playing = false;
};

class IPlugAAX : public IPlugAPIBase,
                 public IPlugProcessor,
                 public AAX_CIPlugParameters,
                 public IAAXEditorInstance {
public:
  /** The host name recorded when the host does not identify itself. */
  static constexpr const char* kDefaultHostName = "ProTools";

  IPlugAAX(const InstanceInfo& info, const Config& config);
  ~IPlugAAX() override;

  /** Create procedure 0: a new instance's host-facing part, or nullptr. Never throws. */
  static AAX_IEffectParameters* Create();

  // --- Host-side parameters ---

  AAX_Result EffectInit() override;
  AAX_Result UpdateParameterNormalizedValue(const char* identifier, double normalized,
                                            AAX_EUpdateSource source) override;
  /** The host identifier of parameter `paramIdx` ("1" to "5"); nullptr before EffectInit. */
  const char* GetParamIdentifier(int paramIdx) const;
  const char* GetHostName() const { return mHostName.c_str(); }
  int GetHostVersion() const { return mHostVersion; }

  // --- Editor to host (editor's thread) ---

  void BeginInformHostOfParamChangeFromUI(int paramIdx) override;
  void EndInformHostOfParamChangeFromUI(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;

  // --- The editor (editor library) ---

  IPlugAPIBase& Plug() override { return *this; }
  const char* ParamIdentifier(int paramIdx) const override { return GetParamIdentifier(paramIdx); }
  void AttachEditor(IEditorDelegate& editor) override;
  void DetachEditor(IEditorDelegate& editor) override;
  bool TakeRestoreRequest() override;
  /** A value from the host queue to the open editor. Editor's thread. */
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override;
  /**
   * After a state restore: on the editor's thread the open editor refreshes at once; from any
   * other thread a request is raised (lock-free) that the editor takes on its next tick.
   */
  void OnRestoreState() override;

  // --- Audio ---

  void RenderAudio(AAX_SIPlugRenderInfo* renderInfo) override;
  const TransportInfo& GetTransportInfo() const { return mTransport; }

  // --- Saved state ---

  AAX_Result GetNumberOfChunks(int32_t* count) const override;
  AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const override;
  AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const override;
  AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const override;
  AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;
  AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk,
                                AAX_CBoolean* isEqual) const override;

private:
  void RegisterParameter(int paramIdx);
  void RefreshTransport(const AAX_SIPlugRenderInfo& renderInfo);

  std::vector<std::string> mParamIDs; // index i: the host identifier of parameter i
  AAX_IParameter* mMasterBypass = nullptr;
  std::string mHostName;
  int mHostVersion = 0;
  TransportInfo mTransport;
  std::atomic<IEditorDelegate*> mEditor{nullptr};
  std::atomic<std::thread::id> mEditorThread{};
  std::atomic<bool> mRestorePending{false};
};

} // namespace iplug
