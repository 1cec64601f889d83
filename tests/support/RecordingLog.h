#pragma once
// An ordered, thread-safe list of the calls a test host observed, one text line per call.

#include <mutex>
#include <string>
#include <vector>

class RecordingLog {
public:
  void Add(std::string line) {
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.push_back(std::move(line));
  }
  std::vector<std::string> Lines() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mLines;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.clear();
  }

private:
  mutable std::mutex mMutex;
  std::vector<std::string> mLines;
};
