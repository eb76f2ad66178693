// The window 今日学习 over a learner of years: a study log of 100,000 reviews of 10,000 words
// over two years, a current list of 4,000 of them, and the shipped lookup dictionary where the
// build has converted it. Timed on the offscreen platform: the opening, from the command to the
// window painted once, with the dictionary's words indexed by an earlier opening of the run and
// with the index made by this one; and an answer with the next card shown and painted.

#include "bench/reviewlog.h"
#include "bench/windowbench.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "dictionary/lookupfiles.h"
#include "memory/studymemory.h"
#include "practice/ui/dailyform.h"
#include "skin/ui/buttonxp.h"
#include "wordlist/wordlist.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTimeZone>
#include <benchmark/benchmark.h>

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

QByteArray MakeLog() {
    return lexarion::bench::ReviewLog(
        Reviews, Now, 31, [](QRandomGenerator& rng) { return WordOf(int(rng.bounded(Words))); });
}

struct Learner {
    lexarion::bench::BenchProgramFolder folder{ShippedFolder};
    AppState app = lexarion::bench::MakeBenchApp(folder.dir.path());
    std::unique_ptr<StudyMemory> memory;
    std::shared_ptr<const LookupFiles> files;

    Learner() {
        QFile log(folder.dir.filePath(QStringLiteral("users/Bench/studylog.txt")));
        log.open(QIODevice::WriteOnly);
        log.write(MakeLog());
        log.close();
        // The list: the log's first 4,000 words and 4,000 new ones.
        QByteArray list = ";list\r\n";
        for (int i = 6'000; i < 14'000; ++i)
            list += WordOf(i).toLatin1() + "#n. 解释" + QByteArray::number(i) + "\r\n";
        QFile listFile(folder.dir.filePath(QStringLiteral("Dicts/cet-4.wsl")));
        listFile.open(QIODevice::WriteOnly);
        listFile.write(list);
        listFile.close();
        for (const char* name : {"All.wsl", "All_cn.idx", "All_info.idx"})
            QFile::link(ShippedFolder + QStringLiteral("/Dicts/") + QLatin1String(name),
                        folder.dir.filePath(QStringLiteral("Dicts/") + QLatin1String(name)));
        app.SetClock([] { return Now; });
        LoadWordList(app, listFile.fileName());
        memory = std::make_unique<StudyMemory>(UserFilePath(app, "studylog.txt"), QString(),
                                               ReadMemorySettings(app), Now);
        app.studyEvents = memory.get();
        app.studyMemory = memory.get();
        files = LoadLookupFiles(folder.dir.path());
    }
};

Learner& TheLearner() {
    static Learner learner;
    return learner;
}

std::shared_ptr<const QuizWords> IndexedWords() {
    static const std::shared_ptr<const QuizWords> words = [] {
        auto made = std::make_shared<QuizWords>(TheLearner().files);
        benchmark::DoNotOptimize(made->Size());
        return made;
    }();
    return words;
}

void OpenWindow(benchmark::State& state) {
    Learner& learner = TheLearner();
    const std::shared_ptr<const QuizWords> words = IndexedWords();
    for (auto _ : state) {
        QPointer<DailyForm> form;
        ShowDailyForm(learner.app, nullptr, nullptr, form, words);
        const QPixmap painted = form->grab();
        benchmark::DoNotOptimize(painted.width());
        state.PauseTiming();
        delete form;
        state.ResumeTiming();
    }
    state.counters["due"] = learner.memory->Model().DueCount(Now);
    state.counters["dictionary_words"] = words->Size();
}
BENCHMARK(OpenWindow)->Unit(benchmark::kMillisecond);

// The first opening of a run: the dictionary's words are indexed for the first question.
void OpenWindowIndexing(benchmark::State& state) {
    Learner& learner = TheLearner();
    for (auto _ : state) {
        auto words = std::make_shared<QuizWords>(learner.files);
        QPointer<DailyForm> form;
        ShowDailyForm(learner.app, nullptr, nullptr, form, words);
        const QPixmap painted = form->grab();
        benchmark::DoNotOptimize(painted.width());
        state.PauseTiming();
        delete form;
        state.ResumeTiming();
    }
}
BENCHMARK(OpenWindowIndexing)->Unit(benchmark::kMillisecond)->Iterations(3);

// An answer given and the next card shown and painted; the answers go to the log as they would.
void AnswerAndNextCard(benchmark::State& state) {
    Learner& learner = TheLearner();
    QPointer<DailyForm> form;
    ShowDailyForm(learner.app, nullptr, nullptr, form, IndexedWords());
    for (auto _ : state) {
        if (form->NextButton()->isHidden()) {
            const std::optional<DailyCard>& card = form->Session().Current();
            if (card && !card->question.Typed())
                form->Choose(card->question.answer);
            else
                form->DontKnow();
        }
        form->GoOn();
        const QPixmap painted = form->grab();
        benchmark::DoNotOptimize(painted.width());
    }
    delete form;
}
BENCHMARK(AnswerAndNextCard)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv) {
    return lexarion::bench::RunWindowBenchmarks(argc, argv);
}
