#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/save/Progression.h"
#include "kit/save/Settings.h"

namespace ZIDIV {

/// The kit's one saved record, and its XML file. Writing gives the same
/// bytes every time (BOM, declaration, two-space indent, every field);
/// reading takes the fields in any order, keeps defaults for absent ones and
/// skips unknown elements.
class SaveContainer {
 public:
  std::string appVersion;  ///<  version of the application that last loaded or made the record
  bool noads = false;  ///<  ads removed: the touch controller takes touches on the whole screen
  bool isGdprAccepted = true;  ///<  consent flag, carried in the file
  bool listenToGdprEvent = true;  ///<  consent-event flag, carried in the file
  bool isFirstLaunch = true;  ///<  true until a saved file has been loaded at start-up
  Settings settings;  ///<  sound and vibration switches
  Progression progression;  ///<  level, coins, high score, time in the level

  /// Replaces the file at `path` whole (a crash leaves the old file or the
  /// new one). False, with `error` saying why, when it cannot be written.
  bool Save(const std::filesystem::path& path, std::string* error = nullptr) const;
  /// Nothing, with `error` saying why, when the file cannot be read or parsed.
  static std::optional<SaveContainer> Load(const std::filesystem::path& path, std::string* error = nullptr);

  /// The file's bytes, and the record they hold; no file system involved.
  /// With `dropped`, a field whose text does not read keeps its default and
  /// is listed there (with its place) instead of refusing the whole record.
  std::string Serialize() const;
  /// The record in the file's bytes; nothing, with `error` saying why, when they are no such record.
  static std::optional<SaveContainer> Parse(std::string_view bytes, std::string* error = nullptr,
                                            std::vector<std::string>* dropped = nullptr);

  /// Far above any real record; a larger file is not read into memory.
  static constexpr std::size_t kMostBytes = 16u << 20;
};

}  // namespace ZIDIV
