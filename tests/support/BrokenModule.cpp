// A module that is not a working plug-in, for the validator's tests. Built twice: without
// BROKEN_MODULE_ALL_ENTRY_POINTS it exports only some entry points; with it, all seven, but its
// description fails.

#include "AAX_EntryPoints.h"

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT AAX_Result ACFStartup(AAX_IHostServices*) {
  return AAX_SUCCESS;
}
EXPORT AAX_Result ACFShutdown(void*) {
  return AAX_SUCCESS;
}
EXPORT AAX_Result ACFCanUnloadNow(void*) {
  return 0;
}

#ifdef BROKEN_MODULE_ALL_ENTRY_POINTS
EXPORT AAX_Result ACFRegisterPlugin(AAX_ICollection* collection, void**) {
  collection->NewDescriptor(); // starts, then gives up
  return AAX_ERROR_NULL_OBJECT;
}
EXPORT AAX_Result ACFRegisterComponent(void*, uint32_t, void** out) {
  *out = nullptr;
  return AAX_SUCCESS;
}
EXPORT AAX_Result ACFGetClassFactory(void*, const AAX_CUID*, const AAX_CUID*, void** out) {
  *out = nullptr;
  return AAX_ERROR_UNIMPLEMENTED;
}
EXPORT AAX_Result ACFGetSDKVersion(uint64_t* version) {
  *version = 1;
  return AAX_SUCCESS;
}
#endif
