#pragma once
// Counts the module's objects that a host holds (instances and view objects), so the module can
// tell the host whether it may be unloaded.

#include <cstdint>

/** Member of every object the module hands a host: alive as long as the object. */
class AAXLiveObject {
public:
  AAXLiveObject();
  AAXLiveObject(const AAXLiveObject&);
  AAXLiveObject& operator=(const AAXLiveObject&) = default;
  ~AAXLiveObject();

  /** Objects alive in this module. Any thread. */
  static int32_t Count();
};
