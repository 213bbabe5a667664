#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The windowed program's own flags:
//   --screenshot FILE  render the frames (30 unless --frames says), write a PNG, exit
//   --frames N         render N frames, then exit
//   --stats            print frame-time percentiles and draw calls at exit
//   --fullscreen       the primary monitor, at its resolution
//   --size WxH         the window's size (540x960 unless given)
//   --safe-area L,T,R,B  pixels at each edge a notch or the home indicator covers
struct WindowedOptions {
  std::filesystem::path screenshot;
  int frames = 0;  // 0: until the window closes
  bool stats = false;
  bool fullscreen = false;
  int width = 540;
  int height = 960;
  // Insets at the left, top, right and bottom; none given, the whole window is safe.
  struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
  };
  std::optional<Insets> safeAreaInsets;

  // Takes the flags above out of the arguments (argv[0] excluded) and leaves
  // the rest, in order, for the program. False, with the reason, for a flag
  // without its value or with a bad one.
  static bool Parse(const std::vector<std::string>& args, WindowedOptions* options, std::vector<std::string>* rest,
                    std::string* error);
  // Frames a run renders before it ends by itself: --frames, or 30 for a
  // screenshot, else 0 (until closed).
  int framesToRender() const;
};

}  // namespace engine
