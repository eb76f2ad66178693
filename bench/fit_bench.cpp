// The fit of the memory model's weights to a learner's study log: how long it takes on this
// machine, and how well the weights predict, side by side with FSRS's reference optimizer run
// through its Node binding on the same reviews (bench/fit_reference.mjs).
//
//   lexarion_fit_bench export DIR   writes the simulated learners' logs and their reviews as
//                                   the reference takes them (DIR/NAME.items.json)
//   node bench/fit_reference.mjs DIR
//                                   fits each with the reference (DIR/NAME.reference.txt: the
//                                   weights, then the wall and CPU seconds)
//   lexarion_fit_bench compare DIR [LEARNER...]
//                                   fits each (or the learners named) here and prints both
//                                   side by side, with the machine's load average
//
// Both time each fit three times and keep the least (wall and CPU seconds apart); the goal is
// our CPU time within twice the reference's.
//
// The learners: three whose memory follows weights unlike the defaults, 15,000 reviews each,
// and the first of them again with 100,000 reviews.

#include "memory/fsrsoptimizer.h"
#include "tests/support/simulatedlearner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

using namespace lexarion;

namespace {

struct Learner {
    const char* name;
    int weights;
    int reviews;
};

constexpr Learner Learners[] = {
    {"fast-forgetter-15k", 0, 15000},
    {"long-rememberer-15k", 1, 15000},
    {"hard-words-15k", 2, 15000},
    {"fast-forgetter-100k", 0, 100000},
};

// Each fit is timed this many times, the least taken.
constexpr int Runs = 3;

QString LogPath(const QString& dir, const Learner& learner) {
    return dir + u'/' + QLatin1String(learner.name) + QStringLiteral(".studylog.txt");
}

ReviewHistories Histories(const QString& dir, const Learner& learner) {
    return ReviewHistoriesFromLog(LogPath(dir, learner), {}).value_or(ReviewHistories());
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int Export(const QString& dir) {
    QDir().mkpath(dir);
    for (const Learner& learner : Learners) {
        testing::LearnerPlan plan;
        plan.weights = testing::UnusualLearnerWeights(learner.weights);
        plan.reviews = learner.reviews;
        plan.seed = quint64(learner.weights + 1);
        QFile log(LogPath(dir, learner));
        if (!log.open(QIODevice::WriteOnly) || log.write(testing::SimulatedStudyLog(plan)) < 0)
            return 2;
        log.close();
        // The predicted reviews in the order they were made, each with the reviews before it:
        // [[rating, days], ...] per review, as the reference's items.
        const ReviewHistories histories = Histories(dir, learner);
        QByteArray json = "[";
        bool firstItem = true;
        for (const PredictedReview& item : PredictedReviews(histories)) {
            json += firstItem ? "[" : ",\n[";
            firstItem = false;
            const std::vector<FitReview>& reviews = histories[size_t(item.word)];
            for (int i = 0; i < item.length; ++i) {
                json += (i ? ",[" : "[") + QByteArray::number(reviews[size_t(i)].rating) + ',' +
                        QByteArray::number(reviews[size_t(i)].elapsedDays) + ']';
            }
            json += ']';
        }
        json += "]\n";
        QFile items(dir + u'/' + QLatin1String(learner.name) + QStringLiteral(".items.json"));
        if (!items.open(QIODevice::WriteOnly) || items.write(json) < 0)
            return 2;
        std::printf("%s: %d predicted reviews written\n", learner.name,
                    PredictableReviews(histories));
    }
    return 0;
}

// The reference's weights and its wall and CPU seconds, when it has run.
struct Reference {
    std::array<double, 21> weights{};
    double wall = 0;
    double cpu = 0;
};
std::optional<Reference> ReadReference(const QString& dir, const Learner& learner) {
    QFile file(dir + u'/' + QLatin1String(learner.name) + QStringLiteral(".reference.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (lines.size() < 2)
        return std::nullopt;
    const std::optional<std::array<double, 21>> w = ParseWeights(lines[0]);
    const QStringList times = lines[1].split(u' ');
    if (!w || times.size() != 2)
        return std::nullopt;
    return Reference{*w, times[0].toDouble(), times[1].toDouble()};
}

int Compare(const QString& dir, const QStringList& only) {
    double load[3] = {};
    if (getloadavg(load, 3) == 3)
        std::printf("load average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    std::printf("%-22s %8s | %-25s | %-25s | %-25s | %s\n", "learner", "reviews",
                "defaults: logloss rmse", "ours: logloss rmse", "reference: logloss rmse",
                "time ours (wall/cpu) vs reference");
    for (const Learner& learner : Learners) {
        if (!only.isEmpty() && !only.contains(QLatin1String(learner.name)))
            continue;
        const ReviewHistories histories = Histories(dir, learner);
        if (histories.empty()) {
            std::printf("%s: no log; run export first\n", learner.name);
            return 2;
        }
        // The least of a few runs, as the reference's script takes it: the machine is shared.
        FitResult fit;
        double wall = 1e9;
        double cpu = 1e9;
        for (int run = 0; run < Runs; ++run) {
            const auto wallStart = std::chrono::steady_clock::now();
            const double cpuStart = CpuSeconds();
            fit = FitWeights(histories);
            wall = std::min(
                wall, std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart)
                          .count());
            cpu = std::min(cpu, CpuSeconds() - cpuStart);
        }
        const FitMetrics defaults = EvaluateWeights(histories, fsrs::Parameters::Default().w);
        const FitMetrics ours = EvaluateWeights(histories, fit.weights);
        const std::optional<Reference> reference = ReadReference(dir, learner);
        const FitMetrics theirs =
            reference ? EvaluateWeights(histories, reference->weights) : FitMetrics{};
        std::printf("%-22s %8d | %10.4f %10.4f    | %10.4f %10.4f    | ", learner.name,
                    ours.reviews, defaults.logLoss, defaults.rmseBins, ours.logLoss, ours.rmseBins);
        if (reference)
            std::printf("%10.4f %10.4f    | %.3f/%.3f s vs %.3f/%.3f s: CPU %.2fx\n",
                        theirs.logLoss, theirs.rmseBins, wall, cpu, reference->wall, reference->cpu,
                        cpu / reference->cpu);
        else
            std::printf("%-25s | %.3f/%.3f s (reference not run)\n", "-", wall, cpu);
        std::printf("  ours:      %s\n", qPrintable(WeightsText(fit.weights)));
        if (reference)
            std::printf("  reference: %s\n", qPrintable(WeightsText(reference->weights)));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args[1] == u"export")
        return Export(args[2]);
    if (args.size() >= 3 && args[1] == u"compare")
        return Compare(args[2], args.mid(3));
    std::fprintf(stderr, "usage: lexarion_fit_bench export DIR | compare DIR [LEARNER...]\n");
    return 2;
}
