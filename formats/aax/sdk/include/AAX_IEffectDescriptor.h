#pragma once
// The host's record of one effect: names, category, components and create procedures.
// Owned by the host.

#include "AAX_Errors.h"
#include "AAX_IComponentDescriptor.h"
#include "AAX_Types.h"

/** Create procedure identifiers. */
enum : AAX_CProcPtrID {
  kAAX_ProcPtrID_Create_EffectParameters = 0, // an AAX_CCreateEffectParametersProc
  kAAX_ProcPtrID_Create_EffectGUI = 1,        // an AAX_CCreateEffectGUIProc
};

class AAX_IEffectDescriptor {
public:
  /** A new component descriptor, owned by the host; nullptr when none can be made. */
  virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
  virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
  virtual AAX_Result AddName(const char* name) = 0;
  virtual AAX_Result AddCategory(uint32_t category) = 0;
  /** Registers a create procedure (a function pointer) under `procID`. */
  virtual AAX_Result AddProcPtr(void* procPtr, AAX_CProcPtrID procID) = 0;

protected:
  ~AAX_IEffectDescriptor() = default;
};
