// Fuzzes the LV2 DSP binary as hosts, good and sloppy, drive it (dlopen, lv2_descriptor): either
// variant at any rate, with or without the URID map and a block-length option, then a stream of
// events: control port values of any float (NaN and infinities included), runs of any length up
// to the buffers' size, state restored from any key, type and bytes, state saved, ports
// disconnected and reconnected, deactivation and activation. Beyond sanitizer reports it checks
// that a saved state has the chunk's size and that the output stays finite.

#include <dlfcn.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzBytes.h"
#include "UridMap.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

namespace {

constexpr double kRates[] = {1, 8000, 44100, 48000, 96000, 192000, 768000};
constexpr uint32_t kControlPorts = 5;
constexpr uint32_t kMaxFrames = 4096;
constexpr size_t kChunkBytes = 40;
constexpr size_t kMaxRestoreBytes = 96;
constexpr const char* kChunkKey = "http://orvalen.example/plugins/velm#chunk";

const LV2_Descriptor* gDescriptors[2] = {};

using velmfuzz::Bytes;

struct Stored {
  uint32_t key = 0, type = 0;
  std::vector<uint8_t> bytes;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  void* library = dlopen(VELM_LV2_BINARY, RTLD_NOW | RTLD_LOCAL);
  if (!library) __builtin_trap();
  auto entry = reinterpret_cast<LV2_Descriptor_Function>(dlsym(library, "lv2_descriptor"));
  if (!entry || !entry(0) || !entry(1)) __builtin_trap();
  gDescriptors[0] = entry(0);
  gDescriptors[1] = entry(1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  const uint8_t setup = in.Byte();
  const LV2_Descriptor* d = gDescriptors[setup % 2];
  const uint32_t nChannels = setup % 2 ? 2 : 1;
  UridMap urids;
  int32_t maxBlock = static_cast<int32_t>(in.Value<uint16_t>());
  LV2_Options_Option options[] = {{LV2_OPTIONS_INSTANCE, 0, urids.Map(LV2_BUF_SIZE__maxBlockLength),
                                   sizeof(int32_t), urids.Map(LV2_ATOM__Int), &maxBlock},
                                  {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
  LV2_Feature mapFeature{LV2_URID__map, &urids.feature};
  LV2_Feature optionsFeature{LV2_OPTIONS__options, options};
  const LV2_Feature* withMap[] = {&mapFeature, (setup & 4) ? &optionsFeature : nullptr, nullptr};
  const LV2_Feature* none[] = {nullptr};
  LV2_Handle plug = d->instantiate(d, kRates[(setup >> 3) % std::size(kRates)], "/nonexistent/",
                                   (setup & 2) ? withMap : none);
  if (!plug) return 0;
  const auto* state =
      static_cast<const LV2_State_Interface*>(d->extension_data(LV2_STATE__interface));

  float controls[kControlPorts] = {0.0f, 50.0f, 100.0f, 0.0f, 1.0f};
  std::vector<float> audio[4];
  for (auto& buffer : audio)
    buffer.assign(kMaxFrames, 0.0f);
  const uint32_t nAudioPorts = 2 * nChannels;
  for (uint32_t p = 0; p < kControlPorts; ++p)
    d->connect_port(plug, p, &controls[p]);
  for (uint32_t a = 0; a < nAudioPorts; ++a)
    d->connect_port(plug, kControlPorts + a, audio[a].data());
  if (d->activate) d->activate(plug);

  Stored stored;
  while (!in.Empty()) {
    const uint8_t op = in.Byte();
    switch (op % 6) {
    case 0: // a control port moves to any float
      controls[(op >> 3) % kControlPorts] = in.Value<float>();
      break;
    case 1: { // a run; inputs are finite, so are the outputs
      const uint32_t nFrames = in.Value<uint16_t>() % (kMaxFrames + 1);
      for (uint32_t a = 0; a < nChannels; ++a)
        for (uint32_t i = 0; i < nFrames; ++i)
          audio[a][i] = std::sin(0.01f * static_cast<float>(i + a));
      d->run(plug, nFrames);
      for (uint32_t a = nChannels; a < nAudioPorts; ++a)
        for (uint32_t i = 0; i < nFrames; ++i)
          if (!std::isfinite(audio[a][i])) __builtin_trap();
      break;
    }
    case 2: { // a restore of any key, type and bytes
      stored.key = (op & 8) ? urids.Map(kChunkKey) : in.Byte();
      stored.type = (op & 16) ? urids.Map(LV2_ATOM__Chunk) : in.Byte();
      stored.bytes = in.Take(in.Byte() % (kMaxRestoreBytes + 1));
      const LV2_State_Retrieve_Function retrieve = [](LV2_State_Handle h, uint32_t key,
                                                      size_t* size, uint32_t* type,
                                                      uint32_t* flags) -> const void* {
        const auto* s = static_cast<const Stored*>(h);
        if (key != s->key) return nullptr;
        *size = s->bytes.size();
        *type = s->type;
        *flags = LV2_STATE_IS_POD;
        return s->bytes.data();
      };
      state->restore(plug, retrieve, &stored, 0, nullptr);
      break;
    }
    case 3: { // a save: the whole chunk or nothing
      Stored saved;
      const LV2_State_Store_Function store = [](LV2_State_Handle h, uint32_t key, const void* value,
                                                size_t size, uint32_t type,
                                                uint32_t) -> LV2_State_Status {
        auto* s = static_cast<Stored*>(h);
        s->key = key;
        s->type = type;
        s->bytes.assign(static_cast<const uint8_t*>(value),
                        static_cast<const uint8_t*>(value) + size);
        return LV2_STATE_SUCCESS;
      };
      if (state->save(plug, store, &saved, 0, nullptr) == LV2_STATE_SUCCESS &&
          saved.bytes.size() < kChunkBytes)
        __builtin_trap();
      break;
    }
    case 4: { // a port disconnected or connected again
      const uint32_t port = (op >> 3) % (kControlPorts + nAudioPorts);
      const bool connect = (op & 0x80) != 0;
      void* where = port < kControlPorts ? static_cast<void*>(&controls[port])
                                         : static_cast<void*>(audio[port - kControlPorts].data());
      // An output stays connected: the finiteness check reads it.
      if (connect || port < kControlPorts + nChannels)
        d->connect_port(plug, port, connect ? where : nullptr);
      break;
    }
    case 5: // a host stopping and starting the plug-in
      if (d->deactivate) d->deactivate(plug);
      if (d->activate) d->activate(plug);
      break;
    }
  }
  if (d->deactivate) d->deactivate(plug);
  d->cleanup(plug);
  return 0;
}
