/*
 * Gives each WordMove reason its log name, and moves the current word through MoveCurrentWord,
 * which logs the reason with the old and new index before storing the new one.
 */
#include "core/wordposition.h"

#include "core/appstate.h"

namespace lexarion {

// Off unless asked for: a move happens at every word.
Q_LOGGING_CATEGORY(WordMoves, "lexarion.word", QtWarningMsg)

QString WordMoveName(WordMove why) {
    switch (why) {
    case WordMove::ListLoad:
        return QStringLiteral("list load");
    case WordMove::Step:
        return QStringLiteral("step");
    case WordMove::Plan:
        return QStringLiteral("plan");
    case WordMove::Slot:
        return QStringLiteral("slot");
    case WordMove::Test:
        return QStringLiteral("test");
    }
    // Reached only by a value outside the enum, which is logged with an empty name.
    return {};
}

void MoveCurrentWord(AppState& app, WordMove why, qint32 position) {
    // Logged before the assignment, so the line still shows the index being left.
    qCDebug(WordMoves).noquote() << WordMoveName(why) << app.currentWordIndex << "->" << position;
    app.currentWordIndex = position;
}

} // namespace lexarion
