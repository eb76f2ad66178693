// The entries of the shell's window table: each window the commands open, how it is made, over
// which window, and how it is shown.

#include "app/remindercheck.h"
#include "app/studysession.h"
#include "app/ui/aboutform.h"
#include "app/ui/controlform.h"
#include "app/ui/helpform.h"
#include "app/ui/iconform.h"
#include "app/ui/selectionservice.h"
#include "app/ui/shell.h"
#include "app/ui/texteffectform.h"
#include "app/ui/tipondayform.h"
#include "app/ui/wordwindowsettings.h"
#include "core/appstate.h"
#include "memorize/ui/mustrememberform.h"
#include "memorize/ui/mustremembersettingform.h"
#include "memorize/ui/rememberform.h"
#include "memorize/ui/remembersettingform.h"
#include "memory/studymemory.h"
#include "memory/ui/statsform.h"
#include "practice/ui/dailyform.h"
#include "practice/ui/reviewform.h"
#include "tools/ui/findwordform.h"
#include "tools/ui/importform.h"
#include "tools/ui/listmanagerform.h"
#include "tools/ui/remindform.h"
#include "tools/ui/remindsettingform.h"
#include "tools/ui/settingform.h"

#include <utility>

namespace lexarion {

ExampleFinder Shell::Examples() {
    return [this](const QString& word) {
        return selection_->Files().Sentences(app_.ProgramFolder(), word);
    };
}

void Shell::DefineWindows() {
    const auto consoleOwner = [this](CommandOrigin) -> QWidget* { return console_; };
    const auto iconOwner = [this](CommandOrigin) -> QWidget* { return icon_; };
    windows_.Define(
        ShellWindow::TipOnDayForm,
        {
            .command = Command::TipOfDay,
            .make = [this](QWidget* owner) { return new TipOnDayForm(app_, &hooks_, owner); },
            // The console's button opens it over the hidden owner window, the tray
            // over the console.
            .owner = [this](CommandOrigin origin) -> QWidget* {
                return origin == CommandOrigin::Console ? static_cast<QWidget*>(icon_) : console_;
            },
        });
    windows_.Define(
        ShellWindow::AboutForm,
        {
            .command = Command::About,
            .make = [this](QWidget* owner) { return new AboutForm(app_, &hooks_, owner); },
            .owner = consoleOwner,
            .modality = Modality::Modal,
        });
    windows_.Define(ShellWindow::RememberForm,
                    {
                        .command = Command::OpenRememberForm,
                        // Paced and commanded through the owner window's menu and speech engine.
                        .make = [this](QWidget*) -> QWidget* {
                            auto* form = new RememberForm(app_, *icon_, hotKeys_.get(), &hooks_);
                            form->SetExampleFinder(Examples());
                            icon_->SetRememberForm(form);
                            return form;
                        },
                        .guarded = false,
                        .beforeOpen = [this] { return icon_ != nullptr; },
                        .opened = [this] { notices_.TellHotKeyLimitation(WordWindow()); },
                    });
    windows_.Define(ShellWindow::RememberSettingForm,
                    {
                        .command = Command::RememberSettings,
                        // Over the word window; it closes the tray menu and takes the hot keys
                        // off meanwhile, the selection lookup's key among them.
                        .make = [this](QWidget* owner) -> QWidget* {
                            auto* form =
                                new RememberSettingForm(app_, *wordWindowSettings_, &hooks_, owner);
                            if (selection_)
                                selection_->PauseKeyWhile(form);
                            return form;
                        },
                        .owner = [this](CommandOrigin) -> QWidget* { return WordWindow(); },
                        .beforeOpen = [this] { return WordWindow() != nullptr; },
                    });
    windows_.Define(ShellWindow::FindWordForm,
                    {
                        .command = Command::FindWord,
                        // A window of its own: it takes the lookup files (loaded at the first
                        // opening), or reports that they could not be loaded. Closed, it
                        // releases them and is kept hidden, and the next opening loads it
                        // again: making its controls anew took longer than the rest.
                        .make = [this](QWidget*) -> QWidget* {
                            FindWordForm* form = std::exchange(readyLookup_, nullptr);
                            if (!form) {
                                form = new FindWordForm(app_, &hooks_);
                                form->setAttribute(Qt::WA_DeleteOnClose, false);
                                form->SetFilesCache(&selection_->Files());
                                connect(form, &FindWordForm::Closed, this, [this, form] {
                                    windows_.Keep(ShellWindow::FindWordForm, nullptr);
                                    readyLookup_ = form;
                                });
                            }
                            return form->Load() ? form : nullptr;
                        },
                        .guarded = false,
                    });
    windows_.Define(
        ShellWindow::StatsForm,
        {
            .command = Command::Statistics,
            // A window of its own, summing the user's study log as it opens.
            .make = [this](QWidget*) -> QWidget* { return new StatsForm(app_, &hooks_); },
            .guarded = false,
            // An open window sums the log again: it may have grown since.
            .beforeOpen =
                [this] {
                    if (auto* stats = qobject_cast<StatsForm*>(Window(ShellWindow::StatsForm)))
                        stats->Reload();
                    return true;
                },
        });
    windows_.Define(ShellWindow::RemindForm,
                    {
                        // Closing it removes the records it showed and takes in what the file
                        // gained meanwhile: the next look is planned anew.
                        .make =
                            [this](QWidget* owner) {
                                auto* form = new RemindForm(app_, &hooks_, owner);
                                connect(form, &QObject::destroyed, reminders_,
                                        &ReminderCheck::Replan);
                                return form;
                            },
                        .owner = iconOwner,
                        // The reminder check marks the screen while it opens the pop-up.
                        .guarded = false,
                    });
    windows_.Define(ShellWindow::RemindSettingForm,
                    {
                        .command = Command::RemindSettings,
                        // The list as edited (and merged with the file) plans the next look.
                        .make =
                            [this](QWidget* owner) {
                                auto* form = new RemindSettingForm(app_, &hooks_, owner);
                                connect(form, &QObject::destroyed, reminders_,
                                        &ReminderCheck::Replan);
                                return form;
                            },
                        .owner = iconOwner,
                        .modality = Modality::ModalFromConsole,
                        // The editor marks the screen itself from its load to its unload; its
                        // command opens it only while no program window holds the screen.
                        .guarded = false,
                        .beforeOpen = [this] { return !app_.dialogShowing; },
                    });
    windows_.Define(ShellWindow::SettingForm,
                    {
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
                    });
    // The word lists' windows, modal over the owner window like the other settings.
    windows_.Define(
        ShellWindow::ImportForm,
        {
            .command = Command::ImportLists,
            .make = [this](QWidget* owner) { return new ImportForm(app_, &hooks_, owner); },
            .owner = iconOwner,
        });
    windows_.Define(
        ShellWindow::ListManagerForm,
        {
            .command = Command::ManageLists,
            .make = [this](QWidget* owner) { return new ListManagerForm(app_, &hooks_, owner); },
            .owner = iconOwner,
        });
    windows_.Define(
        ShellWindow::HelpForm,
        {
            .command = Command::Help,
            // A window of its own, beside whichever window asked for help.
            .make = [this](QWidget*) { return new HelpForm(app_, &hooks_, services_.urlOpener); },
            .guarded = false,
        });
    // The test pops up from start-up, the minute timer and the settings dialog, each of which
    // marks the screen as held itself while it opens.
    windows_.Define(
        ShellWindow::MustRememberForm,
        {
            .make = [this](QWidget* owner) { return new MustRememberForm(app_, &hooks_, owner); },
            .owner = iconOwner,
            .guarded = false,
        });
    windows_.Define(ShellWindow::ReviewForm,
                    {
                        .command = Command::OpenReviewForm,
                        // A window of its own over the session's study memory; none before the
                        // memory is loaded.
                        .make = [this](QWidget* owner) -> QWidget* {
                            StudyMemory* memory = study_ ? study_->Memory() : nullptr;
                            if (!memory)
                                return nullptr;
                            auto* form = new ReviewForm(
                                app_, memory->Model(), &hooks_, owner,
                                [this](const QString& word) {
                                    return selection_->Files().EntryLine(app_.ProgramFolder(),
                                                                         word);
                                },
                                Examples());
                            // The session's end opens the one statistics window of the shell.
                            connect(form, &ReviewForm::StatisticsRequested, this,
                                    [this] { Run(Command::Statistics, CommandOrigin::Menu); });
                            return form;
                        },
                        .guarded = false,
                    });
    windows_.Define(ShellWindow::DailyForm,
                    {
                        .command = Command::OpenDailyForm,
                        // A window of its own over the session's study memory, like the review.
                        .make = [this](QWidget* owner) -> QWidget* {
                            StudyMemory* memory = study_ ? study_->Memory() : nullptr;
                            if (!memory)
                                return nullptr;
                            // The questions' words are indexed once a run, at the first question
                            // that needs them; without a dictionary the list's words stand in.
                            if (!quizWords_)
                                if (auto files = selection_->Files().Load(app_.ProgramFolder()))
                                    quizWords_ = std::make_shared<QuizWords>(std::move(files));
                            auto* form = new DailyForm(
                                app_, memory->Model(), quizWords_, &hooks_, owner,
                                std::random_device{}(), [this](const QString& word) {
                                    QStringList texts;
                                    for (const ExampleSentence& sentence :
                                         selection_->Files().Sentences(app_.ProgramFolder(), word))
                                        texts << sentence.text;
                                    return texts;
                                });
                            connect(form, &DailyForm::StatisticsRequested, this,
                                    [this] { Run(Command::Statistics, CommandOrigin::Menu); });
                            return form;
                        },
                        .guarded = false,
                    });
    windows_.Define(ShellWindow::MustRememberSettingForm,
                    {
                        .command = Command::MustRememberSettings,
                        .make =
                            [this](QWidget* owner) {
                                auto* settings = new MustRememberSettingForm(app_, &hooks_, owner);
                                connect(settings, &MustRememberSettingForm::MustRememberWanted,
                                        this, &Shell::ShowMustRemember);
                                return settings;
                            },
                        .owner = iconOwner,
                    });
    windows_.Define(ShellWindow::TextEffectForm,
                    {
                        // The credit screen belongs to no window; its effect runs once per
                        // opening.
                        .make = [](QWidget*) { return new TextEffectForm(nullptr); },
                        .owner = consoleOwner,
                    });
}

} // namespace lexarion
