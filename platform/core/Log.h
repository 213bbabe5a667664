#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's one log. It writes to stderr unless a sink is set (tests capture it).
class Log {
 public:
  using Sink = std::function<void(LogLevel, const std::string&)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Returns the previous sink so a scope can restore it.
  static Sink SetSink(Sink sink);
  static void SetQuiet(bool quiet);  // drop Info lines (the runner's default)
};

// Captures every line logged while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::string& text() const { return text_; }
  int errors() const { return errors_; }
  bool Contains(std::string_view part) const { return text_.find(part) != std::string::npos; }

 private:
  Log::Sink previous_;
  std::string text_;
  int errors_ = 0;
};

std::string DemangledTypeName(const std::type_info& type);

}  // namespace engine
