#include "AAXEditorLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace {

constexpr char kModuleSuffix[] = ".so";
constexpr char kLibrarySuffix[] = AAX_EDITOR_LIBRARY_SUFFIX ".so";

// Like the library, kept until the process ends.
std::mutex gLoadMutex;
AAXEditorCreateViewProc gCreate = nullptr;

/** The editor library's path, from the file this code was loaded from; empty if unknown. */
std::string LibraryPath() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&AAXLoadEditorLibrary), &info) || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  const size_t slash = path.find_last_of('/');
  const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const size_t suffixSize = sizeof kModuleSuffix - 1;
  if (path.size() - nameStart <= suffixSize ||
      path.compare(path.size() - suffixSize, suffixSize, kModuleSuffix) != 0)
    return {};
  path.replace(path.size() - suffixSize, suffixSize, kLibrarySuffix);
  // A module found through the search path has a bare name: its library is no file to name.
  return slash == std::string::npos ? std::string() : path;
}

} // namespace

AAXEditorCreateViewProc AAXLoadEditorLibrary(std::string& error) {
  std::lock_guard<std::mutex> lock(gLoadMutex);
  if (gCreate) return gCreate;
  const std::string path = LibraryPath();
  if (path.empty()) {
    error = "the editor library: the module's own file is unknown";
    return nullptr;
  }
  // RTLD_LOCAL: the library's symbols stay its own; it exports one function anyway.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    error = "the editor library could not be loaded (" + std::string(why ? why : path) + ")";
    return nullptr;
  }
  void* symbol = dlsym(handle, kAAXEditorCreateViewName);
  if (!symbol) {
    error = "the editor library " + path + " has no " + kAAXEditorCreateViewName;
    dlclose(handle);
    return nullptr;
  }
  gCreate = reinterpret_cast<AAXEditorCreateViewProc>(symbol);
  return gCreate;
}
