#pragma once

namespace engine {
class World;
}

// What the game adds for a person in front of it, beside the rules: its
// sounds (one-shots on the game's events, the music loop, both following the
// options window's switches) and the local ad backend's banner strip and
// full-screen ad overlay. Made once at start-up; it survives scene loads.
void AddGamePresentation(engine::World& world);
