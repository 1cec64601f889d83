// Validator checks of what a host learns from the module: entry points, the effect description
// and its components against the expected values, the create procedures and the view object.

#include <memory>
#include <sstream>

#include "ExpectedDescription.h"
#include "ModuleInstance.h"
#include "ModuleText.h"
#include "ValidateChecks.h"

namespace velmtool {

namespace {

std::string FieldText(const hostkit::ModuleField& f) {
  std::ostringstream text;
  text << hostkit::FieldKindName(f.kind) << " " << f.index;
  if (f.kind == hostkit::ModuleField::Kind::PrivateData ||
      f.kind == hostkit::ModuleField::Kind::DataInPort)
    text << " (" << f.size << " bytes)";
  if (f.kind == hostkit::ModuleField::Kind::MIDINode)
    text << " (type " << f.nodeType << ", \"" << f.name << "\", mask "
         << hostkit::HexText(f.channelMask, 4) << ")";
  if (f.kind == hostkit::ModuleField::Kind::DataInPort) text << " (port type " << f.portType << ")";
  return text.str();
}

// Compares every member of the two fields, including those FieldText shows only for some kinds.
bool SameField(const hostkit::ModuleField& a, const hostkit::ModuleField& b) {
  return a.kind == b.kind && a.index == b.index && a.size == b.size && a.options == b.options &&
         a.nodeType == b.nodeType && a.name == b.name && a.channelMask == b.channelMask &&
         a.portType == b.portType;
}

// The first difference between the component and what is expected, or "".
std::string ComponentDifference(const hostkit::ModuleComponent& component,
                                const hostkit::expected::Component& want) {
  const std::vector<hostkit::ModuleField> fields = hostkit::expected::Fields();
  // Walks to the longer of the two lists, so a missing field and an extra field are both reported.
  // Fields are numbered from 1.
  for (size_t i = 0; i < std::max(fields.size(), component.fields.size()); ++i) {
    if (i >= component.fields.size())
      return "field " + std::to_string(i + 1) + " missing: " + FieldText(fields[i]);
    if (i >= fields.size()) return "extra field " + FieldText(component.fields[i]);
    if (!SameField(component.fields[i], fields[i]))
      return "field " + std::to_string(i + 1) + " is " + FieldText(component.fields[i]) +
             ", expected " + FieldText(fields[i]);
  }
  const auto properties = hostkit::expected::Properties(want);
  if (component.properties != properties) {
    // Looks for the first expected property that is absent or different. If there is none, the
    // lists still differ, so the component has extra properties.
    for (size_t i = 0; i < properties.size(); ++i)
      if (i >= component.properties.size() || component.properties[i] != properties[i])
        return "property " + std::to_string(i + 1) + " should be " +
               std::to_string(properties[i].first) + " = " + std::to_string(properties[i].second);
    return "extra properties";
  }
  // A component passes only with a process procedure and no other procedures.
  if (!component.processProc || component.otherProcs)
    return "needs one process procedure and no other";
  return "";
}

std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items)
    text += (text.empty() ? "" : ", ") + item;
  return text;
}

} // namespace

void ValidateModuleDescription(ValidateContext& c) {
  ValidateReport& report = c.report;
  const hostkit::ModuleLibrary& library = c.connection->Library();
  report.Check("exports the seven entry points", library.HasAllEntryPoints(),
               "missing " + Joined(library.MissingEntryPoints()));

  uint64_t version = 0;
  const bool hasVersion = library.getSDKVersion && library.getSDKVersion(&version) == AAX_SUCCESS;
  report.Check("ACFGetSDKVersion gives 0x00000204013449EA",
               hasVersion && version == hostkit::expected::kSDKVersion,
               hasVersion ? "gave another version" : "no version");

  // Both out-pointers start non-null, so the checks see the module set them to nullptr; `id` is
  // zero-filled.
  void* factory = &version;
  const AAX_CUID id{};
  report.Check("ACFGetClassFactory answers -20009 and no factory",
               library.getClassFactory &&
                   library.getClassFactory(nullptr, &id, &id, &factory) ==
                       AAX_ERROR_UNIMPLEMENTED &&
                   factory == nullptr);
  void* component = &version;
  report.Check("ACFRegisterComponent answers 0 and no component",
               library.registerComponent &&
                   library.registerComponent(nullptr, 0, &component) == AAX_SUCCESS &&
                   component == nullptr);

  const std::vector<std::string> messages = c.connection->HostMessages();
  report.Check("ACFRegisterPlugin describes the module",
               c.connection->RegisterResult() == AAX_SUCCESS && messages.empty(),
               "answered " + std::to_string(c.connection->RegisterResult()) +
                   (messages.empty() ? "" : "; " + Joined(messages)));

  const hostkit::ModuleDescriptionData& data = c.connection->Description();
  const hostkit::ModuleEffect* effect = c.connection->Effect();
  const std::string bundleID = hostkit::ModuleBundleID(c.modulePath);
  std::string why;
  // The checks run in order and only the first difference is reported. The first branch also
  // covers a missing effect, so the later ones can read `effect`.
  if (!effect || data.effects.size() != 1)
    why = std::to_string(data.effects.size()) + " effects";
  else if (effect->names != std::vector<std::string>{hostkit::expected::kEffectName} ||
           data.packageNames != std::vector<std::string>{hostkit::expected::kEffectName})
    why = "names";
  else if (effect->categories != std::vector<uint32_t>{hostkit::expected::kCategory})
    why = "category";
  else if (data.manufacturerName != hostkit::expected::kManufacturerName ||
           data.packageVersion != hostkit::expected::kPackageVersion)
    why = "maker or version";
  else if (bundleID.empty() || effect->id != bundleID)
    why = "effect ID '" + effect->id + "', bundle identifier '" + bundleID + "'";
  report.Check("effect VELM: category 0x40, maker Orvalen, version 1.0.0, the bundle's ID",
               why.empty(), why);

  for (const hostkit::expected::Component& want : hostkit::expected::kComponents) {
    // Components are looked up by channel count. The difference is computed a second time only to
    // supply the failure text.
    const hostkit::ModuleComponent* got = c.connection->ComponentFor(want.nChannels);
    const std::string name =
        std::string("component ") + want.name + ": " + hostkit::FourCharText(want.nativeID) + "/" +
        hostkit::FourCharText(want.audioSuiteID) + ", stem formats, fields and properties in order";
    report.Check(name, got && ComponentDifference(*got, want).empty(),
                 got ? ComponentDifference(*got, want) : "not described");
  }
  // Requires exactly two components, with the one found for one channel stored first.
  report.Check("components in order: mono, then stereo",
               effect && effect->components.size() == 2 &&
                   c.connection->ComponentFor(1) == &effect->components[0]);

  const bool procs = effect && effect->procs.size() == 2 &&
                     effect->procs.count(kAAX_ProcPtrID_Create_EffectParameters) &&
                     effect->procs.count(kAAX_ProcPtrID_Create_EffectGUI);
  report.Check("create procedures 0 (instance) and 1 (view object)", procs);

  // The view object of a new instance answers the editor's size.
  hostkit::ModuleInstance host(c.modulePath);
  std::string error;
  AAX_Point size{};
  bool viewOk = false;
  // The view is tried only when both create procedures exist and an instance opens. `error` holds
  // only an Open failure; a failing view call gives an empty reason.
  if (procs && host.Open(48000.0, 2, error)) {
    std::unique_ptr<AAX_IEffectGUI> view(c.connection->CreateView());
    viewOk = view && view->Initialize(&host.Params()) == AAX_SUCCESS &&
             view->CreateViewContents() == AAX_SUCCESS && view->GetViewSize(&size) == AAX_SUCCESS &&
             size.horz == hostkit::expected::kEditorWidth &&
             size.vert == hostkit::expected::kEditorHeight;
  }
  report.Check("view object answers the editor size 240 x 657", viewOk, error);
}

} // namespace velmtool
