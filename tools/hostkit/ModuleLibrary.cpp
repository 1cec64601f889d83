#include "ModuleLibrary.h"

#include <dlfcn.h>
#include <filesystem>
#include <fstream>

#include "ProgramPath.h"

namespace hostkit {

namespace {

// From the program's folder to the module: the bundle the build lays out beside bin/, then the
// bundle an install puts under the prefix (the build system gives that path).
constexpr const char* kModuleFromBin[] = {"../VELM.aaxplugin/Contents/x86_64-linux/VELM.so",
                                          VELM_INSTALLED_MODULE_FROM_BIN};
// From the module to the bundle's Info.txt.
constexpr const char* kInfoFromModule = "../Info.txt";

template <typename Proc>
void Resolve(void* handle, const char* name, Proc& proc, std::vector<std::string>& missing) {
  proc = reinterpret_cast<Proc>(dlsym(handle, name));
  if (!proc) missing.push_back(name);
}

} // namespace

ModuleLibrary::~ModuleLibrary() {
  if (mHandle) dlclose(mHandle);
}

bool ModuleLibrary::Load(const std::string& path, std::string& error) {
  mPath = path;
  // A bare file name is a file here, not a name for the library search path.
  const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  // Kept mapped after dlclose, as hosts commonly keep modules: a library the module brings in
  // (pixman, through cairo) holds global state that would turn into a leak if it were unmapped.
  mHandle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!mHandle) {
    const char* reason = dlerror();
    error = "cannot load the module '" + path + "': " + (reason ? reason : "unknown reason");
    return false;
  }
  Resolve(mHandle, "ACFRegisterPlugin", registerPlugin, mMissing);
  Resolve(mHandle, "ACFRegisterComponent", registerComponent, mMissing);
  Resolve(mHandle, "ACFGetClassFactory", getClassFactory, mMissing);
  Resolve(mHandle, "ACFCanUnloadNow", canUnloadNow, mMissing);
  Resolve(mHandle, "ACFStartup", startup, mMissing);
  Resolve(mHandle, "ACFShutdown", shutdown, mMissing);
  Resolve(mHandle, "ACFGetSDKVersion", getSDKVersion, mMissing);
  return true;
}

void* ModuleLibrary::Symbol(const char* name) const {
  return mHandle ? dlsym(mHandle, name) : nullptr;
}

std::string DefaultModulePath() {
  return FindBesideProgram({kModuleFromBin[0], kModuleFromBin[1]});
}

std::string ModuleBundleID(const std::string& modulePath) {
  const std::filesystem::path info =
      (std::filesystem::path(modulePath).parent_path() / kInfoFromModule).lexically_normal();
  std::ifstream in(info);
  std::string line;
  std::getline(in, line);
  return line;
}

} // namespace hostkit
