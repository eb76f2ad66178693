#include "memory/fsrs.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace lexarion::fsrs {

namespace {

constexpr double MinimumStability = 0.001;
constexpr double MaximumStability = 36500.0;
constexpr double MinimumInitialStability = 0.1;

double Decay(const Parameters& p) {
    return -p.w[20];
}

// pow(base, 1 / decay), kept for the last base and decay asked for: a replay asks with the same
// parameters review after review.
double PowerOfDecay(double base, double decay) {
    struct Kept {
        bool set = false;
        quint64 base = 0;
        quint64 decay = 0;
        double power = 0.0;
    };
    thread_local std::array<Kept, 2> kept;
    const quint64 b = std::bit_cast<quint64>(base), d = std::bit_cast<quint64>(decay);
    for (const Kept& k : kept) {
        if (k.set && k.base == b && k.decay == d)
            return k.power;
    }
    kept[1] = kept[0];
    kept[0] = {true, b, d, std::pow(base, 1.0 / decay)};
    return kept[0].power;
}

// exp(x) for an x made of the parameters alone, kept for the last few asked for.
double ExpOfParameters(double x) {
    struct Kept {
        bool set = false;
        quint64 x = 0;
        double value = 0.0;
    };
    thread_local std::array<Kept, 16> kept;
    thread_local size_t next = 0;
    const quint64 bits = std::bit_cast<quint64>(x);
    for (const Kept& k : kept) {
        if (k.set && k.x == bits)
            return k.value;
    }
    Kept& k = kept[next];
    next = (next + 1) % kept.size();
    k = {true, bits, std::exp(x)};
    return k.value;
}

// Chosen so that recall is exactly 90 % when the elapsed days equal the stability.
double Factor(const Parameters& p) {
    return PowerOfDecay(0.9, Decay(p)) - 1.0;
}

int Grade(Rating rating) {
    return static_cast<int>(rating);
}

// Not clamped: the mean reversion pulls towards this value as it is.
double InitialDifficulty(Rating rating, const Parameters& p) {
    return p.w[4] - ExpOfParameters((Grade(rating) - 1) * p.w[5]) + 1.0;
}

double ClampDifficulty(double d) {
    return std::clamp(d, 1.0, 10.0);
}
double ClampStability(double s) {
    return std::clamp(s, MinimumStability, MaximumStability);
}

double NextDifficulty(double d, Rating rating, const Parameters& p) {
    const double delta = -p.w[6] * (Grade(rating) - 3);
    // Linear damping: the closer to 10, the smaller the step up.
    const double damped = d + delta * (10.0 - d) / 9.0;
    const double reverted = p.w[7] * InitialDifficulty(Rating::Easy, p) + (1.0 - p.w[7]) * damped;
    return ClampDifficulty(reverted);
}

double RecallStability(double d, double s, double r, Rating rating, const Parameters& p) {
    const double hardPenalty = rating == Rating::Hard ? p.w[15] : 1.0;
    const double easyBonus = rating == Rating::Easy ? p.w[16] : 1.0;
    return ClampStability(s * (1.0 + ExpOfParameters(p.w[8]) * (11.0 - d) * std::pow(s, -p.w[9]) *
                                         (std::exp((1.0 - r) * p.w[10]) - 1.0) * hardPenalty *
                                         easyBonus));
}

double LapseStability(double d, double s, double r, const Parameters& p) {
    const double formula =
        ClampStability(p.w[11] * std::pow(d, -p.w[12]) * (std::pow(s + 1.0, p.w[13]) - 1.0) *
                       std::exp((1.0 - r) * p.w[14]));
    // Never above what a same-day lapse would leave.
    const double ceiling = s / ExpOfParameters(p.w[17] * p.w[18]);
    return std::min(std::max(ceiling, MinimumStability), formula);
}

double SameDayStability(double s, Rating rating, const Parameters& p) {
    double increase =
        ExpOfParameters(p.w[17] * (Grade(rating) - 3 + p.w[18])) * std::pow(s, -p.w[19]);
    // Only a lapse may lower the stability on the same day.
    if (rating != Rating::Again) {
        increase = std::max(increase, 1.0);
    }
    return ClampStability(s * increase);
}

} // namespace

Parameters Parameters::Default() {
    return Parameters{{0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                       0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                       1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542},
                      0.9,
                      36500};
}

MemoryState InitialState(Rating rating, const Parameters& p) {
    return {std::max(p.w[Grade(rating) - 1], MinimumInitialStability),
            ClampDifficulty(InitialDifficulty(rating, p))};
}

MemoryState NextState(const MemoryState& state, double elapsedDays, Rating rating,
                      const Parameters& p) {
    const double s = state.stability;
    const double d = state.difficulty;
    double stability;
    if (elapsedDays <= 0.0) {
        stability = SameDayStability(s, rating, p);
    } else {
        const double r = Retrievability(elapsedDays, s, p);
        stability = rating == Rating::Again ? LapseStability(d, s, r, p)
                                            : RecallStability(d, s, r, rating, p);
    }
    return {stability, NextDifficulty(d, rating, p)};
}

double Retrievability(double elapsedDays, double stability, const Parameters& p) {
    return std::pow(1.0 + Factor(p) * std::max(elapsedDays, 0.0) / stability, Decay(p));
}

int NextIntervalDays(double stability, const Parameters& p) {
    const double days = stability / Factor(p) * (PowerOfDecay(p.desiredRetention, Decay(p)) - 1.0);
    const double rounded = std::floor(days + 0.5);
    return static_cast<int>(std::clamp(rounded, 1.0, double(std::max(p.maximumIntervalDays, 1))));
}

} // namespace lexarion::fsrs
