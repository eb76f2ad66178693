#include "memorize/ui/rememberform.h"

#include "core/appstate.h"
#include "core/settings.h"
#include "core/settingsstore.h"
#include "core/speech.h"
#include "memorize/progressslots.h"
#include "memorize/studyplan.h"
#include "memorize/ui/wordstyle.h"
#include "platform/hotkeys.h"
#include "platform/keepabove.h"
#include "platform/windowmoveloop.h"
#include "skin/formframe.h"
#include "skin/twips.h"
#include "skin/ui/windowhooks.h"
#include "wordlist/mydict.h"
#include "wordlist/wordentry.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTextLayout>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace lexarion {

namespace {

// The border pieces: corners of this square size, edges this thick.
constexpr int BorderCorner = 10;
constexpr int BorderThickness = 5;

// Full screen until the display settings dialog stores otherwise.
bool FullScreenOn(const AppState& app) {
    return Read(app, setting::FullScreen);
}

// A text label exactly as large as its text; it draws the text and lets the mouse through to
// the window, which is dragged and commanded by its labels as by its background.
class TextLabel : public QWidget {
public:
    TextLabel(const char* name, QWidget* parent) : QWidget(parent) {
        setObjectName(QString::fromLatin1(name));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QString text;
    QFont font;
    QColor color;
    double wrap = std::numeric_limits<double>::infinity();

    // Slanted glyphs reach beyond their advance; the label leaves them this much room.
    static double Pad(const QFont& f) { return std::ceil(QFontMetricsF(f).height() * 0.12); }

    static QSizeF Measure(const QString& text, const QFont& f, double maxWidth) {
        if (text.isEmpty())
            return {0, 0};
        const QFontMetricsF metrics(f);
        const double pad = Pad(f);
        if (std::isinf(maxWidth))
            return {std::ceil(metrics.horizontalAdvance(text)) + 2 * pad,
                    std::ceil(metrics.height())};
        const double width = std::max(1.0, maxWidth - 2 * pad);
        const QRectF box = metrics.boundingRect(QRectF(0, 0, width, 1e7), Flags(true), text);
        return {std::ceil(box.width()) + 2 * pad, std::ceil(box.height())};
    }

    static int Flags(bool wrapped) {
        return wrapped ? int(Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop)
                       : int(Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine);
    }

    // Over a picture the text gets a soft shadow so that it stays readable on light and busy
    // parts of the picture.
    bool shadow = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font);
        const double pad = Pad(font);
        const QRectF box = QRectF(rect()).adjusted(pad, 0, -pad, 0);
        const int flags = Flags(!std::isinf(wrap));
        const int strike = SyntheticBoldStrike(font);
        const auto draw = [&](QPointF offset, const QColor& c) {
            painter.setPen(c);
            for (int dx = 0; dx <= strike; ++dx)
                painter.drawText(box.translated(offset + QPointF(dx, 0)), flags, text);
        };
        if (shadow)
            draw(QPointF(1.5, 1.5), QColor(0, 0, 0, 140));
        draw(QPointF(), color);
    }

private:
    // Faces without a bold style are made bold by the font engine only in the sizes it keeps
    // as cached glyphs (up to 64 pixels); larger, they are overstruck as the classic desktop
    // does, by a pixel for every 32 of their size.
    static int SyntheticBoldStrike(const QFont& f) {
        if (!f.bold())
            return 0;
        const QFontInfo info(f);
        if (info.pixelSize() <= 64)
            return 0;
        // The face's own style name tells a real bold face from a regular one made bold.
        const QString style = info.styleName().toLower();
        for (const char* heavy : {"bold", "black", "heavy", "demi", "semi"})
            if (style.contains(QLatin1String(heavy)))
                return 0;
        return std::max(1, info.pixelSize() / 32);
    }
};

// The edges each border piece sizes, in BorderPiece order. Unlike a skinned frame's, the top
// row sizes the window too: the word window has no title bar.
constexpr std::array<Qt::Edges, BorderPieceCount> BorderPieceEdges{
    Qt::LeftEdge,
    Qt::RightEdge,
    Qt::TopEdge,
    Qt::TopEdge | Qt::LeftEdge,
    Qt::TopEdge | Qt::RightEdge,
    Qt::BottomEdge,
    Qt::BottomEdge | Qt::LeftEdge,
    Qt::BottomEdge | Qt::RightEdge,
};

Qt::Edges EdgesOf(BorderPiece piece) {
    return BorderPieceEdges[size_t(piece)];
}

// One of the eight pieces of the window's frame, drawn as a raised bevel; pressed with the
// left button it sizes the window at its edge.
class BorderPieceWidget : public QWidget {
public:
    BorderPieceWidget(BorderPiece piece, QWidget* parent) : QWidget(parent), piece_(piece) {
        static const char* names[] = {"LeftBorder",       "RightBorder",      "TopBorder",
                                      "TopLeftBorder",    "TopRightBorder",   "BottomBorder",
                                      "BottomLeftBorder", "BottomRightBorder"};
        setObjectName(QString::fromLatin1(names[int(piece)]));
        const bool corner = piece == BorderPiece::TopLeft || piece == BorderPiece::TopRight ||
                            piece == BorderPiece::BottomLeft || piece == BorderPiece::BottomRight;
        if (corner)
            resize(BorderCorner, BorderCorner);
        else if (piece == BorderPiece::Left || piece == BorderPiece::Right)
            resize(BorderThickness, BorderCorner);
        else
            resize(BorderCorner, BorderThickness);
        setCursor(ResizeCursor(EdgesOf(piece)));
    }

    BorderPiece Piece() const { return piece_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor face(0x4a, 0x6a, 0x96);
        painter.fillRect(rect(), face);
        // Light on the outer top and left edges of the frame, dark on the outer bottom and
        // right, so the pieces together read as one raised frame.
        const QRect r = rect();
        const QColor light = face.lighter(160);
        const QColor dark = face.darker(170);
        const auto line = [&](QPoint a, QPoint b, const QColor& c) {
            painter.setPen(c);
            painter.drawLine(a, b);
        };
        switch (piece_) {
        case BorderPiece::Left:
            line(r.topLeft(), r.bottomLeft(), light);
            line(r.topRight(), r.bottomRight(), dark);
            break;
        case BorderPiece::Right:
            line(r.topLeft(), r.bottomLeft(), light);
            line(r.topRight(), r.bottomRight(), dark);
            break;
        case BorderPiece::Top:
            line(r.topLeft(), r.topRight(), light);
            line(r.bottomLeft(), r.bottomRight(), dark);
            break;
        case BorderPiece::Bottom:
            line(r.topLeft(), r.topRight(), light);
            line(r.bottomLeft(), r.bottomRight(), dark);
            break;
        case BorderPiece::TopLeft:
            line(r.topLeft(), r.topRight(), light);
            line(r.topLeft(), r.bottomLeft(), light);
            break;
        case BorderPiece::TopRight:
            line(r.topLeft(), r.topRight(), light);
            line(r.topRight(), r.bottomRight(), dark);
            break;
        case BorderPiece::BottomLeft:
            line(r.topLeft(), r.bottomLeft(), light);
            line(r.bottomLeft(), r.bottomRight(), dark);
            break;
        case BorderPiece::BottomRight:
            line(r.topRight(), r.bottomRight(), dark);
            line(r.bottomLeft(), r.bottomRight(), dark);
            break;
        }
    }

private:
    BorderPiece piece_;
};

// The example sentence: wrapped at the window's width, each line centred, the word in it bold in
// the word's colour.
class SentenceLabel : public QWidget {
public:
    explicit SentenceLabel(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Sentence"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    ExampleSentence sentence;
    QFont font;
    QColor color;
    QColor markColor;
    bool shadow = false;

    static QSizeF Measure(const ExampleSentence& s, const QFont& f, double maxWidth) {
        if (s.text.isEmpty())
            return {0, 0};
        const double pad = TextLabel::Pad(f);
        QTextLayout layout(s.text, f);
        const QSizeF size =
            Lay(layout, s, std::isinf(maxWidth) ? 1e7 : std::max(1.0, maxWidth - 2 * pad), {});
        return {std::ceil(size.width()) + 2 * pad, std::ceil(size.height())};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const double pad = TextLabel::Pad(font);
        const double lineWidth = std::max(1.0, width() - 2 * pad);
        const auto draw = [&](QPointF offset, const QColor& c, const QColor& mark) {
            QTextLayout layout(sentence.text, font);
            Lay(layout, sentence, lineWidth, mark);
            painter.setPen(c);
            layout.draw(&painter, QPointF(pad, 0) + offset);
        };
        if (shadow)
            draw(QPointF(1.5, 1.5), QColor(0, 0, 0, 140), QColor(0, 0, 0, 140));
        draw(QPointF(), color, markColor);
    }

private:
    // Lays the lines out `width` wide, centred; the widest line's width and the lines' height.
    static QSizeF Lay(QTextLayout& layout, const ExampleSentence& s, double width,
                      const QColor& mark) {
        QTextOption option(Qt::AlignHCenter);
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        if (s.markLength > 0) {
            QTextLayout::FormatRange range;
            range.start = int(s.markStart);
            range.length = int(s.markLength);
            range.format.setFontWeight(QFont::Bold);
            if (mark.isValid())
                range.format.setForeground(mark);
            layout.setFormats({range});
        }
        layout.beginLayout();
        double height = 0;
        double widest = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
            widest = std::max(widest, line.naturalTextWidth());
        }
        layout.endLayout();
        return {widest, height};
    }
};

SentenceLabel* AsSentence(QWidget* widget) {
    return static_cast<SentenceLabel*>(widget);
}

TextLabel* AsLabel(QWidget* widget) {
    return static_cast<TextLabel*>(widget);
}

} // namespace

QRect RememberForm::DefaultWindowRect(const QRect& area) {
    const QSize size = (area.size() / 2).expandedTo(MinimumWindowSize());
    return QRect(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2, size.width(), size.height());
}

QSize RememberForm::MinimumWindowSize() {
    return {int(std::ceil(1000.0 / TwipsPerPixel)), int(std::ceil(400.0 / TwipsPerPixel))};
}

namespace {

// The hot keys of a window made without the platform's: every registration is refused.
HotKeys& NoHotKeys() {
    static RefusingHotKeys none;
    return none;
}

} // namespace

RememberForm::RememberForm(AppState& app, RememberFormOwner& owner, HotKeys* hotKeys,
                           WindowHooks* hooks, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), app_(app), owner_(owner),
      hooks_(hooks), hotKeySlots_(app, hotKeys ? *hotKeys : NoHotKeys(), this) {
    setObjectName(QStringLiteral("RememberForm"));
    setWindowTitle(QStringLiteral("单词记忆"));
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(MinimumWindowSize());
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::PreventContextMenu);

    labels_[size_t(WordLabelKind::Word)] = new TextLabel("Word", this);
    labels_[size_t(WordLabelKind::Pronounce)] = new TextLabel("Pronounce", this);
    labels_[size_t(WordLabelKind::Explanation)] = new TextLabel("Explanation", this);
    labels_[size_t(WordLabelKind::Sentence)] = new SentenceLabel(this);
    labels_[size_t(WordLabelKind::Sentence)]->hide();
    for (int i = 0; i < BorderPieceCount; ++i) {
        auto* piece = new BorderPieceWidget(BorderPiece(i), this);
        piece->installEventFilter(this);
        borders_[size_t(i)] = piece;
    }

    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("Notice"));
    notice_->setStyleSheet(
        QStringLiteral("QLabel { color: white; background: rgba(0, 0, 0, 160); padding: 6px 14px; "
                       "border-radius: 6px; font-size: 16pt; }"));
    notice_->hide();
    noticeTimer_.setSingleShot(true);
    noticeTimer_.setInterval(NoticeMs);
    connect(&noticeTimer_, &QTimer::timeout, notice_, &QWidget::hide);

    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &RememberForm::GiveWayTo);

    sequencer_ = new Sequencer(app_, *this, owner_, this);
    placeSaver_ = new WindowPlaceSaver(app_, this);
    // The interval the user chose applies from the first word on, not only after the display
    // settings have been opened.
    sequencer_->ApplyStoredWordInterval();

    // The load.
    sequencer_->Open(WordWindowHint(), Read(app_, setting::AutoPlay));
    OpenPlanForWordWindow(app_);
    SetFullScreen(FullScreenOn(app_));
    pronounceFont_ = QFont(PronounceFontFace.toString());
    TakeStoredLooks();
    UpdateLabels();
    RegAllHotKey();
    sequencer_->StartPlay();
    // From now on the window follows its settings as they change, whoever changed them.
    OnSettingsChanged(app_, this, [this] { ShowStoredSettings(); });
}

QString WordWindowHint() {
    static const QStringView items[] = {u"右键单击打开菜单", u"空格键 播放/暂停",
                                        u"←/→ 上一个/下一个单词", u"Esc 关闭"};
    // Chinese text may wrap between any two characters: a word joiner between the characters
    // of an item and a no-break space for its blank keep each item on one line.
    QString hint;
    for (const QStringView item : items) {
        if (!hint.isEmpty())
            hint += QChar(0x3000);
        for (qsizetype i = 0; i < item.size(); ++i) {
            if (i > 0 && item[i] != u' ' && item[i - 1] != u' ')
                hint += QChar(0x2060);
            hint += item[i] == u' ' ? QChar(QChar::Nbsp) : item[i];
        }
    }
    return hint;
}

RememberForm::~RememberForm() {
    // A window released without its close request still gives its keys back.
    hotKeySlots_.UnregisterAll();
}

bool RememberForm::IsShown() const {
    return isVisible();
}

QWidget* RememberForm::Label(WordLabelKind kind) const {
    return labels_[size_t(kind)];
}

QString RememberForm::LabelText(WordLabelKind kind) const {
    if (kind == WordLabelKind::Sentence)
        return AsSentence(Label(kind))->sentence.text;
    return AsLabel(Label(kind))->text;
}

// --- hot keys ----------------------------------------------------------------------------

void RememberForm::RegAllHotKey() {
    if (closing_)
        return;
    // Keys still held from an earlier registration are given back first, not leaked.
    hotKeySlots_.UnregisterAll();
    hotKeySlots_.RegisterAll();
    registeredKeys_ = ReadStoredHotKeys();
    // Hooked in every case, so that the hooks pass the pressed keys on.
    if (hooks_)
        hooks_->HookWindow(this);
}

RememberForm::StoredHotKeys RememberForm::ReadStoredHotKeys() const {
    StoredHotKeys stored;
    stored.enabled = Read(app_, setting::HotKeyEnabled);
    for (int j = 0; j < StoredHotKeyCount; ++j)
        stored.keys[size_t(j)] = Read(app_, setting::HotKey[j]);
    return stored;
}

void RememberForm::UnRegAllHotKey() {
    registeredKeys_.reset();
    hotKeySlots_.UnregisterAll();
    if (hooks_)
        hooks_->UnhookWindow(this);
}

// --- commands ----------------------------------------------------------------------------

void RememberForm::AddToMyDict() {
    switch (lexarion::AddToMyDict(app_)) {
    case MyDictAddition::Added:
        ShowNotice(AddedToMyDictNotice.toString());
        break;
    case MyDictAddition::AlreadyThere:
        ShowNotice(AlreadyInMyDictNotice.toString());
        break;
    case MyDictAddition::NotAdded:
        break;
    }
}

void RememberForm::ShowNotice(const QString& text) {
    // A line at the foot of the window for a moment: the learner sees what happened without a
    // box to close, and playing goes on.
    notice_->setText(text);
    notice_->adjustSize();
    notice_->move((width() - notice_->width()) / 2, height() - notice_->height() - 24);
    notice_->show();
    notice_->raise();
    noticeTimer_.start();
}

// --- layout ------------------------------------------------------------------------------

QFont RememberForm::ScaledFont(WordLabelKind kind, double scale) const {
    QFont font = kind == WordLabelKind::Word          ? wordFont_
                 : kind == WordLabelKind::Pronounce   ? pronounceFont_
                 : kind == WordLabelKind::Explanation ? explanationFont_
                                                      : sentenceFont_;
    // Far below a readable size only in the smallest windows, where a tiny text is still better
    // than one cut off.
    if (scale < 1)
        font.setPointSizeF(std::max(0.25, font.pointSizeF() * scale));
    return font;
}

WordLayoutInput RememberForm::LayoutInput() const {
    WordLayoutInput input;
    input.inner = QSizeF(size());
    input.leftBorder = Border(BorderPiece::Left)->width();
    input.rightBorder = Border(BorderPiece::Right)->width();
    input.topBorder = Border(BorderPiece::Top)->height();
    input.bottomBorder = Border(BorderPiece::Bottom)->height();
    input.split = Read(app_, setting::SplitDisplay);
    input.hasPronounce = !TrimSpaces(sequencer_->Pronounce().text).isEmpty();
    input.hasExplanation = !TrimSpaces(sequencer_->Explanation().text).isEmpty();
    // The line's room is kept from the word's showing on, as the explanation's is, so that the
    // labels placed already stay where they are when it shows.
    input.hasSentence = Read(app_, setting::ShowSentence) && sentence_.has_value();
    return input;
}

void RememberForm::SetExampleFinder(ExampleFinder finder) {
    findExamples_ = std::move(finder);
    sentenceWord_.clear();
    sentence_.reset();
    RefreshLayout();
}

const std::optional<ExampleSentence>& RememberForm::SentenceOfShownWord() {
    const QString word = TrimSpaces(sequencer_->Word().text).toString();
    if (word != sentenceWord_) {
        sentenceWord_ = word;
        sentence_ = findExamples_ && !word.isEmpty() ? WordWindowSentence(findExamples_(word))
                                                     : std::nullopt;
    }
    return sentence_;
}

bool RememberForm::SentenceWanted() const {
    // Part of the answer: it shows with the explanation, or with the word when the window
    // shows no explanations.
    return Read(app_, setting::ShowSentence) &&
           (sequencer_->Explanation().visible ||
            (!Read(app_, setting::ShowExplanation) && sequencer_->Word().visible));
}

std::optional<ExampleSentence> RememberForm::ShownSentence() const {
    const QWidget* label = Label(WordLabelKind::Sentence);
    if (label->isHidden())
        return std::nullopt;
    return AsSentence(const_cast<QWidget*>(label))->sentence;
}

void RememberForm::PlaceSentence() {
    auto* label = AsSentence(Label(WordLabelKind::Sentence));
    const bool shown = SentenceWanted() && sentence_ && !layout_.sentence.isEmpty();
    if (!shown) {
        label->hide();
        return;
    }
    label->sentence = *sentence_;
    label->font = ScaledFont(WordLabelKind::Sentence, layout_.scale);
    label->color = explanationColor_;
    label->markColor = wordColor_;
    label->shadow = !background_.isNull();
    label->setGeometry(layout_.sentence.toAlignedRect());
    label->show();
    label->raise();
    label->update();
}

void RememberForm::ApplyLayout() {
    UpdateLabels();
    // The dictionary is asked only by a learner who wants the line.
    if (Read(app_, setting::ShowSentence))
        SentenceOfShownWord();
    const auto text = [this](WordLabelKind kind) -> const QString& {
        return kind == WordLabelKind::Word        ? sequencer_->Word().text
               : kind == WordLabelKind::Pronounce ? sequencer_->Pronounce().text
                                                  : sequencer_->Explanation().text;
    };
    layout_ = LayOutWords(LayoutInput(), [&](WordLabelKind kind, double scale, double maxWidth) {
        if (kind == WordLabelKind::Sentence)
            return sentence_ ? SentenceLabel::Measure(*sentence_, ScaledFont(kind, scale), maxWidth)
                             : QSizeF();
        return TextLabel::Measure(WithWholeChineseWords(text(kind)), ScaledFont(kind, scale),
                                  maxWidth);
    });
    PlaceSentence();
}

void RememberForm::UpdateLabels() {
    const auto sync = [this](WordLabelKind kind, const WordLabel& state, const QColor& color) {
        auto* label = AsLabel(Label(kind));
        label->text = WithWholeChineseWords(state.text);
        label->color = color;
        label->shadow = !background_.isNull();
        label->setVisible(state.visible);
        label->update();
    };
    sync(WordLabelKind::Word, sequencer_->Word(), wordColor_);
    sync(WordLabelKind::Pronounce, sequencer_->Pronounce(), wordColor_);
    sync(WordLabelKind::Explanation, sequencer_->Explanation(), explanationColor_);
}

void RememberForm::PrintWord() {
    ApplyLayout();
    auto* label = AsLabel(Label(WordLabelKind::Word));
    label->font = ScaledFont(WordLabelKind::Word, layout_.scale);
    label->setGeometry(layout_.word.toAlignedRect());
    label->raise();
    label->update();
}

void RememberForm::PrintPronounce() {
    ApplyLayout();
    auto* label = AsLabel(Label(WordLabelKind::Pronounce));
    label->font = ScaledFont(WordLabelKind::Pronounce, layout_.scale);
    label->setGeometry(layout_.pronounce.toAlignedRect());
    label->setVisible(true);
    label->raise();
    label->update();
}

void RememberForm::PrintExplanation() {
    ApplyLayout();
    auto* label = AsLabel(Label(WordLabelKind::Explanation));
    label->font = ScaledFont(WordLabelKind::Explanation, layout_.scale);
    label->wrap = layout_.explanationWrap;
    label->setGeometry(layout_.explanation.toAlignedRect());
    label->setVisible(true);
    label->raise();
    label->update();
}

void RememberForm::RefreshLayout() {
    PrintWord();
    if (sequencer_->Pronounce().visible)
        PrintPronounce();
    if (sequencer_->Explanation().visible)
        PrintExplanation();
}

// --- the stored settings ------------------------------------------------------------------

void RememberForm::TakeStoredLooks() {
    // Both texts are white on a fresh user's word window.
    LoadWordFont(app_, wordFont_);
    pronounceFont_.setPointSizeF(wordFont_.pointSizeF() * PronounceSizeRatio);
    wordColor_ = ReadColorSetting(app_, setting::WordForeColor);
    LoadExplanationFont(app_, explanationFont_);
    explanationColor_ = ReadColorSetting(app_, setting::ExplanationForeColor);
    sentenceFont_ = QFont(explanationFont_.family());
    sentenceFont_.setPointSizeF(explanationFont_.pointSizeF() * SentenceSizeRatio);
    backColor_ = ReadColorSetting(app_, setting::BackColor);
}

void RememberForm::ShowStoredBackground() {
    if (!Read(app_, setting::BackPicture)) {
        RemoveBackPicture();
        return;
    }
    // A picture file that is gone or cannot be read leaves what was drawn before.
    const QString path = Read(app_, setting::BackPicturePath);
    if (QFileInfo(path).isFile() && LoadBackPicture(path))
        SetBackPicture(int(Read(app_, setting::BackPictureStyle)));
}

void RememberForm::ShowStoredSettings() {
    if (closing_)
        return;
    // Switching the display mode stores it and the rectangle, which is announced again: that
    // change is taken once this run is over, not in the middle of it.
    if (showingSettings_) {
        settingsChangedMeanwhile_ = true;
        return;
    }
    showingSettings_ = true;
    // The window's own writes settle after a pass or two; more passes would change nothing.
    for (int pass = 0; pass < 3; ++pass) {
        settingsChangedMeanwhile_ = false;
        TakeStoredLooks();
        ShowStoredBackground();
        sequencer_->ApplyStoredWordInterval();
        if (registeredKeys_ && *registeredKeys_ != ReadStoredHotKeys()) {
            // The window stays hooked; only the combinations change.
            hotKeySlots_.UnregisterAll();
            hotKeySlots_.RegisterAll();
            registeredKeys_ = ReadStoredHotKeys();
        }
        const bool fullScreen = FullScreenOn(app_);
        if (fullScreen != fullScreen_)
            SetFullScreen(fullScreen);
        RefreshLayout();
        update();
        if (!settingsChangedMeanwhile_)
            break;
    }
    showingSettings_ = false;
}

// --- background --------------------------------------------------------------------------

bool RememberForm::LoadBackPicture(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    const qint64 stamp = info.lastModified().toMSecsSinceEpoch() ^ info.size();
    // The same unchanged file is not read again at every resize.
    if (path == backPicPath_ && stamp == backPicStamp_ && !backPic_.isNull())
        return true;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull())
        return false;
    backPic_ = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    backPicPath_ = path;
    backPicStamp_ = stamp;
    return true;
}

void RememberForm::SetBackPicture(int style) {
    const Composition from{backPic_.cacheKey(), size(), style, backColor_.rgba()};
    if (from == composedFrom_ && !background_.isNull())
        return;
    composedFrom_ = from;
    background_ = ComposeBackground(backPic_, size(), style, backColor_);
    UpdateLabels();
    update();
}

void RememberForm::RemoveBackPicture() {
    background_ = QImage();
    UpdateLabels();
    update();
}

void RememberForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (background_.isNull())
        painter.fillRect(rect(), backColor_);
    else
        painter.drawImage(0, 0, background_);
    if (background_.size() != size() && !background_.isNull()) {
        // Between a size change and the next composition the rest shows the colour.
        QRegion rest(rect());
        rest -= QRegion(QRect(QPoint(), background_.size()));
        for (const QRect& r : rest)
            painter.fillRect(r, backColor_);
    }
}

// --- display mode and frame ----------------------------------------------------------------

void RememberForm::SetFloating(bool on) {
    // Floating, the window is a dialog: tiling window managers (i3, sway for X11 programs, the
    // tiling modes of KDE and GNOME) float a dialog at the place and size it asks for, where a
    // normal window would be made a tile. Full screen, it is a normal window again, which such
    // managers give the whole screen anyway.
    const Qt::WindowFlags flags = windowFlags();
    const Qt::WindowFlags kept = flags & ~(Qt::WindowType_Mask | Qt::WindowStaysOnTopHint);
    const Qt::WindowFlags wanted =
        on ? kept | Qt::Dialog | Qt::WindowStaysOnTopHint : kept | Qt::Window;
    if (flags == wanted)
        return;
    const bool shown = isVisible();
    const QRect geometryBefore = geometry();
    setWindowFlags(wanted);
    setGeometry(geometryBefore);
    if (shown)
        show();
}

void RememberForm::SetFullScreen(bool on) {
    Write(app_, setting::FullScreen, on);
    fullScreen_ = on;
    if (on) {
        QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        setGeometry(screen ? screen->geometry() : QRect(0, 0, 1024, 768));
        SetFloating(false);
    } else {
        // A part that was never stored takes the default: half the screen's free area, centred.
        const auto stored = [&](const OptionalNumberSetting& a,
                                const OptionalNumberSetting& b) -> std::optional<QPoint> {
            const std::optional<double> x = Read(app_, a);
            const std::optional<double> y = Read(app_, b);
            if (!x || !y)
                return std::nullopt;
            return QPoint(qRound(*x / TwipsPerPixel), qRound(*y / TwipsPerPixel));
        };
        QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        QRect rect = DefaultWindowRect(area);
        if (const std::optional<QPoint> size = stored(setting::WinWidth, setting::WinHeight)) {
            rect.setSize(QSize(size->x(), size->y()).expandedTo(MinimumWindowSize()));
            rect.moveTopLeft(QPoint(area.x() + (area.width() - rect.width()) / 2,
                                    area.y() + (area.height() - rect.height()) / 2));
        }
        if (const std::optional<QPoint> place = stored(setting::WinLeft, setting::WinTop))
            rect.moveTopLeft(*place);
        SetFloating(true);
        userPlacing_ = false;
        setGeometry(rect);
    }
    ShowBorders(!on);
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void RememberForm::SaveWindowPos() {
    placeSaver_->Changed(geometry());
}

void RememberForm::ShowBorders(bool visible) {
    for (QWidget* piece : borders_)
        piece->setVisible(visible);
    if (!visible)
        return;
    const int W = width();
    const int H = height();
    const auto piece = [this](BorderPiece p) { return Border(p); };
    QWidget* tl = piece(BorderPiece::TopLeft);
    QWidget* tr = piece(BorderPiece::TopRight);
    QWidget* bl = piece(BorderPiece::BottomLeft);
    QWidget* br = piece(BorderPiece::BottomRight);
    QWidget* b = piece(BorderPiece::Bottom);
    tl->move(0, 0);
    tr->move(W - tr->width(), 0);
    // The corner sits in the window's corner whatever the bottom edge's thickness.
    bl->move(0, H - bl->height());
    br->move(W - br->width(), H - br->height());
    QWidget* l = piece(BorderPiece::Left);
    l->setGeometry(0, tl->height(), l->width(), std::max(0, H - tl->height() - bl->height()));
    QWidget* r = piece(BorderPiece::Right);
    r->setGeometry(W - r->width(), tr->height(), r->width(),
                   std::max(0, H - tr->height() - br->height()));
    QWidget* t = piece(BorderPiece::Top);
    t->setGeometry(tl->width(), 0, std::max(0, W - tl->width() - tr->width()), t->height());
    b->setGeometry(bl->width(), H - b->height(), std::max(0, W - bl->width() - br->width()),
                   b->height());
    for (QWidget* p : borders_)
        p->raise();
}

// --- events --------------------------------------------------------------------------------

void RememberForm::GiveWayTo(QWindow* focus) {
    // The floating window stays above other programs, but steps down while another window of
    // the program (a dialog, a message box, the lookup window) has the keyboard, so that it
    // never covers them or takes their clicks. Menus pop up above everything anyway.
    if (fullScreen_ || closing_ || !isVisible())
        return;
    if (focus && (focus->type() == Qt::Popup || focus->type() == Qt::ToolTip))
        return;
    const bool above = !focus || focus == windowHandle();
    SetKeptAbove(this, above);
    if (!above)
        focus->raise();
}

bool RememberForm::IsChosenGeometry(const QEvent* event) const {
    // A change the window system made on its own (a tiling window manager, a compositor that
    // places windows) is not stored; one the program made, or the user through the window's
    // own move and size, is.
    return !event->spontaneous() || userPlacing_;
}

void RememberForm::resizeEvent(QResizeEvent* event) {
    // The minimum size is held by the window itself (1000 x 400 twips).
    if (!FullScreenOn(app_)) {
        ShowBorders(true);
        if (IsChosenGeometry(event))
            SaveWindowPos();
    }
    const QString path = Read(app_, setting::BackPicturePath);
    if (QFileInfo(path).isFile() && LoadBackPicture(path) && Read(app_, setting::BackPicture))
        SetBackPicture(int(Read(app_, setting::BackPictureStyle)));
    PrintWord();
    if (sequencer_->Pronounce().visible)
        PrintPronounce();
    if (sequencer_->Explanation().visible)
        PrintExplanation();
}

void RememberForm::moveEvent(QMoveEvent* event) {
    // The stored rectangle follows the moves of the floating window, as it follows its size.
    if (isVisible() && !closing_ && !fullScreen_ && IsChosenGeometry(event))
        SaveWindowPos();
}

void RememberForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::AltModifier) {
        close();
        return;
    }
    if (event->key() == Qt::Key_Menu) {
        ShowMemorizationMenu(QCursor::pos());
        return;
    }
    // The window's own keys (not system-wide hot keys), given as the menu gives them.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        const Command command = [&] {
            switch (event->key()) {
            case Qt::Key_Space:
                return Command::PlayPause;
            case Qt::Key_Left:
            case Qt::Key_Up:
                return Command::PreviousWord;
            case Qt::Key_Right:
            case Qt::Key_Down:
                return Command::NextWord;
            case Qt::Key_Escape:
                return Command::CloseRememberForm;
            default:
                return Command::None;
            }
        }();
        if (command != Command::None) {
            owner_.RunMenuCommand(command);
            return;
        }
    }
    event->ignore();
}

void RememberForm::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        DragWindow(event->globalPosition().toPoint());
}

void RememberForm::mouseMoveEvent(QMouseEvent* event) {
    if (!track_.active)
        return;
    const QRect target = DraggedWindowGeometry(
        track_.startGeometry, event->globalPosition().toPoint() - track_.pressGlobal, track_.edges,
        minimumSize());
    if (track_.edges)
        setGeometry(target);
    else
        move(target.topLeft());
}

void RememberForm::mouseReleaseEvent(QMouseEvent* event) {
    track_.active = false;
    if (event->button() == Qt::RightButton)
        ShowMemorizationMenu(event->globalPosition().toPoint());
}

bool RememberForm::eventFilter(QObject* watched, QEvent* event) {
    auto* piece = dynamic_cast<BorderPieceWidget*>(watched);
    if (!piece)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            ResizeFromBorder(piece->Piece(), mouse->globalPosition().toPoint());
        return true;
    }
    case QEvent::MouseMove:
        mouseMoveEvent(static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        mouseReleaseEvent(static_cast<QMouseEvent*>(event));
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void RememberForm::DragWindow(QPoint globalPosition) {
    if (FullScreenOn(app_))
        return;
    if (StartSystemMove(this)) {
        userPlacing_ = true;
        return;
    }
    track_ = {true, {}, globalPosition, geometry()};
}

void RememberForm::ResizeFromBorder(BorderPiece piece, QPoint globalPosition) {
    if (StartSystemResize(this, EdgesOf(piece))) {
        userPlacing_ = true;
        return;
    }
    track_ = {true, EdgesOf(piece), globalPosition, geometry()};
}

void RememberForm::ShowMemorizationMenu(QPoint globalPosition) {
    owner_.ShowMemorizationMenu(globalPosition);
}

void RememberForm::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        closing_ = true;
        SaveLastProgress(app_);
        // A place the user chose that still waits for its store is kept.
        placeSaver_->Flush();
        UnRegAllHotKey();
        sequencer_->Stop();
        emit Closing();
        owner_.ResetSpeakingStarted();
        StopSpeaking(app_.speech);
    }
    event->accept();
}

} // namespace lexarion
