#pragma once

// The selection lookup as a service of the session: the lookup files, loaded at the first
// lookup (or ahead of it when the key is in use) and kept to the end of the program; the
// system-wide key; and the pop-up that shows the selected word's entry, made at the first lookup
// (or, with the key in use, ahead of it) and kept hidden between lookups.

#include "tools/wordlookup.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace lexarion {

class AppState;
class HotKeys;
class LookupPopup;
class SelectionLookupKey;
class WindowHooks;

class SelectionService : public QObject {
    Q_OBJECT
public:
    SelectionService(AppState& app, WindowHooks* hooks, QObject* parent = nullptr);
    ~SelectionService() override;

    // The key registered with `system`, from now to the end; with the key in use the files are
    // loaded and the pop-up made once start-up is done, so that even the first press answers at
    // once.
    void Start(HotKeys& system);
    // The key is off while `dialog` (where the keys are chosen) is there, and takes the stored
    // one when it goes.
    void PauseKeyWhile(QObject* dialog);
    // The pop-up with the entry of the selected text, at the pointer.
    void LookUp();
    // The files every lookup window shares.
    LookupFilesCache& Files() { return files_; }
    // The pop-up goes and the files are released (the end of the program).
    void Release();

signals:
    // The key was pressed.
    void KeyPressed();
    // The pop-up asks for the lookup window on `word`.
    void OpenLookupRequested(const QString& word);

private:
    LookupPopup& Popup();

    AppState& app_;
    WindowHooks* hooks_;
    LookupFilesCache files_;
    // Registered with the system's hot keys, so released before them.
    std::unique_ptr<SelectionLookupKey> key_;
    QPointer<LookupPopup> popup_;
};

} // namespace lexarion
