/*
 * Every constructor, the copy included, adds one to a shared atomic count, and every destructor
 * takes one away; assignment leaves the count as it is.
 */
#include "AAXModuleObjects.h"

#include <atomic>

namespace {
std::atomic<int32_t> gLiveObjects{0};
} // namespace

AAXLiveObject::AAXLiveObject() {
  gLiveObjects.fetch_add(1);
}
AAXLiveObject::AAXLiveObject(const AAXLiveObject&) {
  gLiveObjects.fetch_add(1);
}
AAXLiveObject::~AAXLiveObject() {
  gLiveObjects.fetch_sub(1);
}
int32_t AAXLiveObject::Count() {
  return gLiveObjects.load();
}
