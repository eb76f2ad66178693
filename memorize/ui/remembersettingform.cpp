/*
 * Builds a four-page skinned dialog that shows the stored word-window settings, lets the user
 * change them and writes them back. The constructor creates the pages and buttons, then
 * LoadSettings fills every control from ReadRememberSettings and turns the host's hot keys off.
 * Chosen reads the controls back into a RememberSettings, which Apply hands to
 * SaveRememberSettings. Colour, font and picture choices go through a SettingChoosers object, each
 * opened while a DialogGuard is held. Unload runs at most once, from closeEvent or done, and is
 * the only place that registers the hot keys again; the destructor releases the skin and the tray
 * menu only when Unload never ran.
 */
#include "memorize/ui/remembersettingform.h"

#include "core/appstate.h"
#include "core/dialogguard.h"
#include "core/settings.h"
#include "memorize/remembersettings.h"
#include "memorize/ui/remembersettinghost.h"
#include "memorize/ui/scankeybox.h"
#include "memorize/ui/wordstyle.h"
#include "platform/numbertext.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/checkboxxp.h"
#include "skin/ui/framexp.h"
#include "skin/ui/picturebox.h"
#include "skin/ui/placecontrol.h"
#include "skin/ui/radioboxxp.h"
#include "skin/ui/skincolor.h"
#include "skin/ui/skinnedwindow.h"
#include "skin/ui/sliderxp.h"
#include "skin/ui/tablepagexp.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace lexarion {

namespace {

// Size of each tab page. The client area is PageWidth + 20 by PageHeight + 58 (456 by 376), which
// leaves a 10-pixel margin around the pages and room for the button row below them.
constexpr int PageWidth = 436;
constexpr int PageHeight = 318;
// Bounds of the interval slider, in the seconds its caption names.
constexpr int MinInterval = 1;
constexpr int MaxInterval = 60;

// Wraps the Qt standard dialogs and turns each kind of cancel into an empty optional: an invalid
// colour, ok left false, or an empty file name.
class PlatformChoosers : public SettingChoosers {
public:
    std::optional<QColor> ChooseColor(const QColor& initial, QWidget* parent) override {
        // QColorDialog::getColor returns an invalid colour when the user cancels, so validity is
        // the only test needed.
        const QColor color = QColorDialog::getColor(initial, parent, QStringLiteral("颜色"));
        return color.isValid() ? std::optional(color) : std::nullopt;
    }
    std::optional<QFont> ChooseFont(const QFont& initial, QWidget* parent) override {
        bool ok = false;
        // The returned font cannot tell a cancel from a choice, so the ok flag decides.
        const QFont font = QFontDialog::getFont(&ok, initial, parent, QStringLiteral("字体"));
        return ok ? std::optional(font) : std::nullopt;
    }
    std::optional<QString> ChoosePicture(const QString& folder, QWidget* parent) override {
        // getOpenFileName returns an empty string on cancel, and that is mapped to nothing.
        const QString file = QFileDialog::getOpenFileName(
            parent, QStringLiteral("打开"), folder,
            QStringLiteral(
                "图形文件 (*.bmp *.png *.jpg *.jpeg *.gif *.ico *.wmf *.emf);;所有文件 (*)"));
        return file.isEmpty() ? std::nullopt : std::optional(file);
    }
};

// The selected option's value, the first one selected.
std::optional<int> SelectedOption(const std::array<RadioBoxXP*, 3>& options) {
    // The scan starts at index 0, so the lowest selected index wins. When no option is set the
    // result is nothing, and Chosen stores the field as absent.
    for (int i = 0; i < int(options.size()); ++i) {
        if (options[i]->Value())
            return i;
    }
    return std::nullopt;
}

// A captioned frame placed in its parent's coordinates; the page builders put their controls
// inside it.
FrameXP* Group(QWidget* parent, const QString& name, const QString& caption, QRect geometry) {
    return PlaceCaptioned(new FrameXP(parent), name, caption, geometry);
}

// A label placed with an empty object name; callers that need to find it later set a name
// themselves.
QLabel* Caption(QWidget* parent, const QString& text, QRect geometry) {
    return PlaceLabel(parent, "", text, geometry);
}

} // namespace

// Used as the constructor's default argument, so a caller can pass other choosers in its place.
std::unique_ptr<SettingChoosers> PlatformSettingChoosers() {
    return std::make_unique<PlatformChoosers>();
}

// The pointing cursor and strong focus let the swatch be clicked, tabbed to and pressed from the
// keyboard like a button.
ColorSwatchLabel::ColorSwatchLabel(QWidget* parent) : PressableWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

// Repaints at once, so a new colour shows without any other event.
void ColorSwatchLabel::SetColorNumber(qint64 number) {
    colorNumber_ = number;
    update();
}

QColor ColorSwatchLabel::Color() const {
    // The number goes through its decimal text and the same reader used for colour setting text,
    // so a stored number and a setting string resolve to the same colour.
    return ColorFromSettingText(QString::number(colorNumber_));
}

// Fills with the colour and draws a one-pixel border. The rectangle is shrunk by one pixel on the
// right and bottom so the border stays inside the widget; the focus rectangle is drawn 2 pixels
// further in.
void ColorSwatchLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Color());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (hasFocus())
        DrawFocusRectangle(painter, rect().adjusted(2, 2, -2, -2));
}

// Emits only when the release falls inside the widget, so pressing and then dragging off cancels
// the click.
void ColorSwatchLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

// Space, Return and keypad Enter press the swatch; every other key goes to the base class.
void ColorSwatchLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit Clicked();
        break;
    default:
        PressableWidget::keyPressEvent(event);
    }
}

// Repaints so the focus rectangle appears; focusOutEvent repaints to remove it.
void ColorSwatchLabel::focusInEvent(QFocusEvent* event) {
    update();
    PressableWidget::focusInEvent(event);
}

void ColorSwatchLabel::focusOutEvent(QFocusEvent* event) {
    update();
    PressableWidget::focusOutEvent(event);
}

// The steps run in order. The tray menu is closed first; all four pages are built before
// LoadSettings writes into their controls; the skin is loaded once the controls exist; and the
// signals are connected last, so the values set while loading raise nothing here.
RememberSettingForm::RememberSettingForm(AppState& app, RememberSettingHost& host,
                                         WindowHooks* hooks, QWidget* parent,
                                         std::unique_ptr<SettingChoosers> choosers)
    : QDialog(parent), app_(app), host_(host), choosers_(std::move(choosers)) {
    setObjectName(QStringLiteral("RememberSettingForm"));
    // The dialog deletes itself after it closes. By then Unload has set unloaded_, so the
    // destructor does nothing more.
    setAttribute(Qt::WA_DeleteOnClose);
    host_.SetTrayMenuEnabled(false);
    setWindowTitle(QStringLiteral("Lexarion - [单词记忆设置]"));

    auto* client = new QWidget(this);
    client->resize(PageWidth + 20, PageHeight + 58);
    skin_ = new SkinnedWindow(this, client, {}, hooks);

    const QStringList captions{QStringLiteral("常规"), QStringLiteral("声音"),
                               QStringLiteral("热键"), QStringLiteral("其它")};
    // Four pages, one per caption; each gets its own panel index, and all share the same geometry.
    for (int i = 0; i < int(pages_.size()); ++i) {
        auto* page = new TablePageXP(client);
        page->setObjectName(QStringLiteral("TablePageXP%1").arg(i + 1));
        page->setGeometry(10, 10, PageWidth, PageHeight);
        page->SetPanelIndex(qint16(i));
        page->SetCaption(captions[i]);
        pages_[i] = page;
    }
    BuildGeneralPage(pages_[0]);
    BuildSoundPage(pages_[1]);
    BuildHotKeyPage(pages_[2]);
    BuildOtherPage(pages_[3]);
    // Starts on the first page.
    pages_[0]->SetValue(true);

    // buttonTop is 318 + 22 = 340. The buttons start at x 200, 284 and 368, are 76 wide and sit 8
    // pixels apart; the last one ends at 444, inside the 456-wide client.
    const int buttonTop = PageHeight + 22;
    okButton_ = PlaceCaptioned(new ButtonXP(client), QStringLiteral("OKButton"),
                               QStringLiteral("确定"), QRect(PageWidth - 236, buttonTop, 76, 24));
    applyButton_ =
        PlaceCaptioned(new ButtonXP(client), QStringLiteral("ApplyButton"), QStringLiteral("应用"),
                       QRect(PageWidth - 152, buttonTop, 76, 24));
    cancelButton_ =
        PlaceCaptioned(new ButtonXP(client), QStringLiteral("CancelButton"), QStringLiteral("取消"),
                       QRect(PageWidth - 68, buttonTop, 76, 24));

    LoadSettings();
    skin_->Load(app);

    // OK writes the settings before closing; close then reaches closeEvent and Unload.
    connect(okButton_, &ButtonXP::Click, this, [this] {
        Apply();
        close();
    });
    connect(applyButton_, &ButtonXP::Click, this, &RememberSettingForm::Apply);
    // Cancel writes nothing, so the settings file keeps what the last Apply wrote.
    connect(cancelButton_, &ButtonXP::Click, this, &QDialog::close);
    connect(wordSwatch_, &ColorSwatchLabel::Clicked, this,
            [this] { ChooseSwatchColor(wordSwatch_); });
    connect(explanationSwatch_, &ColorSwatchLabel::Clicked, this,
            [this] { ChooseSwatchColor(explanationSwatch_); });
    connect(backSwatch_, &ColorSwatchLabel::Clicked, this,
            [this] { ChooseSwatchColor(backSwatch_); });
    connect(wordFontButton_, &ButtonXP::Click, this,
            [this] { ChooseSwatchFont(wordSwatch_, wordFontLabel_); });
    connect(explanationFontButton_, &ButtonXP::Click, this,
            [this] { ChooseSwatchFont(explanationSwatch_, explanationFontLabel_); });
    connect(pictureButton_, &ButtonXP::Click, this, &RememberSettingForm::ChoosePicture);
    // The number beside the slider follows every change. Loading sets it by hand, because this
    // connection is made afterwards.
    connect(intervalSlider_, &SliderXP::Change, this,
            [this] { intervalLabel_->setText(QString::number(intervalSlider_->Value())); });
}

RememberSettingForm::~RememberSettingForm() {
    // Released without closing, with the word window it belongs to: the hooks go and the tray
    // menu opens again, but no hot key is registered for a window that is going away.
    if (!unloaded_) {
        skin_->Unload();
        host_.SetTrayMenuEnabled(true);
    }
}

void RememberSettingForm::BuildGeneralPage(TablePageXP* page) {
    auto* order = Group(page, QStringLiteral("FrameXP1"), QStringLiteral("显示顺序"),
                        QRect(12, 34, 198, 112));
    const QStringList orders{QStringLiteral("顺序显示"), QStringLiteral("逆序显示"),
                             QStringLiteral("随机显示")};
    // Three rows, 28 pixels apart from y 24, one for each caption in orders and each slot of
    // directionOptions_.
    for (int i = 0; i < 3; ++i) {
        directionOptions_[i] =
            PlaceCaptioned(new RadioBoxXP(order), QStringLiteral("DirectionOption%1").arg(i),
                           orders[i], QRect(16, 24 + 28 * i, 160, 22));
    }

    auto* content = Group(page, QStringLiteral("FrameXP2"), QStringLiteral("显示内容"),
                          QRect(224, 34, 200, 112));
    showWordCheck_ = PlaceCaptioned(new CheckBoxXP(content), QStringLiteral("ShowWordCheck"),
                                    QStringLiteral("显示单词"), QRect(16, 24, 84, 22));
    showExplanationCheck_ =
        PlaceCaptioned(new CheckBoxXP(content), QStringLiteral("ShowExplanationCheck"),
                       QStringLiteral("显示解释"), QRect(106, 24, 84, 22));
    showPronounceCheck_ =
        PlaceCaptioned(new CheckBoxXP(content), QStringLiteral("ShowPronounceCheck"),
                       QStringLiteral("显示音标"), QRect(16, 52, 84, 22));
    delayExplanationCheck_ =
        PlaceCaptioned(new CheckBoxXP(content), QStringLiteral("DelayExplanationCheck"),
                       QStringLiteral("解释缓出"), QRect(106, 52, 84, 22));
    showSentenceCheck_ =
        PlaceCaptioned(new CheckBoxXP(content), QStringLiteral("ShowSentenceCheck"),
                       QStringLiteral("显示例句"), QRect(16, 80, 84, 22));
    showSentenceCheck_->setToolTip(QStringLiteral("在单词下方显示一个用到它的例句。"));

    auto* look = Group(page, QStringLiteral("FrameXP3"), QStringLiteral("字体和颜色"),
                       QRect(12, 154, 412, 152));
    // Each row is a caption at x 16 and a 64-wide swatch at x 58, both at the given top.
    const auto swatchRow = [look](const QString& caption, int top) {
        Caption(look, caption, QRect(16, top, 40, 24));
        auto* swatch = new ColorSwatchLabel(look);
        swatch->setGeometry(58, top, 64, 24);
        // Read as "单词颜色": the label beside it names the part, the swatch its colour.
        swatch->setAccessibleName(caption + QStringLiteral("颜色"));
        return swatch;
    };
    // The chosen face and size stand in a label of their own between the swatch and the font
    // button: a skinned button keeps the size of its pictures, too narrow for a face's name.
    const auto fontRow = [look](const char* name, const char* part, const QString& hint, int top,
                                QLabel*& face) {
        // The label spans x 130 to 316, and the button starts 10 pixels after it at 326.
        face = Caption(look, QString(), QRect(130, top, 186, 24));
        face->setObjectName(QString::fromLatin1(name) + QStringLiteral("FontLabel"));
        auto* button = PlaceCaptioned(new ButtonXP(look),
                                      QString::fromLatin1(name) + QStringLiteral("FontButton"),
                                      QStringLiteral("字体..."), QRect(326, top, 72, 24));
        button->setToolTip(hint);
        // part is a UTF-8 literal, so it is read with fromUtf8; name is plain ASCII and is read as
        // Latin-1.
        button->setAccessibleName(QString::fromUtf8(part) + QStringLiteral("字体"));
        return button;
    };
    // The rows sit at 26, 58 and 90, 32 pixels apart; only the word and explanation rows have a
    // font label and button.
    wordSwatch_ = swatchRow(QStringLiteral("单词"), 26);
    wordSwatch_->setObjectName(QStringLiteral("WordColorLabel"));
    wordSwatch_->setToolTip(QStringLiteral("点击这里修改单词颜色."));
    wordFontButton_ = fontRow("Word", "单词", QStringLiteral("选择单词字体."), 26, wordFontLabel_);
    explanationSwatch_ = swatchRow(QStringLiteral("解释"), 58);
    explanationSwatch_->setObjectName(QStringLiteral("ExplanationColorLabel"));
    explanationSwatch_->setToolTip(QStringLiteral("点击这里修改解释颜色."));
    explanationFontButton_ =
        fontRow("Explanation", "解释", QStringLiteral("选择解释字体."), 58, explanationFontLabel_);
    backSwatch_ = swatchRow(QStringLiteral("背景"), 90);
    backSwatch_->setObjectName(QStringLiteral("BackColorLabel"));
    backSwatch_->setToolTip(QStringLiteral("点击这里修改背景颜色."));
    // Stands where the background row's font label would be, level with its swatch.
    backPictureCheck_ = PlaceCaptioned(new CheckBoxXP(look), QStringLiteral("BackPictureCheck"),
                                       QStringLiteral("使用背景图片"), QRect(134, 91, 150, 22));

    // The picture styles are a group of their own, apart from the order above.
    auto* styles = new QWidget(look);
    styles->setObjectName(QStringLiteral("PictureStyles"));
    styles->setGeometry(16, 120, 300, 26);
    const QStringList styleCaptions{QStringLiteral("平铺"), QStringLiteral("居中"),
                                    QStringLiteral("拉伸")};
    for (int i = 0; i < 3; ++i) {
        // The three styles sit at x 0, 78 and 156 in their strip, each 70 wide.
        styleOptions_[i] =
            PlaceCaptioned(new RadioBoxXP(styles), QStringLiteral("PictureStyleOption%1").arg(i),
                           styleCaptions[i], QRect(i * 78, 2, 70, 22));
    }
    pictureButton_ = PlaceCaptioned(new ButtonXP(look), QStringLiteral("PictureButton"),
                                    QStringLiteral("图片"), QRect(326, 120, 72, 24));
    pictureButton_->setToolTip(QStringLiteral("选择背景图片."));
}

void RememberSettingForm::BuildSoundPage(TablePageXP* page) {
    auto* speech = Group(page, QStringLiteral("FrameXP4"), QStringLiteral("朗读设置"),
                         QRect(12, 34, 412, 110));
    enableSpeakCheck_ = PlaceCaptioned(new CheckBoxXP(speech), QStringLiteral("EnableSpeakCheck"),
                                       QStringLiteral("朗读单词"), QRect(16, 30, 150, 22));
    speakLetterCheck_ = PlaceCaptioned(new CheckBoxXP(speech), QStringLiteral("SpeakLetterCheck"),
                                       QStringLiteral("拼读单词"), QRect(16, 66, 150, 22));
    // The note sits on the page itself, below the speech frame.
    auto* note = Caption(page, QStringLiteral("朗读模式和朗读速度请在通用设置中进行设置."),
                         QRect(28, 154, 396, 24));
    note->setObjectName(QStringLiteral("SpeechNoteLabel"));
}

void RememberSettingForm::BuildHotKeyPage(TablePageXP* page) {
    auto* keys = Group(page, QStringLiteral("FrameXP5"), QStringLiteral("热键设置"),
                       QRect(12, 34, 412, 272));
    hotKeyEnabledCheck_ = PlaceCaptioned(new CheckBoxXP(keys), QStringLiteral("HotKeyEnabledCheck"),
                                         QStringLiteral("开启热键功能"), QRect(16, 28, 200, 22));
    // Two columns, in slot order, above the note on the hot keys' limits.
    constexpr int rows = (StoredHotKeyCount + 1) / 2;
    // Slots below rows fill the left column at x 16 and the rest fill the right column at x 212,
    // each row 26 pixels down from y 58. With five slots, for example, rows is 3 and slot 4 lands
    // on the right at 58 + 26 = 84.
    for (int j = 0; j < StoredHotKeyCount; ++j) {
        const int left = j < rows ? 16 : 212;
        const int top = 58 + (j % rows) * 26;
        Caption(keys, SlotLabel(j), QRect(left, top, 76, 24));
        auto* box = new ScanKeyBox(keys);
        box->setObjectName(QStringLiteral("ScanKeyBox%1").arg(j));
        box->setGeometry(left + 76, top, 108, 24);
        // One combination runs one command: the box of a second slot refuses it.
        box->SetHolderQuery([this, j](const KeyCombination& pressed) {
            // Built anew from every box at each query, so the check sees combinations entered but
            // not yet applied. It reads hotKeyBoxes_, which is filled only after this loop; that
            // works because the query runs later, on a key press.
            std::array<KeyCombination, StoredHotKeyCount> held{};
            for (int k = 0; k < StoredHotKeyCount; ++k)
                held[size_t(k)] = {hotKeyBoxes_[k]->ScanKeyCode(), hotKeyBoxes_[k]->ScanShift()};
            // SlotHolding receives every box's current combination and the asking slot j.
            return SlotHolding(held, pressed, j);
        });
        hotKeyBoxes_[j] = box;
    }
    // Shown once now; the host's watch calls it again whenever the limitation changes.
    ShowHotKeyLimitation(keys);
    // The desktop may answer later, or its user choose other combinations while the page shows.
    host_.WatchHotKeyLimitation(keys, [this, keys] { ShowHotKeyLimitation(keys); });
}

// The label is found again by object name, so repeated calls reuse one label. None is made while
// there is nothing to tell, and once it exists it is hidden whenever the text is empty.
void RememberSettingForm::ShowHotKeyLimitation(QWidget* frame) {
    const QString limitation = host_.HotKeyLimitation();
    auto* note = frame->findChild<QLabel*>(QStringLiteral("HotKeyLimitationLabel"));
    if (!note) {
        if (limitation.isEmpty())
            return;
        // Two lines of small print between the last row of boxes and the frame's edge.
        note = Caption(frame, limitation, QRect(16, 242, 384, 28));
        note->setObjectName(QStringLiteral("HotKeyLimitationLabel"));
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont small = note->font();
        // A pixel size keeps the small print the same height whatever the dialog font's point
        // size.
        small.setPixelSize(11);
        note->setFont(small);
    }
    note->setText(limitation);
    note->setVisible(!limitation.isEmpty());
}

void RememberSettingForm::BuildOtherPage(TablePageXP* page) {
    auto* play = Group(page, QStringLiteral("FrameXP6"), QStringLiteral("自动显示单词"),
                       QRect(12, 34, 412, 120));
    autoPlayCheck_ =
        PlaceCaptioned(new CheckBoxXP(play), QStringLiteral("AutoPlayCheck"),
                       QStringLiteral("运行本软件时自动显示单词"), QRect(16, 30, 260, 22));
    Caption(play, QStringLiteral("两个单词显示间隔(秒):"), QRect(16, 72, 150, 26));
    intervalSlider_ = new SliderXP(play);
    intervalSlider_->setObjectName(QStringLiteral("IntervalSlider"));
    intervalSlider_->setGeometry(168, 70, 180, 30);
    // The slider only offers 1 to 60; a stored interval outside that range is handled by SliderXP,
    // not here.
    intervalSlider_->SetMin(MinInterval);
    intervalSlider_->SetMax(MaxInterval);
    // Empty until LoadSettings writes the slider's value into it.
    intervalLabel_ = Caption(play, QString(), QRect(356, 72, 40, 26));
    intervalLabel_->setObjectName(QStringLiteral("IntervalLabel"));

    auto* other = Group(page, QStringLiteral("FrameXP7"), QStringLiteral("其它设置"),
                        QRect(12, 164, 412, 110));
    fullScreenCheck_ = PlaceCaptioned(new CheckBoxXP(other), QStringLiteral("FullScreenCheck"),
                                      QStringLiteral("全屏显示"), QRect(16, 30, 200, 22));
    splitDisplayCheck_ =
        PlaceCaptioned(new CheckBoxXP(other), QStringLiteral("SplitDisplayCheck"),
                       QStringLiteral("单词与解释分行显示"), QRect(16, 66, 200, 22));
}

// Each control is set from one ReadRememberSettings snapshot. The stored direction and picture
// style are used directly as indexes into the three option slots; when either is absent, its
// options are left as they are.
void RememberSettingForm::LoadSettings() {
    const RememberSettings stored = ReadRememberSettings(app_);
    if (stored.direction)
        directionOptions_[*stored.direction]->SetValue(true);
    autoPlayCheck_->SetValue(stored.autoPlay);
    intervalSlider_->SetValue(stored.wordInterval);
    showWordCheck_->SetValue(stored.showWord);
    showExplanationCheck_->SetValue(stored.showExplanation);
    showPronounceCheck_->SetValue(stored.showPronounce);
    delayExplanationCheck_->SetValue(stored.delayExplanation);
    showSentenceCheck_->SetValue(stored.showSentence);

    // The fonts are read separately into default QFont objects and carried by the swatches until
    // Apply.
    QFont wordFont;
    LoadWordFont(app_, wordFont);
    wordSwatch_->SetSwatchFont(wordFont);
    wordSwatch_->SetColorNumber(stored.wordColor);
    QFont explanationFont;
    LoadExplanationFont(app_, explanationFont);
    explanationSwatch_->SetSwatchFont(explanationFont);
    explanationSwatch_->SetColorNumber(stored.explanationColor);
    backSwatch_->SetColorNumber(stored.backColor);
    backSwatch_->SetPicturePath(stored.backPicturePath);

    backPictureCheck_->SetValue(stored.backPicture);
    if (stored.backPictureStyle)
        styleOptions_[*stored.backPictureStyle]->SetValue(true);
    // Called only after both swatch fonts are set, because the captions are drawn from them.
    ShowFontCaption(wordSwatch_, wordFontLabel_);
    ShowFontCaption(explanationSwatch_, explanationFontLabel_);
    enableSpeakCheck_->SetValue(stored.enableSpeak);
    speakLetterCheck_->SetValue(stored.speakLetter);

    // A combination pressed in a capture box must not run its command meanwhile.
    host_.UnRegAllHotKey();
    hotKeyEnabledCheck_->SetValue(stored.hotKeyEnabled);
    for (int j = 0; j < StoredHotKeyCount; ++j) {
        const std::optional<KeyCombination>& combination = stored.hotKeys[size_t(j)];
        // A slot with no stored combination keeps whatever its box already holds.
        if (!combination)
            continue;
        hotKeyBoxes_[j]->SetScanShift(qint16(combination->shift));
        hotKeyBoxes_[j]->SetScanKeyCode(qint16(combination->keyCode));
    }
    fullScreenCheck_->SetValue(stored.fullScreen);
    splitDisplayCheck_->SetValue(stored.splitDisplay);
    // Needed because the slider's Change connection is made after this call.
    intervalLabel_->setText(QString::number(intervalSlider_->Value()));
}

// Every hot key slot is written from its box, including slots that loaded nothing.
RememberSettings RememberSettingForm::Chosen() const {
    RememberSettings chosen;
    chosen.direction = SelectedOption(directionOptions_);
    chosen.autoPlay = autoPlayCheck_->Value();
    chosen.wordInterval = intervalSlider_->Value();
    chosen.showWord = showWordCheck_->Value();
    chosen.showExplanation = showExplanationCheck_->Value();
    chosen.showPronounce = showPronounceCheck_->Value();
    chosen.delayExplanation = delayExplanationCheck_->Value();
    chosen.showSentence = showSentenceCheck_->Value();
    chosen.wordFont = ToStoredFont(wordSwatch_->SwatchFont());
    chosen.explanationFont = ToStoredFont(explanationSwatch_->SwatchFont());
    chosen.wordColor = wordSwatch_->ColorNumber();
    chosen.explanationColor = explanationSwatch_->ColorNumber();
    chosen.backColor = backSwatch_->ColorNumber();
    chosen.backPicture = backPictureCheck_->Value();
    chosen.backPicturePath = backSwatch_->PicturePath();
    chosen.backPictureStyle = SelectedOption(styleOptions_);
    chosen.enableSpeak = enableSpeakCheck_->Value();
    chosen.speakLetter = speakLetterCheck_->Value();
    chosen.hotKeyEnabled = hotKeyEnabledCheck_->Value();
    for (int j = 0; j < StoredHotKeyCount; ++j)
        chosen.hotKeys[size_t(j)] =
            KeyCombination{hotKeyBoxes_[j]->ScanKeyCode(), hotKeyBoxes_[j]->ScanShift()};
    chosen.fullScreen = fullScreenCheck_->Value();
    chosen.splitDisplay = splitDisplayCheck_->Value();
    return chosen;
}

// OK and Cancel are greyed out while the settings are saved and enabled again afterwards; the
// Apply button itself stays enabled.
void RememberSettingForm::Apply() {
    const RememberSettings chosen = Chosen();
    okButton_->SetEnabled(false);
    cancelButton_->SetEnabled(false);
    // The style is kept only with a picture that shows in it: one switched on, in a file that
    // reads as a picture.
    const bool pictureShown = chosen.backPicture && chosen.backPictureStyle &&
                              !chosen.backPicturePath.isEmpty() &&
                              QFileInfo(chosen.backPicturePath).isFile() &&
                              QImageReader(chosen.backPicturePath).canRead();
    // Only what the user changed is written, all of it in one rewrite of the settings file. The
    // open word window and the owner window's menus follow the file as it changes
    // (OnSettingsChanged): nothing is handed to them from here.
    SaveRememberSettings(app_, chosen, pictureShown);
    okButton_->SetEnabled(true);
    cancelButton_->SetEnabled(true);
}

// The guard lives only inside the lambda, so it ends before the swatch changes.
void RememberSettingForm::ChooseSwatchColor(ColorSwatchLabel* swatch) {
    const std::optional<QColor> color = [&] {
        DialogGuard guard(app_);
        return choosers_->ChooseColor(swatch->Color(), this);
    }();
    // A chosen colour is stored as a number through NumberFromColor, the form ColorNumber hands to
    // Chosen.
    if (color)
        swatch->SetColorNumber(NumberFromColor(*color));
    // A background colour chosen replaces the background picture, and the picture switch shows
    // it; a cancelled choice changes nothing.
    if (swatch == backSwatch_ && color) {
        swatch->SetPicturePath(QStringLiteral("0"));
        backPictureCheck_->SetValue(false);
    }
}

// The new face, size, bold and italic are copied onto the swatch's current font, and its other
// attributes are kept. A chosen font sized in pixels reports a point size of -1, so the old size
// stays. The dialog guard again ends before anything changes.
void RememberSettingForm::ChooseSwatchFont(ColorSwatchLabel* swatch, QLabel* face) {
    const std::optional<QFont> chosen = [&] {
        DialogGuard guard(app_);
        return choosers_->ChooseFont(swatch->SwatchFont(), this);
    }();
    if (!chosen)
        return;
    QFont font = swatch->SwatchFont();
    font.setFamily(chosen->family());
    if (chosen->pointSizeF() > 0)
        font.setPointSizeF(chosen->pointSizeF());
    font.setBold(chosen->bold());
    font.setItalic(chosen->italic());
    swatch->SetSwatchFont(font);
    ShowFontCaption(swatch, face);
}

// The dialog opens in the program folder, with a backslash added to the folder path.
void RememberSettingForm::ChoosePicture() {
    const std::optional<QString> file = [&] {
        DialogGuard guard(app_);
        return choosers_->ChoosePicture(AddBackslash(app_.ProgramFolder()), this);
    }();
    // A cancelled choice keeps the picture chosen before.
    if (file)
        backSwatch_->SetPicturePath(*file);
}

// The caption is the family and the point size, for example "Arial 12" for 12.0 or "Arial 10.5".
// The label keeps its own size, and 4 pixels of its width are left free.
void RememberSettingForm::ShowFontCaption(ColorSwatchLabel* swatch, QLabel* face) {
    const QFont font = swatch->SwatchFont();
    const QString name = font.family() + u' ' + QString::number(font.pointSizeF());
    // Drawn bold and italic as the font is, in the dialog's own size.
    QFont look = face->font();
    look.setBold(font.bold());
    look.setItalic(font.italic());
    face->setFont(look);
    // Only a name longer than the label's room is shortened, in its middle so that the size
    // stays readable; the whole name is the label's tip.
    face->setText(QFontMetrics(look).elidedText(name, Qt::ElideMiddle, face->width() - 4));
    face->setToolTip(name);
    face->setAccessibleName(name);
}

// Unload runs before the base close handling, so the hooks, hot keys and tray menu are restored
// even if the close goes on to delete the dialog.
void RememberSettingForm::closeEvent(QCloseEvent* event) {
    Unload();
    QDialog::closeEvent(event);
}

void RememberSettingForm::done(int result) {
    // Escape and the window manager's close end here as well.
    Unload();
    QDialog::done(result);
}

// unloaded_ makes a second call do nothing, since closeEvent and done can both reach here. The
// skin is released first, then the hot keys are registered again, then the tray menu is enabled.
void RememberSettingForm::Unload() {
    if (unloaded_)
        return;
    unloaded_ = true;
    skin_->Unload();
    host_.RegAllHotKey();
    host_.SetTrayMenuEnabled(true);
}

} // namespace lexarion
