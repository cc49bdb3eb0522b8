// A pause of a demo player before it goes on from a screen that waits for a key (a reward,
// the congratulations, a tune): so many display frames of looking, then one press.
#pragma once

namespace autoplay {

class Pause {
  public:
    explicit Pause(int frames) : frames_(frames) {}

    // Counts a display frame; true on the frame the pause is over (once until restarted).
    bool ends_now() {
        if (over_ || ++seen_ < frames_) return false;
        over_ = true;
        return true;
    }
    bool over() const { return over_; }
    void restart() {
        seen_ = 0;
        over_ = false;
    }

  private:
    int frames_;
    int seen_ = 0;
    bool over_ = false;
};

}  // namespace autoplay
