#pragma once

// Where the learner stands in the loaded word list. `AppState::currentWordIndex` is moved only
// through MoveCurrentWord, which names why the word moves, so that a jump the learner did not
// expect can be traced to what made it: run the program with
// QT_LOGGING_RULES="lexarion.word.debug=true" and each move is logged with its reason.

#include <QLoggingCategory>
#include <QString>

namespace lexarion {

class AppState;

Q_DECLARE_LOGGING_CATEGORY(WordMoves)

enum class WordMove {
    ListLoad, // a word list was loaded: before its first word
    Step,     // the word window stepped (next, previous, a new group's first word)
    Plan,     // the study plan moved on to its next group
    Slot,     // a stored progress slot, or the place of the last closing, was loaded
    Test,     // the must-remember test took its next word
};

// The reason as the log names it: "list load", "step", "plan", "slot", "test".
QString WordMoveName(WordMove why);

// Makes `position` the current word. A position outside the list is kept as it is: every
// reader checks it against the list.
void MoveCurrentWord(AppState& app, WordMove why, qint32 position);

} // namespace lexarion
