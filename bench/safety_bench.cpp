// What keeping the user's files safe costs: a reminder save as the editor makes one at every
// change (the file read again, merged and replaced), the same when the file changed on disk
// meanwhile, the refusal of a tip file and of a settings file of a gigabyte, and what a setting
// read costs with the check that the user's settings file is no link out of the user's folder.
//
//   build/bench/lexarion_safety_bench

#include "app/tipondayformlogic.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "tools/reminders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace lexarion;

namespace {

struct Folder {
    QTemporaryDir dir;
    AppState app{dir.path()};
    Folder(int reminders) {
        QDir(dir.path()).mkpath(QStringLiteral("users/Ann"));
        app.currentUser = QStringLiteral("Ann");
        QFile file(ReminderFilePath(app));
        file.open(QIODevice::WriteOnly);
        for (int i = 0; i < reminders; ++i)
            file.write(QStringLiteral("20991231\t0800\t提醒 %1\r\n").arg(i).toUtf8());
        file.close();
        LoadReminders(app);
    }
};

void BM_ReminderSavePerChange(benchmark::State& state) {
    Folder folder(int(state.range(0)));
    int change = 0;
    for (auto _ : state) {
        folder.app.reminderList.Append(
            MakeReminderLine("20991231", "0900", QString::number(++change)));
        benchmark::DoNotOptimize(SaveReminders(folder.app));
    }
}
BENCHMARK(BM_ReminderSavePerChange)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ReminderSaveMergingAChangeOnDisk(benchmark::State& state) {
    Folder folder(int(state.range(0)));
    int change = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile file(ReminderFilePath(folder.app));
        file.open(QIODevice::Append);
        file.write(QStringLiteral("20991231\t1000\t另一个 %1\r\n").arg(++change).toUtf8());
        file.close();
        folder.app.reminderList.Append(
            MakeReminderLine("20991231", "0900", QString::number(change)));
        state.ResumeTiming();
        benchmark::DoNotOptimize(SaveReminders(folder.app));
    }
}
BENCHMARK(BM_ReminderSaveMergingAChangeOnDisk)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RefuseGigabyteTip(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.txt"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.resize(qint64(1) << 30); // sparse: nothing of it is on the disk
    file.close();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadTipFile(path));
}
BENCHMARK(BM_RefuseGigabyteTip)->Unit(benchmark::kMicrosecond);

// A user whose settings file of this computer holds one value.
struct SettingsFolder : Folder {
    QString file = ComputerSettingsFile(app); // where "SkinFolder" is kept
    SettingsFolder() : Folder(0) {
        WriteSetting(app, QStringLiteral("General"), QStringLiteral("SkinFolder"),
                     QStringLiteral("Jade"), file);
    }
};

// A setting read of the user's settings as the program makes them (the pending values looked up,
// the file checked for a link, read and searched), beside the bare file read.
void BM_ReadSetting(benchmark::State& state) {
    SettingsFolder folder;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadSetting(folder.app, QStringLiteral("General"),
                                             QStringLiteral("SkinFolder"),
                                             QStringLiteral("WindowsXP")));
}
BENCHMARK(BM_ReadSetting)->Unit(benchmark::kMicrosecond);

void BM_ReadSettingFile(benchmark::State& state) {
    SettingsFolder folder;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadSettingFile(QStringLiteral("General"),
                                                 QStringLiteral("SkinFolder"),
                                                 QStringLiteral("WindowsXP"), folder.file));
}
BENCHMARK(BM_ReadSettingFile)->Unit(benchmark::kMicrosecond);

void BM_RefuseGigabyteSettings(benchmark::State& state) {
    SettingsFolder folder;
    QFile::resize(folder.file, qint64(1) << 30); // sparse, after the value
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadSetting(folder.app, QStringLiteral("General"),
                                             QStringLiteral("SkinFolder"),
                                             QStringLiteral("WindowsXP")));
}
BENCHMARK(BM_RefuseGigabyteSettings)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
