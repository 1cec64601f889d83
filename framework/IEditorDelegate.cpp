/*
 * Holds the parameters the editor and plug-in share, and routes an edit from a control through the
 * host report and the plug-in's hooks.
 */
#include "IEditorDelegate.h"

#include <algorithm>

namespace iplug {

IEditorDelegate::IEditorDelegate(int nParams) {
  // One default parameter per index, created up front, so GetParam can return a pointer for any
  // index below nParams.
  mParams.reserve(nParams);
  for (int i = 0; i < nParams; ++i)
    mParams.push_back(std::make_unique<IParam>());
}

IEditorDelegate::~IEditorDelegate() = default;

void IEditorDelegate::SendParameterValueFromUI(int paramIdx, double normalizedValue) {
  IParam* param = GetParam(paramIdx);
  param->SetNormalized(normalizedValue);
  InformHostOfParamChange(paramIdx, normalizedValue);
  OnParamChange(paramIdx);
  // Setting it again means OnParamChangeUI sees the control's value, whatever the two calls before
  // it did to the parameter.
  param->SetNormalized(normalizedValue);
  OnParamChangeUI(paramIdx);
}

bool IEditorDelegate::EditorResizeFromUI(int viewWidth, int viewHeight, bool needsPlatformResize) {
  // When no platform resize is asked for, the stored editor size stays unchanged.
  if (needsPlatformResize) return EditorResize(viewWidth, viewHeight);
  return true;
}

bool IEditorDelegate::EditorResize(int viewWidth, int viewHeight) {
  SetEditorSize(viewWidth, viewHeight);
  return true;
}

void IEditorDelegate::SetSizeConstraints(int widthLo, int widthHi, int heightLo, int heightHi) {
  // Reversed pairs are put in order: (800, 400) gives minimum 400 and maximum 800.
  mMinWidth = std::min(widthLo, widthHi);
  mMaxWidth = std::max(widthLo, widthHi);
  mMinHeight = std::min(heightLo, heightHi);
  mMaxHeight = std::max(heightLo, heightHi);
}

} // namespace iplug
