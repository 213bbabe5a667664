#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "kit/save/SaveContainer.h"
#include "platform/core/Component.h"

namespace engine {
class World;
}

namespace ZIDIV {

/// Owns the kit's saved record (all static) and its file "Save.s" in the
/// data folder. The first manager of a run loads the file when it is created;
/// Save(false) is spaced by delayBetweenSaves of real time, and a save that
/// the delay holds back is written as soon as the delay allows, and before a
/// scene change or the end of the run, so no change is lost. Writes go to
/// the data folder's writer, off the frame.
///
/// A file that cannot be read (an I/O error, not a regular file) is left as
/// it is and never saved over in that run: the record starts fresh in
/// memory and the log and the player's notices say why. A field that does
/// not read keeps its default; the file as it was is kept aside first.
class SaveManager : public engine::Component {
 public:
  static inline SaveContainer saveContainer;  ///<  the one live record every reader and writer of the kit reaches
  static constexpr std::string_view filename = "Save.s";  ///<  the file's name in the data folder
  static inline float lastTimeSaved = 0.f;  ///<  real time since start-up of the last write handed over
  static inline float delayBetweenSaves = 10.f;  ///<  least real time between two writes that are not forced, seconds

  void Awake() override;
  void Update() override;

  /// Hands the record to the writer now when forced or when the delay has
  /// passed, else leaves it pending. A forced save waits for the disk. False
  /// when a forced write failed (logged; the record stays pending and is
  /// tried again after the delay), or when this run does not save the file.
  static bool Save(bool forceSave);
  /// A fresh record carrying the running version; writes nothing.
  static void NewContainer();
  /// Same as NewContainer.
  static void Clear();

  /// A change waits for the delay to pass before it is written.
  static bool savePending() { return pending_; }
  /// Where the record is written: "Save.s" in the data folder of the first manager's world.
  static std::filesystem::path filePath();
  /// Why this run does not save the file; empty while it does.
  static const std::string& savingOff() { return savingOff_; }

 private:
  friend class SaveScheduler;
  static void LoadOrCreate();
  static void TurnSavingOff(const std::string& why, const char* noticeKey);
  static bool Write(bool waitForDisk);
  static void WritePending(bool ignoreDelay);
  static void NoticeFailedWrite();
  static bool DelayPassed();
  static void Unbind(const engine::World& world);

  /// The run the static record belongs to: the world of the first manager.
  static inline engine::World* world_ = nullptr;
  static inline bool pending_ = false;
  static inline bool handedOver_ = false;
  static inline std::string savingOff_;
  static inline bool savingOffReported_ = false;
  static inline std::string snapshot_;
};

}  // namespace ZIDIV
