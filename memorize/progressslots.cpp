#include "memorize/progressslots.h"

#include "core/appstate.h"
#include "core/settings.h"
#include "core/wordposition.h"
#include "platform/numbertext.h"
#include "wordlist/mydict.h"
#include "wordlist/wordlist.h"

#include <algorithm>
#include <cmath>

namespace lexarion {

namespace {

// Loads the list named `file` and makes `storedPosition` the reading position, with the group
// that holds it.
void LoadStoredPosition(AppState& app, const QString& file, double storedPosition) {
    SaveMyDict(app);
    WriteText(app, setting::DictionaryFile, file);
    // A list that cannot be loaded is handled by the loader; position and group still follow.
    LoadWordList(app, WordListPathForName(app, file));
    const double position = Truncate(storedPosition);
    MoveCurrentWord(app, WordMove::Slot, qint32(std::clamp(position, 0.0, 2147483647.0)));
    // A hand-edited size below 1 counts as 1, and the group is at least the first: a position
    // of 0 (kept by a window closed before its first word) belongs to group 1, not to none.
    const double size = std::max(1.0, RoundHalfEven(ReadNumber(app, setting::GroupSize)));
    const double group = std::max(1.0, std::ceil(app.currentWordIndex / size));
    WriteWholeNumber(app, setting::Group, qint64(group));
}

// The slot's menu caption: its number (with the menu's key letter), the list and the position.
QString SlotCaption(int n, const QString& file, qint64 position) {
    return QStringLiteral("进度 &%1: %2[%3]").arg(n).arg(file).arg(position);
}

} // namespace

QString ProgressSlotCaption(const AppState& app, int n) {
    const QString file = ReadText(app, setting::SaveDictionaryFile, n);
    const qint32 position = ReadWholeNumber(app, setting::SaveLoad, n).value_or(0);
    return SlotCaption(n, file, position);
}

QString SaveProgressSlot(const AppState& app, int n) {
    const QString file = ReadText(app, setting::DictionaryFile);
    SettingsBatch(app)
        .Text(setting::SaveLoad, n, WholeNumberText(app.currentWordIndex))
        .Text(setting::SaveDictionaryFile, n, file)
        .Write();
    return SlotCaption(n, file, app.currentWordIndex);
}

void LoadProgressSlot(AppState& app, int n) {
    LoadStoredPosition(app, ReadText(app, setting::SaveDictionaryFile, n),
                       ReadNumber(app, setting::SaveLoad, n));
}

void SaveLastProgress(const AppState& app) {
    SettingsBatch(app)
        .Text(setting::SaveLastDictionaryFile, ReadText(app, setting::DictionaryFile))
        .WholeNumber(setting::SaveLast, app.currentWordIndex)
        .Write();
}

void LoadLastProgress(AppState& app) {
    LoadStoredPosition(app, ReadText(app, setting::SaveLastDictionaryFile),
                       ReadNumber(app, setting::SaveLast));
}

} // namespace lexarion
