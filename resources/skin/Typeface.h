#pragma once

#include <cairo.h>

#include <string>
#include <string_view>

// TrueType faces for the panel's printing, loaded through FreeType and laid out with letter
// spacing. Text is added to the path as outlines, so it is drawn natively at every scale.

namespace velm::skin {

// Owns the FreeType library; outlives every Typeface made from it.
class FontLibrary {
public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
  void* Handle() const { return library_; }

private:
  void* library_ = nullptr; // FT_Library
};

class Typeface {
public:
  // Throws with the path when the file cannot be read as a font.
  Typeface(const FontLibrary& library, const std::string& path);
  ~Typeface();
  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;
  cairo_font_face_t* Face() const { return face_; }

private:
  cairo_font_face_t* face_ = nullptr;
};

struct TextStyle {
  const Typeface* face;
  double size;     // em size, editor units
  double tracking; // extra space after each letter, editor units
};

enum class Align { Left, Centre, Right };

struct TextSize {
  double width;     // advance width, tracking included
  double capHeight; // height of the capital letters
};
TextSize MeasureText(cairo_t* cr, const TextStyle& style, std::string_view text);

// Adds `text` to the current path with its capital letters vertically centred on y and
// horizontally aligned at x. Returns the text's advance width.
double TextPath(cairo_t* cr, const TextStyle& style, std::string_view text, double x, double y,
                Align align = Align::Centre);

} // namespace velm::skin
