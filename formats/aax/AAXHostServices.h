#pragma once
// The host's services kept between ACFStartup and ACFShutdown, and the module's two
// diagnostics sent to them. Without services the diagnostics go nowhere.

#include "AAX_IHostServices.h"

/** Keeps (or, with nullptr, forgets) the host's services. */
void AAXSetHostServices(AAX_IHostServices* services);

/** Sends `format` with its one %s filled by `arg` as a trace line. */
void AAXTrace(const char* format, const char* arg);

/** Reports a failed assertion of `expression`. */
void AAXAssertFailed(const char* expression, const char* file, int line);
