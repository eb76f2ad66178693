#pragma once

// What the lookup window shows and how it reacts, without the window: the lookup files, the
// keyword, the entry fields, the list of words and its selection, the enabled state of the copy
// and add buttons, and what is shown beside the explanation (the word's forms, marks and
// phrases, the base word of an inflected form, suggestions for a misspelling). The window
// forwards its events here and shows the result.

#include "dictionary/lookupfiles.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace lexarion {

class AppState;

inline constexpr auto LookupPrompt = u"请输入你要查找的单词的关键字";
// What the explanation says of a keyword without an entry (the suggestions, if any, below it).
inline constexpr auto NotInDictionaryText = u"词典里没有“%1”。";

// How long an entry stays on show before the learner is taken to have settled on it and it
// counts as looked up: long enough to pass over the entries of the prefixes of a word being
// typed ("w", "we", "wen" on the way to "went"), short enough for a glance at the entry.
inline constexpr int LookupSettleMilliseconds = 1500;

struct LookupDisplay {
    QString word = QStringLiteral("-");
    QString pronounce = QStringLiteral("//");
    QString explanation = QString::fromUtf16(LookupPrompt);

    bool operator==(const LookupDisplay&) const = default;
};

// What is shown beside the explanation of the entry on display.
struct LookupExtras {
    // The keyword is an inflected form of these ("went": go, past tense). When the keyword is no
    // headword of its own, the entry shown is the first base word's.
    std::vector<BaseWord> bases;
    // The shown word's own forms, its marks line (MarksLine) and its common phrases.
    std::vector<WordForm> forms;
    QString marks;
    QStringList phrases;
    // Its common near and opposite words, and sentences that use it (the word marked).
    QStringList nearWords;
    QStringList oppositeWords;
    std::vector<ExampleSentence> sentences;
    // Headwords near a keyword without an entry that no common headword (one with a frequency
    // rank, exam tag or mark) begins with (SpellSuggestions).
    QStringList suggestions;
    // The keyword is a headword that is a common misspelling ("begining"): the headword as the
    // dictionary writes it, and the word it means, whose entry is shown ("beginning").
    QString misspelling;
    QString meant;

    bool operator==(const LookupExtras&) const = default;
};

class WordLookup {
public:
    // Loads the lookup files from Dicts/ below the program folder (LoadLookupFiles), through
    // `cache` when given; false when the dictionary or the Chinese index failed.
    bool Load(const QString& programFolder, LookupFilesCache* cache = nullptr);
    void Release();

    const LookupFile& Dictionary() const { return Files().dictionary; }
    const LookupFile& ChineseIndex() const { return Files().chineseIndex; }
    const LookupFiles& Files() const;

    // --- the window's state ---
    const QString& Keyword() const { return keyword_; }
    const LookupDisplay& Display() const { return display_; }
    const LookupExtras& Extras() const { return extras_; }
    bool CopyEnabled() const { return buttonsEnabled_; }
    bool AddEnabled() const { return buttonsEnabled_; }
    const QStringList& ListItems() const { return listItems_; }
    // 0-based selected item; 0 also while the list is empty, like the list box.
    qint32 ListIndex() const { return listIndex_; }
    // Whether an item is selected: a refilled list selects nothing until an item is chosen or
    // the English search finds one that begins with the keyword.
    bool HasSelection() const { return hasSelection_; }
    // Counts the times the list was emptied and filled again, so a window showing the list
    // knows when to fill its own.
    quint64 ListFills() const { return listFills_; }
    qint32 TopIndex() const { return topIndex_; }

    // --- the window's reactions ---
    // The keyword box changed to `text`: an ASCII keyword searches the dictionary, any other
    // the Chinese index.
    void KeywordChanged(const QString& text);
    // Enter in the keyword box: the caption at the list's index becomes the keyword (an empty
    // text when the index is outside the list) and is searched again.
    void EnterPressed();
    // An item of the list was selected: it becomes the keyword and its entry is shown.
    void ItemSelected(qint32 index);

    // The word the shown entry is given for: the keyword as typed, or the shown word when the
    // keyword is Chinese or a misspelling; empty for a Chinese keyword without an entry. It is
    // spoken by the speak button and heads the copied text.
    QString HeadText() const;
    // The text the copy button puts on the clipboard.
    QString CopyText() const;
    // The entry line the add button adds to the new-word book, none while the prompt shows.
    std::optional<QString> NewWordLine() const;
    // Adds that line: to the loaded list (and its file at once) when the book is loaded, else to
    // the book file.
    void AddToNewWordBook(AppState& app) const;

    // The word whose entry is on show, none while the display shows no entry.
    std::optional<QString> EntryOnShow() const;
    // The learner settled on the entry on show (chose it, spoke, copied or added it, or left it
    // shown for LookupSettleMilliseconds): its word when that is a new lookup, once; the word
    // settled on last, settled on again, is not.
    std::optional<QString> SettleEntry();
    // The entry on show was looked up elsewhere already (the selection pop-up counted it):
    // settling on it counts nothing more.
    void TakeEntryAsSettled();

    // --- the searches themselves ---
    void FindEnglishWord(const QString& keyword, bool fillList);
    void FindWord2(const QString& keyword);

private:
    bool ShowEntry(const QString& line);
    // Shows the entry of `word` found by an exact search, with its extras; false when the
    // dictionary has none.
    bool ShowWord(const QString& word);
    // ShowEntry of the dictionary line `line`; when it is not the keyword's, the entry of
    // the keyword's base word, else the suggestions when `suggest`. `beginsListed`: the list
    // shows headwords that begin with the keyword.
    void ShowEntryOrForm(LookupFile::Position line, bool suggest, bool beginsListed);
    void ShowExtrasOf(const QString& word);
    // The empty display; the explanation field says why no entry shows for a keyword (the
    // prompt when there is none).
    void ResetLookupDisplay();
    // Shows the entry of the word a misspelt headword means, when the word information names
    // one; false otherwise.
    bool ShowMeantWord(const QString& headword);
    // Shows the entry of the first word of the list the dictionary holds and selects it.
    void ShowFirstListedEntry();
    void ClearList();

    std::shared_ptr<const LookupFiles> files_;
    bool lookupBusy_ = false;
    QString keyword_;
    LookupDisplay display_;
    LookupExtras extras_;
    bool buttonsEnabled_ = false;
    QStringList listItems_;
    qint32 listIndex_ = 0;
    bool hasSelection_ = false;
    qint32 topIndex_ = 0;
    quint64 listFills_ = 0;
    bool entryShown_ = false;
    QString lastSettled_;
};

// What is shown beside the explanation, as rich text for a text view: the word a misspelling
// means, the base words of the keyword named as its form, the exam tags and marks, the shown word's
// forms, its phrases, near and opposite words and the suggestions, each word a link
// (LookupLinkHref) that looks it up; then the example sentences, one a line, the word in bold.
// Empty when there is nothing to show.
QString LookupExtrasHtml(const QString& keyword, const LookupExtras& extras);
// The link of a word in that text, and the word of a link (empty for any other link).
QString LookupLinkHref(const QString& word);
QString WordOfLookupLink(const QString& href);

// The first item, from `start` on, whose text begins with `prefix` under CompareWords' folding;
// -1 when there is none. The list box's own prefix search.
qint32 FindPrefix(const QStringList& items, qint32 start, const QString& prefix);

} // namespace lexarion
