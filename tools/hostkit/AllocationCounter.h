#pragma once
// Counts heap allocations on the calling thread while counting is on. The program's global
// operator new and delete are replaced for this; a loaded module allocates through them too.

namespace hostkit {

/** Starts counting this thread's allocations from zero. */
void StartCountingAllocations();
/** Stops counting and answers how many allocations this thread made since the start. */
long StopCountingAllocations();

} // namespace hostkit
