/*
 * Drives the view object of one opened instance. Create makes the view and binds it to the
 * instance's parameters, and Open places its contents in a parent the host describes. Wakeup and
 * GetViewSize serve the open view, and Close removes the container. Open and View dereference the
 * view, so they need a successful Create first.
 */
#include "ModuleEditor.h"

#include <string_view>
#include <vector>

#include "ModuleInstance.h"

namespace hostkit {

ModuleEditor::~ModuleEditor() {
  Close();
}

bool ModuleEditor::Create(ModuleInstance& host, std::string& error) {
  mHost = &host;
  mView.reset(host.Connection().CreateView());
  if (!mView) {
    error = "the module made no view object";
    return false;
  }
  AAX_Result r = mView->Initialize(&host.Params());
  // The contents are made only once the view has its instance; either failure drops the view, so
  // Close and Wakeup then do nothing.
  if (r == AAX_SUCCESS) r = mView->CreateViewContents();
  if (r != AAX_SUCCESS) {
    error = "the view object did not find its instance (" + ModuleConnection::ResultText(r) + ")";
    mView.reset();
    return false;
  }
  return true;
}

bool ModuleEditor::Open(AAX_SNativeParentView& parent, AAX_IViewContainer& container,
                        std::string& error) {
  const AAX_Result r = mView->CreateViewContainer(&parent, &container);
  if (r == AAX_SUCCESS) return true;
  // The module traces why it could not open; the last trace is the reason.
  constexpr std::string_view kTracePrefix = "trace: ";
  const std::vector<std::string> messages = mHost->Connection().HostMessages();
  error = "the editor did not open (" + ModuleConnection::ResultText(r) + ")";
  if (!messages.empty()) {
    std::string_view reason = messages.back();
    if (reason.starts_with(kTracePrefix)) reason.remove_prefix(kTracePrefix.size());
    error += ": " + std::string(reason);
  }
  return false;
}

void ModuleEditor::Close() {
  if (mView) mView->DeleteViewContainer();
}

void ModuleEditor::GetViewSize(int& widthPt, int& heightPt) const {
  AAX_Point size{0.f, 0.f};
  if (mView) mView->GetViewSize(&size);
  // Truncates toward zero, so 640.9 points reports 640.
  widthPt = static_cast<int>(size.horz);
  heightPt = static_cast<int>(size.vert);
}

void ModuleEditor::Wakeup() {
  if (mView) mView->TimerWakeup();
}

} // namespace hostkit
