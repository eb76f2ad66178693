#include "app/ui/shell.h"

#include "app/publisher.h"
#include "app/remindercheck.h"
#include "app/shellservices.h"
#include "app/studysession.h"
#include "app/typingtestprompt.h"
#include "app/ui/controlform.h"
#include "app/ui/iconform.h"
#include "app/ui/loginform.h"
#include "app/ui/selectionservice.h"
#include "app/ui/tipondayform.h"
#include "app/ui/welcomeform.h"
#include "app/ui/wordwindowsettings.h"
#include "core/appstate.h"
#include "core/dialogguard.h"
#include "core/hotkeyslots.h"
#include "core/settings.h"
#include "memorize/ui/mustrememberform.h"
#include "memorize/ui/rememberform.h"
#include "platform/speechengine.h"
#include "platform/trayicon.h"
#include "skin/ui/skinnedwindow.h"
#include "tools/ui/findwordform.h"
#include "tools/ui/remindform.h"

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>

namespace lexarion {

namespace {

// How often an ending program looks again whether the modal windows it closed have returned.
constexpr int ModalCloseRetryMs = 20;

} // namespace

Shell::Shell(AppState& app, ShellServices services, QObject* parent)
    : QObject(parent), app_(app), services_(std::move(services)) {
    if (!app_.Presenter())
        app_.SetMessagePresenter(&presenter_);
    // A pressed hot key reaches its window as an event; the hooks pass it to the word window.
    const HotKeys::Delivery deliver = [](QObject* window, int id) {
        HotKeyEvent event(id);
        QCoreApplication::sendEvent(window, &event);
    };
    hotKeys_ = services_.makeHotKeys ? services_.makeHotKeys(deliver) : nullptr;
    if (!hotKeys_)
        hotKeys_ = std::make_unique<RefusingHotKeys>();
    hooks_.SetHotKeyHandler([this](int id) { RunHotKey(id); });
    wordWindowSettings_ = std::make_unique<WordWindowSettings>([this] { return WordWindow(); },
                                                               [this] { return Icon(); });
    selection_ = std::make_unique<SelectionService>(app_, &hooks_);
    connect(selection_.get(), &SelectionService::KeyPressed, this,
            [this] { Run(SlotCommand(SelectionLookupSlot), CommandOrigin::HotKey); });
    connect(selection_.get(), &SelectionService::OpenLookupRequested, this,
            [this](const QString& word) {
                if (auto* form = qobject_cast<FindWordForm*>(
                        Open(ShellWindow::FindWordForm, CommandOrigin::Menu)))
                    form->LookUpCounted(word);
            });
    study_ = std::make_unique<StudySession>(app_, [this] { return finished_; });
    study_->SetDueShown([this](const QString& text) { ShowDueText(text); });
    // A long reading of the study log at log-in brings the splash back, saying how far it is.
    study_->SetReadingShown([this](const QString& text) {
        if (welcome_)
            welcome_->ShowProgress(text);
    });
    reminders_ = new ReminderCheck(app_, this);
    connect(reminders_, &ReminderCheck::Due, this, &Shell::ShowDueReminders);
    testPrompt_ = new TypingTestPrompt(
        app_,
        {
            .testOpen = [this] { return Window(ShellWindow::MustRememberForm) != nullptr; },
            .open = [this] { Open(ShellWindow::MustRememberForm, CommandOrigin::Menu); },
            .otherFullScreen = services_.otherFullScreen,
            .ending = [this] { return finished_; },
        },
        this);
    commands_ = std::make_unique<CommandDispatch>(
        app_, windows_,
        CommandTargets{
            .wordWindow = [this] { return WordWindow(); },
            .item = [this](Command command) { return icon_ ? icon_->Item(command) : nullptr; },
            .showConsole = [this] { ShowConsoleNormal(); },
            .openHomePage = [this] { OpenHomePage(); },
            .exit =
                [this] {
                    if (console_)
                        console_->close();
                },
            .lookUpSelection =
                [this] {
                    if (!finished_)
                        selection_->LookUp();
                },
        });
    DefineWindows();
}

Shell::~Shell() {
    // The console is a window of its own, without a parent, that calls back into the shell and
    // its hooks: it goes with the shell. Closed already, it still waits for its deferred delete
    // when the program's loop has ended.
    delete console_;
    if (app_.Presenter() == &presenter_)
        app_.SetMessagePresenter(nullptr);
    selection_.reset();
    study_.reset();
    delete icon_;
    delete readyLookup_;
}

QWidget* Shell::Open(ShellWindow window, CommandOrigin origin) {
    return windows_.Open(window, origin);
}

void Shell::Run(Command command, CommandOrigin origin) {
    commands_->Run(command, origin);
}

LoginForm* Shell::Login() const {
    return login_;
}
WelcomeForm* Shell::Welcome() const {
    return welcome_;
}
IconForm* Shell::Icon() const {
    return icon_;
}
ControlForm* Shell::Console() const {
    return console_;
}
RememberForm* Shell::WordWindow() const {
    return qobject_cast<RememberForm*>(Window(ShellWindow::RememberForm));
}

TipOnDayForm* Shell::Tip() const {
    return qobject_cast<TipOnDayForm*>(Window(ShellWindow::TipOnDayForm));
}

void Shell::Start() {
    login_ = new LoginForm(app_, &hooks_);
    connect(login_, &LoginForm::LoggedIn, this, &Shell::OnLoggedIn);
    connect(login_, &QObject::destroyed, this, [this] {
        // Closing the login window without logging in leaves no window: the program ends.
        if (!welcome_ && !running_)
            emit Finished(0);
    });
    login_->show();
}

void Shell::OnLoggedIn() {
    // One copy per user: another one already running for this user has come forward instead.
    if (services_.claimUser && !services_.claimUser(UserFilePath(app_, QString()))) {
        finished_ = true;
        emit Finished(0);
        return;
    }
    app_.dialogShowing = false;
    welcome_ = new WelcomeForm(ProgramFilePath(app_, QStringLiteral("Pictures/Welcome.bmp")));
    connect(welcome_, &WelcomeForm::TimeUp, this, &Shell::OnSplashTime);
    welcome_->show();
}

void Shell::OnSplashTime() {
    if (finished_)
        return; // ended during the splash
    if (RunStartup(app_, *this) == StartupResult::Failed) {
        // Nothing has been loaded that could be saved: the program ends at once.
        finished_ = true;
        emit Finished(1);
        return;
    }
    running_ = true;
    // Written now rather than at the end, so that no end of the program loses it.
    StoreLastUser(app_);
    // A reminder that fell due while the program was not running pops up now.
    QTimer::singleShot(0, reminders_, &ReminderCheck::CheckNow);
}

void Shell::HideSplash(bool stopTimer) {
    if (!welcome_)
        return;
    welcome_->hide();
    if (stopTimer)
        welcome_->Timer1().stop();
}

void Shell::LoadIconForm() {
    std::unique_ptr<TrayIcon> tray = services_.makeTray ? services_.makeTray() : nullptr;
    std::unique_ptr<SpeechEngine> speech = services_.makeSpeech ? services_.makeSpeech() : nullptr;
    icon_ = new IconForm(
        app_, std::move(tray), std::move(speech),
        [this](Command command) { Run(command, CommandOrigin::Menu); },
        [this] { return console_ && console_->isVisible() && !console_->isMinimized(); });
    reminders_->Start();
    study_->Load();
    if (welcome_ && !welcome_->ProgressText().isEmpty())
        welcome_->hide();
    connect(icon_, &IconForm::MustRememberDue, this, [this] {
        DialogGuard guard(app_);
        ShowMustRemember();
    });
    // The selection lookup works whichever window is open, from now to the end.
    selection_->Start(*hotKeys_);
}

void Shell::ShowDueReminders() {
    const DialogGuard guard(app_);
    // An open pop-up takes the records fallen due since it opened into its pages.
    if (auto* open = qobject_cast<RemindForm*>(Window(ShellWindow::RemindForm))) {
        open->TakeNewlyDue();
        return;
    }
    auto* remind = qobject_cast<RemindForm*>(Open(ShellWindow::RemindForm, CommandOrigin::Menu));
    // The clock passed midnight between the check and the load: nothing to show, and the
    // window goes before it was ever drawn.
    if (remind && !remind->HasDue())
        remind->close();
}

void Shell::ShowTipOfDayModal() {
    // Start-up has marked the screen as held already; the tip opens over the splash.
    auto* tip = static_cast<QDialog*>(windows_.Entry(ShellWindow::TipOnDayForm).make(welcome_));
    windows_.Keep(ShellWindow::TipOnDayForm, tip);
    tip->exec();
}

void Shell::ShowMustRemember() {
    testPrompt_->Ask();
}

void Shell::ShowConsole() {
    if (services_.fontRegistrar)
        InstallPhoneticFont(app_, *services_.fontRegistrar, services_.fontsFolder);
    console_ = new ControlForm(
        app_, &hooks_, [this](Command command) { Run(command, CommandOrigin::Console); },
        [this] { return icon_ && icon_->TrayIconShown(); });
    connect(console_, &ControlForm::Closing, this, &Shell::OnConsoleClosing);
    connect(console_, &ControlForm::OpenTextEffect, this,
            [this] { Open(ShellWindow::TextEffectForm, CommandOrigin::Console); });
    console_->setAttribute(Qt::WA_DeleteOnClose);
    // A test opened just before waits for its word: the console opens behind it and leaves it
    // the keyboard.
    QWidget* test = Window(ShellWindow::MustRememberForm);
    const bool testWaiting = test && test->isVisible();
    console_->setAttribute(Qt::WA_ShowWithoutActivating, testWaiting);
    console_->setVisible(true);
    console_->show();
    console_->setAttribute(Qt::WA_ShowWithoutActivating, false);
    if (testWaiting)
        test->activateWindow();
    else
        console_->activateWindow();
    notices_.TellNoTray(console_, services_.makeTray && icon_, icon_ && icon_->TrayIconShown());
    study_->ShowDueCount();
}

void Shell::ShowDueText(const QString& text) {
    if (console_)
        console_->SetDueText(text);
    if (icon_)
        icon_->SetTrayTip(QStringLiteral("Lexarion\n") + text);
}

void Shell::CloseSplash() {
    if (welcome_)
        welcome_->close();
}

void Shell::UnhookConsole() {
    if (console_)
        console_->Skin().Unload();
}

void Shell::SafeUnload(ShellWindow window) {
    QWidget* open = Window(window);
    // The program is ending: the test no longer waits for its word.
    if (auto* test = qobject_cast<MustRememberForm*>(open))
        test->Release();
    else if (open)
        open->close();
}

void Shell::UnloadOtherWindows() {
    // The windows the shutdown does not name (the credit screen among them) go with the named
    // ones rather than outliving the console.
    windows_.CloseAll();
}

void Shell::CloseIconForm() {
    reminders_->Stop();
    if (icon_) {
        icon_->CloseForm();
        icon_->deleteLater();
    }
}

void Shell::ReleaseLookupLists() {
    // Closing the lookup window has released its lists; the window goes now, kept or open.
    delete Window(ShellWindow::FindWordForm);
    delete readyLookup_;
    selection_->Release();
}

void Shell::OnConsoleClosing() {
    if (finished_)
        return;
    finished_ = true;
    RunShutdown(app_, *this);
    emit Finished(0);
}

void Shell::Terminate() {
    if (finished_)
        return;
    // A window shown modally (a message box, the about box, the tip at start-up) runs an event
    // loop of its own inside the handler that opened it, and releasing windows under that
    // handler would pull them away from it. Such windows are closed first, as their users
    // would close them, and the shutdown runs once the program is back in its main loop.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal || QThread::currentThread()->loopLevel() > 1) {
        if (modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            if (!modal->close() && dialog)
                dialog->reject();
        }
        QTimer::singleShot(ModalCloseRetryMs, this, &Shell::Terminate);
        return;
    }
    if (console_) {
        console_->close();
        return;
    }
    if (icon_) {
        // Start-up has loaded the owner window but not opened the console yet: what is loaded
        // is saved as at any shutdown.
        finished_ = true;
        RunShutdown(app_, *this);
        emit Finished(0);
        return;
    }
    finished_ = true;
    emit Finished(0);
}

void Shell::BringToFront() {
    QWidget* front = console_ ? static_cast<QWidget*>(console_)
                     : login_ ? static_cast<QWidget*>(login_)
                              : nullptr;
    if (!front || finished_)
        return;
    if (console_)
        console_->ShowNormal();
    front->show();
    front->raise();
    front->activateWindow();
}

void Shell::ShowConsoleNormal() {
    if (console_)
        console_->ShowNormal();
}

void Shell::OpenHomePage() {
    if (services_.urlOpener)
        OpenInBrowser(app_, HomePageAddress.toString(), *services_.urlOpener);
}

void Shell::RunHotKey(int id) {
    RememberForm* form = WordWindow();
    if (const std::optional<Command> command =
            form ? form->HotKeySlot().CommandOf(id) : std::nullopt)
        Run(*command, CommandOrigin::HotKey);
}

} // namespace lexarion
