/*
 * Records, as plain data, what a module declares when it describes itself through the collection,
 * effect descriptor, component descriptor and property map interfaces. The collection makes and
 * owns effect descriptors. Each effect makes and owns its components, and each component makes and
 * owns its property maps, so every pointer handed to the module stays valid for the collection's
 * lifetime. Components and maps are copied into their parent at the moment they are added, while
 * effects are kept by pointer and copied only when Data is called. Calls that pass in an object
 * this collection did not make are refused or ignored.
 */
#include "ModuleDescription.h"

namespace hostkit {

const char* FieldKindName(ModuleField::Kind kind) {
  switch (kind) {
  case ModuleField::Kind::PrivateData:
    return "private data";
  case ModuleField::Kind::MIDINode:
    return "MIDI node";
  case ModuleField::Kind::AudioIn:
    return "audio input";
  case ModuleField::Kind::AudioOut:
    return "audio output";
  case ModuleField::Kind::BufferLength:
    return "buffer length";
  case ModuleField::Kind::Clock:
    return "clock";
  case ModuleField::Kind::DataInPort:
    return "data-in port";
  }
  // Reached for a value outside the enumerators, such as one cast from an integer.
  return "?";
}

int32_t ModuleComponent::Property(int32_t property, int32_t fallback) const {
  // A linear search in declaration order, so when a property was added twice the first value wins;
  // e.g. entries (5, 1) then (5, 2) give 1 for property 5.
  for (const auto& [id, value] : properties)
    if (id == property) return value;
  return fallback;
}

class ModuleCollection::PropertyMap final : public AAX_IPropertyMap {
public:
  AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override {
    // Duplicates are kept in the order added.
    properties.emplace_back(property, value);
    return AAX_SUCCESS;
  }
  std::vector<std::pair<int32_t, int32_t>> properties;
};

class ModuleCollection::Component final : public AAX_IComponentDescriptor {
public:
  AAX_Result AddPrivateData(AAX_CFieldIndex field, int32_t dataSize, uint32_t options) override {
    ModuleField f{ModuleField::Kind::PrivateData};
    f.index = field;
    f.size = dataSize;
    f.options = options;
    return Add(f);
  }
  AAX_Result AddMIDINode(AAX_CFieldIndex field, AAX_EMIDINodeType nodeType, const char* name,
                         uint32_t channelMask) override {
    ModuleField f{ModuleField::Kind::MIDINode};
    f.index = field;
    f.nodeType = nodeType;
    f.name = name ? name : "";
    f.channelMask = channelMask;
    return Add(f);
  }
  AAX_Result AddAudioIn(AAX_CFieldIndex field) override {
    return Add(Simple(ModuleField::Kind::AudioIn, field));
  }
  AAX_Result AddAudioOut(AAX_CFieldIndex field) override {
    return Add(Simple(ModuleField::Kind::AudioOut, field));
  }
  AAX_Result AddAudioBufferLength(AAX_CFieldIndex field) override {
    return Add(Simple(ModuleField::Kind::BufferLength, field));
  }
  AAX_Result AddClock(AAX_CFieldIndex field) override {
    return Add(Simple(ModuleField::Kind::Clock, field));
  }
  AAX_Result AddDataInPort(AAX_CFieldIndex field, uint32_t packetSize, int32_t portType) override {
    ModuleField f{ModuleField::Kind::DataInPort};
    f.index = field;
    f.size = static_cast<int32_t>(packetSize);
    f.portType = portType;
    return Add(f);
  }
  AAX_IPropertyMap* NewPropertyMap() override {
    // The map's address is how AddProcessProc_Native later recognises it as one of this
    // component's maps.
    mMaps.push_back(std::make_unique<PropertyMap>());
    return mMaps.back().get();
  }
  AAX_Result AddProcessProc_Native(AAX_CProcessProc processProc, AAX_IPropertyMap* properties,
                                   AAX_CInstanceInitProc instanceInitProc,
                                   AAX_CBackgroundProc backgroundProc,
                                   AAX_CSizeQueryProc sizeQueryProc) override {
    data.processProc = processProc;
    // Only whether any of the three procedures was given is kept, not the procedures themselves.
    data.otherProcs = instanceInitProc || backgroundProc || sizeQueryProc;
    // Only maps this component made are read.
    for (const auto& map : mMaps)
      if (map.get() == properties) data.properties = map->properties;
    return AAX_SUCCESS;
  }

  ModuleComponent data;

private:
  static ModuleField Simple(ModuleField::Kind kind, AAX_CFieldIndex field) {
    ModuleField f{kind};
    f.index = field;
    return f;
  }
  AAX_Result Add(const ModuleField& field) {
    data.fields.push_back(field);
    return AAX_SUCCESS;
  }
  std::vector<std::unique_ptr<PropertyMap>> mMaps;
};

class ModuleCollection::Effect final : public AAX_IEffectDescriptor {
public:
  AAX_IComponentDescriptor* NewComponentDescriptor() override {
    mMade.push_back(std::make_unique<Component>());
    return mMade.back().get();
  }
  AAX_Result AddComponent(AAX_IComponentDescriptor* component) override {
    for (const auto& made : mMade)
      if (made.get() == component) {
        // Copies the component's data as it stands now, so fields, procedures or properties added
        // to it after this call do not reach the effect.
        data.components.push_back(made->data);
        return AAX_SUCCESS;
      }
    return AAX_ERROR_NULL_OBJECT; // not one of ours
  }
  AAX_Result AddName(const char* name) override {
    // A null name is stored as an empty string, so every call adds one entry.
    data.names.push_back(name ? name : "");
    return AAX_SUCCESS;
  }
  AAX_Result AddCategory(uint32_t category) override {
    data.categories.push_back(category);
    return AAX_SUCCESS;
  }
  AAX_Result AddProcPtr(void* procPtr, AAX_CProcPtrID procID) override {
    // Keyed by procedure ID, so a second pointer under the same ID replaces the first.
    data.procs[procID] = procPtr;
    return AAX_SUCCESS;
  }

  ModuleEffect data;

private:
  std::vector<std::unique_ptr<Component>> mMade;
};

ModuleCollection::ModuleCollection() = default;
ModuleCollection::~ModuleCollection() = default;

AAX_IEffectDescriptor* ModuleCollection::NewDescriptor() {
  mDescriptors.push_back(std::make_unique<Effect>());
  return mDescriptors.back().get();
}

AAX_Result ModuleCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* effect) {
  for (const auto& made : mDescriptors)
    if (made.get() == effect) {
      // Keeps a pointer, not a copy, so names, categories and components added to the effect after
      // this call still appear in Data; the same descriptor added under two IDs appears twice.
      mEffects.emplace_back(effectID ? effectID : "", made.get());
      return AAX_SUCCESS;
    }
  return AAX_ERROR_NULL_OBJECT;
}

AAX_Result ModuleCollection::SetManufacturerName(const char* name) {
  // A later call replaces the name; a null name is stored as empty.
  mManufacturerName = name ? name : "";
  return AAX_SUCCESS;
}

AAX_Result ModuleCollection::AddPackageName(const char* name) {
  mPackageNames.push_back(name ? name : "");
  return AAX_SUCCESS;
}

AAX_Result ModuleCollection::SetPackageVersion(uint32_t version) {
  mPackageVersion = version;
  return AAX_SUCCESS;
}

ModuleDescriptionData ModuleCollection::Data() const {
  ModuleDescriptionData data;
  for (const auto& [id, effect] : mEffects) {
    data.effects.push_back(effect->data);
    // The ID is set on the copy only, so the id inside the descriptor's own data stays empty.
    data.effects.back().id = id;
  }
  data.manufacturerName = mManufacturerName;
  data.packageNames = mPackageNames;
  data.packageVersion = mPackageVersion;
  return data;
}

} // namespace hostkit
