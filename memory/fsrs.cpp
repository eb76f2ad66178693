/*
 * Exposes FSRS-6 over doubles by passing each call's weights to the formulas of fsrsformulas.h and
 * turning their State into MemoryState. The weight-derived constants and the retention power are
 * cached per thread, so a replay that reviews word after word with the same parameters computes
 * them once. The caches need no locking and no call order; a change of weights or retention simply
 * recomputes them.
 */
#include "memory/fsrs.h"

#include "memory/fsrsformulas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace lexarion::fsrs {

namespace {

// The enum's values 1 to 4 are the grades the formulas take, and grade - 1 indexes the first
// stabilities w0 to w3.
int Grade(Rating rating) {
    return static_cast<int>(rating);
}

// The constants of the weights `w`, worked out again only when the weights change: a replay
// asks with the same weights review after review.
const formula::Constants<double>& ConstantsFor(const formula::Weights<double>& w) {
    thread_local formula::Weights<double> kept{};
    thread_local std::optional<formula::Constants<double>> constants;
    // Compares bit patterns, so values that are equal but differ in bits, such as 0.0 and -0.0,
    // only cause a recomputation.
    if (!constants || std::memcmp(kept.data(), w.data(), sizeof kept) != 0) {
        kept = w;
        constants = formula::ConstantsOf(w);
    }
    return *constants;
}

// pow(retention, 1 / decay), kept for the last retention and decay asked for.
double RetentionPower(double retention, double decay) {
    thread_local std::optional<std::array<double, 3>> kept;
    if (!kept || std::memcmp(&(*kept)[0], &retention, sizeof retention) != 0 ||
        std::memcmp(&(*kept)[1], &decay, sizeof decay) != 0)
        kept = std::array<double, 3>{retention, decay, std::pow(retention, 1.0 / decay)};
    return (*kept)[2];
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
    const formula::State<double> s = formula::InitialState(Grade(rating), p.w);
    return {s.stability, s.difficulty};
}

MemoryState NextState(const MemoryState& state, double elapsedDays, Rating rating,
                      const Parameters& p) {
    const formula::State<double> s =
        formula::NextState(formula::State<double>{state.stability, state.difficulty}, elapsedDays,
                           Grade(rating), p.w, ConstantsFor(p.w));
    return {s.stability, s.difficulty};
}

double Retrievability(double elapsedDays, double stability, const Parameters& p) {
    // The forgetting curve needs only the decay and its factor.
    return formula::Retrievability(elapsedDays, stability, ConstantsFor(p.w));
}

int NextIntervalDays(double stability, const Parameters& p) {
    const formula::Constants<double>& c = ConstantsFor(p.w);
    // Solves (1 + factor t / s)^decay = retention for t; at retention 0.9, Factor makes t equal
    // the stability, so stability 12.4 gives 12.4 days.
    const double days = stability / c.factor * (RetentionPower(p.desiredRetention, c.decay) - 1.0);
    const double rounded = std::floor(days + 0.5);
    // max(…, 1) keeps the clamp's range valid when the maximum is below 1; a stability of 0.3
    // rounds to 0 and becomes 1.
    return static_cast<int>(std::clamp(rounded, 1.0, double(std::max(p.maximumIntervalDays, 1))));
}

} // namespace lexarion::fsrs
