#pragma once

// The settings store: every setting is read from its settings file as it stands on disk, held in
// memory and parsed again only when the file changed (core/settingsstore.h), and written to the
// file at once.
//
// A user's settings are kept in two files, so that a user's folder that several computers share
// through a sync engine keeps each computer's own. The settings a learner expects on every
// computer (setting::SharedSettings) are kept in users/<user>/config.ini; every other one in this
// computer's users/<user>/config-<computer id>.ini. That file is read first; a key it does not
// hold is read from config.ini, where earlier versions kept every setting, so that a user's
// settings carry over to a new version and to a new computer. A key it holds with nothing after
// "=" is this computer's own choice of none and is not looked up further.
//
// An empty `file` argument means the logged-in user's settings: the file the key is kept in; the
// caller's variable then holds that full path afterwards.

#include "core/settingkeys.h"
#include "platform/privateprofile.h"

#include <QString>
#include <optional>
#include <vector>

namespace lexarion {

class AppState;

// Appends the path separator unless `path` already ends with it; changes `path` in place and
// returns it. The separator is "/" on this platform; an empty path becomes "/".
QString& AddBackslash(QString& path);
QString AddBackslash(const QString& path);
// The text before the first NUL character, or the whole text.
QString TrimAtNull(const QString& text);

// AddBackslash(program folder) + `relative`, each existing component found whatever its case.
QString ProgramFilePath(const AppState& app, const QString& relative);
// users/<currentUser>/ + `name`, below the program folder.
QString UserFilePath(const AppState& app, const QString& name);
// The user's shared settings file users/<user>/config.ini.
QString UserSettingsFile(const AppState& app);
// "config-<computerId>.ini", and whether `name` is such a name.
QString ComputerSettingsFileName(const QString& computerId);
bool IsComputerSettingsFileName(QStringView name);
// This computer's settings file of the user, users/<user>/config-<id>.ini.
QString ComputerSettingsFile(const AppState& app);
// Whether the key is one of setting::SharedSettings (sections and keys in any case).
bool IsSharedSetting(QStringView section, QStringView key);
// The user's file that `key` of `section` is written to.
QString UserSettingsFileFor(const AppState& app, QStringView section, QStringView key);
QString GlobalSettingsFile(const AppState& app);

// The stored value with trailing blanks removed and cut at a NUL; `defaultValue` unchanged when
// the key is missing or empty, or the file is missing or unreadable. At most 255 bytes.
QString ReadSetting(const AppState& app, const QString& section, const QString& key,
                    const QString& defaultValue, QString& file);
QString ReadSetting(const AppState& app, const QString& section, const QString& key,
                    const QString& defaultValue);

// A failed write is told to the user once per file and cause (core/savelog.h); the value then
// waits in memory, is what ReadSetting gives, and is written with the next save of the file.
void WriteSetting(const AppState& app, const QString& section, const QString& key,
                  const QString& value, QString& file);
void WriteSetting(const AppState& app, const QString& section, const QString& key,
                  const QString& value);

// The key a setting is stored under: "HotKey3" for the third of its family.
QString SettingKeyName(const SettingName& name);

// The rule of each type on a stored text: none is a key missing or present without a value.
bool ParseSetting(const std::optional<QString>& stored, const SwitchSetting& setting);
bool ParseSetting(const std::optional<QString>& stored, const OneSwitchSetting& setting);
qint32 ParseSetting(const std::optional<QString>& stored, const WholeSetting& setting);
double ParseSetting(const std::optional<QString>& stored, const NumberSetting& setting);
std::optional<double> ParseSetting(const std::optional<QString>& stored,
                                   const OptionalNumberSetting& setting);
quint32 ParseSetting(const std::optional<QString>& stored, const ColourSetting& setting);
QString ParseSetting(const std::optional<QString>& stored, const TextSetting& setting);
std::optional<QString> ParseSetting(const std::optional<QString>& stored,
                                    const OptionalTextSetting& setting);
std::optional<KeyCombination> ParseSetting(const std::optional<QString>& stored,
                                           const KeyCombinationSetting& setting);
template <typename Enum>
Enum ParseSetting(const std::optional<QString>& stored, const EnumSetting<Enum>& setting) {
    const qint32 number =
        ParseSetting(stored, WholeSetting{setting.name, qint32(setting.defaultValue)});
    return number >= 0 && number <= qint32(setting.last) ? Enum(number) : setting.defaultValue;
}

namespace detail {
// The stored text of a setting, for Read alone.
std::optional<QString> StoredSettingText(const AppState& app, const SettingName& name);
} // namespace detail

// A setting of the catalogue (core/settingkeys.h), read by the rule of its type from the file
// at the call; a value that could not be written yet is the one in force, as with ReadSetting.
template <typename Setting>
auto Read(const AppState& app, const Setting& setting)
    -> decltype(ParseSetting(std::optional<QString>(), setting)) {
    return ParseSetting(detail::StoredSettingText(app, setting.name), setting);
}

// How each type is written.
QString SettingText(bool on);
QString SettingText(qint64 number);
QString SettingText(double number);
QString SettingText(const std::optional<KeyCombination>& combination);

// The stored form of a combination: key code + 256 × mask ("624" for Ctrl+F1).
int StoredHotKeyValue(KeyCombination combination);
// A stored value read back: its number rounded to a whole number c, then the mask c / 256 and
// the key c mod 256; nothing when the value is empty or not above 0.
std::optional<KeyCombination> ParseStoredHotKey(const QString& value);

// A colour as stored: a colour number (red + 256 × green + 65536 × blue) or, with the top bit
// set, a system colour; none when the number lies beyond 32 bits.
std::optional<quint32> ColourFromSettingText(QStringView text);

// The global settings file (config.ini of the program folder): "LastUser" as stored, an empty
// text for a key present with nothing after "=", none when the file or key is missing.
std::optional<QString> ReadGlobalValue(const AppState& app, const TextSetting& setting);
void WriteGlobalText(const AppState& app, const TextSetting& setting, const QString& value);

// A set of changes to the user's settings, written in one atomic rewrite of each file the keys
// are kept in: each file ends exactly as after the writes one by one, in the order they were set,
// but is replaced (and flushed) once. Nothing is written before Write(), and nothing at all when
// no change was set.
class SettingsBatch {
public:
    // The logged-in user's settings files.
    explicit SettingsBatch(const AppState& app);

    SettingsBatch& Set(const SwitchSetting& setting, bool on);
    SettingsBatch& Set(const OneSwitchSetting& setting, bool on);
    SettingsBatch& Set(const WholeSetting& setting, qint64 number);
    SettingsBatch& Set(const NumberSetting& setting, double number);
    SettingsBatch& Set(const OptionalNumberSetting& setting, double number);
    SettingsBatch& Set(const ColourSetting& setting, quint32 colour);
    SettingsBatch& Set(const TextSetting& setting, const QString& text);
    SettingsBatch& Set(const OptionalTextSetting& setting, const QString& text);
    SettingsBatch& Set(const KeyCombinationSetting& setting,
                       const std::optional<KeyCombination>& combination);
    template <typename Enum> SettingsBatch& Set(const EnumSetting<Enum>& setting, Enum value) {
        return Put(setting.name, SettingText(qint64(value)));
    }

    // The change only when the setting does not already read as `value`: a dialog closed with
    // OK stores only what the user changed, and a user without settings keeps the program's
    // defaults.
    template <typename Setting, typename Value>
    SettingsBatch& Changed(const Setting& setting, const Value& value) {
        return Read(*app_, setting) == value ? *this : Set(setting, value);
    }

    bool IsEmpty() const { return shared_.empty() && own_.empty(); }
    // False, with the file as it was, when a file could not be written. The set is emptied.
    bool Write();

private:
    SettingsBatch& Put(const SettingName& name, const QString& text);

    const AppState* app_;
    std::vector<ProfileWrite> shared_; // for config.ini
    std::vector<ProfileWrite> own_;    // for this computer's file
};

// One setting written at once (a batch of one).
template <typename Setting, typename Value>
bool Write(const AppState& app, const Setting& setting, const Value& value) {
    return SettingsBatch(app).Set(setting, value).Write();
}

// The same read on a file named directly, for the files outside the user's folder (the global
// settings file, a skin's parameter file). The file is parsed once and again only when it
// changed on disk (NamedFileValues).
QString ReadSettingFile(const QString& section, const QString& key, const QString& defaultValue,
                        const QString& file);

} // namespace lexarion
