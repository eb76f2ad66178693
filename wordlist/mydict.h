#pragma once

// The user's new-word book users/<user>/MyDict.wsl, a word list of its own. While another list
// is loaded the file is the only copy and additions go straight to it; while the book is the
// loaded list, the loaded list is the working copy and each deletion writes it back at once,
// merged with what the file gained or lost meanwhile (an addition from the lookup window).

#include <QString>

namespace lexarion {

class AppState;

inline constexpr auto MyDictFileName = u"MyDict.wsl";

QString MyDictPath(const AppState& app);

// True when the "DictionaryFile" setting names the book, in any letter case.
bool IsMyDictLoaded(const AppState& app);
// What adding a word to the book came to.
enum class MyDictAddition { Added, AlreadyThere, NotAdded };
// Adds the current word to the book unless the book already holds it (the same English word,
// whatever its letter case and surrounding blanks), or refuses with a message when the book is
// the loaded list.
MyDictAddition AddToMyDict(AppState& app);
// Whether the book file holds an entry for the word of `line` ("word#explanation...").
bool MyDictHolds(const AppState& app, const QString& line);
// Appends one entry line (and CR LF) to the book file, creating it. When the file cannot be read
// or written (no permission, a folder in its place) it stays as it was, the user is told why
// (core/savelog.h), and false is returned. `fromList` names the list the entry came from (empty
// for the lookup dictionary) in the study event the addition reports.
bool AppendToMyDict(AppState& app, const QString& line, const QString& fromList);
// Adds an entry line to the book: to the loaded list while the book is loaded (and saves it at
// once, SaveMyDict), else to the book file as AppendToMyDict does.
bool AddEntryToMyDict(AppState& app, const QString& line, const QString& fromList);
// Removes the current word from the loaded book and saves it (SaveMyDict), or refuses with a
// message when another list is loaded.
void DeleteFromMyDict(AppState& app);
// Writes the loaded book back to its file. Does nothing when another list is loaded, and also
// when the setting names the book but the list in memory came from another file (the book was
// missing at start-up and the default list was loaded in its place).
// Entries added to or removed from the file since it was loaded are merged in first, and the
// loaded list takes them on. False when the file could not be written (it then stays as it was
// and the user is told).
bool SaveMyDict(AppState& app);
// Records the loaded book as the file held it, the base of the next save's merge; called when a
// list has been loaded, does nothing for another list.
void RememberMyDictAsRead(AppState& app);

} // namespace lexarion
