#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Replaces `path` with `bytes` so that a reader, or the next start after a
// crash or power loss, sees either the old file or the new one, never a
// mixture. Creates the folder. On failure the old file is left as it was,
// no temporary file stays behind, and `error` (if given) says why.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);

// The file's bytes, or nothing when it is missing or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Renames an unreadable file to a fresh name beside it,
// "<name>.corrupt-YYYYMMDD-HHMMSS" with "-N" added if that is taken. Never
// overwrites or deletes anything. Returns the new path, empty on failure.
std::filesystem::path MoveAside(const std::filesystem::path& path);

}  // namespace engine
