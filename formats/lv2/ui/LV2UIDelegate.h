#pragma once
// The editor's side of the LV2 UI: a delegate with its own copy of the parameters, which it
// reads from and writes to the plug-in's control ports (never the instance itself), showing the
// editor in an X11 window inside the host's parent window.

#include <string>

#include <lv2/ui/ui.h>

#include "IGEditorDelegate.h"

namespace velmlv2 {

/** What the host offers the editor; every member but write may be absent. */
struct UIHost {
  LV2UI_Write_Function write = nullptr;
  LV2UI_Controller controller = nullptr;
  const LV2UI_Resize* resize = nullptr;
  const LV2UI_Touch* touch = nullptr;
  unsigned long parentWindow = 0; // 0: a top-level window of its own
  float screenScale = 0.f;        // ui:scaleFactor; 0: from Xft.dpi
};

class LV2UIDelegate final : public iplug::igraphics::IGEditorDelegate {
public:
  explicit LV2UIDelegate(const UIHost& host);
  ~LV2UIDelegate() override;

  /** Opens the editor's window; false with `error` set when it could not. */
  bool Open(std::string& error);
  /** Pumps the window: events, redraws, timers. 0 while open, 1 once it was closed or lost. */
  int Idle();
  /** A control port's value from the host (plain units). */
  void PortEvent(uint32_t port, float value);
  /** The X window to embed. */
  unsigned long WindowId() const;

  // --- Editor to host (editor's thread) ---
  void BeginInformHostOfParamChangeFromUI(int paramIdx) override;
  void EndInformHostOfParamChangeFromUI(int paramIdx) override;
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;
  bool EditorResize(int viewWidth, int viewHeight) override;

private:
  /**
   * Sets the remembered editor state OpenWindow opens at: the parent window's size when an
   * editor scale fits it (a host restoring its window), else the last size in this process.
   */
  void ChooseOpeningSize();

  UIHost mHost;
};

} // namespace velmlv2
