#include "memorize/progressslots.h"

#include "core/appstate.h"
#include "core/settings.h"
#include "core/wordposition.h"
#include "wordlist/mydict.h"
#include "wordlist/wordlist.h"

#include <algorithm>
#include <cmath>

namespace lexarion {

namespace {

// Loads the list named `file` and makes `storedPosition` the reading position, with the group
// that holds it.
void LoadStoredPosition(AppState& app, const QString& file, qint32 storedPosition) {
    SaveMyDict(app);
    Write(app, setting::DictionaryFile, file);
    // A list that cannot be loaded is handled by the loader; position and group still follow.
    LoadWordList(app, WordListPathForName(app, file));
    MoveCurrentWord(app, WordMove::Slot, std::max(storedPosition, 0));
    // The group is at least the first: a position of 0 (kept by a window closed before its first
    // word) belongs to group 1, not to none.
    const double size = Read(app, setting::GroupSize);
    const double group = std::max(1.0, std::ceil(app.currentWordIndex / size));
    Write(app, setting::Group, qint64(group));
}

// The slot's menu caption: its number (with the menu's key letter), the list and the position.
QString SlotCaption(int n, const QString& file, qint64 position) {
    return QStringLiteral("进度 &%1: %2[%3]").arg(n).arg(file).arg(position);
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
        .Set(setting::SaveDictionaryFile[n], file)
        .Write();
    return SlotCaption(n, file, app.currentWordIndex);
}

void LoadProgressSlot(AppState& app, int n) {
    LoadStoredPosition(app, Read(app, setting::SaveDictionaryFile[n]),
                       Read(app, setting::SaveLoad[n]));
}

void SaveLastProgress(const AppState& app) {
    SettingsBatch(app)
        .Set(setting::SaveLastDictionaryFile, Read(app, setting::DictionaryFile))
        .Set(setting::SaveLast, app.currentWordIndex)
        .Write();
}

void LoadLastProgress(AppState& app) {
    LoadStoredPosition(app, Read(app, setting::SaveLastDictionaryFile),
                       Read(app, setting::SaveLast));
}

} // namespace lexarion
