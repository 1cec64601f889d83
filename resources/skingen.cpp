// velm_skingen: draws the editor skin's bitmaps at scales 1, 2 and 3.
//
//   velm_skingen OUTPUT_DIR REGULAR_FONT.ttf BOLD_FONT.ttf
//
// Writes BG, SKNOB, BKNOB and BUTTON as NAME.png, NAME@2x.png and NAME@3x.png. Every scale is drawn
// from the vectors at its own resolution; the output is the same bytes on every run. Each strip's
// frame is a segment of its file that the editor can decode on its own; the panel is one.

#include "skin/Canvas.h"
#include "skin/Geometry.h"
#include "skin/KnobArt.h"
#include "skin/PanelArt.h"
#include "skin/SegmentedPng.h"
#include "skin/SwitchArt.h"
#include "skin/Typeface.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

using namespace velm::skin;

constexpr int kScales[] = {1, 2, 3};

std::string FileName(const char* stem, int scale) {
  return scale == 1 ? std::string(stem) + ".png"
                    : std::string(stem) + "@" + std::to_string(scale) + "x.png";
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: velm_skingen OUTPUT_DIR REGULAR_FONT.ttf BOLD_FONT.ttf\n";
    return 2;
  }
  try {
    const std::filesystem::path outDir = argv[1];
    std::filesystem::create_directories(outDir);
    FontLibrary library;
    {
      const Typeface regular(library, argv[2]);
      const Typeface bold(library, argv[3]);
      const PanelFonts fonts{regular, bold};
      for (const int scale : kScales) {
        auto write = [&](const SurfacePtr& image, const char* stem, int frames) {
          const int rowsPerFrame = cairo_image_surface_get_height(image.get()) / frames;
          WriteSegmentedPng(image.get(), rowsPerFrame, (outDir / FileName(stem, scale)).string());
        };
        write(RenderPanel(fonts, scale), "BG", 1);
        write(RenderKnobStrip(kSmallKnob, scale), "SKNOB", kKnobFrames);
        write(RenderKnobStrip(kBigKnob, scale), "BKNOB", kKnobFrames);
        write(RenderSwitchStrip(scale), "BUTTON", kSwitchFrames);
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "velm_skingen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
