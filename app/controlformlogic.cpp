/*
 * Keeps the console's ten picture buttons and version label as plain state. Free functions map an
 * index to its label, command and tooltip. ConsoleButtons keeps each button's look, whether one is
 * held, the keyboard focus and a version click count. Every look change goes through
 * SetButtonLook, so LookChanges counts only real changes.
 */
#include "app/controlformlogic.h"

namespace lexarion {

QString ConsoleButtonLabel(int index) {
    // Indexed without a check, so callers pass 0 to ConsoleButtonCount-1.
    static const char* const labels[ConsoleButtonCount] = {
        "单词记忆", "不得不记单词设置", "单词速查",     "每日英语", "提醒功能设置", "通用设置",
        "帮助",     "关于本软件",       "本软件的主页", "退出"};
    return QString::fromUtf8(labels[index]);
}

Command ConsoleButtonCommand(int index) {
    static constexpr std::array<Command, ConsoleButtonCount> commands = {
        Command::OpenRememberForm,
        Command::MustRememberSettings,
        Command::FindWord,
        Command::TipOfDay,
        Command::RemindSettings,
        Command::GeneralSettings,
        Command::Help,
        Command::About,
        Command::HomePage,
        Command::Exit,
    };
    // An index outside 0 to ConsoleButtonCount-1, such as -1 or 10, yields Command::None.
    return index >= 0 && index < ConsoleButtonCount ? commands[size_t(index)] : Command::None;
}

QString ConsoleButtonTooltip(int index) {
    // The last index, 9, is the exit button, whose tooltip names no target.
    if (index == ConsoleButtonCount - 1)
        return QStringLiteral("点击退出");
    return QStringLiteral("点击进入\"") + ConsoleButtonLabel(index) + u'"';
}

void ConsoleButtons::Reset() {
    pressed_ = false;
    focusIndex_ = 0;
    versionClicks_ = 0;
}

void ConsoleButtons::SetButtonLook(int index, ButtonLook look) {
    // An unchanged look returns early, so repeated hover events over the same button leave
    // lookChanges_ as it was.
    if (looks_[size_t(index)] == look)
        return;
    looks_[size_t(index)] = look;
    ++lookChanges_;
}

void ConsoleButtons::MoveOverBackground() {
    for (int i = 0; i < ConsoleButtonCount; ++i)
        SetButtonLook(i, ButtonLook::Normal);
}

void ConsoleButtons::MoveOverButton(int index) {
    // While a button is held, hovering must not replace its Pressed look.
    if (pressed_)
        return;
    for (int i = 0; i < ConsoleButtonCount; ++i)
        SetButtonLook(i, i == index ? ButtonLook::Hover : ButtonLook::Normal);
}

void ConsoleButtons::PressButton(int index) {
    pressed_ = true;
    for (int i = 0; i < ConsoleButtonCount; ++i)
        SetButtonLook(i, i == index ? ButtonLook::Pressed : ButtonLook::Normal);
}

void ConsoleButtons::Release() {
    pressed_ = false;
}

bool ConsoleButtons::Click(bool dialogShowing) {
    pressed_ = false;
    return !dialogShowing;
}

void ConsoleButtons::Tab() {
    // Wraps from the last button, 9, back to 0. While Space is held the focus moves but the looks
    // stay.
    focusIndex_ = (focusIndex_ + 1) % ConsoleButtonCount;
    MoveOverButton(focusIndex_);
}

bool ConsoleButtons::TabLeaves() {
    // Only a Tab from the last button, with none held, leaves the buttons and clears every
    // highlight.
    if (pressed_ || focusIndex_ != ConsoleButtonCount - 1)
        return false;
    focusIndex_ = 0;
    MoveOverBackground();
    return true;
}

void ConsoleButtons::Enter(bool forward) {
    focusIndex_ = forward ? 0 : ConsoleButtonCount - 1;
    MoveOverButton(focusIndex_);
}

void ConsoleButtons::SpaceDown() {
    PressButton(focusIndex_);
}

bool ConsoleButtons::SpaceUp(bool dialogShowing) {
    const bool run = Click(dialogShowing);
    Release();
    return run;
}

VersionClickResult ConsoleButtons::VersionMouseDown(MouseButton button, KeyModifiers modifiers) {
    // Plain left clicks count up, and any other click below eleven resets the count to 0. From the
    // eleventh plain left click on, the count stays at 11 and each click returns TurnRed. The
    // exception is Ctrl+right-click without Shift or Alt, which resets the count and returns
    // OpenTextEffect.
    if (versionClicks_ <= 10) {
        if (button == MouseButton::Left && modifiers.None())
            ++versionClicks_;
        else
            versionClicks_ = 0;
    }
    if (versionClicks_ > 10) {
        if (button == MouseButton::Right && modifiers.ctrl && !modifiers.shift && !modifiers.alt) {
            versionClicks_ = 0;
            return VersionClickResult::OpenTextEffect;
        }
        return VersionClickResult::TurnRed;
    }
    return VersionClickResult::Counted;
}

} // namespace lexarion
