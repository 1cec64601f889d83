#pragma once
// Fixtures for the editor's tests: temporary bundles (in a TempDir), PNG strips of known colours,
// a recording host view container, a recording plug-in with VELM's parameters and layout, and
// an editor opened headless on it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "IGEditorDelegate.h"
#include "IGraphics.h"
#include "IHostViewContainer.h"
#include "Subprocess.h"
#include "platform/headless/HeadlessView.h"

namespace velmtest {

namespace fs = std::filesystem;

/** Opaque colour of frame `frame` (0-based) of a test strip, as 0xAARRGGBB. */
uint32_t StripColor(int frame);
/** Writes a PNG of `nFrames` frames of fw x fh pixels stacked vertically, each one StripColor. */
void WriteStripPng(const fs::path& file, int fw, int fh, int nFrames);

/**
 * Makes <dir>/<name>.aaxplugin/Contents/Info.txt holding `bundleID`, registers the bundle with
 * the process, and answers its Resources folder (created, empty).
 */
fs::path MakeRegisteredBundle(const fs::path& dir, const std::string& bundleID,
                              const std::string& name = "Test");
/** A registered bundle with VELM's identifier whose Resources is the art built for the plug-in. */
void RegisterBuiltArtBundle(const fs::path& dir);

/** A decoded PNG; pixels as 0xAARRGGBB, not premultiplied. */
class PngImage {
public:
  explicit PngImage(const fs::path& file);
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  /** 0 outside the image. */
  uint32_t At(int x, int y) const;

private:
  int mWidth = 0, mHeight = 0;
  std::vector<uint32_t> mPixels;
};

/** One pixel of a PNG file (decodes the whole file). */
uint32_t PngPixel(const fs::path& file, int x, int y);

class RecordingHostViewContainer : public iplug::IHostViewContainer {
public:
  bool takePresses = false;
  std::vector<std::pair<int, uint32_t>> presses; // (paramIdx, modifier mask)
  std::vector<std::pair<int, int>> viewSizes;

  bool HandleParameterMouseDown(int paramIdx, uint32_t modifiers) override {
    presses.emplace_back(paramIdx, modifiers);
    return takePresses;
  }
  void SetViewSize(int width, int height) override { viewSizes.emplace_back(width, height); }
};

/**
 * An editor delegate with VELM's configuration, parameters and layout, recording what the
 * editor reports to the host: "touch i", "set i <normalized>", "release i".
 */
class RecordingPlug : public iplug::igraphics::IGEditorDelegate {
public:
  RecordingPlug();

  std::vector<std::string> log;

  void BeginInformHostOfParamChangeFromUI(int paramIdx) override;
  void EndInformHostOfParamChangeFromUI(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  /** The host sets a parameter: stores it and queues it for the editor. */
  void HostSets(int paramIdx, double normalizedValue);
};

/**
 * An editor opened headless on `plug`, resized to `drawScale` unless it is 0 (then it opens at
 * the scale the instance remembers), drawn once, and closed at the end of the scope.
 */
class OpenEditor {
public:
  explicit OpenEditor(iplug::igraphics::IGEditorDelegate& plug, float screenScale = 1.f,
                      float drawScale = 1.f);
  ~OpenEditor();
  OpenEditor(const OpenEditor&) = delete;
  OpenEditor& operator=(const OpenEditor&) = delete;

  iplug::igraphics::IGraphics& UI() const { return *mPlug.GetUI(); }
  iplug::igraphics::HeadlessView& View() const;
  /** The first control bound to the parameter. */
  iplug::igraphics::IControl* ControlOf(int paramIdx) const;
  /** Centre of the parameter's control, in window points. */
  std::pair<float, float> CentrePt(int paramIdx) const;
  /** Device pixel of an editor-unit position. */
  uint32_t PixelAtUnits(float x, float y) const;

private:
  iplug::igraphics::IGEditorDelegate& mPlug;
};

} // namespace velmtest
