#pragma once

// The learner's own memory weights, on the general settings' 复习 page: the study log's reviews
// read and the weights fitted in the background (the window stays responsive), what the fit
// found told in words a learner understands, and the weights kept in the user's settings
// ("MemoryWeights"), from which the memory model schedules.

#include "memory/fsrsoptimizer.h"
#include "memory/retentioncost.h"

#include <QObject>
#include <QString>
#include <array>
#include <atomic>
#include <memory>
#include <optional>

class QThread;

namespace lexarion {

class AppState;

struct WeightFitReport {
    FitOutcome outcome = FitOutcome::TooFewReviews;
    std::array<double, 21> weights{};
    // How well the weights before and the fitted ones predict the learner's reviews.
    FitMetrics before;
    FitMetrics after;
    int predictableReviews = 0;
};

class MemoryWeightsFit : public QObject {
    Q_OBJECT
public:
    // The log at `logPath`, replayed under `settings` (whose weights are the ones before).
    MemoryWeightsFit(QString logPath, MemorySettings settings, QObject* parent = nullptr);
    // Stops a fit under way and waits for the thread.
    ~MemoryWeightsFit() override;

    // Reads the log's reviews in the background; Counted tells how many can be predicted.
    void Read();
    // Fits the weights to the reviews read, in the background; Progress tells how far, Finished
    // what it found. Nothing before Counted.
    void Fit();
    bool Busy() const { return thread_ != nullptr; }
    int PredictableReviews() const { return predictable_; }

signals:
    void Counted(int predictableReviews);
    void Progress(int percent);
    void Finished(const lexarion::WeightFitReport& report);

private:
    struct Shared;
    void Run(std::function<void(Shared&)> work);

    QString logPath_;
    MemorySettings settings_;
    std::shared_ptr<Shared> shared_;
    QThread* thread_ = nullptr;
    int predictable_ = -1;
};

// The hint beside the desired retention: the reviews a day the chosen retention will take over
// the next 30 days (computed at once), and the retention that costs least time per word
// remembered (computed once, in the background). Both with the weights in use, or the ones
// the learner has just had fitted.
class RetentionCostHint : public QObject {
    Q_OBJECT
public:
    RetentionCostHint(RetentionCosts costs, QObject* parent = nullptr);
    ~RetentionCostHint() override;

    void SetRetention(double retention);
    void SetWeights(const std::array<double, 21>& w);
    // The hint, empty while there is nothing to say (no words yet).
    QString Text() const;

signals:
    void Changed();

private:
    void FindCheapest();

    RetentionCosts costs_;
    double retention_ = 0.9;
    double reviewsPerDay_ = 0.0;
    std::optional<double> cheapest_;
    QThread* thread_ = nullptr;
    bool again_ = false;
};

// "预测你是否记得的准确度：从 66.2% 到 67.9%": the mean chance the weights gave to what the
// learner did (recalled or not), the geometric mean, before and after.
QString FitSummaryText(const FitMetrics& before, const FitMetrics& after);
// Why the fit is not offered yet: "再有 12 次隔天的复习，就可以按你的记录优化。"
QString ReviewsNeededText(int predictableReviews);

// The user's weights as the settings keep them (the defaults when none or unreadable).
std::array<double, 21> StoredWeights(const AppState& app);
// Keeps `w` as the user's weights; the defaults are kept as no entry.
void StoreWeights(const AppState& app, const std::array<double, 21>& w);

} // namespace lexarion
