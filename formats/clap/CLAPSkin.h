#pragma once
// The editor's skin (images and font), carried inside the plug-in file: a .clap is one file, so
// nothing is looked for beside it. The editor's resource lookup reads files, so the first editor
// of a process writes them once into a cache folder of the user's and registers that folder.

#include <string>

namespace velmclap {

/**
 * Makes the embedded skin available to the editor under the bundle id `bundleID`. Main thread;
 * the work is done once per process. False with `error` set when no folder could be written.
 */
bool ProvideSkin(const std::string& bundleID, std::string& error);

} // namespace velmclap
