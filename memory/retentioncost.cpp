/*
 * Estimates the review load and the cheapest desired retention by simulating the learner's own
 * words under FSRS. Of gathers every reviewed word and every unreviewed word still in the book,
 * skipping removed ones, then keeps an even sample. Simulate walks each sampled word forward
 * review by review with fixed-seed random draws, and scales each word back up. ReviewsPerDay
 * averages Simulate's day counts over four runs. CheapestRetention repeats a one-run simulation of
 * a year on a coarser stride for each percent from 70 to 97.
 */
#include "memory/retentioncost.h"

#include "memory/studylog.h"

#include <cmath>
#include <random>

namespace lexarion {

namespace {

// Runs of the simulation averaged, each from its own seed; every retention meets the same
// chances, so their costs compare without noise between them.
constexpr int Runs = 4;
constexpr int YearDays = 365;
// The year's simulation, repeated for every retention, takes a smaller sample of the words.
constexpr size_t YearSample = 600;

} // namespace

RetentionCosts RetentionCosts::Of(const MemoryModel& model, const QDateTime& now, int sampleLimit) {
    RetentionCosts costs;
    const MemorySettings& settings = model.Settings();
    costs.today = StudyDay(now, settings.dayStartHour);
    costs.newWordsPerDay = settings.newWordsPerDay;
    costs.weights = settings.parameters.w;
    std::vector<Word> all;
    int newWords = 0;
    // Reviewed words keep their state and last study day. Unreviewed words in the book get a
    // running index in model order, which fixes the day they start. Unreviewed words outside the
    // book are left out.
    for (int i = 0; i < model.Size(); ++i) {
        const WordMemory& memory = model.At(i);
        if (memory.removed)
            continue;
        if (memory.reviewed)
            all.push_back({memory.state, memory.lastReviewDay, true, 0});
        else if (memory.inBook)
            all.push_back({{0, 0}, 0, false, newWords++});
    }
    // The step is the ceiling of words over limit, at least 1. For example, 7000 words with a
    // limit of 3000 give step 3, which keeps 2334 words.
    const size_t step = std::max<size_t>(1, (all.size() + size_t(sampleLimit) - 1) /
                                                size_t(std::max(1, sampleLimit)));
    for (size_t i = 0; i < all.size(); i += step)
        costs.words.push_back(all[i]);
    // The exact ratio, not the step, so a last partial stride is still counted right: 7000 / 2334
    // ≈ 3.0.
    costs.scale = costs.words.empty() ? 1.0 : double(all.size()) / double(costs.words.size());
    return costs;
}

RetentionCosts::Totals RetentionCosts::Simulate(double retention, int days,
                                                const ReviewSeconds& seconds,
                                                std::vector<double>* perDay, int runs,
                                                size_t stride) const {
    // Defaults first, then the learner's weights and the retention under test, so only these two
    // differ from the reference parameters.
    fsrs::Parameters p = fsrs::Parameters::Default();
    p.w = weights;
    p.desiredRetention = retention;
    Totals totals;
    if (perDay)
        perDay->assign(size_t(days), 0.0);
    // What one simulated word stands for.
    const double weight = scale * double(stride) / runs;
    const auto count = [&](int day, double reviews) {
        if (perDay && day >= 0 && day < days)
            (*perDay)[size_t(day)] += reviews * weight;
    };
    for (int run = 0; run < runs; ++run) {
        std::mt19937_64 random(quint64(run) * 7919 + 17);
        std::uniform_real_distribution<double> chance(0.0, 1.0);
        for (size_t w = 0; w < words.size(); w += stride) {
            const Word& word = words[w];
            fsrs::MemoryState state = word.state;
            // Relative to today, so a review in the past is negative.
            int last = word.lastDay - today;
            if (!word.known) {
                if (newWordsPerDay <= 0)
                    continue;
                // Learnt at the day's limit, in the book's order: known after its step.
                last = word.newIndex / newWordsPerDay;
                if (last >= days)
                    continue;
                state = fsrs::NextState(fsrs::InitialState(fsrs::Rating::Good, p), 0,
                                        fsrs::Rating::Good, p);
                totals.seconds += 2 * seconds.learn * weight;
                count(last, 2);
            }
            for (;;) {
                // Clamped to today, so an overdue word is reviewed on day 0 rather than in the
                // past.
                const int due = std::max(last + fsrs::NextIntervalDays(state.stability, p), 0);
                if (due >= days)
                    break;
                const double r = fsrs::Retrievability(due - last, state.stability, p);
                if (chance(random) < r) {
                    state = fsrs::NextState(state, due - last, fsrs::Rating::Good, p);
                    totals.seconds += seconds.recalled * weight;
                    count(due, 1);
                } else {
                    // Again followed at once by a same-day Good, so a lapse costs two reviews and
                    // the forgotten seconds.
                    state = fsrs::NextState(state, due - last, fsrs::Rating::Again, p);
                    state = fsrs::NextState(state, 0, fsrs::Rating::Good, p);
                    totals.seconds += seconds.forgotten * weight;
                    count(due, 2);
                }
                last = due;
            }
            // What the word is worth at the horizon: its chance of recall on the last day, not a
            // count of reviews.
            totals.remembered += fsrs::Retrievability(days - last, state.stability, p) * weight;
        }
    }
    return totals;
}

double RetentionCosts::ReviewsPerDay(double retention, int days) const {
    std::vector<double> perDay;
    Simulate(retention, days, {}, &perDay, Runs, 1);
    double total = 0;
    for (double reviews : perDay)
        total += reviews;
    // Zero days gives zero rather than a division by zero.
    return days > 0 ? total / days : 0.0;
}

std::optional<double> RetentionCosts::CheapestRetention(const ReviewSeconds& seconds) const {
    std::optional<double> best;
    // A stride that keeps about YearSample words. For example, 1500 words give stride 3.
    const size_t stride = std::max<size_t>(1, (words.size() + YearSample - 1) / YearSample);
    double bestCost = std::numeric_limits<double>::infinity();
    for (int percent = 70; percent <= 97; ++percent) {
        const Totals totals = Simulate(percent / 100.0, YearDays, seconds, nullptr, 1, stride);
        // With nothing remembered, for instance with no words at all, the cost is undefined, so
        // that retention is passed over.
        if (totals.remembered <= 0)
            continue;
        const double cost = totals.seconds / totals.remembered;
        // A strict comparison keeps the lowest percent among equal costs.
        if (cost < bestCost) {
            bestCost = cost;
            best = percent / 100.0;
        }
    }
    return best;
}

QString RetentionCostText(double reviewsPerDay, double cheapestRetention) {
    return QStringLiteral("今后 30 天每天约复习 %1 次；最省时的保持率约为 %2（仅供参考）")
        .arg(std::lround(reviewsPerDay))
        .arg(cheapestRetention, 0, 'f', 2);
}

} // namespace lexarion
