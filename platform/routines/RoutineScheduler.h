#pragma once
#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/routines/Routine.h"

namespace engine {

class Component;

// Resumes timed routines in step 6 of the frame. A routine ends when it
// returns, when it is stopped, or when its owner goes inactive or is destroyed.
class RoutineScheduler : public System {
 public:
  using System::System;
  ~RoutineScheduler() override;

  RoutineHandle Start(Component& owner, Routine routine);
  // Starts a routine on the owner of a running one (a routine awaiting another).
  RoutineHandle StartChild(std::uint64_t parentId, Routine child);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Component& owner);
  bool IsRunning(std::uint64_t id) const;
  bool IsRunning(const RoutineHandle& handle) const { return IsRunning(handle.id()); }
  std::size_t runningCount() const;

  void Frame() override;
  void BehaviourStopped(Component& component) override { StopAll(component); }
  void Shutdown() override;

 private:
  struct Entry {
    std::uint64_t id;
    Ref<Component> owner;
    Routine::Handle handle;
    bool done = false;
  };
  void Finish(Entry& entry);
  bool Due(const Entry& entry) const;
  void Resume(Entry& entry);
  void Compact();

  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t nextId_ = 1;
  int resuming_ = 0;
};

}  // namespace engine
