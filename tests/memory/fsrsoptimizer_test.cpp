// The fit of the memory model's weights to a study log: on real log files of simulated learners
// whose memory follows known weights, and on crafted logs for what the replay counts.

#include "memory/fsrsoptimizer.h"
#include "platform/vectorstate.h"
#include "support/simulatedlearner.h"
#include "support/studyentries.h"
#include "support/tempprogramfolder.h"

#include <QHash>
#include <ctime>
#include <gtest/gtest.h>

namespace lexarion {
namespace {

using testing::At;
using testing::Event;
using testing::LearnerPlan;
using testing::TempProgramFolder;

QString WriteLog(const TempProgramFolder& folder, const QByteArray& bytes) {
    folder.Write(QStringLiteral("users/ann/studylog.txt"), bytes);
    return folder.File(QStringLiteral("users/ann/studylog.txt"));
}

// The reviews of a simulated learner's log, written into `folder`.
std::optional<ReviewHistories> SimulatedHistories(const TempProgramFolder& folder,
                                                  const LearnerPlan& plan) {
    return ReviewHistoriesFromLog(WriteLog(folder, testing::SimulatedStudyLog(plan)), {});
}
// Of `reviews` made by a learner whose memory follows `weights`.
std::optional<ReviewHistories>
SimulatedHistories(const TempProgramFolder& folder, int reviews,
                   const std::array<double, 21>& weights = fsrs::Parameters::Default().w) {
    LearnerPlan plan;
    plan.weights = weights;
    plan.reviews = reviews;
    return SimulatedHistories(folder, plan);
}

QByteArray LogOf(const std::vector<StudyLogEntry>& entries) {
    QByteArray bytes = QByteArray(StudyLogHeader) + '\n';
    for (const StudyLogEntry& entry : entries)
        bytes += FormatStudyLogLine(entry);
    return bytes;
}

// Fitted to a learner's own log, the weights predict that learner's recall far better than the
// defaults, and about as well as the weights the learner's memory truly follows.
TEST(FsrsOptimizer, FitsASimulatedLearnerAboutAsWellAsTheirTrueWeights) {
    for (int which = 0; which < 3; ++which) {
        SCOPED_TRACE(which);
        TempProgramFolder folder;
        LearnerPlan plan;
        plan.weights = testing::UnusualLearnerWeights(which);
        plan.reviews = 6000;
        plan.seed = quint64(40 + which);
        const QString log = WriteLog(folder, testing::SimulatedStudyLog(plan));
        const std::optional<ReviewHistories> histories = ReviewHistoriesFromLog(log, {});
        ASSERT_TRUE(histories);
        const FitResult fit = FitWeights(*histories);
        ASSERT_EQ(fit.outcome, FitOutcome::Fitted);
        EXPECT_EQ(ClampWeights(fit.weights), fit.weights);
        const FitMetrics defaults = EvaluateWeights(*histories, fsrs::Parameters::Default().w);
        const FitMetrics truth = EvaluateWeights(*histories, plan.weights);
        const FitMetrics fitted = EvaluateWeights(*histories, fit.weights);
        EXPECT_GT(fitted.reviews, 3000);
        EXPECT_LT(fitted.logLoss, defaults.logLoss - 0.005)
            << "defaults " << defaults.logLoss << ", fitted " << fitted.logLoss;
        EXPECT_LT(fitted.logLoss, truth.logLoss + 0.01)
            << "truth " << truth.logLoss << ", fitted " << fitted.logLoss;
        EXPECT_LT(fitted.rmseBins, defaults.rmseBins);
        std::printf("learner %d: log loss defaults %.4f, true %.4f, fitted %.4f\n", which,
                    defaults.logLoss, truth.logLoss, fitted.logLoss);
    }
}

// The same log gives the same weights, however the batches are shared among threads.
TEST(FsrsOptimizer, SameWeightsEveryRun) {
    TempProgramFolder folder;
    const std::optional<ReviewHistories> histories =
        SimulatedHistories(folder, 2000, testing::UnusualLearnerWeights(0));
    ASSERT_TRUE(histories);
    FitOptions one;
    one.threads = 1;
    const FitResult a = FitWeights(*histories, one);
    const FitResult b = FitWeights(*histories, one);
    ASSERT_EQ(a.outcome, FitOutcome::Fitted);
    EXPECT_EQ(a.weights, b.weights);
    FitOptions two;
    two.threads = 2;
    const FitResult c = FitWeights(*histories, two);
    for (size_t i = 0; i < 21; ++i)
        EXPECT_NEAR(c.weights[i], a.weights[i], 1e-9) << i;
}

// The fit's loss is the log loss the scheduler's formulas give, and its gradient that loss's
// slope by each weight, at the defaults and at weights far from them. The slope is taken from
// above: a weight on a floor (the first stability's 0.1) passes its slope on upwards.
TEST(FsrsOptimizer, GradientIsTheSlopeOfTheSchedulersLogLoss) {
    TempProgramFolder folder;
    const std::optional<ReviewHistories> histories =
        SimulatedHistories(folder, 1500, testing::UnusualLearnerWeights(2));
    ASSERT_TRUE(histories);
    const auto summedLoss = [&](const std::array<double, 21>& w) {
        const FitMetrics metrics = EvaluateWeights(*histories, w);
        return metrics.logLoss * metrics.reviews;
    };
    const std::array<double, 21> points[] = {
        fsrs::Parameters::Default().w, testing::UnusualLearnerWeights(0),
        testing::UnusualLearnerWeights(1), testing::UnusualLearnerWeights(2)};
    for (const std::array<double, 21>& w : points) {
        SCOPED_TRACE(qPrintable(WeightsText(w)));
        std::array<double, 21> gradient{};
        const double loss = FitLossAndGradient(*histories, w, gradient);
        EXPECT_NEAR(loss, summedLoss(w), 1e-9 * loss);
        for (size_t i = 0; i < 21; ++i) {
            const double step = 1e-6 * std::max(1.0, std::abs(w[i]));
            std::array<double, 21> up = w;
            std::array<double, 21> further = w;
            up[i] += step;
            further[i] += 2.0 * step;
            // Second order: -3/2 f(w) + 2 f(w + h) - 1/2 f(w + 2h), over h.
            const double slope =
                (-1.5 * summedLoss(w) + 2.0 * summedLoss(up) - 0.5 * summedLoss(further)) / step;
            EXPECT_NEAR(gradient[i], slope, 1e-4 * std::max(1.0, std::abs(slope)))
                << "weight " << i;
        }
    }
}

// Qt's hashing of a QString, as at every lookup of a word in the memory model, leaves the
// processor's vector registers in a state that slows the math library tenfold on some
// processors; the fit does not run slower for it.
TEST(FsrsOptimizer, RunsAsFastAfterAWordLookupAsOnClearRegisters) {
    TempProgramFolder folder;
    const std::optional<ReviewHistories> histories = SimulatedHistories(folder, 3000);
    ASSERT_TRUE(histories);
    FitOptions options;
    options.threads = 1;
    // The least CPU time of a few fits, each after `before`.
    const auto fitSeconds = [&](const std::function<void()>& before) {
        double least = 1e9;
        for (int run = 0; run < 3; ++run) {
            before();
            const std::clock_t start = std::clock();
            EXPECT_EQ(FitWeights(*histories, options).outcome, FitOutcome::Fitted);
            least = std::min(least, double(std::clock() - start) / CLOCKS_PER_SEC);
        }
        return least;
    };
    QHash<QString, int> words;
    words.insert(QStringLiteral("abandon"), 1);
    const double afterLookup = fitSeconds([&] {
        volatile int found = words.value(QStringLiteral("abandon"));
        (void)found;
    });
    const double onClear = fitSeconds([] { platform::ClearUpperVectorState(); });
    EXPECT_LT(afterLookup, 2.0 * onClear) << afterLookup << " s against " << onClear << " s";
}

TEST(FsrsOptimizer, TooFewReviewsAreToldWithHowMany) {
    TempProgramFolder folder;
    LearnerPlan plan;
    plan.reviews = 100;
    plan.newWordsPerDay = 5;
    const std::optional<ReviewHistories> histories = SimulatedHistories(folder, plan);
    ASSERT_TRUE(histories);
    const int predictable = PredictableReviews(*histories);
    ASSERT_GT(predictable, 0);
    ASSERT_LT(predictable, MinimumFitReviews);
    const FitResult fit = FitWeights(*histories);
    EXPECT_EQ(fit.outcome, FitOutcome::TooFewReviews);
    EXPECT_EQ(fit.predictableReviews, predictable);
    EXPECT_EQ(fit.weights, fsrs::Parameters::Default().w);
}

TEST(FsrsOptimizer, CancelStopsTheFit) {
    TempProgramFolder folder;
    LearnerPlan plan;
    plan.reviews = 3000;
    const std::optional<ReviewHistories> histories = SimulatedHistories(folder, plan);
    ASSERT_TRUE(histories);
    std::atomic<bool> cancel = false;
    FitOptions options;
    options.cancel = &cancel;
    int calls = 0;
    options.progress = [&](int done, int total) {
        ++calls;
        EXPECT_LE(done, total);
        cancel = true;
    };
    EXPECT_EQ(FitWeights(*histories, options).outcome, FitOutcome::Cancelled);
    EXPECT_EQ(calls, 1);
}

// The reviews as the memory model counts them: study days begin at the day-start hour on the
// clock that saw the review, a day "earlier" after a move between time zones is the same day, a
// grade taken back is no review, and only the first event of a typing trial is one.
TEST(FsrsOptimizer, ReviewsAreCountedAsTheReplayCountsThem) {
    using K = StudyEventKind;
    const std::vector<StudyLogEntry> entries = {
        Event(K::Graded, "apple", At(2026, 3, 1, 3, 30), 3),
        // 04:30 the same date: a new study day.
        Event(K::Graded, "apple", At(2026, 3, 1, 4, 30), 3),
        // 02:00 the next date: still that study day.
        Event(K::Graded, "apple", At(2026, 3, 2, 2, 0), 2),
        // Five days on, taken back.
        Event(K::Graded, "apple", At(2026, 3, 6, 9, 0), 1),
        Event(K::Undone, "apple", At(2026, 3, 6, 9, 1), 1),
        // In New York: by its clock the 5th, earlier than Shanghai's 6th.
        Event(K::Graded, "APPLE", At(2026, 3, 5, 21, 0, testing::NewYork), 4),
        // A typing trial: a wrong try, then the right entry; one review (Again).
        Event(K::TypedWrong, "bird", At(2026, 3, 1, 9, 0)),
        Event(K::TypedRight, "bird", At(2026, 3, 1, 9, 1), 0, 5000),
        Event(K::Shown, "bird", At(2026, 3, 3, 9, 0)),
        Event(K::TypedRight, "bird", At(2026, 3, 3, 9, 2), 0, 1500),
    };
    TempProgramFolder folder;
    const std::optional<ReviewHistories> histories =
        ReviewHistoriesFromLog(WriteLog(folder, LogOf(entries)), {});
    ASSERT_TRUE(histories);
    ASSERT_EQ(histories->size(), 2u);
    const auto days = [](const std::vector<FitReview>& reviews) {
        std::vector<std::pair<int, int>> out;
        for (const FitReview& r : reviews)
            out.emplace_back(r.rating, r.elapsedDays);
        return out;
    };
    // The 1st before 4:00 is Feb 28's study day; Mar 1 4:30 and Mar 2 2:00 are Mar 1's; the
    // review seen in New York on the evening of the 5th is Shanghai's morning of the 6th, but
    // by its own clock the 5th: four days after Mar 1.
    EXPECT_EQ(days((*histories)[0]),
              (std::vector<std::pair<int, int>>{{3, 0}, {3, 1}, {2, 0}, {4, 4}}));
    EXPECT_EQ(days((*histories)[1]), (std::vector<std::pair<int, int>>{{1, 0}, {4, 2}}));
    EXPECT_EQ(PredictableReviews(*histories), 3);

    // With the day starting at midnight, 03:30 and 04:30 are one day and 02:00 the next.
    MemorySettings midnight;
    midnight.dayStartHour = 0;
    const std::optional<ReviewHistories> shifted =
        ReviewHistoriesFromLog(folder.File(QStringLiteral("users/ann/studylog.txt")), midnight);
    ASSERT_TRUE(shifted);
    EXPECT_EQ(days((*shifted)[0]),
              (std::vector<std::pair<int, int>>{{3, 0}, {3, 0}, {2, 1}, {4, 3}}));
}

TEST(FsrsOptimizer, ClampsEachWeightToItsRange) {
    std::array<double, 21> low;
    low.fill(-100.0);
    std::array<double, 21> high;
    high.fill(100.0);
    const std::array<double, 21> lowest = {0.001, 0.001, 0.001, 0.001, 1.0,   0.001, 0.001,
                                           0.001, 0.0,   0.0,   0.001, 0.001, 0.001, 0.001,
                                           0.0,   0.0,   1.0,   0.0,   0.0,   0.01,  0.1};
    const std::array<double, 21> highest = {100.0, 100.0, 100.0, 100.0, 10.0, 4.0,  4.0,
                                            0.75,  4.5,   0.8,   3.5,   5.0,  0.25, 0.9,
                                            4.0,   1.0,   6.0,   2.0,   2.0,  0.8,  0.8};
    EXPECT_EQ(ClampWeights(low), lowest);
    EXPECT_EQ(ClampWeights(high), highest);
    // Two relearning steps: a lapse relearnt twice that day must not end above where it began.
    std::array<double, 21> w = fsrs::Parameters::Default().w;
    w[17] = w[18] = 2.0;
    const std::array<double, 21> two = ClampWeights(w, 2);
    const double ceiling =
        -(std::log(w[11]) + std::log(std::pow(2.0, w[13]) - 1.0) + w[14] * 0.3) / 2.0;
    EXPECT_NEAR(two[17], std::clamp(ceiling, 0.01, 2.0), 1e-12);
    EXPECT_LT(two[17], 2.0);
}

TEST(FsrsOptimizer, WeightsTextRoundTrips) {
    const std::array<double, 21> w = fsrs::Parameters::Default().w;
    const QString text = WeightsText(w);
    EXPECT_EQ(text, QStringLiteral("0.2120 1.2931 2.3065 8.2956 6.4133 0.8334 3.0194 0.0010 1.8722 "
                                   "0.1666 0.7960 1.4835 0.0614 0.2629 1.6483 0.6014 1.8729 "
                                   "0.5425 0.0912 0.0658 0.1542"));
    EXPECT_EQ(ParseWeights(text), w);
    EXPECT_FALSE(ParseWeights(QStringLiteral("1 2 3")));
    EXPECT_FALSE(ParseWeights(text + QStringLiteral(" 1")));
    EXPECT_FALSE(ParseWeights(QString(text).replace(QStringLiteral("0.1542"), "x")));
    EXPECT_FALSE(ParseWeights(QString(text).replace(QStringLiteral("0.1542"), "inf")));
}

} // namespace
} // namespace lexarion
