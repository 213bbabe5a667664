#include <cstdio>
#include <string>

#include "platform/core/World.h"
#include "platform/loop/HeadlessStepper.h"

// Until the arena lands, the runner steps an empty world and reports it.
int main(int argc, char** argv) {
  int frames = 600;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--frames") frames = std::stoi(argv[i + 1]);
  engine::World world;
  engine::HeadlessStepper stepper(world, 1.f / 60.f);
  stepper.Step(frames);
  std::printf("zombie-arena %s: %d frames, %.2f s of game time\n", world.app().version().c_str(), frames,
              world.time().time());
  return 0;
}
