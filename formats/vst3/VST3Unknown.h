#pragma once
// Reference counting and interface lookup for the binding's objects. An object starts with one
// reference (the creator's) and deletes itself when the last one is released.

#include <atomic>
#include <initializer_list>

#include "pluginterfaces/base/funknown.h"

namespace velmvst3 {

/** One interface an object answers for: its identifier and the object seen as that interface. */
struct Offer {
  const Steinberg::TUID* iid;
  Steinberg::FUnknown* object;
};

/**
 * Answers queryInterface from a list of offers: adds a reference and sets `*obj` on a match,
 * otherwise sets `*obj` to null and answers kNoInterface.
 */
inline Steinberg::tresult Answer(const Steinberg::TUID iid, void** obj,
                                 std::initializer_list<Offer> offers) {
  if (!obj) return Steinberg::kInvalidArgument;
  for (const Offer& offer : offers)
    if (Steinberg::FUnknownPrivate::iidEqual(iid, *offer.iid)) {
      offer.object->addRef();
      *obj = offer.object;
      return Steinberg::kResultOk;
    }
  *obj = nullptr;
  return Steinberg::kNoInterface;
}

/** The interfaces' shared reference count. Derive from it with every interface implemented. */
template <class... Interfaces>
class RefCounted : public Interfaces... {
public:
  RefCounted() = default;
  RefCounted(const RefCounted&) = delete;
  RefCounted& operator=(const RefCounted&) = delete;

  Steinberg::uint32 PLUGIN_API addRef() override {
    return mRefs.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  Steinberg::uint32 PLUGIN_API release() override {
    const Steinberg::uint32 left = mRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }

protected:
  virtual ~RefCounted() = default;

private:
  std::atomic<Steinberg::uint32> mRefs{1};
};

/** Holds one reference to an interface of the host's; releases it when replaced or destroyed. */
template <class I>
class HostRef {
public:
  HostRef() = default;
  ~HostRef() { Reset(nullptr); }
  HostRef(const HostRef&) = delete;
  HostRef& operator=(const HostRef&) = delete;

  void Reset(I* ptr) {
    if (ptr) ptr->addRef();
    if (mPtr) mPtr->release();
    mPtr = ptr;
  }
  I* Get() const { return mPtr; }
  I* operator->() const { return mPtr; }
  explicit operator bool() const { return mPtr != nullptr; }

private:
  I* mPtr = nullptr;
};

} // namespace velmvst3
