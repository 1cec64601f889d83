#pragma once
// One host-side parameter of an instance, as the host sees it. Owned by the instance; lives as
// long as the instance. Texts are returned into caller buffers, always terminated, cut to fit.

#include <cstdint>

#include "AAX_IAutomationDelegate.h"
#include "AAX_Parameters.h"
#include "AAX_Types.h"

class AAX_IParameter {
public:
  virtual const char* Identifier() const = 0;
  virtual const char* Name() const = 0;
  virtual AAX_EParameterValueType GetValueType() const = 0;

  /** 0..1. Any thread; one atomic load. */
  virtual double GetNormalizedValue() const = 0;
  virtual double GetNormalizedDefaultValue() const = 0;
  /** The default in the parameter's own units (off 0, on 1 for a bool). */
  virtual double GetDefaultValue() const = 0;
  /** The range in the parameter's own units. */
  virtual double GetMinimumValue() const = 0;
  virtual double GetMaximumValue() const = 0;
  /** The current value; 0 (false) when the parameter holds another kind. */
  virtual AAX_CBoolean GetValueAsBool(AAX_CBoolean* value) const = 0;
  virtual AAX_CBoolean GetValueAsInt32(int32_t* value) const = 0;
  virtual AAX_CBoolean GetValueAsDouble(double* value) const = 0;

  virtual uint32_t GetNumberOfSteps() const = 0;
  virtual AAX_EParameterType GetType() const = 0;
  virtual AAX_CBoolean Automatable() const = 0;

  /** The current value as the host shows it. */
  virtual AAX_CBoolean GetValueString(char* text, int32_t capacity) const = 0;
  /** The same within at most `maxNumChars` characters. */
  virtual AAX_CBoolean GetValueString(int32_t maxNumChars, char* text, int32_t capacity) const = 0;
  /** Text typed by the user to a normalized value; 0 (false) when the text was refused. */
  virtual AAX_CBoolean GetNormalizedValueFromString(const char* text, double* normalized) const = 0;

  /**
   * Asks for a new normalized value: through the automation delegate (touch, set request,
   * release) when there is one, else stored directly.
   */
  virtual void SetNormalizedValue(double normalized) = 0;
  /** Stores a normalized value (the host's own update). Any thread; one atomic store. */
  virtual void UpdateNormalizedValue(double normalized) = 0;
  virtual void Touch() = 0;
  virtual void Release() = 0;
  virtual void SetAutomationDelegate(AAX_IAutomationDelegate* automationDelegate) = 0;

  virtual ~AAX_IParameter() = default;
};
