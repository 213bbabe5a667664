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
  std::string appVersion;
  bool noads = false;
  bool isGdprAccepted = true;
  bool listenToGdprEvent = true;
  bool isFirstLaunch = true;
  Settings settings;
  Progression progression;

  /// Replaces the file at `path` whole (a crash leaves the old file or the
  /// new one). False, with `error` saying why, when it cannot be written.
  bool Save(const std::filesystem::path& path, std::string* error = nullptr) const;
  /// Nothing, with `error` saying why, when the file cannot be read or parsed.
  static std::optional<SaveContainer> Load(const std::filesystem::path& path, std::string* error = nullptr);

  /// The file's bytes, and the record they hold; no file system involved.
  /// With `dropped`, a field whose text does not read keeps its default and
  /// is listed there (with its place) instead of refusing the whole record.
  std::string Serialize() const;
  static std::optional<SaveContainer> Parse(std::string_view bytes, std::string* error = nullptr,
                                            std::vector<std::string>* dropped = nullptr);

  /// Far above any real record; a larger file is not read into memory.
  static constexpr std::size_t kMostBytes = 16u << 20;
};

}  // namespace ZIDIV
