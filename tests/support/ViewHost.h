#pragma once
// A host of the module's editor for tests: one instance of the loaded module with a recording
// automation delegate, its view object (create procedure 1), and a view container that records
// the editor's calls. Opens the editor headless, as a host does, and reads its picture.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AAX_IEffectGUI.h"
#include "AAX_IHeadlessView.h"
#include "ModuleFixture.h"
#include "RecordingAutomationDelegate.h"
#include "RecordingLog.h"

/** A view container that records "press <id> <mask>" and the sizes asked for. */
class ViewRecordingContainer final : public AAX_IViewContainer {
public:
  AAX_Result HandleParameterMouseDown(const char* identifier, uint32_t modifiers) override {
    presses.Add(std::string(identifier) + " " + std::to_string(modifiers));
    return pressAnswer;
  }
  AAX_Result SetViewSize(const AAX_Point& size) override {
    sizes.emplace_back(static_cast<int>(size.horz), static_cast<int>(size.vert));
    return AAX_SUCCESS;
  }

  AAX_Result pressAnswer = AAX_ERROR_UNIMPLEMENTED; // AAX_SUCCESS: the host takes every press
  RecordingLog presses;
  std::vector<std::pair<int, int>> sizes; // (width, height), window points
};

class ViewHost {
public:
  explicit ViewHost(hostkit::ModuleConnection& module);
  /** Deletes the view object, then the instance. */
  ~ViewHost();
  ViewHost(const ViewHost&) = delete;
  ViewHost& operator=(const ViewHost&) = delete;

  AAX_IEffectGUI& View() { return *mView; }
  /** Deletes the view object now (without DeleteViewContainer). */
  void DeleteView() { mView.reset(); }

  /**
   * Opens the editor headless. `drawScale` and `screenScale` 0 leave them to the editor. The
   * headless view, or nullptr (with a test failure) when it did not open.
   */
  AAX_IHeadlessView* OpenHeadless(float drawScale = 0.f, float screenScale = 0.f);
  AAX_Result Close() { return mView->DeleteViewContainer(); }

  /** GetViewSize as (width, height) in window points. */
  std::pair<int, int> ViewSize() const;

  RecordingLog automationLog;
  RecordingAutomationDelegate automation{automationLog};
  ViewRecordingContainer container;
  TestInstance instance;

private:
  std::unique_ptr<AAX_IEffectGUI> mView;
};

/** The headless view's picture, read through the interface. */
class ViewPicture {
public:
  explicit ViewPicture(AAX_IHeadlessView& view);
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  /** 0xAARRGGBB, not premultiplied; 0 outside. */
  uint32_t At(int x, int y) const;

private:
  int mWidth = 0, mHeight = 0;
  std::vector<uint32_t> mPixels;
};

/** How many pixels differ between two pictures; every pixel when their sizes differ. */
int DifferingPixels(const ViewPicture& a, const ViewPicture& b);

/** The centre of the parameter's control, window points. */
std::pair<float, float> ControlCentre(AAX_IHeadlessView& view, const char* identifier);
