/*
 * Builds what a host should read from the module: the render-context field list, each component's
 * properties, the host-side parameter list and the default values. The parameter list and defaults
 * are derived from kParamTable, so a change to the table changes what is expected. The fields are
 * fixed, and the properties vary only by the component's stem format and IDs.
 */
#include "ExpectedDescription.h"

#include <cstdio>

#include "AAX_Properties.h"
#include "AAX_RenderContext.h"
#include "ParamIdentifier.h"

namespace hostkit::expected {

namespace {

// Unused fields of a component hold 4-byte placeholders.
constexpr int32_t kPlaceholderBytes = 4;

// Starts from the kind alone and sets index and size; every other member keeps its default.
ModuleField Field(ModuleField::Kind kind, AAX_CFieldIndex index, int32_t size = 0) {
  ModuleField field{kind};
  field.index = index;
  field.size = size;
  return field;
}

} // namespace

std::vector<ModuleField> Fields() {
  using K = ModuleField::Kind;
  // The list is in declaration order, not index order: indices 6, 4 and 5 come first, and the
  // audio fields 0 to 3 come after the placeholders.
  std::vector<ModuleField> fields = {Field(K::PrivateData, 6, kPlaceholderBytes),
                                     Field(K::PrivateData, 4, kPlaceholderBytes),
                                     Field(K::PrivateData, 5, kPlaceholderBytes)};
  ModuleField transport = Field(K::MIDINode, 7);
  transport.nodeType = AAX_eMIDINodeType_Transport;
  transport.name = "Transport";
  transport.channelMask = 0xFFFF;
  fields.push_back(transport);
  // Fifteen placeholders, indices 8 through 22.
  for (AAX_CFieldIndex i = 8; i <= 22; ++i)
    fields.push_back(Field(K::PrivateData, i, kPlaceholderBytes));
  fields.push_back(Field(K::AudioIn, 0));
  fields.push_back(Field(K::AudioOut, 1));
  fields.push_back(Field(K::BufferLength, 2));
  fields.push_back(Field(K::Clock, 3));
  fields.push_back(Field(K::PrivateData, 24, kPlaceholderBytes));
  fields.push_back(Field(K::PrivateData, 23, 8)); // the instance's address
  ModuleField stateNumber = Field(K::DataInPort, 25, 8);
  stateNumber.portType = 1;
  fields.push_back(stateNumber);
  return fields;
}

std::vector<std::pair<int32_t, int32_t>> Properties(const Component& component) {
  // The cast keeps the bit pattern, so IDs and stem formats compare directly with the module's
  // int32 property values.
  auto value = [](uint32_t v) { return static_cast<int32_t>(v); };
  return {{AAX_eProperty_LatencyContribution, 0},
          {AAX_eProperty_InputStemFormat, value(component.stemFormat)},
          {AAX_eProperty_OutputStemFormat, value(component.stemFormat)},
          {AAX_eProperty_CanBypass, 1},
          {AAX_eProperty_Option300, 1},
          {AAX_eProperty_UsesTransport, 1},
          {AAX_eProperty_ManufacturerID, value(kManufacturerID)},
          {AAX_eProperty_ProductID, value(kProductID)},
          {AAX_eProperty_PlugInID_Native, value(component.nativeID)},
          {AAX_eProperty_PlugInID_AudioSuite, value(component.audioSuiteID)}};
}

const std::vector<Parameter>& Parameters() {
  // Built on the first call and shared by every later one; C++ runs this initialiser only once,
  // even when threads race to it.
  static const std::vector<Parameter> parameters = [] {
    std::vector<Parameter> list = {{"", "Master Bypass", AAX_eParameterValueType_Bool, 0, 1, 0, 0.0,
                                    2, AAX_eParameterType_Discrete, "bypass"}};
    for (int i = 0; i < kNumParams; ++i) {
      const ParamSpec& spec = kParamTable[i];
      const bool whole = spec.kind == ParamKind::Int;
      char text[32];
      // Shown with two decimals and the label; whole-number parameters as integers.
      if (whole)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(spec.defaultValue));
      else
        std::snprintf(text, sizeof text, "%.2f%s", spec.defaultValue, spec.label);
      list.push_back({ParamIdentifier(i), spec.name,
                      whole ? AAX_eParameterValueType_Int32 : AAX_eParameterValueType_Double,
                      spec.minValue, spec.maxValue, spec.defaultValue,
                      (spec.defaultValue - spec.minValue) / (spec.maxValue - spec.minValue),
                      kContinuousSteps, AAX_eParameterType_Continuous, text});
    }
    return list;
  }();
  return parameters;
}

std::vector<double> DefaultValues() {
  std::vector<double> values;
  // Kept in table order, so entry i lines up with ChunkValue(state, i).
  for (const ParamSpec& spec : kParamTable)
    values.push_back(spec.defaultValue);
  return values;
}

} // namespace hostkit::expected
