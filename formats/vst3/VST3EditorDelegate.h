#pragma once
// The edit controller's side of the plug-in: its own copy of the parameters, which follows the
// component's state and the host's values, and the editor, whose gestures and edits go to the
// host as beginEdit / performEdit / endEdit.

#include "IGEditorDelegate.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace velmvst3 {

class VST3EditorDelegate final : public iplug::igraphics::IGEditorDelegate {
public:
  VST3EditorDelegate();

  /** The host's handler for edits, or null; not owned (the controller holds it). */
  void SetComponentHandler(Steinberg::Vst::IComponentHandler* handler) { mHandler = handler; }

  // --- Editor to host (editor's thread) ---
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override;
  void EndInformHostOfParamChangeFromUI(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;

private:
  Steinberg::Vst::IComponentHandler* mHandler = nullptr;
};

} // namespace velmvst3
