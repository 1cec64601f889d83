#pragma once

namespace iplug {

/** What the host format hands a new instance. Nothing, for this host format. */
struct InstanceInfo {};

} // namespace iplug
