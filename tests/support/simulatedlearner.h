#pragma once

// A learner whose memory follows FSRS-6 with weights of our choosing: words learnt a few a day,
// each review recalled with the chance the learner's own weights give, rated as a learner
// would, and written as the study log the program would have written (graded reviews, a lapse
// relearnt ten minutes later the same day). A seeded random source makes every run the same.

#include "memory/fsrs.h"
#include "memory/studylog.h"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <array>
#include <random>
#include <vector>

namespace lexarion::testing {

// Learners who forget faster or slower than the average, with a steeper forgetting curve.
inline std::array<double, 21> UnusualLearnerWeights(int which) {
    std::array<double, 21> w = fsrs::Parameters::Default().w;
    switch (which) {
    case 0: // forgets fast, a steep curve
        w = {0.1, 0.5, 1.2, 4.0, 7.0, 0.6, 2.0, 0.01, 1.2, 0.3, 1.2,
             1.0, 0.1, 0.3, 1.2, 0.4, 2.5, 0.3, 0.2,  0.1, 0.45};
        break;
    case 1: // remembers long, a flat curve
        w = {1.0, 3.0,  6.0, 20.0, 5.0, 1.0, 1.5, 0.05, 2.2,  0.1, 0.6,
             2.0, 0.05, 0.4, 2.0,  0.7, 1.5, 0.6, 0.1,  0.05, 0.12};
        break;
    default: // hard words: difficulty rises fast, stability grows slowly
        w = {0.3, 0.8,  2.0, 6.0, 8.5, 0.9, 3.8, 0.002, 1.0,  0.35, 0.8,
             0.8, 0.15, 0.2, 1.0, 0.3, 2.0, 0.5, 0.1,   0.07, 0.6};
        break;
    }
    return w;
}

struct LearnerPlan {
    std::array<double, 21> weights = fsrs::Parameters::Default().w;
    int newWordsPerDay = 20;
    // The log ends once it holds this many reviews.
    int reviews = 3000;
    quint64 seed = 1;
    QDateTime start = QDateTime(QDate(2026, 1, 5), QTime(8, 0), QTimeZone("Asia/Shanghai"));
};

// The study log lines of the plan (the header first).
inline QByteArray SimulatedStudyLog(const LearnerPlan& plan) {
    struct Word {
        fsrs::MemoryState state{0, 0};
        int lastDay = 0;
        int dueDay = 0;
    };
    fsrs::Parameters p = fsrs::Parameters::Default();
    p.w = plan.weights;
    std::mt19937_64 random(plan.seed);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<Word> words;
    std::vector<StudyLogEntry> entries;
    int reviews = 0;
    const auto log = [&](int word, int day, int minute, int rating) {
        StudyLogEntry entry;
        entry.kind = StudyEventKind::Graded;
        entry.rating = rating;
        entry.list = QStringLiteral("cet-4.wsl");
        entry.word = QStringLiteral("word%1").arg(word);
        const QDateTime at = plan.start.addDays(day).addSecs(qint64(minute) * 60);
        entry.utcMilliseconds = at.toMSecsSinceEpoch();
        entry.offsetSeconds = at.offsetFromUtc();
        entries.push_back(entry);
        ++reviews;
    };
    const auto recalledRating = [&] {
        const double x = uniform(random);
        return x < 0.12 ? 2 : x < 0.88 ? 3 : 4;
    };
    // A lapse (or a first Again) comes back ten minutes later and is then known.
    const auto relearn = [&](Word& w, int index, int day, int minute) {
        log(index, day, minute + 10, 3);
        w.state = fsrs::NextState(w.state, 0, fsrs::Rating::Good, p);
    };
    const auto schedule = [&](Word& w, int day) {
        w.lastDay = day;
        // Some reviews come a day early or late, so the days between vary.
        const int jitter = int(uniform(random) * 3.0) - 1;
        w.dueDay = day + std::max(1, fsrs::NextIntervalDays(w.state.stability, p) + jitter);
    };
    for (int day = 0; reviews < plan.reviews; ++day) {
        int minute = 0;
        for (int i = 0; i < int(words.size()) && reviews < plan.reviews; ++i) {
            Word& w = words[size_t(i)];
            if (w.dueDay > day)
                continue;
            const double r = fsrs::Retrievability(day - w.lastDay, w.state.stability, p);
            const int rating = uniform(random) < r ? recalledRating() : 1;
            log(i, day, ++minute, rating);
            w.state = fsrs::NextState(w.state, day - w.lastDay, fsrs::Rating(rating), p);
            if (rating == 1)
                relearn(w, i, day, minute);
            schedule(w, day);
        }
        for (int n = 0; n < plan.newWordsPerDay && reviews < plan.reviews; ++n) {
            const int index = int(words.size());
            Word w;
            const double x = uniform(random);
            const int rating = x < 0.25 ? 1 : x < 0.4 ? 2 : x < 0.9 ? 3 : 4;
            log(index, day, ++minute, rating);
            w.state = fsrs::InitialState(fsrs::Rating(rating), p);
            if (rating == 1)
                relearn(w, index, day, minute);
            schedule(w, day);
            words.push_back(w);
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.utcMilliseconds < b.utcMilliseconds;
    });
    QByteArray bytes = QByteArray(StudyLogHeader) + '\n';
    for (const StudyLogEntry& entry : entries)
        bytes += FormatStudyLogLine(entry);
    return bytes;
}

} // namespace lexarion::testing
