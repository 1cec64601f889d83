/*
 * Registers this bundle's info-file and resource paths for the editor's resource lookup.
 */
#include "AAXBundle.h"

#include "ResourceLookup.h"

void RegisterAAXBundleLayout() {
  iplug::igraphics::RegisterBundleLayout({"Contents/Info.txt", "Contents/Resources", 2});
}
