#pragma once

// The memory model: FSRS-6, the free spaced-repetition scheduler, with its 21 parameters. For
// each word it keeps a stability (the days after which recall has fallen to 90 %) and a
// difficulty (1 to 10); a review with a rating moves both, and the forgetting curve gives the
// chance of recall after any number of days. Pure functions, no state of their own, so the
// study log's replay, the review session and any later tool compute the same numbers.

#include <array>

namespace lexarion::fsrs {

enum class Rating { Again = 1, Hard = 2, Good = 3, Easy = 4 };

struct MemoryState {
    double stability;
    double difficulty;
};

struct Parameters {
    std::array<double, 21> w;
    // The chance of recall the intervals aim at, 0.70 to 0.97.
    double desiredRetention;
    int maximumIntervalDays;
    // The published defaults, fitted to the reviews of many learners; retention 0.9, at most
    // 100 years.
    static Parameters Default();
};

// The state after the first review of a new word.
MemoryState InitialState(Rating rating, const Parameters& p);
// The state after a review `elapsedDays` after the previous one; 0 means the same day, for
// which the short-term formula holds.
MemoryState NextState(const MemoryState& state, double elapsedDays, Rating rating,
                      const Parameters& p);
// The chance of recall `elapsedDays` after the last review of a word with `stability`.
double Retrievability(double elapsedDays, double stability, const Parameters& p);
// The days until the chance of recall falls to the desired retention: rounded, at least 1 and
// at most the maximum.
int NextIntervalDays(double stability, const Parameters& p);

} // namespace lexarion::fsrs
