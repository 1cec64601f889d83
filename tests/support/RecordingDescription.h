#pragma once
// A host's description objects that record every call as a line ("AddName VELM",
// "AddPrivateData 6 4 0", "AddProperty 56 0") and keep what was described, so a test can check
// the order of calls and then use the create and process procedures. A fault can be planted on
// any call: it answers a code, gives no object, or throws.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AAX_ICollection.h"
#include "RecordingLog.h"

/** One planted fault: the `occurrence`-th call named `call` misbehaves. */
struct DescriptionFault {
  enum class Kind { None, Code, NoObject, ThrowStd, ThrowUnknown };
  Kind kind = Kind::None;
  std::string call;
  int occurrence = 1;
  AAX_Result code = -1;
};

/** What every recorder shares: the log, the planted fault and the call counts. */
class RecordingDescriptionHost {
public:
  RecordingLog log;
  DescriptionFault fault;

  /** Logs `line` as a call to `call`; answers the planted code or throws when it is due. */
  AAX_Result Call(const std::string& call, const std::string& line);
  /** For calls that make objects: false when the planted fault asks for no object. */
  bool MayMake(const std::string& call);

private:
  bool Due(const std::string& call);
  std::map<std::string, int> mCounts;
};

struct RecordedField {
  std::string kind; // "private", "midi", "audioIn", "audioOut", "bufferLength", "clock", "dataIn"
  AAX_CFieldIndex index = 0;
  int32_t size = 0;     // private data and data-in port
  std::string name;     // MIDI node
  int32_t nodeType = 0; // MIDI node
  int32_t portType = 0; // data-in port
};

class RecordingPropertyMap final : public AAX_IPropertyMap {
public:
  explicit RecordingPropertyMap(RecordingDescriptionHost& host) : mHost(host) {}
  AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override;

  std::vector<std::pair<int32_t, int32_t>> properties;

private:
  RecordingDescriptionHost& mHost;
};

class RecordingComponentDescriptor final : public AAX_IComponentDescriptor {
public:
  explicit RecordingComponentDescriptor(RecordingDescriptionHost& host) : mHost(host) {}

  AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t dataSize, uint32_t options) override;
  AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType nodeType, const char* name,
                         uint32_t channelMask) override;
  AAX_Result AddAudioIn(AAX_CFieldIndex field) override;
  AAX_Result AddAudioOut(AAX_CFieldIndex field) override;
  AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override;
  AAX_Result AddClock(AAX_CFieldIndex field) override;
  AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize, int32_t portType) override;
  AAX_IPropertyMap* NewPropertyMap() override;
  AAX_Result AddProcessProc_Native(AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                   AAX_CInstanceInitProc instanceInitProc,
                                   AAX_CBackgroundProc backgroundProc,
                                   AAX_CSizeQueryProc sizeQueryProc) override;

  std::vector<RecordedField> fields;
  AAX_CProcessProc processProc = nullptr;
  const RecordingPropertyMap* processProperties = nullptr;

private:
  RecordingDescriptionHost& mHost;
  std::vector<std::unique_ptr<RecordingPropertyMap>> mPropertyMaps;
};

class RecordingEffectDescriptor final : public AAX_IEffectDescriptor {
public:
  explicit RecordingEffectDescriptor(RecordingDescriptionHost& host) : mHost(host) {}

  AAX_IComponentDescriptor* NewComponentDescriptor() override;
  AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;
  AAX_Result AddName(const char* name) override;
  AAX_Result AddCategory(uint32_t category) override;
  AAX_Result AddProcPtr(void* procPtr, AAX_CProcPtrID procID) override;

  std::vector<std::string> names;
  std::vector<uint32_t> categories;
  std::vector<const RecordingComponentDescriptor*> components; // in the order added
  std::map<AAX_CProcPtrID, void*> procs;

private:
  RecordingDescriptionHost& mHost;
  std::vector<std::unique_ptr<RecordingComponentDescriptor>> mMade;
};

class RecordingCollection final : public AAX_ICollection {
public:
  explicit RecordingCollection(RecordingDescriptionHost& host) : mHost(host) {}

  AAX_IEffectDescriptor* NewDescriptor() override;
  AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* effect) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetPackageVersion(uint32_t version) override;
  void* GetPlugInDefinition() override;

  /** The one effect added, or nullptr. */
  const RecordingEffectDescriptor* Effect() const {
    return effects.empty() ? nullptr : effects.front().second;
  }

  std::vector<std::pair<std::string, const RecordingEffectDescriptor*>> effects;
  std::string manufacturerName;
  std::vector<std::string> packageNames;
  uint32_t packageVersion = 0;
  bool offerDefinition = true; // false: GetPlugInDefinition answers nullptr

private:
  RecordingDescriptionHost& mHost;
  std::vector<std::unique_ptr<RecordingEffectDescriptor>> mMade;
  int mDefinition = 0; // its address is the definition handed out
};
