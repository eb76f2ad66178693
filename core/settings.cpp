#include "core/settings.h"

#include "core/appstate.h"
#include "core/savelog.h"
#include "platform/numbertext.h"
#include "platform/privateprofile.h"
#include "platform/textfile.h"

#include <utility>

namespace lexarion {

QString& AddBackslash(QString& path) {
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString AddBackslash(const QString& path) {
    QString copy = path;
    return AddBackslash(copy);
}

QString TrimAtNull(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

QString ProgramFilePath(const AppState& app, const QString& relative) {
    return ResolveCaseInsensitive(AddBackslash(app.ProgramFolder()), relative);
}

QString UserFilePath(const AppState& app, const QString& name) {
    return ProgramFilePath(app, QStringLiteral("users/") + app.currentUser + u'/' + name);
}

QString UserSettingsFile(const AppState& app) {
    return UserFilePath(app, QStringLiteral("config.ini"));
}

QString GlobalSettingsFile(const AppState& app) {
    return ProgramFilePath(app, QStringLiteral("config.ini"));
}

QString ReadSettingFile(const QString& section, const QString& key, const QString& defaultValue,
                        const QString& file) {
    QString value = GetPrivateProfileString(section, key, defaultValue, file);
    if (value.isEmpty())
        return defaultValue; // an empty value is read as zero characters: the default applies
    while (!value.isEmpty() && value.back() == u' ')
        value.chop(1);
    return TrimAtNull(value);
}

QString ReadSetting(const AppState& app, const QString& section, const QString& key,
                    const QString& defaultValue, QString& file) {
    if (file.isEmpty())
        file = UserSettingsFile(app);
    // A value that could not be written yet is the one in force.
    if (const std::optional<QString> pending = app.saveLog->Pending(file, section, key))
        return pending->isEmpty() ? defaultValue : *pending;
    // Settings behind a link out of the user's folder are another's: read as none (the start-up
    // tells the user, TellUnreadSettings).
    if (LeadsOutOfUserFolder(app, file))
        return defaultValue;
    return ReadSettingFile(section, key, defaultValue, file);
}

QString ReadSetting(const AppState& app, const QString& section, const QString& key,
                    const QString& defaultValue) {
    QString file;
    return ReadSetting(app, section, key, defaultValue, file);
}

namespace {

// Writes `writes` into `file` in one rewrite. What an earlier save of this file could not write
// goes in first; a failure is told once and every value waits in memory for the next save.
bool WriteSettingsFile(const AppState& app, const QString& file,
                       const std::vector<ProfileWrite>& writes) {
    std::vector<ProfileWrite> all;
    for (const SaveLog::PendingSetting& pending : app.saveLog->TakePending(file))
        all.push_back({pending.section, pending.key, pending.value});
    all.insert(all.end(), writes.begin(), writes.end());
    const SaveFault fault = WritePrivateProfileStrings(all, file, SaveFolderFor(app, file));
    if (fault != SaveFault::None)
        for (const ProfileWrite& write : all)
            app.saveLog->AddPending({file, write.section, write.key, write.value});
    return ReportSave(app, file, fault, u"设置");
}

} // namespace

void WriteSetting(const AppState& app, const QString& section, const QString& key,
                  const QString& value, QString& file) {
    if (file.isEmpty())
        file = UserSettingsFile(app);
    WriteSettingsFile(app, file, {{section, key, value}});
}

void WriteSetting(const AppState& app, const QString& section, const QString& key,
                  const QString& value) {
    QString file;
    WriteSetting(app, section, key, value, file);
}

QString ReadSetting(const AppState& app, const SettingKey& key) {
    Q_ASSERT(!key.sitesDiffer);
    return ReadSetting(app, key.section.toString(), key.key.toString(),
                       key.defaultValue.toString());
}

QString ReadSetting(const AppState& app, const SettingKey& key, const QString& siteDefault) {
    Q_ASSERT(key.sitesDiffer);
    return ReadSetting(app, key.section.toString(), key.key.toString(), siteDefault);
}

QString ReadSetting(const AppState& app, const NumberedSettingKey& key, int number) {
    return ReadSetting(app, key.section.toString(), key.prefix.toString() + QString::number(number),
                       key.defaultValue.toString());
}

void WriteSetting(const AppState& app, const SettingKey& key, const QString& value) {
    WriteSetting(app, key.section.toString(), key.key.toString(), value);
}

void WriteSetting(const AppState& app, const NumberedSettingKey& key, int number,
                  const QString& value) {
    WriteSetting(app, key.section.toString(), key.prefix.toString() + QString::number(number),
                 value);
}

namespace {

QString KeyText(const AppState& app, const SettingKey& key, QStringView siteDefault) {
    return ReadSetting(app, key, siteDefault.toString());
}

} // namespace

bool ReadSwitch(const AppState& app, const SettingKey& key) {
    return ReadNumber(app, key) != 0;
}

bool ReadSwitch(const AppState& app, const SettingKey& key, QStringView siteDefault) {
    return ReadNumber(app, key, siteDefault) != 0;
}

double ReadNumber(const AppState& app, const SettingKey& key) {
    return NumberValue(ReadSetting(app, key));
}

double ReadNumber(const AppState& app, const SettingKey& key, QStringView siteDefault) {
    return NumberValue(KeyText(app, key, siteDefault));
}

double ReadNumber(const AppState& app, const NumberedSettingKey& key, int number) {
    return NumberValue(ReadSetting(app, key, number));
}

std::optional<qint32> ReadWholeNumber(const AppState& app, const SettingKey& key) {
    return TextToInt32(ReadSetting(app, key));
}

std::optional<qint32> ReadWholeNumber(const AppState& app, const NumberedSettingKey& key,
                                      int number) {
    return TextToInt32(ReadSetting(app, key, number));
}

std::optional<quint32> ColourFromSettingText(QStringView text) {
    const double value = NumberValue(text);
    if (!(value >= -2147483648.0 && value <= 4294967295.0)) // also a NaN
        return std::nullopt;
    return quint32(qint64(value));
}

std::optional<quint32> ReadColour(const AppState& app, const SettingKey& key) {
    return ColourFromSettingText(ReadSetting(app, key));
}

std::optional<quint32> ReadColour(const AppState& app, const SettingKey& key,
                                  QStringView siteDefault) {
    return ColourFromSettingText(KeyText(app, key, siteDefault));
}

QString ReadText(const AppState& app, const SettingKey& key) {
    return ReadSetting(app, key);
}

QString ReadText(const AppState& app, const NumberedSettingKey& key, int number) {
    return ReadSetting(app, key, number);
}

QString SwitchText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString WholeNumberText(qint64 value) {
    return QString::number(value);
}

QString NumberText(double value) {
    return QString::number(value);
}

void WriteSwitch(const AppState& app, const SettingKey& key, bool on) {
    WriteSetting(app, key, SwitchText(on));
}

void WriteWholeNumber(const AppState& app, const SettingKey& key, qint64 value) {
    WriteSetting(app, key, WholeNumberText(value));
}

void WriteNumber(const AppState& app, const SettingKey& key, double value) {
    WriteSetting(app, key, NumberText(value));
}

void WriteText(const AppState& app, const SettingKey& key, const QString& value) {
    WriteSetting(app, key, value);
}

std::optional<QString> ReadGlobalValue(const AppState& app, const SettingKey& key) {
    return GetPrivateProfileValue(key.section.toString(), key.key.toString(),
                                  GlobalSettingsFile(app));
}

void WriteGlobalText(const AppState& app, const SettingKey& key, const QString& value) {
    QString file = GlobalSettingsFile(app);
    WriteSetting(app, key.section.toString(), key.key.toString(), value, file);
}

void WriteText(const AppState& app, const NumberedSettingKey& key, int number,
               const QString& value) {
    WriteSetting(app, key, number, value);
}

bool SettingReadsAs(const QString& stored, const QString& value) {
    const auto numeric = [](const QString& text) {
        return IsNumericText(text.endsWith(u'&') ? text.chopped(1) : text);
    };
    return stored == value ||
           (numeric(stored) && numeric(value) && NumberValue(stored) == NumberValue(value));
}

void WriteChangedSetting(const AppState& app, const SettingKey& key, const QString& value) {
    if (!SettingReadsAs(ReadSetting(app, key), value))
        WriteSetting(app, key, value);
}

void WriteChangedSetting(const AppState& app, const NumberedSettingKey& key, int number,
                         const QString& value) {
    if (!SettingReadsAs(ReadSetting(app, key, number), value))
        WriteSetting(app, key, number, value);
}

SettingsBatch::SettingsBatch(const AppState& app) : app_(&app), file_(UserSettingsFile(app)) {}

SettingsBatch& SettingsBatch::Changed(const SettingKey& key, const QString& value) {
    return SettingReadsAs(ReadSetting(*app_, key), value) ? *this : Text(key, value);
}

SettingsBatch& SettingsBatch::Changed(const NumberedSettingKey& key, int number,
                                      const QString& value) {
    return SettingReadsAs(ReadSetting(*app_, key, number), value) ? *this
                                                                  : Text(key, number, value);
}

SettingsBatch& SettingsBatch::Text(const SettingKey& key, const QString& value) {
    writes_.push_back({key.section.toString(), key.key.toString(), value});
    return *this;
}

SettingsBatch& SettingsBatch::Text(const NumberedSettingKey& key, int number,
                                   const QString& value) {
    writes_.push_back(
        {key.section.toString(), key.prefix.toString() + QString::number(number), value});
    return *this;
}

bool SettingsBatch::Write() {
    if (writes_.empty())
        return true;
    return WriteSettingsFile(*app_, file_, std::exchange(writes_, {}));
}

} // namespace lexarion
