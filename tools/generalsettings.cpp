/*
 * Backs the general settings window. It lists the skins and word lists found in the program
 * folder, with each one's description and preview, reads the current settings into a
 * GeneralSettings value and writes back only what the user changed. The window keeps the values it
 * showed, as read by ReadGeneralSettings, and passes them with the chosen ones to
 * SaveGeneralSettings, which compares the two field by field. A change of word list needs
 * confirmNewList's consent and reloads the list before the remaining settings are written
 * together.
 */
#include "tools/generalsettings.h"

#include "core/appstate.h"
#include "core/settings.h"
#include "memorize/progressslots.h"
#include "platform/speechengine.h"
#include "platform/textfile.h"
#include "skin/skinparameters.h"
#include "wordlist/mydict.h"
#include "wordlist/shippedlists.h"
#include "wordlist/wordlist.h"

#include <QDir>

namespace lexarion {

namespace {

// Section of a skin's parameter file that holds its description.
const QString General = QStringLiteral("General");

// Entries of folder that match filters and are of the given kind, without . and .., sorted by name
// ignoring case. A missing or unreadable folder gives an empty list.
QStringList SortedEntries(const QString& folder, const QStringList& filters, QDir::Filters kind) {
    return QDir(folder).entryList(filters, kind | QDir::NoDotAndDotDot,
                                  QDir::Name | QDir::IgnoreCase);
}

} // namespace

QStringList SkinNames(const AppState& app) {
    return SortedEntries(ProgramFilePath(app, QStringLiteral("Skins")), {}, QDir::Dirs);
}

// The user's own list always comes last, after the .wsl files of Dicts, whether or not its file
// exists yet.
QStringList WordListNames(const AppState& app) {
    QStringList names = SortedEntries(ProgramFilePath(app, QStringLiteral("Dicts")),
                                      {QStringLiteral("*.wsl")}, QDir::Files);
    names.append(QString::fromUtf16(MyDictFileName));
    return names;
}

QString SkinDescription(const AppState& app, const QString& skin) {
    return ReadSettingFile(General, QStringLiteral("Description"), NoSkinDescription.toString(),
                           SkinParameterFile(SkinFolderPath(app, skin)));
}

QString SkinPreviewPath(const AppState& app, const QString& skin) {
    const QString path = SkinFilePath(SkinFolderPath(app, skin), QStringLiteral("PreView.bmp"));
    // An empty path tells the caller there is no preview to show.
    return IsOrdinaryFile(path) ? path : QString();
}

// Names are compared ignoring case, so "ALL.wsl" also gets the built-in description. Any other
// list falls back to NoWordListDescription when its file yields none.
QString WordListDescription(const AppState& app, const QString& name) {
    if (name.compare(MyDictFileName, Qt::CaseInsensitive) == 0)
        return MyDictDescription.toString();
    if (name.compare(u"All.wsl", Qt::CaseInsensitive) == 0)
        return AllWordsDescription.toString();
    return ReadWordListDescription(ProgramFilePath(app, QStringLiteral("Dicts/") + name))
        .value_or(NoWordListDescription.toString());
}

GeneralSettings ReadGeneralSettings(const AppState& app) {
    GeneralSettings s;
    s.skinFolder = Read(app, setting::SkinFolder);
    s.dictionaryFile = Read(app, setting::DictionaryFile);
    s.speakSpeed = Read(app, setting::SpeakSpeed);
    s.speakMode = Read(app, setting::SpeakMode);
    s.showAsGroup = Read(app, setting::ShowAsGroup);
    s.groupSize = Read(app, setting::GroupSize);
    s.group = Read(app, setting::Group);
    s.lastPlanGroup = Read(app, setting::LastPlanGroup);
    s.runPlan = Read(app, setting::RunPlan);
    s.alphabetical = ReadListOrder(app) == ListOrder::Alphabetical;
    return s;
}

// The user's own list is found through MyDictPath, not under Dicts.
QString WordListPath(const AppState& app, const QString& name) {
    if (name.compare(MyDictFileName, Qt::CaseInsensitive) == 0)
        return MyDictPath(app);
    return ProgramFilePath(app, QStringLiteral("Dicts/") + name);
}

// Returns true only when a new word list was loaded. A setting that is equal in shown and chosen
// is not written, so its stored value stays as it is. With an empty confirmNewList the list is
// never changed; speech may be null.
bool SaveGeneralSettings(AppState& app, const GeneralSettings& shown, const GeneralSettings& chosen,
                         const std::function<bool()>& confirmNewList, SpeechEngine* speech) {
    bool loaded = false;
    // The list order is written and the list reloaded at once, apart from the batch below.
    if (chosen.alphabetical != shown.alphabetical) {
        Write(app, setting::ListOrder, chosen.alphabetical);
        ReloadInListOrder(app);
    }
    // Compared with the list start-up loads for a missing setting, so that a user who has never
    // chosen a list is not asked to load the one that is loaded already.
    const QString stored = Read(app, setting::DictionaryFile);
    if (chosen.dictionaryFile.compare(stored, Qt::CaseInsensitive) != 0 && confirmNewList &&
        confirmNewList()) {
        const QString path = WordListPath(app, chosen.dictionaryFile);
        // The user's own list is saved before the setting and the loaded list change.
        SaveMyDict(app);
        Write(app, setting::DictionaryFile, chosen.dictionaryFile);
        LoadWordList(app, path);
        loaded = true;
    }
    // The rest in one rewrite of the file.
    SettingsBatch batch(app);
    if (loaded) // the new list starts at its first group; the group size stays the user's
        batch.Set(setting::Group, 1);
    else if (chosen.group != shown.group)
        batch.Set(setting::Group, chosen.group);
    // A group size below 1 is ignored, and the stored size is kept.
    if (chosen.groupSize != shown.groupSize && chosen.groupSize >= 1)
        batch.Set(setting::GroupSize, chosen.groupSize);

    if (chosen.speakSpeed != shown.speakSpeed)
        batch.Set(setting::SpeakSpeed, chosen.speakSpeed);
    if (chosen.speakMode != shown.speakMode)
        batch.Set(setting::SpeakMode, chosen.speakMode);
    // What is being said stops; the engine takes the new voice and speed from the file.
    if (speech && speech->IsSpeaking())
        speech->Stop();

    if (chosen.showAsGroup != shown.showAsGroup)
        batch.Set(setting::ShowAsGroup, chosen.showAsGroup);
    if (chosen.lastPlanGroup != shown.lastPlanGroup)
        batch.Set(setting::LastPlanGroup, chosen.lastPlanGroup);
    if (chosen.runPlan != shown.runPlan)
        batch.Set(setting::RunPlan, chosen.runPlan);
    batch.Write();
    return loaded;
}

} // namespace lexarion
