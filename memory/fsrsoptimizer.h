#pragma once

// The learner's own weights: the 21 FSRS-6 weights fitted to the reviews of one study log, so
// that the model predicts this learner's recall rather than an average learner's.
//
// The reviews are those the memory model replays from the log (memorymodel.h): per word, each
// review with its rating and the whole study days since the word's review before (0 for a
// review on the same study day, which takes the same-day formula). Every review on a later day
// than the one before is something to predict: will the learner recall it (any rating but
// Again)? The fit minimises the log loss of those predictions the way FSRS's reference
// optimizer does:
// - first stabilities: for each first rating, the stability whose forgetting curve best fits
//   the recall at the first review on a later day, grouped by the days between (a ternary
//   search, the recall smoothed towards the average recall, a small pull towards the default);
//   the ratings missing are filled in from those found, and the four kept in order;
// - outliers: of each first rating, the smallest groups of days (at least 20 reviews, or 5 %)
//   and groups of fewer than six reviews or of more than 100 days (365 for Easy) are left out,
//   with every later review of those words;
// - training: Adam on the exact gradient (worked out by hand along the formulas the scheduler
//   uses: a pass forward through each review's history, one back), 5 epochs over batches of 512
//   reviews ordered by the length of their history, the batches' order shuffled each epoch from
//   a fixed seed, the learning rate falling on a cosine from 0.04, recent reviews weighing more
//   (0.25 up to 1), an L2 pull towards the starting weights scaled by how much each weight
//   varies between learners, every weight clamped to its range after each step, and the weights
//   of the epoch with the lowest loss kept.

#include "memory/fsrs.h"
#include "memory/memorymodel.h"

#include <QString>
#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

namespace lexarion {

// One review of a word as the replay counts it.
struct FitReview {
    int rating = 0;
    // Whole study days since the review before; 0 for the first and for a same-day review.
    int elapsedDays = 0;
    // When it happened, for the order of the reviews (UTC milliseconds).
    qint64 utc = 0;
};

// The reviews of each word, in order; words without a review are left out.
using ReviewHistories = std::vector<std::vector<FitReview>>;

// The reviews the model replays from the log at `logPath` under `settings`, word by word.
// `progress` hears how far the reading is. Nothing when the log cannot be read.
std::optional<ReviewHistories>
ReviewHistoriesFromLog(const QString& logPath, const MemorySettings& settings,
                       const std::function<void(qint64 read, qint64 size)>& progress = {});

// The reviews that can be predicted: those on a later study day than the word's review before.
int PredictableReviews(const ReviewHistories& histories);
// Each of them as the first `length` reviews of history `word` (the last one predicted from
// those before it), in the order the learner made them.
struct PredictedReview {
    int word = 0;
    int length = 0;
};
std::vector<PredictedReview> PredictedReviews(const ReviewHistories& histories);

// Fewer predictable reviews than this are too few to fit.
inline constexpr int MinimumFitReviews = 64;

// How well weights predict the reviews: the mean log loss of the predicted recall, and the RMSE
// of predicted against actual recall over bins of reviews alike in days since the last review,
// number of reviews and lapses (as the reference reports it).
struct FitMetrics {
    double logLoss = 0.0;
    double rmseBins = 0.0;
    int reviews = 0;
};
FitMetrics EvaluateWeights(const ReviewHistories& histories, const std::array<double, 21>& w);

// The summed log loss of the predictable reviews under `w` (EvaluateWeights' mean times their
// number) and its gradient by the weights, added to `gradient`, as the fit takes them.
double FitLossAndGradient(const ReviewHistories& histories, const std::array<double, 21>& w,
                          std::array<double, 21>& gradient);

enum class FitOutcome {
    Fitted,
    // Fewer than MinimumFitReviews predictable reviews.
    TooFewReviews,
    // Enough reviews, but after the outliers are left out no first rating has enough of them.
    TooFewFirstReviews,
    Cancelled,
};

struct FitResult {
    FitOutcome outcome = FitOutcome::TooFewReviews;
    std::array<double, 21> weights{};
    int predictableReviews = 0;
};

struct FitOptions {
    // Relearning steps the scheduler uses: more than one bounds the same-day weights tighter.
    int relearningSteps = 1;
    int epochs = 5;
    int batchSize = 512;
    quint64 seed = 2023;
    double learningRate = 4e-2;
    // Sequences longer than this are left out of the training.
    int maximumSequence = 256;
    double regularisation = 1.0;
    // Threads the batches are shared among (the machine's cores when 0).
    int threads = 0;
    // Hears after each batch how many of all the batches of all epochs are done; a true
    // `cancel` stops the fit.
    std::function<void(int done, int total)> progress;
    const std::atomic<bool>* cancel = nullptr;
};

FitResult FitWeights(const ReviewHistories& histories, const FitOptions& options = {});

// The clamp of each weight during the fit.
std::array<double, 21> ClampWeights(std::array<double, 21> w, int relearningSteps = 1);

// The weights as the fit command prints and the settings keep them: 21 numbers separated by
// blanks; and read back (nothing unless there are 21 finite numbers).
QString WeightsText(const std::array<double, 21>& w);
std::optional<std::array<double, 21>> ParseWeights(const QString& text);

} // namespace lexarion
