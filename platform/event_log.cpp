#include "platform/event_log.h"

#include <cstdarg>

namespace pc {

bool EventLog::open(const std::string& path) {
    file_.reset(std::fopen(path.c_str(), "w"));
    enabled_ = file_ != nullptr;
    return enabled_;
}

void EventLog::capture() {
    capture_ = true;
    enabled_ = true;
}

void EventLog::log(Time t, const char* format, ...) {
    if (!enabled_) return;
    char line[256];
    const long long us = t / kMicrosecond;
    int n = std::snprintf(line, sizeof line, "%lld.%03lld ", us / 1000, us % 1000);
    va_list args;
    va_start(args, format);
    std::vsnprintf(line + n, sizeof line - static_cast<size_t>(n), format, args);
    va_end(args);
    if (file_) {
        std::fputs(line, file_.get());
        std::fputc('\n', file_.get());
    }
    if (capture_) {
        captured_ += line;
        captured_ += '\n';
    }
}

}  // namespace pc
