#pragma once
// The size an LV2 editor opens at. A UI cannot reach the plug-in's instance, where other
// formats keep the editor's size: it takes the size of the parent window a host restores, else
// the last size an editor had in this process.

namespace velmlv2 {

/**
 * The largest draw scale within minScale..maxScale at which an editor of w x h units fits a
 * window of widthPt x heightPt points; 0 when even minScale does not fit (a host's window not
 * sized yet).
 */
float ScaleFitting(float widthPt, float heightPt, int w, int h, float minScale, float maxScale);

/**
 * ScaleFitting for the X window `window` as the server has it now, its pixels divided by
 * `screenScale` (> 0) or by the screen's Xft.dpi scale (0). 0 when the window cannot be read.
 */
float ScaleFittingWindow(unsigned long window, float screenScale, int w, int h, float minScale,
                         float maxScale);

} // namespace velmlv2
