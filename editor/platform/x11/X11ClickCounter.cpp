/*
 * Numbers each press as the next click of a multi-click or the first of a new one.
 */
#include "X11ClickCounter.h"

#include <cmath>
#include <cstdint>

namespace iplug::igraphics {

int X11ClickCounter::OnPress(unsigned button, float x, float y, unsigned long timeMs) {
  // Subtracting in 32 bits survives the server clock's wrap: previous 4294967290, now 5 gives 11
  // ms.
  const uint32_t elapsedMs = static_cast<uint32_t>(timeMs - mTimeMs);
  const bool continues = button == mButton && elapsedMs <= static_cast<uint32_t>(mMultiClickMs) &&
                         std::fabs(x - mX) <= kSlopPt && std::fabs(y - mY) <= kSlopPt;
  mCount = continues ? mCount + 1 : 1;
  mButton = button;
  mX = x;
  mY = y;
  mTimeMs = timeMs;
  return mCount;
}

} // namespace iplug::igraphics
