#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file/FileSystem.h"

namespace engine {

// Replaces `path` with `bytes` so that a reader, or the next start after a
// crash or power loss, sees either the old file or the new one, never a
// mixture: a temporary file beside it, flushed, renamed over it, and the
// folder flushed. A symbolic link stays a link: the file it points to is
// the one replaced. Creates the folder. On failure the old file is left as
// it was, no temporary file stays behind, and `error` (if given) says why.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr, FileSystem& files = FileSystem::Real());

// What reading a data file found. Only `Read` carries bytes; `Unreadable`
// means the file is there but could not be read (an I/O error, no
// permission, not a regular file, a link to nothing): it is not corrupt and
// must be left alone.
struct FileRead {
  enum class Status { Read, Missing, Unreadable, TooLarge };
  Status status = Status::Missing;
  std::string bytes;
  std::string problem;  // why it is unreadable or too large, for messages
};

// Never blocks on a pipe or a device: anything that is not a regular file,
// or a link to one, is refused unread. A file above `maxBytes` is not read.
FileRead ReadFile(const std::filesystem::path& path, FileSystem& files = FileSystem::Real(),
                  std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// The file's bytes, or nothing when it is missing or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Renames an unreadable file to a fresh name beside it,
// "<name>.corrupt-YYYYMMDD-HHMMSS" with "-N" added if that is taken. Never
// overwrites or deletes anything. Returns the new path, empty on failure.
std::filesystem::path MoveAside(const std::filesystem::path& path);
// The same name, for a copy of `bytes` when the file itself stays in use.
std::filesystem::path CopyAside(const std::filesystem::path& path, std::string_view bytes,
                                FileSystem& files = FileSystem::Real());

// Removes the temporary files WriteFileAtomically leaves when the process
// is killed mid-write, last changed before `before`, in `folder` only.
// Nothing else is touched. Returns how many went.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder, std::chrono::system_clock::time_point before);

}  // namespace engine
