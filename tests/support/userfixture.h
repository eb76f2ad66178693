#pragma once

// A temporary program folder with the user "Alice" logged in: her folder below users/ exists
// and the application object works over the folder.

#include "core/appstate.h"
#include "core/settings.h"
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
