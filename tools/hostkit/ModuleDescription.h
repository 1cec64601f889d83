#pragma once
// The host's description objects: a collection, effect and component descriptors and property
// maps that keep everything a module declares, in the order declared.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AAX_ICollection.h"

namespace hostkit {

/** One render-context field as the component declared it. */
struct ModuleField {
  enum class Kind { PrivateData, MIDINode, AudioIn, AudioOut, BufferLength, Clock, DataInPort };
  explicit ModuleField(Kind fieldKind) : kind(fieldKind) {}

  Kind kind;
  AAX_CFieldIndex index = 0;
  int32_t size = 0;         // bytes: private data and data-in port
  uint32_t options = 0;     // private data
  int32_t nodeType = 0;     // MIDI node
  std::string name;         // MIDI node
  uint32_t channelMask = 0; // MIDI node
  int32_t portType = 0;     // data-in port
};

const char* FieldKindName(ModuleField::Kind kind);

struct ModuleComponent {
  std::vector<ModuleField> fields;
  std::vector<std::pair<int32_t, int32_t>> properties; // of the process procedure's map
  AAX_CProcessProc processProc = nullptr;
  bool otherProcs = false; // an instance-init, background or size-query procedure was given

  /** The value of `property`, or `fallback` when the map lacks it. */
  int32_t Property(int32_t property, int32_t fallback = 0) const;
};

struct ModuleEffect {
  std::string id;
  std::vector<std::string> names;
  std::vector<uint32_t> categories;
  std::vector<ModuleComponent> components; // in the order added
  std::map<AAX_CProcPtrID, void*> procs;
};

struct ModuleDescriptionData {
  std::vector<ModuleEffect> effects;
  std::string manufacturerName;
  std::vector<std::string> packageNames;
  uint32_t packageVersion = 0;
};

/** The host's collection. Descriptors it makes live as long as it does. */
class ModuleCollection final : public AAX_ICollection {
public:
  ModuleCollection();
  ~ModuleCollection();

  AAX_IEffectDescriptor* NewDescriptor() override;
  AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* effect) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetPackageVersion(uint32_t version) override;
  void* GetPlugInDefinition() override { return this; }

  /** What has been described so far. */
  ModuleDescriptionData Data() const;

private:
  class Effect;
  class Component;
  class PropertyMap;
  std::vector<std::unique_ptr<Effect>> mDescriptors;
  std::vector<std::pair<std::string, const Effect*>> mEffects;
  std::string mManufacturerName;
  std::vector<std::string> mPackageNames;
  uint32_t mPackageVersion = 0;
};

} // namespace hostkit
