#pragma once

// A study log of reviews in the evenings of the two years before a moment, as the benches of
// the statistics and the daily session read it: each a grade of 1 to 4 of a word the caller
// draws, with an answer time, one in `typingOneIn` a typing test instead (none when 0).

#include "memory/studylog.h"

#include <QByteArray>
#include <QDateTime>
#include <QRandomGenerator>
#include <QString>
#include <functional>

namespace lexarion::bench {

inline QByteArray ReviewLog(int reviews, const QDateTime& now, quint32 seed,
                            const std::function<QString(QRandomGenerator&)>& drawWord,
                            int typingOneIn = 0) {
    QRandomGenerator rng(seed);
    QByteArray log = QByteArray(StudyLogHeader) + '\n';
    const QDateTime start = now.addDays(-730);
    for (int i = 0; i < reviews; ++i) {
        StudyLogEntry entry;
        const bool typing = typingOneIn > 0 && rng.bounded(typingOneIn) == 0;
        entry.kind = typing ? StudyEventKind::TypedRight : StudyEventKind::Graded;
        entry.rating = typing ? 0 : int(rng.bounded(1, 5));
        entry.word = drawWord(rng);
        entry.list = QStringLiteral("cet-4.wsl");
        entry.answerMilliseconds = rng.bounded(800, 9000);
        const QDateTime time = start.addSecs(qint64(i) * 730 * 86'400 / reviews);
        entry.utcMilliseconds = time.toMSecsSinceEpoch();
        entry.offsetSeconds = time.offsetFromUtc();
        log += FormatStudyLogLine(entry);
    }
    return log;
}

} // namespace lexarion::bench
