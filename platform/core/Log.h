#pragma once
// Logging with levels and component prefixes. Lines go to stderr (above the threshold) and to
// every active LogCapture, which tests use to read what was logged.
#include <string>
#include <string_view>
#include <vector>

namespace cc {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

namespace Log {
void write(LogLevel level, std::string_view text);
inline void debug(std::string_view t) { write(LogLevel::Debug, t); }
inline void info(std::string_view t) { write(LogLevel::Info, t); }
inline void warning(std::string_view t) { write(LogLevel::Warning, t); }
inline void error(std::string_view t) { write(LogLevel::Error, t); }
// Lines below this level are not printed (captures still see everything). Default: Info,
// or the level named by the CC_LOG_LEVEL environment variable (debug/info/warning/error).
void setPrintLevel(LogLevel level);
LogLevel printLevel();
const char* levelName(LogLevel level);
}  // namespace Log

// A component's log channel: every line starts with the component's own prefix, written
// exactly as the system uses it ("VAD ", "VAM - ", "Pread --- ").
class Logger {
public:
    explicit Logger(std::string prefix) : prefix_(std::move(prefix)) {}
    void debug(std::string_view t) const { Log::write(LogLevel::Debug, prefix_ + std::string(t)); }
    void info(std::string_view t) const { Log::write(LogLevel::Info, prefix_ + std::string(t)); }
    void warning(std::string_view t) const { Log::write(LogLevel::Warning, prefix_ + std::string(t)); }
    void error(std::string_view t) const { Log::write(LogLevel::Error, prefix_ + std::string(t)); }
    const std::string& prefix() const { return prefix_; }

private:
    std::string prefix_;
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Collects every line written while it exists (all levels, every thread).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> lines() const;
    // Number of lines containing `needle`.
    int count(std::string_view needle) const;
    bool contains(std::string_view needle) const { return count(needle) > 0; }
    int countAtLeast(LogLevel level) const;
    std::string text() const;  // all lines joined by '\n'
    void clear();

private:
    friend void Log::write(LogLevel, std::string_view);
    void add(LogLevel level, std::string_view text);
    std::vector<LogLine> lines_;
};

}  // namespace cc
