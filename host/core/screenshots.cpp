/*
 * Keeps the requests sorted by time and arms a single scheduler slot for the next one. When the
 * slot fires, every request that is due is written and the slot is armed again; `next_` divides
 * the requests already taken from those still to come.
 */
#include "host/core/screenshots.h"

#include <algorithm>
#include <filesystem>

#include "host/core/host_error.h"
#include "host/core/png_writer.h"
#include "platform/machine.h"

namespace pc::host {

Screenshots::Screenshots(Machine& machine, DisplayFrame& display,
                         std::vector<ScreenshotRequest> requests)
    : machine_(machine), display_(display), requests_(std::move(requests)) {
    std::stable_sort(
        requests_.begin(), requests_.end(),
        [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.at < b.at; });
    slot_ = machine_.scheduler().add_slot(&Screenshots::on_due, this);
    schedule_next();
}

Screenshots::~Screenshots() {
    machine_.scheduler().cancel(slot_);
}

void Screenshots::schedule_next() {
    if (next_ < requests_.size()) machine_.scheduler().schedule(slot_, requests_[next_].at);
}

void Screenshots::on_due(void* self, Time when) {
    auto* s = static_cast<Screenshots*>(self);
    // Requests for the same time share one wake-up: with times 200, 500 and 500, the second call
    // writes two files.
    while (s->next_ < s->requests_.size() && s->requests_[s->next_].at <= when) {
        // Advanced before the write, so a request whose file fails is not counted as missed.
        const ScreenshotRequest& r = s->requests_[s->next_++];
        s->display_.refresh(s->machine_.vga());
        const std::string error =
            write_png(r.path, s->display_.pixels(), DisplayFrame::kWidth, DisplayFrame::kHeight);
        if (!error.empty()) throw HostError("screenshot: " + error);
        s->machine_.log().log(when, "screenshot %s",
                              std::filesystem::path(r.path).filename().c_str());
    }
    s->schedule_next();
}

std::vector<ScreenshotRequest> Screenshots::missed() const {
    // Empty once `next_` has reached the end.
    return {requests_.begin() + static_cast<std::ptrdiff_t>(next_), requests_.end()};
}

}  // namespace pc::host
