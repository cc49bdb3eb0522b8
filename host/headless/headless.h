// The headless front end: no window and no sound device; virtual time runs as fast as the
// host allows (the frame hook does nothing). The sound goes to the --audio-out WAV file
// when one is given and is discarded otherwise.
#pragma once

#include <memory>

#include "host/core/front_end.h"
#include "host/core/options.h"
#include "platform/wav_writer.h"

namespace pc::host {

class HeadlessFrontEnd : public FrontEnd {
  public:
    // Throws HostError when the WAV file cannot be created.
    HeadlessFrontEnd(Machine& machine, const Options& options);
    ~HeadlessFrontEnd() override;
    HeadlessFrontEnd(const HeadlessFrontEnd&) = delete;
    HeadlessFrontEnd& operator=(const HeadlessFrontEnd&) = delete;

    std::string finish() override;

  private:
    Machine& machine_;
    std::string wav_path_;
    std::unique_ptr<WavWriter> wav_;
};

}  // namespace pc::host
