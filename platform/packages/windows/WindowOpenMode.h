#pragma once

namespace engine {

// How a window opens among the others: alone (every other open window closes
// first, without animation) or over whatever is open.
enum class WindowOpenMode { Single, Overlay };

}  // namespace engine
