// The daily session over the dictionary the build converted (build/Lexarion/Dicts, 427,000
// entries) and a learner of years: the index of the words wrong options come from (made once,
// at the first question); the wrong options of one question of each kind; the next card with
// its question, in a session over a study log of 100,000 reviews of the CET-4 list's words; the
// opening of that session; and the log-in before it.

#include "bench/reviewlog.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "dictionary/lookupfiles.h"
#include "memory/memorysnapshot.h"
#include "memory/studylog.h"
#include "memory/studymemory.h"
#include "practice/dailysession.h"
#include "wordlist/wordentry.h"
#include "wordlist/wordlist.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimeZone>
#include <benchmark/benchmark.h>

using namespace lexarion;

namespace {

constexpr int Reviews = 100'000;
// The build's program folder, or another that holds a converted dictionary
// (LEXARION_BENCH_PROGRAM_FOLDER), for a build that has not converted it.
const QString ShippedFolder = qEnvironmentVariableIsEmpty("LEXARION_BENCH_PROGRAM_FOLDER")
                                  ? QStringLiteral(LEXARION_PROGRAM_FOLDER)
                                  : qEnvironmentVariable("LEXARION_BENCH_PROGRAM_FOLDER");
const QTimeZone Shanghai("Asia/Shanghai");
const QDateTime Now(QDate(2026, 12, 13), QTime(21, 0), Shanghai);

std::shared_ptr<const LookupFiles> Dictionary() {
    static const std::shared_ptr<const LookupFiles> files =
        QFileInfo(ShippedFolder + QStringLiteral("/Dicts/All.wsl")).isFile()
            ? LoadLookupFiles(ShippedFolder)
            : nullptr;
    return files;
}

// The CET-4 list's entries as quiz words.
const std::vector<QuizWord>& Cet4() {
    static const std::vector<QuizWord> words = [] {
        std::vector<QuizWord> out;
        const QString path = ShippedFolder + QStringLiteral("/Dicts/cet-4.wsl");
        for (const QString& line : WordListHeadwords(path))
            out.push_back({line, QString(), 0});
        return out;
    }();
    return words;
}

// False, with the benchmark skipped, when the dictionary has not been converted.
bool HaveData(benchmark::State& state) {
    if (Dictionary() && !Cet4().empty())
        return true;
    state.SkipWithError("no converted dictionary: build it, or set LEXARION_BENCH_PROGRAM_FOLDER");
    return false;
}

// Reviews in the evenings of two years of the list's words, graded 1 to 4.
QByteArray MakeLog() {
    const std::vector<QuizWord>& words = Cet4();
    return lexarion::bench::ReviewLog(Reviews, Now, 43, [&words](QRandomGenerator& rng) {
        return words[size_t(rng.bounded(int(words.size())))].word;
    });
}

// A program folder with the user "Bench", the CET-4 list loaded and the log of 100,000 reviews.
struct LearnerFolder {
    QTemporaryDir dir;
    AppState app{dir.path()};
    QString log;
    LearnerFolder() {
        QDir root(dir.path());
        root.mkpath(QStringLiteral("users/Bench"));
        root.mkpath(QStringLiteral("Dicts"));
        QFile::copy(ShippedFolder + QStringLiteral("/Dicts/cet-4.wsl"),
                    dir.filePath(QStringLiteral("Dicts/cet-4.wsl")));
        app.currentUser = QStringLiteral("Bench");
        app.SetClock([] { return Now; });
        LoadWordList(app, dir.filePath(QStringLiteral("Dicts/cet-4.wsl")));
        log = UserFilePath(app, QStringLiteral("studylog.txt"));
        QFile file(log);
        file.open(QIODevice::WriteOnly);
        file.write(MakeLog());
    }
};

// The index of the dictionary's ranked one-word headwords, made at the first question.
void QuizIndex(benchmark::State& state) {
    if (!HaveData(state))
        return;
    for (auto _ : state) {
        const QuizWords words(Dictionary());
        benchmark::DoNotOptimize(words.Size());
    }
    state.counters["words"] = QuizWords(Dictionary()).Size();
}
BENCHMARK(QuizIndex)->Unit(benchmark::kMillisecond);

// One question of a kind, its wrong options chosen among the whole dictionary, for the CET-4
// words in turn (their explanation as the dictionary gives it).
void Question(benchmark::State& state) {
    if (!HaveData(state))
        return;
    const auto kind = QuestionKind(state.range(0));
    const auto words = std::make_shared<QuizWords>(Dictionary());
    words->Prepare();
    const QuestionMaker maker(words);
    std::mt19937 random(1);
    std::vector<QuizWord> answers;
    for (const QuizWord& w : Cet4())
        answers.push_back({w.word, EntryExplanation(words->DictionaryLine(w.word), QString()), 0});
    size_t i = 0;
    int made = 0;
    for (auto _ : state) {
        made += maker.Make(kind, answers[i++ % answers.size()], random).has_value();
    }
    state.SetLabel(QuestionKindName(kind).toStdString());
    state.counters["made_share"] = double(made) / double(state.iterations());
}
BENCHMARK(Question)
    ->Arg(int(QuestionKind::Meaning))
    ->Arg(int(QuestionKind::Word))
    ->Arg(int(QuestionKind::Listening))
    ->Unit(benchmark::kMicrosecond);

// The next card with its question in a session over the log of 100,000 reviews, each card
// answered (the answer, its log line and the model's step are not timed).
void NextCard(benchmark::State& state) {
    if (!HaveData(state))
        return;
    LearnerFolder folder;
    StudyMemory memory(folder.log, UserFilePath(folder.app, QStringLiteral("MyDict.wsl")),
                       ReadMemorySettings(folder.app), Now);
    folder.app.studyEvents = &memory;
    const auto words = std::make_shared<QuizWords>(Dictionary());
    words->Prepare();
    DailySession session(folder.app, memory.Model(), words, 5);
    int cards = 0;
    for (auto _ : state) {
        const std::optional<DailyCard> card = session.Next(Now);
        benchmark::DoNotOptimize(card);
        state.PauseTiming();
        if (card && card->stage == DailyCard::Stage::Ask) {
            const DailyQuestion& q = card->question;
            if (q.Typed())
                session.Answer(q.word, 6000);
            else
                session.Answer(q.answer, 6000);
        }
        ++cards;
        state.ResumeTiming();
    }
    state.counters["review_set"] = memory.Model().Size();
    state.counters["due"] = memory.Model().DueCount(Now);
    folder.app.studyEvents = nullptr;
}
BENCHMARK(NextCard)->Unit(benchmark::kMillisecond)->Iterations(200);

// Opening the session as the window does, the user logged in (the model replayed from the log
// at log-in) and the dictionary's index made (once a program run, see QuizWords::Prepare): the
// session, its first card and the progress line.
void OpenSession(benchmark::State& state) {
    if (!HaveData(state))
        return;
    LearnerFolder folder;
    StudyMemory memory(folder.log, QString(), ReadMemorySettings(folder.app), Now);
    const auto words = std::make_shared<QuizWords>(Dictionary());
    words->Prepare();
    for (auto _ : state) {
        DailySession session(folder.app, memory.Model(), words, 5);
        benchmark::DoNotOptimize(session.Next(Now));
        benchmark::DoNotOptimize(session.Progress(Now).Text());
    }
    state.counters["reviews"] = Reviews;
}
BENCHMARK(OpenSession)->Unit(benchmark::kMillisecond);

// The log-in before it, over the log of 100,000 reviews: trusting the snapshot of an earlier
// replay, or replaying the whole log (as after another device wrote it).
void LogIn(benchmark::State& state) {
    if (!HaveData(state))
        return;
    const bool withSnapshot = state.range(0) != 0;
    LearnerFolder folder;
    // The first log-in writes the snapshot the later ones trust.
    { StudyMemory(folder.log, QString(), ReadMemorySettings(folder.app), Now); }
    for (auto _ : state) {
        if (!withSnapshot) {
            state.PauseTiming();
            QFile::remove(MemorySnapshotPath(folder.log));
            state.ResumeTiming();
        }
        StudyMemory memory(folder.log, QString(), ReadMemorySettings(folder.app), Now);
        benchmark::DoNotOptimize(memory.Model().Size());
    }
    state.SetLabel(withSnapshot ? "with snapshot" : "replaying the whole log");
    state.counters["reviews"] = Reviews;
}
BENCHMARK(LogIn)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
