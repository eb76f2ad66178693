/*
 * Sends each command to the first handler that takes it: the word window's playback, progress and
 * grading commands, then the window table, then the program-level targets. A missing target
 * function, a missing menu item and a closed word window each make a command do nothing, apart
 * from the progress slots, the last progress and full screen.
 */
#include "app/ui/commanddispatch.h"

#include "app/iconformlogic.h"
#include "app/ui/windowtable.h"
#include "core/appstate.h"
#include "core/settings.h"
#include "core/speech.h"
#include "memorize/progressslots.h"
#include "memorize/ui/rememberform.h"
#include "memory/studymemory.h"
#include "wordlist/mydict.h"

#include <QAction>

namespace lexarion {

CommandDispatch::CommandDispatch(AppState& app, WindowTable& windows, CommandTargets targets)
    : app_(app), windows_(windows), targets_(std::move(targets)) {}

// Null when no item lookup was given or the lookup finds none.
QAction* CommandDispatch::Item(Command command) const {
    return targets_.item ? targets_.item(command) : nullptr;
}

// An empty target is skipped rather than called.
void CommandDispatch::Call(const std::function<void()>& target) {
    if (target)
        target();
}

bool CommandDispatch::RunWordWindowCommand(Command command, CommandOrigin origin) {
    RememberForm* form = targets_.wordWindow ? targets_.wordWindow() : nullptr;
    QAction* item = Item(command);
    // A slot of 0 or more marks a save or load command. Saving writes its caption onto every save
    // or load item of that slot; for example, saving slot 1 retitles both SaveProgress1 and
    // LoadProgress1.
    if (const int slot = ProgressSlotOf(command); slot >= 0) {
        if (command == Command::LoadProgress0 || command == Command::LoadProgress1 ||
            command == Command::LoadProgress2) {
            LoadProgressSlot(app_, slot);
        } else if (item) {
            // Both slot items show what the slot now holds.
            const QString caption = SaveProgressSlot(app_, slot);
            for (const Command slotItem :
                 {Command::SaveProgress0, Command::SaveProgress1, Command::SaveProgress2,
                  Command::LoadProgress0, Command::LoadProgress1, Command::LoadProgress2})
                if (ProgressSlotOf(slotItem) == slot)
                    if (QAction* shown = Item(slotItem))
                        shown->setText(caption);
        }
        // Slot commands count as handled even when nothing was saved, so they never reach the
        // window table.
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
        // The deletion goes through the app state, but only while the word window is open.
        if (form)
            DeleteFromMyDict(app_);
        break;
    // Grading goes through the app state and needs the word window, the same as deleting: Good for
    // a known word, Again for an unknown one.
    case Command::KnowWord:
        if (form)
            GradeWordOnWindow(app_, fsrs::Rating::Good);
        break;
    case Command::DontKnowWord:
        if (form)
            GradeWordOnWindow(app_, fsrs::Rating::Again);
        break;
    // For example, a menu click that leaves the item checked gives on = true. A hot key while the
    // window is in full screen gives false. With no window and no menu click the result is false.
    case Command::FullScreen: {
        // A chosen menu item has flipped its own check mark to the new state; otherwise the
        // command toggles the window's mode.
        const bool on = item && origin == CommandOrigin::Menu ? item->isChecked()
                        : form                                ? !form->IsFullScreenMode()
                                                              : false;
        // With no word window, the new state is only written to the FullScreen setting.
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
    // Returning false lets Run try the window table next.
    default:
        return false;
    }
    return true;
}

void CommandDispatch::Run(Command command, CommandOrigin origin) {
    // The order matters: a command the word window handles never opens a window from the table.
    if (RunWordWindowCommand(command, origin) || windows_.OpenWindowOf(command, origin))
        return;
    switch (command) {
    case Command::ShowConsole:
        Call(targets_.showConsole);
        break;
    case Command::HomePage:
        Call(targets_.openHomePage);
        break;
    case Command::Exit:
        Call(targets_.exit);
        break;
    case Command::LookUpSelection:
        Call(targets_.lookUpSelection);
        break;
    case Command::Speak:
        // The item's check state is taken as the new speech setting, so nothing is stored without
        // an item; turning speech off also stops any speech in progress.
        if (QAction* item = Item(command)) {
            StoreSpeakSetting(app_, item->isChecked());
            if (!item->isChecked())
                StopSpeaking(app_.speech);
        }
        break;
    case Command::OrderForward:
    case Command::OrderReverse:
    // The three orders act as a radio group: the chosen one is applied, and the check marks of the
    // other two are cleared.
    case Command::OrderRandom: {
        ChooseDirection(app_, DirectionOf(command));
        for (const Command order :
             {Command::OrderForward, Command::OrderReverse, Command::OrderRandom})
            if (QAction* other = order != command ? Item(order) : nullptr)
                other->setChecked(false);
        break;
    }
    default:
        break;
    }
}

} // namespace lexarion
