#include "AAX_CEffectGUI_IPLUG.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "AAXGuarded.h"
#include "AAXHostServices.h"
#include "AAXParamIndex.h"
#include "IGraphics.h"
#include "IPlugAAX.h"
#include "platform/X11PlatformView.h"
#include "platform/headless/HeadlessView.h"

namespace {

using iplug::igraphics::HeadlessView;
using iplug::igraphics::IGraphics;
using iplug::igraphics::IPlatformView;
using iplug::igraphics::X11PlatformView;

// A headless picture's device pixels per point: 1 unless the host asks for more, at most this.
constexpr float kMaxHeadlessScreenScale = 4.f;

AAX_Result Refuse(const std::string& why) {
  AAXTrace("CreateViewContainer: %s", why.c_str());
  return AAX_ERROR_INVALID_ARGUMENT;
}

/** "BG.png, SKNOB.png", each name once. */
std::string MissingList(const std::vector<std::string>& names) {
  std::string list;
  for (size_t i = 0; i < names.size(); ++i)
    if (std::find(names.begin(), names.begin() + i, names[i]) == names.begin() + i)
      list += (list.empty() ? "" : ", ") + names[i];
  return list;
}

} // namespace

AAX_IEffectGUI* AAX_CEffectGUI_IPLUG::Create() {
  return new (std::nothrow) AAX_CEffectGUI_IPLUG;
}

AAX_CEffectGUI_IPLUG::AAX_CEffectGUI_IPLUG() = default;

AAX_CEffectGUI_IPLUG::~AAX_CEffectGUI_IPLUG() {
  AAXGuarded([this] {
    CloseEditor();
    return AAX_SUCCESS;
  });
}

AAX_Result AAX_CEffectGUI_IPLUG::Initialize(AAX_IEffectParameters* effectParameters) {
  if (!effectParameters) return AAX_ERROR_NULL_OBJECT;
  mEffectParameters = effectParameters;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::CreateViewContents() {
  // Only an instance of this module is an IPlugAAX; any other object gives no instance.
  mPlug = dynamic_cast<iplug::IPlugAAX*>(mEffectParameters);
  return mPlug ? AAX_SUCCESS : AAX_ERROR_NULL_OBJECT;
}

AAX_Result AAX_CEffectGUI_IPLUG::CreateViewContainer(void* nativeParentView,
                                                     AAX_IViewContainer* viewContainer) {
  return AAXGuarded([&] {
    DeleteViewContainer();
    if (viewContainer && mPlug)
      mContainer.reset(new (std::nothrow) iplug::AAXHostViewContainer(*viewContainer, *mPlug));
    AAX_Result result = AAX_SUCCESS;
    if (nativeParentView && mPlug && mPlug->HasUI())
      result = OpenEditor(*static_cast<AAX_SNativeParentView*>(nativeParentView));
    if (IGraphics* ui = mPlug ? mPlug->GetUI() : nullptr)
      ui->SetHostViewContainer(mContainer.get());
    return result;
  });
}

AAX_Result AAX_CEffectGUI_IPLUG::OpenEditor(AAX_SNativeParentView& parent) {
  if (parent.fSize < offsetof(AAX_SNativeParentView, fX11ConnectionFd))
    return Refuse("not a native parent view");
  const bool hasConnectionFd = parent.fSize >= sizeof(AAX_SNativeParentView);
  parent.fHeadlessView = nullptr;
  if (hasConnectionFd) parent.fX11ConnectionFd = -1;
  const float drawScale = parent.fDrawScale;
  if (!std::isfinite(drawScale) || drawScale < 0.f) return Refuse("no draw scale");

  // Filled by the view factory below, which OpenWindow runs and the instance keeps.
  auto error = std::make_shared<std::string>();
  if (parent.fType == AAX_eNativeViewType_X11) {
    const unsigned long window = static_cast<unsigned long>(parent.fX11ParentWindow);
    if (window == 0) return Refuse("no X11 parent window");
    mPlug->SetMakeViewFunc([window, error](IGraphics& ui, void*) -> std::unique_ptr<IPlatformView> {
      return X11PlatformView::Open(ui, window, "", *error);
    });
  } else if (parent.fType == AAX_eNativeViewType_Headless) {
    const float requested = parent.fScreenScale == 0.f ? 1.f : parent.fScreenScale;
    if (!(requested > 0.f && requested <= kMaxHeadlessScreenScale))
      return Refuse("a screen scale outside 0..4");
    mPlug->SetMakeViewFunc([requested](IGraphics& ui, void*) -> std::unique_ptr<IPlatformView> {
      return std::make_unique<HeadlessView>(ui, requested);
    });
  } else {
    return Refuse("unknown kind of native parent view " + std::to_string(parent.fType));
  }

  // A requested draw scale takes the place of the remembered one, so the layout is made for it.
  // A failed opening leaves the instance as it was.
  const iplug::IEditorDelegate::EditorState remembered = mPlug->GetRememberedEditorState();
  const int storedWidth = mPlug->GetEditorWidth(), storedHeight = mPlug->GetEditorHeight();
  if (drawScale > 0.f) {
    IGraphics* ui = mPlug->GetUI() ? mPlug->GetUI() : mPlug->CreateGraphics();
    if (!ui) return Refuse("the instance made no editor");
    mPlug->SetRememberedEditorState({remembered.width ? remembered.width : ui->Width(),
                                     remembered.height ? remembered.height : ui->Height(),
                                     drawScale});
  }
  mPlug->OpenWindow(&parent);
  IGraphics* ui = mPlug->GetUI();
  IPlatformView* view = ui ? ui->GetPlatformView() : nullptr;
  if (!view) {
    mPlug->CloseWindow();
    mPlug->SetRememberedEditorState(remembered);
    mPlug->SetEditorSize(storedWidth, storedHeight);
    return Refuse(error->empty() ? "the editor did not open" : *error);
  }
  // Without its images the editor would show nothing: an error the host can report instead.
  if (const auto& missing = ui->GetMissingResources(); !missing.empty()) {
    const std::string names = MissingList(missing);
    mPlug->CloseWindow();
    mPlug->SetRememberedEditorState(remembered);
    mPlug->SetEditorSize(storedWidth, storedHeight);
    return Refuse("resources not found (" + names +
                  "): the module is outside its bundle and no shared copy exists");
  }
  // The window opened at a size of its own (a requested scale): that is the stored size now.
  mPlug->SetEditorSize(ui->WindowWidth(), ui->WindowHeight());
  if (parent.fType == AAX_eNativeViewType_Headless) {
    mHeadlessView =
        std::make_unique<iplug::AAXHeadlessView>(*ui, static_cast<HeadlessView&>(*view), *mPlug);
    parent.fHeadlessView = mHeadlessView.get();
  } else {
    mX11View = static_cast<X11PlatformView*>(view);
    if (hasConnectionFd) parent.fX11ConnectionFd = mX11View->GetX11View().GetConnectionFd();
  }
  return AAX_SUCCESS;
}

void AAX_CEffectGUI_IPLUG::CloseEditor() {
  if (mClosing) return;
  mClosing = true;
  mHeadlessView.reset();
  mX11View = nullptr;
  if (mPlug && mPlug->GetUI()) mPlug->CloseWindow();
  mClosing = false;
}

AAX_Result AAX_CEffectGUI_IPLUG::DeleteViewContainer() {
  return AAXGuarded([this] {
    CloseEditor();
    mContainer.reset(); // after the editor, which held it
    return AAX_SUCCESS;
  });
}

AAX_Result AAX_CEffectGUI_IPLUG::GetViewSize(AAX_Point* size) const {
  if (!size || !mPlug || !mPlug->HasUI()) return AAX_ERROR_NULL_OBJECT;
  size->vert = static_cast<float>(mPlug->GetEditorHeight());
  size->horz = static_cast<float>(mPlug->GetEditorWidth());
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::ParameterUpdated(const char*) {
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectGUI_IPLUG::SetControlHighlightInfo(const char* identifier,
                                                         AAX_CBoolean highlighted,
                                                         AAX_EHighlightColor color) {
  IGraphics* ui = mPlug ? mPlug->GetUI() : nullptr;
  if (!ui) return AAX_ERROR_INVALID_PARAMETER_ID;
  return AAXGuarded([&] {
    // An identifier that names no parameter has no controls: nothing to mark.
    if (const int paramIdx = iplug::AAXParamIndex(*mPlug, identifier); paramIdx >= 0)
      ui->SetControlHighlight(paramIdx, highlighted != 0, color);
    return AAX_SUCCESS;
  });
}

AAX_Result AAX_CEffectGUI_IPLUG::TimerWakeup() {
  return AAXGuarded([this] {
    if (mX11View) mX11View->GetX11View().Pump(0);
    return AAX_SUCCESS;
  });
}
