#include "IGEditorDelegate.h"

namespace iplug::igraphics {

IGEditorDelegate::IGEditorDelegate(const Config& config) : IPlugAPIBase(config) {}

IGEditorDelegate::~IGEditorDelegate() = default;

} // namespace iplug::igraphics
