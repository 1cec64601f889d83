#include "ResourceLookup.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <link.h>

namespace iplug::igraphics {

namespace fs = std::filesystem;

namespace {

// The shared location's resources folder: <Music>/<sub path>/Resources.
constexpr char kSharedResourcesDir[] = "Resources";
constexpr char kModuleExtension[] = ".so";
constexpr char kMusicKey[] = "XDG_MUSIC_DIR=";
constexpr char kHomeVariable[] = "$HOME";

// Registrations are push-only lists; nodes are never freed, so readers need no lock.
template <typename T>
struct Node {
  T value;
  Node* next;
};

// When compare_exchange_weak fails it loads the current head into node->next, so each retry links
// the node in front of the newest head. The release on success publishes the node's contents to
// readers that acquire the head.
template <typename T>
void Push(std::atomic<Node<T>*>& list, T value) {
  auto* node = new Node<T>{std::move(value), list.load(std::memory_order_acquire)};
  while (!list.compare_exchange_weak(node->next, node, std::memory_order_release,
                                     std::memory_order_acquire)) {
  }
}

struct BundleResources {
  std::string bundleID;
  std::string folder;
};

// Each list runs newest first, so the latest registration for an identifier is found first.
std::atomic<Node<BundleLayout>*> gLayouts{nullptr};
std::atomic<Node<std::string>*> gBundlePaths{nullptr};
std::atomic<Node<BundleResources>*> gResources{nullptr};

bool FileExists(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The bundle's identifier: the first line of its identifier file, surrounding blanks removed.
std::string ReadBundleID(const fs::path& bundle, const BundleLayout& layout) {
  // Without an identifier file the result is empty. An empty identifier never matches, because
  // FindBundleResourcesFolder turns down an empty bundleID.
  if (layout.idFile.empty()) return {};
  std::ifstream in(bundle / layout.idFile);
  std::string line;
  std::getline(in, line);
  const auto first = line.find_first_not_of(" \t\r\n");
  const auto last = line.find_last_not_of(" \t\r\n");
  return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

// Carries the wanted identifier in and the found folder out through dl_iterate_phdr's data
// pointer.
struct ModuleSearch {
  const std::string* bundleID;
  std::string found;
};

// The resources folder if `bundle` is the bundle `bundleID` in one of the registered layouts.
std::string ResourcesIfBundle(const fs::path& bundle, const std::string& bundleID) {
  for (auto* n = gLayouts.load(std::memory_order_acquire); n; n = n->next)
    if (ReadBundleID(bundle, n->value) == bundleID)
      return (bundle / n->value.resourcesDir).string();
  return {};
}

int VisitModule(dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<ModuleSearch*>(data);
  // Modules with an empty name are skipped.
  if (!info->dlpi_name || !*info->dlpi_name) return 0;
  const fs::path module(info->dlpi_name);
  if (module.extension() != kModuleExtension) return 0;
  for (auto* n = gLayouts.load(std::memory_order_acquire); n; n = n->next) {
    fs::path bundle = module.parent_path();
    // The climb starts at the module's folder and goes up moduleDepth more levels: /a/B/x/y/lib.so
    // at depth 2 gives /a/B.
    for (int i = 0; i < n->value.moduleDepth; ++i)
      bundle = bundle.parent_path();
    if (ReadBundleID(bundle, n->value) != *search->bundleID) continue;
    search->found = (bundle / n->value.resourcesDir).string();
    // Returning 1 stops the walk at the first matching module.
    return 1;
  }
  return 0;
}

std::string StemOf(const std::string& name) {
  const auto dot = name.find_last_of('.');
  const auto slash = name.find_last_of('/');
  // A dot in a folder name is not an extension, so "dir.v2/knob" stays whole while "knob.png"
  // gives "knob".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name;
  return name.substr(0, dot);
}

bool ExtensionMatches(const std::string& name, const std::string& type) {
  // The comparison ignores case, so "Knob.PNG" matches type "png".
  return Lower(GetExtension(name)) == Lower(type);
}

} // namespace

std::string GetExtension(const std::string& name) {
  const auto dot = name.find_last_of('.');
  const auto slash = name.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return name.substr(dot + 1);
}

void RegisterBundleLayout(const BundleLayout& layout) {
  for (auto* n = gLayouts.load(std::memory_order_acquire); n; n = n->next)
    if (n->value.idFile == layout.idFile && n->value.resourcesDir == layout.resourcesDir &&
        n->value.moduleDepth == layout.moduleDepth)
      return;
  Push(gLayouts, layout);
}

void RegisterBundlePath(const std::string& bundlePath) {
  Push(gBundlePaths, bundlePath);
}

void RegisterBundleResources(const std::string& bundleID, const std::string& resourcesFolder) {
  Push(gResources, BundleResources{bundleID, resourcesFolder});
}

std::string FindBundleResourcesFolder(const std::string& bundleID) {
  // The lookup order is explicit folders, then registered bundle paths, then loaded modules, and
  // an empty result means none matched.
  if (bundleID.empty()) return {};
  for (auto* n = gResources.load(std::memory_order_acquire); n; n = n->next)
    if (n->value.bundleID == bundleID) return n->value.folder;
  for (auto* n = gBundlePaths.load(std::memory_order_acquire); n; n = n->next) {
    std::string folder = ResourcesIfBundle(n->value, bundleID);
    if (!folder.empty()) return folder;
  }
  ModuleSearch search{&bundleID, {}};
  dl_iterate_phdr(VisitModule, &search);
  return search.found;
}

std::string GetUserMusicFolder() {
  const char* homeEnv = std::getenv("HOME");
  const std::string home = homeEnv ? homeEnv : "";
  const char* configEnv = std::getenv("XDG_CONFIG_HOME");
  const fs::path config =
      configEnv && *configEnv ? fs::path(configEnv) : fs::path(home) / ".config";
  // Reads the Music line of user-dirs.dirs. XDG_MUSIC_DIR="$HOME/Media" becomes home + "/Media",
  // and only absolute values are accepted. Without one, the fallback is $HOME/Music, or empty when
  // HOME is unset.
  if (configEnv || !home.empty()) {
    std::ifstream in(config / "user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind(kMusicKey, 0) != 0) continue;
      std::string value = line.substr(sizeof kMusicKey - 1);
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
      if (value.rfind(kHomeVariable, 0) == 0) value = home + value.substr(sizeof kHomeVariable - 1);
      if (!value.empty() && value.front() == '/') return value;
    }
  }
  return home.empty() ? std::string() : (fs::path(home) / "Music").string();
}

bool GetResourcePathFromBundle(const std::string& name, const std::string& type,
                               const std::string& bundleID, std::string& result) {
  if (!ExtensionMatches(name, type)) return false;
  const std::string folder = FindBundleResourcesFolder(bundleID);
  if (folder.empty()) return false;
  // The file is named stem plus the type as given, so "knob.PNG" with type "png" opens "knob.png".
  const fs::path path = fs::path(folder) / (StemOf(name) + "." + type);
  if (!FileExists(path)) return false;
  result = path.string();
  return true;
}

bool GetResourcePathFromSharedLocation(const std::string& name, const std::string& type,
                                       const std::string& sharedSubPath, std::string& result) {
  if (!ExtensionMatches(name, type)) return false;
  const std::string music = GetUserMusicFolder();
  if (music.empty()) return false;
  // Only the file name is kept, so folders inside `name` are dropped in the shared location.
  const std::string file = fs::path(StemOf(name)).filename().string() + "." + type;
  const fs::path path = fs::path(music) / sharedSubPath / kSharedResourcesDir / file;
  if (!FileExists(path)) return false;
  result = path.string();
  return true;
}

bool LocateResource(const std::string& name, const std::string& type, std::string& result,
                    const std::string& bundleID, const std::string& sharedSubPath) {
  if (name.empty()) return false;
  if (GetResourcePathFromBundle(name, type, bundleID, result)) return true;
  if (GetResourcePathFromSharedLocation(name, type, sharedSubPath, result)) return true;
  // The last resort is the name itself as a path, either absolute or relative to the working
  // folder.
  if (FileExists(name)) {
    result = name;
    return true;
  }
  return false;
}

std::vector<int> CandidateScales(int targetScale) {
  // The order is the target scale, then 3, then counting down: target 2 gives 2, 3, 1; target 1,
  // zero or negative gives 1, 3, 2; target 5 gives 5, 3, 2, 1.
  const int t = std::max(1, targetScale);
  std::vector<int> scales;
  for (int s = t; s > 0;) {
    scales.push_back(s);
    if (s == t && t != 3)
      s = 3;
    else if (s == t + 1)
      s = t - 1;
    else
      s = s - 1;
  }
  return scales;
}

std::string ScaledResourceName(const std::string& name, int scale) {
  if (scale == 1) return name;
  const std::string ext = GetExtension(name);
  const std::string dotExt = ext.empty() ? std::string() : "." + ext;
  const std::string stem = name.substr(0, name.size() - dotExt.size());
  char buf[16];
  std::snprintf(buf, sizeof buf, "@%dx", scale);
  return stem + buf + dotExt;
}

bool SearchImageResource(const std::string& name, const std::string& type, std::string& result,
                         const std::string& bundleID, const std::string& sharedSubPath,
                         int targetScale, int& sourceScale) {
  for (const int scale : CandidateScales(targetScale)) {
    if (LocateResource(ScaledResourceName(name, scale), type, result, bundleID, sharedSubPath)) {
      // The scale of the file found is reported so that the caller knows its pixel density, and
      // the first candidate found wins.
      sourceScale = scale;
      return true;
    }
  }
  return false;
}

} // namespace iplug::igraphics
