#pragma once

namespace engine {
class World;
}

struct DemoConfig;

// The demo scene: a joystick-driven character on a ground with obstacles and
// the camera behind it, a walking character that starts with the kit's game,
// drifts, passes a checkpoint and turns round at an arrival gate, a character
// whose look the space key (or the Skin button) changes, and a marker that
// follows the pointer. Reads content/demo.json from the world's content
// folder; a bad file throws ContentError naming the file and the field.
void BuildDemoScene(engine::World& world);
void BuildDemoScene(engine::World& world, const DemoConfig& config);
