// The lookup window over the dictionary the build ships, on the offscreen platform: from the
// command to a window ready for typing (the files kept loaded between openings, as the shell
// keeps them, and loaded anew at each opening), from a keystroke (or an input method's commit)
// to the list and the fields painted again, the resident memory before opening, while open and
// after closing, the window's construction alone, and the selection lookup: from the hot key to
// its pop-up painted. Nothing runs when the build has not converted the dictionary.

#include "app/ui/fontsetup.h"
#include "bench/windowbench.h"
#include "core/appstate.h"
#include "platform/hotkeys.h"
#include "skin/ui/listboxxp.h"
#include "skin/ui/textboxxp.h"
#include "skin/ui/windowhooks.h"
#include "tools/ui/findwordform.h"
#include "tools/ui/lookuppopup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <benchmark/benchmark.h>
#include <unistd.h>

using namespace lexarion;

namespace {

const QString ShippedFolder = QStringLiteral(LEXARION_PROGRAM_FOLDER);

// A program folder of its own that links to the shipped lookup files and skins, so that the
// runs leave the build's folder as it is.
struct BenchFolder {
    QTemporaryDir dir;
    bool ready = false;
    BenchFolder() {
        const QString dicts = ShippedFolder + QStringLiteral("/Dicts/");
        if (!QFile::exists(dicts + "All.wsl") || !QFile::exists(dicts + "All_cn.idx"))
            return;
        QDir(dir.path()).mkpath(QStringLiteral("Dicts"));
        QDir(dir.path()).mkpath(QStringLiteral("users/Bench"));
        for (const char* file : {"All.wsl", "All_cn.idx", "All_info.idx"})
            QFile::link(dicts + QLatin1String(file),
                        dir.path() + QStringLiteral("/Dicts/") + QLatin1String(file));
        QFile::link(ShippedFolder + QStringLiteral("/Skins"),
                    dir.path() + QStringLiteral("/Skins"));
        ready = true;
    }
};

BenchFolder& Folder() {
    static BenchFolder folder;
    return folder;
}

AppState& App() {
    static AppState app = lexarion::bench::MakeBenchApp(Folder().dir.path());
    return app;
}

WindowHooks& Hooks() {
    static WindowHooks hooks;
    return hooks;
}

// The shell's cache of the lookup files.
LookupFilesCache& Cache() {
    static LookupFilesCache cache;
    return cache;
}

bool Shipped(benchmark::State& state) {
    if (Folder().ready)
        return true;
    state.SkipWithError("no converted dictionary in the build's program folder");
    return false;
}

double ResidentMB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / 1e6 : 0;
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// The selection lookup's key on a system that delivers presses only: the text "selected".
struct RecordingKey {
    struct NoSystem : HotKeys {
        bool RegisterHotKey(QObject*, int, int, int) override { return true; }
        bool UnregisterHotKey(QObject*, int) override { return true; }
    } system;
    SelectionLookupKey key;
    QString selected;
    explicit RecordingKey(AppState& app) : key(app, system) {}
};

// A new window, loaded and shown, as the shell opens the first; returns once it has been
// painted with its keyword box taking the keys.
FindWordForm* OpenWindow(bool cached = true) {
    auto* form = new FindWordForm(App(), &Hooks());
    if (cached)
        form->SetFilesCache(&Cache());
    if (!form->Load())
        return nullptr;
    PaintCounter painted(form->KeyWordText()->ControlXP());
    form->show();
    form->activateWindow();
    QElapsedTimer waited;
    waited.start();
    while ((painted.count == 0 || !form->KeyWordText()->ControlXP()->hasFocus()) &&
           waited.elapsed() < 5000)
        QApplication::processEvents();
    return form;
}

void CloseWindow(FindWordForm* form) {
    QPointer<FindWordForm> closing = form;
    form->close();
    while (closing)
        QApplication::processEvents();
}

// Runs first, while the process has loaded nothing of the lookup yet. Two openings: the first
// also pays for what Qt and the skin keep once loaded (fonts, pictures) and loads the files,
// which stay mapped after it closes; the second takes them as they are.
void BM_LookupWindowMemory(benchmark::State& state) {
    if (!Shipped(state))
        return;
    for (auto _ : state) {
        state.counters["rss_before_MB"] = ResidentMB();
        for (const char* opening : {"first", "second"}) {
            FindWordForm* form = OpenWindow();
            QTest::keyClicks(form->KeyWordText()->ControlXP(), "abandon");
            state.counters[std::string("rss_open_") + opening + "_MB"] = ResidentMB();
            CloseWindow(form);
            state.counters[std::string("rss_closed_") + opening + "_MB"] = ResidentMB();
        }
        // What the kept files hold: given back when the program lets them go.
        Cache().Release();
        state.counters["rss_files_released_MB"] = ResidentMB();
    }
}
BENCHMARK(BM_LookupWindowMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// After the first opening: the files are kept loaded. The processor time is counted too.
void BM_OpenLookupWindow(benchmark::State& state) {
    if (!Shipped(state))
        return;
    CloseWindow(OpenWindow());
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        FindWordForm* form = OpenWindow();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        CloseWindow(form);
    }
}
BENCHMARK(BM_OpenLookupWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// The opening as the shell makes it after the first: the window closed last, kept hidden with
// its files released, loaded and shown again (in a new native window), beside a new window.
void BM_ReopenKeptLookupWindow(benchmark::State& state) {
    if (!Shipped(state))
        return;
    CloseWindow(OpenWindow());
    auto* form = new FindWordForm(App(), &Hooks());
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->SetFilesCache(&Cache());
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!form->Load())
            break;
        PaintCounter painted(form->KeyWordText()->ControlXP());
        form->show();
        form->activateWindow();
        while ((painted.count == 0 || !form->KeyWordText()->ControlXP()->hasFocus()) &&
               timer.elapsed() < 5000)
            QApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        form->close();
        QApplication::processEvents();
    }
    delete form;
}
BENCHMARK(BM_ReopenKeptLookupWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each opening loading both files, as every opening did before the files were kept.
void BM_OpenLookupWindowLoadingTheFiles(benchmark::State& state) {
    if (!Shipped(state))
        return;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        FindWordForm* form = OpenWindow(false);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        CloseWindow(form);
    }
}
BENCHMARK(BM_OpenLookupWindowLoadingTheFiles)->UseManualTime()->Unit(benchmark::kMillisecond);

// The window's own construction, before it loads or shows anything: what the window kept
// between openings saves.
void BM_ConstructLookupWindow(benchmark::State& state) {
    if (!Shipped(state))
        return;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto* form = new FindWordForm(App(), &Hooks());
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        delete form;
    }
}
BENCHMARK(BM_ConstructLookupWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

// The selection lookup: the hot key's event to the pop-up painted with the entry of a word
// taken from running text; the files kept loaded, the pop-up kept hidden between lookups.
void BM_SelectionLookupPopup(benchmark::State& state) {
    if (!Shipped(state))
        return;
    LookupPopup popup(App(), &Hooks(), &Cache());
    RecordingKey key(App());
    QObject::connect(&key.key, &SelectionLookupKey::Pressed, &popup,
                     [&popup, &key] { popup.ShowFor(key.selected, QPoint(200, 200)); });
    const QStringList words = {u"“Went,”"_qs, "mice", "abandoned", "recieve", "give up", "better"};
    qsizetype i = 0;
    for (auto _ : state) {
        key.selected = words[i++ % words.size()];
        PaintCounter painted(popup.ExplanationText()->viewport());
        QElapsedTimer timer;
        timer.start();
        HotKeyEvent press(SelectionLookupKey::Id);
        QCoreApplication::sendEvent(&key.key, &press);
        while (painted.count == 0 && timer.elapsed() < 5000)
            QApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        popup.close();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rss_MB"] = ResidentMB();
}
BENCHMARK(BM_SelectionLookupPopup)->UseManualTime()->Unit(benchmark::kMillisecond);

// One key after another, as typed: words built up letter by letter and taken back.
void BM_LookupKeystrokeToRepaint(benchmark::State& state) {
    if (!Shipped(state))
        return;
    FindWordForm* form = OpenWindow();
    QLineEdit* edit = form->KeyWordText()->ControlXP();
    PaintCounter listPainted(form->ListBoxXP1());
    QList<int> keys;
    for (const char* word : {"computer", "abandon", "zebra", "lexicon"}) {
        for (const char* c = word; *c; ++c)
            keys << *c;
        for (const char* c = word; *c; ++c)
            keys << Qt::Key_Backspace;
    }
    qsizetype i = 0;
    for (auto _ : state) {
        const int key = keys[i++ % keys.size()];
        QElapsedTimer timer;
        timer.start();
        if (key == Qt::Key_Backspace)
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClick(edit, char(key));
        QApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["list_paints_per_key"] =
        benchmark::Counter(listPainted.count, benchmark::Counter::kAvgIterations);
    CloseWindow(form);
}
BENCHMARK(BM_LookupKeystrokeToRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Chinese from an input method: each commit searches the index; the box is emptied between.
void BM_LookupChineseCommitToRepaint(benchmark::State& state) {
    if (!Shipped(state))
        return;
    FindWordForm* form = OpenWindow();
    QLineEdit* edit = form->KeyWordText()->ControlXP();
    const QStringList terms = {u"放弃"_qs, u"学习"_qs, u"苹果"_qs, u"电脑"_qs, u"快"_qs};
    qsizetype i = 0;
    for (auto _ : state) {
        QInputMethodEvent commit;
        commit.setCommitString(terms[i++ % terms.size()]);
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::sendEvent(edit, &commit);
        QApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        edit->clear();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["list_items"] = form->ListBoxXP1()->ListCount();
    CloseWindow(form);
}
BENCHMARK(BM_LookupChineseCommitToRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return lexarion::bench::RunWindowBenchmarks(argc, argv, SetUpFontSubstitutes);
}
