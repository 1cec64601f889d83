/*
 * Turns one scripted action into headless-view calls: Advance lets time pass, while the other
 * kinds look up the bounds of the parameter's control and press, wheel or drag at its centre. The
 * sequence stops at the first call the view refuses, and that result becomes the message.
 */
#include "ModuleEditorActions.h"

#include "ModuleConnection.h"
#include "ParamIdentifier.h"

namespace velmtool {

namespace {
constexpr uint32_t kLeft = AAX_eHeadlessModifiers_LeftButton;
constexpr int32_t kSingleClick = 1;
} // namespace

bool PlayEditorAction(AAX_IHeadlessView& view, const EditorAction& action, float drawScale,
                      std::string& error) {
  AAX_Result r = AAX_SUCCESS;
  if (action.kind == EditorAction::Kind::Advance) {
    r = view.AdvanceTime(action.amount);
  } else {
    const std::string identifier = hostkit::ParamIdentifier(action.paramIdx);
    AAX_SViewRect bounds{};
    // A control of zero or negative width or height counts as missing, just like a failed lookup.
    if (view.GetParameterControlBounds(identifier.c_str(), &bounds) != AAX_SUCCESS ||
        bounds.fWidth <= 0.f || bounds.fHeight <= 0.f) {
      error = "no control for parameter " + std::to_string(action.paramIdx);
      return false;
    }
    // The centre of the bounds: left 10 and width 40 give x = 30.
    const float x = bounds.fLeft + bounds.fWidth / 2.f, y = bounds.fTop + bounds.fHeight / 2.f;
    switch (action.kind) {
    case EditorAction::Kind::Drag:
      r = view.PointerPress(x, y, kLeft, kSingleClick);
      if (r == AAX_SUCCESS)
        r = view.PointerDrag(0.f, static_cast<float>(-action.amount) * drawScale, kLeft);
      if (r == AAX_SUCCESS) r = view.PointerRelease(kLeft);
      break;
    case EditorAction::Kind::Wheel:
      r = view.PointerMove(x, y, 0);
      if (r == AAX_SUCCESS) r = view.PointerWheel(static_cast<float>(action.amount), 0);
      break;
    case EditorAction::Kind::Click:
      r = view.PointerPress(x, y, kLeft, kSingleClick);
      if (r == AAX_SUCCESS) r = view.PointerRelease(kLeft);
      break;
    case EditorAction::Kind::Advance:
      break;
    }
  }
  // Any refusal from press, drag, release, move, wheel or AdvanceTime ends up here with the view's
  // result text.
  if (r != AAX_SUCCESS)
    error = "the editor refused an action (" + hostkit::ModuleConnection::ResultText(r) + ")";
  return r == AAX_SUCCESS;
}

} // namespace velmtool
