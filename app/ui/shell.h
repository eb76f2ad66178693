#pragma once

// The running program's windows and their wiring: the login, the splash, the owner window with
// the tray and the console. It carries out the start-up and shutdown sequences and joins the
// parts that do the rest: the table of the other windows (windowtable.h, its entries in
// shellwindows.cpp), the command dispatch (commanddispatch.h) and the session's services (the
// study memory, the reminder check, the typing test's prompt, the selection lookup, the
// notices).

#include "app/shellwindow.h"
#include "app/startup.h"
#include "app/ui/commanddispatch.h"
#include "app/ui/messagebox.h"
#include "app/ui/shellnotices.h"
#include "app/ui/windowtable.h"
#include "core/command.h"
#include "dictionary/wordcontext.h"
#include "platform/hotkeys.h"
#include "skin/ui/windowhooks.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace lexarion {

class AppState;
class ControlForm;
class FindWordForm;
class FontRegistrar;
class IconForm;
class LoginForm;
class QuizWords;
class RememberForm;
class ReminderCheck;
class SelectionService;
class SpeechEngine;
class StudySession;
class TipOnDayForm;
class TrayIcon;
class TypingTestPrompt;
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
    QWidget* Window(ShellWindow window) const { return windows_.Window(window); }

    // The session's services: the study memory from the owner window's loading on, and the
    // reminder check.
    StudySession* Study() const { return study_.get(); }
    ReminderCheck* Reminders() const { return reminders_; }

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
    // The entries of the window table (shellwindows.cpp).
    void DefineWindows();
    // The example sentences of a word from the lookup files, for the windows that show them.
    ExampleFinder Examples();
    void ShowConsoleNormal();
    void OpenHomePage();
    // A pressed hot key of the word window: its slot's command.
    void RunHotKey(int id);
    // The first due reminder opens the pop-up; an open pop-up takes those fallen due since.
    void ShowDueReminders();
    // The console and the tray tip say what is due today.
    void ShowDueText(const QString& text);

    AppState& app_;
    ShellServices services_;
    QtMessagePresenter presenter_;
    WindowHooks hooks_;
    std::unique_ptr<HotKeys> hotKeys_;
    std::unique_ptr<WordWindowSettings> wordWindowSettings_;
    WindowTable windows_{app_};
    std::unique_ptr<CommandDispatch> commands_;
    ShellNotices notices_{app_};
    // Its key is registered with hotKeys_, so released before it.
    std::unique_ptr<SelectionService> selection_;
    // The words the daily session's questions take their wrong options from.
    std::shared_ptr<const QuizWords> quizWords_;
    std::unique_ptr<StudySession> study_;
    // Children of the shell, with their timers.
    ReminderCheck* reminders_ = nullptr;
    TypingTestPrompt* testPrompt_ = nullptr;
    QPointer<LoginForm> login_;
    QPointer<WelcomeForm> welcome_;
    QPointer<IconForm> icon_;
    QPointer<ControlForm> console_;
    // The lookup window closed last, hidden, for the next opening.
    QPointer<FindWordForm> readyLookup_;
    bool running_ = false;
    bool finished_ = false;
};

} // namespace lexarion
