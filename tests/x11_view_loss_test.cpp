// Losing the X server while a view is open: the process goes on, the view closes as if its
// window had been destroyed, and destroying it afterwards is safe. A host embedding the editor
// keeps running.

#include "X11ViewFixture.h"

namespace velmtest {
namespace {

class X11ViewLossTest : public X11ViewFixture {
protected:
  /** Ends the server; the test's own connection goes first, so only the view's one breaks. */
  void LoseServer() {
    XCloseDisplay(display);
    display = nullptr;
    trap.reset();
    server.reset();
  }
};

TEST_F(X11ViewLossTest, ViewClosesAndTheProcessGoesOn) {
  OpenView(120, 80);
  const int closedBefore = client.closes;
  LoseServer();
  ASSERT_TRUE(PumpUntil([&] { return !view->IsOpen(); })) << "the view never noticed";
  EXPECT_TRUE(view->IsConnectionLost());
  EXPECT_EQ(client.closes, closedBefore + 1);
  EXPECT_FALSE(view->Pump(5)); // no busy loop, no request on the broken connection
  // Everything a client may still ask of the view sends nothing and returns.
  view->HidePointerAndPin();
  view->ShowPointer();
  view->Resize(200, 100);
  view->Sync();
  view.reset();
  SUCCEED() << "still running";
}

TEST_F(X11ViewLossTest, ViewDestroyedBeforeItNoticedIsSafe) {
  OpenView(120, 80);
  LoseServer();
  view.reset(); // the loss shows up inside the destruction itself
  SUCCEED() << "still running";
}

} // namespace
} // namespace velmtest
