// The plug-in functions of VST3PlugSeam.h, on the plug-in's parameter table.

#include "VST3PlugSeam.h"

#include "IEditorDelegate.h"
#include "ParamInit.h"

void InitPlugParams(iplug::IEditorDelegate& delegate) {
  for (int i = 0; i < kNumParams && i < delegate.NParams(); ++i)
    InitParamFromSpec(*delegate.GetParam(i), kParamTable[i]);
}
