#pragma once

// Looking up the text selected in any program: which text is taken, and the keyword made of it.

#include <QString>

namespace lexarion {

// The hot-key slot of the selection lookup, stored as the others are: "HotKey8" in section
// "RememberSetting". The word window's eight slots come before it.
inline constexpr int SelectionLookupSlot = 8;

// The text to look up: the X11 primary selection (what is selected now) when it holds any
// text, else the clipboard.
QString ChooseSelectedText(const QString& primarySelection, const QString& clipboard);

// The keyword of a selected text: its first line, trimmed of spaces and of the punctuation and
// quotes that a selection made by a double click or a drag takes with a word ("“went,” she"
// gives "went"... up to the first four words, so a selected phrase stays whole); at most 100
// characters, the keyword box's limit. Empty when nothing is left.
QString KeywordOfSelection(const QString& text);

} // namespace lexarion
