/*
 * Keeps a file's text beside its parsed JSON and turns a written path back into a place in that
 * text. Load reads the file and hands text and name to the constructor, which parses at once, so a
 * document that exists holds valid JSON. Where splits its path into steps and has the text
 * searched for them.
 */
#include "app/content/ContentDocument.h"

#include <cstdlib>
#include <vector>

// Parses the members, not the parameters, which are already moved from; this needs file_ and text_
// declared before json_.
ContentDocument::ContentDocument(std::string text, std::string fileName)
    : file_(std::move(fileName)), text_(std::move(text)), json_(ContentReader::ParseJson(text_, file_)) {}

ContentDocument ContentDocument::Load(const std::filesystem::path& file) {
  return ContentDocument(ContentReader::ReadFile(file), file.string());
}

std::string ContentDocument::Where(const std::string& path) const {
  std::vector<engine::JsonText::Step> steps;
  std::string name;
  // Ends the name gathered so far; an empty one adds no step, as between "]" and "." in
  // "clips[1].events".
  auto flush = [&] {
    if (!name.empty()) steps.emplace_back(name);
    name.clear();
  };
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '.') {
      flush();
    } else if (path[i] == '[') {
      flush();
      const std::size_t close = path.find(']', i);
      // An unclosed bracket ends the path, and the steps before it still give a place.
      if (close == std::string::npos) break;
      steps.emplace_back(static_cast<std::size_t>(std::strtoull(path.c_str() + i + 1, nullptr, 10)));
      i = close;
    } else {
      name += path[i];
    }
  }
  flush();
  const engine::JsonText::Place place = engine::JsonText::PlaceOf(text_, engine::JsonText::FindNearest(text_, std::move(steps)));
  return file_ + ":" + std::to_string(place.line) + ":" + std::to_string(place.column) + ": ";
}
