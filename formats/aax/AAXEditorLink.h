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
 * A view object for `instance` (not owned; it outlives the view), or nullptr when the library
 * was built for another module (`linkVersion`, `moduleVersion`) or cannot make one. The caller
 * deletes it.
 */
using AAXEditorCreateViewProc = AAX_IEffectGUI* (*)(int32_t linkVersion, const char* moduleVersion,
                                                    iplug::IAAXEditorInstance* instance,
                                                    const AAXEditorModuleServices* services);
