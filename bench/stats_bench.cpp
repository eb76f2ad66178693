// The statistics window over a learner of years: a study log of 100,000 reviews of 10,000 words
// over two years. Timed: the sums over the log alone; the window's data as it opens (the log and
// every word list of the program folder: the shipped lists when the build has converted them,
// else eight generated lists of 4,000 words); and the whole opening, from the command to the
// window painted once, on the offscreen platform; with LEXARION_BENCH_LARGE_LOG, the opening over
// a log of a gigabyte.

#include "bench/largelog.h"
#include "bench/windowbench.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "memory/studystats.h"
#include "memory/ui/statsform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <unistd.h>

using namespace lexarion;

namespace {

constexpr int Reviews = 100'000;
constexpr int Words = 10'000;
const QString ShippedFolder = QStringLiteral(LEXARION_PROGRAM_FOLDER);
const QTimeZone Shanghai("Asia/Shanghai");
const QDateTime Now(QDate(2026, 12, 13), QTime(21, 0), Shanghai);

QString WordOf(int i) {
    return QStringLiteral("word%1").arg(i);
}

// Reviews in the evenings of two years, most days studied; a tenth of them typing tests.
QByteArray MakeLog() {
    QRandomGenerator rng(30);
    QByteArray log = QByteArray(StudyLogHeader) + '\n';
    const QDateTime start = Now.addDays(-730);
    for (int i = 0; i < Reviews; ++i) {
        StudyLogEntry entry;
        const bool typing = rng.bounded(10) == 0;
        entry.kind = typing ? StudyEventKind::TypedRight : StudyEventKind::Graded;
        entry.rating = typing ? 0 : int(rng.bounded(1, 5));
        entry.word = WordOf(int(rng.bounded(Words)));
        entry.list = QStringLiteral("cet-4.wsl");
        entry.answerMilliseconds = rng.bounded(800, 9000);
        const QDateTime time = start.addSecs(qint64(i) * 730 * 86'400 / Reviews);
        entry.utcMilliseconds = time.toMSecsSinceEpoch();
        entry.offsetSeconds = time.offsetFromUtc();
        log += FormatStudyLogLine(entry);
    }
    return log;
}

struct BenchFolder : lexarion::bench::BenchProgramFolder {
    BenchFolder() : BenchProgramFolder(ShippedFolder) {
        QFile log(dir.filePath(QStringLiteral("users/Bench/studylog.txt")));
        log.open(QIODevice::WriteOnly);
        log.write(MakeLog());
        log.close();
        const QString shipped = ShippedFolder + QStringLiteral("/Dicts");
        const QStringList lists =
            QDir(shipped).entryList({QStringLiteral("*.wsl")}, QDir::Files, QDir::Name);
        if (lists.isEmpty()) {
            for (int l = 0; l < 8; ++l) {
                QByteArray text = ";list\r\n";
                for (int i = l * 1000; i < l * 1000 + 4000; ++i)
                    text += WordOf(i).toLatin1() + "#explanation\r\n";
                QFile file(dir.filePath(QStringLiteral("Dicts/list%1.wsl").arg(l)));
                file.open(QIODevice::WriteOnly);
                file.write(text);
            }
        } else {
            for (const QString& name : lists)
                QFile::link(shipped + u'/' + name, dir.filePath(QStringLiteral("Dicts/") + name));
        }
    }
};

BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

AppState& App() {
    static AppState app = [] {
        AppState made = lexarion::bench::MakeBenchApp(Folder().dir.path());
        made.SetClock([] { return Now; });
        return made;
    }();
    static const bool grouped = [] {
        SettingsBatch(app).Set(setting::ShowAsGroup, true).Set(setting::GroupSize, 20).Write();
        return true;
    }();
    (void)grouped;
    return app;
}

void SumLog(benchmark::State& state) {
    const QString path = Folder().dir.filePath(QStringLiteral("users/Bench/studylog.txt"));
    StatsInput input;
    input.now = Now;
    for (auto _ : state) {
        const StudyStats stats = ComputeStudyStats(path, input);
        benchmark::DoNotOptimize(stats.totalReviews);
    }
    state.counters["reviews"] = Reviews;
}
BENCHMARK(SumLog)->Unit(benchmark::kMillisecond);

void WindowData(benchmark::State& state) {
    AppState& app = App();
    const QString path = Folder().dir.filePath(QStringLiteral("users/Bench/studylog.txt"));
    size_t lists = 0;
    for (auto _ : state) {
        const StatsInput input = StatsInputOf(app);
        const StudyStats stats = ComputeStudyStats(path, input);
        lists = stats.lists.size();
        benchmark::DoNotOptimize(stats.totalReviews);
    }
    state.counters["lists"] = double(lists);
}
BENCHMARK(WindowData)->Unit(benchmark::kMillisecond);

void OpenWindow(benchmark::State& state) {
    AppState& app = App();
    for (auto _ : state) {
        QPointer<StatsForm> form;
        ShowStatsForm(app, nullptr, nullptr, form);
        const QPixmap painted = form->grab();
        benchmark::DoNotOptimize(painted.width());
        state.PauseTiming();
        delete form;
        state.ResumeTiming();
    }
}
BENCHMARK(OpenWindow)->Unit(benchmark::kMillisecond);

// The window opened over a log of a gigabyte (LEXARION_BENCH_LARGE_LOG, bench/largelog.h), from
// the command to the figures drawn.
void OpenOverLargeLog(benchmark::State& state) {
    const QString large = bench::LargeLogFolder();
    if (large.isEmpty()) {
        state.SkipWithError("LEXARION_BENCH_LARGE_LOG names no folder");
        return;
    }
    lexarion::bench::BenchProgramFolder folder(ShippedFolder);
    const QString log = folder.dir.filePath(QStringLiteral("users/Bench/studylog.txt"));
    // The log's own file, not a copy of a gigabyte; a link would lead out of the user's folder.
    if (::link(QFile::encodeName(QDir(large).filePath(QStringLiteral("studylog.txt"))).constData(),
               QFile::encodeName(log).constData()) != 0) {
        state.SkipWithError("the large log cannot be linked into the program folder");
        return;
    }
    AppState app = lexarion::bench::MakeBenchApp(folder.dir.path());
    app.SetClock([] { return Now; });
    int reviews = 0;
    for (auto _ : state) {
        QPointer<StatsForm> form;
        ShowStatsForm(app, nullptr, nullptr, form);
        while (form->Loading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const QPixmap painted = form->grab();
        benchmark::DoNotOptimize(painted.width());
        reviews = form->Stats().totalReviews;
        state.PauseTiming();
        delete form;
        state.ResumeTiming();
    }
    state.counters["log_mb"] = double(QFileInfo(log).size() >> 20);
    state.counters["reviews"] = reviews;
}
BENCHMARK(OpenOverLargeLog)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    return lexarion::bench::RunWindowBenchmarks(argc, argv);
}
