/*
 * Sets up the controller's parameters and editor from the plug-in's configuration, then relays the
 * editor's gesture begin, edits and gesture end to the host's handler as ParamIDs; with no handler
 * set they are dropped.
 */
#include "VST3EditorDelegate.h"

#include "PlugSeam.h"
#include "VST3Params.h"

namespace velmvst3 {

VST3EditorDelegate::VST3EditorDelegate() : IGEditorDelegate(GetPlugConfig()) {
  InitPlugParams(*this);
  AttachPlugEditor(*this);
}

void VST3EditorDelegate::BeginInformHostOfParamChangeFromUI(int paramIdx) {
  if (mHandler) mHandler->beginEdit(ParamList::IDOf(paramIdx));
}

void VST3EditorDelegate::EndInformHostOfParamChangeFromUI(int paramIdx) {
  if (mHandler) mHandler->endEdit(ParamList::IDOf(paramIdx));
}

void VST3EditorDelegate::InformHostOfParamChange(int paramIdx, double normalizedValue) {
  if (mHandler) mHandler->performEdit(ParamList::IDOf(paramIdx), normalizedValue);
}

} // namespace velmvst3
