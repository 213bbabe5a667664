#include <cstdio>
#include <string>
#include <vector>

#include "app/runner/HeadlessRunner.h"
#include "app/runner/RunnerOptions.h"

int main(int argc, char** argv) {
  RunnerOptions options;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (auto error = RunnerOptions::Parse(args, options)) {
    std::fprintf(stderr, "zombie-arena: %s\n%s", error->c_str(), RunnerOptions::Usage());
    return 2;
  }
  if (options.help) {
    std::printf("%s", RunnerOptions::Usage());
    return 0;
  }
  // The windowed game comes with its backends; until then every run is headless.
  return RunHeadless(options);
}
