/*
 * Turns a JSON record into one line of text in a reused buffer and passes it to a data folder's
 * writer. Append first asks whether saving is allowed, then whether the path can be written, which
 * is settled once per log and remembered. The folder is either the caller's or one the log owns,
 * and the rest of the code uses the same reference for both.
 */
#include "platform/packages/ads/AnalyticsLog.h"

#include <sys/stat.h>

#include <cerrno>
#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/file/DataFolder.h"

namespace engine {

// The library's own writer of a document's text, pointed at a string kept
// from one record to the next: dump() would make a new string each time.
class AnalyticsLog::Line {
 public:
  // The view points into the kept buffer, so it holds only until the next call.
  std::string_view Of(const nlohmann::json& record) {
    output_->text.clear();
    serializer_.dump(record, false, false, 0);
    output_->text += '\n';
    return output_->text;
  }

 private:
  struct Output : nlohmann::detail::output_adapter_protocol<char> {
    void write_character(char c) override { text.push_back(c); }
    void write_characters(const char* s, std::size_t length) override { text.append(s, length); }
    std::string text;
  };
  // Declared before the serializer, which takes it on construction.
  std::shared_ptr<Output> output_ = std::make_shared<Output>();
  // Replacing bad UTF-8 keeps one odd name from stopping the whole record.
  nlohmann::detail::serializer<nlohmann::json> serializer_{output_, ' ', nlohmann::json::error_handler_t::replace};
};

AnalyticsLog::AnalyticsLog(std::filesystem::path file, DataFolder& folder)
    : file_(std::move(file)), folder_(folder), line_(std::make_unique<Line>()) {}

// Members are initialised in the order they are declared: the parent path is read once file_ is
// set, and the reference binds to a folder that already exists.
AnalyticsLog::AnalyticsLog(std::filesystem::path file)
    : file_(std::move(file)),
      ownFolder_(std::make_unique<DataFolder>(file_.parent_path(), FileSystem::Real(), DataFolder::Locking::NoLock,
                                              SaveWriter::Mode::Synchronous)),
      folder_(*ownFolder_),
      line_(std::make_unique<Line>()) {}

AnalyticsLog::~AnalyticsLog() = default;

bool AnalyticsLog::Writable() {
  if (checked_) return !refused_;
  checked_ = true;
  struct stat info{};
  const bool exists = ::stat(file_.c_str(), &info) == 0;
  struct stat link{};
  // stat follows links and lstat does not, so this tells a link to nothing (refused) from a file
  // not yet made (accepted). errno must be read before another call can change it.
  const bool dangling = !exists && errno == ENOENT && ::lstat(file_.c_str(), &link) == 0;
  refused_ = dangling || (exists && !S_ISREG(info.st_mode));
  if (refused_) {
    Log::Error("analytics: " + file_.string() + " is " + (dangling ? "a link to nothing" : "not a regular file") +
               "; left as it is, and this run's events are not written");
    folder_.AddNotice("notice_analytics_not_regular", {file_.filename().string()});
  }
  return !refused_;
}

bool AnalyticsLog::Append(const nlohmann::json& record) {
  if (!folder_.savingAllowed() || !Writable()) return false;
  folder_.writer().Append(file_, line_->Of(record));
  folder_.ReportWriterNews();
  return !folder_.writer().failing(file_);
}

}  // namespace engine
