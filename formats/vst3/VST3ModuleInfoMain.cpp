// Writes the bundle's Contents/Resources/moduleinfo.json: what a host may read instead of
// loading the module (the factory's vendor and every class with its id and categories).

#include <cstdio>
#include <fstream>
#include <string>

#include "PlugIdentity.h"
#include "VST3ClassText.h"

namespace {

// The same SDK string the factory's class infos report, so this file agrees with a loaded module.
constexpr const char kSDKVersion[] = "VST 3.7.7";

// Writes one class object; `last` drops the trailing comma so the array stays valid JSON.
void WriteClass(std::ofstream& out, const plugid::ClassID& id, const char* category,
                const char* name, const char* subCategories, bool last) {
  out << "    {\n"
      << "      \"CID\": \"" << velmvst3::ClassIDText(id) << "\",\n"
      << "      \"Category\": \"" << category << "\",\n"
      << "      \"Name\": \"" << name << "\",\n"
      << "      \"Vendor\": \"" << plugid::kMaker << "\",\n"
      << "      \"Version\": \"" << plugid::kVersion << "\",\n"
      << "      \"SDKVersion\": \"" << kSDKVersion << "\",\n"
      << "      \"Sub Categories\": [";
  // An empty list gives []; otherwise each '|'-separated part becomes one string: "Fx|Distortion"
  // gives "Fx", "Distortion".
  if (*subCategories) {
    std::string rest = subCategories;
    for (size_t start = 0;;) {
      const size_t bar = rest.find('|', start);
      // When bar is npos, the length npos - start still reaches past the end, so substr takes the
      // rest.
      out << "\"" << rest.substr(start, bar - start) << "\"";
      if (bar == std::string::npos) break;
      out << ", ";
      start = bar + 1;
    }
  }
  out << "],\n"
      << "      \"Class Flags\": 0,\n"
      << "      \"Cardinality\": 2147483647,\n"
      << "      \"Snapshots\": []\n"
      << "    }" << (last ? "\n" : ",\n");
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s MODULE_NAME OUTPUT.json\n", argv[0]);
    // Exit code 2 for wrong usage, 1 for a failed write.
    return 2;
  }
  // Written beside the target and then renamed over it, so a failed run leaves no half-written
  // output.
  const std::string tmp = std::string(argv[2]) + ".tmp";
  std::ofstream out(tmp);
  out << "{\n"
      << "  \"Name\": \"" << argv[1] << "\",\n"
      << "  \"Version\": \"" << plugid::kVersion << "\",\n"
      << "  \"Factory Info\": {\n"
      << "    \"Vendor\": \"" << plugid::kMaker << "\",\n"
      << "    \"URL\": \"" << plugid::kMakerURL << "\",\n"
      << "    \"E-Mail\": \"" << plugid::kMakerEmail << "\",\n"
      << "    \"Flags\": {\n"
      << "      \"Unicode\": true,\n"
      << "      \"Classes Discardable\": false,\n"
      << "      \"Component Non Discardable\": false\n"
      << "    }\n"
      << "  },\n"
      << "  \"Compatibility\": [],\n"
      << "  \"Classes\": [\n";
  for (int i = 0; i < plugid::kNumVariants; ++i) {
    const plugid::Variant& v = plugid::kVariants[i];
    WriteClass(out, v.vst3Component, "Audio Module Class", v.name, plugid::kVST3SubCategories,
               false);
    // The controller class has no sub-categories; the last class closes the array without a comma.
    WriteClass(out, v.vst3Controller, "Component Controller Class", v.name, "",
               i + 1 == plugid::kNumVariants);
  }
  out << "  ]\n}\n";
  out.close();
  // close() flushes, so the stream's state covers every write; on failure the temporary goes and
  // the target stays as it was.
  if (!out || std::rename(tmp.c_str(), argv[2]) != 0) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    std::remove(tmp.c_str());
    return 1;
  }
  return 0;
}
