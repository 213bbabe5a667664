#include "app/content/ContentDocument.h"

ContentDocument::ContentDocument(std::string text, std::string fileName)
    : file_(std::move(fileName)), text_(std::move(text)), json_(ContentReader::ParseJson(text_, file_)) {}

ContentDocument ContentDocument::Load(const std::filesystem::path& file) {
  return ContentDocument(ContentReader::ReadFile(file), file.string());
}
