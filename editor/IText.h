#pragma once
// A text style: font identifier, size in editor units, colours, angle and alignment.

#include <cstdio>

#include "IColor.h"

namespace iplug::igraphics {

enum class EAlign { Near, Center, Far };
enum class EVAlign { Top, Middle, Bottom };

/** Font identifiers hold at most this many characters. */
constexpr int kMaxFontNameLen = 63;

struct IText {
  char mFont[kMaxFontNameLen + 1] = {};
  float mSize = 14.f; // editor units (em size)
  IColor mFGColor = COLOR_BLACK;
  IColor mTextEntryBGColor = COLOR_WHITE;
  IColor mTextEntryFGColor = COLOR_BLACK;
  float mAngle = 0.f; // degrees
  EAlign mAlign = EAlign::Center;
  EVAlign mVAlign = EVAlign::Middle;

  constexpr IText() = default;
  IText(const char* font, float size, IColor color, IColor entryBG, IColor entryFG, float angle,
        EAlign align, EVAlign valign)
      : mSize(size), mFGColor(color), mTextEntryBGColor(entryBG), mTextEntryFGColor(entryFG),
        mAngle(angle), mAlign(align), mVAlign(valign) {
    std::snprintf(mFont, sizeof mFont, "%s", font ? font : "");
  }
};

/** The editor's one text style: Roboto-Regular, 14 units, black, centred. */
inline const IText DEFAULT_TEXT("Roboto-Regular", 14.f, COLOR_BLACK, COLOR_WHITE, COLOR_BLACK, 0.f,
                                EAlign::Center, EVAlign::Middle);

} // namespace iplug::igraphics
