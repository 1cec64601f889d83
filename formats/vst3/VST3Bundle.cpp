/*
 * Finds this module's file with dladdr on one of its own functions, goes two directories up to
 * Contents, and registers Contents/Resources for the editor's resource lookup under the bundle id
 * from the plug-in's config.
 */
#include "VST3Bundle.h"

#include <dlfcn.h>

#include <filesystem>

#include "PlugSeam.h"
#include "ResourceLookup.h"

void RegisterVST3BundleResources() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&RegisterVST3BundleResources), &info) || !info.dli_fname)
    return;
  // <bundle>/Contents/<arch>-linux/<name>.so -> <bundle>/Contents/Resources
  const std::filesystem::path contents =
      std::filesystem::path(info.dli_fname).parent_path().parent_path();
  iplug::igraphics::RegisterBundleResources(GetPlugConfig().bundleID,
                                            (contents / "Resources").string());
}
