/*
 * Supports headless tests of VELM's editor. It writes solid-colour frame strips to PNG files,
 * builds bundle folders registered for resource lookup, and decodes PNGs into ARGB words.
 * RecordingPlug logs each host notification as a short string. OpenEditor opens the editor in a
 * HeadlessView, draws it once and closes it on destruction. While it is open, it maps a parameter
 * to its control and converts editor units to view pixels.
 */
#include "EditorRig.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "AAXBundle.h"
#include "IControl.h"
#include "ParamInit.h"
#include "ResourceLookup.h"
#include "StbImage.h"
#include "VELM.h"

namespace velmtest {

using namespace iplug::igraphics;

// Each frame gets its own colour so a test can tell which frame was drawn: frame 0 gives r 20, g
// 60, b 255, which is 0xFF143CFF.
uint32_t StripColor(int frame) {
  const uint32_t r = (frame * 37 + 20) % 256, g = (frame * 91 + 60) % 256,
                 b = (255 - frame * 5) % 256;
  return 0xFF000000u | r << 16 | g << 8 | b;
}

// Frames are stacked vertically, so frame f fills rows f*fh to f*fh+fh-1 of an opaque image fw
// wide.
void WriteStripPng(const fs::path& file, int fw, int fh, int nFrames) {
  std::vector<unsigned char> rgba(static_cast<size_t>(fw) * fh * nFrames * 4);
  for (int f = 0; f < nFrames; ++f) {
    const uint32_t c = StripColor(f);
    for (int y = 0; y < fh; ++y)
      for (int x = 0; x < fw; ++x) {
        // For example, pixel (x 2, y 1) of frame 3 with fw 4 and fh 5 lands at ((3*5 + 1)*4 + 2)*4
        // = 264.
        unsigned char* p = &rgba[((static_cast<size_t>(f) * fh + y) * fw + x) * 4];
        p[0] = (c >> 16) & 0xFF;
        p[1] = (c >> 8) & 0xFF;
        p[2] = c & 0xFF;
        p[3] = 0xFF;
      }
  }
  // Creating the parent folders first keeps the write from failing in a fresh temporary folder.
  fs::create_directories(file.parent_path());
  if (!stbi_write_png(file.c_str(), fw, fh * nFrames, 4, rgba.data(), fw * 4))
    throw std::runtime_error("cannot write " + file.string());
}

// Creates an .aaxplugin skeleton whose Info.txt holds the bundle ID. It registers the layout and
// the path, and returns the Resources folder for the caller to fill.
fs::path MakeRegisteredBundle(const fs::path& dir, const std::string& bundleID,
                              const std::string& name) {
  const fs::path bundle = dir / (name + ".aaxplugin");
  fs::create_directories(bundle / "Contents" / "Resources");
  std::ofstream(bundle / "Contents" / "Info.txt") << bundleID << "\n";
  RegisterAAXBundleLayout();
  RegisterBundlePath(bundle.string());
  return bundle / "Contents" / "Resources";
}

void RegisterBuiltArtBundle(const fs::path& dir) {
  const fs::path bundle = dir / "Built.aaxplugin";
  fs::create_directories(bundle / "Contents");
  std::ofstream(bundle / "Contents" / "Info.txt") << VELM::GetConfig().bundleID << "\n";
  // A symlink exposes the built art as Resources without copying it.
  fs::create_directory_symlink(VELM_TEST_ART_DIR, bundle / "Contents" / "Resources");
  RegisterAAXBundleLayout();
  RegisterBundlePath(bundle.string());
}

PngImage::PngImage(const fs::path& file) {
  int n = 0;
  unsigned char* data = stbi_load(file.c_str(), &mWidth, &mHeight, &n, 4);
  if (!data) throw std::runtime_error("cannot read " + file.string());
  mPixels.resize(static_cast<size_t>(mWidth) * mHeight);
  for (size_t i = 0; i < mPixels.size(); ++i) {
    const unsigned char* p = data + i * 4;
    // stb gives straight RGBA bytes, and these are packed as alpha in the top byte, then red,
    // green and blue.
    mPixels[i] = static_cast<uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
  }
  stbi_image_free(data);
}

uint32_t PngImage::At(int x, int y) const {
  // Out-of-range reads return 0, transparent black, instead of failing.
  if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
  return mPixels[static_cast<size_t>(y) * mWidth + x];
}

// The whole file is decoded on every call.
uint32_t PngPixel(const fs::path& file, int x, int y) {
  return PngImage(file).At(x, y);
}

RecordingPlug::RecordingPlug() : IGEditorDelegate(VELM::GetConfig()) {
  for (int i = 0; i < kNumParams; ++i)
    InitParamFromSpec(*GetParam(i), kParamTable[i]);
  AttachPlugEditor(*this); // VELM's layout; the context below is the test's own
  const iplug::Config& config = VELM::GetConfig();
  // The editor's own graphics get the config's plug size, the bundle ID and the VELM shared
  // resource subpath, so lookup finds the skin's files.
  mMakeGraphicsFunc = [this, config]() {
    IGraphics* ui = MakeGraphics(*this, config.plugWidth, config.plugHeight, 60, 1.f);
    ui->SetBundleID(GetBundleID());
    ui->SetSharedResourcesSubPath("VELM");
    return ui;
  };
}

void RecordingPlug::BeginInformHostOfParamChangeFromUI(int paramIdx) {
  // Log entries read "touch 3", "release 3" and "set 3 0.500000".
  log.push_back("touch " + std::to_string(paramIdx));
}

void RecordingPlug::EndInformHostOfParamChangeFromUI(int paramIdx) {
  log.push_back("release " + std::to_string(paramIdx));
}

void RecordingPlug::InformHostOfParamChange(int paramIdx, double normalizedValue) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "set %d %.6f", paramIdx, normalizedValue);
  log.push_back(buf);
}

void RecordingPlug::HostSets(int paramIdx, double normalizedValue) {
  GetParam(paramIdx)->SetNormalized(normalizedValue);
  SendParameterValueFromAPI(paramIdx, normalizedValue, true);
}

OpenEditor::OpenEditor(IGEditorDelegate& plug, float screenScale, float drawScale) : mPlug(plug) {
  // The view factory must be set before OpenWindow, which creates the view through it.
  plug.SetMakeViewFunc([screenScale](IGraphics& ui, void*) {
    return std::make_unique<HeadlessView>(ui, screenScale);
  });
  plug.OpenWindow(nullptr);
  // A drawScale of 0 keeps the default scale, and DrawAll renders once so pixels exist before the
  // first read.
  if (drawScale != 0.f) UI().Resize(UI().Width(), UI().Height(), drawScale);
  UI().DrawAll();
}

OpenEditor::~OpenEditor() {
  mPlug.CloseWindow();
}

HeadlessView& OpenEditor::View() const {
  return *dynamic_cast<HeadlessView*>(UI().GetPlatformView());
}

IControl* OpenEditor::ControlOf(int paramIdx) const {
  IControl* found = nullptr;
  // The first control bound to the parameter wins, and nullptr means none.
  UI().ForControlWithParam(paramIdx, [&found](IControl* c) {
    if (!found) found = c;
  });
  return found;
}

std::pair<float, float> OpenEditor::CentrePt(int paramIdx) const {
  const IRECT& r = ControlOf(paramIdx)->GetRECT();
  // Editor units are scaled by the draw scale only.
  return {r.MW() * UI().GetDrawScale(), r.MH() * UI().GetDrawScale()};
}

uint32_t OpenEditor::PixelAtUnits(float x, float y) const {
  const float s = UI().GetDrawScale() * UI().GetScreenScale();
  // Units are multiplied by draw scale times screen scale and floored: (10.4, 7) at 1.5 and 2
  // gives s = 3 and pixel (31, 21).
  return View().PixelAt(static_cast<int>(std::floor(x * s)), static_cast<int>(std::floor(y * s)));
}

} // namespace velmtest
