/*
 * Loads one animation graph and builds a shared controller from it, then a further controller for
 * each configured zombie kind. The edits are made on the JSON, before parsing, and each kind
 * starts from a fresh copy, so one kind's changes never reach another. A graph that fails to parse
 * ends the load with an exception.
 */
#include "app/scenes/ZombieAnimations.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/content/ContentDocument.h"
#include "app/content/ContentReader.h"
#include "platform/anim/AnimatorController.h"

namespace {

using nlohmann::json;

// The blows of one strike follow each other this closely: one swing, felt as one.
constexpr float kBlowSpacing = 0.03f;

void StrikeHarder(json& graph, int blows) {
  for (json& clip : graph["clips"]) {
    if (!clip.contains("events")) continue;
    const float length = clip.value("length", 1.f);
    json events = json::array();
    for (const json& event : clip["events"]) {
      events.push_back(event);
      if (event.value("function", "") != "Attack") continue;
      // The event already pushed is the first blow, so 3 blows at 0.5 add copies at 0.53 and 0.56.
      // The cap keeps copies of a late blow within the clip.
      for (int b = 1; b < blows; ++b) {
        json again = event;
        again["time"] = std::min(event.value("time", 0.f) + kBlowSpacing * static_cast<float>(b), length);
        events.push_back(again);
      }
    }
    // A copy can land later than the event that follows it in the file. The stable sort restores
    // time order and leaves events of equal time, such as capped copies, in the order they were
    // pushed.
    std::stable_sort(events.begin(), events.end(),
                     [](const json& a, const json& b) { return a.value("time", 0.f) < b.value("time", 0.f); });
    clip["events"] = events;
  }
}

void StartLow(json& graph) {
  for (json& parameter : graph["parameters"])
    if (parameter.value("name", "") == "NoLegs") parameter["default"] = true;
  graph["defaultState"] = "Crawl";
}

}  // namespace

ZombieAnimations ZombieAnimations::Load(const std::filesystem::path& file, const GameConfig& config) {
  const ContentDocument document = ContentDocument::Load(file);
  const json& shared = document.Root().node();
  ZombieAnimations graphs;
  // Checked as written before the kinds change it: the changes below trust its types.
  std::string why;
  graphs.shared = engine::AnimatorController::FromJson(shared, &why, &document.use());
  // The message's part before the first ": " says where in the graph it failed, and Where turns
  // that into a place in the document.
  if (!graphs.shared) throw ContentError(document.Where(why.substr(0, why.find(": "))) + why);
  if (graphs.shared->name.empty()) graphs.shared->name = file.stem().string();
  graphs.warnings = document.UnknownFields();
  for (const auto& [name, kind] : config.zombieTypes) {
    json graph = shared;
    if (kind.strikeDamage > 1) StrikeHarder(graph, kind.strikeDamage);
    if (kind.crawls) StartLow(graph);
    std::string error;
    engine::ContentUse reported;  // the copies' unknown fields are the file's, told above
    auto controller = engine::AnimatorController::FromJson(graph, &error, &reported);
    if (!controller) throw ContentError(file.string() + ": " + error);
    graphs.kinds[name] = std::move(controller);
  }
  return graphs;
}
