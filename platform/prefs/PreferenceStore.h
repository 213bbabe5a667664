#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

// Typed int, float and string values under string keys, kept in one JSON
// file and written atomically. A key holds one type at a time: reading it
// as another type gives the default, setting it as another type replaces it.
//
// A file that cannot be read or has the wrong shape is moved aside (never
// overwritten), the store says so once and starts empty.
class PreferenceStore {
 public:
  // Loads at once; a missing file is an empty store.
  explicit PreferenceStore(std::filesystem::path file);
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  bool HasKey(const std::string& key) const;
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

  // Keys and strings must be UTF-8; others are refused with a log line, so
  // what is read now is what is read after a restart.
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Changed since the last Load or successful Save.
  bool dirty() const { return dirty_; }
  // Writes the whole store atomically; clears dirty on success. A failure
  // is logged once until a save succeeds again.
  bool Save();
  // Replaces the contents with the file's.
  void Load();

  const std::filesystem::path& file() const { return file_; }

 private:
  using Value = std::variant<int, float, std::string>;

  template <class T>
  T Get(const std::string& key, const T& defaultValue) const;
  void Set(const std::string& key, Value value);

  std::filesystem::path file_;
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  bool saveFailureReported_ = false;
  // Set when an unreadable file could not be moved aside: saving would
  // overwrite the only copy of its bytes.
  bool fileProtected_ = false;
};

}  // namespace engine
