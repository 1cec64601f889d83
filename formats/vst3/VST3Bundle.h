#pragma once
// The bundle hosts load the module from:
//   <bundle>/Contents/<arch>-linux/<name>.so   the module
//   <bundle>/Contents/Resources/               the editor's images and font, moduleinfo.json

/** Tells the editor's resource lookup where this module's resources are (found from the
 * module's own file). Any thread; repeat calls are cheap. */
void RegisterVST3BundleResources();
