#pragma once

// The word lists the program ships in Dicts/, one per exam, and the order they are studied in.
// Each is written most frequent word first (by the dictionary source's frequency ranks); the
// learner may study them in alphabetical order instead ("ListOrder"), which the loader makes by
// sorting. An exam's whole list ("cet-4-full.wsl") holds beside its own words the school words
// the exam takes for granted, each marked by SchoolWordMark at the end of its explanation.
// Lists the learner made or imported keep the order of their file.

#include "wordlist/wordlist.h"

#include <QString>
#include <QStringView>
#include <vector>

namespace lexarion {

class AppState;

struct ShippedList {
    const char* fileName;  // "cet-4.wsl"
    const char16_t* name;  // the name the learner sees, "四级词汇"
    const char16_t* title; // the file's description line, "大学英语四级词汇（CET-4）"
    quint8 tag;            // the exam's bit among the source's tags (dictionary/lookupinfo.h)
    bool whole;            // the exam's whole list, with the school words it assumes
};

// The shipped lists: the core list of each exam in the order of the exams, then the whole lists.
const std::vector<ShippedList>& ShippedLists();
// The shipped list of that file name (letter case aside); null for any other name.
const ShippedList* ShippedListNamed(QStringView fileName);
// What a list is called where it is chosen or listed: a shipped list's Chinese name, any other
// list's file name.
QString ListDisplayName(QStringView fileName);

// Ends the explanation of a word in a whole list that the exam's own list leaves out.
inline constexpr QStringView SchoolWordMark = u"（中学词汇）";

enum class ListOrder { Frequency = 0, Alphabetical = 1 };
// The stored "ListOrder"; anything but "1" is the frequency order.
ListOrder ReadListOrder(const AppState& app);

// True when `path` is a shipped list in the program folder's Dicts/.
bool IsShippedListPath(const AppState& app, const QString& path);
// The entries of `list` in alphabetical order of their words (CompareWords); entries of one
// word keep their order.
void SortAlphabetically(WordList& list);

// The position (1-based) of the entry whose word is `word` (CompareWords equal), 0 when none.
qint32 PositionOfWord(const WordList& list, const QString& word);

} // namespace lexarion
