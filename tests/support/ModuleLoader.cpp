/*
 * Loads the built module with dlopen, looks up its ACF entry points by name, and starts it with
 * the recording services. Unless told not to, it then registers the module into the recording
 * collection. The accessors read the procedures and components the module described during that
 * registration. The destructor shuts the module down before dlclose.
 */
#include "ModuleLoader.h"

#include <dlfcn.h>
#include <stdexcept>

#include "AAX_StemFormat.h"

ModuleLoader::ModuleLoader(const std::string& path, bool registerPlugin_) {
  // Kept mapped after dlclose, as hosts commonly keep modules: a library the module brings in
  // (pixman, through cairo) holds global state that would turn into a leak if it were unmapped.
  mHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  // On failure every entry point stays null, IsLoaded answers false, and Error holds the dlerror
  // text or a fallback message.
  if (!mHandle) {
    const char* error = dlerror();
    mError = error ? error : "dlopen failed";
    return;
  }
  // Each lookup answers nullptr for a symbol the module does not export; startup, registration and
  // shutdown each check for that before calling.
  registerPlugin = reinterpret_cast<ACFRegisterPluginProc>(Symbol("ACFRegisterPlugin"));
  registerComponent = reinterpret_cast<ACFRegisterComponentProc>(Symbol("ACFRegisterComponent"));
  getClassFactory = reinterpret_cast<ACFGetClassFactoryProc>(Symbol("ACFGetClassFactory"));
  canUnloadNow = reinterpret_cast<ACFCanUnloadNowProc>(Symbol("ACFCanUnloadNow"));
  startup = reinterpret_cast<ACFStartupProc>(Symbol("ACFStartup"));
  shutdown = reinterpret_cast<ACFShutdownProc>(Symbol("ACFShutdown"));
  getSDKVersion = reinterpret_cast<ACFGetSDKVersionProc>(Symbol("ACFGetSDKVersion"));
  if (startup) startup(&services);
  // Startup always runs before registration. registerResult keeps AAX_ERROR_NULL_OBJECT when
  // registration is skipped or the entry point is missing.
  if (registerPlugin_ && registerPlugin) registerResult = registerPlugin(&collection, &definition);
}

ModuleLoader::~ModuleLoader() {
  if (!mHandle) return;
  // Only a module that loaded is shut down and closed, and shutdown gets nullptr rather than the
  // services given to startup.
  if (shutdown) shutdown(nullptr);
  dlclose(mHandle);
}

void* ModuleLoader::Symbol(const char* name) const {
  return mHandle ? dlsym(mHandle, name) : nullptr;
}

AAX_CCreateEffectParametersProc ModuleLoader::CreateEffectParametersProc() const {
  const RecordingEffectDescriptor* effect = collection.Effect();
  // The count check comes first because at() would throw for an absent ID; having no effect or no
  // such procedure gives nullptr.
  if (!effect || !effect->procs.count(kAAX_ProcPtrID_Create_EffectParameters)) return nullptr;
  return reinterpret_cast<AAX_CCreateEffectParametersProc>(
      effect->procs.at(kAAX_ProcPtrID_Create_EffectParameters));
}

AAX_CCreateEffectGUIProc ModuleLoader::CreateEffectGUIProc() const {
  const RecordingEffectDescriptor* effect = collection.Effect();
  if (!effect || !effect->procs.count(kAAX_ProcPtrID_Create_EffectGUI)) return nullptr;
  return reinterpret_cast<AAX_CCreateEffectGUIProc>(
      effect->procs.at(kAAX_ProcPtrID_Create_EffectGUI));
}

const RecordingComponentDescriptor& ModuleLoader::Component(int nChannels) const {
  // The component whose input stem format carries that many channels.
  if (const RecordingEffectDescriptor* effect = collection.Effect())
    for (const RecordingComponentDescriptor* component : effect->components)
      if (component->processProperties)
        for (const auto& [property, value] : component->processProperties->properties)
          if (property == AAX_eProperty_InputStemFormat &&
              AAX_STEM_FORMAT_CHANNEL_COUNT(static_cast<uint32_t>(value)) == nChannels)
            return *component;
  // This is reached when no effect was registered or no component matches. Among several matches,
  // the first in the order added wins.
  throw std::logic_error("the module described no such component");
}
