#pragma once

namespace engine {

class DataFolder;

// The browser keeps saved data in IndexedDB, copied to and from the page's
// in-memory files as a whole. The page loads it before the game starts;
// this writes it back after every completed save.
void KeepInBrowserStore(DataFolder& folder);

}  // namespace engine
