#pragma once

// The settings store: every setting is read from and written to a settings file at each use,
// nothing is cached. An empty `file` argument means the logged-in user's settings file
// users/<user>/config.ini; the caller's variable then holds that full path afterwards.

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
QString UserSettingsFile(const AppState& app);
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

// A setting of the catalogue (core/settingkeys.h) with the default its readers agree on.
QString ReadSetting(const AppState& app, const SettingKey& key);
// The same with this reader's own default, for the keys whose readers differ.
QString ReadSetting(const AppState& app, const SettingKey& key, const QString& siteDefault);
QString ReadSetting(const AppState& app, const NumberedSettingKey& key, int number);
void WriteSetting(const AppState& app, const SettingKey& key, const QString& value);
void WriteSetting(const AppState& app, const NumberedSettingKey& key, int number,
                  const QString& value);

// Typed reads of a catalogue key, each from the file at the call like ReadSetting. The stored
// text (or the key's default) is read as a number by NumberValue: a text without a number is 0.
// A key whose readers differ takes the reader's own default as text, as ReadSetting does.
//
// A switch is on when its number is not 0.
bool ReadSwitch(const AppState& app, const SettingKey& key);
bool ReadSwitch(const AppState& app, const SettingKey& key, QStringView siteDefault);
// The number as it stands (fractions kept).
double ReadNumber(const AppState& app, const SettingKey& key);
double ReadNumber(const AppState& app, const SettingKey& key, QStringView siteDefault);
double ReadNumber(const AppState& app, const NumberedSettingKey& key, int number);
// A whole number: the stored text when it is one number as a whole (blanks round it allowed),
// rounded half to even, that fits 32 bits; none otherwise ("3 apples" is none, not 3).
std::optional<qint32> ReadWholeNumber(const AppState& app, const SettingKey& key);
std::optional<qint32> ReadWholeNumber(const AppState& app, const NumberedSettingKey& key,
                                      int number);
// A colour as stored: a colour number (red + 256 × green + 65536 × blue) or, with the top bit
// set, a system colour; none when the number lies beyond 32 bits.
std::optional<quint32> ReadColour(const AppState& app, const SettingKey& key);
std::optional<quint32> ReadColour(const AppState& app, const SettingKey& key,
                                  QStringView siteDefault);
std::optional<quint32> ColourFromSettingText(QStringView text);
// The text itself: ReadSetting.
QString ReadText(const AppState& app, const SettingKey& key);
QString ReadText(const AppState& app, const NumberedSettingKey& key, int number);

// How each type is written.
QString SwitchText(bool on);
QString WholeNumberText(qint64 value);
QString NumberText(double value);

void WriteSwitch(const AppState& app, const SettingKey& key, bool on);
void WriteWholeNumber(const AppState& app, const SettingKey& key, qint64 value);
void WriteNumber(const AppState& app, const SettingKey& key, double value);
void WriteText(const AppState& app, const SettingKey& key, const QString& value);
void WriteText(const AppState& app, const NumberedSettingKey& key, int number,
               const QString& value);

// Whether a stored text reads as `value`: the same text, or the same number (a hexadecimal
// colour may close with "&", as in "&H80000001&").
bool SettingReadsAs(const QString& stored, const QString& value);
// Writes `value` unless the setting already reads as it (the default for a missing key): a
// dialog closed with OK stores only what the user changed, and a user without settings keeps
// the program's defaults.
void WriteChangedSetting(const AppState& app, const SettingKey& key, const QString& value);
void WriteChangedSetting(const AppState& app, const NumberedSettingKey& key, int number,
                         const QString& value);

// A key of the global settings file (config.ini of the program folder) as stored: an empty text
// for a key present with nothing after "=", none when the file or key is missing.
std::optional<QString> ReadGlobalValue(const AppState& app, const SettingKey& key);
void WriteGlobalText(const AppState& app, const SettingKey& key, const QString& value);

// A set of changes to one settings file, written in one atomic rewrite: the file ends exactly as
// after the writes one by one, in the order they were set, but is replaced (and flushed) once.
// Nothing is written before Write(), and nothing at all when no change was set.
class SettingsBatch {
public:
    // The logged-in user's settings file.
    explicit SettingsBatch(const AppState& app);

    SettingsBatch& Text(const SettingKey& key, const QString& value);
    SettingsBatch& Text(const NumberedSettingKey& key, int number, const QString& value);
    // The change only when the setting does not already read as `value` (WriteChangedSetting).
    SettingsBatch& Changed(const SettingKey& key, const QString& value);
    SettingsBatch& Changed(const NumberedSettingKey& key, int number, const QString& value);
    SettingsBatch& Switch(const SettingKey& key, bool on) { return Text(key, SwitchText(on)); }
    SettingsBatch& WholeNumber(const SettingKey& key, qint64 value) {
        return Text(key, WholeNumberText(value));
    }
    SettingsBatch& Number(const SettingKey& key, double value) {
        return Text(key, NumberText(value));
    }

    bool IsEmpty() const { return writes_.empty(); }
    // False, with the file as it was, when it could not be written. The set is emptied.
    bool Write();

private:
    const AppState* app_;
    QString file_;
    std::vector<ProfileWrite> writes_;
};

// The same read on a file named directly, for the files outside the user's folder (the global
// settings file, a skin's parameter file).
QString ReadSettingFile(const QString& section, const QString& key, const QString& defaultValue,
                        const QString& file);

} // namespace lexarion
