#pragma once
// The bundle this format's hosts load the module from:
//   <bundle>/Contents/Info.txt              the bundle identifier, one line
//   <bundle>/Contents/<arch>/<name>.so      the module
//   <bundle>/Contents/Resources/            the editor's images and font

/** Makes the layout known to the editor's resource lookup. Any thread; repeat calls are cheap. */
void RegisterAAXBundleLayout();
