#pragma once

// A temporary program folder with the user "Alice" logged in: her folder below users/ exists
// and the application object works over the folder.

#include "core/appstate.h"
#include "core/settings.h"
#include "platform/computerid.h"
#include "support/tempprogramfolder.h"

namespace lexarion::testing {

struct UserFixture {
    TempProgramFolder folder;
    AppState app{folder.Path()};

    UserFixture() {
        app.currentUser = "Alice";
        folder.MakeFolder("users/Alice");
    }
};

// The file, relative to the program folder, that `user`'s key of `section` is written to on this
// computer: users/<user>/config.ini for a setting every computer shares, else this computer's
// users/<user>/config-<id>.ini.
inline QString SettingsFileOf(const QString& user, QStringView section, QStringView key) {
    return QStringLiteral("users/") + user + u'/' +
           (IsSharedSetting(section, key) ? QStringLiteral("config.ini")
                                          : ComputerSettingsFileName(ComputerId()));
}
template <typename Setting> QString SettingsFileOf(const QString& user, const Setting& setting) {
    return SettingsFileOf(user, setting.name.section, SettingKeyName(setting.name));
}

// What `user`'s settings files on this computer hold, the shared file's bytes and then the
// computer's own: equal before and after, nothing was written.
inline QByteArray AllSettingsOf(const TempProgramFolder& folder, const QString& user) {
    const QString shared = QStringLiteral("users/") + user + QStringLiteral("/config.ini");
    const QString own = SettingsFileOf(user, u"General", u"Group");
    return (folder.Exists(shared) ? folder.Read(shared) : QByteArray("(none)")) + "\n---\n" +
           (folder.Exists(own) ? folder.Read(own) : QByteArray("(none)"));
}

// A setting's text as a hand edit leaves it in the user's file, whatever its type.
template <typename Setting>
void HandEdit(const AppState& app, const Setting& setting, const QString& text) {
    WriteSetting(app, setting.name.section.toString(), SettingKeyName(setting.name), text);
}

// A setting's text as it stands in the user's file, empty when missing.
template <typename Setting> QString StoredText(const AppState& app, const Setting& setting) {
    return ReadSetting(app, setting.name.section.toString(), SettingKeyName(setting.name),
                       QString());
}

} // namespace lexarion::testing
