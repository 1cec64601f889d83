// The file's one export, clap_entry: the factory of the mono and the stereo plug-in, each instance
// an IPlugCLAP made by the plug-in's MakePlug, and the extension tables that forward to it.
// Nothing thrown crosses into the host.

#include <cstring>
#include <memory>
#include <new>

#include "CLAPEditor.h"
#include "CLAPFacts.h"
#include "CLAPPresetDiscovery.h"
#include "PlugSeam.h"
#include "api/ClapAudioPorts.h"

namespace {

using iplug::IPlugCLAP;
using velmclap::kNumVariants;
using velmclap::kVariants;

/** What the host holds: the plug-in struct and, after init, the instance. */
struct Instance {
  // The struct the host holds. FactoryCreate points its plugin_data back at this Instance, which
  // is how InstanceOf recovers it.
  clap_plugin clap{};
  const clap_host* host = nullptr;
  const velmclap::Variant* variant = nullptr;
  // Empty until Init succeeds. Because this owns it, the delete in Destroy frees the plug along
  // with everything else.
  std::unique_ptr<iplug::IPlugAPI> plug;
};

// Has no null check; callers that can receive null, such as Plug, test first.
Instance& InstanceOf(const clap_plugin* plugin) {
  return *static_cast<Instance*>(plugin->plugin_data);
}

/** The instance after a successful init; null before. */
IPlugCLAP* Plug(const clap_plugin* plugin) {
  return plugin ? InstanceOf(plugin).plug.get() : nullptr;
}

// Runs f and turns any exception into `failed`, so nothing thrown reaches the host across the C
// boundary. The fallback takes f's return type, e.g. false for the bool calls and the dummy 0 in
// Destroy.
template <typename F>
auto Guarded(F&& f, decltype(f()) failed) -> decltype(f()) {
  try {
    return f();
  } catch (...) {
    return failed;
  }
}

// --- clap_plugin ---

bool Init(const clap_plugin* plugin) {
  Instance& instance = InstanceOf(plugin);
  // Init is idempotent: a second call keeps the existing plug and succeeds.
  if (instance.plug) return true;
  return Guarded(
      [&] {
        instance.plug.reset(MakePlug(iplug::InstanceInfo{}));
        // A null from MakePlug fails init, and every forwarder below then sees no plug.
        if (!instance.plug) return false;
        instance.plug->Bind(instance.host, *instance.variant);
        // QueryHostExtensions takes no host argument, so it comes after Bind has handed over the
        // host and variant.
        instance.plug->QueryHostExtensions();
        return true;
      },
      false);
}

void Destroy(const clap_plugin* plugin) {
  Guarded(
      [&] {
        // Frees the whole Instance, including the clap struct the host passed in, so the host's
        // pointer is dead afterwards.
        delete &InstanceOf(plugin);
        return 0;
      },
      0);
}

bool Activate(const clap_plugin* plugin, double sampleRate, uint32_t minFrames,
              uint32_t maxFrames) {
  IPlugCLAP* plug = Plug(plugin);
  // Before Init there is no plug, so activation fails.
  return plug && plug->Activate(sampleRate, minFrames, maxFrames);
}

void Deactivate(const clap_plugin* plugin) {
  if (IPlugCLAP* plug = Plug(plugin)) plug->Deactivate();
}

bool StartProcessing(const clap_plugin* plugin) {
  IPlugCLAP* plug = Plug(plugin);
  // Processing can start only on an activated plug.
  return plug && plug->IsActive() && plug->StartProcessing();
}

void StopProcessing(const clap_plugin* plugin) {
  if (IPlugCLAP* plug = Plug(plugin)) plug->StopProcessing();
}

void Reset(const clap_plugin* plugin) {
  if (IPlugCLAP* plug = Plug(plugin)) plug->Reset();
}

int32_t Process(const clap_plugin* plugin, const clap_process* process) {
  IPlugCLAP* plug = Plug(plugin);
  // An uninitialised or inactive plug, or a null process block, reports a processing error instead
  // of touching buffers.
  if (!plug || !process || !plug->IsActive()) return CLAP_PROCESS_ERROR;
  return plug->Process(*process);
}

// The plug-in never asks for a main-thread callback, so this has nothing to do.
void OnMainThread(const clap_plugin*) {}

// --- clap.audio-ports: one main port each way, the variant's channels ---

uint32_t AudioPortCount(const clap_plugin*, bool) {
  // One port in each direction whatever the variant; only the channel count differs.
  return 1;
}

bool AudioPortGet(const clap_plugin* plugin, uint32_t index, bool isInput,
                  clap_audio_port_info* info) {
  if (!plugin || index != 0 || !info) return false;
  const velmclap::Variant& variant = *InstanceOf(plugin).variant;
  *info = {};
  info->id = 0;
  std::strncpy(info->name, isInput ? "Input" : "Output", sizeof info->name - 1);
  info->flags = CLAP_AUDIO_PORT_IS_MAIN | CLAP_AUDIO_PORT_SUPPORTS_64BITS;
  info->channel_count = static_cast<uint32_t>(variant.nChannels);
  // One channel is announced as mono; any other count as stereo.
  info->port_type = variant.nChannels == 1 ? CLAP_PORT_MONO : CLAP_PORT_STEREO;
  info->in_place_pair = 0; // the input is read before the output is written
  return true;
}

const clap_plugin_audio_ports kAudioPorts = {AudioPortCount, AudioPortGet};

// --- clap.params ---

uint32_t ParamsCount(const clap_plugin* plugin) {
  const IPlugCLAP* plug = Plug(plugin);
  // Zero parameters before Init.
  return plug ? plug->ParamCount() : 0;
}

bool ParamsGetInfo(const clap_plugin* plugin, uint32_t index, clap_param_info* info) {
  const IPlugCLAP* plug = Plug(plugin);
  return plug && info && plug->GetParamInfo(index, *info);
}

bool ParamsGetValue(const clap_plugin* plugin, clap_id id, double* value) {
  const IPlugCLAP* plug = Plug(plugin);
  return plug && value && plug->GetParamValue(id, *value);
}

bool ParamsValueToText(const clap_plugin* plugin, clap_id id, double value, char* text,
                       uint32_t capacity) {
  const IPlugCLAP* plug = Plug(plugin);
  // Formatting can throw while it builds a string; Guarded turns that into a plain failure.
  return plug && Guarded([&] { return plug->ParamValueToText(id, value, text, capacity); }, false);
}

bool ParamsTextToValue(const clap_plugin* plugin, clap_id id, const char* text, double* value) {
  const IPlugCLAP* plug = Plug(plugin);
  return plug && value && Guarded([&] { return plug->ParamTextToValue(id, text, *value); }, false);
}

void ParamsFlush(const clap_plugin* plugin, const clap_input_events* in,
                 const clap_output_events* out) {
  // Nothing is flushed before Init.
  if (IPlugCLAP* plug = Plug(plugin)) plug->Flush(in, out);
}

const clap_plugin_params kParams = {ParamsCount,       ParamsGetInfo,     ParamsGetValue,
                                    ParamsValueToText, ParamsTextToValue, ParamsFlush};

// --- clap.state, clap.latency ---

bool StateSave(const clap_plugin* plugin, const clap_ostream* stream) {
  const IPlugCLAP* plug = Plug(plugin);
  return plug && stream && Guarded([&] { return plug->SaveState(*stream); }, false);
}

bool StateLoad(const clap_plugin* plugin, const clap_istream* stream) {
  IPlugCLAP* plug = Plug(plugin);
  return plug && stream && Guarded([&] { return plug->LoadState(*stream); }, false);
}

const clap_plugin_state kState = {StateSave, StateLoad};

uint32_t LatencyGet(const clap_plugin* plugin) {
  const IPlugCLAP* plug = Plug(plugin);
  // Zero latency before Init.
  return plug ? static_cast<uint32_t>(plug->GetLatency()) : 0;
}

const clap_plugin_latency kLatency = {LatencyGet};

// --- clap.preset-load: the factory presets, by the load keys the preset discovery gives ---

bool PresetLoadFromLocation(const clap_plugin* plugin, uint32_t locationKind, const char* location,
                            const char* loadKey) {
  IPlugCLAP* plug = Plug(plugin);
  return plug && Guarded([&] { return plug->LoadPreset(locationKind, location, loadKey); }, false);
}

const clap_plugin_preset_load kPresetLoad = {PresetLoadFromLocation};

// --- clap.gui and the host's timers and descriptor watches that drive it ---

velmclap::CLAPEditor* EditorOf(const clap_plugin* plugin) {
  IPlugCLAP* plug = Plug(plugin);
  // The editor belongs to the plug, so no editor call works before Init.
  return plug ? &plug->Editor() : nullptr;
}

template <typename F>
bool WithEditor(const clap_plugin* plugin, F&& f) {
  velmclap::CLAPEditor* editor = EditorOf(plugin);
  // False when there is no plug or f throws. The gui calls that return void pass lambdas returning
  // true only to fit this shape.
  return editor && Guarded([&] { return f(*editor); }, false);
}

bool GuiIsApiSupported(const clap_plugin* plugin, const char* api, bool floating) {
  return WithEditor(plugin, [&](auto& e) { return e.IsApiSupported(api, floating); });
}

// Needs no instance: the answer is always embedded X11.
bool GuiGetPreferredApi(const clap_plugin*, const char** api, bool* floating) {
  if (!api || !floating) return false;
  *api = CLAP_WINDOW_API_X11;
  *floating = false;
  return true;
}

bool GuiCreate(const clap_plugin* plugin, const char* api, bool floating) {
  return WithEditor(plugin, [&](auto& e) { return e.Create(api, floating); });
}

void GuiDestroy(const clap_plugin* plugin) {
  WithEditor(plugin, [](auto& e) {
    e.Destroy();
    return true;
  });
}

bool GuiSetScale(const clap_plugin* plugin, double scale) {
  return WithEditor(plugin, [&](auto& e) { return e.SetScale(scale); });
}

bool GuiGetSize(const clap_plugin* plugin, uint32_t* width, uint32_t* height) {
  return width && height && WithEditor(plugin, [&](auto& e) { return e.GetSize(*width, *height); });
}

// Always resizable; the hints and AdjustSize bound what sizes are reached.
bool GuiCanResize(const clap_plugin*) {
  return true;
}

bool GuiGetResizeHints(const clap_plugin* plugin, clap_gui_resize_hints* hints) {
  return hints && WithEditor(plugin, [&](auto& e) { return e.GetResizeHints(*hints); });
}

bool GuiAdjustSize(const clap_plugin* plugin, uint32_t* width, uint32_t* height) {
  return width && height &&
         WithEditor(plugin, [&](auto& e) { return e.AdjustSize(*width, *height); });
}

bool GuiSetSize(const clap_plugin* plugin, uint32_t width, uint32_t height) {
  return WithEditor(plugin, [&](auto& e) { return e.SetSize(width, height); });
}

bool GuiSetParent(const clap_plugin* plugin, const clap_window* window) {
  return WithEditor(plugin, [&](auto& e) { return e.SetParent(window); });
}

bool GuiSetTransient(const clap_plugin*, const clap_window*) {
  return false; // embedded only
}

// The suggested title is ignored.
void GuiSuggestTitle(const clap_plugin*, const char*) {}

bool GuiShow(const clap_plugin* plugin) {
  return WithEditor(plugin, [](auto& e) { return e.Show(); });
}

bool GuiHide(const clap_plugin* plugin) {
  return WithEditor(plugin, [](auto& e) { return e.Hide(); });
}

const clap_plugin_gui kGui = {
    GuiIsApiSupported, GuiGetPreferredApi, GuiCreate,         GuiDestroy,    GuiSetScale,
    GuiGetSize,        GuiCanResize,       GuiGetResizeHints, GuiAdjustSize, GuiSetSize,
    GuiSetParent,      GuiSetTransient,    GuiSuggestTitle,   GuiShow,       GuiHide};

void TimerOnTimer(const clap_plugin* plugin, clap_id timerId) {
  WithEditor(plugin, [&](auto& e) {
    e.OnTimer(timerId);
    return true;
  });
}

const clap_plugin_timer_support kTimer = {TimerOnTimer};

void FdOnFd(const clap_plugin* plugin, int fd, uint32_t flags) {
  WithEditor(plugin, [&](auto& e) {
    e.OnFd(fd, flags);
    return true;
  });
}

const clap_plugin_posix_fd_support kFd = {FdOnFd};

const void* GetExtension(const clap_plugin*, const char* id) {
  if (!id) return nullptr;
  struct Entry {
    const char* id;
    const void* table;
  };
  // Found by a linear search by string; both preset-load ids give the same table, so hosts asking
  // by either name get the loader.
  static constexpr Entry kExtensions[] = {
      {CLAP_EXT_AUDIO_PORTS, &kAudioPorts},
      {CLAP_EXT_PARAMS, &kParams},
      {CLAP_EXT_STATE, &kState},
      {CLAP_EXT_LATENCY, &kLatency},
      {CLAP_EXT_PRESET_LOAD, &kPresetLoad},
      {CLAP_EXT_PRESET_LOAD_COMPAT, &kPresetLoad},
      {CLAP_EXT_GUI, &kGui},
      {CLAP_EXT_TIMER_SUPPORT, &kTimer},
      {CLAP_EXT_POSIX_FD_SUPPORT, &kFd},
  };
  for (const Entry& e : kExtensions)
    if (std::strcmp(id, e.id) == 0) return e.table;
  return nullptr;
}

// --- The factory ---

constexpr clap_plugin_descriptor Descriptor(const velmclap::Variant& variant) {
  // The two empty strings are the manual and support URLs of the descriptor.
  return {CLAP_VERSION_DECLARED,
          variant.clapID,
          variant.name,
          velmclap::kVendor,
          velmclap::kURL,
          "",
          "",
          velmclap::kVersion,
          velmclap::kDescription,
          variant.clapFeatures};
}

const clap_plugin_descriptor kDescriptors[] = {Descriptor(kVariants[0]), Descriptor(kVariants[1])};
// Ties the two-entry list to the variant count at compile time.
static_assert(std::size(kDescriptors) == kNumVariants);

uint32_t FactoryCount(const clap_plugin_factory*) {
  return kNumVariants;
}

const clap_plugin_descriptor* FactoryDescriptor(const clap_plugin_factory*, uint32_t index) {
  // An index past the last variant gives null.
  return index < kNumVariants ? &kDescriptors[index] : nullptr;
}

const clap_plugin* FactoryCreate(const clap_plugin_factory*, const clap_host* host,
                                 const char* pluginId) {
  // Refuses hosts whose CLAP version is incompatible, as well as null arguments.
  if (!host || !pluginId || !clap_version_is_compatible(host->clap_version)) return nullptr;
  for (uint32_t i = 0; i < kNumVariants; ++i) {
    if (std::strcmp(pluginId, kVariants[i].clapID) != 0) continue;
    // nothrow: allocation failure returns null to the host instead of throwing.
    auto* instance = new (std::nothrow) Instance;
    if (!instance) return nullptr;
    instance->host = host;
    instance->variant = &kVariants[i];
    // Fields follow clap_plugin's order: descriptor, plugin_data, init, destroy, activate,
    // deactivate, start and stop processing, reset, process, get_extension and on_main_thread. No
    // plug exists until the host calls init.
    instance->clap = {&kDescriptors[i], instance,       Init,  Destroy, Activate,     Deactivate,
                      StartProcessing,  StopProcessing, Reset, Process, GetExtension, OnMainThread};
    return &instance->clap;
  }
  // An id matching no variant creates nothing.
  return nullptr;
}

const clap_plugin_factory kFactory = {FactoryCount, FactoryDescriptor, FactoryCreate};

bool EntryInit(const char*) {
  return true;
}

void EntryDeinit() {}

const void* EntryGetFactory(const char* id) {
  if (!id) return nullptr;
  if (std::strcmp(id, CLAP_PLUGIN_FACTORY_ID) == 0) return &kFactory;
  // Both preset-discovery factory ids give the same factory.
  if (std::strcmp(id, CLAP_PRESET_DISCOVERY_FACTORY_ID) == 0 ||
      std::strcmp(id, CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT) == 0)
    return &velmclap::PresetDiscoveryFactory();
  return nullptr;
}

} // namespace

// Default visibility keeps the symbol exported even when other symbols are hidden, since the host
// finds it by name.
extern "C" __attribute__((visibility("default"))) const clap_plugin_entry clap_entry = {
    CLAP_VERSION_DECLARED, EntryInit, EntryDeinit, EntryGetFactory};
