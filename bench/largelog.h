#pragma once

// A study log of a gigabyte, for the timings of a log-in and of the statistics over a log far
// larger than years of study make: made once, in a folder named by LEXARION_BENCH_LARGE_LOG
// (studylog.txt there, LEXARION_BENCH_LARGE_LOG_MB megabytes, 1000 unless set), and kept for
// the next run, since writing it takes a while. Without the variable these timings are skipped.

#include "memory/studylog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimeZone>

namespace lexarion::bench {

// The folder holding the large log, or empty when none is asked for.
inline QString LargeLogFolder() {
    const QString folder = qEnvironmentVariable("LEXARION_BENCH_LARGE_LOG");
    if (folder.isEmpty())
        return {};
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("studylog.txt"));
    if (QFileInfo::exists(path))
        return folder;
    bool ok = false;
    qint64 megabytes = qEnvironmentVariableIntValue("LEXARION_BENCH_LARGE_LOG_MB", &ok);
    if (!ok || megabytes <= 0)
        megabytes = 1000;
    const qint64 bytes = megabytes << 20;
    // Reviews and the other events of 20,000 words, a line about every 4 s over two years.
    QRandomGenerator rng(20261213);
    const QTimeZone zone("Asia/Shanghai");
    const qint64 start = QDateTime(QDate(2025, 1, 1), QTime(8, 0), zone).toMSecsSinceEpoch();
    const qint64 lines = bytes / 78;
    const qint64 step = 2LL * 365 * 86'400'000 / lines;
    const StudyEventKind kinds[] = {StudyEventKind::Graded, StudyEventKind::Graded,
                                    StudyEventKind::Shown, StudyEventKind::Heard,
                                    StudyEventKind::TypedRight};
    QFile file(path + QStringLiteral(".making"));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QByteArray block = QByteArray(StudyLogHeader) + '\n';
    qint64 written = 0;
    for (qint64 i = 0; written < bytes; ++i) {
        StudyLogEntry entry;
        entry.kind = kinds[rng.bounded(int(std::size(kinds)))];
        entry.word = QStringLiteral("word%1").arg(rng.bounded(20'000));
        entry.list = QStringLiteral("cet-4.wsl");
        entry.rating = entry.kind == StudyEventKind::Graded ? int(rng.bounded(1, 5)) : 0;
        entry.answerMilliseconds = rng.bounded(500, 8000);
        entry.utcMilliseconds = start + i * step;
        entry.offsetSeconds = 8 * 3600;
        block += FormatStudyLogLine(entry);
        if (block.size() > (4 << 20)) {
            written += file.write(block);
            block.clear();
        }
    }
    file.write(block);
    file.close();
    QFile::rename(file.fileName(), path);
    return folder;
}

} // namespace lexarion::bench
