#include "memory/fsrsoptimizer.h"

#include "memory/fsrsformulas.h"
#include "memory/studylog.h"
#include "platform/vectorstate.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <thread>

namespace lexarion {

namespace {

constexpr int WeightCount = 21;
using Weights = std::array<double, WeightCount>;

// How much each weight varies between learners: the pull towards the starting weights is
// weaker for a weight that varies more.
constexpr Weights WeightSpread = {6.43, 9.66, 17.58, 27.85, 0.57, 0.28, 0.6,
                                  0.12, 0.39, 0.18,  0.33,  0.3,  0.09, 0.16,
                                  0.57, 0.25, 1.03,  0.31,  0.32, 0.14, 0.27};

// Stabilities of the first review are searched between these.
constexpr double FirstStabilityLow = 0.001;
constexpr double FirstStabilityHigh = 100.0;

// One review to predict: the first `length` reviews of history `word`, the last of them the
// review predicted from those before it.
struct Item {
    int word = 0;
    int length = 0;
    double weight = 1.0;
};

const FitReview& Target(const ReviewHistories& h, const Item& item) {
    return h[size_t(item.word)][size_t(item.length - 1)];
}

// Reviews among the first `length` on a later day than the one before.
int LongTermReviews(const ReviewHistories& h, const Item& item) {
    const std::vector<FitReview>& reviews = h[size_t(item.word)];
    int count = 0;
    for (int i = 1; i < item.length; ++i)
        count += reviews[size_t(i)].elapsedDays >= 1;
    return count;
}

const FitReview& FirstLongTermReview(const ReviewHistories& h, const Item& item) {
    const std::vector<FitReview>& reviews = h[size_t(item.word)];
    for (int i = 1; i < item.length; ++i) {
        if (reviews[size_t(i)].elapsedDays >= 1)
            return reviews[size_t(i)];
    }
    return reviews[size_t(item.length - 1)];
}

std::vector<Item> ItemsOf(const ReviewHistories& h) {
    std::vector<Item> items;
    for (const PredictedReview& review : PredictedReviews(h))
        items.push_back({review.word, review.length, 1.0});
    return items;
}

bool Recalled(const FitReview& review) {
    return review.rating > 1;
}

// The first reviews of the items that have exactly one review on a later day (the first
// stabilities are fitted to them), and the training items without the outliers: per first
// rating, the groups of days between the first review and the next are taken smallest first
// until at least 20 items (or 5 %) are out, and groups of fewer than six items or of too many
// days go too; every item whose first later review falls in a group left out goes with it.
struct PreparedItems {
    std::vector<Item> firstReviews;
    std::vector<Item> training;
};

PreparedItems LeaveOutOutliers(const ReviewHistories& h, const std::vector<Item>& items) {
    // first rating -> days -> items
    std::map<int, std::map<int, std::vector<Item>>> groups;
    for (const Item& item : items) {
        if (LongTermReviews(h, item) == 1)
            groups[h[size_t(item.word)][0].rating][FirstLongTermReview(h, item).elapsedDays]
                .push_back(item);
    }
    PreparedItems prepared;
    std::array<std::set<int>, 5> removed;
    for (auto& [rating, byDays] : groups) {
        std::vector<std::pair<int, std::vector<Item>*>> order;
        size_t total = 0;
        for (auto& [days, group] : byDays) {
            order.emplace_back(days, &group);
            total += group.size();
        }
        // Smallest groups first; of groups alike in size, the fewer days first.
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
            if (a.second->size() != b.second->size())
                return a.second->size() < b.second->size();
            return a.first < b.first;
        });
        size_t removedCount = 0;
        for (const auto& [days, group] : order) {
            if (removedCount + group->size() >= std::max<size_t>(20, total / 20)) {
                const int longest = rating != 4 ? 100 : 365;
                if (group->size() >= 6 && days <= longest)
                    prepared.firstReviews.insert(prepared.firstReviews.end(), group->begin(),
                                                 group->end());
                else
                    removed[size_t(rating)].insert(days);
            } else {
                removedCount += group->size();
                removed[size_t(rating)].insert(days);
            }
        }
    }
    for (const Item& item : items) {
        const int first = h[size_t(item.word)][0].rating;
        if (!removed[size_t(first)].count(FirstLongTermReview(h, item).elapsedDays))
            prepared.training.push_back(item);
    }
    return prepared;
}

double MeanRecall(const ReviewHistories& h, const std::vector<Item>& items) {
    if (items.empty())
        return 0.0;
    double recalled = 0.0;
    for (const Item& item : items)
        recalled += Recalled(Target(h, item));
    return recalled / double(items.size());
}

// The forgetting curve of the default weights, which the first stabilities are fitted with.
double DefaultCurve(double days, double stability) {
    static const fsrs::formula::Constants<double> c =
        fsrs::formula::ConstantsOf(fsrs::Parameters::Default().w);
    return fsrs::formula::Retrievability(days, stability, c);
}

struct RecallAtDays {
    double days = 0;
    double recall = 0;
    double count = 0;
};

double FirstStabilityLoss(const std::vector<RecallAtDays>& data, double stability,
                          double defaultStability) {
    double loss = 0.0;
    for (const RecallAtDays& point : data) {
        const double p = DefaultCurve(point.days, stability);
        loss -=
            (point.recall * std::log(p) + (1.0 - point.recall) * std::log(1.0 - p)) * point.count;
    }
    return loss + std::abs(stability - defaultStability) / 16.0;
}

// Fills the first stabilities of ratings never seen first from those seen, in the proportions
// of the average learner, after putting the seen ones in order (the more frequent rating's value
// wins). Nothing when no rating was seen.
std::optional<std::array<double, 4>> FillFirstStabilities(std::map<int, double> stability,
                                                          const std::map<int, int>& count) {
    for (auto it = stability.begin(); it != stability.end();)
        it = count.count(it->first) ? std::next(it) : stability.erase(it);
    const std::pair<int, int> pairs[] = {{1, 2}, {2, 3}, {3, 4}, {1, 3}, {2, 4}, {1, 4}};
    for (const auto& [small, big] : pairs) {
        if (stability.count(small) && stability.count(big) && stability[small] > stability[big]) {
            if (count.at(small) > count.at(big))
                stability[big] = stability[small];
            else
                stability[small] = stability[big];
        }
    }
    const double w1 = 0.41;
    const double w2 = 0.54;
    const Weights defaults = fsrs::Parameters::Default().w;
    std::array<std::optional<double>, 5> s;
    for (const auto& [rating, value] : stability)
        s[size_t(rating)] = value;
    const auto has = [&](std::initializer_list<int> present) {
        for (int r : present) {
            if (!s[size_t(r)])
                return false;
        }
        return true;
    };
    // Between ratings the average learner's stabilities follow, on a log scale,
    // ln s2 = w1 ln s1 + (1 - w1) ln s3 and ln s3 = (1 - w2) ln s2 + w2 ln s4.
    const auto again = [&](double r2, double r3) {
        return std::pow(r2, 1.0 / w1) * std::pow(r3, 1.0 - 1.0 / w1);
    };
    const auto easy = [&](double r2, double r3) {
        return std::pow(r2, 1.0 - 1.0 / w2) * std::pow(r3, 1.0 / w2);
    };
    switch (stability.size()) {
    case 0:
        return std::nullopt;
    case 1: {
        const int rating = stability.begin()->first;
        const double factor = stability.begin()->second / defaults[size_t(rating - 1)];
        for (int r = 1; r <= 4; ++r)
            s[size_t(r)] = defaults[size_t(r - 1)] * factor;
        break;
    }
    case 2:
        if (has({3, 4})) {
            s[2] = std::pow(*s[3], 1.0 / (1.0 - w2)) * std::pow(*s[4], 1.0 - 1.0 / (1.0 - w2));
            s[1] = again(*s[2], *s[3]);
        } else if (has({2, 4})) {
            s[3] = std::pow(*s[2], 1.0 - w2) * std::pow(*s[4], w2);
            s[1] = again(*s[2], *s[3]);
        } else if (has({2, 3})) {
            s[4] = easy(*s[2], *s[3]);
            s[1] = again(*s[2], *s[3]);
        } else if (has({1, 4})) {
            const double k = w1 + w2 - w1 * w2;
            s[2] = std::pow(*s[1], w1 / k) * std::pow(*s[4], 1.0 - w1 / k);
            s[3] = std::pow(*s[1], 1.0 - w2 / k) * std::pow(*s[4], w2 / k);
        } else if (has({1, 3})) {
            s[2] = std::pow(*s[1], w1) * std::pow(*s[3], 1.0 - w1);
            s[4] = easy(*s[2], *s[3]);
        } else {
            s[3] = std::pow(*s[1], 1.0 - 1.0 / (1.0 - w1)) * std::pow(*s[2], 1.0 / (1.0 - w1));
            s[4] = easy(*s[2], *s[3]);
        }
        break;
    case 3:
        if (!s[1])
            s[1] = again(*s[2], *s[3]);
        else if (!s[2])
            s[2] = std::pow(*s[1], w1) * std::pow(*s[3], 1.0 - w1);
        else if (!s[3])
            s[3] = std::pow(*s[2], 1.0 - w2) * std::pow(*s[4], w2);
        else
            s[4] = easy(*s[2], *s[3]);
        break;
    default:
        break;
    }
    std::array<double, 4> result{};
    for (int r = 1; r <= 4; ++r)
        result[size_t(r - 1)] = std::clamp(*s[size_t(r)], FirstStabilityLow, FirstStabilityHigh);
    return result;
}

struct FirstStabilities {
    std::array<double, 4> stability{};
    // How many items each first rating has.
    std::map<int, int> count;
};

std::optional<FirstStabilities> FitFirstStabilities(const ReviewHistories& h,
                                                    const std::vector<Item>& firstReviews,
                                                    double averageRecall) {
    // first rating -> days -> (recalled, count)
    std::map<int, std::map<int, std::pair<double, double>>> groups;
    for (const Item& item : firstReviews) {
        const FitReview& next = FirstLongTermReview(h, item);
        auto& cell = groups[h[size_t(item.word)][0].rating][next.elapsedDays];
        cell.first += Recalled(next);
        cell.second += 1.0;
    }
    FirstStabilities first;
    std::map<int, double> found;
    const Weights defaults = fsrs::Parameters::Default().w;
    for (const auto& [rating, byDays] : groups) {
        std::vector<RecallAtDays> data;
        double total = 0.0;
        for (const auto& [days, cell] : byDays) {
            // Smoothed towards the average recall, as if one more review had that recall.
            const double recall = (cell.first + averageRecall) / (cell.second + 1.0);
            data.push_back({double(days), recall, cell.second});
            total += cell.second;
        }
        first.count[rating] = int(total);
        const double defaultStability = defaults[size_t(rating - 1)];
        double low = FirstStabilityLow;
        double high = FirstStabilityHigh;
        double best = defaultStability;
        // A ternary search down to the precision of a double.
        for (int i = 0; i < 1000 && high - low > 2.220446049250313e-16; ++i) {
            const double a = low + (high - low) / 3.0;
            const double b = high - (high - low) / 3.0;
            if (FirstStabilityLoss(data, a, defaultStability) <
                FirstStabilityLoss(data, b, defaultStability))
                high = b;
            else
                low = a;
            best = (high + low) / 2.0;
        }
        found[rating] = best;
    }
    const std::optional<std::array<double, 4>> filled = FillFirstStabilities(found, first.count);
    if (!filled)
        return std::nullopt;
    first.stability = *filled;
    return first;
}

// A prediction is kept off exactly 0 and 1, where the log loss has no bound.
constexpr double RecallFloor = 1e-7;

double ItemLoss(double recall, bool recalled) {
    const double p = std::clamp(recall, RecallFloor, 1.0 - RecallFloor);
    return recalled ? -std::log(p) : -std::log(1.0 - p);
}

// The gradient of the loss by the weights, worked out by hand along the formulas of
// fsrsformulas.h (the same operations in the same order, so the values are the scheduler's):
// a pass forward through an item's reviews keeps, for each review, the partial derivatives of
// the new stability and difficulty by the old ones and by the weights it uses; a pass back then
// carries the derivative of the loss through them. A power x^y is taken as e^(y ln x), as the
// logarithm serves the derivatives too. The tests hold it to the loss's finite differences.

// What the derivatives are taken by: the 21 weights, then the quantities a batch works out from
// the weights once (chained to the weights at the end of the batch).
enum Slot : int {
    // e^w8, the scale of the growth on recall.
    GrowthSlot = WeightCount,
    // The mean reversion's target, the initial difficulty of Easy.
    EasyDifficultySlot,
    // e^(w17 w18), what a same-day lapse divides the stability by.
    SameDayLapseSlot,
    // e^(w17 (grade - 3 + w18)) of each grade, the same-day growth before the stability's part.
    SameDayGradeSlot,
    FactorSlot = SameDayGradeSlot + 4,
    DecaySlot,
    SlotCount,
};
using Adjoints = std::array<double, SlotCount>;

struct BatchConstants {
    Weights w{};
    double decay = 0.0;
    double factor = 0.0;
    double growth = 0.0;
    double easyDifficulty = 0.0;
    double sameDayLapse = 0.0;
    // By grade - 1.
    std::array<double, 4> sameDayGrade{};
    // e^((grade - 1) w5), the initial difficulty's part, by grade - 1.
    std::array<double, 4> initialPart{};
};

BatchConstants ConstantsFor(const Weights& w) {
    BatchConstants k;
    k.w = w;
    k.decay = -w[20];
    k.factor = std::exp(1.0 / k.decay * std::log(0.9)) - 1.0;
    k.growth = std::exp(w[8]);
    for (int g = 1; g <= 4; ++g) {
        k.sameDayGrade[size_t(g - 1)] = std::exp(w[17] * (double(g - 3) + w[18]));
        k.initialPart[size_t(g - 1)] = std::exp(double(g - 1) * w[5]);
    }
    k.easyDifficulty = w[4] - k.initialPart[3] + 1.0;
    k.sameDayLapse = std::exp(w[17] * w[18]);
    return k;
}

// Adds the derivatives by the batch's quantities to those by the weights.
void ChainConstants(const BatchConstants& k, const Adjoints& a, Weights& gradient) {
    const Weights& w = k.w;
    for (int i = 0; i < WeightCount; ++i)
        gradient[size_t(i)] += a[size_t(i)];
    gradient[8] += a[GrowthSlot] * k.growth;
    gradient[4] += a[EasyDifficultySlot];
    gradient[5] += a[EasyDifficultySlot] * -3.0 * k.initialPart[3];
    gradient[17] += a[SameDayLapseSlot] * w[18] * k.sameDayLapse;
    gradient[18] += a[SameDayLapseSlot] * w[17] * k.sameDayLapse;
    for (int g = 1; g <= 4; ++g) {
        const double e = a[size_t(SameDayGradeSlot + g - 1)] * k.sameDayGrade[size_t(g - 1)];
        gradient[17] += e * (double(g - 3) + w[18]);
        gradient[18] += e * w[17];
    }
    // factor = 0.9^(1/decay) - 1 and decay = -w20.
    const double dFactorByDecay = (k.factor + 1.0) * -std::log(0.9) / (k.decay * k.decay);
    gradient[20] -= a[DecaySlot] + a[FactorSlot] * dFactorByDecay;
}

// The partial derivatives of one review's new stability and difficulty.
struct StepPartials {
    // By the stability before (also through the recall), and by the difficulty before.
    double stabilityByStability = 0.0;
    double stabilityByDifficulty = 0.0;
    double difficultyByDifficulty = 0.0;
    // By the slots the review uses.
    int stabilityTerms = 0;
    std::array<int, 6> stabilitySlot{};
    std::array<double, 6> stabilityBy{};
    int difficultyTerms = 0;
    std::array<int, 3> difficultySlot{};
    std::array<double, 3> difficultyBy{};

    void Stability(int slot, double by) {
        stabilitySlot[size_t(stabilityTerms)] = slot;
        stabilityBy[size_t(stabilityTerms++)] = by;
    }
    void Difficulty(int slot, double by) {
        difficultySlot[size_t(difficultyTerms)] = slot;
        difficultyBy[size_t(difficultyTerms++)] = by;
    }
};

// The recall after `days` at `stability`, and (with `partials`) its derivatives by the stability,
// the factor and the decay.
struct Recall {
    double value = 0.0;
    double byStability = 0.0;
    double byFactor = 0.0;
    double byDecay = 0.0;
};
template <bool Partials>
Recall RecallAfter(double days, double stability, const BatchConstants& k) {
    const double x = 1.0 + k.factor * days / stability;
    const double lx = std::log(x);
    Recall r;
    r.value = std::exp(k.decay * lx);
    if constexpr (Partials) {
        const double byX = k.decay * r.value / x;
        r.byStability = byX * -(k.factor * days / (stability * stability));
        r.byFactor = byX * days / stability;
        r.byDecay = r.value * lx;
    }
    return r;
}

struct MemoryState {
    double stability = 0.0;
    double difficulty = 0.0;
};

// The state after a review on a later day (`days` >= 1) or on the same day (0), as
// fsrs::formula::NextState has it; with `Partials`, its partial derivatives into `p`.
template <bool Partials>
MemoryState Step(const MemoryState& state, int days, int grade, const BatchConstants& k,
                 StepPartials& p) {
    using fsrs::formula::MaximumStability;
    using fsrs::formula::MinimumStability;
    const Weights& w = k.w;
    const double s = state.stability;
    const double d = state.difficulty;
    if constexpr (Partials) {
        p.stabilityByStability = 0.0;
        p.stabilityByDifficulty = 0.0;
        p.stabilityTerms = 0;
        p.difficultyTerms = 0;
    }
    const auto clamped = [](double x) { return x < MinimumStability || x > MaximumStability; };
    MemoryState next;
    if (days <= 0) {
        const double logS = std::log(s);
        const double part = std::exp(-w[19] * logS);
        const double increase = k.sameDayGrade[size_t(grade - 1)] * part;
        // Only a lapse may lower the stability on the same day.
        if (grade != 1 && increase < 1.0) {
            next.stability = std::clamp(s, MinimumStability, MaximumStability);
            if (Partials && !clamped(s))
                p.stabilityByStability = 1.0;
        } else {
            const double raw = s * increase;
            next.stability = std::clamp(raw, MinimumStability, MaximumStability);
            if (Partials && !clamped(raw)) {
                p.stabilityByStability = increase * (1.0 - w[19]);
                p.Stability(SameDayGradeSlot + grade - 1, s * part);
                p.Stability(19, raw * -logS);
            }
        }
    } else {
        const Recall r = RecallAfter<Partials>(double(days), s, k);
        // The stability's derivative by the recall, passed on to what the recall depends on.
        double byRecall = 0.0;
        if (grade == 1) {
            const double logD = std::log(d);
            const double logS1 = std::log(s + 1.0);
            const double dPart = std::exp(-w[12] * logD);
            const double sPart = std::exp(w[13] * logS1);
            const double rPart = std::exp((1.0 - r.value) * w[14]);
            const double formula = w[11] * dPart * (sPart - 1.0) * rPart;
            const double formulaClamped = std::clamp(formula, MinimumStability, MaximumStability);
            // Never above what a same-day lapse would leave.
            const double ceiling = s / k.sameDayLapse;
            const double ceilingKept = std::max(ceiling, MinimumStability);
            if (ceilingKept <= formulaClamped) {
                next.stability = ceilingKept;
                if (Partials && ceiling >= MinimumStability) {
                    p.stabilityByStability = 1.0 / k.sameDayLapse;
                    p.Stability(SameDayLapseSlot, -ceiling / k.sameDayLapse);
                }
            } else {
                next.stability = formulaClamped;
                if (Partials && !clamped(formula)) {
                    p.stabilityByStability = w[11] * dPart * rPart * sPart * w[13] / (s + 1.0);
                    p.stabilityByDifficulty = formula * -w[12] / d;
                    byRecall = -formula * w[14];
                    p.Stability(11, dPart * (sPart - 1.0) * rPart);
                    p.Stability(12, formula * -logD);
                    p.Stability(13, w[11] * dPart * rPart * sPart * logS1);
                    p.Stability(14, formula * (1.0 - r.value));
                }
            }
        } else {
            const double logS = std::log(s);
            const double sPart = std::exp(-w[9] * logS);
            const double rPart = std::exp((1.0 - r.value) * w[10]);
            const double hardPenalty = grade == 2 ? w[15] : 1.0;
            const double easyBonus = grade == 4 ? w[16] : 1.0;
            const double scale = k.growth * (11.0 - d);
            const double increase = scale * sPart * (rPart - 1.0) * hardPenalty * easyBonus;
            const double raw = s * (1.0 + increase);
            next.stability = std::clamp(raw, MinimumStability, MaximumStability);
            if (Partials && !clamped(raw)) {
                // increase = growth (11 - d) s^-w9 (e^((1-r) w10) - 1) penalty bonus
                const double bonuses = hardPenalty * easyBonus;
                p.stabilityByStability = 1.0 + increase * (1.0 - w[9]);
                p.stabilityByDifficulty = -s * k.growth * sPart * (rPart - 1.0) * bonuses;
                byRecall = -s * scale * sPart * rPart * w[10] * bonuses;
                p.Stability(GrowthSlot, s * (11.0 - d) * sPart * (rPart - 1.0) * bonuses);
                p.Stability(9, s * increase * -logS);
                p.Stability(10, s * scale * sPart * rPart * (1.0 - r.value) * bonuses);
                if (grade == 2)
                    p.Stability(15, s * scale * sPart * (rPart - 1.0) * easyBonus);
                if (grade == 4)
                    p.Stability(16, s * scale * sPart * (rPart - 1.0) * hardPenalty);
            }
        }
        if (Partials && byRecall != 0.0) {
            p.stabilityByStability += byRecall * r.byStability;
            p.Stability(FactorSlot, byRecall * r.byFactor);
            p.Stability(DecaySlot, byRecall * r.byDecay);
        }
    }
    const double delta = -w[6] * double(grade - 3);
    // Linear damping: the closer to 10, the smaller the step up.
    const double damped = d + delta * (10.0 - d) / 9.0;
    const double reverted = w[7] * k.easyDifficulty + (1.0 - w[7]) * damped;
    next.difficulty = std::clamp(reverted, 1.0, 10.0);
    if constexpr (Partials) {
        p.difficultyByDifficulty = 0.0;
        if (reverted >= 1.0 && reverted <= 10.0) {
            p.difficultyByDifficulty = (1.0 - w[7]) * (1.0 - delta / 9.0);
            p.Difficulty(6, (1.0 - w[7]) * -double(grade - 3) * (10.0 - d) / 9.0);
            p.Difficulty(7, k.easyDifficulty - damped);
            p.Difficulty(EasyDifficultySlot, w[7]);
        }
    }
    return next;
}

MemoryState InitialMemory(int grade, const BatchConstants& k) {
    const double d = k.w[4] - k.initialPart[size_t(grade - 1)] + 1.0;
    return {std::max(k.w[size_t(grade - 1)], fsrs::formula::MinimumInitialStability),
            std::clamp(d, 1.0, 10.0)};
}

// The weighted loss of `items`; its derivatives by the slots are added to `adjoints`.
double ItemsLossAndGradient(const ReviewHistories& h, const Item* items, size_t count,
                            const BatchConstants& k, Adjoints& adjoints) {
    std::vector<StepPartials> steps;
    double loss = 0.0;
    for (size_t n = 0; n < count; ++n) {
        const Item& item = items[n];
        const std::vector<FitReview>& reviews = h[size_t(item.word)];
        const int first = reviews[0].rating;
        MemoryState state = InitialMemory(first, k);
        const size_t middle = size_t(std::max(0, item.length - 2));
        if (steps.size() < middle)
            steps.resize(middle);
        for (size_t i = 0; i < middle; ++i)
            state =
                Step<true>(state, reviews[i + 1].elapsedDays, reviews[i + 1].rating, k, steps[i]);
        const FitReview& target = reviews[size_t(item.length - 1)];
        const Recall r = RecallAfter<true>(double(target.elapsedDays), state.stability, k);
        const bool recalled = Recalled(target);
        loss += ItemLoss(r.value, recalled) * item.weight;
        if (r.value <= RecallFloor || r.value >= 1.0 - RecallFloor)
            continue;
        const double byRecall = (recalled ? -1.0 / r.value : 1.0 / (1.0 - r.value)) * item.weight;
        adjoints[FactorSlot] += byRecall * r.byFactor;
        adjoints[DecaySlot] += byRecall * r.byDecay;
        double byStability = byRecall * r.byStability;
        double byDifficulty = 0.0;
        for (size_t i = middle; i-- > 0;) {
            if (byStability == 0.0 && byDifficulty == 0.0)
                break;
            const StepPartials& p = steps[i];
            for (int t = 0; t < p.stabilityTerms; ++t)
                adjoints[size_t(p.stabilitySlot[size_t(t)])] +=
                    byStability * p.stabilityBy[size_t(t)];
            for (int t = 0; t < p.difficultyTerms; ++t)
                adjoints[size_t(p.difficultySlot[size_t(t)])] +=
                    byDifficulty * p.difficultyBy[size_t(t)];
            const double before = byStability * p.stabilityByStability;
            byDifficulty =
                byStability * p.stabilityByDifficulty + byDifficulty * p.difficultyByDifficulty;
            byStability = before;
        }
        // The first stability is the weight of the first rating unless below its floor; the
        // first difficulty w4 - e^((grade - 1) w5) + 1 unless clamped.
        if (k.w[size_t(first - 1)] >= fsrs::formula::MinimumInitialStability)
            adjoints[size_t(first - 1)] += byStability;
        const double d = k.w[4] - k.initialPart[size_t(first - 1)] + 1.0;
        if (d >= 1.0 && d <= 10.0) {
            adjoints[4] += byDifficulty;
            adjoints[5] += byDifficulty * -double(first - 1) * k.initialPart[size_t(first - 1)];
        }
    }
    return loss;
}

// The weighted loss of `items`; the gradient is added to `gradient`.
double LossAndGradient(const ReviewHistories& h, const Item* items, size_t count, const Weights& w,
                       Weights& gradient) {
    platform::ClearUpperVectorState();
    const BatchConstants k = ConstantsFor(w);
    Adjoints adjoints{};
    const double loss = ItemsLossAndGradient(h, items, count, k, adjoints);
    ChainConstants(k, adjoints, gradient);
    return loss;
}

// The weighted loss of `items`: each word's history is followed once, its items' predictions
// taken on the way.
double WeightedLoss(const ReviewHistories& h, const std::vector<Item>& items, const Weights& w) {
    platform::ClearUpperVectorState();
    std::vector<std::vector<const Item*>> byWord(h.size());
    for (const Item& item : items)
        byWord[size_t(item.word)].push_back(&item);
    const BatchConstants k = ConstantsFor(w);
    StepPartials unused;
    double loss = 0.0;
    for (size_t word = 0; word < h.size(); ++word) {
        std::vector<const Item*>& at = byWord[word];
        if (at.empty())
            continue;
        std::sort(at.begin(), at.end(),
                  [](const Item* a, const Item* b) { return a->length < b->length; });
        const std::vector<FitReview>& reviews = h[word];
        MemoryState state = InitialMemory(reviews[0].rating, k);
        int done = 1;
        for (const Item* item : at) {
            for (; done + 1 < item->length; ++done)
                state = Step<false>(state, reviews[size_t(done)].elapsedDays,
                                    reviews[size_t(done)].rating, k, unused);
            const FitReview& target = reviews[size_t(item->length - 1)];
            loss +=
                ItemLoss(RecallAfter<false>(double(target.elapsedDays), state.stability, k).value,
                         Recalled(target)) *
                item->weight;
        }
    }
    return loss;
}

double Penalty(const Weights& w, const Weights& start, double scale) {
    double sum = 0.0;
    for (int i = 0; i < WeightCount; ++i) {
        const double delta = w[size_t(i)] - start[size_t(i)];
        sum += delta * delta / (WeightSpread[size_t(i)] * WeightSpread[size_t(i)]);
    }
    return sum * scale;
}

struct Adam {
    Weights m{};
    Weights v{};
    int t = 0;

    void Step(Weights& w, const Weights& g, double rate) {
        constexpr double beta1 = 0.9;
        constexpr double beta2 = 0.999;
        constexpr double epsilon = 1e-8;
        ++t;
        const double c1 = 1.0 - std::pow(beta1, t);
        const double c2 = 1.0 - std::pow(beta2, t);
        for (int i = 0; i < WeightCount; ++i) {
            m[size_t(i)] = beta1 * m[size_t(i)] + (1.0 - beta1) * g[size_t(i)];
            v[size_t(i)] = beta2 * v[size_t(i)] + (1.0 - beta2) * g[size_t(i)] * g[size_t(i)];
            w[size_t(i)] -= rate * (m[size_t(i)] / c1) / (std::sqrt(v[size_t(i)] / c2) + epsilon);
        }
    }
};

int ThreadCount(const FitOptions& options) {
    if (options.threads > 0)
        return options.threads;
    return std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
}

// The batch's loss and gradient, its items shared among `threads`.
double BatchGradient(const ReviewHistories& h, const Item* items, size_t count, const Weights& w,
                     int threads, Weights& gradient) {
    // Below this, a thread costs more than it saves.
    constexpr size_t ItemsPerThread = 64;
    const size_t parts =
        std::min<size_t>(size_t(threads), std::max<size_t>(1, count / ItemsPerThread));
    if (parts <= 1)
        return LossAndGradient(h, items, count, w, gradient);
    std::vector<Weights> partial(parts, Weights{});
    std::vector<double> losses(parts, 0.0);
    std::vector<std::thread> workers;
    const size_t each = (count + parts - 1) / parts;
    for (size_t p = 1; p < parts; ++p) {
        const size_t from = std::min(count, p * each);
        const size_t to = std::min(count, from + each);
        workers.emplace_back([&, p, from, to] {
            losses[p] = LossAndGradient(h, items + from, to - from, w, partial[p]);
        });
    }
    losses[0] = LossAndGradient(h, items, std::min(count, each), w, partial[0]);
    for (std::thread& worker : workers)
        worker.join();
    double loss = 0.0;
    for (size_t p = 0; p < parts; ++p) {
        loss += losses[p];
        for (int i = 0; i < WeightCount; ++i)
            gradient[size_t(i)] += partial[p][size_t(i)];
    }
    return loss;
}

} // namespace

std::optional<ReviewHistories>
ReviewHistoriesFromLog(const QString& logPath, const MemorySettings& settings,
                       const std::function<void(qint64 read, qint64 size)>& progress) {
    MemoryModel model(settings);
    ReviewHistories histories;
    // The model's place of each word to its history's place, and the word's latest study day.
    std::vector<int> historyOf;
    std::vector<int> lastDay;
    // The study day of each review of each history.
    std::vector<std::vector<int>> daysOf;
    const auto onEntry = [&](const StudyLogEntry& entry) {
        const int rating = model.ReviewRating(entry);
        if (rating == 0) {
            model.Apply(entry);
            return;
        }
        const WordMemory* before = model.Find(entry.word);
        const int reviewsBefore = before ? before->reviews : 0;
        model.Apply(entry);
        const WordMemory* after = model.Find(entry.word);
        if (!after || after->reviews != reviewsBefore + 1)
            return;
        const size_t place = size_t(after - &model.At(0));
        if (place >= historyOf.size()) {
            historyOf.resize(place + 1, -1);
            lastDay.resize(place + 1, 0);
        }
        const int day = StudyDay(entry.utcMilliseconds, entry.offsetSeconds, settings.dayStartHour);
        FitReview review{rating, 0, entry.utcMilliseconds};
        if (historyOf[place] < 0) {
            historyOf[place] = int(histories.size());
            histories.emplace_back();
            daysOf.emplace_back();
        } else {
            // As the model counts it: a day "earlier" than the review before (after a move
            // between time zones) is the same day.
            review.elapsedDays = std::max(0, day - lastDay[place]);
        }
        lastDay[place] = std::max(lastDay[place], day);
        histories[size_t(historyOf[place])].push_back(review);
        daysOf[size_t(historyOf[place])].push_back(day);
    };
    if (!ForEachStudyLogEntryInFile(logPath, onEntry, progress))
        return std::nullopt;
    // A review brought back from elsewhere (Anki) may follow later ones in the log: such a word's
    // reviews are put in time order and their days counted again.
    for (size_t w = 0; w < histories.size(); ++w) {
        std::vector<FitReview>& reviews = histories[w];
        if (std::ranges::is_sorted(reviews, {}, &FitReview::utc))
            continue;
        std::vector<size_t> order(reviews.size());
        std::iota(order.begin(), order.end(), size_t(0));
        std::ranges::stable_sort(order, {}, [&](size_t i) { return reviews[i].utc; });
        std::vector<FitReview> inTime;
        int last = 0;
        for (size_t k = 0; k < order.size(); ++k) {
            FitReview review = reviews[order[k]];
            const int day = daysOf[w][order[k]];
            review.elapsedDays = k == 0 ? 0 : std::max(0, day - last);
            last = k == 0 ? day : std::max(last, day);
            inTime.push_back(review);
        }
        reviews = std::move(inTime);
    }
    return histories;
}

std::vector<PredictedReview> PredictedReviews(const ReviewHistories& histories) {
    struct Timed {
        PredictedReview review;
        qint64 utc = 0;
    };
    std::vector<Timed> timed;
    for (size_t word = 0; word < histories.size(); ++word) {
        for (size_t i = 1; i < histories[word].size(); ++i) {
            if (histories[word][i].elapsedDays >= 1)
                timed.push_back({{int(word), int(i + 1)}, histories[word][i].utc});
        }
    }
    std::stable_sort(timed.begin(), timed.end(),
                     [](const Timed& a, const Timed& b) { return a.utc < b.utc; });
    std::vector<PredictedReview> reviews;
    reviews.reserve(timed.size());
    for (const Timed& t : timed)
        reviews.push_back(t.review);
    return reviews;
}

int PredictableReviews(const ReviewHistories& histories) {
    int count = 0;
    for (const std::vector<FitReview>& reviews : histories) {
        for (size_t i = 1; i < reviews.size(); ++i)
            count += reviews[i].elapsedDays >= 1;
    }
    return count;
}

FitMetrics EvaluateWeights(const ReviewHistories& histories, const std::array<double, 21>& w) {
    platform::ClearUpperVectorState();
    struct Bin {
        double predicted = 0.0;
        double actual = 0.0;
        double count = 0.0;
    };
    // The reference's bins: days since the last review, reviews on later days so far, lapses.
    const auto bin = [](double x, double multiplier, double base) {
        return std::llround(multiplier * std::pow(base, std::floor(std::log(x) / std::log(base))));
    };
    std::map<std::array<long long, 3>, Bin> bins;
    const fsrs::formula::Constants<double> c = fsrs::formula::ConstantsOf(w);
    FitMetrics metrics;
    double loss = 0.0;
    for (const std::vector<FitReview>& reviews : histories) {
        if (reviews.empty())
            continue;
        fsrs::formula::State<double> state = fsrs::formula::InitialState(reviews[0].rating, w);
        int longTerm = 0;
        int lapses = 0;
        for (size_t i = 1; i < reviews.size(); ++i) {
            const FitReview& review = reviews[i];
            if (review.elapsedDays >= 1) {
                ++longTerm;
                const double r =
                    fsrs::formula::Retrievability(double(review.elapsedDays), state.stability, c);
                loss += ItemLoss(r, Recalled(review));
                ++metrics.reviews;
                Bin& b = bins[{bin(review.elapsedDays, 248.0, 3.62), bin(longTerm + 1, 1.99, 1.89),
                               lapses == 0 ? 0 : bin(lapses, 1.65, 1.73)}];
                b.predicted += r;
                b.actual += Recalled(review);
                b.count += 1.0;
                if (review.rating == 1)
                    ++lapses;
            }
            state =
                fsrs::formula::NextState(state, double(review.elapsedDays), review.rating, w, c);
        }
    }
    if (metrics.reviews == 0)
        return metrics;
    metrics.logLoss = loss / metrics.reviews;
    double squares = 0.0;
    double total = 0.0;
    for (const auto& [key, b] : bins) {
        const double difference = b.predicted / b.count - b.actual / b.count;
        squares += difference * difference * b.count;
        total += b.count;
    }
    metrics.rmseBins = std::sqrt(squares / total);
    return metrics;
}

double FitLossAndGradient(const ReviewHistories& histories, const std::array<double, 21>& w,
                          std::array<double, 21>& gradient) {
    const std::vector<Item> items = ItemsOf(histories);
    return LossAndGradient(histories, items.data(), items.size(), w, gradient);
}

std::array<double, 21> ClampWeights(std::array<double, 21> w, int relearningSteps) {
    double sameDayCeiling = 2.0;
    if (relearningSteps > 1) {
        // A lapse and its relearning steps on the day must not end above the stability before.
        const double value =
            -(std::log(w[11]) + std::log(std::pow(2.0, w[13]) - 1.0) + w[14] * 0.3) /
            relearningSteps;
        sameDayCeiling = std::isfinite(value) ? std::clamp(value, 0.01, 2.0) : 2.0;
    }
    const std::array<std::pair<double, double>, 21> bounds = {{{0.001, 100.0},
                                                               {0.001, 100.0},
                                                               {0.001, 100.0},
                                                               {0.001, 100.0},
                                                               {1.0, 10.0},
                                                               {0.001, 4.0},
                                                               {0.001, 4.0},
                                                               {0.001, 0.75},
                                                               {0.0, 4.5},
                                                               {0.0, 0.8},
                                                               {0.001, 3.5},
                                                               {0.001, 5.0},
                                                               {0.001, 0.25},
                                                               {0.001, 0.9},
                                                               {0.0, 4.0},
                                                               {0.0, 1.0},
                                                               {1.0, 6.0},
                                                               {0.0, sameDayCeiling},
                                                               {0.0, sameDayCeiling},
                                                               {0.01, 0.8},
                                                               {0.1, 0.8}}};
    for (size_t i = 0; i < w.size(); ++i)
        w[i] = std::isfinite(w[i]) ? std::clamp(w[i], bounds[i].first, bounds[i].second)
                                   : bounds[i].first;
    return w;
}

FitResult FitWeights(const ReviewHistories& histories, const FitOptions& options) {
    platform::ClearUpperVectorState();
    FitResult result;
    result.weights = fsrs::Parameters::Default().w;
    result.predictableReviews = PredictableReviews(histories);
    if (result.predictableReviews < MinimumFitReviews)
        return result;
    const std::vector<Item> items = ItemsOf(histories);
    PreparedItems prepared = LeaveOutOutliers(histories, items);
    const double averageRecall = MeanRecall(histories, prepared.training);
    const std::optional<FirstStabilities> first =
        prepared.training.size() < 8
            ? std::nullopt
            : FitFirstStabilities(histories, prepared.firstReviews, averageRecall);
    if (!first) {
        result.outcome = FitOutcome::TooFewFirstReviews;
        return result;
    }
    Weights start = fsrs::Parameters::Default().w;
    std::copy(first->stability.begin(), first->stability.end(), start.begin());
    result.outcome = FitOutcome::Fitted;
    result.weights = start;
    // Too little beyond the first reviews to train the rest: the first stabilities alone.
    if (prepared.training.size() == prepared.firstReviews.size() || prepared.training.size() < 64)
        return result;

    // The training items in the order of the reviews, weighted by how recent they are, then
    // ordered by the length of their history (so a batch holds histories alike in length).
    std::vector<Item> train = std::move(prepared.training);
    const double last = std::max(1.0, double(train.size()) - 1.0);
    for (size_t i = 0; i < train.size(); ++i)
        train[i].weight = 0.25 + 0.75 * std::pow(double(i) / last, 3);
    std::erase_if(train, [&](const Item& item) { return item.length > options.maximumSequence; });
    std::stable_sort(train.begin(), train.end(),
                     [](const Item& a, const Item& b) { return a.length < b.length; });

    const size_t total = train.size();
    const size_t batch = size_t(std::max(1, options.batchSize));
    const size_t batches = (total + batch - 1) / batch;
    const double iterations = double((total / batch + 1) * size_t(options.epochs));
    const int threads = ThreadCount(options);
    std::vector<size_t> order(batches);
    std::iota(order.begin(), order.end(), size_t(0));
    std::mt19937_64 random(options.seed);
    Adam adam;
    Weights w = start;
    Weights best = start;
    double bestLoss = std::numeric_limits<double>::infinity();
    int step = 0;
    const int steps = int(batches) * options.epochs;
    for (int epoch = 0; epoch < options.epochs; ++epoch) {
        std::shuffle(order.begin(), order.end(), random);
        for (const size_t b : order) {
            if (options.cancel && options.cancel->load()) {
                result.outcome = FitOutcome::Cancelled;
                return result;
            }
            ++step;
            // Cosine annealing from the learning rate down towards 0.
            const double rate =
                options.learningRate * (1.0 + std::cos(M_PI * step / iterations)) / 2.0;
            const size_t from = b * batch;
            const size_t count = std::min(batch, total - from);
            Weights gradient{};
            BatchGradient(histories, train.data() + from, count, w, threads, gradient);
            const double scale = options.regularisation * double(count) / double(total);
            for (int i = 0; i < WeightCount; ++i) {
                const double spread = WeightSpread[size_t(i)];
                gradient[size_t(i)] +=
                    2.0 * (w[size_t(i)] - start[size_t(i)]) / (spread * spread) * scale;
            }
            adam.Step(w, gradient, rate);
            w = ClampWeights(w, options.relearningSteps);
            if (options.progress)
                options.progress(step, steps);
        }
        const double loss =
            (WeightedLoss(histories, train, w) + Penalty(w, start, options.regularisation)) /
            double(total);
        if (loss < bestLoss) {
            bestLoss = loss;
            best = w;
        }
    }
    std::map<int, double> firstFitted;
    for (int r = 1; r <= 4; ++r)
        firstFitted[r] = best[size_t(r - 1)];
    if (const std::optional<std::array<double, 4>> ordered =
            FillFirstStabilities(firstFitted, first->count))
        std::copy(ordered->begin(), ordered->end(), best.begin());
    result.weights = best;
    return result;
}

QString WeightsText(const std::array<double, 21>& w) {
    QStringList parts;
    for (double x : w)
        parts.push_back(QString::number(x, 'f', 4));
    return parts.join(u' ');
}

std::optional<std::array<double, 21>> ParseWeights(const QString& text) {
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != WeightCount)
        return std::nullopt;
    std::array<double, 21> w{};
    for (int i = 0; i < WeightCount; ++i) {
        bool ok = false;
        w[size_t(i)] = parts[i].toDouble(&ok);
        if (!ok || !std::isfinite(w[size_t(i)]))
            return std::nullopt;
    }
    return w;
}

} // namespace lexarion
