#pragma once

// Study log entries made in tests: a local date and time in a named time zone, and an event of
// a word at that moment, as the program's clock would have logged it.

#include "memory/studylog.h"

#include <QStringList>
#include <QTimeZone>

namespace lexarion::testing {

inline const QTimeZone Shanghai("Asia/Shanghai");
inline const QTimeZone Berlin("Europe/Berlin");
inline const QTimeZone NewYork("America/New_York");

inline QDateTime At(int y, int mo, int d, int h, int mi, const QTimeZone& zone = Shanghai) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi), zone);
}

inline StudyLogEntry Event(StudyEventKind kind, const char* word, const QDateTime& time,
                           int rating = 0, qint64 answer = -1) {
    StudyLogEntry entry;
    entry.kind = kind;
    entry.word = QString::fromUtf8(word);
    entry.list = QStringLiteral("cet-4.wsl");
    entry.rating = rating;
    entry.answerMilliseconds = answer;
    entry.utcMilliseconds = time.toMSecsSinceEpoch();
    entry.offsetSeconds = time.offsetFromUtc();
    return entry;
}

// The event lines of the log `bytes` after its header and the `skip` lines after it, as written
// (undo lines and the grades they take back too): "Graded WORD RATING", "Undone WORD", or
// "damaged" for a line that does not read.
inline QStringList GradeLines(const QByteArray& bytes, int skip = 0) {
    QStringList lines;
    const QList<QByteArray> raw = bytes.split('\n');
    for (qsizetype i = 1 + skip; i < raw.size(); ++i) {
        if (raw[i].isEmpty())
            continue;
        const std::optional<StudyLogEntry> e = ParseStudyLogLine(raw[i]);
        if (!e)
            lines << QStringLiteral("damaged");
        else if (e->kind == StudyEventKind::Undone)
            lines << QStringLiteral("Undone ") + e->word;
        else
            lines << QStringLiteral("Graded %1 %2").arg(e->word).arg(e->rating);
    }
    return lines;
}

} // namespace lexarion::testing
