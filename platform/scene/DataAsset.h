#pragma once
#include <string>

namespace engine {

// A designer-made shared object (settings, references, level descriptions).
// Held by shared_ptr; it outlives every scene that uses it.
class DataAsset {
 public:
  DataAsset() = default;
  DataAsset(const DataAsset&) = delete;
  DataAsset& operator=(const DataAsset&) = delete;
  virtual ~DataAsset() = default;

  std::string name;
};

}  // namespace engine
