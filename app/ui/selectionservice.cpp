/*
 * Looks up the selected text on a global hot key. Start registers the key and, when registration
 * succeeds, preloads the files and prepares the popup on a later pass of the event loop. LookUp
 * shows the popup for the selection at the cursor, and PauseKeyWhile frees the key until a dialog
 * is destroyed. The popup is made on first use, and its OpenLookupRequested is passed on.
 */
#include "app/ui/selectionservice.h"

#include "core/appstate.h"
#include "tools/selectionlookup.h"
#include "tools/ui/lookuppopup.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

namespace lexarion {

SelectionService::SelectionService(AppState& app, WindowHooks* hooks, QObject* parent)
    : QObject(parent), app_(app), hooks_(hooks) {}

SelectionService::~SelectionService() {
    delete popup_;
}

void SelectionService::Start(HotKeys& system) {
    key_ = std::make_unique<SelectionLookupKey>(app_, system);
    connect(key_.get(), &SelectionLookupKey::Pressed, this, &SelectionService::KeyPressed);
    // When registration fails nothing is preloaded, and the popup is made only when LookUp first
    // asks for it.
    if (key_->Register())
        QTimer::singleShot(0, this, [this] {
            files_.Preload(app_.ProgramFolder());
            Popup().Prepare();
        });
}

LookupPopup& SelectionService::Popup() {
    if (!popup_) {
        popup_ = new LookupPopup(app_, hooks_, &files_);
        connect(popup_, &LookupPopup::OpenLookupRequested, this,
                &SelectionService::OpenLookupRequested);
    }
    return *popup_;
}

void SelectionService::PauseKeyWhile(QObject* dialog) {
    if (!key_)
        return;
    key_->Unregister();
    // The lambda has this service as context, so it does not run once the service is gone.
    connect(dialog, &QObject::destroyed, this, [this] {
        if (key_)
            key_->Register();
    });
}

void SelectionService::LookUp() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    // The primary selection is read only where the clipboard supports one; otherwise
    // ChooseSelectedText gets an empty string beside the clipboard text.
    const QString primary =
        clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
    const QString text = ChooseSelectedText(primary, clipboard->text(QClipboard::Clipboard));
    Popup().ShowFor(text, QCursor::pos());
}

void SelectionService::Release() {
    delete popup_;
    files_.Release();
}

} // namespace lexarion
