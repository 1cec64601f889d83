/*
 * Wraps FreeType faces for Cairo and lays out tracked text as path outlines. FontLibrary holds the
 * FT_Library, and each Typeface opens a face through it. The Typeface attaches the FT_Face to its
 * Cairo face, and Cairo closes it when it drops that face. LayOut turns text into unhinted glyphs
 * at the origin and measures their width and cap height. MeasureText returns that size, while
 * TextPath offsets the glyphs and appends their outlines to the current path.
 */
#include "Typeface.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>
#include <vector>

namespace velm::skin {

FontLibrary::FontLibrary() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("cannot start FreeType");
  library_ = library;
}

FontLibrary::~FontLibrary() {
  // Cairo may still cache faces made from this library; drop them first.
  cairo_debug_reset_static_data();
  FT_Done_FreeType(static_cast<FT_Library>(library_));
}

namespace {
const cairo_user_data_key_t kFtFaceKey{};
// Cairo calls this when the font face holding the attachment is finally destroyed, so the FreeType
// face closes only after Cairo has stopped using it.
void DoneFace(void* face) {
  FT_Done_Face(static_cast<FT_Face>(face));
}
} // namespace

Typeface::Typeface(const FontLibrary& library, const std::string& path) {
  FT_Face ftFace = nullptr;
  if (FT_New_Face(static_cast<FT_Library>(library.Handle()), path.c_str(), 0, &ftFace) != 0)
    throw std::runtime_error("cannot read the font " + path);
  face_ = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
  // The FreeType face must live as long as Cairo's face, which Cairo may keep in its caches.
  if (cairo_font_face_set_user_data(face_, &kFtFaceKey, ftFace, DoneFace) != CAIRO_STATUS_SUCCESS) {
    // Without the attachment nothing would close ftFace, so both objects are released here,
    // Cairo's face before the FreeType face it reads from.
    cairo_font_face_destroy(face_);
    FT_Done_Face(ftFace);
    throw std::runtime_error("cannot attach the font " + path);
  }
}

Typeface::~Typeface() {
  cairo_font_face_destroy(face_);
}

namespace {

struct Layout {
  std::vector<cairo_glyph_t> glyphs; // at baseline 0, starting at x 0
  TextSize size;
};

// Sets the face and size with outlines at their true shapes and advances, the same at every scale.
void SelectFont(cairo_t* cr, const TextStyle& style) {
  cairo_set_font_face(cr, style.face->Face());
  cairo_set_font_size(cr, style.size);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
}

Layout LayOut(cairo_t* cr, const TextStyle& style, std::string_view text) {
  cairo_save(cr);
  SelectFont(cr, style);

  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  cairo_scaled_font_text_to_glyphs(font, 0, 0, text.data(), static_cast<int>(text.size()), &glyphs,
                                   &count, nullptr, nullptr, nullptr);
  Layout layout;
  layout.glyphs.assign(glyphs, glyphs + count);
  cairo_glyph_free(glyphs);
  double width = 0;
  for (std::size_t i = 0; i < layout.glyphs.size(); ++i)
    layout.glyphs[i].x += style.tracking * static_cast<double>(i);
  if (!layout.glyphs.empty()) {
    cairo_text_extents_t last;
    cairo_scaled_font_glyph_extents(font, &layout.glyphs.back(), 1, &last);
    // Glyph i moved right by i times the tracking, and the width ends at the last glyph's advance,
    // so no tracking follows the last letter: three letters with tracking 0.5 add 1.0, not 1.5.
    // Empty text keeps width 0.
    width = layout.glyphs.back().x + last.x_advance;
  }
  cairo_text_extents_t capital;
  cairo_text_extents(cr, "H", &capital);
  // The y_bearing of "H" is negative above the baseline, so its negation is the cap height; it is
  // measured even for empty text.
  layout.size = {width, -capital.y_bearing};
  cairo_restore(cr);
  return layout;
}

} // namespace

TextSize MeasureText(cairo_t* cr, const TextStyle& style, std::string_view text) {
  return LayOut(cr, style, text).size;
}

double TextPath(cairo_t* cr, const TextStyle& style, std::string_view text, double x, double y,
                Align align) {
  Layout layout = LayOut(cr, style, text);
  const double width = layout.size.width;
  const double left = align == Align::Left ? x : align == Align::Centre ? x - width / 2 : x - width;
  // Cairo's y grows downward, so a baseline half a cap height below y centres the capitals: cap
  // height 7 and y 50 put the baseline at 53.5 and the cap tops at 46.5.
  const double baseline = y + layout.size.capHeight / 2;
  for (cairo_glyph_t& g : layout.glyphs) {
    g.x += left;
    g.y += baseline;
  }
  cairo_save(cr);
  SelectFont(cr, style);
  cairo_glyph_path(cr, layout.glyphs.data(), static_cast<int>(layout.glyphs.size()));
  cairo_restore(cr); // keeps the path, restores the font state
  return width;
}

} // namespace velm::skin
