/*
 * Works out where each setting lives and reads and writes settings as typed values. There are
 * three files: the global config.ini in the program folder, the user's shared config.ini, and the
 * computer's own config-<id>.ini in the user's folder. A read tries, in order, a value still
 * waiting in the SaveLog, then the computer's file, then the user's shared file. It then turns the
 * text found into a typed value, falling back to the setting's default. A write takes the values
 * waiting from an earlier failed save, adds the new ones and rewrites the whole file at once.
 * SettingsBatch gathers typed values and sends each one to the shared or the computer's file by
 * its name, writing each file once.
 */
#include "core/settings.h"

#include "core/appstate.h"
#include "core/savelog.h"
#include "core/settingsstore.h"
#include "platform/numbertext.h"
#include "platform/privateprofile.h"
#include "platform/textfile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace lexarion {

// Appends '/' only when the path lacks one. The string is edited in place and returned, so an
// empty path becomes "/".
QString& AddBackslash(QString& path) {
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString AddBackslash(const QString& path) {
    QString copy = path;
    return AddBackslash(copy);
}

// Keeps only the text before the first NUL character: "ab\0cd" becomes "ab", and text without a
// NUL comes back whole.
QString TrimAtNull(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

// Joins `relative` onto the program folder and lets ResolveCaseInsensitive resolve the letter case
// of the result.
QString ProgramFilePath(const AppState& app, const QString& relative) {
    return ResolveCaseInsensitive(AddBackslash(app.ProgramFolder()), relative);
}

// The path "users/<current user>/<name>" under the program folder.
QString UserFilePath(const AppState& app, const QString& name) {
    return ProgramFilePath(app, QStringLiteral("users/") + app.currentUser + u'/' + name);
}

QString UserSettingsFile(const AppState& app) {
    return UserFilePath(app, QStringLiteral("config.ini"));
}

QString ComputerSettingsFileName(const QString& computerId) {
    return QStringLiteral("config-") + computerId + QStringLiteral(".ini");
}

// The limit of 11 is the length of "config-" plus ".ini", so at least one character of computer id
// is required. "config-A.ini" matches, "config-.ini" does not; letter case is ignored.
bool IsComputerSettingsFileName(QStringView name) {
    return name.size() > 11 && name.startsWith(u"config-", Qt::CaseInsensitive) &&
           name.endsWith(u".ini", Qt::CaseInsensitive);
}

QString ComputerSettingsFile(const AppState& app) {
    return UserFilePath(app, ComputerSettingsFileName(app.computerId));
}

// Compares the section and the full key name, with any family number appended, against each entry
// of SharedSettings, ignoring letter case.
bool IsSharedSetting(QStringView section, QStringView key) {
    return std::ranges::any_of(setting::SharedSettings, [&](const SettingName& name) {
        return name.section.compare(section, Qt::CaseInsensitive) == 0 &&
               QStringView(SettingKeyName(name)).compare(key, Qt::CaseInsensitive) == 0;
    });
}

QString UserSettingsFileFor(const AppState& app, QStringView section, QStringView key) {
    return IsSharedSetting(section, key) ? UserSettingsFile(app) : ComputerSettingsFile(app);
}

QString GlobalSettingsFile(const AppState& app) {
    return ProgramFilePath(app, QStringLiteral("config.ini"));
}

namespace {

// The read of a value found in a file (none: missing) as every setting is read.
QString FinishedSetting(const std::optional<QString>& found, const QString& defaultValue) {
    // Called only for a value that was found. A value empty from the start gives the default.
    // Otherwise trailing spaces are dropped first and the text is cut at a NUL after that, so "ab
    // \0x" reads as "ab ".
    QString value = ProfileString(found, defaultValue);
    if (value.isEmpty())
        return defaultValue; // an empty value is read as zero characters: the default applies
    while (!value.isEmpty() && value.back() == u' ')
        value.chop(1);
    return TrimAtNull(value);
}

} // namespace

// Reads through NamedFileValues alone. It does not consult the SaveLog, the link check or the
// settings store, and gives the default when the file or key is missing.
QString ReadSettingFile(const QString& section, const QString& key, const QString& defaultValue,
                        const QString& file) {
    const std::shared_ptr<const ProfileValues> values = NamedFileValues(file);
    return FinishedSetting(values ? values->Value(section, key) : std::nullopt, defaultValue);
}

namespace {

// The read of `key` in `file`; none when the file does not hold it.
std::optional<QString> ReadIn(const AppState& app, const QString& file, const QString& section,
                              const QString& key, const QString& defaultValue) {
    // A value that could not be written yet is the one in force.
    if (const std::optional<QString> pending = app.saveLog->Pending(file, section, key))
        return pending->isEmpty() ? defaultValue : *pending;
    // Settings behind a link out of the user's folder are another's: read as none (the start-up
    // tells the user, TellUnreadSettings).
    if (LeadsOutOfUserFolder(app, file))
        return std::nullopt;
    const std::shared_ptr<const ProfileValues> values = app.settingsStore->Values(file);
    const std::optional<QString> found = values ? values->Value(section, key) : std::nullopt;
    // A missing key must stay none so that ReadSetting can fall back to the shared file. A key
    // present but empty goes through FinishedSetting and reads as the default.
    if (!found)
        return std::nullopt;
    return FinishedSetting(found, defaultValue);
}

} // namespace

// With `file` given, only that file is read. Otherwise `file` is set to the file this key is
// written into and handed back to the caller. It stays the computer's file even when the value
// came from the shared fallback, so passing it on to WriteSetting writes the computer's file.
QString ReadSetting(const AppState& app, const QString& section, const QString& key,
                    const QString& defaultValue, QString& file) {
    if (!file.isEmpty())
        return ReadIn(app, file, section, key, defaultValue).value_or(defaultValue);
    file = UserSettingsFileFor(app, section, key);
    std::optional<QString> value = ReadIn(app, file, section, key, defaultValue);
    // A key this computer's file does not hold has the value the user's shared file gives it.
    if (!value && !IsSharedSetting(section, key))
        value = ReadIn(app, UserSettingsFile(app), section, key, defaultValue);
    return value.value_or(defaultValue);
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
    // TakePending empties the waiting list for this file. On failure every write is queued again,
    // the new ones with the old, so none is lost.
    std::vector<ProfileWrite> all;
    for (const SaveLog::PendingSetting& pending : app.saveLog->TakePending(file))
        all.push_back({pending.section, pending.key, pending.value});
    // The new writes follow the waiting ones within the same rewrite.
    all.insert(all.end(), writes.begin(), writes.end());
    const SaveFault fault = WritePrivateProfileStrings(all, file, SaveFolderFor(app, file));
    if (fault != SaveFault::None)
        for (const ProfileWrite& write : all)
            app.saveLog->AddPending({file, write.section, write.key, write.value});
    // Written or waiting in memory, the values read otherwise from now on.
    app.settingsStore->Wrote(file);
    // The result is true only when the rewrite succeeded; the user is told at most once per file
    // and cause.
    return ReportSave(app, file, fault, u"设置");
}

} // namespace

// As ReadSetting does, an empty `file` is filled in with the file chosen for the key, so the
// caller learns where the value went.
void WriteSetting(const AppState& app, const QString& section, const QString& key,
                  const QString& value, QString& file) {
    if (file.isEmpty())
        file = UserSettingsFileFor(app, section, key);
    WriteSettingsFile(app, file, {{section, key, value}});
}

void WriteSetting(const AppState& app, const QString& section, const QString& key,
                  const QString& value) {
    QString file;
    WriteSetting(app, section, key, value, file);
}

// A family number is appended to the key: "HotKey" with number 3 becomes "HotKey3", and number -1
// leaves "HotKey".
QString SettingKeyName(const SettingName& name) {
    return name.number < 0 ? name.key.toString()
                           : name.key.toString() + QString::number(name.number);
}

// Reading with an empty default makes a key that is missing or empty come back as empty, which
// becomes none. Every ParseSetting therefore sees none for both cases and applies its own default.
std::optional<QString> detail::StoredSettingText(const AppState& app, const SettingName& name) {
    QString value = ReadSetting(app, name.section.toString(), SettingKeyName(name), QString());
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

namespace {

// The number a stored text holds, none when nothing is stored or the number lies outside
// [min, max] (also a NaN).
std::optional<double> StoredNumber(const std::optional<QString>& stored, double min, double max) {
    if (!stored)
        return std::nullopt;
    const double value = NumberValue(*stored);
    // Written as a negated test so that a NaN, which fails both comparisons, also gives none.
    if (!(value >= min && value <= max))
        return std::nullopt;
    return value;
}

} // namespace

// Any nonzero leading number is on: "2" and "0.5" are on, while "0.0" and "abc" (read as 0) are
// off.
bool ParseSetting(const std::optional<QString>& stored, const SwitchSetting& setting) {
    return stored ? NumberValue(*stored) != 0 : setting.defaultValue;
}

bool ParseSetting(const std::optional<QString>& stored, const OneSwitchSetting& setting) {
    return stored ? NumberValue(*stored) == 1 : setting.defaultValue;
}

// Example with GroupSize, whose range starts at 1: "0.4" rounds to 0, falls below 1 and reads as
// 50. "2.5" rounds half to even to 2; with Floor, "-1.5" becomes -2.
qint32 ParseSetting(const std::optional<QString>& stored, const WholeSetting& setting) {
    if (!stored)
        return setting.defaultValue;
    // Beyond 32 bits a number is held to the end of the range ("1e300" is the largest group,
    // not the first); then the key's bounds apply.
    const double number = NumberValue(*stored);
    const double rounded =
        setting.fraction == Fraction::Floor ? std::floor(number) : RoundHalfEven(number);
    if (std::isnan(rounded))
        return setting.defaultValue;
    // The value is clamped before the cast because converting a double outside the qint32 range is
    // undefined. "1e300" becomes 2147483647 and only then meets the key's bounds.
    const auto whole = qint32(std::clamp(rounded, double(std::numeric_limits<qint32>::min()),
                                         double(std::numeric_limits<qint32>::max())));
    return whole >= setting.min && whole <= setting.max ? whole : setting.defaultValue;
}

// A number outside the key's bounds reads as the default, so a DesiredRetention of "0.5" reads as
// 0.90.
double ParseSetting(const std::optional<QString>& stored, const NumberSetting& setting) {
    return StoredNumber(stored, setting.min, setting.max).value_or(setting.defaultValue);
}

std::optional<double> ParseSetting(const std::optional<QString>& stored,
                                   const OptionalNumberSetting&) {
    return StoredNumber(stored, -std::numeric_limits<double>::max(),
                        std::numeric_limits<double>::max());
}

quint32 ParseSetting(const std::optional<QString>& stored, const ColourSetting& setting) {
    return stored ? ColourFromSettingText(*stored).value_or(setting.defaultValue)
                  : setting.defaultValue;
}

QString ParseSetting(const std::optional<QString>& stored, const TextSetting& setting) {
    return stored ? *stored : setting.defaultValue.toString();
}

std::optional<QString> ParseSetting(const std::optional<QString>& stored,
                                    const OptionalTextSetting&) {
    return stored;
}

std::optional<KeyCombination> ParseSetting(const std::optional<QString>& stored,
                                           const KeyCombinationSetting&) {
    return stored ? ParseStoredHotKey(*stored) : std::nullopt;
}

QString SettingText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString SettingText(qint64 number) {
    return QString::number(number);
}

QString SettingText(double number) {
    return QString::number(number);
}

// No combination is written as "0", the value of an empty KeyCombination, which ParseStoredHotKey
// reads back as none.
QString SettingText(const std::optional<KeyCombination>& combination) {
    return QString::number(StoredHotKeyValue(combination.value_or(KeyCombination{})));
}

namespace {

// A hot key's modifier mask counts in steps of 256 above its key code.
constexpr int ModifierShift = 256;

} // namespace

// Example: key code 65 with modifier mask 2 gives 65 + 256 × 2 = 577.
int StoredHotKeyValue(KeyCombination combination) {
    return combination.keyCode + ModifierShift * combination.shift;
}

// The text is rounded half to even and then split back into its parts. "577" gives key code 577 %
// 256 = 65 and mask 577 / 256 = 2. Zero, a negative number, NaN or anything beyond qint32 gives
// none.
std::optional<KeyCombination> ParseStoredHotKey(const QString& value) {
    if (value.isEmpty())
        return std::nullopt;
    const double c = RoundHalfEven(NumberValue(value));
    // Beyond any key code with every modifier: no combination the program could have stored.
    if (!(c > 0) || c > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    const auto number = qint64(c);
    return KeyCombination{int(number % ModifierShift), int(number / ModifierShift)};
}

// Accepts both signed and unsigned 32-bit numbers. A negative one wraps modulo 2^32 through the
// qint64 cast: "-2147483647" gives 2147483649, which is 0x80000001. Fractions are cut toward zero
// by that cast.
std::optional<quint32> ColourFromSettingText(QStringView text) {
    const double value = NumberValue(text);
    if (!(value >= -2147483648.0 && value <= 4294967295.0)) // also a NaN
        return std::nullopt;
    return quint32(qint64(value));
}

// Reads the global file directly through GetPrivateProfileValue instead of going through ReadIn.
std::optional<QString> ReadGlobalValue(const AppState& app, const TextSetting& setting) {
    return GetPrivateProfileValue(setting.name.section.toString(), SettingKeyName(setting.name),
                                  GlobalSettingsFile(app));
}

// The file is passed explicitly, so the split between the shared and the computer's file never
// applies to a global setting.
void WriteGlobalText(const AppState& app, const TextSetting& setting, const QString& value) {
    QString file = GlobalSettingsFile(app);
    WriteSetting(app, setting.name.section.toString(), SettingKeyName(setting.name), value, file);
}

SettingsBatch::SettingsBatch(const AppState& app) : app_(&app) {}

// The list a value joins is decided by its section and full key name, so each numbered member of a
// family is routed on its own name.
SettingsBatch& SettingsBatch::Put(const SettingName& name, const QString& text) {
    const QString key = SettingKeyName(name);
    (IsSharedSetting(name.section, key) ? shared_ : own_)
        .push_back({name.section.toString(), key, text});
    return *this;
}

SettingsBatch& SettingsBatch::Set(const SwitchSetting& setting, bool on) {
    return Put(setting.name, SettingText(on));
}

SettingsBatch& SettingsBatch::Set(const OneSwitchSetting& setting, bool on) {
    return Put(setting.name, SettingText(on));
}

SettingsBatch& SettingsBatch::Set(const WholeSetting& setting, qint64 number) {
    return Put(setting.name, SettingText(number));
}

SettingsBatch& SettingsBatch::Set(const NumberSetting& setting, double number) {
    return Put(setting.name, SettingText(number));
}

SettingsBatch& SettingsBatch::Set(const OptionalNumberSetting& setting, double number) {
    return Put(setting.name, SettingText(number));
}

// The colour is widened to qint64 so that a system colour such as 0x80000001 is written as
// 2147483649, never as a negative number.
SettingsBatch& SettingsBatch::Set(const ColourSetting& setting, quint32 colour) {
    return Put(setting.name, SettingText(qint64(colour)));
}

SettingsBatch& SettingsBatch::Set(const TextSetting& setting, const QString& text) {
    return Put(setting.name, text);
}

SettingsBatch& SettingsBatch::Set(const OptionalTextSetting& setting, const QString& text) {
    return Put(setting.name, text);
}

SettingsBatch& SettingsBatch::Set(const KeyCombinationSetting& setting,
                                  const std::optional<KeyCombination>& combination) {
    return Put(setting.name, SettingText(combination));
}

// Each non-empty list is written in one rewrite of its file and emptied through std::exchange, so
// the batch can be used again. The computer's file is written even when the shared one failed,
// because the write call comes before `&& written`. The result is false when either write fails.
bool SettingsBatch::Write() {
    bool written = true;
    if (!shared_.empty())
        written = WriteSettingsFile(*app_, UserSettingsFile(*app_), std::exchange(shared_, {}));
    if (!own_.empty())
        written = WriteSettingsFile(*app_, ComputerSettingsFile(*app_), std::exchange(own_, {})) &&
                  written;
    return written;
}

} // namespace lexarion
