// velm_skingen: draws the editor skin's bitmaps at scales 1, 2 and 3.
//
//   velm_skingen OUTPUT_DIR REGULAR_FONT.ttf BOLD_FONT.ttf
//
// Writes BG, SKNOB, BKNOB and BUTTON as NAME.png, NAME@2x.png and NAME@3x.png. Every scale is drawn
// from the vectors at its own resolution; the output is the same bytes on every run.

#include "skin/Canvas.h"
#include "skin/KnobArt.h"
#include "skin/PanelArt.h"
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
        auto write = [&](const SurfacePtr& image, const char* stem) {
          WritePng(image.get(), (outDir / FileName(stem, scale)).string());
        };
        write(RenderPanel(fonts, scale), "BG");
        write(RenderKnobStrip(kSmallKnob, scale), "SKNOB");
        write(RenderKnobStrip(kBigKnob, scale), "BKNOB");
        write(RenderSwitchStrip(scale), "BUTTON");
      }
    }
  } catch (const std::exception& e) {
    std::cerr << "velm_skingen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
