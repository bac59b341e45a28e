/*
 * Sends each log line, under one mutex, first to the registered captures and then to stderr if its
 * level reaches the print threshold. A capture registers itself on construction and leaves the
 * list on destruction. The same mutex guards the captured lines, so a capture can be read while
 * other threads log.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace cc {

namespace {
std::mutex g_mutex;
std::vector<LogCapture*> g_captures;

LogLevel initialLevel() {
    const char* env = std::getenv("CC_LOG_LEVEL");
    // An unset or unrecognised value gives Info; the comparison is case-sensitive, so "Debug" also
    // ends up as Info.
    if (!env) return LogLevel::Info;
    if (!std::strcmp(env, "debug")) return LogLevel::Debug;
    if (!std::strcmp(env, "warning")) return LogLevel::Warning;
    if (!std::strcmp(env, "error")) return LogLevel::Error;
    return LogLevel::Info;
}
LogLevel g_printLevel = initialLevel();
}  // namespace

namespace Log {
const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void write(LogLevel level, std::string_view text) {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (LogCapture* c : g_captures) c->add(level, text);
    if (level >= g_printLevel) {
        // The precision bounds the read, because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(text.size()), text.data());
    }
}

void setPrintLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_printLevel = level;
}
LogLevel printLevel() { return g_printLevel; }
}  // namespace Log

LogCapture::LogCapture() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_captures.erase(std::remove(g_captures.begin(), g_captures.end(), this), g_captures.end());
}

// Takes no lock because write() already holds g_mutex, which is not recursive; locking here would
// deadlock.
void LogCapture::add(LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); }

// Returns a copy, so the caller can walk it after the lock is released.
std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(g_mutex);
    return lines_;
}

// Counts a line once however often the needle occurs in it; an empty needle matches every line.
int LogCapture::count(std::string_view needle) const {
    std::lock_guard<std::mutex> lock(g_mutex);
    int n = 0;
    for (const auto& l : lines_)
        if (l.text.find(needle) != std::string::npos) ++n;
    return n;
}

int LogCapture::countAtLeast(LogLevel level) const {
    std::lock_guard<std::mutex> lock(g_mutex);
    int n = 0;
    for (const auto& l : lines_)
        if (l.level >= level) ++n;
    return n;
}

std::string LogCapture::text() const {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::string out;
    for (const auto& l : lines_) {
        if (!out.empty()) out += '\n';
        out += l.text;
    }
    return out;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    lines_.clear();
}

}  // namespace cc
