#pragma once

// The running program's windows and their wiring: the login, the splash, the owner window with
// the tray, the console and the small windows of the shell. It carries out the start-up and
// shutdown sequences and the commands of the menus and the console buttons.

#include "app/shellwindow.h"
#include "app/startup.h"
#include "app/ui/messagebox.h"
#include "core/command.h"
#include "platform/hotkeys.h"
#include "skin/ui/windowhooks.h"
#include "tools/wordlookup.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

class QTimer;

namespace lexarion {

class AppState;
class ControlForm;
class FontRegistrar;
class IconForm;
class LoginForm;
class LookupPopup;
class QuizWords;
class RememberForm;
class SelectionLookupKey;
class SpeechEngine;
class StudyMemory;
class TipOnDayForm;
class TrayIcon;
class UrlOpener;
class WelcomeForm;
class WordWindowSettings;

// The platform services the shell uses, replaceable for tests.
struct ShellServices {
    std::function<std::unique_ptr<TrayIcon>()> makeTray;
    std::function<std::unique_ptr<SpeechEngine>()> makeSpeech;
    UrlOpener* urlOpener = nullptr;
    FontRegistrar* fontRegistrar = nullptr;
    QString fontsFolder;
    // The system-wide hot keys, delivering each pressed key; none registers when missing.
    std::function<std::unique_ptr<HotKeys>(HotKeys::Delivery)> makeHotKeys;
    // Whether another program's full-screen window has the keyboard; never when missing.
    std::function<bool()> otherFullScreen;
    // Claims the logged-in user's folder for this copy; false when another copy runs for the
    // user (asked to come forward as this one ends), and this one is to end. Missing: always true.
    std::function<bool(const QString& userFolder)> claimUser;
};

// How a window is shown: modeless, modal, or modal only when the console's button opened it.
enum class Modality { Modeless, Modal, ModalFromConsole };

// One of the program's windows as the shell opens it: a window a command opens is one entry
// here and one item in a menu or on the console.
struct WindowEntry {
    // The command that opens it; None for a window only the program itself opens.
    Command command = Command::None;
    // Makes the window over `owner`; the window releases itself when it closes.
    std::function<QWidget*(QWidget* owner)> make;
    // The window it opens over, for a command from `origin`.
    std::function<QWidget*(CommandOrigin origin)> owner;
    Modality modality = Modality::Modeless;
    // Opens only while no program window holds the screen and marks one as showing: a modal
    // window while it is open, a modeless one while it opens.
    bool guarded = true;
    // An open window is brought forward instead of a second one made.
    bool single = true;
    // Asked as the command comes: false leaves the window unopened. Missing: it opens.
    std::function<bool()> beforeOpen = {};
    // Runs once the command has opened the window or brought it forward.
    std::function<void()> opened = {};
};

class Shell : public QObject, public StartupWindows, public ShutdownWindows {
    Q_OBJECT
public:
    Shell(AppState& app, ShellServices services, QObject* parent = nullptr);
    ~Shell() override;

    // Shows the login window.
    void Start();
    // Ends the program as the console's closing does, from wherever it stands now.
    void Terminate();
    // Brings the program's front window (the console, or the login before it) to the front.
    void BringToFront();
    // True once the shutdown has run or the program is ending without one.
    bool Finishing() const { return finished_; }

    LoginForm* Login() const;
    WelcomeForm* Welcome() const;
    IconForm* Icon() const;
    ControlForm* Console() const;
    TipOnDayForm* Tip() const;
    // The word window while it is open.
    RememberForm* WordWindow() const;
    // The program's hooked windows: each skinned window from its load to its unload, and the
    // word window while its hot keys are registered.
    WindowHooks& Hooks() { return hooks_; }
    HotKeys& SystemHotKeys() { return *hotKeys_; }

    // Carries out a command of a menu, a console button or a hot key.
    void Run(Command command, CommandOrigin origin = CommandOrigin::Menu);

    // Opens one of the program's windows as its entry says; the window, or null when the
    // entry did not open one (a guarded window while another holds the screen).
    QWidget* Open(ShellWindow window, CommandOrigin origin);
    // The window when it is open.
    QWidget* Window(ShellWindow window) const;

    // StartupWindows
    void HideSplash(bool stopTimer) override;
    void LoadIconForm() override;
    void ShowTipOfDayModal() override;
    void ShowMustRemember() override;
    void ShowConsole() override;
    void CloseSplash() override;
    // ShutdownWindows
    void UnhookConsole() override;
    void SafeUnload(ShellWindow window) override;
    void UnloadOtherWindows() override;
    void CloseIconForm() override;
    void ReleaseLookupLists() override;

signals:
    // The program is to end now with `exitCode`.
    void Finished(int exitCode);

private:
    void OnLoggedIn();
    void OnSplashTime();
    void OnConsoleClosing();
    void DefineWindows();
    void ShowConsoleNormal();
    // Tells the user once what keeps the word window's hot keys from working on this desktop.
    void TellHotKeyLimitation();
    // Tells the user once that the desktop has no notification area, so the console stays.
    void TellNoTray();
    // The memorization menu's commands on the word window; false for another command.
    bool RunWordWindowCommand(Command command, CommandOrigin origin);
    // Opens the window whose entry carries `command`; false when no entry does.
    bool OpenWindowOf(Command command, CommandOrigin origin);
    // A pressed hot key of the word window: its slot's command.
    void RunHotKey(int id);
    void OpenHomePage();
    // Timer2 of the owner window: the first due reminder opens the pop-up, or brings it forward.
    void CheckReminders();
    // The selection lookup's hot key: the pop-up with the entry of the selected text.
    void LookUpSelection();
    // The logged-in user's study log replayed, listening to the study events from now on.
    void LoadStudyMemory();
    // The console and the tray tip say what is due today.
    void ShowDueCount();

    AppState& app_;
    ShellServices services_;
    QtMessagePresenter presenter_;
    WindowHooks hooks_;
    std::unique_ptr<HotKeys> hotKeys_;
    std::unique_ptr<WordWindowSettings> wordWindowSettings_;
    // The lookup files, kept loaded from the first lookup to the end of the program.
    LookupFilesCache lookupFiles_;
    // The words the daily session's questions take their wrong options from.
    std::shared_ptr<const QuizWords> quizWords_;
    // Registered with hotKeys_, so released before it.
    std::unique_ptr<SelectionLookupKey> selectionKey_;
    QPointer<LookupPopup> lookupPopup_;
    std::unique_ptr<StudyMemory> studyMemory_;
    QTimer* dueTimer_ = nullptr;
    QPointer<LoginForm> login_;
    QPointer<WelcomeForm> welcome_;
    QPointer<IconForm> icon_;
    QPointer<ControlForm> console_;
    std::map<ShellWindow, WindowEntry> entries_;
    std::map<ShellWindow, QPointer<QWidget>> windows_;
    // Asks again for a test held back while another program was full screen.
    QTimer* testRetry_ = nullptr;
    bool running_ = false;
    bool finished_ = false;
};

} // namespace lexarion
