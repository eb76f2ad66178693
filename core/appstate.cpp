/*
 * Builds the program state with this computer's id and a fresh save log and settings store of its
 * own, and shows the program's messages through whichever presenter the windows or a test
 * installed.
 */
#include "core/appstate.h"

#include "core/dialogguard.h"
#include "core/savelog.h"
#include "core/settingsstore.h"
#include "platform/computerid.h"

namespace lexarion {

AppState::AppState(QString programFolder)
    : computerId(ComputerId()), saveLog(std::make_shared<SaveLog>()),
      settingsStore(std::make_shared<SettingsStore>()), programFolder_(std::move(programFolder)) {}

void ShowProgramMessage(AppState& app, const QString& text, const QString& title,
                        MessageIcon icon) {
    DialogGuard guard(app);
    // Without a presenter the message is dropped silently, while the guard still covers the call.
    if (MessagePresenter* presenter = app.Presenter())
        presenter->ShowMessage(text, title, icon);
}

} // namespace lexarion
