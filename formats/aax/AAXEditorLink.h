#pragma once
// The boundary between the module and its editor library, a shared object beside the module
// (VELM.so: VELM-editor.so) that the module loads when a host first opens an editor. Only
// abstract interfaces, plain data and one C function cross it, so a render never maps the
// editor's drawing libraries.

#include <cstdint>

#include "AAX_IEffectGUI.h"

namespace iplug {

class IEditorDelegate;
class IPlugAPIBase;

/** An instance as its editor sees it. Implemented by the module; editor's thread only. */
class IAAXEditorInstance {
public:
  /** The instance: its parameters, stored editor size, host gestures and host queue. */
  virtual IPlugAPIBase& Plug() = 0;
  /** The host identifier of parameter `paramIdx`, or nullptr. */
  virtual const char* ParamIdentifier(int paramIdx) const = 0;
  /**
   * The open editor, which then receives the instance's queued host values and its state
   * restores. Called on the editor's thread, which the instance records.
   */
  virtual void AttachEditor(IEditorDelegate& editor) = 0;
  /** `editor` closed: the instance forgets it, unless another editor was attached since. */
  virtual void DetachEditor(IEditorDelegate& editor) = 0;
  /** True once after a state restore made on another thread; clears the request. */
  virtual bool TakeRestoreRequest() = 0;

protected:
  ~IAAXEditorInstance() = default;
};

/**
 * An instance's editor as the module's view object uses it: the view object's calls that need
 * an editor. The rest (the instance, its size, parameter updates) the view object answers itself.
 * Main thread; no exception leaves it.
 */
class IAAXEditorView {
public:
  /** Closes an editor still open. */
  virtual ~IAAXEditorView() = default;
  virtual AAX_Result CreateViewContainer(void* nativeParentView,
                                         AAX_IViewContainer* viewContainer) = 0;
  virtual AAX_Result DeleteViewContainer() = 0;
  virtual AAX_Result SetControlHighlightInfo(const char* identifier, AAX_CBoolean highlighted,
                                             AAX_EHighlightColor color) = 0;
  virtual AAX_Result TimerWakeup() = 0;
};

} // namespace iplug

/** What the module lends the editor library. */
struct AAXEditorModuleServices {
  /** The module's trace: `format` with its one %s filled by `arg`. */
  void (*trace)(const char* format, const char* arg) = nullptr;
};

/** Changes whenever anything crossing the boundary changes. */
inline constexpr int32_t kAAXEditorLinkVersion = 1;

/** The library's one exported function. */
inline constexpr char kAAXEditorCreateViewName[] = "AAXEditorCreateView";

/**
 * An editor view for `instance` (not owned; it outlives the view), or nullptr when the library
 * was built for another module (`linkVersion`, `moduleVersion`) or cannot make one. The caller
 * deletes it.
 */
using AAXEditorCreateViewProc = iplug::IAAXEditorView* (*)(int32_t linkVersion,
                                                           const char* moduleVersion,
                                                           iplug::IAAXEditorInstance* instance,
                                                           const AAXEditorModuleServices* services);
