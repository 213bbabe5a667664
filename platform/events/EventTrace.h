#pragma once
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <utility>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/System.h"
#include "platform/events/Callback.h"

namespace engine {

// A trace of game events as JSON lines, each with the game time `t`, the
// unscaled time `rt`, the `frame` and the event name `ev`, for designers,
// bug reports and tests. Recording costs one branch while no sink is open.
class EventTrace : public System {
 public:
  // Text is a view: a field lives only through the call that records it, so
  // a zombie's name is traced without being copied.
  using Value = std::variant<std::int64_t, double, bool, std::string_view>;
  struct Field {
    const char* key;
    Value value;
    Field(const char* k, int v) : key(k), value(std::int64_t{v}) {}
    Field(const char* k, std::int64_t v) : key(k), value(v) {}
    Field(const char* k, float v) : key(k), value(double{v}) {}
    Field(const char* k, double v) : key(k), value(v) {}
    Field(const char* k, bool v) : key(k), value(v) {}
    Field(const char* k, const char* v) : key(k), value(std::string_view(v)) {}
    Field(const char* k, const std::string& v) : key(k), value(std::string_view(v)) {}
    Field(const char* k, std::string_view v) : key(k), value(v) {}
  };

  using System::System;

  bool enabled() const { return toFile_ || toMemory_ || counting_ || !recorded.empty(); }
  // Every event by name as it is recorded (sound and effects hang on these).
  Callback<std::string_view> recorded;
  // Counts events by name (the runner's summary) without writing anything.
  void SetCounting(bool counting);
  int count(std::string_view event) const;
  // Opens (truncates) a trace file; false when it cannot be written.
  bool OpenFile(const std::string& path);
  void KeepInMemory(bool keep) { toMemory_ = keep; }
  const std::vector<std::string>& lines() const { return lines_; }
  void Close();

  void Record(std::string_view event, std::initializer_list<Field> fields = {});

  void Shutdown() override { Close(); }

 private:
  std::ofstream file_;
  bool toFile_ = false;
  bool flushEachLine_ = false;
  bool toMemory_ = false;
  bool counting_ = false;
  // By name, in the order first seen: a few dozen names, with room made when counting starts.
  std::vector<std::pair<std::string, int>> counts_;
  std::vector<std::string> lines_;
};

// Records through the world's trace if one is open; a no-op otherwise.
void Trace(World& world, std::string_view event, std::initializer_list<EventTrace::Field> fields = {});

}  // namespace engine
