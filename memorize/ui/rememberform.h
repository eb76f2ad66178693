#pragma once

// The word window: a window without title bar or frame that fills the screen or floats above
// the other windows at the stored rectangle, and shows the current word, its pronunciation and
// its Chinese explanation over a background colour or picture. It is moved by its background
// and labels, sized by its eight border pieces, and commanded by the memorization menu (a right
// click or the context-menu key), global hot keys and Alt+F4. What comes next is decided by its
// sequencer; the window places and draws.

#include "core/command.h"
#include "core/hotkeyslots.h"
#include "dictionary/wordcontext.h"
#include "memorize/sequencer.h"
#include "memorize/windowplace.h"
#include "memorize/wordlayout.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <optional>

class QLabel;
class QWindow;

namespace lexarion {

class AppState;
class HotKeys;
class WindowHooks;

// What the word window needs of the hidden owner window: the play item and refresh of the
// memorization menu, the menu itself, and the speech flag it clears when it closes.
class RememberFormOwner : public PlayMenu {
public:
    // Refreshes the memorization menu and pops it up at `globalPosition`.
    virtual void ShowMemorizationMenu(QPoint globalPosition) = 0;
    // `RememberFormSpeakingStarted` = false.
    virtual void ResetSpeakingStarted() = 0;
    // Runs a command of the memorization menu as if its item had been chosen there (nothing
    // when the item is disabled): the word window's own keys give their commands this way.
    virtual void RunMenuCommand(Command command) = 0;
};

inline constexpr QStringView AddedToMyDictNotice = u"已加入生词本";
inline constexpr QStringView AlreadyInMyDictNotice = u"生词本里已有这个单词";

// What the word window shows below "Lexarion" when it opens: how to use it. Its four items
// are separated by ideographic spaces and wrap only there, never inside an item.
QString WordWindowHint();

// The eight border pieces, in the order of their window-manager hit codes 10 to 17.
enum class BorderPiece {
    Left,
    Right,
    Top,
    TopLeft,
    TopRight,
    Bottom,
    BottomLeft,
    BottomRight,
};
inline constexpr int BorderPieceCount = 8;

class RememberForm : public QWidget, private WordDisplay {
    Q_OBJECT
public:
    // Runs the window's load: the window is made hidden, with the plan's opening step done, the
    // display mode, fonts and colours taken from the settings, the hot keys registered with
    // `hotKeys` (none when null) and playing started or paused by "AutoPlay". Show it to begin.
    // While hot keys are registered the window is hooked in `hooks`, whose hot-key handler
    // runs the command of each pressed id (HotKeySlot().CommandOf).
    RememberForm(AppState& app, RememberFormOwner& owner, HotKeys* hotKeys = nullptr,
                 WindowHooks* hooks = nullptr, QWidget* parent = nullptr);
    ~RememberForm() override;

    Sequencer& Playback() { return *sequencer_; }

    // Adds the shown word to the new-word book, once, and says so briefly (ShowNotice).
    void AddToMyDict();

    // The hot keys: the stored combinations registered for this window and released again;
    // the shell runs the command of a pressed one. Nothing registers once the window is
    // closing.
    void RegAllHotKey();
    void UnRegAllHotKey();
    const HotKeySlots& HotKeySlot() const { return hotKeySlots_; }

    // Placing the labels; the last two also make their label visible.
    void PrintWord() override;
    void PrintPronounce() override;
    void PrintExplanation() override;
    // Places the visible labels again, by the stored "SplitDisplay".
    void RefreshLayout();

    // Where the window finds the example sentences of a word. With "ShowSentence" on, one short
    // sentence of the shown word (WordWindowSentence) is a line below the other labels, the
    // word in it marked, once the explanation shows (with the word when no explanation is
    // shown at all).
    void SetExampleFinder(ExampleFinder finder);
    // The sentence the line shows now; none while it is hidden.
    std::optional<ExampleSentence> ShownSentence() const;

    // The display settings as stored: fonts, colours, the background, the word timer's
    // interval, the hot keys (while they are on), the display mode, then the labels placed
    // again. The window takes them at its
    // load and whenever the user's settings file changes, by a write of the program (the
    // display settings dialog) or by a hand edit on disk. The pronunciation label keeps its
    // phonetic face and follows the word's size and colour.
    void ShowStoredSettings();
    QFont WordFont() const { return wordFont_; }
    QFont ExplanationFont() const { return explanationFont_; }
    QColor WordColor() const { return wordColor_; }
    QColor ExplanationColor() const { return explanationColor_; }

    // The background: a picture file loaded into `BackPic` (false when it cannot be read, the
    // old picture then stays), composed over the window by `style` (0 tile, 1 centre,
    // 2 stretch) and kept until the next composition; or no picture and the plain colour.
    bool LoadBackPicture(const QString& path);
    void SetBackPicture(int style);
    void RemoveBackPicture();
    const QImage& BackPic() const { return backPic_; }
    const QImage& ComposedBackground() const { return background_; }
    QColor BackColor() const { return backColor_; }

    // Full screen (the whole screen, not topmost, no border pieces, not movable) or windowed
    // (the stored rectangle, topmost, border pieces as resize handles); stores "FullScreen".
    void SetFullScreen(bool on);
    bool IsFullScreenMode() const { return fullScreen_; }
    // Stores the window's rectangle in twips ("WinLeft", "WinTop", "WinWidth", "WinHeight"). The
    // window stores it whenever the program or the user moves or sizes it, never for a change
    // the window system imposes.
    void SaveWindowPos();

    // A short line shown over the foot of the window for NoticeMs, without a box to close.
    void ShowNotice(const QString& text);
    QLabel* Notice() const { return notice_; }
    static constexpr int NoticeMs = 1800;

    // The labels and border pieces, for the display settings and for tests.
    QWidget* Label(WordLabelKind kind) const;
    // The text a label draws (its words kept whole, see WithWholeChineseWords).
    QString LabelText(WordLabelKind kind) const;
    QWidget* Border(BorderPiece piece) const { return borders_[size_t(piece)]; }
    const WordLayout& Layout() const { return layout_; }

    // The smallest window: 1000 x 400 twips.
    static QSize MinimumWindowSize();
    // Where the floating window opens before a rectangle is stored: half of `area` (the
    // screen's free area), centred.
    static QRect DefaultWindowRect(const QRect& area);

signals:
    // The close request has run; the window goes away next.
    void Closing();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsShown() const override;
    void ShowBorders(bool visible);
    // The fonts and colours as stored.
    void TakeStoredLooks();
    // The stored picture in its style when it is on and can be read; else the plain colour.
    void ShowStoredBackground();
    void DragWindow(QPoint globalPosition);
    void ShowMemorizationMenu(QPoint globalPosition);
    void ResizeFromBorder(BorderPiece piece, QPoint globalPosition);
    void UpdateLabels();
    void ApplyLayout();
    WordLayoutInput LayoutInput() const;
    // The sentence of the shown word, looked up once per word.
    const std::optional<ExampleSentence>& SentenceOfShownWord();
    bool SentenceWanted() const;
    void PlaceSentence();
    QFont ScaledFont(WordLabelKind kind, double scale) const;
    // Floating (a topmost dialog at its stored rectangle) or full screen (a normal window).
    void SetFloating(bool on);
    bool IsChosenGeometry(const QEvent* event) const;
    void GiveWayTo(QWindow* focus);

    AppState& app_;
    RememberFormOwner& owner_;
    WindowHooks* hooks_;
    HotKeySlots hotKeySlots_;
    Sequencer* sequencer_;
    WindowPlaceSaver* placeSaver_ = nullptr;
    std::array<QWidget*, 4> labels_{};
    std::array<QWidget*, BorderPieceCount> borders_{};
    QFont wordFont_;
    QFont pronounceFont_;
    QFont explanationFont_;
    QFont sentenceFont_;
    ExampleFinder findExamples_;
    QString sentenceWord_;
    std::optional<ExampleSentence> sentence_;
    QColor wordColor_;
    QColor explanationColor_;
    QColor backColor_;
    QImage backPic_;
    QString backPicPath_;
    qint64 backPicStamp_ = -1;
    QImage background_;
    // What background_ was composed from, so that an unchanged background is not composed again.
    struct Composition {
        qint64 picture = 0;
        QSize size;
        int style = -1;
        QRgb back = 0;
        bool operator==(const Composition&) const = default;
    } composedFrom_;
    // The stored hot keys as last registered, while they are on (not while the display settings
    // have them off): other combinations stored by hand are registered anew.
    struct StoredHotKeys {
        bool enabled = false;
        std::array<std::optional<KeyCombination>, StoredHotKeyCount> keys{};
        bool operator==(const StoredHotKeys&) const = default;
    };
    StoredHotKeys ReadStoredHotKeys() const;
    std::optional<StoredHotKeys> registeredKeys_;
    // ShowStoredSettings is running; a change announced meanwhile is taken after it.
    bool showingSettings_ = false;
    bool settingsChangedMeanwhile_ = false;
    WordLayout layout_;
    bool fullScreen_ = false;
    bool closing_ = false;
    QLabel* notice_ = nullptr;
    QTimer noticeTimer_;
    // The user moves or sizes the window through the window manager's own loop: the changes
    // it reports are the user's.
    bool userPlacing_ = false;
    // A move or resize followed by hand where the window manager offers no loop of its own.
    struct ManualTrack {
        bool active = false;
        Qt::Edges edges;
        QPoint pressGlobal;
        QRect startGeometry;
    } track_;
};

} // namespace lexarion
