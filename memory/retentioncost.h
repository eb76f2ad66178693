#pragma once

// What a desired retention costs the learner, simulated with the learner's weights over the
// learner's own words: the known words as the memory model has them now, and the new words of
// the new-word book started at the day's limit. Each review is recalled with the chance the
// weights give; a word forgotten is relearnt the same day, a new word takes its learning step.
// Words are independent of one another, so each is simulated alone; a large collection is
// simulated from an even sample and scaled up, so the answer comes at once.

#include "memory/memorymodel.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace lexarion {

// The seconds a review takes, as the reference simulator assumes them.
struct ReviewSeconds {
    double learn = 13.68;
    double recalled = 7.33;
    // Again and its relearning.
    double forgotten = 23.0;
};

struct RetentionCosts {
    // The known words (their state and last review's study day) and the new words waiting.
    struct Word {
        fsrs::MemoryState state{0, 0};
        int lastDay = 0;
        bool known = false;
        // For a new word: its place among the new words, which decides the day it starts.
        int newIndex = 0;
    };
    std::vector<Word> words;
    // Each simulated word stands for this many of the learner's.
    double scale = 1.0;
    int today = 0;
    int newWordsPerDay = 0;
    std::array<double, 21> weights{};

    // The words of `model` as of `now`, sampled down to at most `sampleLimit`.
    static RetentionCosts Of(const MemoryModel& model, const QDateTime& now,
                             int sampleLimit = 3000);

    // The mean reviews a day over the next `days` days at `retention`.
    double ReviewsPerDay(double retention, int days = 30) const;
    // The retention from 0.70 to 0.97 (in hundredths) whose reviews over a year cost the least
    // time per word remembered at its end; nothing without words.
    std::optional<double> CheapestRetention(const ReviewSeconds& seconds = {}) const;

private:
    struct Totals {
        double seconds = 0;
        double remembered = 0;
    };
    // Simulates every word from today for `days` days; `perDay` (when given) receives the
    // reviews of each day.
    // `runs` runs over every `stride`-th word, each word standing for `scale * stride`.
    Totals Simulate(double retention, int days, const ReviewSeconds& seconds,
                    std::vector<double>* perDay, int runs, size_t stride) const;
};

// "今后 30 天每天约复习 35 次；最省时的保持率约为 0.86（仅供参考）"
QString RetentionCostText(double reviewsPerDay, double cheapestRetention);

} // namespace lexarion
