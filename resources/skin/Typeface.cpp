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
void DoneFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }
} // namespace

Typeface::Typeface(const FontLibrary& library, const std::string& path) {
  FT_Face ftFace = nullptr;
  if (FT_New_Face(static_cast<FT_Library>(library.Handle()), path.c_str(), 0, &ftFace) != 0)
    throw std::runtime_error("cannot read the font " + path);
  face_ = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
  // The FreeType face must live as long as Cairo's face, which Cairo may keep in its caches.
  if (cairo_font_face_set_user_data(face_, &kFtFaceKey, ftFace, DoneFace) !=
      CAIRO_STATUS_SUCCESS) {
    cairo_font_face_destroy(face_);
    FT_Done_Face(ftFace);
    throw std::runtime_error("cannot attach the font " + path);
  }
}

Typeface::~Typeface() { cairo_font_face_destroy(face_); }

double TextPath(cairo_t* cr, const TextStyle& style, std::string_view text, double x, double y,
                Align align) {
  cairo_save(cr);
  cairo_set_font_face(cr, style.face->Face());
  cairo_set_font_size(cr, style.size);
  // Outlines at their true shapes and advances, identical at every scale.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);

  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  cairo_scaled_font_text_to_glyphs(font, 0, 0, text.data(), static_cast<int>(text.size()), &glyphs,
                                   &count, nullptr, nullptr, nullptr);
  double width = 0;
  if (count > 0) {
    for (int i = 0; i < count; ++i) glyphs[i].x += style.tracking * i;
    cairo_text_extents_t last;
    cairo_scaled_font_glyph_extents(font, &glyphs[count - 1], 1, &last);
    width = glyphs[count - 1].x + last.x_advance;
  }
  cairo_text_extents_t capital;
  cairo_text_extents(cr, "H", &capital);
  const double capHeight = -capital.y_bearing;
  const double left = align == Align::Left ? x : align == Align::Centre ? x - width / 2 : x - width;
  const double baseline = y + capHeight / 2;
  for (int i = 0; i < count; ++i) {
    glyphs[i].x += left;
    glyphs[i].y += baseline;
  }
  cairo_glyph_path(cr, glyphs, count);
  cairo_glyph_free(glyphs);
  cairo_restore(cr); // keeps the path, restores the font state
  return width;
}

} // namespace velm::skin
