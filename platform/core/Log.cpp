/*
 * Each line goes to the one process-wide sink if set, otherwise to stderr, and a LogCapture takes
 * that place for its lifetime.
 */
#include "platform/core/Log.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace engine {
namespace {

// Built on first use, so logging during static initialisation works.
Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

bool& Quiet() {
  static bool quiet = false;
  return quiet;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  if (auto& sink = CurrentSink()) {
    sink(level, std::string(message));
    return;
  }
  // Reached only without a sink, so a capture still receives Info lines in quiet mode.
  if (level == LogLevel::Info && Quiet()) return;
  // A view need not end in a null, hence the explicit length.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

Log::Sink Log::SetSink(Sink sink) {
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

void Log::SetQuiet(bool quiet) { Quiet() = quiet; }

LogCapture::LogCapture() {
  // The sink holds this, so nested captures must end in reverse order of creation.
  previous_ = Log::SetSink([this](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) ++errors_;
    text_ += line;
    text_ += '\n';
  });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

std::string DemangledTypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates with malloc, so free releases it; on failure the mangled name is
  // returned.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace engine
