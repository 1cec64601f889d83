// IPlugCLAP: binding to the host, the lifecycle, the saved state and the editor's reports.

#include "IPlugCLAP.h"

#include <algorithm>
#include <cmath>

#include "CLAPEditor.h"
#include "CLAPFacts.h"
#include "CLAPStreams.h"
#include "IByteChunk.h"
#include "PlugPresets.h"

namespace iplug {

namespace {

/** A state larger than this is no state of this plug-in: it is refused unread. */
constexpr uint64_t kMaxStateBytes = 64 * 1024;

template <typename T>
const T* HostExtension(const clap_host* host, const char* id) {
  if (!host || !host->get_extension) return nullptr;
  return static_cast<const T*>(host->get_extension(host, id));
}

} // namespace

IPlugCLAP::IPlugCLAP(const InstanceInfo&, const Config& config)
    : IGEditorDelegate(config), IPlugProcessor(config),
      mEditor(std::make_unique<velmclap::CLAPEditor>(*this)) {}

IPlugCLAP::~IPlugCLAP() {
  mEditor.reset(); // closes the window while the instance is whole
}

void IPlugCLAP::Bind(const clap_host* host, const plugid::Variant& variant) {
  mHost = host;
  mVariant = &variant;
}

void IPlugCLAP::QueryHostExtensions() {
  mHostParams = HostExtension<clap_host_params>(mHost, CLAP_EXT_PARAMS);
  mHostPresetLoad = HostExtension<clap_host_preset_load>(mHost, CLAP_EXT_PRESET_LOAD);
  if (!mHostPresetLoad)
    mHostPresetLoad = HostExtension<clap_host_preset_load>(mHost, CLAP_EXT_PRESET_LOAD_COMPAT);
  mEditor->QueryHost(mHost);
}

bool IPlugCLAP::Activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames) {
  if (!std::isfinite(sampleRate) || sampleRate <= 0.0 || minFrames > maxFrames) return false;
  SetSampleRate(sampleRate);
  // Longer host blocks are rendered in slices of the preallocated buffers: never reset mid-stream.
  SetBlockSize(static_cast<int>(std::min<uint32_t>(std::max(maxFrames, 1u), kMaxBufferFrames)));
  OnReset();
  mActive.store(true, std::memory_order_release);
  return true;
}

void IPlugCLAP::Deactivate() {
  mActive.store(false, std::memory_order_release);
  mProcessing.store(false, std::memory_order_release); // some hosts skip stop_processing
}

bool IPlugCLAP::StartProcessing() {
  mProcessing.store(true, std::memory_order_release);
  return true;
}

void IPlugCLAP::StopProcessing() {
  mProcessing.store(false, std::memory_order_release);
  // Gestures the editor made meanwhile go through the host's flush.
  if (mOutEvents.ElementsAvailable() > 0 && mHostParams && mHostParams->request_flush)
    mHostParams->request_flush(mHost);
}

void IPlugCLAP::Reset() {
  OnReset();
}

bool IPlugCLAP::SaveState(const clap_ostream& stream) const {
  IByteChunk chunk;
  if (!SerializeState(chunk)) return false;
  return velmclap::WriteAll(stream, chunk.GetData(), static_cast<uint64_t>(chunk.Size()));
}

bool IPlugCLAP::LoadState(const clap_istream& stream) {
  std::vector<uint8_t> bytes;
  if (!velmclap::ReadAll(stream, kMaxStateBytes, bytes) || bytes.empty()) return false;
  IByteChunk chunk;
  if (!chunk.PutBytes(bytes.data(), static_cast<int>(bytes.size()))) return false;
  // Missing or extra bytes are tolerated; non-finite values leave their parameter alone.
  UnserializeState(chunk, 0);
  OnRestoreState();
  return true;
}

bool IPlugCLAP::LoadPreset(uint32_t locationKind, const char* location, const char* loadKey) {
  const plugid::FactoryPreset* preset =
      locationKind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN && !location && loadKey
          ? plugid::FindFactoryPreset(loadKey)
          : nullptr;
  if (!preset) {
    if (mHostPresetLoad && mHostPresetLoad->on_error)
      mHostPresetLoad->on_error(mHost, locationKind, location, loadKey, 0,
                                "no such factory preset");
    return false;
  }
  for (int i = 0; i < NParams() && i < plugid::kNumPresetValues; ++i)
    GetParam(i)->Set(preset->values[static_cast<size_t>(i)]);
  OnParamReset();
  OnRestoreState();
  if (mHostParams && mHostParams->rescan) mHostParams->rescan(mHost, CLAP_PARAM_RESCAN_VALUES);
  if (mHostPresetLoad && mHostPresetLoad->loaded)
    mHostPresetLoad->loaded(mHost, locationKind, location, loadKey);
  return true;
}

void IPlugCLAP::OnTimer(clap_id timerId) {
  mEditor->OnTimer(timerId);
}

void IPlugCLAP::OnFd(int fd, uint32_t flags) {
  mEditor->OnFd(fd, flags);
}

void IPlugCLAP::QueueOutEvent(const OutEvent& event) {
  mOutEvents.Push(event); // a full queue drops the event: the host's value stays the last one sent
  // While processing, the next process call delivers it; otherwise the host flushes.
  if (!mProcessing.load(std::memory_order_acquire) && mHostParams && mHostParams->request_flush)
    mHostParams->request_flush(mHost);
}

void IPlugCLAP::BeginInformHostOfParamChangeFromUI(int paramIdx) {
  QueueOutEvent({CLAP_EVENT_PARAM_GESTURE_BEGIN, kFirstParamId + static_cast<clap_id>(paramIdx)});
}

void IPlugCLAP::EndInformHostOfParamChangeFromUI(int paramIdx) {
  QueueOutEvent({CLAP_EVENT_PARAM_GESTURE_END, kFirstParamId + static_cast<clap_id>(paramIdx)});
}

void IPlugCLAP::InformHostOfParamChange(int paramIdx, double normalizedValue) {
  const double plain = GetParam(paramIdx)->FromNormalized(normalizedValue);
  QueueOutEvent({CLAP_EVENT_PARAM_VALUE, kFirstParamId + static_cast<clap_id>(paramIdx), plain});
}

bool IPlugCLAP::EditorResize(int viewWidth, int viewHeight) {
  mEditor->OnEditorResized(viewWidth, viewHeight);
  SetEditorSize(viewWidth, viewHeight);
  return true;
}

} // namespace iplug
