#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "platform/file/FileSystem.h"

namespace engine {

class DataFolder;

// Typed int, float and string values under string keys, kept in one JSON
// file and written atomically by the data folder's writer, off the frame.
// A key holds one type at a time: reading it as another type gives the
// default, setting it as another type replaces it.
//
// Loading keeps every value that reads well: one that does not is dropped
// and reported (the file as it was is kept aside first). A file that is not
// JSON at all is moved aside and the store starts empty. A file that cannot
// be read (an I/O error, not a regular file), or was written by a newer
// version of the game, is left exactly as it is and never saved over in
// this run: the store keeps its changes in memory and says why.
class PreferenceStore {
 public:
  // Loads at once; a missing file is an empty store.
  PreferenceStore(std::filesystem::path file, DataFolder& folder);
  // With a writer of its own (tools and tests), no folder lock.
  explicit PreferenceStore(std::filesystem::path file, FileSystem& files = FileSystem::Real());
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  bool HasKey(std::string_view key) const;
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.f) const;
  std::string GetString(std::string_view key, const std::string& defaultValue = "") const;

  // Keys and strings must be UTF-8; others are refused with a log line, so
  // what is read now is what is read after a restart.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Changed since the last Load or hand-over (or the last write failed).
  bool dirty() const { return dirty_; }
  // Hands the whole store to the writer when it changed (or when the last
  // write failed and a second has passed); never waits for the disk,
  // allocates nothing once warm. The frame's end calls it.
  void SaveLater();
  // Hands the store over and waits until it is written. False when it
  // could not be written or this run does not save the file (logged once).
  bool Save();
  // Replaces the contents with the file's.
  void Load();

  const std::filesystem::path& file() const { return file_; }
  // Why this run does not save the file; empty while it does.
  const std::string& savingOff() const { return savingOff_; }

 private:
  using Value = std::variant<int, float, std::string>;

  template <class T>
  T Get(std::string_view key, const T& defaultValue) const;
  void Set(const std::string& key, Value value);
  bool SavingRefused();
  void TurnSavingOff(const std::string& why, const char* noticeKey);

  std::filesystem::path file_;
  std::unique_ptr<DataFolder> ownFolder_;
  DataFolder& folder_;
  std::map<std::string, Value, std::less<>> values_;  // read by a view of the key
  std::string snapshot_;  // the serialised store, its buffer reused
  std::string savingOff_;
  bool dirty_ = false;
  bool savingOffReported_ = false;
  bool handedOver_ = false;
  std::chrono::steady_clock::time_point nextRetry_{};
};

}  // namespace engine
