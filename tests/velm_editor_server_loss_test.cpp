// velm editor when the X server goes away: the window and the module's view close without
// ending the program, the state is saved, and one line says what happened (exit status 1).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Subprocess.h"
#include "ViewProcess.h"
#include "XvfbServer.h"

namespace velmtest {
namespace {

constexpr int kWaitMs = 10000;
constexpr uintmax_t kStateBytes = 40;

TEST(ViewServerLoss, EditorSavesItsStateAndSaysSoInOneLine) {
  auto server = std::make_unique<XvfbServer>();
  if (!server->Running()) GTEST_SKIP() << "no X server: " << server->Error();
  setenv("DISPLAY", server->DisplayName().c_str(), 1);
  TempDir dir;
  const std::string state = dir / "state";
  ViewProcess velm(VELM_TOOL_PATH, {"editor", "--amount", "2", "--save-state", state});
  ASSERT_TRUE(velm.Started());
  std::string error;
  ASSERT_TRUE(server->Xdotool({"search", "--sync", "--onlyvisible", "--name", "^VELM$"}, error))
      << error << velm.Errors();

  server.reset(); // the X server ends
  EXPECT_EQ(velm.Wait(kWaitMs), 1) << velm.Errors() << testing::PrintToString(velm.Lines());
  EXPECT_EQ(velm.Errors(), "velm: editor: the connection to the X server was lost; the state "
                           "was saved to '" +
                               state + "'\n");
  ASSERT_TRUE(std::filesystem::exists(state));
  EXPECT_EQ(std::filesystem::file_size(state), kStateBytes);
}

} // namespace
} // namespace velmtest
