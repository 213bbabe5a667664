#pragma once
#include <filesystem>

namespace bench {

// An empty folder `name` inside a folder of this process's own, which goes
// when the process ends: two benchmark runs at once never share one.
std::filesystem::path ScratchFolder(const char* name);

}  // namespace bench
