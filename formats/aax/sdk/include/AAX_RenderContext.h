#pragma once
// The render context a host hands a component's process procedure.
//
// A render context is an array of pointer-sized slots; field index i is slot i. The component
// declares its fields in its description, and the host fills each slot with a pointer to data
// it owns, of the declared kind:
//   audio input        float* const* : one pointer per input channel of the input stem format
//   audio output       float* const* : one pointer per output channel of the output stem format
//   buffer length      int32_t*      : the number of sample frames of this call
//   clock              AAX_CTimestamp*
//   private data       a block of the declared size, which the host asks the instance to fill
//                      (AAX_IEffectParameters::ResetFieldData) before the first render call
//   data-in port       a packet of the declared size
//   MIDI node          AAX_IMIDINode*

#include <cstdint>

#include "AAX_Errors.h"
#include "AAX_Types.h"

/** Kinds of MIDI node a component may declare. */
enum AAX_EMIDINodeType : int32_t {
  AAX_eMIDINodeType_Transport = 3, // gives the host's transport; carries no MIDI
};

/** The host's transport, as a render call may read it. Audio thread; never blocks. */
class AAX_ITransport {
public:
  virtual AAX_Result GetCurrentTempo(double* beatsPerMinute) const = 0;
  virtual AAX_Result IsTransportPlaying(AAX_CBoolean* isPlaying) const = 0;
  virtual AAX_Result GetCurrentNativeSampleLocation(int64_t* sampleLocation) const = 0;

protected:
  ~AAX_ITransport() = default;
};

/** A MIDI node field of the render context. */
class AAX_IMIDINode {
public:
  /** The host's transport, or nullptr. */
  virtual AAX_ITransport* GetTransport() = 0;

protected:
  ~AAX_IMIDINode() = default;
};

/**
 * A process procedure: renders every context in [instancesBegin, instancesEnd). Each element is
 * a pointer to one instance's render context. Audio thread.
 */
typedef void (*AAX_CProcessProc)(void* const instancesBegin[], const void* instancesEnd);
/** Optional procedures a component may register with its process procedure. */
typedef int32_t (*AAX_CInstanceInitProc)(const void* renderContext, int32_t action);
typedef int32_t (*AAX_CBackgroundProc)();
typedef int32_t (*AAX_CSizeQueryProc)(const void* renderContext, uint32_t* size);
