// The statistics window over a learner of years: a study log of 100,000 (and of 1,000,000) reviews
// of 10,000 words over two years. Timed: the sums over the log alone; the window's data read from
// the log as it is without a log-in (the log and every word list of the program folder: the
// shipped lists when the build has converted them, else eight generated lists of 4,000 words);
// and the whole opening of a logged-in user, whose sums the program keeps, from the command to
// the window painted once, on the offscreen platform; with LEXARION_BENCH_LARGE_LOG, the opening
// over a log of a gigabyte.

#include "bench/largelog.h"
#include "bench/reviewlog.h"
#include "bench/windowbench.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "memory/studymemory.h"
#include "memory/studystats.h"
#include "memory/ui/statsform.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <memory>
#include <unistd.h>

using namespace lexarion;

namespace {

constexpr int Reviews = 100'000;
constexpr int ManyReviews = 1'000'000;
constexpr int Words = 10'000;
const QString ShippedFolder = QStringLiteral(LEXARION_PROGRAM_FOLDER);
const QTimeZone Shanghai("Asia/Shanghai");
const QDateTime Now(QDate(2026, 12, 13), QTime(21, 0), Shanghai);

QString WordOf(int i) {
    return QStringLiteral("word%1").arg(i);
}

// Reviews in the evenings of two years, most days studied; a tenth of them typing tests.
QByteArray MakeLog(int reviews) {
    return lexarion::bench::ReviewLog(
        reviews, Now, 30, [](QRandomGenerator& rng) { return WordOf(int(rng.bounded(Words))); },
        10);
}

struct BenchFolder : lexarion::bench::BenchProgramFolder {
    explicit BenchFolder(int reviews) : BenchProgramFolder(ShippedFolder) {
        QFile log(dir.filePath(QStringLiteral("users/Bench/studylog.txt")));
        log.open(QIODevice::WriteOnly);
        log.write(MakeLog(reviews));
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

// The program folder, the program state and the study memory of a user with `reviews` reviews,
// logged in: made once for each size.
struct LoggedIn {
    explicit LoggedIn(int reviews)
        : folder(reviews), app(lexarion::bench::MakeBenchApp(folder.dir.path())) {
        app.SetClock([] { return Now; });
        SettingsBatch(app).Set(setting::ShowAsGroup, true).Set(setting::GroupSize, 20).Write();
        memory = std::make_unique<StudyMemory>(
            folder.dir.filePath(QStringLiteral("users/Bench/studylog.txt")),
            folder.dir.filePath(QStringLiteral("users/Bench/MyDict.wsl")), ReadMemorySettings(app),
            Now);
        app.studyEvents = memory.get();
        app.studyMemory = memory.get();
    }
    BenchFolder folder;
    AppState app;
    std::unique_ptr<StudyMemory> memory;
};

LoggedIn& User(int reviews) {
    static LoggedIn hundredThousand(Reviews);
    if (reviews == Reviews)
        return hundredThousand;
    static LoggedIn million(ManyReviews);
    return million;
}

BenchFolder& Folder() {
    return User(Reviews).folder;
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

// The window's data without a log-in: the log read and summed, every list decoded.
void WindowData(benchmark::State& state) {
    LoggedIn& user = User(int(state.range(0)));
    const QString path = user.folder.dir.filePath(QStringLiteral("users/Bench/studylog.txt"));
    AppState app = lexarion::bench::MakeBenchApp(user.folder.dir.path());
    app.SetClock([] { return Now; });
    size_t lists = 0;
    for (auto _ : state) {
        const StatsInput input = StatsInputOf(app);
        const StudyStats stats = ComputeStudyStats(path, input);
        lists = stats.lists.size();
        benchmark::DoNotOptimize(stats.totalReviews);
    }
    state.counters["lists"] = double(lists);
}
BENCHMARK(WindowData)->Arg(Reviews)->Arg(ManyReviews)->Unit(benchmark::kMillisecond);

// The window of a logged-in user opened, from the command to the window painted once.
void OpenWindow(benchmark::State& state) {
    AppState& app = User(int(state.range(0))).app;
    for (auto _ : state) {
        QPointer<StatsForm> form;
        ShowStatsForm(app, nullptr, nullptr, form);
        const QPixmap painted = form->grab();
        benchmark::DoNotOptimize(painted.width());
        state.counters["reviews"] = form->Stats().totalReviews;
        state.PauseTiming();
        delete form;
        state.ResumeTiming();
    }
}
BENCHMARK(OpenWindow)->Arg(Reviews)->Arg(ManyReviews)->Unit(benchmark::kMillisecond);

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
