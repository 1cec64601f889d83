// Fuzzes where velm's outputs go: a batch's output folder, format and inputs (one per line, any
// bytes) through the batch plan, the container rules and the output files, in a scratch folder
// that holds a file, links to it and a FIFO. Beyond sanitizer reports it checks the plan's
// promises: every output lies directly in the output folder with the format's extension; no two
// rendered inputs share an output; no rendered output is one of the inputs; and an output that is
// to be kept is never replaced, also when a file appears at its path before it is committed.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "BatchRender.h"
#include "OutputFile.h"
#include "OutputFormat.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxLines = 16;
constexpr velmtool::Container kContainers[] = {
    velmtool::Container::kWav, velmtool::Container::kFlac, velmtool::Container::kAiff};

const std::string& Scratch() {
  static const std::string dir = [] {
    char name[] = "/tmp/velm-fuzz-plan.XXXXXX";
    const std::string path = mkdtemp(name) ? name : "/tmp/velm-fuzz-plan";
    const auto at = [&path](const char* n) { return path + "/" + n; };
    close(open(at("a.wav").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    link(at("a.wav").c_str(), at("hard.wav").c_str());
    symlink("a.wav", at("soft.wav").c_str());
    symlink("missing.wav", at("dangling.wav").c_str());
    mkfifo(at("fifo.wav").c_str(), 0600);
    fs::create_directories(at("out/sub"));
    return path;
  }();
  return dir;
}

std::vector<std::string> Lines(const uint8_t* data, size_t size) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < size && lines.size() <= kMaxLines; ++i) {
    if (data[i] == '\n')
      lines.emplace_back();
    else if (data[i] != '\0')
      lines.back().push_back(static_cast<char>(data[i]));
  }
  return lines;
}

// Keeps the output folder inside the scratch folder: the plan is fuzzed, not the file system.
std::string OutDir(const std::string& line) {
  if (line.empty() || line.starts_with("/") || line.find("..") != std::string::npos)
    return Scratch() + "/out";
  return Scratch() + "/" + line;
}

void Check(bool promise) {
  if (!promise) __builtin_trap();
}

} // namespace

using velmtool::Container;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = Lines(data, size);
  const std::string flags = lines[0];
  velmtool::BatchSettings batch;
  batch.container = kContainers[flags.empty() ? 0 : static_cast<unsigned char>(flags[0]) % 3];
  batch.force = flags.size() > 1 && flags[1] % 2;
  batch.outDir = OutDir(lines.size() > 1 ? lines[1] : "");
  std::vector<std::string> inputs;
  for (size_t i = 2; i < lines.size(); ++i)
    inputs.push_back(lines[i].starts_with("/") || lines[i] == velmtool::kStdioPath
                         ? lines[i]
                         : Scratch() + "/" + lines[i]);

  const std::vector<velmtool::BatchFile> plan = velmtool::PlanBatch(inputs, batch);
  Check(plan.size() == inputs.size());
  const std::string extension = std::string(".") + velmtool::ExtensionOf(batch.container);
  std::set<std::string> rendered;
  // A folder named with a trailing slash ("out/", as users type it) gets no second one.
  const std::string folder = batch.outDir.ends_with('/') ? batch.outDir : batch.outDir + "/";
  for (const velmtool::BatchFile& file : plan) {
    Check(file.outPath.starts_with(folder));
    const std::string name = file.outPath.substr(folder.size());
    Check(name.find('/') == std::string::npos && name.ends_with(extension));
    Container container = Container::kWav;
    std::string error;
    Check(velmtool::ContainerForPath(file.outPath, container, error));
    Check(velmtool::ExtensionOf(container) == extension.substr(1));
    if (!file.refusal.empty()) continue;
    Check(rendered.insert(file.outPath).second);
    Check(velmtool::CheckOutputsDistinct(inputs, {file.outPath}, error));

    // Kept outputs: opened only where nothing is, committed only where nothing appeared.
    if (batch.force || name.size() > 200) continue;
    velmtool::OutputFile output;
    if (!output.Open(file.outPath, error, "", velmtool::Existing::kKeep)) continue;
    Check(output.WriteAll("new", 3, error));
    const bool appears = name.size() % 2 == 0;
    if (appears) close(open(file.outPath.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
    const bool committed = output.Commit(error);
    struct stat st {};
    Check(stat(file.outPath.c_str(), &st) == 0 && committed != appears &&
          st.st_size == (appears ? 0 : 3));
    unlink(file.outPath.c_str());
  }
  return 0;
}
