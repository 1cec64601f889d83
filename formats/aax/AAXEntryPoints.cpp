// The module's seven exported entry points. Each catches everything: no exception reaches the
// host. Compiled into the module itself so that these are its only visible symbols.

#include <exception>
#include <type_traits>

#include "AAXDescription.h"
#include "AAXHostServices.h"
#include "AAXModuleObjects.h"
#include "AAX_CheckedResult.h"
#include "AAX_EntryPoints.h"

#define AAX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Describes the module and hands back the host's plug-in definition. Every failure becomes an
// exception, traced and answered with its result code.
AAX_Result RegisterPlugin(AAX_ICollection* collection, void** outDefinition) {
  try {
    AAX_CheckedResult err;
    if (!collection || !outDefinition) err = AAX_ERROR_NULL_OBJECT;
    err = GetEffectDescriptions(collection);
    void* definition = collection->GetPlugInDefinition();
    if (!definition) err = AAX_ERROR_NULL_OBJECT;
    *outDefinition = definition;
    return AAX_SUCCESS;
  } catch (const AAX_CheckedResult::Exception& e) {
    AAXTrace("AAXRegisterPlugin exception caught: %s", e.what());
    return e.Result();
  } catch (const std::exception& e) {
    AAXTrace("AAXRegisterPlugin exception caught: %s", e.what());
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  } catch (...) {
    AAXTrace("AAXRegisterPlugin exception caught: %s", "unknown");
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
}

} // namespace

AAX_EXPORT AAX_Result ACFRegisterPlugin(AAX_ICollection* collection, void** outDefinition) {
  try {
    return RegisterPlugin(collection, outDefinition);
  } catch (...) {
    return AAX_RESULT_ESCAPED_EXCEPTION;
  }
}

AAX_EXPORT AAX_Result ACFRegisterComponent(void*, uint32_t, void** outDefinition) {
  if (outDefinition) *outDefinition = nullptr;
  return AAX_SUCCESS;
}

AAX_EXPORT AAX_Result ACFGetClassFactory(void*, const AAX_CUID*, const AAX_CUID*,
                                         void** outFactory) {
  if (outFactory) *outFactory = nullptr;
  return AAX_ERROR_UNIMPLEMENTED;
}

AAX_EXPORT AAX_Result ACFCanUnloadNow(void*) {
  return AAXLiveObject::Count();
}

AAX_EXPORT AAX_Result ACFStartup(AAX_IHostServices* hostServices) {
  AAXSetHostServices(hostServices);
  return AAX_SUCCESS;
}

AAX_EXPORT AAX_Result ACFShutdown(void*) {
  AAXSetHostServices(nullptr);
  return AAX_SUCCESS;
}

AAX_EXPORT AAX_Result ACFGetSDKVersion(uint64_t* version) {
  if (!version) return AAX_ERROR_NULL_OBJECT;
  *version = AAX_SDK_CURRENT_REVISION;
  return AAX_SUCCESS;
}

// The definitions must match the types hosts look them up with.
static_assert(std::is_same_v<decltype(&ACFRegisterPlugin), ACFRegisterPluginProc>);
static_assert(std::is_same_v<decltype(&ACFRegisterComponent), ACFRegisterComponentProc>);
static_assert(std::is_same_v<decltype(&ACFGetClassFactory), ACFGetClassFactoryProc>);
static_assert(std::is_same_v<decltype(&ACFCanUnloadNow), ACFCanUnloadNowProc>);
static_assert(std::is_same_v<decltype(&ACFStartup), ACFStartupProc>);
static_assert(std::is_same_v<decltype(&ACFShutdown), ACFShutdownProc>);
static_assert(std::is_same_v<decltype(&ACFGetSDKVersion), ACFGetSDKVersionProc>);
