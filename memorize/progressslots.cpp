#include "memorize/progressslots.h"

#include "core/appstate.h"
#include "core/settings.h"
#include "core/wordposition.h"
#include "wordlist/mydict.h"
#include "wordlist/shippedlists.h"
#include "wordlist/wordcompare.h"
#include "wordlist/wordentry.h"
#include "wordlist/wordlist.h"

#include <algorithm>
#include <cmath>

namespace lexarion {

namespace {

// The word at a stored position of a shipped list saved without its word: such positions were
// kept while the shipped lists were in alphabetical order.
QString AlphabeticalWordAt(const WordList& list, qint32 position) {
    WordList sorted = list;
    SortAlphabetically(sorted);
    return EntryWord(sorted.Item(position), QString());
}

// The position in the loaded list that a stored position and the word stored with it stand for:
// the position while the word is there, else wherever the list's order has put the word.
qint32 FollowWord(const AppState& app, qint32 position, QString word) {
    const WordList& list = app.wordList;
    if (word.isEmpty() && IsShippedListPath(app, app.loadedWordListPath) &&
        ReadListOrder(app) != ListOrder::Alphabetical)
        word = AlphabeticalWordAt(list, position);
    if (word.isEmpty() || CompareWords(EntryWord(list.Item(position), QString()), word) == 0)
        return position;
    const qint32 moved = PositionOfWord(list, word);
    return moved > 0 ? moved : position;
}

// The word of the entry at the reading position, empty before the first word.
QString CurrentWord(const AppState& app) {
    return EntryWord(app.wordList.Item(app.currentWordIndex), QString());
}

// Makes `position` the reading position, with the group that holds it.
void MoveWithGroup(AppState& app, qint32 position) {
    MoveCurrentWord(app, WordMove::Slot, position);
    // The group is at least the first: a position of 0 (kept by a window closed before its first
    // word) belongs to group 1, not to none.
    const double size = Read(app, setting::GroupSize);
    const double group = std::max(1.0, std::ceil(app.currentWordIndex / size));
    Write(app, setting::Group, qint64(group));
}

// Loads the list named `file` and makes `storedPosition` the reading position (or the position
// of the word stored with it, where the list's order has moved it), with the group that holds
// it.
void LoadStoredPosition(AppState& app, const QString& file, qint32 storedPosition,
                        const QString& storedWord) {
    SaveMyDict(app);
    Write(app, setting::DictionaryFile, file);
    // A list that cannot be loaded is handled by the loader; position and group still follow.
    LoadWordList(app, WordListPathForName(app, file));
    MoveWithGroup(app, FollowWord(app, std::max(storedPosition, 0), storedWord.trimmed()));
}

// The slot's menu caption: its number (with the menu's key letter), the list and the position.
QString SlotCaption(int n, const QString& file, qint64 position) {
    return QStringLiteral("进度 &%1: %2[%3]").arg(n).arg(ListDisplayName(file)).arg(position);
}

} // namespace

QString ProgressSlotCaption(const AppState& app, int n) {
    const QString file = Read(app, setting::SaveDictionaryFile[n]);
    const qint32 position = Read(app, setting::SaveLoad[n]);
    return SlotCaption(n, file, position);
}

QString SaveProgressSlot(const AppState& app, int n) {
    const QString file = Read(app, setting::DictionaryFile);
    SettingsBatch(app)
        .Set(setting::SaveLoad[n], app.currentWordIndex)
        .Set(setting::SaveLoadWord[n], CurrentWord(app))
        .Set(setting::SaveDictionaryFile[n], file)
        .Write();
    return SlotCaption(n, file, app.currentWordIndex);
}

void LoadProgressSlot(AppState& app, int n) {
    LoadStoredPosition(app, Read(app, setting::SaveDictionaryFile[n]),
                       Read(app, setting::SaveLoad[n]), Read(app, setting::SaveLoadWord[n]));
}

void SaveLastProgress(const AppState& app) {
    SettingsBatch(app)
        .Set(setting::SaveLastDictionaryFile, Read(app, setting::DictionaryFile))
        .Set(setting::SaveLast, app.currentWordIndex)
        .Set(setting::SaveLastWord, CurrentWord(app))
        .Write();
}

void ReloadInListOrder(AppState& app) {
    if (!IsShippedListPath(app, app.loadedWordListPath))
        return;
    const QString word = CurrentWord(app);
    if (!LoadWordList(app, app.loadedWordListPath))
        return;
    MoveWithGroup(app, PositionOfWord(app.wordList, word));
}

void LoadLastProgress(AppState& app) {
    LoadStoredPosition(app, Read(app, setting::SaveLastDictionaryFile),
                       Read(app, setting::SaveLast), Read(app, setting::SaveLastWord));
}

} // namespace lexarion
