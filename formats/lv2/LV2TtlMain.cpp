// velm_lv2_ttl OUTDIR: writes manifest.ttl and VELM.ttl of the LV2 bundle into OUTDIR. Each file
// appears complete or not at all (written under a temporary name, then renamed).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "IEditorDelegate.h"
#include "LV2PresetWriter.h"
#include "LV2TtlWriter.h"
#include "PlugIdentity.h"
#include "PlugSeam.h"

namespace {

// Writes `body` into path.tmp and renames it to `path` only if opening, the body and the flush all
// succeed. On failure the temporary is removed. The inner block closes the stream before the
// rename.
bool WriteFile(const std::filesystem::path& path, const std::function<bool(std::ostream&)>& body) {
  const std::filesystem::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary);
    if (!out || !body(out) || !out.flush()) {
      std::fprintf(stderr, "velm_lv2_ttl: cannot write '%s'\n", temporary.c_str());
      std::filesystem::remove(temporary);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::fprintf(stderr, "velm_lv2_ttl: cannot rename to '%s': %s\n", path.c_str(),
                 error.message().c_str());
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: velm_lv2_ttl OUTDIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const iplug::Config& config = GetPlugConfig();
  // The parameter table is filled by InitPlugParams without creating a plug-in instance, and it
  // supplies the names, ranges and defaults of the control ports.
  iplug::IEditorDelegate params(config.nParams);
  InitPlugParams(params);
  // The && chain stops at the first failure, so later files are not written. Only the
  // description's body can report failure, when a channel configuration has no variant.
  const bool ok = WriteFile(dir / "manifest.ttl",
                            [&](std::ostream& out) {
                              velmlv2::WriteManifest(out, config);
                              return true;
                            }) &&
                  WriteFile(dir / plugid::kLV2PluginTtl,
                            [&](std::ostream& out) {
                              return velmlv2::WritePluginDescription(out, config, params);
                            }) &&
                  WriteFile(dir / velmlv2::kPresetsTtl, [&](std::ostream& out) {
                    velmlv2::WritePresetList(out, config);
                    return true;
                  });
  // Exit status is 0 when all three files were written, 1 when one failed and 2 on wrong usage.
  return ok ? 0 : 1;
}
