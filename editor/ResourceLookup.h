#pragma once
// Where the editor's resource files are found: the plug-in's own bundle (by its identifier),
// then the shared location in the user's Music folder, then the name itself as a path.

#include <string>
#include <vector>

namespace iplug::igraphics {

/** Where a plug-in format keeps things inside its bundle folder. */
struct BundleLayout {
  std::string idFile;       // relative path of a text file whose first line is the identifier
  std::string resourcesDir; // relative path of the resources folder
  int moduleDepth = 0;      // folders between the bundle and its module binary
};

/**
 * Makes a format's bundle layout known, so bundles of that format are recognised: registered
 * bundle folders and loaded modules. Called by the format binding before its editor opens.
 * Registering the same layout again changes nothing. Any thread; lock-free.
 */
void RegisterBundleLayout(const BundleLayout& layout);

/**
 * Makes a bundle folder known to this process, for hosts and tests that link the plug-in
 * statically instead of loading it; it is read through the registered layouts. Any thread.
 */
void RegisterBundlePath(const std::string& bundlePath);

/**
 * Tells where the resources of the bundle `bundleID` are, for formats whose host hands the
 * plug-in its bundle folder. Any thread; lock-free.
 */
void RegisterBundleResources(const std::string& bundleID, const std::string& resourcesFolder);

/**
 * The resources folder of the bundle `bundleID`: registered resources, else a registered bundle
 * folder, else a loaded module, each read through the registered layouts. Empty if none.
 */
std::string FindBundleResourcesFolder(const std::string& bundleID);

/** XDG's music directory (user-dirs.dirs), else $HOME/Music; empty without a home. */
std::string GetUserMusicFolder();

/** <bundle resources>/<name without extension>.<type>, if the file exists there. */
bool GetResourcePathFromBundle(const std::string& name, const std::string& type,
                               const std::string& bundleID, std::string& result);
/** <Music>/<subPath>/Resources/<last component of name without extension>.<type>, if present. */
bool GetResourcePathFromSharedLocation(const std::string& name, const std::string& type,
                                       const std::string& sharedSubPath, std::string& result);
/**
 * The first of: the bundle, the shared location, the name as a path. The first two require the
 * name's extension to equal `type` (case-insensitive). An empty name is never found.
 */
bool LocateResource(const std::string& name, const std::string& type, std::string& result,
                    const std::string& bundleID, const std::string& sharedSubPath);

/** Candidate file scales, in search order, for a target scale: 1 -> 1,3,2; 2 -> 2,3,1; 3 -> 3,2,1.
 */
std::vector<int> CandidateScales(int targetScale);
/** "SKNOB.png" at scale 2 is "SKNOB@2x.png"; scale 1 is the name itself. */
std::string ScaledResourceName(const std::string& name, int scale);

/**
 * Searches the candidate scales of `targetScale` with LocateResource; on success `result` is the
 * path and `sourceScale` the scale of the file found.
 */
bool SearchImageResource(const std::string& name, const std::string& type, std::string& result,
                         const std::string& bundleID, const std::string& sharedSubPath,
                         int targetScale, int& sourceScale);

/** The text after the last "." of the name's last component; empty if none. */
std::string GetExtension(const std::string& name);

} // namespace iplug::igraphics
