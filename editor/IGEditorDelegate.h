#pragma once
// The plug-in base that owns the editor's two functions: make-graphics (creates the graphics
// context) and layout (attaches the controls).

#include <functional>

#include "IPlugAPIBase.h"

namespace iplug::igraphics {

class IGraphics;

class IGEditorDelegate : public iplug::IPlugAPIBase {
public:
  using MakeGraphicsFunc = std::function<IGraphics*()>;
  using LayoutFunc = std::function<void(IGraphics*)>;

  explicit IGEditorDelegate(const Config& config);
  ~IGEditorDelegate() override;

  /** Creates a new graphics context; set by the plug-in's constructor. */
  MakeGraphicsFunc mMakeGraphicsFunc;
  /** Populates a graphics context with controls; set by the plug-in's constructor. */
  LayoutFunc mLayoutFunc;
};

} // namespace iplug::igraphics
