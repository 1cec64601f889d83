#pragma once
// The host's object for the window that holds the editor view, as the editor sees it. The host
// binding adapts the host's own view container to this. Editor's thread only.

#include <cstdint>

namespace iplug {

class IHostViewContainer {
public:
  virtual ~IHostViewContainer() = default;

  /**
   * Offers a press on a parameter's control to the host first. `modifiers` is the host's mask
   * (1 shift, 2 control, 4 option, 8 command, 16 secondary button). True when the host took it.
   */
  virtual bool HandleParameterMouseDown(int paramIdx, uint32_t modifiers) = 0;

  /** Asks the host to resize the window that holds the view (window points). */
  virtual void SetViewSize(int width, int height) = 0;
};

} // namespace iplug
