/*
 * Derives default folders and the locale from the environment, the user database and the
 * executable's location. Path lookups try a ZA_ variable first, then the XDG and home rules or a
 * walk up the folders; nothing is created on disk. The constructor fills only the data and content
 * paths, so the cache path and locale stay empty until their setters are called.
 */
#include "platform/app/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderName = "zombie-arena";

// An unset and an empty variable mean the same: nothing was chosen.
const char* EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

fs::path HomeFolder() {
  if (const char* home = EnvironmentValue("HOME")) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry gives 0 with a null `found`, so both are tested. The strings of
  // `entry` lie in `buffer`; the return copies the folder out before it is freed.
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && *found->pw_dir != '\0') {
    return found->pw_dir;
  }
  return {};
}

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

}  // namespace

std::string Application::DefaultSystemLocale() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = EnvironmentValue(name)) return value;
  return {};
}

Application::Application() : persistentDataPath_(DefaultDataPath()), contentPath_(DefaultContentPath()) {}

// Setting an empty version brings ZA_VERSION back.
std::string Application::version() const { return version_.empty() ? std::string(ZA_VERSION) : version_; }

fs::path Application::DefaultDataPath() {
  if (const char* chosen = EnvironmentValue("ZA_DATA_DIR")) return chosen;
  return DefaultDataPath(kFolderName);
}

fs::path Application::DefaultDataPath(const std::string& folder) {
  // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
  if (const char* xdg = EnvironmentValue("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute()) {
    return fs::path(xdg) / folder;
  }
  const fs::path home = HomeFolder();
  if (!home.empty()) return home / ".local" / "share" / folder;
  // No home at all (a bare service account): keep the data beside the work.
  return fs::path(".") / folder;
}

fs::path Application::DefaultCachePath() {
  if (const char* chosen = EnvironmentValue("ZA_CACHE_DIR")) return chosen;
  if (const char* xdg = EnvironmentValue("XDG_CACHE_HOME"); xdg != nullptr && fs::path(xdg).is_absolute())
    return fs::path(xdg) / kFolderName;
  const fs::path home = HomeFolder();
  // Joining onto an empty home would give a relative ".cache" under the working folder.
  return home.empty() ? fs::path() : home / ".cache" / kFolderName;
}

fs::path Application::DefaultContentPath() {
  if (const char* chosen = EnvironmentValue("ZA_CONTENT_DIR")) return chosen;
  std::error_code ec;
  const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // For /opt/game/bin/app this tries /opt/game/bin/content, /opt/game/content, /opt/content,
    // then /content.
    for (fs::path folder = executable.parent_path(); !folder.empty(); folder = folder.parent_path()) {
      if (IsFolder(folder / "content")) return folder / "content";
      // The parent of "/" is "/" again, so the loop would never end without this.
      if (folder == folder.root_path()) break;
    }
  }
  return fs::path(".") / "content";
}

}  // namespace engine
