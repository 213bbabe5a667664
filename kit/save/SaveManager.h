#pragma once
#include <filesystem>
#include <string_view>

#include "kit/save/SaveContainer.h"
#include "platform/core/Component.h"

namespace engine {
class World;
}

namespace ZIDIV {

// Owns the kit's saved record (all static) and its file "Save.s" in the
// data folder. The first manager of a run loads the file when it is created;
// Save(false) is spaced by delayBetweenSaves of real time, and a save that
// the delay holds back is written as soon as the delay allows, and before a
// scene change or the end of the run, so no change is lost.
class SaveManager : public engine::Component {
 public:
  static inline SaveContainer saveContainer;
  static constexpr std::string_view filename = "Save.s";
  static inline float lastTimeSaved = 0.f;
  static inline float delayBetweenSaves = 10.f;

  void Awake() override;
  void Update() override;

  // Writes the record now when forced or when the delay has passed, else
  // leaves it pending. False only when a write failed (logged; the record
  // stays pending and is tried again after the delay).
  static bool Save(bool forceSave);
  // A fresh record carrying the running version; writes nothing.
  static void NewContainer();
  static void Clear();

  static bool savePending() { return pending_; }
  static std::filesystem::path filePath();

 private:
  friend class SaveScheduler;
  static void LoadOrCreate();
  static bool Write();
  static void WritePending(bool ignoreDelay);
  static bool DelayPassed();
  static void Unbind(const engine::World& world);

  // The run the static record belongs to: the world of the first manager.
  static inline engine::World* world_ = nullptr;
  static inline bool pending_ = false;
};

}  // namespace ZIDIV
