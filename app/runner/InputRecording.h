#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/runner/RunnerOptions.h"
#include "platform/input/InputFrame.h"

// A run's input frame by frame, after a header line with what the run
// depends on besides: the scene, the seed, the frame time, the game's
// version, the content it played, the run's length settings and the saved
// data it started from.
// Input alone replays a different game under another seed or other
// progress, so a replay takes all of these from the header.
class InputRecording {
 public:
  static constexpr int kFormat = 1;
  // A data file larger than this is left out of the header (and named there).
  static constexpr std::uintmax_t kLargestDataFile = 4 << 20;

  struct Header {
    std::string scene = "game";
    std::uint32_t seed = 1;
    float frameTime = 1.f / 60.f;
    std::string version;
    int levels = 1;
    float maxLevelSeconds = 600.f;
    bool flow = true;
    std::string language;
    // What the run was made on (ContentHash); empty in recordings from before it was kept.
    std::string content;
    // The data folder's files as the run found them, by path inside the folder.
    std::map<std::string, std::string> data;
    std::vector<std::string> dataLeftOut;
  };

  Header header;
  std::vector<engine::InputFrame> frames;

  // Throws ContentError "<file>: ..." (line and why) for a file this game cannot play.
  static InputRecording Load(const std::filesystem::path& file);
  static std::string HeaderLine(const Header& header);
  // The header of a run with these options over this data folder, taken before the run touches it.
  static Header HeaderFor(const RunnerOptions& options, const std::filesystem::path& dataFolder);
  // A digest of every file of a content folder, names and bytes: two folders
  // agree on it only when they hold the same content.
  static std::string ContentHash(const std::filesystem::path& contentFolder);
  // Takes the header's settings into `options`; one line for each explicit
  // option that disagrees with the recording, for another version, and for
  // other content than the recording was made on.
  std::vector<std::string> ApplyTo(RunnerOptions& options) const;
  // Writes the header's saved data into `folder` (an empty one).
  void WriteData(const std::filesystem::path& folder) const;
};
