#pragma once

// The program's windows that commands open, named for the start-up and shutdown sequences and
// for the shell's table of windows (app/ui/shell.cpp), which says how each is made and which
// command opens it.

namespace lexarion {

// The shutdown closes the first five by name, in this order, and then whatever else is still
// open.
enum class ShellWindow {
    RememberSettingForm,
    RememberForm,
    MustRememberForm,
    FindWordForm,
    TipOnDayForm,
    AboutForm,
    TextEffectForm,
    RemindForm,
    RemindSettingForm,
    SettingForm,
    HelpForm,
    MustRememberSettingForm,
    ImportForm,
    ListManagerForm,
    StatsForm,
    ReviewForm,
    DailyForm,
};

} // namespace lexarion
