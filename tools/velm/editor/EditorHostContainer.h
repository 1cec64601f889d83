#pragma once
// The host's view container while the editor runs: the host takes no press (the editor handles
// them all) and hands each resize request to whoever holds the window. Main thread.

#include <functional>
#include <utility>

#include "AAX_IViewContainer.h"

namespace velmtool {

class EditorHostContainer final : public AAX_IViewContainer {
public:
  /** Called with the new size in window points. */
  using ResizeFunc = std::function<void(int widthPt, int heightPt)>;

  explicit EditorHostContainer(ResizeFunc onResize = {}) : mOnResize(std::move(onResize)) {}

  AAX_Result HandleParameterMouseDown(const char*, uint32_t) override {
    return AAX_ERROR_UNIMPLEMENTED; // not taken: the editor goes on with the press
  }
  AAX_Result SetViewSize(const AAX_Point& size) override {
    if (mOnResize) mOnResize(static_cast<int>(size.horz), static_cast<int>(size.vert));
    return AAX_SUCCESS;
  }

private:
  ResizeFunc mOnResize;
};

} // namespace velmtool
