#pragma once
// The host's record of one component (one stem configuration): its render-context fields, its
// properties and its process procedure. Owned by the host.

#include "AAX_Errors.h"
#include "AAX_IPropertyMap.h"
#include "AAX_RenderContext.h"
#include "AAX_Types.h"

class AAX_IComponentDescriptor {
public:
  /** A block of `dataSize` bytes that the instance fills (ResetFieldData). */
  virtual AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t dataSize, uint32_t options) = 0;
  virtual AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType nodeType,
                                 const char* name, uint32_t channelMask) = 0;
  virtual AAX_Result AddAudioIn(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAudioOut(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) = 0;
  virtual AAX_Result AddClock(AAX_CFieldIndex field) = 0;
  /** A packet of `packetSize` bytes that the host delivers to every render call. */
  virtual AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize,
                                   int32_t portType) = 0;
  /** A new property map, owned by the host; nullptr when none can be made. */
  virtual AAX_IPropertyMap* NewPropertyMap() = 0;
  virtual AAX_Result AddProcessProc_Native(AAX_CProcessProc processProc,
                                           AAX_IPropertyMap* properties,
                                           AAX_CInstanceInitProc instanceInitProc,
                                           AAX_CBackgroundProc backgroundProc,
                                           AAX_CSizeQueryProc sizeQueryProc) = 0;

protected:
  ~AAX_IComponentDescriptor() = default;
};
