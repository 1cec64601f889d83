/*
 * Shows a control's value text in a bubble that fades in and out. ShowBubble measures the text,
 * sizes and places the box, and starts a fade-in if the bubble is hidden. Animate runs each frame
 * and steps a clock-driven state machine through fading in, shown, fading out and hidden, setting
 * the opacity. Draw paints the bubble at that opacity, and GetDirtyArea adds the last drawn area
 * so a moved bubble's old place is repainted.
 */
#include "controls/IBubbleControl.h"

#include <algorithm>
#include <numbers>

#include "IGraphics.h"
#include "IParam.h"
#include "drawing/IDrawing.h"

namespace iplug::igraphics {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// The area a bubble box may draw on beyond its edges: the shadow (offset, blur) reaches past the
// body, and the outline's mitred arrow tip past the box.
constexpr float kDrawPadding = 12.f;
} // namespace

IBubbleControl::IBubbleControl(const IText& text, const IColor& fillColor,
                               const IColor& outlineColor, float roundness)
    : IControl(IRECT()), mText(text), mFillColor(fillColor), mOutlineColor(outlineColor),
      mRoundness(roundness) {
  // The bubble takes no mouse events, so they reach the controls beneath it.
  mIgnoreMouse = true;
}

void IBubbleControl::StartPhase(EState state, double durationMs) {
  mState = state;
  mPhaseStartMs = GetUI()->GetClock().NowMs();
  mPhaseMs = durationMs;
}

void IBubbleControl::ShowBubble(IControl* caller, const std::string& str, float x, float y) {
  IGraphics* ui = GetUI();
  if (mBounds.Empty())
    mBounds = IRECT(0.f, 0.f, static_cast<float>(ui->Width()), static_cast<float>(ui->Height()));

  mStr = str;
  const IRECT measured = ui->GetDrawing().MeasureText(mText, str);
  const float contentW = std::max(measured.W(), kMinContentW);
  const float contentH = std::max(measured.H(), kMinContentH);
  const float w = contentW + 2.f * kMarginH, h = contentH + 2.f * kMarginV;
  // Example: anchor (100, 50) and 30x15 text give content 50x20 (the minimums), then an 80x40 box
  // spanning x 60..140 and y 10..50, with the arrow pointing down.
  mBubbleBox = IRECT(x - 0.5f * w, y - h, x + 0.5f * w, y);
  mArrowSide = EArrowSide::Down;
  if (mBubbleBox.T < mBounds.T) {
    // Moves the box down by its own height plus the caller's height, so it sits below a caller
    // whose top is the anchor, and turns the arrow up.
    mBubbleBox = mBubbleBox.GetTranslated(0.f, h + caller->GetRECT().H());
    mArrowSide = EArrowSide::Up;
  }
  SetRECT(mBubbleBox.GetPadded(kDrawPadding));

  // Only a hidden bubble starts a new fade-in. In any other state, the text and position change
  // while the current phase runs on.
  if (mState == EState::Hidden) {
    mOpacity = 0.f;
    StartPhase(EState::FadingIn, kFadeMs);
  }
  if (caller != mCaller) ui->SetAllControlsDirty(); // erase the bubble where it was
  mCaller = caller;
  SetDirty(false);
}

void IBubbleControl::Animate() {
  if (mState == EState::Hidden) return;
  // Progress through the current phase: 0 at its start, above 1 once its duration has passed.
  const double p = (GetUI()->GetClock().NowMs() - mPhaseStartMs) / mPhaseMs;
  const float before = mOpacity;
  switch (mState) {
  case EState::FadingIn:
    if (p <= 1.0) {
      mOpacity = kMaxOpacity * static_cast<float>(p);
    } else {
      mOpacity = kMaxOpacity;
      StartPhase(EState::Shown, kFirstHoldMs);
    }
    break;
  case EState::Shown:
    if (p > 1.0) {
      // While the caller is still the captured control, the bubble stays shown and checks again
      // after kRecheckMs. Otherwise it fades out.
      if (mCaller && mCaller == GetUI()->GetCapturedControl())
        StartPhase(EState::Shown, kRecheckMs);
      else
        StartPhase(EState::FadingOut, kFadeMs);
    }
    break;
  case EState::FadingOut:
    if (p <= 1.0) {
      mOpacity = kMaxOpacity * static_cast<float>(1.0 - p);
    } else {
      mOpacity = 0.f;
      mState = EState::Hidden;
      SetDirty(false);
    }
    break;
  case EState::Hidden:
    break;
  }
  // Redraws only when the opacity changed, so a steady bubble causes no redraws.
  if (mOpacity != before) SetDirty(false);
}

IRECT IBubbleControl::GetDirtyArea() const {
  // Adds the area drawn last time, so the old position is repainted after the bubble moves.
  return GetRECT().Union(mLastDrawnArea);
}

void IBubbleControl::PathBodyWithArrow(IDrawing& g, const IRECT& body) const {
  // Traces the body clockwise from the top-left, with arcs of radius mRoundness at the corners and
  // a triangular arrow on the side given by mArrowSide.
  const float r = mRoundness, half = 0.5f * kArrowBase;
  const float mx = body.MW(), my = body.MH();
  g.PathClear();
  g.PathMoveTo(body.L + r, body.T);
  if (mArrowSide == EArrowSide::Up) {
    g.PathLineTo(mx - half, body.T);
    g.PathLineTo(mx, body.T - kArrowLength);
    g.PathLineTo(mx + half, body.T);
  }
  g.PathArc(body.R - r, body.T + r, r, -kPi / 2.f, 0.f);
  if (mArrowSide == EArrowSide::Right) {
    g.PathLineTo(body.R, my - half);
    g.PathLineTo(body.R + kArrowLength, my);
    g.PathLineTo(body.R, my + half);
  }
  g.PathArc(body.R - r, body.B - r, r, 0.f, kPi / 2.f);
  if (mArrowSide == EArrowSide::Down) {
    g.PathLineTo(mx + half, body.B);
    g.PathLineTo(mx, body.B + kArrowLength);
    g.PathLineTo(mx - half, body.B);
  }
  g.PathArc(body.L + r, body.B - r, r, kPi / 2.f, kPi);
  if (mArrowSide == EArrowSide::Left) {
    g.PathLineTo(body.L, my + half);
    g.PathLineTo(body.L - kArrowLength, my);
    g.PathLineTo(body.L, my - half);
  }
  g.PathArc(body.L + r, body.T + r, r, kPi, 1.5f * kPi);
  g.PathClose();
}

void IBubbleControl::Draw(IDrawing& g) {
  mLastDrawnArea = GetRECT();
  if (mState == EState::Hidden || mOpacity <= 0.f) return;
  // The inset equals kArrowLength, so the arrow tip reaches the bubble box's edge.
  const IRECT body = mBubbleBox.GetPadded(-kBodyInset);
  g.DrawRoundRectShadow(body, mRoundness, kShadowOffset, kShadowOffset, kShadowBlur, kShadowColor,
                        mOpacity);
  PathBodyWithArrow(g, body);
  g.PathFill(mFillColor, mOpacity);
  PathBodyWithArrow(g, body);
  g.PathStroke(mOutlineColor, kOutlineWidth, kOutlineMiterLimit, mOpacity);
  g.DrawText(mText, mStr, body, mOpacity);
}

void ShowBubbleVerticalActionFuncSTD(IControl* caller) {
  IGraphics* ui = caller->GetUI();
  IBubbleControl* bubble = ui ? ui->GetBubbleControl() : nullptr;
  const IParam* param = caller->GetParam();
  if (!bubble || !param) return;
  std::string text;
  param->GetDisplayWithLabel(text, true);
  const IRECT& r = caller->GetRECT();
  bubble->ShowBubble(caller, text, r.MW(), r.T);
}

} // namespace iplug::igraphics
