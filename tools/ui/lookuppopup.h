#pragma once

// "查词": the small pop-up that answers a hot key with the entry of the text selected in any
// program. It opens near the mouse pointer with the word, its pronunciation, its explanation and
// what the lookup window shows below it (the base word of a form, marks, forms), and closes on
// Esc or when the pointer leaves it. Its buttons speak the word, add it to the new-word book and
// open the lookup window on it. It takes the lookup files from the program's cache, so that only
// the first lookup loads them.
//
// SelectionLookupKey is the hot key itself: registered for an object of its own while the
// program runs, so that it works whichever window is open.

#include "tools/wordlookup.h"

#include <QObject>
#include <QWidget>

class QLabel;
class QTextBrowser;
class QUrl;

namespace lexarion {

class AppState;
class ButtonXP;
class HotKeys;
class SkinnedWindow;
class WindowHooks;

inline constexpr auto LookupPopupTitle = u"查词";
inline constexpr auto NothingSelectedText =
    u"没有选中的文字。请先在其他程序中选中一个英文单词，再按查词热键。";

class LookupPopup : public QWidget {
    Q_OBJECT
public:
    LookupPopup(AppState& app, WindowHooks* hooks, LookupFilesCache* cache,
                QWidget* parent = nullptr);
    ~LookupPopup() override;

    // Looks up the keyword of `selectedText` (KeywordOfSelection; the first word when a selected
    // phrase has no entry) and shows the pop-up with `pointer` inside it, near its top-left
    // corner, kept on the screen. False, with the load error shown as the lookup window shows
    // it, when the lookup files cannot be loaded.
    bool ShowFor(const QString& selectedText, QPoint pointer);
    // The skin applied ahead of the first ShowFor, so that it only fills and shows the window.
    void Prepare();

    const WordLookup& Lookup() const { return lookup_; }
    SkinnedWindow& Skin() const { return *skin_; }
    QLabel* WordLabel() const { return wordLabel_; }
    QLabel* PronounceLabel() const { return pronounceLabel_; }
    // The explanation and, below it, the forms and marks; a word link looks that word up here.
    QTextBrowser* ExplanationText() const { return explanationText_; }
    ButtonXP* ReadWordButton() const { return readWordButton_; }
    ButtonXP* AddToMyDictButton() const { return addToMyDictButton_; }
    ButtonXP* OpenLookupButton() const { return openLookupButton_; }

signals:
    // "详细": the lookup window is to open on this word (the keyword when no entry was found).
    void OpenLookupRequested(const QString& word);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void LookUp(const QString& keyword);
    void ShowAnswer();
    void LinkClicked(const QUrl& link);
    void AddToMyDict();
    void PlaceNear(QPoint pointer);

    AppState& app_;
    LookupFilesCache* cache_;
    WordLookup lookup_;
    // Whether the keyword's entry (or its base word's) is shown.
    bool found_ = false;
    bool skinLoaded_ = false;

    SkinnedWindow* skin_;
    QLabel* wordLabel_;
    QLabel* pronounceLabel_;
    QTextBrowser* explanationText_;
    ButtonXP* readWordButton_;
    ButtonXP* addToMyDictButton_;
    ButtonXP* openLookupButton_;
    ButtonXP* closeButton_;
};

// The hot key that looks up the selection: the combination of the hot-key slot
// SelectionLookupSlot, registered (when the hot keys are on) for this object; its press emits
// Pressed.
class SelectionLookupKey : public QObject {
    Q_OBJECT
public:
    SelectionLookupKey(const AppState& app, HotKeys& system, QObject* parent = nullptr);
    ~SelectionLookupKey() override;

    // Releases the key, then registers the stored combination again when "HotKeyEnabled" is 1;
    // true when it is registered now.
    bool Register();
    void Unregister();
    bool Registered() const { return registered_; }

    static constexpr int Id = 1;

signals:
    void Pressed();

protected:
    bool event(QEvent* event) override;

private:
    const AppState& app_;
    HotKeys& system_;
    bool registered_ = false;
};

} // namespace lexarion
