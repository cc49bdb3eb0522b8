// A small X11 client that plays a person at the keyboard and watches the screen and the
// sound output, to measure the window front end's latency from outside:
//
//   x11_key_probe WINDOW_ID pixels PRESSES KEY1,KEY2 Y0 Y1 X0 X1
//     presses the keys in turn (real X key events through the XTEST extension, as a
//     keyboard's reach the server), and for each press reports the milliseconds until a
//     pixel of the picture rectangle [X0, X1) x [Y0, Y1) (640x480 picture coordinates,
//     letterboxed into the window as the front end draws it) changed on the screen.
//   x11_key_probe WINDOW_ID sound PRESSES KEY FIFO FIRST_MS GAP_MS
//     reads the sound output from FIFO (SDL's "disk" audio driver writing 16-bit samples
//     into a named pipe; SDL waits in its device open until the pipe has a reader, so the
//     probe starts reading at once) and, from FIRST_MS on, for each press reports the
//     milliseconds until the first sample that is not silence came out; the presses are
//     GAP_MS apart or more, so that each follows a silence.
//
// Each result line is "press N MS" (MS is "miss" when nothing came within a second); the
// press times have a random phase against the display's frames.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const auto at = s.find(sep, from);
        out.push_back(s.substr(from, at - from));
        if (at == std::string::npos) return out;
        from = at + 1;
    }
}

struct Probe {
    Display* display = nullptr;
    Window window = 0;

    KeyCode keycode(const std::string& name) const {
        const KeySym sym = XStringToKeysym(name.c_str());
        if (sym == NoSymbol) {
            std::fprintf(stderr, "unknown key %s\n", name.c_str());
            std::exit(2);
        }
        return XKeysymToKeycode(display, sym);
    }
    void key(KeyCode code, bool down) const {
        XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
        XFlush(display);
    }
    void focus() const {
        XWindowAttributes a;
        XGetWindowAttributes(display, window, &a);
        XWarpPointer(display, None, window, 0, 0, 0, 0, a.width / 2, a.height / 2);
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XSync(display, False);
    }
};

// The rectangle of the window that shows picture rows [y0, y1) and columns [x0, x1).
struct Area {
    int x, y, w, h;
};

Area picture_area(const Probe& p, int x0, int x1, int y0, int y1) {
    XWindowAttributes a;
    XGetWindowAttributes(p.display, p.window, &a);
    int scale = std::min(a.width / 640, a.height / 480);
    if (scale < 1) scale = 1;
    const int left = (a.width - 640 * scale) / 2, top = (a.height - 480 * scale) / 2;
    return {left + x0 * scale, top + y0 * scale, (x1 - x0) * scale, (y1 - y0) * scale};
}

std::vector<std::uint32_t> grab(const Probe& p, const Area& r) {
    std::vector<std::uint32_t> px;
    XImage* img = XGetImage(p.display, p.window, r.x, r.y, static_cast<unsigned>(r.w),
                            static_cast<unsigned>(r.h), AllPlanes, ZPixmap);
    if (!img) return px;
    px.reserve(static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h));
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            px.push_back(static_cast<std::uint32_t>(XGetPixel(img, x, y)));
    XDestroyImage(img);
    return px;
}

int pixels(Probe& p, int presses, const std::vector<std::string>& keys, int x0, int x1, int y0,
           int y1) {
    std::mt19937 phase(12345);
    const Area area = picture_area(p, x0, x1, y0, y1);
    for (int n = 0; n < presses; ++n) {
        p.focus();
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + phase() % 200));
        const std::vector<std::uint32_t> before = grab(p, area);
        const KeyCode code = p.keycode(keys[static_cast<std::size_t>(n) % keys.size()]);
        const auto pressed = Clock::now();
        p.key(code, true);
        double latency = -1;
        while (Clock::now() - pressed < 1s) {
            if (grab(p, area) != before) {
                latency = ms_between(pressed, Clock::now());
                break;
            }
        }
        std::this_thread::sleep_until(pressed + 100ms);
        p.key(code, false);
        if (latency < 0)
            std::printf("press %d miss\n", n + 1);
        else
            std::printf("press %d %.1f\n", n + 1, latency);
        std::fflush(stdout);
    }
    return 0;
}

// Reads the FIFO for ever, reopening it when SDL closes and reopens its device; keeps the
// time at which the first sound after each mark left the device. SDL's disk driver writes
// one device buffer (256 frames) every 5 ms through a stdio stream, which reaches the pipe
// in 4096-byte blocks; so a sample's own time is its block's arrival less 5 ms for every
// 256 samples that follow it in the block.
class SoundWatch {
  public:
    static constexpr double kMsPerSample = 5.0 / 256;

    explicit SoundWatch(std::string path) : path_(std::move(path)) {
        reader_ = std::thread([this] { run(); });
        reader_.detach();  // blocked in open() or read() until the program ends
    }
    void mark() {
        std::lock_guard lock(m_);
        marked_ = true;
        heard_.reset();
    }
    std::optional<Clock::time_point> heard() {
        std::lock_guard lock(m_);
        return heard_;
    }

  private:
    void run() {
        std::vector<std::int16_t> buf(8192);
        for (;;) {
            const int fd = ::open(path_.c_str(), O_RDONLY);
            if (fd < 0) return;
            ssize_t n;
            while ((n = ::read(fd, buf.data(), buf.size() * 2)) > 0) {
                const auto now = Clock::now();
                const auto end = buf.begin() + n / 2;
                const auto first = std::find_if(buf.begin(), end,
                                                [](std::int16_t v) { return v > 64 || v < -64; });
                std::lock_guard lock(m_);
                if (first != end && marked_ && !heard_) {
                    const double later = static_cast<double>(end - first - 1) * kMsPerSample;
                    heard_ = now - std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double, std::milli>(later));
                }
            }
            ::close(fd);
        }
    }
    std::string path_;
    std::thread reader_;
    std::mutex m_;
    bool marked_ = false;
    std::optional<Clock::time_point> heard_;
};

int sound(Probe& p, int presses, const std::string& key, const std::string& fifo, int first_ms,
          int gap_ms) {
    SoundWatch watch(fifo);
    std::this_thread::sleep_for(std::chrono::milliseconds(first_ms));
    std::mt19937 phase(6789);
    const KeyCode code = p.keycode(key);
    for (int n = 0; n < presses; ++n) {
        p.focus();
        std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms + phase() % 200));
        watch.mark();
        const auto pressed = Clock::now();
        p.key(code, true);
        std::this_thread::sleep_until(pressed + 100ms);
        p.key(code, false);
        while (!watch.heard() && Clock::now() - pressed < 1s) std::this_thread::sleep_for(1ms);
        if (const auto heard = watch.heard())
            std::printf("press %d %.1f\n", n + 1, ms_between(pressed, *heard));
        else
            std::printf("press %d miss\n", n + 1);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: %s WINDOW_ID pixels PRESSES KEYS Y0 Y1 X0 X1\n"
                     "       %s WINDOW_ID sound PRESSES KEY FIFO FIRST_MS GAP_MS\n",
                     argv[0], argv[0]);
        return 2;
    }
    Probe p;
    p.display = XOpenDisplay(nullptr);
    if (!p.display) {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    int event, error, major, minor;
    if (!XTestQueryExtension(p.display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "the X server has no XTEST extension\n");
        return 1;
    }
    p.window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    const std::string mode = argv[2];
    const int presses = std::atoi(argv[3]);
    if (mode == "pixels" && argc == 9)
        return pixels(p, presses, split(argv[4], ','), std::atoi(argv[7]), std::atoi(argv[8]),
                      std::atoi(argv[5]), std::atoi(argv[6]));
    if (mode == "sound" && argc == 8)
        return sound(p, presses, argv[4], argv[5], std::atoi(argv[6]), std::atoi(argv[7]));
    std::fprintf(stderr, "bad arguments\n");
    return 2;
}
