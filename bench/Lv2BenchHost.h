#pragma once
// A small LV2 host for the benchmarks, on lilv: the features plug-ins commonly require (urid:map
// and unmap, options with the block lengths and the sample rate, bounded block length), and an
// instance whose every port is connected: audio to the caller's buffers, control inputs to their
// defaults or the given values, control outputs and CV ports to scratch, atom inputs to an empty
// sequence and atom outputs to a sequence buffer whose capacity is restored before each run().

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/parameters/parameters.h>
#include <lv2/resize-port/resize-port.h>
#include <lv2/urid/urid.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmbench {

/** URIs to numbers and back, for the urid:map and urid:unmap features. */
class UridMap {
public:
  UridMap() {
    mMap = {this, [](LV2_URID_Map_Handle h, const char* uri) {
              return static_cast<UridMap*>(h)->Map(uri);
            }};
    mUnmap = {this, [](LV2_URID_Unmap_Handle h, LV2_URID id) {
                return static_cast<UridMap*>(h)->Unmap(id);
              }};
  }
  UridMap(const UridMap&) = delete;
  UridMap& operator=(const UridMap&) = delete;

  LV2_URID Map(const char* uri) {
    if (!uri) return 0;
    auto [it, added] = mIds.try_emplace(uri, static_cast<LV2_URID>(mUris.size() + 1));
    if (added) mUris.push_back(std::make_unique<std::string>(uri));
    return it->second;
  }
  const char* Unmap(LV2_URID id) const {
    return id >= 1 && id <= mUris.size() ? mUris[id - 1]->c_str() : nullptr;
  }
  LV2_URID_Map* MapFeature() { return &mMap; }
  LV2_URID_Unmap* UnmapFeature() { return &mUnmap; }

private:
  std::unordered_map<std::string, LV2_URID> mIds;
  std::vector<std::unique_ptr<std::string>> mUris; // stable c_str() for Unmap
  LV2_URID_Map mMap{};
  LV2_URID_Unmap mUnmap{};
};

/** The host's features for one block length and sample rate; null-terminated for instantiate. */
class HostFeatures {
public:
  HostFeatures(UridMap& urids, int32_t blockFrames, float sampleRate)
      : mBlock(blockFrames), mRate(sampleRate) {
    const LV2_URID atomInt = urids.Map(LV2_ATOM__Int);
    const LV2_URID atomFloat = urids.Map(LV2_ATOM__Float);
    auto option = [&](const char* key, LV2_URID type, const void* value) {
      return LV2_Options_Option{LV2_OPTIONS_INSTANCE, 0,    urids.Map(key),
                                sizeof(int32_t),      type, value};
    };
    mOptions = {option(LV2_BUF_SIZE__minBlockLength, atomInt, &mMinBlock),
                option(LV2_BUF_SIZE__maxBlockLength, atomInt, &mBlock),
                option(LV2_BUF_SIZE__nominalBlockLength, atomInt, &mBlock),
                option(LV2_PARAMETERS__sampleRate, atomFloat, &mRate),
                LV2_Options_Option{LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    mFeatures = {{LV2_URID__map, urids.MapFeature()},
                 {LV2_URID__unmap, urids.UnmapFeature()},
                 {LV2_OPTIONS__options, mOptions.data()},
                 {LV2_BUF_SIZE__boundedBlockLength, nullptr}};
    for (const LV2_Feature& f : mFeatures)
      mList.push_back(&f);
    mList.push_back(nullptr);
  }
  HostFeatures(const HostFeatures&) = delete;
  HostFeatures& operator=(const HostFeatures&) = delete;

  const LV2_Feature* const* List() const { return mList.data(); }
  bool Supports(const char* uri) const {
    for (const LV2_Feature& f : mFeatures)
      if (std::string(f.URI) == uri) return true;
    return std::string(uri) == LV2_CORE__hardRTCapable || std::string(uri) == LV2_CORE__isLive;
  }

private:
  int32_t mMinBlock = 1;
  int32_t mBlock;
  float mRate;
  std::vector<LV2_Options_Option> mOptions;
  std::vector<LV2_Feature> mFeatures;
  std::vector<const LV2_Feature*> mList;
};

/** One instantiated, activated plug-in with every port connected. */
class Lv2Instance {
public:
  // Bytes of an atom sequence buffer whose port names no minimum size: room for the events a
  // plug-in posts to its GUI.
  static constexpr uint32_t kAtomCapacity = 8192;

  /**
   * Instantiates `plugin` and connects its ports; `settings` are control input values by port
   * symbol (the rest stay at their defaults). Error() says why when the instance is unusable.
   */
  Lv2Instance(LilvWorld* world, const LilvPlugin* plugin, double rate, int blockFrames,
              UridMap& urids, const std::map<std::string, float>& settings)
      : mFeatures(urids, blockFrames, static_cast<float>(rate)),
        mSequenceType(urids.Map(LV2_ATOM__Sequence)), mChunkType(urids.Map(LV2_ATOM__Chunk)) {
    LilvNodes* required = lilv_plugin_get_required_features(plugin);
    LILV_FOREACH(nodes, i, required) {
      const char* uri = lilv_node_as_uri(lilv_nodes_get(required, i));
      if (!mFeatures.Supports(uri)) mError = std::string("requires ") + uri;
    }
    lilv_nodes_free(required);
    if (!mError.empty()) return;
    mInstance = lilv_plugin_instantiate(plugin, rate, mFeatures.List());
    if (!mInstance) {
      mError = "instantiate failed";
      return;
    }
    ConnectPorts(world, plugin, blockFrames, settings);
    if (mError.empty()) lilv_instance_activate(mInstance);
  }
  ~Lv2Instance() {
    if (!mInstance) return;
    if (mError.empty()) lilv_instance_deactivate(mInstance);
    lilv_instance_free(mInstance);
  }
  Lv2Instance(const Lv2Instance&) = delete;
  Lv2Instance& operator=(const Lv2Instance&) = delete;

  const std::string& Error() const { return mError; }
  size_t NAudioIns() const { return mAudioIns.size(); }
  size_t NAudioOuts() const { return mAudioOuts.size(); }
  void ConnectAudioIn(size_t i, const float* data) {
    lilv_instance_connect_port(mInstance, mAudioIns[i], const_cast<float*>(data));
  }
  void ConnectAudioOut(size_t i, float* data) {
    lilv_instance_connect_port(mInstance, mAudioOuts[i], data);
  }
  /** Restores each atom output's capacity (the host's duty before every cycle), then runs. */
  void Run(uint32_t nFrames) {
    for (const AtomOutput& out : mAtomOutputs)
      *out.atom = {out.capacity - static_cast<uint32_t>(sizeof(LV2_Atom)), mChunkType};
    lilv_instance_run(mInstance, nFrames);
  }

private:
  void ConnectPorts(LilvWorld* world, const LilvPlugin* plugin, int blockFrames,
                    const std::map<std::string, float>& settings) {
    const uint32_t nPorts = lilv_plugin_get_num_ports(plugin);
    std::vector<float> defaults(nPorts), minimums(nPorts);
    lilv_plugin_get_port_ranges_float(plugin, minimums.data(), nullptr, defaults.data());
    mControls.assign(nPorts, 0.0f);
    LilvNode* audio = lilv_new_uri(world, LV2_CORE__AudioPort);
    LilvNode* control = lilv_new_uri(world, LV2_CORE__ControlPort);
    LilvNode* cv = lilv_new_uri(world, LV2_CORE__CVPort);
    LilvNode* atom = lilv_new_uri(world, LV2_ATOM__AtomPort);
    LilvNode* input = lilv_new_uri(world, LV2_CORE__InputPort);
    LilvNode* optional = lilv_new_uri(world, LV2_CORE__connectionOptional);
    LilvNode* minimumSize = lilv_new_uri(world, LV2_RESIZE_PORT__minimumSize);
    size_t matched = 0;
    for (uint32_t p = 0; p < nPorts; ++p) {
      const LilvPort* port = lilv_plugin_get_port_by_index(plugin, p);
      const bool in = lilv_port_is_a(plugin, port, input);
      const std::string symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
      void* data = nullptr;
      if (lilv_port_is_a(plugin, port, audio)) {
        (in ? mAudioIns : mAudioOuts).push_back(p);
        continue; // connected by the caller
      } else if (lilv_port_is_a(plugin, port, control)) {
        float value =
            std::isnan(defaults[p]) ? (std::isnan(minimums[p]) ? 0.0f : minimums[p]) : defaults[p];
        if (auto it = settings.find(symbol); in && it != settings.end()) {
          value = it->second;
          ++matched;
        }
        mControls[p] = value;
        data = &mControls[p];
      } else if (lilv_port_is_a(plugin, port, cv)) {
        data = mScratch.emplace_back(static_cast<size_t>(blockFrames), 0.0f).data();
      } else if (lilv_port_is_a(plugin, port, atom)) {
        uint32_t capacity = kAtomCapacity;
        if (LilvNodes* sizes = lilv_port_get_value(plugin, port, minimumSize)) {
          if (lilv_nodes_size(sizes) > 0)
            capacity = std::max(
                capacity, static_cast<uint32_t>(lilv_node_as_int(lilv_nodes_get_first(sizes))));
          lilv_nodes_free(sizes);
        }
        capacity = (capacity + 7) / 8 * 8;
        auto& buffer = mAtoms.emplace_back(capacity / sizeof(uint64_t), 0);
        auto* seq = reinterpret_cast<LV2_Atom_Sequence*>(buffer.data());
        if (in)
          seq->atom = {sizeof(LV2_Atom_Sequence_Body), mSequenceType};
        else
          mAtomOutputs.push_back({&seq->atom, capacity});
        data = seq;
      } else if (!lilv_port_has_property(plugin, port, optional)) {
        mError = "port " + symbol + " is of a type this host does not serve";
      }
      lilv_instance_connect_port(mInstance, p, data);
    }
    if (matched != settings.size()) mError = "a setting names no control input port";
    for (LilvNode* node : {audio, control, cv, atom, input, optional, minimumSize})
      lilv_node_free(node);
  }

  HostFeatures mFeatures;
  LV2_URID mSequenceType;
  LV2_URID mChunkType;
  LilvInstance* mInstance = nullptr;
  std::string mError;
  std::vector<uint32_t> mAudioIns, mAudioOuts; // port indices in port order
  std::vector<float> mControls;                // one per port, used by control ports only
  std::vector<std::vector<float>> mScratch;
  std::vector<std::vector<uint64_t>> mAtoms; // 64-bit aligned, as atoms must be
  struct AtomOutput {
    LV2_Atom* atom;
    uint32_t capacity; // bytes, header included
  };
  std::vector<AtomOutput> mAtomOutputs;
};

} // namespace velmbench
