/*
 * Gives out emptied folders under one per-process root; asking for a name again deletes what it
 * held.
 */
#include "bench/ScratchFolder.h"

#include <unistd.h>

#include <string>
#include <system_error>

namespace bench {

namespace fs = std::filesystem;

namespace {

struct ProcessFolder {
  fs::path path = fs::temp_directory_path() / ("za-bench-" + std::to_string(::getpid()));
  ~ProcessFolder() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

}  // namespace

fs::path ScratchFolder(const char* name) {
  static const ProcessFolder root;
  const fs::path folder = root.path / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

}  // namespace bench
