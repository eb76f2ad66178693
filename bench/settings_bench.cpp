// The settings file's rewrites where the program writes many values at once, in a user's real
// settings file (60 keys) in a temporary program folder, each rewrite synced to the disk:
// - the values the display settings' Apply stores (30 keys), written one by one as before and
//   in one batch as now;
// - a drag of the floating word window: 120 moves over 2 s, stored four keys a move as before,
//   and through the window's place saver as now (the counter reports the file's rewrites).

#include "core/appstate.h"
#include "core/settings.h"
#include "memorize/windowplace.h"
#include "skin/twips.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

using namespace lexarion;

namespace {

struct User {
    QTemporaryDir folder;
    AppState app{folder.path()};
    User() {
        app.currentUser = u"Alice"_qs;
        QDir(folder.path()).mkpath(u"users/Alice"_qs);
        for (int i = 0; i < 60; ++i)
            WriteSetting(app, u"Other"_qs, u"Key%1"_qs.arg(i), u"value %1"_qs.arg(i));
    }
};

// The values of an Apply of the display settings, as the dialog stores them, each handed to
// `put` with its setting.
template <typename Put> void ApplyValues(int round, Put&& put) {
    const bool flag = round % 2 != 0;
    put(setting::Direction, flag ? WordOrder::Reverse : WordOrder::InOrder);
    for (const SwitchSetting* s :
         {&setting::ShowWord, &setting::ShowExplanation, &setting::ShowPronounce,
          &setting::DelayExplanation, &setting::AutoPlay, &setting::WordFontBold,
          &setting::WordFontItalic, &setting::ExplanationFontBold, &setting::ExplanationFontItalic,
          &setting::BackPicture, &setting::EnableSpeak, &setting::SpeakLetter,
          &setting::SplitDisplay})
        put(*s, flag);
    put(setting::WordInterval, 3);
    put(setting::WordFontName, u"宋体"_qs);
    put(setting::WordFontSize, 72.0);
    put(setting::WordForeColor, quint32(16777215));
    put(setting::ExplanationFontName, u"宋体"_qs);
    put(setting::ExplanationFontSize, 36.0);
    put(setting::ExplanationForeColor, quint32(16777215));
    put(setting::BackColor, quint32(0));
    put(setting::BackPictureStyle, PictureStyle::Tile);
    put(setting::BackPicturePath, u"default.bmp"_qs);
    put(setting::HotKeyEnabled, flag);
    for (int j = 0; j < 8; ++j)
        put(setting::HotKey[j], std::optional(KeyCombination{232 + j, 3 + round % 2}));
}

void BM_ApplyValuesOneByOne(benchmark::State& state) {
    User user;
    int round = 0;
    for (auto _ : state)
        ApplyValues(++round, [&](const auto& s, const auto& value) { Write(user.app, s, value); });
}
BENCHMARK(BM_ApplyValuesOneByOne)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ApplyValuesBatched(benchmark::State& state) {
    User user;
    int round = 0;
    for (auto _ : state) {
        SettingsBatch batch(user.app);
        ApplyValues(++round, [&](const auto& s, const auto& value) { batch.Set(s, value); });
        batch.Write();
    }
}
BENCHMARK(BM_ApplyValuesBatched)->Unit(benchmark::kMillisecond)->UseRealTime();

// Replacements of the user's settings file seen by inotify since the last call.
class Rewrites {
public:
    explicit Rewrites(const QString& file)
        : name_(QFileInfo(file).fileName().toLocal8Bit()), fd_(inotify_init1(IN_NONBLOCK)) {
        inotify_add_watch(fd_, QFileInfo(file).absolutePath().toLocal8Bit().constData(),
                          IN_MOVED_FROM | IN_MOVED_TO); // both, so no two reports merge
    }
    ~Rewrites() { close(fd_); }
    int Take() {
        int count = 0;
        alignas(inotify_event) char buffer[65536];
        for (ssize_t length; (length = read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                count += (event->mask & IN_MOVED_TO) && event->len > 0 && name_ == event->name;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        return count;
    }

private:
    QByteArray name_;
    int fd_;
};

constexpr int GestureMoves = 120;
constexpr int MoveEveryMs = 16; // about 2 s of dragging at 60 moves a second

QRect MovedTo(int i) {
    return {100 + i, 100 + i / 2, 500, 400};
}

void BM_DragStoredEveryMove(benchmark::State& state) {
    User user;
    Rewrites rewrites(ComputerSettingsFile(user.app));
    int total = 0;
    for (auto _ : state) {
        rewrites.Take();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < GestureMoves; ++i) {
            const QRect r = MovedTo(i);
            for (const auto& [key, pixels] :
                 {std::pair{&setting::WinLeft, r.left()}, std::pair{&setting::WinTop, r.top()},
                  std::pair{&setting::WinWidth, r.width()},
                  std::pair{&setting::WinHeight, r.height()}})
                Write(user.app, *key, PixelsToTwips(pixels));
            while (clock.elapsed() < (i + 1) * MoveEveryMs)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        total += rewrites.Take();
    }
    state.counters["rewrites_per_gesture"] = double(total) / double(state.iterations());
}
BENCHMARK(BM_DragStoredEveryMove)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DragThroughThePlaceSaver(benchmark::State& state) {
    User user;
    Rewrites rewrites(ComputerSettingsFile(user.app));
    int total = 0;
    for (auto _ : state) {
        rewrites.Take();
        WindowPlaceSaver saver(user.app);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < GestureMoves; ++i) {
            saver.Changed(MovedTo(i));
            while (clock.elapsed() < (i + 1) * MoveEveryMs)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        // The window comes to rest: the last place follows within the interval.
        while (saver.IsWaiting())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        total += rewrites.Take();
    }
    state.counters["rewrites_per_gesture"] = double(total) / double(state.iterations());
}
BENCHMARK(BM_DragThroughThePlaceSaver)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
