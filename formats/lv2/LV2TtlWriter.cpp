/*
 * Produces the bundle's Turtle text from the configuration record and a parameter table.
 * VariantsOf parses the channel-I/O string into one variant per channel configuration, null when
 * none fits, and the three public writers walk that list. WriteManifest and WritePresetList skip
 * null entries, while WritePluginDescription stops with false at one. Each plug-in lists one
 * control port per parameter, indexed by parameter index, then its audio ports. Variants with more
 * than one channel also get a stereo input and output port group.
 */
#include "LV2TtlWriter.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "IPlugProcessor.h"
#include "LV2PortLayout.h"
#include "LV2PresetWriter.h"
#include "LV2TurtleDecimal.h"
#include "PlugIdentity.h"

namespace velmlv2 {

namespace {

// These are all the prefixes the plug-in description uses. The manifest and presets.ttl declare
// their own smaller sets.
constexpr const char kPrefixes[] = R"(@prefix doap:  <http://usefulinc.com/ns/doap#> .
@prefix foaf:  <http://xmlns.com/foaf/0.1/> .
@prefix idpy:  <http://harrisonconsoles.com/lv2/inlinedisplay#> .
@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .
@prefix opts:  <http://lv2plug.in/ns/ext/options#> .
@prefix pg:    <http://lv2plug.in/ns/ext/port-groups#> .
@prefix rdf:   <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .
@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .
@prefix state: <http://lv2plug.in/ns/ext/state#> .
@prefix ui:    <http://lv2plug.in/ns/extensions/ui#> .
@prefix units: <http://lv2plug.in/ns/extensions/units#> .
@prefix urid:  <http://lv2plug.in/ns/ext/urid#> .

)";

/** A parameter label and the LV2 unit that says the same. */
struct UnitEntry {
  const char* label;
  const char* unit;
};
// Labels must match exactly. Any other label gets no units:unit line.
constexpr UnitEntry kUnits[] = {{"%", "units:pc"}, {"dB", "units:db"}};

const char* UnitFor(const char* label) {
  for (const UnitEntry& entry : kUnits)
    if (std::strcmp(entry.label, label) == 0) return entry.unit;
  return nullptr;
}

// Rounds to nearest with halves away from zero: 2.5 gives "3", and -0.4 gives "0".
std::string Integer(double value) {
  return std::to_string(static_cast<long long>(std::lround(value)));
}

/** A Turtle string literal. */
std::string Quoted(const char* text) {
  // Escapes only the double quote and the backslash, each with a backslash: input a"b becomes
  // "a\"b".
  std::string s = "\"";
  for (const char* c = text; *c; ++c) {
    if (*c == '"' || *c == '\\') s += '\\';
    s += *c;
  }
  return s + "\"";
}

// The URI is the bundle's URI base plus the variant key and _in or _out, so each variant's groups
// are distinct.
std::string GroupURI(const plugid::Variant& variant, bool input) {
  return std::string(plugid::kLV2URIBase) + "#" + variant.key + (input ? "_in" : "_out");
}

void WriteControlPort(std::ostream& out, const iplug::IParam& param, int paramIdx) {
  // Integer parameters write their default and range as whole numbers, others as Turtle decimals
  // with a point.
  const bool isInt = param.Type() == iplug::IParam::kTypeInt;
  const auto number = [isInt](double v) { return isInt ? Integer(v) : TurtleDecimal(v); };
  out << "    [\n"
      << "      a lv2:InputPort , lv2:ControlPort ;\n"
      << "      lv2:index " << paramIdx << " ;\n"
      << "      lv2:symbol " << Quoted(plugid::kParamSymbols[paramIdx]) << " ;\n"
      << "      lv2:name "
      << Quoted(paramIdx == plugid::kEngageParam ? plugid::kEngageTitle : param.GetName()) << " ;\n"
      << "      rdfs:comment " << Quoted(plugid::kParamComments[paramIdx]) << " ;\n"
      << "      lv2:default " << number(param.GetDefault()) << " ;\n"
      << "      lv2:minimum " << number(param.GetMin()) << " ;\n"
      << "      lv2:maximum " << number(param.GetMax());
  if (const char* unit = UnitFor(param.GetLabel())) out << " ;\n      units:unit " << unit;
  if (isInt) {
    out << " ;\n      lv2:portProperty lv2:integer";
    // Only an integer parameter running exactly from 0 to 1 is marked toggled. Of those, only the
    // engage parameter gets labelled scale points for 0 and 1.
    const bool toggle = param.GetMin() == 0.0 && param.GetMax() == 1.0;
    if (toggle) out << " , lv2:toggled";
    if (toggle && paramIdx == plugid::kEngageParam) {
      out << " ;\n      lv2:scalePoint";
      for (int v = 0; v <= 1; ++v)
        out << (v ? " ," : "") << " [ rdfs:label " << Quoted(plugid::kEngageTexts[v])
            << " ; rdf:value " << v << " ]";
    }
  }
  out << "\n    ]";
}

void WriteAudioPort(std::ostream& out, const plugid::Variant& variant, int nParams, uint32_t i) {
  const plugid::LV2AudioPort& port = variant.lv2AudioPorts[i];
  const Side side = SideOf(variant, port);
  out << "    [\n"
      << "      a " << (port.input ? "lv2:InputPort" : "lv2:OutputPort") << " , lv2:AudioPort ;\n"
      << "      lv2:index " << AudioPortIndex(nParams, i) << " ;\n"
      << "      lv2:symbol " << Quoted(port.symbol) << " ;\n"
      << "      lv2:name " << Quoted(port.name);
  // Mono ports get neither a group nor a designation.
  if (side != Side::Mono)
    out << " ;\n      pg:group <" << GroupURI(variant, port.input) << "> ;\n"
        << "      lv2:designation " << (side == Side::Left ? "pg:left" : "pg:right");
  out << "\n    ]";
}

void WritePlugin(std::ostream& out, const iplug::Config& config,
                 const iplug::IEditorDelegate& params, const plugid::Variant& variant) {
  const int version = config.vendorVersion;
  // Bits 8–15 of vendorVersion are the minor version and bits 0–7 the micro version, so 0x010203
  // gives minor 2 and micro 3. Higher bits are not written.
  const int minor = (version >> 8) & 0xFF;
  const int micro = version & 0xFF;
  const bool grouped = variant.nChannels > 1;

  out << "<" << variant.lv2URI << ">\n"
      << "  a lv2:Plugin , " << plugid::kLV2PluginClass << " , doap:Project ;\n"
      << "  doap:name " << Quoted(variant.name) << " ;\n"
      << "  doap:maintainer [ foaf:name " << Quoted(config.mfrName) << " ] ;\n"
      << "  doap:license <" << plugid::kLicenseURI << "> ;\n"
      << "  rdfs:comment " << Quoted(plugid::kDescription) << " ;\n"
      << "  lv2:minorVersion " << minor << " ;\n"
      << "  lv2:microVersion " << micro << " ;\n"
      << "  lv2:optionalFeature lv2:hardRTCapable , urid:map , opts:options , idpy:queue_draw ;\n"
      << "  lv2:extensionData state:interface , idpy:interface ;\n"
      << "  ui:ui <" << plugid::kLV2UIURI << "> ;\n";
  if (grouped)
    out << "  pg:mainInput <" << GroupURI(variant, true) << "> ;\n"
        << "  pg:mainOutput <" << GroupURI(variant, false) << "> ;\n";
  out << "  lv2:port\n";
  // Each control port is followed by a comma because audio ports follow. The last audio port ends
  // the statement with a full stop.
  for (int p = 0; p < params.NParams(); ++p) {
    WriteControlPort(out, *params.GetParam(p), p);
    out << " ,\n";
  }
  const size_t nAudioPorts = variant.lv2AudioPorts.size();
  for (uint32_t i = 0; i < nAudioPorts; ++i) {
    WriteAudioPort(out, variant, params.NParams(), i);
    out << (i + 1 < nAudioPorts ? " ,\n" : " .\n\n");
  }

  // Defines the groups that pg:mainInput, pg:mainOutput and the audio ports refer to, after the
  // plug-in statement.
  if (grouped)
    for (const bool input : {true, false})
      out << "<" << GroupURI(variant, input) << ">\n"
          << "  a pg:StereoGroup , " << (input ? "pg:InputGroup" : "pg:OutputGroup") << " ;\n"
          << "  lv2:symbol \"" << variant.key << (input ? "_in" : "_out") << "\" ;\n"
          << "  rdfs:label \"" << (input ? "Input" : "Output") << "\" .\n\n";
}

void WriteUI(std::ostream& out) {
  out << "<" << plugid::kLV2UIURI << ">\n"
      << "  a ui:X11UI ;\n"
      << "  lv2:requiredFeature ui:idleInterface ;\n"
      << "  lv2:optionalFeature ui:parent , ui:resize , ui:touch , urid:map , opts:options ;\n"
      << "  lv2:extensionData ui:idleInterface ;\n"
      << "  opts:supportedOption ui:scaleFactor .\n";
}

/** The variant serving a channel configuration, or null. */
const plugid::Variant* VariantFor(const iplug::IOConfig& io) {
  // Only configurations with as many inputs as outputs map to a variant. Two in and two out gives
  // the two-channel variant if one exists; one in and two out gives null.
  if (io.NInChans() != io.NOutChans()) return nullptr;
  return plugid::VariantWithChannels(io.NInChans());
}

std::vector<const plugid::Variant*> VariantsOf(const iplug::Config& config) {
  std::vector<iplug::IOConfig> ios;
  int nIn = 0, nOut = 0, nInBuses = 0, nOutBuses = 0;
  // The parser fills the channel and bus counts too, but only the list of configurations is used.
  iplug::IPlugProcessor::ParseChannelIOStr(config.channelIOStr, ios, nIn, nOut, nInBuses,
                                           nOutBuses);
  std::vector<const plugid::Variant*> variants;
  variants.reserve(ios.size());
  for (const iplug::IOConfig& io : ios)
    variants.push_back(VariantFor(io));
  return variants;
}

/** Every plug-in of the bundle, for its presets. */
std::vector<PresetPlugin> PresetPlugins(const iplug::Config& config) {
  std::vector<PresetPlugin> plugins;
  // Configurations without a variant are skipped, as in the manifest.
  for (const plugid::Variant* variant : VariantsOf(config))
    if (variant) plugins.push_back({variant->lv2URI, variant->key});
  return plugins;
}

} // namespace

void WriteManifest(std::ostream& out, const iplug::Config& config) {
  out << "@prefix lv2:  <http://lv2plug.in/ns/lv2core#> .\n"
      << "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
      << "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
      << "@prefix ui:   <http://lv2plug.in/ns/extensions/ui#> .\n\n";
  for (const plugid::Variant* variant : VariantsOf(config)) {
    if (!variant) continue;
    out << "<" << variant->lv2URI << ">\n"
        << "  a lv2:Plugin ;\n"
        << "  lv2:binary <" << plugid::kLV2DSPBinary << "> ;\n"
        << "  rdfs:seeAlso <" << plugid::kLV2PluginTtl << "> .\n\n";
  }
  out << "<" << plugid::kLV2UIURI << ">\n"
      << "  a ui:X11UI ;\n"
      << "  ui:binary <" << plugid::kLV2UIBinary << "> ;\n"
      << "  rdfs:seeAlso <" << plugid::kLV2PluginTtl << "> .\n";
  // The preset entries rely on the lv2, pset and rdfs prefixes declared at the top of the
  // manifest.
  WritePresetManifest(out, plugid::kLV2URIBase, PresetPlugins(config));
}

void WritePresetList(std::ostream& out, const iplug::Config& config) {
  // Port values are keyed by kParamSymbols in parameter index order, the symbols the control ports
  // carry.
  WritePresets(out, plugid::kLV2URIBase, PresetPlugins(config), plugid::kParamSymbols);
}

bool WritePluginDescription(std::ostream& out, const iplug::Config& config,
                            const iplug::IEditorDelegate& params) {
  out << kPrefixes;
  // The inline display extension ships no vocabulary of its own: say what its terms are.
  out << "idpy:interface a lv2:ExtensionData .\n"
      << "idpy:queue_draw a lv2:Feature .\n\n";
  for (const plugid::Variant* variant : VariantsOf(config)) {
    // A configuration without a variant ends with false after any plug-ins already written, and
    // the editor is not written.
    if (!variant) return false;
    WritePlugin(out, config, params, *variant);
  }
  WriteUI(out);
  return true;
}

} // namespace velmlv2
