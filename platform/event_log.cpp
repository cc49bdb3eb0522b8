/*
 * Formats each event once and writes the line to a file, to memory or to both. The enabled flag is
 * true while either sink is attached, and log() returns at once without one. A failed write is
 * remembered until close() reports it.
 */
#include "platform/event_log.h"

#include <cstdarg>

namespace pc {

bool EventLog::open(const std::string& path) {
    file_.reset(std::fopen(path.c_str(), "w"));
    // A new file starts with a clean record of failures.
    write_failed_ = false;
    enabled_ = file_ != nullptr || capture_;
    return file_ != nullptr;
}

bool EventLog::close() {
    if (!file_) return !write_failed_;
    // Buffered lines reach the file only now: a full disk may show here first.
    const bool flushed = std::fflush(file_.get()) == 0 && std::ferror(file_.get()) == 0;
    // release() gives up ownership first, so the deleter cannot close the file a second time.
    const bool closed = std::fclose(file_.release()) == 0;
    enabled_ = capture_;
    return flushed && closed && !write_failed_;
}

void EventLog::capture() {
    capture_ = true;
    enabled_ = true;
}

void EventLog::log(Time t, const char* format, ...) {
    if (!enabled_) return;
    const long long us = t / kMicrosecond;
    // Most lines fit the buffer on the stack; a longer one is formatted again at its size.
    char buffer[256];
    const int stamp = std::snprintf(buffer, sizeof buffer, "%lld.%03lld ", us / 1000, us % 1000);
    va_list args;
    va_start(args, format);
    va_list again;
    // The first formatting uses up the argument list; the second pass needs its own copy.
    va_copy(again, args);
    const int words = std::vsnprintf(buffer + stamp,
                                     sizeof buffer - static_cast<std::size_t>(stamp), format, args);
    va_end(args);
    std::string long_line;
    const char* line = buffer;
    std::size_t length =
        static_cast<std::size_t>(stamp) + static_cast<std::size_t>(words < 0 ? 0 : words);
    // A length of 255 still fits with its terminator, 256 does not. The extra byte in long_line
    // holds that terminator and is then dropped.
    if (length >= sizeof buffer) {
        long_line.assign(buffer, static_cast<std::size_t>(stamp));
        long_line.resize(length + 1);
        std::vsnprintf(long_line.data() + stamp, long_line.size() - static_cast<std::size_t>(stamp),
                       format, again);
        long_line.resize(length);
        line = long_line.c_str();
    }
    va_end(again);
    if (file_) {
        if (std::fwrite(line, 1, length, file_.get()) != length ||
            std::fputc('\n', file_.get()) == EOF)
            write_failed_ = true;
    }
    if (capture_) {
        captured_.append(line, length);
        captured_ += '\n';
    }
}

}  // namespace pc
