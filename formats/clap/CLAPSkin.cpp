/*
 * Makes the embedded skin files readable from disk and registers their folder with the editor's
 * resource lookup. ProvideSkin hashes every embedded byte into a 16-digit digest and names a
 * folder under the user's cache root after the version and that digest. FillFolder then makes sure
 * each file is present with the right bytes: a file that already matches is kept, and any other is
 * written whole through a temporary name. When no cache root exists or it cannot be filled, a
 * fresh folder under the temporary directory is used instead. The chosen folder is kept in a
 * function-local static, so later calls return at once.
 */
#include "CLAPSkin.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "CLAPFacts.h"
#include "CLAPSkinFiles.h"
#include "ResourceLookup.h"

namespace velmclap {

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

/** A digest of every embedded byte, so a folder is never shared by different skins. */
uint64_t SkinDigest() {
  // Each byte is XORed in and then multiplied, in that order, which is the FNV-1a scheme.
  uint64_t hash = kFnvOffset;
  for (size_t i = 0; i < kNumSkinFiles; ++i)
    for (const uint8_t* p = kSkinFiles[i].begin; p != kSkinFiles[i].end; ++p)
      hash = (hash ^ *p) * kFnvPrime;
  return hash;
}

/** $XDG_CACHE_HOME, else $HOME/.cache; empty without either. */
fs::path CacheRoot() {
  // Only absolute paths are accepted, so a relative or empty variable falls through to the next
  // choice.
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && cache[0] == '/') return cache;
  if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    return fs::path(home) / ".cache";
  return {};
}

bool HasContent(const fs::path& path, const SkinFile& file) {
  std::error_code ec;
  const auto size = static_cast<uintmax_t>(file.end - file.begin);
  // The error-code overloads make a missing file return false instead of throwing, and the size
  // check skips the byte comparison for a file of the wrong length.
  if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != size) return false;
  std::ifstream in(path, std::ios::binary);
  return std::equal(file.begin, file.end, std::istreambuf_iterator<char>(in),
                    std::istreambuf_iterator<char>(),
                    [](uint8_t a, char b) { return a == static_cast<uint8_t>(b); });
}

/** Writes the file under a temporary name and renames it: readers never see half a file. */
bool WriteFile(const fs::path& path, const SkinFile& file) {
  // The process id in the temporary name keeps two processes filling the same folder from writing
  // into one temporary file.
  const fs::path temp = path.string() + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.begin), file.end - file.begin);
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

bool FillFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return false;
  fs::permissions(folder, fs::perms::owner_all, ec);
  for (size_t i = 0; i < kNumSkinFiles; ++i) {
    const fs::path path = folder / kSkinFiles[i].name;
    // A file that already holds the right bytes is left alone, so a second process reuses the
    // folder without rewriting it.
    if (!HasContent(path, kSkinFiles[i]) && !WriteFile(path, kSkinFiles[i])) return false;
  }
  return true;
}

/** A fresh private folder under the temporary directory, for a user without a cache folder. */
fs::path PrivateTempFolder() {
  std::error_code ec;
  std::string pattern = (fs::temp_directory_path(ec) / "velm-clap-skin-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in the buffer in place and creates the directory, so pattern then
  // holds the real path.
  if (ec || !::mkdtemp(pattern.data())) return {};
  return pattern;
}

} // namespace

bool ProvideSkin(const std::string& bundleID, std::string& error) {
  static std::string folder; // main thread only, as every editor call
  // The folder is set only after success, so a failed call is tried again on the next call.
  if (!folder.empty()) return true;

  char digest[17];
  // Sixteen hex digits plus the terminator fill all 17 bytes.
  std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(SkinDigest()));
  fs::path candidate;
  if (const fs::path root = CacheRoot(); !root.empty()) {
    candidate = root / "VELM" / (std::string("clap-skin-") + kVersion + "-" + digest);
    // A cache folder that cannot be filled is dropped, and the temporary-folder fallback below
    // runs.
    if (!FillFolder(candidate)) candidate.clear();
  }
  if (candidate.empty()) {
    candidate = PrivateTempFolder();
    if (candidate.empty() || !FillFolder(candidate)) {
      error = "cannot write the editor's images to a cache or temporary folder";
      return false;
    }
  }
  folder = candidate.string();
  iplug::igraphics::RegisterBundleResources(bundleID, folder);
  return true;
}

} // namespace velmclap
