// Writes the factory presets as preset files, one per preset and per class, into
// OUTPUT/<maker>/<class name>/<preset name>.vstpreset: the layout hosts search under their preset
// folders. Each file's component state is what an instance set to the preset's values writes in
// getState, so a preset restores exactly as a saved state does.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "InstanceInfo.h"
#include "PlugIdentity.h"
#include "PlugPresets.h"
#include "PlugSeam.h"
#include "VST3PresetFile.h"

namespace {

using namespace Steinberg;

/** A stream that collects what is written to it; lives on the stack. */
class ByteSink final : public IBStream {
public:
  tresult PLUGIN_API queryInterface(const TUID, void** obj) override {
    *obj = nullptr;
    return kNoInterface;
  }
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }
  tresult PLUGIN_API read(void*, int32, int32* got) override {
    if (got) *got = 0;
    return kResultFalse;
  }
  tresult PLUGIN_API write(void* buffer, int32 n, int32* wrote) override {
    const auto* p = static_cast<const uint8_t*>(buffer);
    bytes.insert(bytes.end(), p, p + std::max(n, 0));
    if (wrote) *wrote = std::max(n, 0);
    return kResultOk;
  }
  tresult PLUGIN_API seek(int64, int32, int64*) override { return kNotImplemented; }
  tresult PLUGIN_API tell(int64* pos) override {
    if (pos) *pos = static_cast<int64>(bytes.size());
    return kResultOk;
  }

  std::vector<uint8_t> bytes;
};

/** The component state of an instance of `variant` set to `preset`'s values; empty on failure. */
std::vector<uint8_t> ComponentState(const plugid::Variant& variant,
                                    const plugid::FactoryPreset& preset) {
  std::unique_ptr<iplug::IPlugVST3> plug(MakePlug(iplug::InstanceInfo{}));
  plug->SetChannels(variant.nChannels);
  if (plug->NParams() != plugid::kNumPresetValues) return {};
  for (int i = 0; i < plugid::kNumPresetValues; ++i)
    plug->GetParam(i)->Set(preset.values[i]);
  ByteSink sink;
  if (!plug->SaveState(sink)) return {};
  return sink.bytes;
}

/** Writes `bytes` to `path` whole, through a temporary file renamed over it. */
bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  std::ofstream out(tmp, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  std::error_code error;
  if (out) std::filesystem::rename(tmp, path, error);
  if (!out || error) {
    std::filesystem::remove(tmp, error);
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  for (const plugid::Variant& variant : plugid::kVariants) {
    const std::filesystem::path folder =
        std::filesystem::path(argv[1]) / plugid::kMaker / variant.name;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const plugid::FactoryPreset& preset : plugid::kFactoryPresets) {
      const std::vector<uint8_t> state = ComponentState(variant, preset);
      const std::filesystem::path path = folder / velmvst3::PresetFileName(preset);
      if (state.empty() ||
          !WriteFile(path, velmvst3::PresetFileBytes(variant.vst3Component, state,
                                                     velmvst3::PresetMetaInfo(variant, preset)))) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], path.c_str());
        return 1;
      }
    }
  }
  return 0;
}
