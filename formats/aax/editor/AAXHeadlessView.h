#pragma once
// The host's side of a headless editor view: AAX_IHeadlessView over the editor's HeadlessView.
// Lives from the opening of the view to its closing. Main thread.

#include "AAXEditorLink.h"
#include "AAX_IHeadlessView.h"

namespace iplug {

namespace igraphics {
class HeadlessView;
class IGraphics;
} // namespace igraphics

class AAXHeadlessView final : public AAX_IHeadlessView {
public:
  /** All three outlive this adapter. */
  AAXHeadlessView(igraphics::IGraphics& ui, igraphics::HeadlessView& view,
                  IAAXEditorInstance& instance)
      : mUI(ui), mView(view), mInstance(instance) {}
  ~AAXHeadlessView() = default;

  AAX_Result PointerMove(float x, float y, uint32_t modifiers) override;
  AAX_Result PointerPress(float x, float y, uint32_t modifiers, int32_t clickCount) override;
  AAX_Result PointerDrag(float dx, float dy, uint32_t modifiers) override;
  AAX_Result PointerRelease(uint32_t modifiers) override;
  AAX_Result PointerWheel(float delta, uint32_t modifiers) override;
  AAX_Result PointerLeave() override;
  AAX_Result GetPointer(AAX_SHeadlessPointer* pointer) const override;
  AAX_Result AdvanceTime(double ms) override;
  AAX_Result GetParameterControlBounds(const char* identifier,
                                       AAX_SViewRect* bounds) const override;
  AAX_Result GetPictureSize(int32_t* widthPx, int32_t* heightPx) const override;
  AAX_Result ReadPicture(uint32_t* pixels, int32_t widthPx, int32_t heightPx) override;
  AAX_Result WritePicturePNG(const char* path, char* error, int32_t errorCapacity) override;

private:
  igraphics::IGraphics& mUI;
  igraphics::HeadlessView& mView;
  IAAXEditorInstance& mInstance;
};

} // namespace iplug
