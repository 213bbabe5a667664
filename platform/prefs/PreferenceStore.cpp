/*
 * Holds typed values in a map in memory and decides when, and whether, they go to disk. Load()
 * fills the map and settles whether this run may write the file: a reason in savingOff_ blocks it
 * until the next Load(). Setters raise dirty_ on a real change; SaveLater() then serialises the
 * whole map into a reused buffer and hands it to the folder's writer, and Save() does the same but
 * waits for the result. A write that fails later shows through the writer's failing(), which
 * raises dirty_ again.
 */
#include "platform/prefs/PreferenceStore.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/compat/BitCast.h"
#include "platform/core/Log.h"
#include "platform/file/AtomicFile.h"
#include "platform/file/DataFolder.h"
#include "platform/prefs/PrefsFile.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Far above any real store; a larger file is not read into memory.
constexpr std::size_t kMostBytes = 16u << 20;
// A failed write is tried again this often while the game runs.
constexpr auto kRetryInterval = std::chrono::seconds(1);
// A message lists this many dropped values, then how many more.
constexpr std::size_t kMostListed = 10;

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF), checked without allocating: it runs on every set.
bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    std::size_t length = 1;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      // Second bytes below A0 after E0, or below 90 after F0, would be overlong; above 9F after ED
      // they would encode surrogates, and above 8F after F4 they would pass U+10FFFF.
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      // Stray continuation bytes, C0 and C1 (overlong forms) and F5 upwards cannot begin a
      // character.
      return false;
    }
    // The length test comes first, so byte(i + 1) is not read past the end when the text is cut
    // short, as with a final E2 alone.
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) return false;
    for (std::size_t k = 2; k < length; ++k)
      if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return false;
    i += length;
  }
  return true;
}

// For messages about text that may not be UTF-8.
std::string Printable(const std::string& text) {
  return json(text).dump(-1, ' ', true, json::error_handler_t::replace);
}

bool SameValue(const PrefsFile::Value& a, const PrefsFile::Value& b) {
  // By bits, so that NaN equals itself and -0 differs from 0.
  if (std::holds_alternative<float>(a) && std::holds_alternative<float>(b)) {
    return BitCast<std::uint32_t>(std::get<float>(a)) == BitCast<std::uint32_t>(std::get<float>(b));
  }
  // The variant compares the held type first, so int 1 and float 1 differ.
  return a == b;
}

std::string Listed(const std::vector<std::string>& lines) {
  std::string text;
  // Twelve lines give the first ten and then "; and 2 more".
  for (std::size_t i = 0; i < lines.size() && i < kMostListed; ++i) text += (i ? "; " : "") + lines[i];
  if (lines.size() > kMostListed) text += "; and " + std::to_string(lines.size() - kMostListed) + " more";
  return text;
}

}  // namespace

PreferenceStore::PreferenceStore(fs::path file, DataFolder& folder) : file_(std::move(file)), folder_(folder) {
  Load();
}

// folder_ refers into ownFolder_, which takes its path from file_, so the three members have to
// stay declared in this order.
PreferenceStore::PreferenceStore(fs::path file, FileSystem& files)
    : file_(std::move(file)),
      ownFolder_(std::make_unique<DataFolder>(file_.parent_path(), files, DataFolder::Locking::NoLock)),
      folder_(*ownFolder_) {
  Load();
}

// Defined here because unique_ptr needs the full DataFolder to delete it, and the header just
// declares it.
PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::HasKey(std::string_view key) const { return values_.contains(key); }

template <class T>
T PreferenceStore::Get(std::string_view key, const T& defaultValue) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  // No conversion is made: an int 3 read as a float gives the default.
  const T* value = std::get_if<T>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const { return Get(key, defaultValue); }
float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const { return Get(key, defaultValue); }
std::string PreferenceStore::GetString(std::string_view key, const std::string& defaultValue) const {
  return Get(key, defaultValue);
}

void PreferenceStore::SetInt(const std::string& key, int value) { Set(key, value); }
void PreferenceStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  if (!IsUtf8(value)) {
    Log::Error("preferences: the value for key " + Printable(key) + " is not UTF-8 text; not stored");
    return;
  }
  Set(key, value);
}

void PreferenceStore::Set(const std::string& key, Value value) {
  if (!IsUtf8(key)) {
    Log::Error("preferences: the key " + Printable(key) + " is not UTF-8 text; not stored");
    return;
  }
  // value is passed as an lvalue, so it is still whole for the comparison and the move when the
  // key exists.
  auto [slot, added] = values_.try_emplace(key, value);
  if (!added) {
    // Setting the same value again each frame causes no write.
    if (SameValue(slot->second, value)) return;
    slot->second = std::move(value);
  }
  dirty_ = true;
}

void PreferenceStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) > 0) dirty_ = true;
}

void PreferenceStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool PreferenceStore::SavingRefused() {
  // The folder is asked anew when savingOff_ is empty, while the message is logged once until
  // Load() clears the flag.
  if (savingOff_.empty() && folder_.savingAllowed()) return false;
  if (!savingOffReported_) {
    const std::string why = savingOff_.empty() ? "another copy of the game is using its folder" : savingOff_;
    Log::Error("preferences: not saving " + file_.string() + " in this run (" + why + "); changes stay in memory");
    savingOffReported_ = true;
  }
  return true;
}

void PreferenceStore::SaveLater() {
  // After a hand-over dirty_ is false, so a failed write is known from the writer alone. With no
  // earlier retry, a failure seen at 5.0 s is handed over at once and again no sooner than 6.0 s;
  // a fresh change does not wait.
  if (!dirty_ && handedOver_ && folder_.writer().failing(file_)) {
    const auto now = std::chrono::steady_clock::now();
    if (now < nextRetry_) return;
    nextRetry_ = now + kRetryInterval;
    dirty_ = true;
  }
  if (!dirty_ || SavingRefused()) return;
  PrefsFile::Serialize(values_, snapshot_);
  folder_.writer().Replace(file_, snapshot_);
  dirty_ = false;
  handedOver_ = true;
}

bool PreferenceStore::Save() {
  if (SavingRefused()) return false;
  // Forces a hand-over even when nothing changed, and skips the retry wait in SaveLater().
  dirty_ = true;
  SaveLater();
  folder_.Flush();
  if (!folder_.writer().failing(file_)) return true;
  // Lets the next SaveLater() try at once.
  dirty_ = true;
  return false;
}

void PreferenceStore::TurnSavingOff(const std::string& why, const char* noticeKey) {
  // why must not be empty: an empty savingOff_ means the store itself has no objection to saving.
  savingOff_ = why;
  folder_.AddNotice(noticeKey, {file_.filename().string()});
}

void PreferenceStore::Load() {
  values_.clear();
  dirty_ = false;
  savingOff_.clear();
  savingOffReported_ = false;

  FileRead read = ReadFile(file_, folder_.files(), kMostBytes);
  // Each save writes the store's text into this buffer: room for twice what
  // is there now, made at the load, not at the first save in play.
  snapshot_.reserve(std::max<std::size_t>(4096, 2 * read.bytes.size()));
  if (read.status == FileRead::Status::Missing) return;
  if (read.status == FileRead::Status::Unreadable) {
    TurnSavingOff("could not be read (" + read.problem + ")", "notice_prefs_unreadable");
    Log::Error("preferences: " + file_.string() + " could not be read (" + read.problem +
               "); left as it is, playing on with defaults that are not saved over it");
    return;
  }

  PrefsFile::Parsed parsed;
  if (read.status == FileRead::Status::Read) parsed = PrefsFile::Parse(read.bytes);
  else parsed.problem = read.problem;

  if (!parsed.usable) {
    // Once moved, the old file cannot be overwritten by a save, so saving stays on; when the move
    // fails, saving is turned off to protect it.
    const fs::path aside = MoveAside(file_);
    if (aside.empty()) {
      TurnSavingOff("could not be understood or moved aside", "notice_prefs_not_understood");
      Log::Error("preferences: " + file_.string() + " is unusable (" + parsed.problem +
                 ") and could not be moved aside; starting empty and leaving it untouched");
      return;
    }
    Log::Error("preferences: " + file_.string() + " is unusable (" + parsed.problem + "); moved it to " +
               aside.string() + " and starting empty");
    return;
  }

  values_ = std::move(parsed.values);
  // No copy aside is needed on this path, as the file is not written in this run.
  if (parsed.newerFormat > 0) {
    TurnSavingOff("were written by a newer version of the game", "notice_prefs_newer");
    Log::Error("preferences: " + file_.string() + " has format " + std::to_string(parsed.newerFormat) +
               ", newer than this game's " + std::to_string(PrefsFile::kFormat) +
               "; read what it could, and it is not saved over in this run" +
               (parsed.dropped.empty() ? "" : "; left out: " + Listed(parsed.dropped)));
    return;
  }
  if (parsed.dropped.empty()) return;

  // What is dropped would be gone with the next save: its bytes stay aside.
  std::string kept;
  // While the folder forbids saving, this store does not replace the file, so no copy is made.
  // Dropping alone does not raise dirty_, so the file is rewritten at the next change or Save().
  if (folder_.savingAllowed()) {
    const fs::path copy = CopyAside(file_, read.bytes, folder_.files());
    if (copy.empty()) TurnSavingOff("could not be copied aside before values that did not read were dropped", "notice_prefs_not_copied");
    else kept = " (the file as it was is kept in " + copy.string() + ")";
  }
  Log::Error("preferences: " + file_.string() + ": left out " + std::to_string(parsed.dropped.size()) +
             (parsed.dropped.size() == 1 ? " value" : " values") + " that did not read, kept the rest" + kept + ": " +
             Listed(parsed.dropped));
}

}  // namespace engine
