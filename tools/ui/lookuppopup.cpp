/*
 * The pop-up answers a selection hot key. ShowFor loads the lookup files through the shared cache,
 * applies the skin once through Prepare, and looks the keyword up. It then fills the labels and
 * explanation in ShowAnswer and moves the window onto the screen near the pointer. LookUp sets
 * found_, which the button handlers read to pick between the entry's word and the raw keyword, and
 * to allow adding to the new-word book. A word link in the explanation runs LookUp and ShowAnswer
 * again in place. SelectionLookupKey registers one system hot key under its fixed Id and turns the
 * hot key's event into Pressed.
 */
#include "tools/ui/lookuppopup.h"

#include "core/appstate.h"
#include "core/hotkeyslots.h"
#include "core/settingkeys.h"
#include "core/settings.h"
#include "core/speech.h"
#include "core/studyevents.h"
#include "platform/hotkeys.h"
#include "platform/numbertext.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/placecontrol.h"
#include "skin/ui/skinnedwindow.h"
#include "skin/ui/windowhooks.h"
#include "tools/selectionlookup.h"
#include "tools/ui/findwordform.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTextBrowser>
#include <algorithm>
#include <initializer_list>

namespace lexarion {

namespace {

// The face the pronunciations are written for, as in the lookup window.
constexpr auto PhoneticFace = u"Kingsoft Phonetic Plain";
// The pointer lies this far inside the pop-up's top-left corner.
constexpr int PointerInset = 12;
// The Chinese words a Chinese selection lists at most.
constexpr int MaxChineseWords = 12;

} // namespace

// Lays out a fixed 360 by 226 client in absolute coordinates, with the four buttons 86 pixels
// apart in a row at y 190; the window flags keep it above other programs' windows.
LookupPopup::LookupPopup(AppState& app, WindowHooks* hooks, LookupFilesCache* cache,
                         QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), app_(app), cache_(cache) {
    setObjectName(QStringLiteral("LookupPopup"));
    setWindowTitle(QString::fromUtf16(LookupPopupTitle));
    auto* client = new QWidget(this);
    client->resize(360, 226);
    // The skin wraps the client here but is only loaded in Prepare, on first use.
    skin_ = new SkinnedWindow(this, client, {}, hooks);

    wordLabel_ = PlaceLabel(client, "WordLabel", QString(), {10, 6, 340, 24});
    QFont bold = wordLabel_->font();
    bold.setBold(true);
    bold.setPixelSize(18);
    wordLabel_->setFont(bold);
    pronounceLabel_ = PlaceLabel(client, "PronounceLabel", QString(), {10, 32, 340, 20});
    QFont phonetic(QString::fromUtf16(PhoneticFace));
    phonetic.setPixelSize(14);
    pronounceLabel_->setFont(phonetic);
    explanationText_ = new QTextBrowser(client);
    explanationText_->setObjectName(QStringLiteral("ExplanationText"));
    explanationText_->setGeometry(10, 56, 340, 124);
    explanationText_->setOpenLinks(false);
    explanationText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    explanationText_->setFocusPolicy(Qt::NoFocus);

    readWordButton_ = PlaceButton(client, "ReadWordButton", QStringLiteral("发音"), {10, 190});
    addToMyDictButton_ =
        PlaceButton(client, "AddToMyDictButton", QStringLiteral("生词本"), {96, 190});
    openLookupButton_ = PlaceButton(client, "OpenLookupButton", QStringLiteral("详细"), {182, 190});
    closeButton_ = PlaceButton(client, "CloseButton", QStringLiteral("关闭"), {268, 190});

    connect(explanationText_, &QTextBrowser::anchorClicked, this, &LookupPopup::LinkClicked);
    connect(readWordButton_, &ButtonXP::Click, this, [this] {
        // Speaks the entry's word (which may be a base word) when an entry was found, otherwise
        // the keyword as selected.
        const QString word = found_ ? lookup_.Display().word : lookup_.Keyword();
        SpeakText(app_.speech, word);
    });
    connect(addToMyDictButton_, &ButtonXP::Click, this, &LookupPopup::AddToMyDict);
    connect(openLookupButton_, &ButtonXP::Click, this, [this] {
        const QString word = found_ ? lookup_.Display().word : lookup_.Keyword();
        // Closed before the signal, so the pop-up is already hidden when the signal is handled.
        close();
        emit OpenLookupRequested(word);
    });
    connect(closeButton_, &ButtonXP::Click, this, &QWidget::close);
}

LookupPopup::~LookupPopup() {
    // skin_ is always created in the constructor, so it can be unloaded here without a check.
    skin_->Unload();
}

bool LookupPopup::ShowFor(const QString& selectedText, QPoint pointer) {
    if (!lookup_.Load(app_.ProgramFolder(), cache_)) {
        // Hidden so that the answer of an earlier lookup is not left on screen next to the error.
        hide();
        ShowProgramMessage(app_, QString::fromUtf16(LookupLoadError), QStringLiteral("错误"),
                           MessageIcon::Error);
        return false;
    }
    // Costs nothing after the first call, because Prepare returns early once skinLoaded_ is set.
    Prepare();
    const QString keyword = KeywordOfSelection(selectedText);
    LookUp(keyword);
    // A selected phrase the dictionary does not hold: its first word.
    if (!found_ && keyword.contains(u' ') && IsAsciiText(keyword))
        LookUp(keyword.section(u' ', 0, 0));
    // ShowAnswer reads the keyword back from lookup_, so after the fallback it shows the first
    // word, e.g. "take" for "take off".
    ShowAnswer();
    // Placed before show, so the window never appears at its previous position; raise and
    // activateWindow give it keyboard focus, so that Esc reaches keyPressEvent.
    PlaceNear(pointer);
    show();
    raise();
    activateWindow();
    return true;
}

void LookupPopup::Prepare() {
    // Repeated calls do nothing: the skin is loaded only once per pop-up.
    if (skinLoaded_)
        return;
    skin_->Load(app_);
    skinLoaded_ = true;
    // The faces of the answer found ahead too: the first layout of a text in a face not used
    // before asks the font configuration for it and for the faces that supply its Chinese and
    // phonetic characters.
    for (const QWidget* field :
         std::initializer_list<const QWidget*>{wordLabel_, pronounceLabel_, explanationText_})
        QFontMetrics(field->font()).horizontalAdvance(QStringLiteral("Word ˈwɜːd 单词，词"));
    // Its window made with the system ahead as well: showing it then only maps it.
    winId();
}

void LookupPopup::LookUp(const QString& keyword) {
    lookup_.KeywordChanged(keyword);
    // A Chinese search leaves the entry fields as they were: only an English one finds an entry.
    found_ = !keyword.isEmpty() && IsAsciiText(keyword) && lookup_.AddEnabled();
    if (found_)
        // A word of the lookup dictionary, which is no word list.
        ReportStudyEvent(app_, StudyEventKind::LookedUp, lookup_.Display().word, QString());
}

void LookupPopup::ShowAnswer() {
    const QString keyword = lookup_.Keyword();
    // The extras are only built for ASCII keywords; a Chinese selection shows none.
    const QString extras =
        IsAsciiText(keyword) ? LookupExtrasHtml(keyword, lookup_.Extras()) : QString();
    QString html;
    if (found_) {
        const LookupDisplay& display = lookup_.Display();
        wordLabel_->setText(display.word);
        // A pronunciation that is only "//" is shown as an empty label.
        pronounceLabel_->setText(display.pronounce == u"//" ? QString() : display.pronounce);
        // Escaped, so the explanation is shown as plain text, not markup.
        html = display.explanation.toHtmlEscaped();
    } else {
        wordLabel_->setText(keyword);
        pronounceLabel_->setText(QString());
        if (keyword.isEmpty()) {
            html = QString::fromUtf16(NothingSelectedText).toHtmlEscaped();
        } else if (!IsAsciiText(keyword) && !lookup_.ListItems().isEmpty()) {
            // A Chinese selection: the English words of the index.
            QStringList links;
            // At most 12 links: an index of 30 words shows its first 12.
            for (const QString& word : lookup_.ListItems().mid(0, MaxChineseWords)) {
                // Target and text are escaped separately; LinkClicked turns the target back into
                // the word with WordOfLookupLink.
                links.append(QStringLiteral("<a href=\"%1\">%2</a>")
                                 .arg(LookupLinkHref(word).toHtmlEscaped(), word.toHtmlEscaped()));
            }
            html = links.join(QStringLiteral(", "));
        } else {
            // Escaped after the keyword is filled in, so any markup characters in the selection
            // show literally.
            html = QString::fromUtf16(NotInDictionaryText).arg(keyword).toHtmlEscaped();
        }
    }
    if (!extras.isEmpty())
        html += QStringLiteral("<br>") + extras;
    explanationText_->setHtml(html);
    addToMyDictButton_->SetEnabled(found_);
    // Speaking and opening need only a keyword, so an unknown or Chinese selection can still be
    // read aloud or opened in the lookup window.
    readWordButton_->SetEnabled(!keyword.isEmpty());
    openLookupButton_->SetEnabled(!keyword.isEmpty());
}

void LookupPopup::LinkClicked(const QUrl& link) {
    const QString word = WordOfLookupLink(link.toString());
    // A link that yields no word leaves the answer as it is.
    if (word.isEmpty())
        return;
    LookUp(word);
    ShowAnswer();
}

void LookupPopup::AddToMyDict() {
    if (!found_)
        return;
    lookup_.AddToNewWordBook(app_); // the book reports the addition
    // Disabled after one addition so a second click cannot add the word again; the next ShowAnswer
    // enables it again when an entry is found.
    addToMyDictButton_->SetEnabled(false);
}

void LookupPopup::PlaceNear(QPoint pointer) {
    // Moves the top-left corner 12 pixels up and left of the pointer, so the pointer lies inside
    // the pop-up.
    QRect place(pointer - QPoint(PointerInset, PointerInset), size());
    // Uses the primary screen when the pointer is on no screen.
    if (const QScreen* screen = QGuiApplication::screenAt(pointer)
                                    ? QGuiApplication::screenAt(pointer)
                                    : QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // With an available area from 0 to 1919 and a width of 376, the largest left edge is 1919
        // - 376 + 1 = 1544, so a pointer at x 1900 (left 1888) gives 1544. std::max keeps the
        // upper bound no lower than the lower one, as std::clamp requires, so a pop-up wider than
        // the screen sits at the left edge.
        place.moveLeft(std::clamp(place.left(), available.left(),
                                  std::max(available.left(), available.right() - width() + 1)));
        place.moveTop(std::clamp(place.top(), available.top(),
                                 std::max(available.top(), available.bottom() - height() + 1)));
    }
    move(place.topLeft());
}

void LookupPopup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Every key other than Esc goes to QWidget's handling.
    QWidget::keyPressEvent(event);
}

void LookupPopup::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    // Only a pointer really outside: a leave can also come as a child's tool tip opens.
    if (isVisible() && !frameGeometry().contains(QCursor::pos()))
        close();
}

void LookupPopup::closeEvent(QCloseEvent* event) {
    // Kept for the next lookup: only hidden.
    QWidget::closeEvent(event);
}

SelectionLookupKey::SelectionLookupKey(const AppState& app, HotKeys& system, QObject* parent)
    : QObject(parent), app_(app), system_(system) {
    setObjectName(QStringLiteral("SelectionLookupKey"));
}

SelectionLookupKey::~SelectionLookupKey() {
    Unregister();
}

bool SelectionLookupKey::Register() {
    // Released first so that a changed or switched-off setting never leaves the old combination
    // registered; if hot keys are off, it returns false with nothing registered.
    Unregister();
    if (!Read(app_, setting::HotKeyEnabled))
        return false;
    const std::optional<KeyCombination> combination =
        Read(app_, setting::HotKey[SelectionLookupSlot]);
    // Without a stored combination, registered_ stays false as Unregister left it.
    if (combination) {
        system_.Describe(this, Id, SlotShortcutName(SelectionLookupSlot),
                         SlotLabel(SelectionLookupSlot));
        registered_ = system_.RegisterHotKey(this, Id, combination->shift, combination->keyCode);
    }
    return registered_;
}

void SelectionLookupKey::Unregister() {
    // Releases only what was registered, so calling it again, or from the destructor, does nothing
    // more.
    if (registered_)
        system_.UnregisterHotKey(this, Id);
    registered_ = false;
}

bool SelectionLookupKey::event(QEvent* event) {
    // Only the one Id is registered for this object, so any hot-key event it receives is this key;
    // it is consumed here.
    if (event->type() == HotKeyEvent::EventType()) {
        emit Pressed();
        return true;
    }
    return QObject::event(event);
}

} // namespace lexarion
