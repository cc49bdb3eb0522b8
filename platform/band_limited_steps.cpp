#include "platform/band_limited_steps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace pc {

namespace {

constexpr double kKaiserBeta = 8.0;

double bessel_i0(double x) {
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 40; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
        if (term < sum * 1e-17) break;
    }
    return sum;
}

// Taps of the band-limited impulse for each sub-sample phase. Phase f places the impulse
// centre f + kMixDelay samples after the first tap's predecessor; every phase sums to 1,
// so the integrated steps settle exactly on their levels.
struct StepKernel {
    std::array<std::array<double, BandLimitedSteps::kTaps>, BandLimitedSteps::kPhases + 1> taps;

    StepKernel() {
        const double fc = BandLimitedSteps::kCutoffHz / kMixRate;  // cycles per sample
        const double half = kMixDelay;
        const double norm = bessel_i0(kKaiserBeta);
        for (int p = 0; p <= BandLimitedSteps::kPhases; ++p) {
            const double phase = static_cast<double>(p) / BandLimitedSteps::kPhases;
            std::array<double, BandLimitedSteps::kTaps> h{};
            double sum = 0.0;
            for (int j = 0; j < BandLimitedSteps::kTaps; ++j) {
                const double x = (j + 1) - phase - half;  // distance from the centre
                const double r = x / half;
                double w = 0.0;
                if (r > -1.0 && r < 1.0) w = bessel_i0(kKaiserBeta * std::sqrt(1.0 - r * r)) / norm;
                const double u = 2.0 * fc * x;
                const double sinc =
                    u == 0.0 ? 1.0 : std::sin(std::numbers::pi * u) / (std::numbers::pi * u);
                h[j] = 2.0 * fc * sinc * w;
                sum += h[j];
            }
            for (int j = 0; j < BandLimitedSteps::kTaps; ++j) {
                taps[p][j] = h[j] / sum;
            }
        }
    }
};

const StepKernel& kernel() {
    static const StepKernel k;
    return k;
}

}  // namespace

void BandLimitedSteps::set_lowpass(double hz) {
    lowpass_coeff_ = hz <= 0.0 ? 0.0 : 1.0 - std::exp(-2.0 * std::numbers::pi * hz / kMixRate);
}

void BandLimitedSteps::make_room(std::size_t n) {
    if (pending_.size() < n) pending_.resize(n, 0.0);
}

void BandLimitedSteps::set_quiet(bool quiet) {
    if (quiet_ && !quiet) {
        // The signal goes on from the level it rests at.
        pending_.clear();
        head_ = 0;
        acc_ = level_;
        lowpass_ = level_;
    }
    quiet_ = quiet;
}

void BandLimitedSteps::add_step(Time t, double delta) {
    level_ += delta;
    if (quiet_) return;
    const MixPosition pos = mix_position(t);
    std::int64_t first = pos.sample + 1 - base_;  // first tap, relative to the next sample
    double phase = pos.fraction;
    if (first < 0) {  // too late for samples already read: as early as still possible
        first = 0;
        phase = 0.0;
    }
    const std::size_t start = head_ + static_cast<std::size_t>(first);
    make_room(start + kTaps);

    const double f = phase * kPhases;
    const int p = std::min(static_cast<int>(f), kPhases - 1);
    const double w = f - p;
    const auto& a = kernel().taps[p];
    const auto& b = kernel().taps[p + 1];
    double* out = pending_.data() + start;
    const double da = delta * (1.0 - w);
    const double db = delta * w;
    for (int j = 0; j < kTaps; ++j) out[j] += da * a[j] + db * b[j];
}

template <typename Emit>
void BandLimitedSteps::integrate(std::size_t count, Emit emit) {
    make_room(head_ + count);
    const double* in = pending_.data() + head_;
    if (lowpass_coeff_ == 0.0) {
        for (std::size_t k = 0; k < count; ++k) {
            acc_ += in[k];
            emit(k, acc_);
        }
    } else {
        for (std::size_t k = 0; k < count; ++k) {
            acc_ += in[k];
            lowpass_ += lowpass_coeff_ * (acc_ - lowpass_);
            emit(k, lowpass_);
        }
    }
    head_ += count;
    base_ += static_cast<std::int64_t>(count);
    if (head_ >= kCompactAt && head_ * 2 >= pending_.size()) {
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
}

void BandLimitedSteps::read(std::span<float> out) {
    // Past the impulses still pending the signal rests at its level (settling through
    // the low-pass): the same samples, without walking an array of zeros.
    const std::size_t have = pending_.size() > head_ ? pending_.size() - head_ : 0;
    const std::size_t n = std::min(have, out.size());
    integrate(n, [&](std::size_t k, double v) { out[k] = static_cast<float>(v); });
    if (n == out.size()) return;
    const std::span<float> rest = out.subspan(n);
    if (lowpass_coeff_ == 0.0) {
        std::fill(rest.begin(), rest.end(), static_cast<float>(acc_));
    } else {
        for (float& v : rest) {
            lowpass_ += lowpass_coeff_ * (acc_ - lowpass_);
            v = static_cast<float>(lowpass_);
        }
    }
    base_ += static_cast<std::int64_t>(rest.size());
    pending_.clear();
    head_ = 0;
}

void BandLimitedSteps::skip(std::size_t count) {
    // Only the impulses still pending need integrating; past them the signal rests at
    // its level, so the rest is a jump of the sample counter.
    const std::size_t have = pending_.size() > head_ ? pending_.size() - head_ : 0;
    const std::size_t n = std::min(have, count);
    integrate(n, [](std::size_t, double) {});
    if (n < count) {
        if (lowpass_coeff_ != 0.0) lowpass_ = acc_;
        base_ += static_cast<std::int64_t>(count - n);
        pending_.clear();
        head_ = 0;
    }
}

}  // namespace pc
