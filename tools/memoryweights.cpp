/*
 * Runs the memory-weight fit off the window's thread and keeps the retention hint current.
 * MemoryWeightsFit owns at most one worker QThread at a time. Read replays the log into the shared
 * histories and reports the count; Fit then fits over those histories, and each result comes back
 * to this object's thread through queued invokes. RetentionCostHint computes reviews a day at once
 * and searches for the cheapest retention on a worker, searching again when the weights change
 * mid-search. The free functions put fit metrics into words and read or store the weights.
 */
#include "tools/memoryweights.h"

#include "core/settings.h"
#include "memory/studymemory.h"

#include <QCoreApplication>
#include <QThread>
#include <cmath>

namespace lexarion {

// Held through a shared_ptr so that the worker keeps the cancel flag and the histories alive; the
// histories Read leaves are the ones Fit uses.
struct MemoryWeightsFit::Shared {
    std::atomic<bool> cancel = false;
    ReviewHistories histories;
};

MemoryWeightsFit::MemoryWeightsFit(QString logPath, MemorySettings settings, QObject* parent)
    : QObject(parent), logPath_(std::move(logPath)), settings_(std::move(settings)),
      shared_(std::make_shared<Shared>()) {}

MemoryWeightsFit::~MemoryWeightsFit() {
    // Raised before the wait so that a running fit sees it through options.cancel and can end
    // early.
    shared_->cancel = true;
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

void MemoryWeightsFit::Run(std::function<void(Shared&)> work) {
    std::shared_ptr<Shared> shared = shared_;
    thread_ = QThread::create([shared, work] { work(*shared); });
    // This slot runs on this object's thread and clears thread_, which is what Busy and the guards
    // in Read and Fit check.
    connect(thread_, &QThread::finished, this, [this] {
        thread_->deleteLater();
        thread_ = nullptr;
    });
    thread_->start(QThread::LowPriority);
}

void MemoryWeightsFit::Read() {
    if (thread_)
        return;
    const QString path = logPath_;
    const MemorySettings settings = settings_;
    // path and settings are copies, so the worker never reads the object's members; a log that
    // cannot be read leaves empty histories rather than older ones.
    Run([this, path, settings](Shared& shared) {
        std::optional<ReviewHistories> read = ReviewHistoriesFromLog(path, settings);
        shared.histories = read ? std::move(*read) : ReviewHistories();
        const int count = lexarion::PredictableReviews(shared.histories);
        // Told on this object's thread; the object waits for the thread before it goes.
        QMetaObject::invokeMethod(
            this,
            [this, count] {
                predictable_ = count;
                emit Counted(count);
            },
            Qt::QueuedConnection);
    });
}

void MemoryWeightsFit::Fit() {
    // Refused while a thread runs, or before Counted has set predictable_, which starts at -1.
    if (thread_ || predictable_ < 0)
        return;
    const MemorySettings settings = settings_;
    Run([this, settings](Shared& shared) {
        FitOptions options;
        options.relearningSteps = int(settings.relearningStepMinutes.size());
        options.cancel = &shared.cancel;
        int lastPercent = -1;
        // lastPercent lives on the worker's stack for the whole FitWeights call, and only a change
        // of whole percent is posted, so a fit of 10,000 steps posts at most 101 signals; a total
        // of 0 counts as 100.
        options.progress = [this, &lastPercent](int done, int total) {
            const int percent = total > 0 ? done * 100 / total : 100;
            if (percent == lastPercent)
                return;
            lastPercent = percent;
            QMetaObject::invokeMethod(
                this, [this, percent] { emit Progress(percent); }, Qt::QueuedConnection);
        };
        const FitResult fit = FitWeights(shared.histories, options);
        WeightFitReport report;
        report.outcome = fit.outcome;
        report.weights = fit.weights;
        report.predictableReviews = fit.predictableReviews;
        // The before and after metrics are computed only for a fitted outcome; any other outcome
        // carries default metrics.
        if (fit.outcome == FitOutcome::Fitted) {
            report.before = EvaluateWeights(shared.histories, settings.parameters.w);
            report.after = EvaluateWeights(shared.histories, fit.weights);
        }
        QMetaObject::invokeMethod(
            this, [this, report] { emit Finished(report); }, Qt::QueuedConnection);
    });
}

RetentionCostHint::RetentionCostHint(RetentionCosts costs, QObject* parent)
    : QObject(parent), costs_(std::move(costs)) {
    FindCheapest();
}

RetentionCostHint::~RetentionCostHint() {
    if (thread_) {
        thread_->wait();
        delete thread_;
    }
}

void RetentionCostHint::SetRetention(double retention) {
    retention_ = retention;
    // Follows at once from the weights now in costs_; the cheapest retention is left as it is.
    reviewsPerDay_ = costs_.ReviewsPerDay(retention_);
    emit Changed();
}

void RetentionCostHint::SetWeights(const std::array<double, 21>& w) {
    // Equal weights change nothing, and no search starts.
    if (w == costs_.weights)
        return;
    costs_.weights = w;
    // The old cheapest belongs to the old weights; until the new search ends, Text shows only the
    // daily count.
    cheapest_.reset();
    SetRetention(retention_);
    FindCheapest();
}

QString RetentionCostHint::Text() const {
    if (costs_.words.empty())
        return QString();
    if (!cheapest_)
        return QStringLiteral("今后 30 天每天约复习 %1 次").arg(std::lround(reviewsPerDay_));
    return RetentionCostText(reviewsPerDay_, *cheapest_);
}

void RetentionCostHint::FindCheapest() {
    // One search at a time; weights changed meanwhile search again after it.
    if (thread_) {
        again_ = true;
        return;
    }
    auto found = std::make_shared<std::optional<double>>();
    // The worker takes its own copy of costs_, so a later SetWeights does not touch what it reads.
    thread_ = QThread::create([costs = costs_, found] { *found = costs.CheapestRetention(); });
    connect(thread_, &QThread::finished, this, [this, found] {
        thread_->deleteLater();
        thread_ = nullptr;
        // A result found while the weights were replaced is dropped, and the search runs again on
        // the current costs_.
        if (again_) {
            again_ = false;
            FindCheapest();
            return;
        }
        cheapest_ = *found;
        emit Changed();
    });
    thread_->start(QThread::LowPriority);
}

QString FitSummaryText(const FitMetrics& before, const FitMetrics& after) {
    const auto percent = [](const FitMetrics& m) {
        // exp(-logLoss) is the geometric mean of the chances; a log loss of 0.4125 gives 66.2%.
        return QString::number(100.0 * std::exp(-m.logLoss), 'f', 1) + u'%';
    };
    return QStringLiteral("预测你是否记得的准确度：从 %1 到 %2")
        .arg(percent(before), percent(after));
}

QString ReviewsNeededText(int predictableReviews) {
    // Never below 1, even once the count reaches MinimumFitReviews.
    return QStringLiteral("再有 %1 次隔天的复习，就可以按你的记录优化。")
        .arg(std::max(1, MinimumFitReviews - predictableReviews));
}

std::array<double, 21> StoredWeights(const AppState& app) {
    return ReadMemorySettings(app).parameters.w;
}

void StoreWeights(const AppState& app, const std::array<double, 21>& w) {
    // Weights equal to the defaults are written as an empty value.
    Write(app, setting::MemoryWeights,
          w == fsrs::Parameters::Default().w ? QString() : WeightsText(w));
}

} // namespace lexarion
