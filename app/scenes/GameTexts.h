#pragma once

namespace engine {
class World;
}

// Reads content/kit/localization.csv and makes the kit's language manager
// that serves it for the whole run, in the language the player chose or the
// system's. A table a designer must mend stops start-up with its file and
// line (ContentError).
void AddLanguageManager(engine::World& world);
