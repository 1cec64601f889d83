#pragma once
// The view object of one module instance as a host holds it: made by create procedure 1, bound
// to the instance, opened in a parent the host describes, given time, and closed. Main thread.

#include <memory>
#include <string>

#include "AAX_IEffectGUI.h"

namespace hostkit {

class ModuleInstance;

class ModuleEditor {
public:
  ModuleEditor() = default;
  /** Closes the view and deletes the view object; the instance must still be alive. */
  ~ModuleEditor();
  ModuleEditor(const ModuleEditor&) = delete;
  ModuleEditor& operator=(const ModuleEditor&) = delete;

  /** Makes the view object of `host`'s (opened) instance. False with `error` set on failure. */
  bool Create(ModuleInstance& host, std::string& error);
  /** Opens the editor in `parent` with `container`, which must outlive the open view. */
  bool Open(AAX_SNativeParentView& parent, AAX_IViewContainer& container, std::string& error);
  /** DeleteViewContainer; harmless when nothing is open. */
  void Close();

  /** The stored editor size, window points (0 x 0 when the view object cannot tell). */
  void GetViewSize(int& widthPt, int& heightPt) const;
  /** Gives the open view time (TimerWakeup). */
  void Wakeup();

  AAX_IEffectGUI& View() { return *mView; }

private:
  ModuleInstance* mHost = nullptr;
  std::unique_ptr<AAX_IEffectGUI> mView;
};

} // namespace hostkit
