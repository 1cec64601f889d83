#pragma once
// A bitmap as the controls see it: a shared decoded image, its size in editor units, and how it
// splits into frames.

#include <memory>
#include <string>

#include "drawing/APIBitmap.h"

namespace iplug::igraphics {

class IBitmap {
public:
  /** The empty bitmap: no image, size 0 x 0, no frames. */
  IBitmap() = default;
  IBitmap(std::shared_ptr<APIBitmap> image, int nFrames, bool framesAreHorizontal,
          std::string resourceName)
      : mImage(std::move(image)), mN(nFrames), mHorizontal(framesAreHorizontal),
        mName(std::move(resourceName)) {}

  const APIBitmap* GetAPIBitmap() const { return mImage.get(); }
  const std::shared_ptr<APIBitmap>& GetImage() const { return mImage; }
  bool IsValid() const { return mImage != nullptr; }
  /** Editor units: pixel size divided by the file scale, truncated. */
  int W() const { return mImage ? mImage->PixelWidth() / mImage->GetScale() : 0; }
  int H() const { return mImage ? mImage->PixelHeight() / mImage->GetScale() : 0; }
  int N() const { return mN; }
  bool GetFramesAreHorizontal() const { return mHorizontal; }
  /** Frame size in editor units; 0 when there are no frames. */
  int FW() const { return mN > 0 ? (mHorizontal ? W() / mN : W()) : 0; }
  int FH() const { return mN > 0 ? (mHorizontal ? H() : H() / mN) : 0; }
  int GetScale() const { return mImage ? mImage->GetScale() : 0; }
  const std::string& GetResourceName() const { return mName; }

private:
  std::shared_ptr<APIBitmap> mImage;
  int mN = 0;
  bool mHorizontal = false;
  std::string mName;
};

} // namespace iplug::igraphics
