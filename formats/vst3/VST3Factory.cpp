// The module's entry points and its class factory: per variant an audio component and an edit
// controller. Nothing thrown crosses into the host.

#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>

#include "PlugIdentity.h"
#include "PlugSeam.h"
#include "VST3ClassID.h"
#include "VST3Component.h"
#include "VST3Controller.h"
#include "VST3Strings.h"
#include "VST3Unknown.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#define VELM_VST3_EXPORT extern "C" __attribute__((visibility("default")))

namespace velmvst3 {

namespace {

using namespace Steinberg;

constexpr const char kSDKVersion[] = "VST 3.7.7";
constexpr const char kControllerCategory[] = "Component Controller Class";
constexpr int32 kClassesPerVariant = 2; // component, controller

/** One class of the factory's list: even indices components, odd ones their controllers. */
struct ClassEntry {
  const plugid::Variant* variant = nullptr;
  bool controller = false;
};

ClassEntry EntryAt(int32 index) {
  if (index < 0 || index >= plugid::kNumVariants * kClassesPerVariant) return {};
  return {&plugid::kVariants[index / kClassesPerVariant], index % kClassesPerVariant == 1};
}

const char* CategoryOf(const ClassEntry& entry) {
  return entry.controller ? kControllerCategory : kVstAudioEffectClass;
}

/** Fills any of the three class-info structs: `copyName` writes the name as the struct's
 * characters; `copyMore` (null for the plain struct) writes the sub-categories, vendor and versions
 * that the second and unicode structs add. */
template <class Info, class CopyName>
tresult FillClassInfo(int32 index, Info* info, CopyName copyName, CopyName copyMore) {
  const ClassEntry entry = EntryAt(index);
  if (!entry.variant || !info) return kInvalidArgument;
  *info = Info{};
  ToTUID(entry.controller ? entry.variant->vst3Controller : entry.variant->vst3Component,
         info->cid);
  info->cardinality = PClassInfo::kManyInstances;
  CopyToChars(CategoryOf(entry), info->category, PClassInfo::kCategorySize);
  copyName(entry.variant->name, info->name, PClassInfo::kNameSize);
  if constexpr (!std::is_same_v<Info, PClassInfo>) {
    CopyToChars(entry.controller ? "" : plugid::kVST3SubCategories, info->subCategories,
                PClassInfo2::kSubCategoriesSize);
    copyMore(plugid::kMaker, info->vendor, PClassInfo2::kVendorSize);
    copyMore(plugid::kVersion, info->version, PClassInfo2::kVersionSize);
    copyMore(kSDKVersion, info->sdkVersion, PClassInfo2::kVersionSize);
  }
  return kResultOk;
}

class Factory final : public RefCounted<IPluginFactory3> {
public:
  tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override {
    return Answer(iid, obj,
                  {{&FUnknown_iid, this},
                   {&IPluginFactory_iid, this},
                   {&IPluginFactory2_iid, this},
                   {&IPluginFactory3_iid, this}});
  }
  // The factory lives as long as the module: references do not end it.
  uint32 PLUGIN_API addRef() override { return 1; }
  uint32 PLUGIN_API release() override { return 1; }

  tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) override {
    if (!info) return kInvalidArgument;
    *info = PFactoryInfo{};
    CopyToChars(plugid::kMaker, info->vendor, PFactoryInfo::kNameSize);
    CopyToChars(plugid::kMakerURL, info->url, PFactoryInfo::kURLSize);
    CopyToChars(plugid::kMakerEmail, info->email, PFactoryInfo::kEmailSize);
    info->flags = PFactoryInfo::kUnicode;
    return kResultOk;
  }

  int32 PLUGIN_API countClasses() override { return plugid::kNumVariants * kClassesPerVariant; }

  tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) override {
    return FillClassInfo(index, info, CopyToChars, CopyToChars);
  }

  tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) override {
    return FillClassInfo(index, info, CopyToChars, CopyToChars);
  }

  tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) override {
    return FillClassInfo(index, info, CopyToUTF16, CopyToUTF16);
  }

  tresult PLUGIN_API setHostContext(FUnknown*) override { return kResultOk; }

  tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void** obj) override {
    if (!obj) return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !iid) return kInvalidArgument;
    try {
      FUnknown* object = nullptr;
      for (const plugid::Variant& variant : plugid::kVariants) {
        if (SameClass(variant.vst3Component, cid))
          object = static_cast<Vst::IComponent*>(new VST3Component(variant));
        else if (SameClass(variant.vst3Controller, cid))
          object = static_cast<Vst::IEditController*>(new VST3Controller());
        if (object) break;
      }
      if (!object) return kNoInterface;
      // The caller's reference comes from the query; the creation's is dropped.
      const tresult result = object->queryInterface(iid, obj);
      object->release();
      return result;
    } catch (...) {
      std::fprintf(stderr, "VELM: an instance could not be created\n");
      return kOutOfMemory;
    }
  }
};

Factory& TheFactory() {
  static Factory factory;
  return factory;
}

} // namespace

} // namespace velmvst3

VELM_VST3_EXPORT Steinberg::IPluginFactory* GetPluginFactory() {
  return &velmvst3::TheFactory();
}

VELM_VST3_EXPORT bool ModuleEntry(void*) {
  return true;
}

VELM_VST3_EXPORT bool ModuleExit() {
  return true;
}
