/*
 * Gives the settings dialog access to the word window's hot keys and the tray menu. Each call
 * fetches its target afresh through a stored function, and does nothing when either the function
 * or its result is null.
 */
#include "app/ui/wordwindowsettings.h"

#include "app/ui/iconform.h"
#include "memorize/ui/rememberform.h"

#include <QMenu>

namespace lexarion {

namespace {

// Runs `step` on the open word window; nothing when none is open.
template <typename Step>
void OnWordWindow(const std::function<RememberForm*()>& wordWindow, Step step) {
    if (RememberForm* form = wordWindow ? wordWindow() : nullptr)
        step(*form);
}

} // namespace

void WordWindowSettings::RegAllHotKey() {
    OnWordWindow(wordWindow_, [](RememberForm& form) { form.RegAllHotKey(); });
}
void WordWindowSettings::UnRegAllHotKey() {
    OnWordWindow(wordWindow_, [](RememberForm& form) { form.UnRegAllHotKey(); });
}

QString WordWindowSettings::HotKeyLimitation() const {
    const RememberForm* form = wordWindow_ ? wordWindow_() : nullptr;
    // With no word window open, this returns an empty string.
    return form ? form->HotKeySlot().Limitation() : QString();
}

void WordWindowSettings::WatchHotKeyLimitation(QObject* context, std::function<void()> changed) {
    // With no word window open, nothing is watched, and a window opened later is not watched
    // either.
    if (const RememberForm* form = wordWindow_ ? wordWindow_() : nullptr)
        form->HotKeySlot().WatchLimitation(context, std::move(changed));
}

void WordWindowSettings::SetTrayMenuEnabled(bool enabled) {
    // Enables or disables the tray icon's main menu as a whole.
    if (IconForm* icon = icon_ ? icon_() : nullptr)
        icon->MainMenu()->setEnabled(enabled);
}

} // namespace lexarion
