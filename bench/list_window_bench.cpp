// The list editor's window ("词库管理") over a list of 50,000 entries, on the offscreen platform:
// from the command to the list open in the table and painted; a page of scrolling and a jump to
// the end, each painted; a search as one types it ("a", "ab", back to "a", cleared), a key at a
// time, painted; a sort by the word column; an edit in place; and the save. Each step ends with
// the window painted, so what is timed is what the learner waits for.

#include "bench/listentries.h"
#include "bench/windowbench.h"
#include "core/appstate.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/textboxxp.h"
#include "skin/ui/windowhooks.h"
#include "tools/ui/listmanagerform.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

using namespace lexarion;
using namespace lexarion::bench;

namespace {

constexpr int Entries = 50'000;
const QString ShippedFolder = QStringLiteral(LEXARION_PROGRAM_FOLDER);
const QString ListName = QStringLiteral("big.wsl");

struct BenchFolder : BenchProgramFolder {
    BenchFolder() : BenchProgramFolder(ShippedFolder) {
        WriteListFile(MakeEntries(Entries, 20261216),
                      dir.filePath(QStringLiteral("Dicts/") + ListName));
    }
};

BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

AppState& App() {
    static AppState app = MakeBenchApp(Folder().dir.path());
    return app;
}

WindowHooks& Hooks() {
    static WindowHooks hooks;
    return hooks;
}

ListManagerForm* OpenForm() {
    auto* form = new ListManagerForm(App(), &Hooks());
    form->show();
    form->OpenList(ListName);
    QCoreApplication::processEvents(); // the table's delayed layout
    return form;
}

// The window opened once for the steps after opening, as the learner keeps it open.
ListManagerForm* Form() {
    static QPointer<ListManagerForm> form = OpenForm();
    return form;
}

// Lays out and paints the table now, as the next frame would.
void Paint(ListManagerForm* form) {
    QCoreApplication::processEvents();
    form->Table()->viewport()->repaint();
}

void OpenWindow(benchmark::State& state) {
    qsizetype rows = 0;
    for (auto _ : state) {
        ListManagerForm* form = OpenForm();
        const QPixmap painted = form->grab();
        benchmark::DoNotOptimize(painted.width());
        rows = form->Table()->model()->rowCount();
        state.PauseTiming();
        delete form;
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(OpenWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void ScrollPage(benchmark::State& state) {
    ListManagerForm* form = Form();
    QScrollBar* bar = form->Table()->verticalScrollBar();
    bar->setValue(0);
    for (auto _ : state) {
        bar->setValue(
            bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
        Paint(form);
    }
    state.counters["rows_per_page"] = double(bar->pageStep());
}
BENCHMARK(ScrollPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void ScrollToEnd(benchmark::State& state) {
    ListManagerForm* form = Form();
    QScrollBar* bar = form->Table()->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() == bar->maximum() ? 0 : bar->maximum());
        Paint(form);
    }
}
BENCHMARK(ScrollToEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

// Four keys typed into the search box: "a", "b", a backspace, another; the time is per key, the
// mean of each key and the slowest key of the run are counters.
void SearchAsOneTypes(benchmark::State& state) {
    ListManagerForm* form = Form();
    const QString keys[] = {QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("a"), {}};
    const char* names[] = {"a_ms", "ab_ms", "back_to_a_ms", "cleared_ms"};
    double sums[4] = {}, slowest = 0;
    qsizetype found = 0;
    for (auto _ : state) {
        for (int k = 0; k < 4; ++k) {
            QElapsedTimer timer;
            timer.start();
            form->SearchBox()->SetText(keys[k]);
            Paint(form);
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            sums[k] += ms;
            slowest = std::max(slowest, ms);
            if (k == 1)
                found = form->Table()->model()->rowCount();
        }
    }
    state.SetItemsProcessed(state.iterations() * 4);
    for (int k = 0; k < 4; ++k)
        state.counters[names[k]] = sums[k] / double(state.iterations());
    state.counters["slowest_key_ms"] = slowest;
    state.counters["found_ab"] = double(found);
}
BENCHMARK(SearchAsOneTypes)->Unit(benchmark::kMillisecond)->UseRealTime();

void SortByWord(benchmark::State& state) {
    ListManagerForm* form = Form();
    for (auto _ : state) {
        form->Table()->sortByColumn(0, Qt::DescendingOrder);
        Paint(form);
        state.PauseTiming();
        form->Table()->sortByColumn(-1, Qt::AscendingOrder);
        form->Proxy()->sort(-1);
        state.ResumeTiming();
    }
}
BENCHMARK(SortByWord)->Unit(benchmark::kMillisecond)->UseRealTime();

// An explanation edited in place in a row near the middle, as the table's editor commits it.
void EditInPlace(benchmark::State& state) {
    ListManagerForm* form = Form();
    QAbstractItemModel* model = form->Table()->model();
    const QModelIndex index = model->index(Entries / 2, 1);
    form->Table()->scrollTo(index);
    int round = 0;
    for (auto _ : state) {
        if (!model->setData(index, QStringLiteral("改过的释义 %1").arg(round++)))
            state.SkipWithError("edit refused");
        Paint(form);
    }
}
BENCHMARK(EditInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();

// 保存 after one edit: the file written atomically and the window told.
void Save(benchmark::State& state) {
    ListManagerForm* form = Form();
    QAbstractItemModel* model = form->Table()->model();
    ButtonXP* save = form->Button(QStringLiteral("SaveButton"));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model->setData(model->index(100, 1), QStringLiteral("保存前的修改 %1").arg(round++));
        state.ResumeTiming();
        QTest::mouseClick(save, Qt::LeftButton, {}, save->rect().center());
        if (form->Document().IsModified())
            state.SkipWithError("not saved");
        Paint(form);
    }
}
BENCHMARK(Save)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv);
}
