#pragma once
// A set of numbered properties that the host reads about a component.

#include "AAX_Errors.h"
#include "AAX_Properties.h"
#include "AAX_Types.h"

class AAX_IPropertyMap {
public:
  virtual AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) = 0;

protected:
  ~AAX_IPropertyMap() = default; // owned by the host
};
