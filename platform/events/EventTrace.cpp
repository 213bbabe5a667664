/*
 * Turns game events into counts, callback notices and JSON lines. Trace finds the world's trace
 * and passes the event to Record, which updates the counts first, then calls the recorded
 * subscribers, and builds a line only when a file or memory sink is on.
 */
#include "platform/events/EventTrace.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"

namespace engine {

bool EventTrace::OpenFile(const std::string& path) {
  file_.open(path, std::ios::out | std::ios::trunc);
  toFile_ = file_.is_open();
  // A pipe, a terminal or a browser's console shows each event as it happens.
  std::error_code ec;
  flushEachLine_ = toFile_ && !std::filesystem::is_regular_file(path, ec);
  return toFile_;
}

void EventTrace::Close() {
  if (toFile_) file_.flush();
  file_.close();
  toFile_ = false;
}

// Switching counting off and on again keeps the earlier counts.
void EventTrace::SetCounting(bool counting) {
  counting_ = counting;
  if (counting) counts_.reserve(64);
}

int EventTrace::count(std::string_view event) const {
  for (const auto& [name, n] : counts_)
    if (name == event) return n;
  return 0;
}

void EventTrace::Record(std::string_view event, std::initializer_list<Field> fields) {
  if (!enabled()) return;
  if (counting_) {
    auto it = std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == event; });
    if (it == counts_.end()) it = counts_.emplace(counts_.end(), event, 0);
    ++it->second;
  }
  recorded.Invoke(event);
  // Checked after the handlers ran, so a sink that one of them opens gets this event too.
  if (!toFile_ && !toMemory_) return;
  const Time& time = world().time();
  nlohmann::ordered_json line;
  // Rounds to four decimals: 1.23456 is written as 1.2346.
  line["t"] = std::round(time.time() * 1e4) / 1e4;
  line["rt"] = std::round(time.unscaledTime() * 1e4) / 1e4;
  line["frame"] = time.frameCount();
  line["ev"] = event;
  // A field whose key repeats a stamp, such as frame, replaces that stamp's value.
  for (const Field& f : fields) std::visit([&](const auto& v) { line[f.key] = v; }, f.value);
  std::string text = line.dump();
  if (toFile_) {
    file_ << text << '\n';
    if (flushEachLine_) file_.flush();
  }
  if (toMemory_) lines_.push_back(std::move(text));
}

void Trace(World& world, std::string_view event, std::initializer_list<EventTrace::Field> fields) {
  // The lookup makes no service, so tracing never creates a trace by itself.
  EventTrace* trace = world.findService<EventTrace>();
  if (trace && trace->enabled()) trace->Record(event, fields);
}

}  // namespace engine
