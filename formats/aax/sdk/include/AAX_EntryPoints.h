#pragma once
// The seven functions a module exports with C linkage, as a host looks them up (dlsym).
// No exception ever leaves one of them.

#include <cstdint>

#include "AAX_Errors.h"
#include "AAX_ICollection.h"
#include "AAX_IHostServices.h"

/** A 16-byte class or interface identifier. */
struct AAX_CUID {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
};

/** The host interface revision a module reports through ACFGetSDKVersion. */
constexpr uint64_t AAX_SDK_CURRENT_REVISION = 0x00000204013449EAull;

extern "C" {
/** Describes the module's effects into `collection`; hands back its plug-in definition. */
typedef AAX_Result (*ACFRegisterPluginProc)(AAX_ICollection* collection, void** outDefinition);
typedef AAX_Result (*ACFRegisterComponentProc)(void* host, uint32_t index, void** outDefinition);
typedef AAX_Result (*ACFGetClassFactoryProc)(void* host, const AAX_CUID* classID,
                                             const AAX_CUID* interfaceID, void** outFactory);
/** The number of the module's objects still alive: 0 when it may be unloaded. */
typedef AAX_Result (*ACFCanUnloadNowProc)(void* host);
/** Keeps the host's services for later diagnostics. */
typedef AAX_Result (*ACFStartupProc)(AAX_IHostServices* hostServices);
/** Forgets the host's services. */
typedef AAX_Result (*ACFShutdownProc)(void* host);
typedef AAX_Result (*ACFGetSDKVersionProc)(uint64_t* version);
}

/** The exported names, in the order above. */
inline constexpr const char* kACFEntryPointNames[] = {
    "ACFRegisterPlugin", "ACFRegisterComponent", "ACFGetClassFactory", "ACFCanUnloadNow",
    "ACFStartup",        "ACFShutdown",          "ACFGetSDKVersion",
};
inline constexpr int kNumACFEntryPoints = 7;
