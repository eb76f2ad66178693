#pragma once

// FSRS-6's formulas over any number type; the scheduler takes them with doubles (fsrs.cpp).
// The fit of the weights (fsrsoptimizer.cpp) follows them operation for operation, with their
// derivatives worked out by hand; its tests hold its loss and gradient to these formulas, so
// the fit optimises exactly the model the program schedules with.
//
// A number type T needs +, -, *, / with T and double, a constructor from double, and the
// functions Exp, Log, Pow and Value (the plain value, for the comparisons of the clamps) found
// for it by argument-dependent lookup or below for double.

#include <array>
#include <cmath>

namespace lexarion::fsrs::formula {

inline double Value(double x) {
    return x;
}
inline double Exp(double x) {
    return std::exp(x);
}
inline double Log(double x) {
    return std::log(x);
}
inline double Pow(double x, double y) {
    return std::pow(x, y);
}

template <class T> using Weights = std::array<T, 21>;

template <class T> struct State {
    T stability;
    T difficulty;
};

inline constexpr double MinimumStability = 0.001;
inline constexpr double MaximumStability = 36500.0;
inline constexpr double MinimumInitialStability = 0.1;

// A clamp passes the derivative through inside the range and none at a bound.
template <class T> T Larger(const T& a, const T& b) {
    return Value(a) >= Value(b) ? a : b;
}
template <class T> T Smaller(const T& a, const T& b) {
    return Value(a) <= Value(b) ? a : b;
}
template <class T> T Clamp(const T& x, double low, double high) {
    if (Value(x) < low)
        return T(low);
    if (Value(x) > high)
        return T(high);
    return x;
}

template <class T> T Decay(const Weights<T>& w) {
    return -w[20];
}

// Chosen so that recall is exactly 90 % when the elapsed days equal the stability.
template <class T> T Factor(const Weights<T>& w) {
    return Pow(T(0.9), 1.0 / Decay(w)) - 1.0;
}

// Not clamped: the mean reversion pulls towards this value as it is.
template <class T> T InitialDifficulty(int grade, const Weights<T>& w) {
    return w[4] - Exp(double(grade - 1) * w[5]) + 1.0;
}

// What the formulas take from the weights alone, worked out once for many reviews.
template <class T> struct Constants {
    T decay;
    T factor;
    // e^w8, the scale of the growth on recall.
    T growth;
    // The mean reversion's target: the initial difficulty of an Easy rating.
    T easyDifficulty;
    // e^(w17 w18): a same-day lapse divides the stability by this.
    T sameDayLapse;
};

template <class T> Constants<T> ConstantsOf(const Weights<T>& w) {
    return {Decay(w), Factor(w), Exp(w[8]), InitialDifficulty(4, w), Exp(w[17] * w[18])};
}

template <class T> T Retrievability(double elapsedDays, const T& stability, const Constants<T>& c) {
    return Pow(1.0 + c.factor * (elapsedDays > 0.0 ? elapsedDays : 0.0) / stability, c.decay);
}

template <class T> T ClampDifficulty(const T& d) {
    return Clamp(d, 1.0, 10.0);
}
template <class T> T ClampStability(const T& s) {
    return Clamp(s, MinimumStability, MaximumStability);
}

template <class T>
T NextDifficulty(const T& d, int grade, const Weights<T>& w, const Constants<T>& c) {
    const T delta = -w[6] * double(grade - 3);
    // Linear damping: the closer to 10, the smaller the step up.
    const T damped = d + delta * (10.0 - d) / 9.0;
    const T reverted = w[7] * c.easyDifficulty + (1.0 - w[7]) * damped;
    return ClampDifficulty(reverted);
}

template <class T>
T RecallStability(const T& d, const T& s, const T& r, int grade, const Weights<T>& w,
                  const Constants<T>& c) {
    const T hardPenalty = grade == 2 ? w[15] : T(1.0);
    const T easyBonus = grade == 4 ? w[16] : T(1.0);
    return ClampStability(s * (1.0 + c.growth * (11.0 - d) * Pow(s, -w[9]) *
                                         (Exp((1.0 - r) * w[10]) - 1.0) * hardPenalty * easyBonus));
}

template <class T>
T LapseStability(const T& d, const T& s, const T& r, const Weights<T>& w, const Constants<T>& c) {
    const T formula = ClampStability(w[11] * Pow(d, -w[12]) * (Pow(s + 1.0, w[13]) - 1.0) *
                                     Exp((1.0 - r) * w[14]));
    // Never above what a same-day lapse would leave.
    const T ceiling = s / c.sameDayLapse;
    return Smaller(Larger(ceiling, T(MinimumStability)), formula);
}

template <class T> T SameDayStability(const T& s, int grade, const Weights<T>& w) {
    T increase = Exp(w[17] * (double(grade - 3) + w[18])) * Pow(s, -w[19]);
    // Only a lapse may lower the stability on the same day.
    if (grade != 1)
        increase = Larger(increase, T(1.0));
    return ClampStability(s * increase);
}

template <class T> State<T> InitialState(int grade, const Weights<T>& w) {
    return {Larger(w[grade - 1], T(MinimumInitialStability)),
            ClampDifficulty(InitialDifficulty(grade, w))};
}

// `elapsedDays` 0 means the same day, for which the short-term formula holds.
template <class T>
State<T> NextState(const State<T>& state, double elapsedDays, int grade, const Weights<T>& w,
                   const Constants<T>& c) {
    const T& s = state.stability;
    const T& d = state.difficulty;
    T stability = s;
    if (elapsedDays <= 0.0) {
        stability = SameDayStability(s, grade, w);
    } else {
        const T r = Retrievability(elapsedDays, s, c);
        stability =
            grade == 1 ? LapseStability(d, s, r, w, c) : RecallStability(d, s, r, grade, w, c);
    }
    return {stability, NextDifficulty(d, grade, w, c)};
}

} // namespace lexarion::fsrs::formula
