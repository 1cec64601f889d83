// velm describe [--json] [--module PATH]: everything a host learns from the module: the effect,
// its components with their render-context fields and properties in order, and the host-side
// parameters of a new instance.

#include <cstdio>
#include <memory>
#include <string>

#include "AAX_Properties.h"
#include "AAX_StemFormat.h"
#include "Commands.h"
#include "JsonOutput.h"
#include "ModuleInstance.h"
#include "ModuleOption.h"
#include "ModuleText.h"
#include "NumberText.h"

namespace velmtool {

namespace {

// A new instance is described at this rate and channel count.
constexpr double kDescribeRate = 48000.0;
constexpr int kDescribeChannels = 2;

// CLI11 fills this through the shared pointer made in SetUpDescribe, and it is read only when the
// subcommand's callback runs. With json false, the text layout is printed.
struct DescribeArgs {
  std::string modulePath;
  bool json = false;
};

// One row of the label table: it gives a property id a readable name and says how its value is
// shown. No row sets both flags, and PropertyValueText checks isCode first.
struct PropertyName {
  int32_t id;
  const char* name;
  bool isCode;   // a four-character code
  bool isFormat; // a stem format
};

// Only these properties have a label. Any other id on a component prints as "?" in text and as an
// empty name in JSON, with its value as a plain signed decimal.
constexpr PropertyName kPropertyNames[] = {
    {AAX_eProperty_ManufacturerID, "manufacturer code", true, false},
    {AAX_eProperty_ProductID, "product code", true, false},
    {AAX_eProperty_PlugInID_Native, "native type code", true, false},
    {AAX_eProperty_PlugInID_AudioSuite, "AudioSuite type code", true, false},
    {AAX_eProperty_InputStemFormat, "input stem format", false, true},
    {AAX_eProperty_OutputStemFormat, "output stem format", false, true},
    {AAX_eProperty_LatencyContribution, "latency contribution, samples", false, false},
    {AAX_eProperty_CanBypass, "can bypass", false, false},
    {AAX_eProperty_Option300, "option 300", false, false},
    {AAX_eProperty_UsesTransport, "uses transport", false, false},
};

// A linear search of the small table that returns the first row whose id matches, or null when the
// id is not listed.
const PropertyName* FindProperty(int32_t id) {
  for (const PropertyName& p : kPropertyNames)
    if (p.id == id) return &p;
  return nullptr;
}

// Codes print as four characters, and stem formats as hex plus the channel count the AAX macro
// takes from the format word. Any other value prints in signed decimal, so an unlabelled id with
// value -1 prints "-1".
std::string PropertyValueText(int32_t id, int32_t value) {
  const PropertyName* p = FindProperty(id);
  if (p && p->isCode) return hostkit::FourCharText(static_cast<uint32_t>(value));
  if (p && p->isFormat) {
    // The value is cast to unsigned so the macro works on the raw 32-bit word rather than a
    // sign-extended int. A count of 1 gets the singular "channel".
    const int32_t n = AAX_STEM_FORMAT_CHANNEL_COUNT(static_cast<uint32_t>(value));
    return hostkit::HexText(static_cast<uint32_t>(value)) + " (" + std::to_string(n) +
           (n == 1 ? " channel)" : " channels)");
  }
  return std::to_string(value);
}

// The top 16 bits are the major number, then one byte each for minor and patch: 0x00010203 gives
// "1.2.3". A major number above 255 is printed whole.
std::string VersionText(uint32_t version) {
  return std::to_string(version >> 16) + "." + std::to_string((version >> 8) & 0xFF) + "." +
         std::to_string(version & 0xFF);
}

// Any value type other than bool and int32, including ones this switch does not name, is shown as
// "double".
const char* KindText(AAX_EParameterValueType kind) {
  switch (kind) {
  case AAX_eParameterValueType_Bool:
    return "bool";
  case AAX_eParameterValueType_Int32:
    return "int";
  default:
    return "double";
  }
}

// Every type other than discrete is reported as continuous.
const char* TypeText(AAX_EParameterType type) {
  return type == AAX_eParameterType_Discrete ? "discrete" : "continuous";
}

// Holds a parameter's host-side facts, read once so that the text and JSON printers show the same
// values. text is whatever GetValueString wrote right after the instance was opened.
struct ParamRow {
  std::string identifier, name, kind, type, text;
  double defaultValue, normalizedDefault;
  uint32_t steps;
  bool automatable;
};

// Walks host indices from 0 to count-1, skipping any index whose parameter is null. If
// GetNumberOfParameters leaves count at 0, the result is empty.
std::vector<ParamRow> ParamRows(AAX_IEffectParameters& params) {
  std::vector<ParamRow> rows;
  int32_t count = 0;
  params.GetNumberOfParameters(&count);
  for (int32_t i = 0; i < count; ++i) {
    const AAX_IParameter* p = params.GetParameterByIndex(i);
    if (!p) continue;
    // The buffer starts empty, so a call that writes nothing leaves "" in the row.
    char text[64] = "";
    p->GetValueString(text, sizeof text);
    rows.push_back({p->Identifier(), p->Name(), KindText(p->GetValueType()), TypeText(p->GetType()),
                    text, p->GetDefaultValue(), p->GetNormalizedDefaultValue(),
                    p->GetNumberOfSteps(), p->Automatable() != 0});
  }
  return rows;
}

// Repeats the package facts (manufacturer, package names, version) under each effect. The
// parameter list follows once, after all effects.
void PrintText(const hostkit::ModuleDescriptionData& d, const std::vector<ParamRow>& params) {
  for (const hostkit::ModuleEffect& e : d.effects) {
    std::printf("effect %s\n", e.id.c_str());
    for (const std::string& name : e.names)
      std::printf("  name: %s\n", name.c_str());
    for (uint32_t category : e.categories)
      std::printf("  category: %s\n", hostkit::HexText(category, 2).c_str());
    std::printf("  manufacturer: %s\n", d.manufacturerName.c_str());
    for (const std::string& name : d.packageNames)
      std::printf("  package: %s\n", name.c_str());
    std::printf("  package version: %s (%s)\n", VersionText(d.packageVersion).c_str(),
                hostkit::HexText(d.packageVersion).c_str());
    // Lists each create procedure id, and labels the two whose role the host knows.
    for (const auto& [id, proc] : e.procs)
      std::printf("  create procedure %d%s\n", id,
                  id == kAAX_ProcPtrID_Create_EffectParameters ? ": instance"
                  : id == kAAX_ProcPtrID_Create_EffectGUI      ? ": view object"
                                                               : "");
    // Components are numbered from 1 within each effect.
    int n = 0;
    for (const hostkit::ModuleComponent& c : e.components) {
      // The component line repeats the input stem format from the property list, so the format is
      // visible without reading the properties in full.
      std::printf("  component %d: input stem format %s\n", ++n,
                  PropertyValueText(AAX_eProperty_InputStemFormat,
                                    c.Property(AAX_eProperty_InputStemFormat))
                      .c_str());
      std::printf("    render-context fields, in order:\n");
      for (const hostkit::ModuleField& f : c.fields) {
        std::printf("      %2d  %s", f.index, hostkit::FieldKindName(f.kind));
        // Size is shown only for private data and data-in ports, and port type only for ports.
        // Name, node type and mask are shown only for MIDI nodes, so other kinds show just index
        // and kind.
        if (f.kind == hostkit::ModuleField::Kind::PrivateData ||
            f.kind == hostkit::ModuleField::Kind::DataInPort)
          std::printf(", %d bytes", f.size);
        if (f.kind == hostkit::ModuleField::Kind::DataInPort)
          std::printf(", port type %d", f.portType);
        if (f.kind == hostkit::ModuleField::Kind::MIDINode)
          std::printf(" \"%s\", type %d, mask %s", f.name.c_str(), f.nodeType,
                      hostkit::HexText(f.channelMask, 4).c_str());
        std::printf("\n");
      }
      std::printf("    properties, in order:\n");
      for (const auto& [id, value] : c.properties) {
        const PropertyName* p = FindProperty(id);
        std::printf("      %3d  %s: %s\n", id, p ? p->name : "?",
                    PropertyValueText(id, value).c_str());
      }
      // Prints "native, with others" when the component has a process procedure and also other
      // procedures.
      std::printf("    process procedure: %s\n",
                  c.processProc ? (c.otherProcs ? "native, with others" : "native") : "none");
    }
  }
  std::printf("parameters of a new instance (host index, identifier, name, kind, default, "
              "normalized default, steps, type, automatable, text at the default):\n");
  // Rows are numbered from 0 in the order they were collected.
  int index = 0;
  for (const ParamRow& p : params)
    std::printf("  %d  \"%s\"  %s  %s  %s  %s  %u  %s  %s  \"%s\"\n", index++, p.identifier.c_str(),
                p.name.c_str(), p.kind.c_str(), FormatNumber(p.defaultValue).c_str(),
                FormatNumber(p.normalizedDefault).c_str(), p.steps, p.type.c_str(),
                p.automatable ? "automatable" : "not automatable", p.text.c_str());
}

// Follows the text layout but also gives private data its options. channelMask is a plain number
// here instead of four-digit hex text.
Json FieldJson(const hostkit::ModuleField& f) {
  using Kind = hostkit::ModuleField::Kind;
  Json field{{"index", f.index}, {"kind", hostkit::FieldKindName(f.kind)}};
  if (f.kind == Kind::PrivateData || f.kind == Kind::DataInPort) field["size"] = f.size;
  if (f.kind == Kind::PrivateData) field["options"] = f.options;
  if (f.kind == Kind::DataInPort) field["portType"] = f.portType;
  if (f.kind == Kind::MIDINode) {
    field["name"] = f.name;
    field["nodeType"] = f.nodeType;
    field["channelMask"] = f.channelMask;
  }
  return field;
}

// Properties keep the component's order, and an unlabelled id gets an empty name. Only whether a
// process procedure exists is reported; otherProcs does not appear.
Json ComponentJson(const hostkit::ModuleComponent& c) {
  Json fields = Json::array(), properties = Json::array();
  for (const hostkit::ModuleField& f : c.fields)
    fields.push_back(FieldJson(f));
  for (const auto& [id, value] : c.properties) {
    const PropertyName* name = FindProperty(id);
    properties.push_back({{"id", id},
                          {"name", name ? name->name : ""},
                          {"value", value},
                          {"text", PropertyValueText(id, value)}});
  }
  return {{"fields", fields},
          {"properties", properties},
          {"processProcedure", static_cast<bool>(c.processProc)}};
}

// Create procedures are listed as bare ids, without the labels the text form adds.
Json EffectJson(const hostkit::ModuleEffect& e) {
  Json procs = Json::array(), components = Json::array();
  for (const auto& entry : e.procs)
    procs.push_back(entry.first);
  for (const hostkit::ModuleComponent& c : e.components)
    components.push_back(ComponentJson(c));
  return {{"id", e.id},
          {"names", e.names},
          {"categories", e.categories},
          {"createProcedures", procs},
          {"components", components}};
}

// Unlike the text form, the package facts appear once at the top level, and packageVersion is the
// raw number rather than dotted text.
void PrintDescriptionJson(const std::string& modulePath, const hostkit::ModuleDescriptionData& d,
                          const std::vector<ParamRow>& params) {
  Json effects = Json::array(), parameters = Json::array();
  for (const hostkit::ModuleEffect& e : d.effects)
    effects.push_back(EffectJson(e));
  for (const ParamRow& p : params)
    parameters.push_back({{"identifier", p.identifier},
                          {"name", p.name},
                          {"kind", p.kind},
                          {"default", p.defaultValue},
                          {"normalizedDefault", p.normalizedDefault},
                          {"steps", p.steps},
                          {"type", p.type},
                          {"automatable", p.automatable},
                          {"text", p.text}});
  PrintJson({{"module", modulePath},
             {"manufacturer", d.manufacturerName},
             {"packageNames", d.packageNames},
             {"packageVersion", d.packageVersion},
             {"effects", effects},
             {"parameters", parameters}});
}

// Opens one instance at 48 kHz stereo. If that fails, Fail reports the error and nothing is
// printed. The description is read from the instance's connection while the instance is still in
// scope.
void Describe(const DescribeArgs& args) {
  hostkit::ModuleInstance host(args.modulePath);
  std::string error;
  if (!host.Open(kDescribeRate, kDescribeChannels, error)) return Fail(error);
  const std::vector<ParamRow> params = ParamRows(host.Params());
  if (args.json)
    PrintDescriptionJson(host.ModulePath(), host.Connection().Description(), params);
  else
    PrintText(host.Connection().Description(), params);
}

} // namespace

// args is shared between the options, which write into it while parsing, and the callback, which
// keeps it alive after this function returns.
void SetUpDescribe(CLI::App& app) {
  auto args = std::make_shared<DescribeArgs>();
  CLI::App* cmd = app.add_subcommand("describe", "What a host learns from the plug-in module");
  cmd->add_flag("--json", args->json, "print JSON instead of text");
  AddModuleOption(*cmd, args->modulePath);
  cmd->callback([args] { Describe(*args); });
}

} // namespace velmtool
