// velm response --plot and --harmonics through the program: the picture shows the measured
// curves in their palette colours, depends on the settings, has the asked size and format, and a
// bad plot request writes nothing.

#include <cairo.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PlotPalette.h"
#include "PlotStyle.h"
#include "Subprocess.h"

namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::StartsWith;
using velmtest::ProcessResult;

// Anti-aliasing blends only a curve's edges; its middle keeps the colour within this much.
constexpr int kColourTolerance = 6; // of 255

// Runs the velm executable at the build-supplied VELM_TOOL_PATH with these arguments and returns a
// ProcessResult, whose exitCode, out and err the tests check.
ProcessResult Velm(const std::vector<std::string>& args) {
  return velmtest::RunProcess(VELM_TOOL_PATH, args);
}

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, so byte
// comparisons see it as empty content.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A decoded picture: its size in pixels and one 32-bit word per pixel in row order, without the
// row padding of the Cairo surface.
struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels; // Cairo ARGB32, opaque

  // Pixels within the tolerance of `color`.
  int Count(const velmtool::PlotColor& color) const {
    // Target channels on the 0..255 scale; for example a component of 0.5 becomes lround(127.5) =
    // 128.
    const int want[3] = {static_cast<int>(std::lround(color.red * 255)),
                         static_cast<int>(std::lround(color.green * 255)),
                         static_cast<int>(std::lround(color.blue * 255))};
    int n = 0;
    for (uint32_t p : pixels) {
      // Takes red, green and blue by shifting 16, 8 and 0 bits and ignores the alpha byte; Cairo
      // stores ARGB32 premultiplied, so these values are the true colour only for opaque pixels.
      const int have[3] = {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                           static_cast<int>(p & 0xFF)};
      // A pixel matches only if all three channels are within kColourTolerance; want (200,40,40)
      // accepts (205,36,44) but not (208,40,40).
      bool close = true;
      for (int c = 0; c < 3; ++c)
        close = close && std::abs(have[c] - want[c]) <= kColourTolerance;
      // The bool adds as 0 or 1, so n counts the matching pixels.
      n += close;
    }
    return n;
  }
};

// Decodes the PNG through a Cairo image surface; if loading fails the status check skips the copy
// and the Image stays 0×0 with no pixels, so the callers' size and count assertions fail rather
// than crash.
Image LoadPng(const std::string& path) {
  Image image;
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    // Rows may be padded, so each row starts at y * stride and not at y * width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        image.pixels.push_back(*reinterpret_cast<const uint32_t*>(data + y * stride + x * 4));
  }
  // Cairo returns an error surface rather than null when loading fails, and that surface must be
  // released as well.
  cairo_surface_destroy(surface);
  return image;
}

// Each test gets a fresh temporary directory, so checks on which files exist see only that test's
// output.
class VelmPlot : public testing::Test {
protected:
  // dir / name gives a path inside the directory, and List gives its entry names.
  velmtest::TempDir dir;
};

// A sweep of three amount values draws three curves in the default 800×500 picture.
TEST_F(VelmPlot, SweepDrawsEveryCurveInItsOwnColour) {
  const std::string png = dir / "sweep.png";
  const ProcessResult run = Velm({"response", "--sweep", "amount=0,5,10", "--plot", png});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("wrote " + png + " (3 settings)\n"));
  const Image image = LoadPng(png);
  ASSERT_EQ(image.width, 800);
  ASSERT_EQ(image.height, 500);
  // Colour i of a three-colour palette must cover more than 300 pixels; index 1 of a four-colour
  // palette serves as a control that must stay under 20, so the plot uses a palette sized to its
  // number of settings.
  for (int i = 0; i < 3; ++i)
    EXPECT_GT(image.Count(velmtool::PaletteColor(i, 3)), 300) << "curve " << i;
  // A colour of a palette the plot was not drawn with is absent.
  EXPECT_LT(image.Count(velmtool::PaletteColor(1, 4)), 20);
}

// For each palette size from 2 to 8, every colour's grey level must exceed the previous colour's
// by more than 0.04, so neighbouring curves stay apart when the picture is shown without colour.
TEST_F(VelmPlot, PaletteStaysApartInGrey) {
  for (int count = 2; count <= 8; ++count)
    for (int i = 1; i < count; ++i)
      EXPECT_GT(velmtool::GreyLevel(velmtool::PaletteColor(i, count)),
                velmtool::GreyLevel(velmtool::PaletteColor(i - 1, count)) + 0.04)
          << i << " of " << count;
}

TEST_F(VelmPlot, SettingsChangeThePictureAndRepeatsDoNot) {
  // Plots one --amount value at 400×300 and --freq 1000 and returns the file's bytes; a failed run
  // gives empty bytes and the comparisons below then fail.
  const auto plot = [&](const std::string& name, const std::string& amount) {
    const ProcessResult run = Velm({"response", "--amount", amount, "--plot", dir / name, "--size",
                                    "400x300", "--freq", "1000"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return Bytes(dir / name);
  };
  const std::string low = plot("low.png", "0");
  // Identical arguments must give identical PNG bytes, while a different amount must change them.
  EXPECT_EQ(plot("low-again.png", "0"), low);
  EXPECT_NE(plot("high.png", "10"), low);
  const Image image = LoadPng(dir / "high.png");
  EXPECT_EQ(image.width, 400);
  EXPECT_EQ(image.height, 300);
  // A single setting draws its curve in colour 0 of a one-colour palette.
  EXPECT_GT(image.Count(velmtool::PaletteColor(0, 1)), 200);
}

// Adding --plot must leave the table on stdout unchanged and only append the "wrote" line, which
// reports 2 settings for the two area values.
TEST_F(VelmPlot, TableIsTheSameWithAndWithoutAPlot) {
  const std::vector<std::string> table{"response", "--sweep", "area=0,100", "--amount", "8"};
  const ProcessResult plain = Velm(table);
  std::vector<std::string> withPlot = table;
  withPlot.insert(withPlot.end(), {"--plot", dir / "p.svg"});
  const ProcessResult plotted = Velm(withPlot);
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  ASSERT_EQ(plotted.exitCode, 0) << plotted.err;
  EXPECT_EQ(plotted.out, plain.out + "wrote " + dir / "p.svg" + " (2 settings)\n");
  EXPECT_THAT(plain.out, HasSubstr("area 0 %"));
  EXPECT_THAT(plain.out, HasSubstr("area 100 %"));
}

// The format follows the extension regardless of letter case: .svg and .SVG both give XML, and
// .pdf gives a PDF header.
TEST_F(VelmPlot, VectorFormatsByExtension) {
  struct Case {
    const char* name;
    const char* starts;
  };
  for (const Case& c : {Case{"r.svg", "<?xml"}, Case{"r.SVG", "<?xml"}, Case{"r.pdf", "%PDF-"}}) {
    const ProcessResult run = Velm({"response", "--plot", dir / c.name, "--freq", "1000"});
    ASSERT_EQ(run.exitCode, 0) << c.name << run.err;
    EXPECT_THAT(Bytes(dir / c.name), StartsWith(c.starts)) << c.name;
  }
  // Without --size the SVG keeps the 800×500 default, expressed in points.
  EXPECT_THAT(Bytes(dir / "r.svg"), HasSubstr("width=\"800pt\" height=\"500pt\""));
  // The same plot twice gives the same PDF: no time of writing inside.
  ASSERT_EQ(Velm({"response", "--plot", dir / "again.pdf", "--freq", "1000"}).exitCode, 0);
  EXPECT_EQ(Bytes(dir / "again.pdf"), Bytes(dir / "r.pdf"));
}

// Each case is a plot or harmonics request that must be refused with a non-zero status and one
// "velm: " line naming the case's option or file, and must leave the directory empty.
TEST_F(VelmPlot, BadPlotRequestsWriteNothing) {
  struct Case {
    std::vector<std::string> args;
    const char* named;
  };
  // The cases cover an unsupported extension, no extension, a size without a height or with a
  // width of 20, sweeping drive, a non-numeric sweep value, nine sweep values, --level 3 with
  // --harmonics, a tone at half the 8000 Hz rate, and a folder that does not exist.
  const Case cases[] = {
      {{"--plot", dir / "r.jpg"}, "r.jpg"},
      {{"--plot", dir / "noextension"}, "noextension"},
      {{"--plot", dir / "r.png", "--size", "800"}, "--size"},
      {{"--plot", dir / "r.png", "--size", "20x500"}, "--size"},
      {{"--plot", dir / "r.png", "--sweep", "drive=1,2"}, "--sweep"},
      {{"--plot", dir / "r.png", "--sweep", "amount=1,x"}, "--sweep"},
      {{"--plot", dir / "r.png", "--sweep", "amount=1,2,3,4,5,6,7,8,9"}, "--sweep"},
      {{"--harmonics", "--level", "3"}, "--level"},
      {{"--harmonics", "--rate", "8000", "--tone", "4000"}, "--tone"},
      {{"--plot", dir.Path() + "/missing/r.png", "--freq", "1000"}, "missing/r.png"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"response"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult run = Velm(args);
    EXPECT_NE(run.exitCode, 0) << c.named;
    // gmock's MatchesRegex must match the whole string, so stderr must be exactly one line.
    EXPECT_THAT(run.err, MatchesRegex("velm: [^\n]*\n")) << c.named;
    EXPECT_THAT(run.err, HasSubstr(c.named));
    EXPECT_EQ(dir.List(), std::vector<std::string>{}) << c.named;
  }
}

// Two amount settings give two columns, and each setting's bars must cover more than 500 pixels in
// its colour from a two-colour palette.
TEST_F(VelmPlot, HarmonicsTableAndBarChart) {
  const std::string png = dir / "h.png";
  const ProcessResult run = Velm({"response", "--harmonics", "--rate", "8000", "--tone", "1500",
                                  "--sweep", "amount=0,10", "--plot", png});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // 2nd at 3000 Hz can be measured; the 3rd and above lie beyond 4000 Hz.
  EXPECT_THAT(run.out, MatchesRegex("harmonics of a 1500 Hz sine at -6 dBFS, 8000 Hz: [^\n]*"
                                    "amount swept\n"
                                    " *harmonic +amount 0 +amount 10\n"
                                    " *2nd 3000 Hz +-[0-9.]+ +-[0-9.]+\n"
                                    " *3rd 4500 Hz +- +-\n"
                                    " *4th 6000 Hz +- +-\n"
                                    " *5th 7500 Hz +- +-\n"
                                    "wrote .*h.png \\(2 settings\\)\n"));
  const Image image = LoadPng(png);
  for (int i = 0; i < 2; ++i)
    EXPECT_GT(image.Count(velmtool::PaletteColor(i, 2)), 500) << "bars of setting " << i;
}

// Whatever values a chart holds (unmeasurable ones as infinities or NaN, absurd ones from a
// broken measurement), its value axis is finite and has a handful of grid lines.
TEST(PlotAxis, StaysFiniteAndSmallForAnyValues) {
  // The cases include infinite, NaN, enormous, equal and far-from-zero bounds.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double nan = std::nan("");
  const struct {
    double low, high;
  } cases[] = {{-12, 6},      {-300, 0},  {0, 0},       {-1e200, 1e200}, {-kInf, 3},
               {-kInf, kInf}, {nan, nan}, {nan, 1e300}, {-5e4, -4e4}};
  for (const auto& c : cases) {
    const velmtool::ValueAxis axis = velmtool::RoundAxis(c.low, c.high, 12.0);
    ASSERT_TRUE(std::isfinite(axis.low) && std::isfinite(axis.high) && axis.step > 0)
        << c.low << " .. " << c.high;
    // Counts the grid intervals; an axis returned as -12..6 with step 6 would give 3, which lies
    // inside 1..9.
    const double lines = (axis.high - axis.low) / axis.step;
    EXPECT_GE(lines, 1.0) << c.low << " .. " << c.high;
    EXPECT_LE(lines, 9.0) << c.low << " .. " << c.high;
    // Only finite bounds below 1e4 in size must lie inside the axis; infinities, NaN and values
    // such as ±1e200 may be cut to a finite range, and for -5e4..-4e4 neither bound is checked.
    if (std::isfinite(c.low) && std::fabs(c.low) < 1e4) {
      EXPECT_LE(axis.low, c.low);
    }
    if (std::isfinite(c.high) && std::fabs(c.high) < 1e4) {
      EXPECT_GE(axis.high, c.high);
    }
  }
}

} // namespace
