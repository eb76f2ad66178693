// The import window ("导入词库") over a large CSV, on the offscreen platform: a file of the given
// size (100 MB unless told, "import_window_bench MB") of words with a Chinese explanation and a
// pronunciation is opened as if chosen with 浏览…, then 导入 is pressed and the new list written.
// Printed: the time to the preview, the time of the import, the longest the window went without
// handling its events (a timer every 10 ms that cannot run is a window that does not repaint or
// take a click), and the process's peak resident size. Run it under GNU time for the same figure
// from outside: `/usr/bin/time -v bench/lexarion_import_window_bench 100`.

#include "bench/windowbench.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/windowhooks.h"
#include "tools/ui/importform.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cstdio>

using namespace lexarion;
using namespace lexarion::bench;

namespace {

// Written a piece at a time, so that making the file takes none of the memory measured.
void WriteCsv(const QString& path, qint64 bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write("单词,释义,音标\n");
    QByteArray piece;
    for (qint64 i = 0, written = 0; written < bytes; ++i) {
        piece += "word" + QByteArray::number(i) + ",n. 一个很长的中文解释 " +
                 QByteArray::number(i) + "，用来测试内存,[wɜːd]\n";
        if (piece.size() > (1 << 20)) {
            written += file.write(piece);
            piece.clear();
        }
    }
    file.write(piece);
}

qint64 PeakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const qint64 megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 100;
    BenchProgramFolder folder(QStringLiteral(LEXARION_PROGRAM_FOLDER));
    const QString csv = folder.dir.filePath(QStringLiteral("big.csv"));
    WriteCsv(csv, megabytes << 20);
    AppState app = MakeBenchApp(folder.dir.path());
    WindowHooks hooks;
    QPointer<ImportForm> form = new ImportForm(app, &hooks);
    form->show();
    if (!QTest::qWaitForWindowExposed(form))
        return 2;

    // The longest stretch between two runs of the event loop's timer.
    QElapsedTimer sinceTick;
    qint64 longestFreeze = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout,
                     [&] { longestFreeze = std::max(longestFreeze, sinceTick.restart()); });
    sinceTick.start();
    ticker.start();

    QElapsedTimer clock;
    clock.start();
    form->OpenSource(csv);
    const qint64 preview = clock.restart();
    QTest::mouseClick(form->ImportButton(), Qt::LeftButton, {},
                      form->ImportButton()->rect().center());
    const qint64 import = clock.elapsed();
    longestFreeze = std::max(longestFreeze, sinceTick.elapsed());
    const qint64 listBytes = QFile(folder.dir.filePath(QStringLiteral("Dicts/big.wsl"))).size();
    std::printf("%lld MB CSV: preview %lld ms, import %lld ms, longest freeze %lld ms, "
                "list %lld bytes, peak %lld MiB\n%s\n",
                static_cast<long long>(megabytes), static_cast<long long>(preview),
                static_cast<long long>(import), static_cast<long long>(longestFreeze),
                static_cast<long long>(listBytes), static_cast<long long>(PeakKiB() >> 10),
                qPrintable(form->Summary()->text()));
    form->close();
    return listBytes > 0 ? 0 : 1;
}
