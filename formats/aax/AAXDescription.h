#pragma once
// What the module tells a host about its effect.

#include "AAX_ICollection.h"

/**
 * Describes the effect into `collection`: names, category, one component per channel
 * configuration, the two create procedures, the effect itself, maker and version. Answers the
 * first failing call's result (after reporting "err == AAX_SUCCESS" to the host), or throws
 * AAX_CheckedResult::Exception when a component could not be described. Host's thread.
 */
AAX_Result GetEffectDescriptions(AAX_ICollection* collection);
