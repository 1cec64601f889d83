// The editor binary's one export, lv2ui_descriptor: an X11 UI that embeds in the host's parent
// window, is pumped by the host's idle calls and exchanges values through control ports only.
// Nothing thrown crosses into the host.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include "Config.h"
#include "LV2UIDelegate.h"
#include "PlugIdentity.h"
#include "PlugSeam.h"
#include "ResourceLookup.h"

namespace {

using velmlv2::LV2UIDelegate;
using velmlv2::UIHost;

const void* FindFeature(const LV2_Feature* const* features, const char* uri) {
  if (!features) return nullptr;
  for (const LV2_Feature* const* f = features; *f; ++f)
    if ((*f)->URI && std::strcmp((*f)->URI, uri) == 0) return (*f)->data;
  return nullptr;
}

// The screen scales the editor takes from a host: beyond them a value is a host's mistake (a
// window of a few pixels, or of thousands), and the editor opens at its own scale instead.
constexpr float kMinHostScale = 0.5f;
constexpr float kMaxHostScale = 4.f;

/** ui:scaleFactor from the host's options, or 0 when it gives none or one outside 0.5..4. */
float ScaleFactor(const LV2_Feature* const* features) {
  auto* map = static_cast<LV2_URID_Map*>(const_cast<void*>(FindFeature(features, LV2_URID__map)));
  const auto* options =
      static_cast<const LV2_Options_Option*>(FindFeature(features, LV2_OPTIONS__options));
  if (!map || !map->map || !options) return 0.f;
  const LV2_URID key = map->map(map->handle, LV2_UI__scaleFactor);
  const LV2_URID atomFloat = map->map(map->handle, "http://lv2plug.in/ns/ext/atom#Float");
  for (const LV2_Options_Option* o = options; o->key || o->value; ++o)
    if (o->key == key && o->type == atomFloat && o->size == sizeof(float) && o->value) {
      const float scale = *static_cast<const float*>(o->value);
      return scale >= kMinHostScale && scale <= kMaxHostScale ? scale : 0.f;
    }
  return 0.f;
}

/** The editor serves VELM's own plug-ins only. */
bool IsVelmPlugin(const char* uri) {
  for (const plugid::Variant& variant : plugid::kVariants)
    if (std::strcmp(uri, variant.lv2URI) == 0) return true;
  return false;
}

LV2UI_Handle Instantiate(const LV2UI_Descriptor*, const char* pluginURI, const char* bundlePath,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features) {
  if (!write || !widget || !pluginURI || !IsVelmPlugin(pluginURI)) return nullptr;
  try {
    // The resources lie beside the binaries.
    if (bundlePath)
      iplug::igraphics::RegisterBundleResources(GetPlugConfig().bundleID,
                                                std::filesystem::path(bundlePath).string());
    UIHost host;
    host.write = write;
    host.controller = controller;
    host.resize = static_cast<const LV2UI_Resize*>(FindFeature(features, LV2_UI__resize));
    host.touch = static_cast<const LV2UI_Touch*>(FindFeature(features, LV2_UI__touch));
    host.parentWindow =
        reinterpret_cast<uintptr_t>(FindFeature(features, LV2_UI__parent)); // an X window id
    host.screenScale = ScaleFactor(features);

    auto ui = std::make_unique<LV2UIDelegate>(host);
    std::string error;
    if (!ui->Open(error)) {
      std::fprintf(stderr, "%s: the editor cannot open: %s\n", plugid::kName, error.c_str());
      return nullptr;
    }
    *widget = reinterpret_cast<LV2UI_Widget>(static_cast<uintptr_t>(ui->WindowId()));
    return ui.release();
  } catch (...) {
    return nullptr;
  }
}

void Cleanup(LV2UI_Handle handle) {
  try {
    delete static_cast<LV2UIDelegate*>(handle);
  } catch (...) {
  }
}

void PortEvent(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format,
               const void* buffer) {
  if (format != 0 || size != sizeof(float) || !buffer) return; // control values only
  try {
    static_cast<LV2UIDelegate*>(handle)->PortEvent(port, *static_cast<const float*>(buffer));
  } catch (...) {
  }
}

int Idle(LV2UI_Handle handle) {
  try {
    return static_cast<LV2UIDelegate*>(handle)->Idle();
  } catch (...) {
    return 1;
  }
}

const LV2UI_Idle_Interface kIdleInterface = {Idle};

const void* ExtensionData(const char* uri) {
  if (uri && std::strcmp(uri, LV2_UI__idleInterface) == 0) return &kIdleInterface;
  return nullptr;
}

const LV2UI_Descriptor kDescriptor = {plugid::kLV2UIURI, Instantiate, Cleanup, PortEvent,
                                      ExtensionData};

} // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  return index == 0 ? &kDescriptor : nullptr;
}
