#pragma once
// The host's collection that a module describes itself into (ACFRegisterPlugin).

#include "AAX_Errors.h"
#include "AAX_IEffectDescriptor.h"

class AAX_ICollection {
public:
  /** A new effect descriptor, owned by the host; nullptr when none can be made. */
  virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
  /** Adds a described effect under its effect ID. */
  virtual AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* effect) = 0;
  virtual AAX_Result SetManufacturerName(const char* name) = 0;
  virtual AAX_Result AddPackageName(const char* name) = 0;
  /** Packed version: major << 16 | minor << 8 | patch. */
  virtual AAX_Result SetPackageVersion(uint32_t version) = 0;
  /** The host's plug-in definition for this collection, handed back by ACFRegisterPlugin. */
  virtual void* GetPlugInDefinition() = 0;

protected:
  ~AAX_ICollection() = default;
};
