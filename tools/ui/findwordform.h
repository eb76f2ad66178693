#pragma once

// "单词速查": the lookup window. The keyword box searches the dictionary (an English keyword)
// or the Chinese index (any other) on every change; the list shows the neighbourhood of the
// word or the words of the index; the fields show the entry found, and the field below them the
// word's forms, marks and phrases, the base word of an inflected form or the suggestions for a
// misspelling, each word a link that looks it up. Each opening is a new window; it takes the
// lookup files from the program's cache when it is given one (they stay loaded between
// openings), else loads them itself and releases them when it closes.
//
// An entry counts as looked up (a LookedUp event of the study log) once the learner settles on
// it: chooses it in the list (the mouse button released on it) or with Enter or a link, speaks,
// copies or adds it, or leaves it on show for LookupSettleMilliseconds. The entries that flash
// by while a word is typed do not count.

#include "tools/wordlookup.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QTextBrowser;
class QTimer;
class QUrl;

namespace lexarion {

class AppState;
class ButtonXP;
class ListBoxXP;
class SkinnedWindow;
class TextBoxXP;
class WindowHooks;

inline constexpr auto LookupLoadError = u"加载速查词库时出错!";

class FindWordForm : public QWidget {
    Q_OBJECT
public:
    FindWordForm(AppState& app, WindowHooks* hooks, QWidget* parent = nullptr);
    ~FindWordForm() override;

    // Where Load() takes the lookup files from; none loads them for this window alone.
    void SetFilesCache(LookupFilesCache* cache) { filesCache_ = cache; }

    // The window's load: the Chinese index, then the dictionary. When either fails the error
    // message is shown, the window closes (and deletes itself) and the result is false. A
    // window kept after it closed (its WA_DeleteOnClose off) loads again for its next opening:
    // it starts as a new window does, nothing typed or listed, in a new native window (so the
    // input method starts afresh too).
    bool Load();
    // `word` in the keyword box and searched, as if typed.
    void LookUp(const QString& word);
    // LookUp for a word whose lookup is counted already (the selection pop-up's 详细): the
    // entry it shows is not counted again.
    void LookUpCounted(const QString& word);

    SkinnedWindow& Skin() const { return *skin_; }
    const WordLookup& Lookup() const { return lookup_; }
    bool LookupBusy() const { return lookupBusy_; }

    TextBoxXP* KeyWordText() const { return keyWordText_; }
    ListBoxXP* ListBoxXP1() const { return listBox_; }
    TextBoxXP* WordText() const { return wordText_; }
    TextBoxXP* PronounceText() const { return pronounceText_; }
    // Several lines: an explanation wraps within the field and scrolls when longer.
    QPlainTextEdit* ExplanationText() const { return explanationText_; }
    // The forms, marks, phrases and suggestions (LookupExtrasHtml); a link looks its word up.
    QTextBrowser* InfoText() const { return infoText_; }
    ButtonXP* ReadWordButton() const { return readWordButton_; }
    ButtonXP* CopyButton() const { return copyButton_; }
    ButtonXP* AddToMyDictButton() const { return addToMyDictButton_; }
    ButtonXP* CloseButton() const { return closeButton_; }

signals:
    // Closed, its files and skin released.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KeyWordChange();
    void KeyWordKeyPress(int& keyAscii);
    void ListItemSelected();
    // A word link of the information field: the word becomes the keyword and is searched.
    void LinkClicked(const QUrl& link);
    void Copy();
    void AddToMyDict();
    // Puts the state of the search on the controls: the list when it was filled anew, its
    // selection, the three fields and the two buttons.
    void ShowLookup();
    void FillList();
    // The explanation field in the colours the skin gave the text boxes.
    void StyleExplanation();
    // Starts the settle timer for an entry that came on show; stops it when none is on show.
    void TimeEntryOnShow();
    // The learner settled on the entry on show: it is reported as looked up, once.
    void SettleEntry();

    AppState& app_;
    LookupFilesCache* filesCache_ = nullptr;
    WordLookup lookup_;
    // Set while the window itself changes the keyword box or the list, so their change and
    // selection reactions do not run again.
    bool lookupBusy_ = false;
    quint64 listFillsShown_ = 0;
    QString shownInfo_;
    QTimer* settleTimer_;
    std::optional<QString> timedEntry_;
    // A mouse button is down on the list, and it selected an item since it went down.
    bool listPressed_ = false;
    bool chosenByPress_ = false;

    SkinnedWindow* skin_;
    TextBoxXP* keyWordText_;
    ListBoxXP* listBox_;
    TextBoxXP* wordText_;
    TextBoxXP* pronounceText_;
    QPlainTextEdit* explanationText_;
    QTextBrowser* infoText_;
    ButtonXP* readWordButton_;
    ButtonXP* copyButton_;
    ButtonXP* addToMyDictButton_;
    ButtonXP* closeButton_;
};

} // namespace lexarion
