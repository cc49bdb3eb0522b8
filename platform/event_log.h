// The machine's event log: one event a line, "<virtual ms with three decimals> <words>".
// Off unless a sink is attached; logging then costs one formatted line per event.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "platform/time.h"

namespace pc {

class EventLog {
  public:
    // Attaches a file; returns false when it cannot be written.
    bool open(const std::string& path);
    // Writes out and detaches the file; false when any line could not be written whole.
    bool close();
    // Keeps the lines in memory instead (for tests).
    void capture();
    bool enabled() const { return enabled_; }
    const std::string& captured() const { return captured_; }

    // printf-style words; the time stamp is added in front.
    [[gnu::format(printf, 3, 4)]] void log(Time t, const char* format, ...);

  private:
    struct FileCloser {
        void operator()(std::FILE* f) const {
            if (f) std::fclose(f);
        }
    };
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::string captured_;
    bool capture_ = false;
    bool enabled_ = false;
    bool write_failed_ = false;
};

}  // namespace pc
