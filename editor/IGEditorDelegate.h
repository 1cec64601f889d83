#pragma once
// The plug-in base that owns the editor: its make-graphics and layout functions, the graphics
// context while the editor is open, and the paths by which parameter values reach the controls.

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "IPlugAPIBase.h"

namespace iplug::igraphics {

class IGraphics;
class IPlatformView;

class IGEditorDelegate : public iplug::IPlugAPIBase {
public:
  using MakeGraphicsFunc = std::function<IGraphics*()>;
  using LayoutFunc = std::function<void(IGraphics*)>;
  /** Creates the native view for a context; `parent` is the host's native parent (or null). */
  using MakeViewFunc = std::function<std::unique_ptr<IPlatformView>(IGraphics&, void* parent)>;

  explicit IGEditorDelegate(const Config& config);
  ~IGEditorDelegate() override;

  /** Creates a new graphics context; set by the plug-in's constructor. */
  MakeGraphicsFunc mMakeGraphicsFunc;
  /** Populates a graphics context with controls; set by the plug-in's constructor. */
  LayoutFunc mLayoutFunc;

  /** The view factory OpenWindow uses; a headless view at screen scale 1 until set. */
  void SetMakeViewFunc(MakeViewFunc func) { mMakeViewFunc = std::move(func); }

  /** The open editor's graphics context, or null. */
  IGraphics* GetUI() const { return mGraphics.get(); }

  /** Runs the make-graphics function; the context is owned by this delegate. */
  IGraphics* CreateGraphics();
  /** Runs the layout function on `ui`. */
  void LayoutUI(IGraphics* ui);

  /**
   * Opens the editor: creates the context if there is none, restores the remembered size and
   * scale, creates the view, runs the layout and sends every parameter to the controls.
   * Returns the view's native handle. Editor's thread, which it records.
   */
  void* OpenWindow(void* pParent) override;
  /** Remembers the size and draw scale, then destroys the view and the context. */
  void CloseWindow() override;

  /** A plug-in value to the controls bound to it, except the captured one. Editor's thread. */
  void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized) override;
  /** Every parameter's current value to the controls. Editor's thread. */
  void SendCurrentParamValuesFromDelegate();
  /**
   * After a state restore. On the editor's thread the controls are refreshed at once; from any
   * other thread a flag is raised (lock-free) and the next idle tick refreshes them.
   */
  void OnRestoreState() override;
  /** Drains the host queue, then carries out a refresh requested by an off-thread restore. */
  void OnIdleTimer() override;

  /** Asks the host's view container for the new size when it differs, then stores it. */
  bool EditorResize(int viewWidth, int viewHeight) override;

private:
  std::unique_ptr<IGraphics> mGraphics;
  MakeViewFunc mMakeViewFunc;
  std::atomic<std::thread::id> mEditorThread{};
  std::atomic<bool> mRefreshPending{false};
};

} // namespace iplug::igraphics
