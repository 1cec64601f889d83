/*
 * Constructs both bases from one configuration; the instance information goes unused.
 */
#include "IPlugAAX.h"

namespace iplug {

IPlugAAX::IPlugAAX(const InstanceInfo&, const Config& config)
    : IGEditorDelegate(config), IPlugProcessor(config) {}

IPlugAAX::~IPlugAAX() = default;

} // namespace iplug
