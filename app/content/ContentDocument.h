#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/content/ContentReader.h"

// A content file read and parsed, kept with its text so that a message can
// say the line and column of a bad value. Fixed in memory: its readers point
// into it.
class ContentDocument {
 public:
  // Throws ContentError "<file>:<line>:<column>: not valid JSON ...".
  ContentDocument(std::string text, std::string fileName);
  ContentDocument(const ContentDocument&) = delete;
  ContentDocument& operator=(const ContentDocument&) = delete;

  // Throws ContentError "<file>: not found" and the like, or as the constructor.
  static ContentDocument Load(const std::filesystem::path& file);

  ContentReader Root() const { return ContentReader(json_, file_, &text_, &use_); }
  // After its readers are done: each member none of them asked for, with
  // its place ("game.json:61:7: zombieTypes.walker.helth: unknown field, ignored").
  std::vector<std::string> UnknownFields() const { return use_.Unknown(json_, file_, text_); }
  // "<file>:<line>:<column>: " of the value at a path such as
  // "clips[1].events[0].time" (as far down as it leads), for messages made
  // by readers of their own.
  std::string Where(const std::string& path) const;
  const std::string& file() const { return file_; }
  // For a reader of its own that walks the parsed document, to say what it asked for.
  engine::ContentUse& use() const { return use_; }

 private:
  std::string file_, text_;
  nlohmann::json json_;
  mutable engine::ContentUse use_;  // readers, handed out by a const document, record into it
};
