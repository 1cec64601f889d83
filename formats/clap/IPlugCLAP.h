#pragma once
// The plug-in class bound to CLAP: the host's parameter events applied at their frame inside the
// block, the host's 32- or 64-bit buffers rendered through the double-precision processor, the
// parameter values saved and restored as one state chunk, and the editor's gestures handed to the
// host through the output event queue.

#include <atomic>
#include <cstdint>
#include <memory>

#include "IGEditorDelegate.h"
#include "IPlugProcessor.h"
#include "IPlugQueue.h"
#include "InstanceInfo.h"
#include "api/ClapGui.h"
#include "api/ClapParams.h"
#include "api/ClapPresets.h"
#include "api/ClapState.h"

namespace plugid {
struct Variant;
} // namespace plugid
namespace velmclap {
class CLAPEditor;
} // namespace velmclap

namespace iplug {

class IPlugCLAP : public igraphics::IGEditorDelegate, public IPlugProcessor {
public:
  /** Host id of parameter index i is i + 1; then the host's bypass. */
  static constexpr clap_id kFirstParamId = 1;
  static constexpr clap_id kMasterBypassId = 6;
  static constexpr size_t kOutEventQueueSize = 512;

  IPlugCLAP(const InstanceInfo& info, const Config& config);
  ~IPlugCLAP() override;

  /** Binds the instance to its host and plug-in variant. Main thread, before anything else. */
  void Bind(const clap_host* host, const plugid::Variant& variant);
  const plugid::Variant& GetVariant() const { return *mVariant; }
  const clap_host* GetHost() const { return mHost; }
  /** Asks the host for the extensions the instance uses. Main thread (the plug-in's init). */
  void QueryHostExtensions();

  // --- Lifecycle (main thread) ---
  bool Activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames);
  void Deactivate();
  bool IsActive() const { return mActive.load(std::memory_order_acquire); }

  // --- Audio thread, while active: never allocate, never lock ---
  bool StartProcessing();
  void StopProcessing();
  void Reset();
  int32_t Process(const clap_process& process);

  // --- clap.params (main thread; Flush on either thread, never during Process) ---
  uint32_t ParamCount() const;
  bool GetParamInfo(uint32_t index, clap_param_info& info) const;
  bool GetParamValue(clap_id id, double& value) const;
  bool ParamValueToText(clap_id id, double value, char* text, uint32_t capacity) const;
  bool ParamTextToValue(clap_id id, const char* text, double& value) const;
  void Flush(const clap_input_events* in, const clap_output_events* out);

  // --- clap.state (main thread) ---
  bool SaveState(const clap_ostream& stream) const;
  bool LoadState(const clap_istream& stream);

  // --- clap.preset-load (main thread) ---
  /**
   * Sets the parameters to the factory preset `loadKey` names (location kind "plugin", no
   * location), as a state load does, and tells the host: loaded, or on_error and false.
   */
  bool LoadPreset(uint32_t locationKind, const char* location, const char* loadKey);

  // --- clap.gui (main thread) ---
  velmclap::CLAPEditor& Editor() { return *mEditor; }
  void OnTimer(clap_id timerId);
  void OnFd(int fd, uint32_t flags);

  // --- Editor to host (main thread) ---
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override;
  void EndInformHostOfParamChangeFromUI(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  bool EditorResize(int viewWidth, int viewHeight) override;

  /** The host's bypass: output equals input. */
  bool IsHostBypassed() const { return mHostBypass.load(std::memory_order_relaxed); }

private:
  /** An editor gesture or value on its way to the host. */
  struct OutEvent {
    uint16_t type = 0;
    clap_id paramId = 0;
    double value = 0.0; // plain value, PARAM_VALUE only
  };

  /** The parameter index of host id `id`, or -1 (also for the host's bypass). */
  int ParamIndexOf(clap_id id) const;
  /** Applies one input event at its frame. Never allocates. */
  void ApplyEvent(const clap_event_header& event);
  /** Sets a parameter from the host (plain value) and tells the editor. */
  void SetParamFromHost(clap_id id, double value);
  /** Renders frames [start, end) of the block. */
  void RenderSpan(const clap_process& process, uint32_t start, uint32_t end);
  void RenderSpan64(const clap_audio_buffer* in, const clap_audio_buffer* out, uint32_t start,
                    uint32_t nFrames);
  /** Moves the editor's queued events to the host's output list. */
  void DrainOutEvents(const clap_output_events* out);
  void QueueOutEvent(const OutEvent& event);

  const clap_host* mHost = nullptr;
  const plugid::Variant* mVariant = nullptr;
  const clap_host_params* mHostParams = nullptr;
  const clap_host_preset_load* mHostPresetLoad = nullptr;
  std::atomic<bool> mActive{false};
  std::atomic<bool> mProcessing{false};
  std::atomic<bool> mHostBypass{false};
  IPlugQueue<OutEvent, kOutEventQueueSize> mOutEvents;
  std::unique_ptr<velmclap::CLAPEditor> mEditor;
};

} // namespace iplug
