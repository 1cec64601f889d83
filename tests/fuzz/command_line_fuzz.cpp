// Fuzzes velm's command line: one argument per line of the input, parsed by the program's own
// command set (stopped before the commands' work, so nothing is loaded or written), then every
// argument through the number readers the commands use.

#include <cmath>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "Commands.h"
#include "NumberText.h"
#include "ParamOptions.h"

namespace {

constexpr size_t kMaxArgs = 32;

std::vector<std::string> SplitLines(const uint8_t* data, size_t size) {
  std::vector<std::string> args{"velm"};
  std::string current;
  for (size_t i = 0; i < size && args.size() < kMaxArgs; ++i) {
    if (data[i] == '\n') {
      args.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  if (!current.empty() && args.size() < kMaxArgs) args.push_back(current);
  return args;
}

template <typename Setup>
void Parse(const std::vector<std::string>& args, Setup setup) {
  CLI::App app{"velm"};
  setup(app);
  std::vector<const char*> argv;
  for (const std::string& a : args)
    argv.push_back(a.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::Error&) {
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> args = SplitLines(data, size);

  Parse(args, [](CLI::App& app) {
    app.require_subcommand(1);
    velmtool::SetUpCommands(app);
    // Parsed, then stopped before the command's work: its callback keeps what its options
    // point into, so it stays in place.
    for (CLI::App* command : app.get_subcommands({}))
      command->parse_complete_callback([] { throw CLI::Success(); });
  });

  // The parameter options and their check, as every command that runs the plug-in has them (the
  // options point into their command, which must still exist for the check).
  velmtool::ParamOptions params;
  std::string error;
  Parse(args, [&params, &error](CLI::App& app) {
    app.allow_extras();
    params.AddTo(app);
    app.callback([&params, &error] { (void)params.Check(error); });
  });

  for (const std::string& a : args) {
    double number = 0.0;
    if (velmtool::ParseNumber(a, number)) {
      // Finite, and its shortest text reads back as the same number.
      double again = 0.0;
      if (!std::isfinite(number) || !velmtool::ParseNumber(velmtool::FormatNumber(number), again) ||
          again != number)
        __builtin_trap();
    }
    int whole = 0;
    (void)velmtool::ParseWholeNumber(a, whole);
  }
  return 0;
}
