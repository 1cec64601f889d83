#pragma once
// A plug-in module loaded with dlopen, and its seven entry points looked up by name.

#include <string>
#include <vector>

#include "AAX_EntryPoints.h"

namespace hostkit {

class ModuleLibrary {
public:
  ModuleLibrary() = default;
  ~ModuleLibrary();
  ModuleLibrary(const ModuleLibrary&) = delete;
  ModuleLibrary& operator=(const ModuleLibrary&) = delete;

  /** Loads `path`. False with `error` naming the file when it cannot be loaded. */
  bool Load(const std::string& path, std::string& error);

  const std::string& Path() const { return mPath; }
  /** The entry points the module does not export (empty when it has all seven). */
  const std::vector<std::string>& MissingEntryPoints() const { return mMissing; }
  bool HasAllEntryPoints() const { return mMissing.empty(); }
  /** The exported symbol `name`, or nullptr. */
  void* Symbol(const char* name) const;

  // nullptr when missing.
  ACFRegisterPluginProc registerPlugin = nullptr;
  ACFRegisterComponentProc registerComponent = nullptr;
  ACFGetClassFactoryProc getClassFactory = nullptr;
  ACFCanUnloadNowProc canUnloadNow = nullptr;
  ACFStartupProc startup = nullptr;
  ACFShutdownProc shutdown = nullptr;
  ACFGetSDKVersionProc getSDKVersion = nullptr;

private:
  void* mHandle = nullptr;
  std::string mPath;
  std::vector<std::string> mMissing;
};

/** The module of the bundle beside this program: the build's,
 *  <bin>/../VELM.aaxplugin/Contents/x86_64-linux/VELM.so, else the installed one,
 *  <prefix>/lib/velm/VELM.aaxplugin/Contents/x86_64-linux/VELM.so. */
std::string DefaultModulePath();

/** The bundle identifier in the Info.txt of the bundle that holds `modulePath`, or "". */
std::string ModuleBundleID(const std::string& modulePath);

} // namespace hostkit
