/*
 * Implements the recording host's description objects. Each describing call first keeps what it
 * was given, then passes a log line to the shared host. The host counts calls by name and, on the
 * planted occurrence, answers a code or throws. Calls that make objects go through MayMake, which
 * can answer no object instead. Each maker owns what it makes, so pointers handed to the module
 * stay valid as long as the maker lives.
 */
#include "RecordingDescription.h"

#include <stdexcept>

namespace {
// Parts are joined with single spaces, so {"AddClock", "3"} gives "AddClock 3"; an empty first
// part adds no leading space.
std::string Join(std::initializer_list<std::string> parts) {
  std::string line;
  for (const std::string& part : parts)
    line += (line.empty() ? "" : " ") + part;
  return line;
}
std::string Num(long long n) {
  return std::to_string(n);
}
} // namespace

bool RecordingDescriptionHost::Due(const std::string& call) {
  // Every call is counted whether or not a fault is planted, so a fault fires on exactly one call.
  // With call "AddName" and occurrence 2, the first and third AddName succeed and only the second
  // misbehaves.
  const int n = ++mCounts[call];
  return fault.kind != DescriptionFault::Kind::None && fault.call == call && fault.occurrence == n;
}

AAX_Result RecordingDescriptionHost::Call(const std::string& call, const std::string& line) {
  // The line is logged before the fault is checked, so a call that fails or throws still appears
  // in the log.
  log.Add(line);
  if (!Due(call)) return AAX_SUCCESS;
  switch (fault.kind) {
  case DescriptionFault::Kind::ThrowStd:
    throw std::runtime_error("host fault");
  case DescriptionFault::Kind::ThrowUnknown:
    throw 42;
  case DescriptionFault::Kind::Code:
    return fault.code;
  // Only a NoObject fault reaches this case, because Due is false when no fault is planted; on a
  // call of this kind it is used up and answers success.
  default:
    return AAX_SUCCESS;
  }
}

bool RecordingDescriptionHost::MayMake(const std::string& call) {
  // Only the call name is logged. A fault of another kind planted on this name is counted and used
  // up with no effect.
  log.Add(call);
  return !(Due(call) && fault.kind == DescriptionFault::Kind::NoObject);
}

AAX_Result RecordingPropertyMap::AddProperty(AAX_EProperty property, AAX_CPropertyValue value) {
  // The property is recorded before the host answers, so it is kept even when the call is made to
  // fail; the field recorders below do the same.
  properties.emplace_back(property, value);
  return mHost.Call("AddProperty", Join({"AddProperty", Num(property), Num(value)}));
}

AAX_Result RecordingComponentDescriptor::AddPrivateData(AAX_CFieldIndex field, int32_t dataSize,
                                                        uint32_t options) {
  fields.push_back({"private", field, dataSize, "", 0, 0});
  return mHost.Call("AddPrivateData",
                    Join({"AddPrivateData", Num(field), Num(dataSize), Num(options)}));
}

AAX_Result RecordingComponentDescriptor::AddMIDINode(AAX_CFieldIndex field,
                                                     AAX_EMIDINodeType nodeType, const char* name,
                                                     uint32_t channelMask) {
  fields.push_back({"midi", field, 0, name, nodeType, 0});
  return mHost.Call("AddMIDINode",
                    Join({"AddMIDINode", Num(field), Num(nodeType), name, Num(channelMask)}));
}

AAX_Result RecordingComponentDescriptor::AddAudioIn(AAX_CFieldIndex field) {
  fields.push_back({"audioIn", field, 0, "", 0, 0});
  return mHost.Call("AddAudioIn", Join({"AddAudioIn", Num(field)}));
}

AAX_Result RecordingComponentDescriptor::AddAudioOut(AAX_CFieldIndex field) {
  fields.push_back({"audioOut", field, 0, "", 0, 0});
  return mHost.Call("AddAudioOut", Join({"AddAudioOut", Num(field)}));
}

AAX_Result RecordingComponentDescriptor::AddAudioBufferLength(AAX_CFieldIndex field) {
  fields.push_back({"bufferLength", field, 0, "", 0, 0});
  return mHost.Call("AddAudioBufferLength", Join({"AddAudioBufferLength", Num(field)}));
}

AAX_Result RecordingComponentDescriptor::AddClock(AAX_CFieldIndex field) {
  fields.push_back({"clock", field, 0, "", 0, 0});
  return mHost.Call("AddClock", Join({"AddClock", Num(field)}));
}

AAX_Result RecordingComponentDescriptor::AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize,
                                                       int32_t portType) {
  fields.push_back({"dataIn", field, static_cast<int32_t>(packetSize), "", 0, portType});
  return mHost.Call("AddDataInPort",
                    Join({"AddDataInPort", Num(field), Num(packetSize), Num(portType)}));
}

AAX_IPropertyMap* RecordingComponentDescriptor::NewPropertyMap() {
  if (!mHost.MayMake("NewPropertyMap")) return nullptr;
  mPropertyMaps.push_back(std::make_unique<RecordingPropertyMap>(mHost));
  return mPropertyMaps.back().get();
}

AAX_Result RecordingComponentDescriptor::AddProcessProc_Native(AAX_CProcessProc proc,
                                                               AAX_IPropertyMap* properties,
                                                               AAX_CInstanceInitProc initProc,
                                                               AAX_CBackgroundProc backgroundProc,
                                                               AAX_CSizeQueryProc sizeQueryProc) {
  processProc = proc;
  // The cast assumes the map came from this host's NewPropertyMap. ModuleLoader::Component reads
  // these properties to match channel counts.
  processProperties = static_cast<const RecordingPropertyMap*>(properties);
  // The call is logged as "process-only" when no init, background or size-query procedure is
  // given, and as "with-extras" otherwise.
  const bool onlyProcess = !initProc && !backgroundProc && !sizeQueryProc;
  return mHost.Call("AddProcessProc_Native",
                    Join({"AddProcessProc_Native", onlyProcess ? "process-only" : "with-extras"}));
}

AAX_IComponentDescriptor* RecordingEffectDescriptor::NewComponentDescriptor() {
  if (!mHost.MayMake("NewComponentDescriptor")) return nullptr;
  mMade.push_back(std::make_unique<RecordingComponentDescriptor>(mHost));
  return mMade.back().get();
}

AAX_Result RecordingEffectDescriptor::AddComponent(AAX_IComponentDescriptor* component) {
  components.push_back(static_cast<const RecordingComponentDescriptor*>(component));
  return mHost.Call("AddComponent", "AddComponent");
}

AAX_Result RecordingEffectDescriptor::AddName(const char* name) {
  names.push_back(name);
  return mHost.Call("AddName", Join({"AddName", name}));
}

AAX_Result RecordingEffectDescriptor::AddCategory(uint32_t category) {
  categories.push_back(category);
  return mHost.Call("AddCategory", Join({"AddCategory", Num(category)}));
}

AAX_Result RecordingEffectDescriptor::AddProcPtr(void* procPtr, AAX_CProcPtrID procID) {
  // A second procedure under the same ID replaces the first.
  procs[procID] = procPtr;
  return mHost.Call("AddProcPtr", Join({"AddProcPtr", Num(procID)}));
}

AAX_IEffectDescriptor* RecordingCollection::NewDescriptor() {
  if (!mHost.MayMake("NewDescriptor")) return nullptr;
  mMade.push_back(std::make_unique<RecordingEffectDescriptor>(mHost));
  return mMade.back().get();
}

AAX_Result RecordingCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* effect) {
  const AAX_Result result = mHost.Call("AddEffect", Join({"AddEffect", effectID}));
  if (result == AAX_SUCCESS) // a refused effect is not the host's
    effects.emplace_back(effectID, static_cast<const RecordingEffectDescriptor*>(effect));
  return result;
}

AAX_Result RecordingCollection::SetManufacturerName(const char* name) {
  manufacturerName = name;
  return mHost.Call("SetManufacturerName", Join({"SetManufacturerName", name}));
}

AAX_Result RecordingCollection::AddPackageName(const char* name) {
  packageNames.push_back(name);
  return mHost.Call("AddPackageName", Join({"AddPackageName", name}));
}

AAX_Result RecordingCollection::SetPackageVersion(uint32_t version) {
  packageVersion = version;
  return mHost.Call("SetPackageVersion", Join({"SetPackageVersion", Num(version)}));
}

void* RecordingCollection::GetPlugInDefinition() {
  mHost.log.Add("GetPlugInDefinition");
  // The definition handed out is the address of a member int, which stays valid while the
  // collection lives. With offerDefinition false, the call is still logged.
  return offerDefinition ? &mDefinition : nullptr;
}
