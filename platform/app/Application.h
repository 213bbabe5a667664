#pragma once

#include <filesystem>
#include <string>

namespace engine {

// What the program knows about itself: its version, where it keeps saved
// data and reads content from, its frame-rate wish and whether it was asked
// to quit. The app parses command-line flags and calls the setters.
class Application {
 public:
  Application();

  // The game's version: the tree's own unless the game sets its own.
  std::string version() const;
  void SetVersion(std::string version) { version_ = std::move(version); }

  const std::filesystem::path& persistentDataPath() const { return persistentDataPath_; }
  void SetPersistentDataPath(std::filesystem::path path) { persistentDataPath_ = std::move(path); }
  const std::filesystem::path& contentPath() const { return contentPath_; }
  void SetContentPath(std::filesystem::path path) { contentPath_ = std::move(path); }
  // Where what the game derives from its content may be kept between runs
  // (a lost file is only made again); empty, as in a test world, keeps nothing.
  const std::filesystem::path& cachePath() const { return cachePath_; }
  void SetCachePath(std::filesystem::path path) { cachePath_ = std::move(path); }

  // ZA_DATA_DIR, else $XDG_DATA_HOME/zombie-arena, else
  // $HOME/.local/share/zombie-arena.
  static std::filesystem::path DefaultDataPath();
  // The same rules for another game's folder (ZA_DATA_DIR aside):
  // $XDG_DATA_HOME/<folder>, else $HOME/.local/share/<folder>.
  static std::filesystem::path DefaultDataPath(const std::string& folder);
  // ZA_CONTENT_DIR, else the nearest "content" folder at or above the
  // executable's folder, else ./content.
  static std::filesystem::path DefaultContentPath();
  // ZA_CACHE_DIR, else $XDG_CACHE_HOME/zombie-arena, else
  // $HOME/.cache/zombie-arena; empty with no home.
  static std::filesystem::path DefaultCachePath();

  // The player's locale as the system gives it ("fr_FR.UTF-8", "de-AT");
  // empty until the app sets it, so a test world reads no machine setting.
  // The desktop app sets DefaultSystemLocale(); the browser build passes the
  // browser's language.
  const std::string& systemLocale() const { return systemLocale_; }
  void SetSystemLocale(std::string locale) { systemLocale_ = std::move(locale); }
  // The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty.
  static std::string DefaultSystemLocale();

  // -1: as fast as the platform allows.
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int framesPerSecond) { targetFrameRate_ = framesPerSecond; }

  bool quitRequested() const { return quitRequested_; }
  void Quit() { quitRequested_ = true; }

 private:
  std::filesystem::path persistentDataPath_;
  std::filesystem::path contentPath_;
  std::filesystem::path cachePath_;
  std::string systemLocale_;
  std::string version_;
  int targetFrameRate_ = -1;
  bool quitRequested_ = false;
};

}  // namespace engine
