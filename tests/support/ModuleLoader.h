#pragma once
// The built plug-in module, loaded with dlopen and registered into a recording host the way a
// host does it: ACFStartup with recording services, then ACFRegisterPlugin into a recording
// collection. Shut down (ACFShutdown) when the loader goes; the module stays mapped.

#include <string>

#include "AAX_EntryPoints.h"
#include "AAX_IEffectGUI.h"
#include "AAX_IEffectParameters.h"
#include "RecordingDescription.h"
#include "RecordingHostServices.h"

class ModuleLoader {
public:
  /** Loads and starts the module; registers it unless `registerPlugin` is false. */
  explicit ModuleLoader(const std::string& path = VELM_MODULE_PATH, bool registerPlugin = true);
  ~ModuleLoader();
  ModuleLoader(const ModuleLoader&) = delete;
  ModuleLoader& operator=(const ModuleLoader&) = delete;

  bool IsLoaded() const { return mHandle != nullptr; }
  const std::string& Error() const { return mError; }
  /** The exported symbol `name`, or nullptr. */
  void* Symbol(const char* name) const;

  ACFRegisterPluginProc registerPlugin = nullptr;
  ACFRegisterComponentProc registerComponent = nullptr;
  ACFGetClassFactoryProc getClassFactory = nullptr;
  ACFCanUnloadNowProc canUnloadNow = nullptr;
  ACFStartupProc startup = nullptr;
  ACFShutdownProc shutdown = nullptr;
  ACFGetSDKVersionProc getSDKVersion = nullptr;

  RecordingHostServices services;
  RecordingDescriptionHost descriptionHost;
  RecordingCollection collection{descriptionHost};
  void* definition = nullptr;
  AAX_Result registerResult = AAX_ERROR_NULL_OBJECT;

  // From the registration.
  AAX_CCreateEffectParametersProc CreateEffectParametersProc() const;
  AAX_CCreateEffectGUIProc CreateEffectGUIProc() const;
  /** The component for 1 (mono) or 2 (stereo) channels. */
  const RecordingComponentDescriptor& Component(int nChannels) const;

private:
  void* mHandle = nullptr;
  std::string mError;
};
