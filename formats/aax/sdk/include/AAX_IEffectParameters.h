#pragma once
// The host-facing interface of one instance: initialisation, its host-side parameters, its saved
// state and its render-context data. Made by the create procedure kAAX_ProcPtrID_Create_
// EffectParameters; the host deletes it when it releases the instance.

#include <cstdint>

#include "AAX_Errors.h"
#include "AAX_IAutomationDelegate.h"
#include "AAX_IController.h"
#include "AAX_IParameter.h"
#include "AAX_Parameters.h"
#include "AAX_SPlugInChunk.h"
#include "AAX_Types.h"

class AAX_IEffectParameters {
public:
  virtual ~AAX_IEffectParameters() = default;

  /** Once, before any audio. `automationDelegate` may be nullptr. */
  virtual AAX_Result Initialize(AAX_IController* controller,
                                AAX_IAutomationDelegate* automationDelegate) = 0;

  // --- Host-side parameters ---

  virtual AAX_Result GetNumberOfParameters(int32_t* count) const = 0;
  /** The identifier of the host's master bypass parameter ("" when there is none). */
  virtual AAX_Result GetMasterBypassParameter(char* identifier, int32_t capacity) const = 0;
  /** nullptr when out of range. */
  virtual AAX_IParameter* GetParameterByIndex(int32_t index) = 0;
  /** nullptr when no parameter has that identifier. */
  virtual AAX_IParameter* GetParameterByID(const char* identifier) = 0;
  /** The host sets a parameter (automation, control surface, its parameter view). */
  virtual AAX_Result UpdateParameterNormalizedValue(const char* identifier, double normalized,
                                                    AAX_EUpdateSource source) = 0;

  // --- Saved state ---

  virtual AAX_Result GetNumberOfChunks(int32_t* count) const = 0;
  virtual AAX_Result GetChunkIDFromIndex(int32_t index, AAX_CTypeID* chunkID) const = 0;
  /** Data bytes of the chunk GetChunk would write now. */
  virtual AAX_Result GetChunkSize(AAX_CTypeID chunkID, uint32_t* size) const = 0;
  /** Writes fSize and the data; the record must hold GetChunkSize data bytes. */
  virtual AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const = 0;
  virtual AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) = 0;
  /** 1 when the record matches the current state. */
  virtual AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk,
                                        AAX_CBoolean* isEqual) const = 0;
  /** A count that rises with every change of state. */
  virtual AAX_Result GetNumberOfChanges(int32_t* numChanges) const = 0;

  // --- Render context ---

  /** Fills a private-data field of this instance's render context. */
  virtual AAX_Result ResetFieldData(AAX_CFieldIndex field, void* data, uint32_t dataSize) const = 0;
};

/** Create procedure of an instance: nullptr when none could be made. */
typedef AAX_IEffectParameters* (*AAX_CCreateEffectParametersProc)();
