#include "app/ui/shell.h"

#include "app/iconformlogic.h"
#include "app/publisher.h"
#include "app/shellservices.h"
#include "app/ui/aboutform.h"
#include "app/ui/controlform.h"
#include "app/ui/helpform.h"
#include "app/ui/iconform.h"
#include "app/ui/loginform.h"
#include "app/ui/texteffectform.h"
#include "app/ui/tipondayform.h"
#include "app/ui/welcomeform.h"
#include "app/ui/wordwindowsettings.h"
#include "core/appstate.h"
#include "core/dialogguard.h"
#include "core/savelog.h"
#include "core/settings.h"
#include "memorize/mustremember.h"
#include "memorize/progressslots.h"
#include "core/speech.h"
#include "memory/studylog.h"
#include "memory/studymemory.h"
#include "memorize/ui/mustrememberform.h"
#include "memorize/ui/mustremembersettingform.h"
#include "memorize/ui/rememberform.h"
#include "memorize/ui/remembersettingform.h"
#include "practice/ui/reviewform.h"
#include "memory/ui/statsform.h"
#include "platform/speechengine.h"
#include "platform/trayicon.h"
#include "skin/ui/skinnedwindow.h"
#include "tools/reminddue.h"
#include "tools/selectionlookup.h"
#include "tools/ui/findwordform.h"
#include "tools/ui/importform.h"
#include "tools/ui/listmanagerform.h"
#include "tools/ui/lookuppopup.h"
#include "tools/ui/remindform.h"
#include "tools/ui/remindsettingform.h"
#include "tools/ui/settingform.h"
#include "wordlist/mydict.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDialog>
#include <QMenu>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace lexarion {

namespace {

// How often an ending program looks again whether the modal windows it closed have returned.
constexpr int ModalCloseRetryMs = 20;
// How often a test held back by another program's full-screen window asks again.
constexpr int TestRetryMs = 15000;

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
    DefineWindows();
}

Shell::~Shell() {
    if (app_.Presenter() == &presenter_)
        app_.SetMessagePresenter(nullptr);
    delete lookupPopup_;
    if (studyMemory_ && app_.studyEvents == studyMemory_.get())
        app_.studyEvents = nullptr;
    delete icon_;
    // Windows of their own, owned by nobody.
    for (auto& [id, window] : windows_)
        if (window && !window->parent())
            delete window;
}

// Each window the commands open: how it is made, over which window, and how it is shown.
void Shell::DefineWindows() {
    const auto consoleOwner = [this](CommandOrigin) -> QWidget* { return console_; };
    entries_[ShellWindow::TipOnDayForm] = {
        .command = Command::TipOfDay,
        .make = [this](QWidget* owner) { return new TipOnDayForm(app_, &hooks_, owner); },
        // The console's button opens it over the hidden owner window, the tray over the
        // console.
        .owner = [this](CommandOrigin origin) -> QWidget* {
            return origin == CommandOrigin::Console ? static_cast<QWidget*>(icon_) : console_;
        },
    };
    entries_[ShellWindow::AboutForm] = {
        .command = Command::About,
        .make = [this](QWidget* owner) { return new AboutForm(app_, &hooks_, owner); },
        .owner = consoleOwner,
        .modality = Modality::Modal,
    };
    entries_[ShellWindow::RememberForm] = {
        .command = Command::OpenRememberForm,
        // Paced and commanded through the owner window's menu and speech engine.
        .make = [this](QWidget*) -> QWidget* {
            auto* form = new RememberForm(app_, *icon_, hotKeys_.get(), &hooks_);
            icon_->SetRememberForm(form);
            return form;
        },
        .owner = [](CommandOrigin) -> QWidget* { return nullptr; },
        .guarded = false,
        .beforeOpen = [this] { return icon_ != nullptr; },
        .opened = [this] { TellHotKeyLimitation(); },
    };
    entries_[ShellWindow::RememberSettingForm] = {
        .command = Command::RememberSettings,
        // Over the word window; it closes the tray menu and takes the hot keys off meanwhile.
        .make = [this](QWidget* owner) -> QWidget* {
            auto* form = new RememberSettingForm(app_, *wordWindowSettings_, &hooks_, owner);
            // The selection lookup's key too is off while the keys are being chosen, and takes
            // the stored one when the dialog goes.
            if (selectionKey_) {
                selectionKey_->Unregister();
                connect(form, &QObject::destroyed, this, [this] {
                    if (selectionKey_)
                        selectionKey_->Register();
                });
            }
            return form;
        },
        .owner = [this](CommandOrigin) -> QWidget* { return WordWindow(); },
        .beforeOpen = [this] { return WordWindow() != nullptr; },
    };
    entries_[ShellWindow::FindWordForm] = {
        .command = Command::FindWord,
        // A window of its own, made anew at each opening: it takes the lookup files (loaded at
        // the first opening), or reports that they could not be loaded and is gone.
        .make = [this](QWidget*) -> QWidget* {
            auto* form = new FindWordForm(app_, &hooks_);
            form->SetFilesCache(&lookupFiles_);
            return form->Load() ? form : nullptr;
        },
        .owner = [](CommandOrigin) -> QWidget* { return nullptr; },
        .guarded = false,
    };
    entries_[ShellWindow::StatsForm] = {
        .command = Command::Statistics,
        // A window of its own, summing the user's study log as it opens.
        .make = [this](QWidget*) -> QWidget* { return new StatsForm(app_, &hooks_); },
        .owner = [](CommandOrigin) -> QWidget* { return nullptr; },
        .guarded = false,
        // An open window sums the log again: it may have grown since.
        .beforeOpen =
            [this] {
                if (auto* stats = qobject_cast<StatsForm*>(Window(ShellWindow::StatsForm)))
                    stats->Reload();
                return true;
            },
    };
    const auto iconOwner = [this](CommandOrigin) -> QWidget* { return icon_; };
    entries_[ShellWindow::RemindForm] = {
        .make = [this](QWidget* owner) { return new RemindForm(app_, &hooks_, owner); },
        .owner = iconOwner,
        // The reminder check marks the screen while it opens the pop-up.
        .guarded = false,
    };
    entries_[ShellWindow::RemindSettingForm] = {
        .command = Command::RemindSettings,
        .make = [this](QWidget* owner) { return new RemindSettingForm(app_, &hooks_, owner); },
        .owner = iconOwner,
        .modality = Modality::ModalFromConsole,
        // The editor marks the screen itself from its load to its unload; its command opens
        // it only while no program window holds the screen.
        .guarded = false,
        .beforeOpen = [this] { return !app_.dialogShowing; },
    };
    entries_[ShellWindow::SettingForm] = {
        .command = Command::GeneralSettings,
        .make =
            [this](QWidget* owner) {
                auto* form = new SettingForm(app_, &hooks_, owner);
                // Closing the settings shows the console again.
                connect(form, &SettingForm::Closed, this, [this] {
                    if (!finished_)
                        ShowConsoleNormal();
                });
                return form;
            },
        .owner = iconOwner,
    };
    // The word lists' windows, modal over the owner window like the other settings.
    entries_[ShellWindow::ImportForm] = {
        .command = Command::ImportLists,
        .make = [this](QWidget* owner) { return new ImportForm(app_, &hooks_, owner); },
        .owner = iconOwner,
    };
    entries_[ShellWindow::ListManagerForm] = {
        .command = Command::ManageLists,
        .make = [this](QWidget* owner) { return new ListManagerForm(app_, &hooks_, owner); },
        .owner = iconOwner,
    };
    entries_[ShellWindow::HelpForm] = {
        .command = Command::Help,
        // A window of its own, beside whichever window asked for help.
        .make = [this](QWidget*) { return new HelpForm(app_, &hooks_, services_.urlOpener); },
        .owner = [](CommandOrigin) -> QWidget* { return nullptr; },
        .guarded = false,
    };
    // The test pops up from start-up, the minute timer and the settings dialog, each of which
    // marks the screen as held itself while it opens.
    entries_[ShellWindow::MustRememberForm] = {
        .make = [this](QWidget* owner) { return new MustRememberForm(app_, &hooks_, owner); },
        .owner = iconOwner,
        .guarded = false,
    };
    entries_[ShellWindow::ReviewForm] = {
        .command = Command::OpenReviewForm,
        // A window of its own over the user's study memory; none while no user's memory listens.
        .make = [this](QWidget* owner) -> QWidget* {
            StudyMemory* memory = StudyMemoryOf(app_);
            if (!memory)
                return nullptr;
            auto* form =
                new ReviewForm(app_, memory->Model(), &hooks_, owner, [this](const QString& word) {
                    return lookupFiles_.EntryLine(app_.ProgramFolder(), word);
                });
            // The session's end opens the one statistics window of the shell.
            connect(form, &ReviewForm::StatisticsRequested, this,
                    [this] { Run(Command::Statistics, CommandOrigin::Menu); });
            return form;
        },
        .owner = [](CommandOrigin) -> QWidget* { return nullptr; },
        .guarded = false,
    };
    entries_[ShellWindow::MustRememberSettingForm] = {
        .command = Command::MustRememberSettings,
        .make =
            [this](QWidget* owner) {
                auto* settings = new MustRememberSettingForm(app_, &hooks_, owner);
                connect(settings, &MustRememberSettingForm::MustRememberWanted, this,
                        &Shell::ShowMustRemember);
                return settings;
            },
        .owner = iconOwner,
    };
    entries_[ShellWindow::TextEffectForm] = {
        // The credit screen belongs to no window; its effect runs once per opening.
        .make = [](QWidget*) { return new TextEffectForm(nullptr); },
        .owner = consoleOwner,
    };
}

QWidget* Shell::Window(ShellWindow window) const {
    const auto found = windows_.find(window);
    return found == windows_.end() ? nullptr : found->second.data();
}

QWidget* Shell::Open(ShellWindow window, CommandOrigin origin) {
    const WindowEntry& entry = entries_.at(window);
    QWidget* opened = nullptr;
    const auto open = [&] {
        if (QWidget* existing = Window(window); existing && entry.single) {
            existing->show();
            existing->raise();
            existing->activateWindow();
            opened = existing;
            return;
        }
        QWidget* made = entry.make(entry.owner(origin));
        windows_[window] = made;
        opened = made;
        if (!made)
            return; // the window could not load and has said so
        const bool modal =
            entry.modality == Modality::Modal ||
            (entry.modality == Modality::ModalFromConsole && origin == CommandOrigin::Console);
        if (auto* dialog = qobject_cast<QDialog*>(made); dialog && modal) {
            dialog->exec();
            return;
        }
        if (modal)
            made->setWindowModality(Qt::ApplicationModal);
        made->show();
        made->raise();
        made->activateWindow();
    };
    if (entry.guarded) {
        if (!RunGuarded(app_, open))
            return nullptr;
    } else {
        open();
    }
    return Window(window);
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
    QTimer::singleShot(0, this, &Shell::CheckReminders);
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
    icon_->Timer2().setInterval(ReminderCheckIntervalMs);
    connect(&icon_->Timer2(), &QTimer::timeout, this, &Shell::CheckReminders);
    LoadStudyMemory();
    connect(icon_, &IconForm::MustRememberDue, this, [this] {
        DialogGuard guard(app_);
        ShowMustRemember();
    });
    // The selection lookup works whichever window is open, from now to the end.
    selectionKey_ = std::make_unique<SelectionLookupKey>(app_, *hotKeys_);
    connect(selectionKey_.get(), &SelectionLookupKey::Pressed, this,
            [this] { Run(SlotCommand(SelectionLookupSlot), CommandOrigin::HotKey); });
    // With the key in use, the files are loaded once start-up is done, so that even the first
    // press answers at once.
    if (selectionKey_->Register())
        QTimer::singleShot(0, this, [this] { lookupFiles_.Preload(app_.ProgramFolder()); });
}

void Shell::LookUpSelection() {
    if (finished_)
        return;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString primary =
        clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
    const QString text = ChooseSelectedText(primary, clipboard->text(QClipboard::Clipboard));
    if (!lookupPopup_) {
        lookupPopup_ = new LookupPopup(app_, &hooks_, &lookupFiles_);
        connect(lookupPopup_, &LookupPopup::OpenLookupRequested, this, [this](const QString& w) {
            if (auto* form = qobject_cast<FindWordForm*>(
                    Open(ShellWindow::FindWordForm, CommandOrigin::Menu)))
                form->LookUpCounted(w);
        });
    }
    lookupPopup_->ShowFor(text, QCursor::pos());
}

void Shell::CheckReminders() {
    if (!ReminderCheckFindsDue(app_))
        return;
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
    auto* tip = static_cast<QDialog*>(entries_.at(ShellWindow::TipOnDayForm).make(welcome_));
    windows_[ShellWindow::TipOnDayForm] = tip;
    tip->exec();
}

void Shell::ShowMustRemember() {
    // A test needs a word: with an empty list none is shown. An open test is only brought
    // forward, its word unchanged. A settings dialog closed by the shutdown asks for none.
    if (finished_ || (!Window(ShellWindow::MustRememberForm) && !HasTestWords(app_)))
        return;
    // The test takes the keyboard; while another program plays full screen it waits and asks
    // again now and then.
    if (services_.otherFullScreen && services_.otherFullScreen()) {
        if (!testRetry_) {
            testRetry_ = new QTimer(this);
            testRetry_->setObjectName(QStringLiteral("TestRetryTimer"));
            testRetry_->setSingleShot(true);
            testRetry_->setInterval(TestRetryMs);
            connect(testRetry_, &QTimer::timeout, this, &Shell::ShowMustRemember);
        }
        testRetry_->start();
        return;
    }
    Open(ShellWindow::MustRememberForm, CommandOrigin::Menu);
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
    TellNoTray();
    ShowDueCount();
}

void Shell::LoadStudyMemory() {
    // A reporter put there before (a test's recorder) keeps listening alone.
    if (app_.studyEvents)
        return;
    const QString logPath = UserFilePath(app_, QStringView(StudyLogFileName).toString());
    studyMemory_ = std::make_unique<StudyMemory>(logPath, MyDictPath(app_),
                                                 ReadMemorySettings(app_), app_.Now());
    app_.studyEvents = studyMemory_.get();
    // What is studied is told once when it cannot be kept, as for the user's other files.
    if (studyMemory_->LogLeadsOut())
        ReportUnreadFile(app_, logPath, SaveFault::LinkOutside, StudyLogWhat);
    else if (IsTooLarge(logPath, FileKind::StudyLog))
        ReportUnreadFile(app_, logPath, SaveFault::TooLarge, StudyLogWhat);
    if (!studyMemory_->SetAsidePath().isEmpty())
        ReportSetAside(app_, logPath, studyMemory_->SetAsidePath(), StudyLogWhat);
    studyMemory_->OnAppended([this, logPath](SaveFault fault) {
        // At the end there is no next time: what still waits for the log is lost, and so told.
        if (finished_ && fault != SaveFault::None)
            ReportLostAtEnd(app_, logPath, fault, StudyLogWhat, studyMemory_->WaitingEvents());
        else
            ReportSave(app_, logPath, fault, StudyLogWhat);
    });
    studyMemory_->AddListener([this] { ShowDueCount(); });
    // The count changes by itself only when a step comes or the day turns: the timer waits for
    // the next of them, and looks at the settings again then.
    dueTimer_ = new QTimer(this);
    dueTimer_->setSingleShot(true);
    // Events a full disk kept from the log are written as soon as there is room.
    connect(dueTimer_, &QTimer::timeout, this, [this] {
        studyMemory_->Flush();
        studyMemory_->SetSettings(ReadMemorySettings(app_));
    });
    ShowDueCount();
}

void Shell::ShowDueCount() {
    const StudyMemory* memory = StudyMemoryOf(app_);
    if (!memory)
        return;
    const QDateTime now = app_.Now();
    const QString text = DueText(memory->Model(), now);
    if (console_)
        console_->SetDueText(text);
    if (icon_)
        icon_->SetTrayTip(QStringLiteral("Lexarion\n") + text);
    if (dueTimer_) {
        // A second late, so that the step has surely come; a clock set back waits a minute.
        // Events waiting for room in the log are tried again every minute.
        const qint64 longest = memory->WaitingEvents() > 0 ? 60'000 : 60 * 60'000;
        const qint64 wait = now.msecsTo(NextDueChange(memory->Model(), now)) + 1000;
        dueTimer_->start(int(std::clamp<qint64>(wait, 1000, longest)));
    }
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
    for (auto& [id, window] : windows_)
        if (window)
            window->close();
}

void Shell::CloseIconForm() {
    if (icon_) {
        icon_->CloseForm();
        icon_->deleteLater();
    }
}

void Shell::ReleaseLookupLists() {
    // Closing the lookup window has released its lists; a window whose deletion is still
    // pending goes now.
    delete Window(ShellWindow::FindWordForm);
    delete lookupPopup_;
    lookupFiles_.Release();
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

void Shell::TellHotKeyLimitation() {
    RememberForm* form = WordWindow();
    const QString notice = form ? form->HotKeySlot().PendingLimitationNotice() : QString();
    if (!notice.isEmpty())
        ShowNotice(form, notice, [form = QPointer<RememberForm>(form)] {
            if (form)
                form->HotKeySlot().MarkLimitationNoticeTaken();
        });
}

void Shell::TellNoTray() {
    // Only where the desktop was asked for a notification area and had none. The user's
    // settings remember it once the user has confirmed the notice.
    if (!services_.makeTray || !icon_ || icon_->TrayIconShown() || !console_)
        return;
    if (Read(app_, setting::NoTrayNotice))
        return;
    ShowNotice(console_,
               QStringLiteral("这个桌面没有通知区域（系统托盘），放不下 Lexarion 的图标。\n"
                              "控制台就是程序的主窗口：最小化时它留在任务栏上，关闭它就退出程序；"
                              "托盘菜单里的功能都可以从控制台的按钮打开。\n"
                              "GNOME 桌面可以安装 AppIndicator 扩展来显示托盘图标。"),
               [this] { Write(app_, setting::NoTrayNotice, true); });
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

bool Shell::OpenWindowOf(Command command, CommandOrigin origin) {
    for (const auto& [window, entry] : entries_) {
        if (entry.command != command)
            continue;
        if ((!entry.beforeOpen || entry.beforeOpen()) && Open(window, origin) && entry.opened)
            entry.opened();
        return true;
    }
    return false;
}

bool Shell::RunWordWindowCommand(Command command, CommandOrigin origin) {
    RememberForm* form = WordWindow();
    QAction* item = icon_ ? icon_->Item(command) : nullptr;
    if (const int slot = ProgressSlotOf(command); slot >= 0) {
        if (command == Command::LoadProgress0 || command == Command::LoadProgress1 ||
            command == Command::LoadProgress2) {
            LoadProgressSlot(app_, slot);
        } else if (icon_) {
            // Both slot items show what the slot now holds.
            const QString caption = SaveProgressSlot(app_, slot);
            for (const Command slotItem :
                 {Command::SaveProgress0, Command::SaveProgress1, Command::SaveProgress2,
                  Command::LoadProgress0, Command::LoadProgress1, Command::LoadProgress2})
                if (ProgressSlotOf(slotItem) == slot)
                    icon_->Item(slotItem)->setText(caption);
        }
        return true;
    }
    switch (command) {
    case Command::PlayPause:
        // The sequencer owns the play state and shows it on the item. Without a word window a
        // chosen item has flipped its own check mark over nothing: it is put back.
        if (form)
            form->Playback().StartPlay();
        else if (item && origin == CommandOrigin::Menu)
            item->setChecked(!item->isChecked());
        break;
    case Command::ReadAgain:
        if (form)
            form->Playback().ReadAgain();
        break;
    case Command::PreviousWord:
        if (form)
            form->Playback().PreWord();
        break;
    case Command::NextWord:
        if (form)
            form->Playback().NextWord();
        break;
    case Command::PreviousGroup:
        if (form)
            form->Playback().PreviousGroup();
        break;
    case Command::NextGroup:
        if (form)
            form->Playback().NextGroup();
        break;
    case Command::LoadLastProgress:
        LoadLastProgress(app_);
        break;
    case Command::AddToMyDict:
        if (form)
            form->AddToMyDict();
        break;
    case Command::DeleteFromMyDict:
        if (form)
            DeleteFromMyDict(app_);
        break;
    case Command::KnowWord:
        if (form)
            GradeWordOnWindow(app_, fsrs::Rating::Good);
        break;
    case Command::DontKnowWord:
        if (form)
            GradeWordOnWindow(app_, fsrs::Rating::Again);
        break;
    case Command::FullScreen: {
        // A chosen menu item has flipped its own check mark to the new state; otherwise the
        // command toggles the window's mode.
        const bool on = item && origin == CommandOrigin::Menu ? item->isChecked()
                        : form                                ? !form->IsFullScreenMode()
                                                              : false;
        if (form)
            form->SetFullScreen(on);
        else
            Write(app_, setting::FullScreen, on);
        break;
    }
    case Command::CloseRememberForm:
        if (form)
            form->close();
        break;
    default:
        return false;
    }
    return true;
}

void Shell::Run(Command command, CommandOrigin origin) {
    if (RunWordWindowCommand(command, origin) || OpenWindowOf(command, origin))
        return;
    switch (command) {
    case Command::ShowConsole:
        ShowConsoleNormal();
        break;
    case Command::HomePage:
        OpenHomePage();
        break;
    case Command::Exit:
        if (console_)
            console_->close();
        break;
    case Command::LookUpSelection:
        LookUpSelection();
        break;
    case Command::Speak:
        if (QAction* item = icon_ ? icon_->Item(command) : nullptr) {
            StoreSpeakSetting(app_, item->isChecked());
            if (!item->isChecked())
                StopSpeaking(app_.speech);
        }
        break;
    case Command::OrderForward:
    case Command::OrderReverse:
    case Command::OrderRandom: {
        const int chosen = DirectionOf(command);
        ChooseDirection(app_, chosen);
        if (icon_)
            for (const Command order :
                 {Command::OrderForward, Command::OrderReverse, Command::OrderRandom})
                if (order != command)
                    icon_->Item(order)->setChecked(false);
        break;
    }
    default:
        break;
    }
}

} // namespace lexarion
