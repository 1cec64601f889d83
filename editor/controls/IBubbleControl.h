#pragma once
// The value bubble: a rounded box with an arrow pointing at the knob being moved, showing its
// value text. Fades in, holds while the knob is held, fades out. Never a pointer target.

#include <string>

#include "IControl.h"
#include "IText.h"

namespace iplug::igraphics {

class IBubbleControl : public IControl {
public:
  enum class EState { Hidden, FadingIn, Shown, FadingOut };
  enum class EArrowSide { Up, Right, Down, Left };

  static constexpr float kMinContentW = 50.f; // editor units
  static constexpr float kMinContentH = 20.f;
  static constexpr float kMarginH = 15.f;   // content to bubble box, left and right
  static constexpr float kMarginV = 10.f;   // content to bubble box, above and below
  static constexpr float kBodyInset = 10.f; // bubble box to drawn body
  static constexpr float kArrowLength = 10.f;
  static constexpr float kArrowBase = 10.f;
  static constexpr float kOutlineWidth = 2.f;
  static constexpr float kOutlineMiterLimit = 10.f;
  static constexpr float kMaxOpacity = 0.95f;
  static constexpr float kShadowOffset = 2.f;
  static constexpr float kShadowBlur = 10.f;
  static constexpr IColor kShadowColor{128, 0, 0, 0};
  static constexpr double kFadeMs = 200.0;
  static constexpr double kFirstHoldMs = 1000.0;
  static constexpr double kRecheckMs = 200.0;

  explicit IBubbleControl(const IText& text, const IColor& fillColor = COLOR_WHITE,
                          const IColor& outlineColor = COLOR_BLACK, float roundness = 5.f);

  /**
   * Shows `str` for `caller`, anchored at (x, y) (editor units): centred above it, or below the
   * caller when it would leave the top of the bounds.
   */
  void ShowBubble(IControl* caller, const std::string& str, float x, float y);

  void Draw(IDrawing& g) override;
  void Animate() override;
  IRECT GetDirtyArea() const override;

  EState GetState() const { return mState; }
  float GetOpacity() const { return mOpacity; }
  const std::string& GetText() const { return mStr; }
  IControl* GetCaller() const { return mCaller; }
  const IRECT& GetBubbleBox() const { return mBubbleBox; }
  EArrowSide GetArrowSide() const { return mArrowSide; }

private:
  void StartPhase(EState state, double durationMs);
  void PathBodyWithArrow(IDrawing& g, const IRECT& body) const;

  IText mText;
  IColor mFillColor, mOutlineColor;
  float mRoundness;
  EState mState = EState::Hidden;
  float mOpacity = 0.f;
  IControl* mCaller = nullptr;
  std::string mStr;
  IRECT mBubbleBox;
  EArrowSide mArrowSide = EArrowSide::Down;
  IRECT mBounds;        // empty until first use
  IRECT mLastDrawnArea; // erased at the next redraw
  double mPhaseStartMs = 0.0;
  double mPhaseMs = 0.0;
};

/** A knob's action function: shows its value with label in the bubble, above the knob. */
void ShowBubbleVerticalActionFuncSTD(IControl* caller);

} // namespace iplug::igraphics
