/*
 * Hosts the module's editor for tests. The constructor builds a two-channel 48 kHz instance with
 * the recording automation delegate, asks the module for its view object, initialises it with the
 * instance's parameters and creates its contents. OpenHeadless passes a headless native parent so
 * the editor makes its container and hands back a headless view, from which ViewPicture copies the
 * pixels. Checks use gtest expectations, so a failing call is reported and the test carries on.
 */
#include "ViewHost.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
constexpr int kChannels = 2;
constexpr float kSampleRate = 48000.f;
} // namespace

ViewHost::ViewHost(hostkit::ModuleConnection& module)
    : instance(kChannels, kSampleRate, &automation), mView(module.CreateView()) {
  // Throwing makes construction fail here instead of leaving a null mView for every later call to
  // dereference.
  if (!mView) throw std::runtime_error("the module made no view object");
  mView->Initialize(&instance.Params());
  mView->CreateViewContents();
}

ViewHost::~ViewHost() {
  // Resetting in the destructor's body deletes the view before any member, including the instance
  // whose parameters it was given.
  mView.reset();
}

AAX_IHeadlessView* ViewHost::OpenHeadless(float drawScale, float screenScale) {
  AAX_SNativeParentView parent{};
  parent.fSize = sizeof parent;
  parent.fType = AAX_eNativeViewType_Headless;
  parent.fDrawScale = drawScale;
  parent.fScreenScale = screenScale;
  EXPECT_EQ(mView->CreateViewContainer(&parent, &container), AAX_SUCCESS);
  // The editor writes the headless view into the parent struct; a null here means it did not open.
  EXPECT_NE(parent.fHeadlessView, nullptr);
  return parent.fHeadlessView;
}

std::pair<int, int> ViewHost::ViewSize() const {
  // Starting at -1 makes a size the view never wrote show up as (-1, -1).
  AAX_Point size{-1.f, -1.f};
  EXPECT_EQ(mView->GetViewSize(&size), AAX_SUCCESS);
  return {static_cast<int>(size.horz), static_cast<int>(size.vert)};
}

ViewPicture::ViewPicture(AAX_IHeadlessView& view) {
  int32_t w = 0, h = 0;
  EXPECT_EQ(view.GetPictureSize(&w, &h), AAX_SUCCESS);
  // If GetPictureSize fails, w and h stay 0 and the picture is empty; otherwise the buffer holds w
  // × h pixels row by row.
  mPixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  EXPECT_EQ(view.ReadPicture(mPixels.data(), w, h), AAX_SUCCESS);
  mWidth = w;
  mHeight = h;
}

uint32_t ViewPicture::At(int x, int y) const {
  // Coordinates outside the picture give 0 instead of reading past the buffer.
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
  return mPixels[static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)];
}

int DifferingPixels(const ViewPicture& a, const ViewPicture& b) {
  // Pictures of different sizes count as the larger area, e.g. 100×50 against 100×60 gives 6000.
  if (a.Width() != b.Width() || a.Height() != b.Height())
    return std::max(a.Width() * a.Height(), b.Width() * b.Height());
  int differing = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      differing += a.At(x, y) != b.At(x, y);
  return differing;
}

std::pair<float, float> ControlCentre(AAX_IHeadlessView& view, const char* identifier) {
  AAX_SViewRect r{};
  EXPECT_EQ(view.GetParameterControlBounds(identifier, &r), AAX_SUCCESS) << identifier;
  // Example: left 10, width 40, top 5, height 20 gives the centre (30, 15).
  return {r.fLeft + r.fWidth / 2.f, r.fTop + r.fHeight / 2.f};
}
