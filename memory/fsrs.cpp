#include "memory/fsrs.h"

#include "memory/fsrsformulas.h"

#include <algorithm>
#include <cmath>

namespace lexarion::fsrs {

namespace {

int Grade(Rating rating) {
    return static_cast<int>(rating);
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
                           Grade(rating), p.w, formula::ConstantsOf(p.w));
    return {s.stability, s.difficulty};
}

double Retrievability(double elapsedDays, double stability, const Parameters& p) {
    // The forgetting curve needs only the decay and its factor.
    const formula::Constants<double> c{formula::Decay(p.w), formula::Factor(p.w), 0.0, 0.0, 0.0};
    return formula::Retrievability(elapsedDays, stability, c);
}

int NextIntervalDays(double stability, const Parameters& p) {
    const double days = stability / formula::Factor(p.w) *
                        (std::pow(p.desiredRetention, 1.0 / formula::Decay(p.w)) - 1.0);
    const double rounded = std::floor(days + 0.5);
    return static_cast<int>(std::clamp(rounded, 1.0, double(std::max(p.maximumIntervalDays, 1))));
}

} // namespace lexarion::fsrs
