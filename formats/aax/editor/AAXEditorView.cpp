/*
 * Implements the editor view the module obtains from the library. CreateViewContainer wraps the
 * host's container, opens the editor through OpenEditor when a parent is given, and hands the
 * container to the graphics context; DeleteViewContainer and the destructor tear down through
 * CloseEditor. OpenEditor checks the host's parent-view struct and installs an X11 or headless
 * view factory on the delegate. It then opens the window, and on failure restores the instance's
 * remembered state and size before refusing with a traced reason. After a successful opening,
 * mX11View or mHeadlessView is set according to the parent's type, and TimerWakeup uses the X11
 * one.
 */
#include "AAXEditorView.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "AAXGuarded.h"
#include "AAXParamIndex.h"
#include "IGraphics.h"
#include "platform/X11PlatformView.h"
#include "platform/headless/HeadlessView.h"

namespace iplug {

namespace {

using igraphics::HeadlessView;
using igraphics::IGraphics;
using igraphics::IPlatformView;
using igraphics::X11PlatformView;

// A headless picture's device pixels per point: 1 unless the host asks for more, at most this.
constexpr float kMaxHeadlessScreenScale = 4.f;

/** "BG.png, SKNOB.png", each name once. */
std::string MissingList(const std::vector<std::string>& names) {
  // A name is kept only when it does not appear earlier in the vector, so {"BG.png", "SKNOB.png",
  // "BG.png"} yields "BG.png, SKNOB.png"; the separator goes before every kept name but the first.
  std::string list;
  for (size_t i = 0; i < names.size(); ++i)
    if (std::find(names.begin(), names.begin() + i, names[i]) == names.begin() + i)
      list += (list.empty() ? "" : ", ") + names[i];
  return list;
}

} // namespace

// Only stores the services and builds the delegate; nothing opens until the host calls
// CreateViewContainer with a parent.
AAXEditorView::AAXEditorView(IAAXEditorInstance& instance, const AAXEditorModuleServices& services)
    : mServices(services), mDelegate(instance) {}

AAXEditorView::~AAXEditorView() {
  // Closing here covers a host that destroys the view without first calling DeleteViewContainer.
  AAXGuarded([this] {
    CloseEditor();
    return AAX_SUCCESS;
  });
}

AAX_Result AAXEditorView::Refuse(const char* why) const {
  // Every refused opening ends here: the reason goes to the module's trace callback when there is
  // one, and the host only sees AAX_ERROR_INVALID_ARGUMENT.
  if (mServices.trace) mServices.trace("CreateViewContainer: %s", why);
  return AAX_ERROR_INVALID_ARGUMENT;
}

AAX_Result AAXEditorView::CreateViewContainer(void* nativeParentView,
                                              AAX_IViewContainer* viewContainer) {
  return AAXGuarded([&] {
    // A repeated call starts from nothing: the old editor is closed and the old container dropped
    // before the new ones are made.
    DeleteViewContainer();
    // Allocated without throwing; if that fails, mContainer stays empty and the editor gets no
    // host container.
    if (viewContainer)
      mContainer.reset(new (std::nothrow)
                           AAXHostViewContainer(*viewContainer, mDelegate.Instance()));
    AAX_Result result = AAX_SUCCESS;
    // A null parent only records the container: no editor opens and the result stays AAX_SUCCESS.
    if (nativeParentView)
      result = OpenEditor(*static_cast<AAX_SNativeParentView*>(nativeParentView));
    // Runs even after a failed opening, so any graphics context the delegate still holds sees the
    // current container, or nullptr.
    if (IGraphics* ui = mDelegate.GetUI()) ui->SetHostViewContainer(mContainer.get());
    return result;
  });
}

AAX_Result AAXEditorView::OpenEditor(AAX_SNativeParentView& parent) {
  // The host's struct carries its own size: it must reach at least fX11ConnectionFd, and that
  // field is touched only when the whole struct is present, so a shorter struct still works.
  if (parent.fSize < offsetof(AAX_SNativeParentView, fX11ConnectionFd))
    return Refuse("not a native parent view");
  const bool hasConnectionFd = parent.fSize >= sizeof(AAX_SNativeParentView);
  // Outputs are cleared first so that every refusal below leaves the host with no headless view
  // and no connection descriptor.
  parent.fHeadlessView = nullptr;
  if (hasConnectionFd) parent.fX11ConnectionFd = -1;
  const float drawScale = parent.fDrawScale;
  // A draw scale of 0 means none is requested; a negative, infinite or NaN scale is refused.
  if (!std::isfinite(drawScale) || drawScale < 0.f) return Refuse("no draw scale");

  // Filled by the view factory below, which OpenWindow runs and the delegate keeps.
  auto error = std::make_shared<std::string>();
  if (parent.fType == AAX_eNativeViewType_X11) {
    const unsigned long window = static_cast<unsigned long>(parent.fX11ParentWindow);
    if (window == 0) return Refuse("no X11 parent window");
    // The factory runs later, inside OpenWindow; it captures the window and the shared error
    // string by value, so X11PlatformView::Open can report a failure into the same string read
    // below.
    mDelegate.SetMakeViewFunc(
        [window, error](IGraphics& ui, void*) -> std::unique_ptr<IPlatformView> {
          return X11PlatformView::Open(ui, window, "", *error);
        });
  } else if (parent.fType == AAX_eNativeViewType_Headless) {
    // A screen scale of 0 means the default of 1; the negated range test also refuses NaN, so 2.5
    // opens while 5 or NaN is refused.
    const float requested = parent.fScreenScale == 0.f ? 1.f : parent.fScreenScale;
    if (!(requested > 0.f && requested <= kMaxHeadlessScreenScale))
      return Refuse("a screen scale outside 0..4");
    mDelegate.SetMakeViewFunc([requested](IGraphics& ui, void*) -> std::unique_ptr<IPlatformView> {
      return std::make_unique<HeadlessView>(ui, requested);
    });
  } else {
    // The message is a temporary that lives until Refuse returns, which is long enough for the
    // trace call.
    return Refuse(("unknown kind of native parent view " + std::to_string(parent.fType)).c_str());
  }

  // A requested draw scale takes the place of the remembered one, so the layout is made for it.
  // A failed opening leaves the instance as it was.
  mDelegate.PullEditorState();
  // Snapshot taken after the pull, so restore can undo both the draw-scale change below and
  // whatever OpenWindow stored.
  const IEditorDelegate::EditorState remembered = mDelegate.GetRememberedEditorState();
  const int storedWidth = mDelegate.GetEditorWidth(), storedHeight = mDelegate.GetEditorHeight();
  const auto restore = [&] {
    mDelegate.CloseWindow();
    mDelegate.SetRememberedEditorState(remembered);
    mDelegate.SetEditorSize(storedWidth, storedHeight);
    mDelegate.PushEditorState();
  };
  if (drawScale > 0.f) {
    // A graphics context may have to be made early, just to learn the layout size when none is
    // remembered.
    IGraphics* ui = mDelegate.GetUI() ? mDelegate.GetUI() : mDelegate.CreateGraphics();
    if (!ui) return Refuse("the instance made no editor");
    // A zero width or height means none is remembered: remembered {0, 0}, a 400x300 layout and
    // drawScale 2 give {400, 300, 2}.
    mDelegate.SetRememberedEditorState({remembered.width ? remembered.width : ui->Width(),
                                        remembered.height ? remembered.height : ui->Height(),
                                        drawScale});
  }
  mDelegate.OpenWindow(&parent);
  IGraphics* ui = mDelegate.GetUI();
  IPlatformView* view = ui ? ui->GetPlatformView() : nullptr;
  if (!view) {
    restore();
    // The factory's own error text is preferred when it wrote one.
    return Refuse(error->empty() ? "the editor did not open" : error->c_str());
  }
  // Without its images the editor would show nothing: an error the host can report instead.
  if (const auto& missing = ui->GetMissingResources(); !missing.empty()) {
    const std::string why = "resources not found (" + MissingList(missing) +
                            "): the module is outside its bundle and no shared copy exists";
    restore();
    return Refuse(why.c_str());
  }
  // The window opened at a size of its own (a requested scale): that is the stored size now.
  mDelegate.SetEditorSize(ui->WindowWidth(), ui->WindowHeight());
  // Hands the instance the final size and state, the counterpart of the pull before opening.
  mDelegate.PushEditorState();
  if (parent.fType == AAX_eNativeViewType_Headless) {
    // The cast relies on the headless factory above having made the view; the adapter is owned
    // here, and its address is what the host receives through fHeadlessView.
    mHeadlessView = std::make_unique<AAXHeadlessView>(*ui, static_cast<HeadlessView&>(*view),
                                                      mDelegate.Instance());
    parent.fHeadlessView = mHeadlessView.get();
  } else {
    mX11View = static_cast<X11PlatformView*>(view);
    // Written only when the host's struct has room for the descriptor.
    if (hasConnectionFd) parent.fX11ConnectionFd = mX11View->GetX11View().GetConnectionFd();
  }
  return AAX_SUCCESS;
}

void AAXEditorView::CloseEditor() {
  // A nested call made while a close is under way returns at once, so the window is not closed
  // twice.
  if (mClosing) return;
  mClosing = true;
  // The headless adapter refers to the view owned by the graphics context, so it goes before
  // CloseWindow destroys that view; mX11View is only borrowed and is just forgotten.
  mHeadlessView.reset();
  mX11View = nullptr;
  if (mDelegate.GetUI()) mDelegate.CloseWindow();
  mClosing = false;
}

AAX_Result AAXEditorView::DeleteViewContainer() {
  return AAXGuarded([this] {
    CloseEditor();
    mContainer.reset(); // after the editor, which held it
    return AAX_SUCCESS;
  });
}

AAX_Result AAXEditorView::SetControlHighlightInfo(const char* identifier, AAX_CBoolean highlighted,
                                                  AAX_EHighlightColor color) {
  IGraphics* ui = mDelegate.GetUI();
  // Without a UI the host gets an error, but with one open an unknown identifier still succeeds.
  if (!ui) return AAX_ERROR_INVALID_PARAMETER_ID;
  return AAXGuarded([&] {
    // An identifier that names no parameter has no controls: nothing to mark.
    if (const int paramIdx = AAXParamIndex(mDelegate.Instance(), identifier); paramIdx >= 0)
      ui->SetControlHighlight(paramIdx, highlighted != 0, color);
    return AAX_SUCCESS;
  });
}

AAX_Result AAXEditorView::TimerWakeup() {
  return AAXGuarded([this] {
    // Only an X11 window is pumped on the host's timer; a headless view moves on only through
    // AdvanceTime.
    if (mX11View) mX11View->GetX11View().Pump(0);
    return AAX_SUCCESS;
  });
}

} // namespace iplug
