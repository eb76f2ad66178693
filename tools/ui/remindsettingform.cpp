/*
 * Edits the user's reminder list in place: the list box mirrors app_.reminderList line by line,
 * and the spinners, their labels and the text box edit the selected line. Each change handler
 * writes the line back through UpdateReminder and then calls Store, which saves the list and
 * rebuilds the box when the save's merge changed it; typing instead waits for storeTimer_.
 * editorBusy_, set through BusyScope or directly, silences the change handlers while the form sets
 * its own controls. dialogGuard_ is held from the constructor until Unload, which runs only once,
 * from either close path or the destructor, and saves whatever is still pending.
 */
#include "tools/ui/remindsettingform.h"

#include "core/appstate.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/closekeys.h"
#include "skin/ui/listboxxp.h"
#include "skin/ui/skinnedwindow.h"
#include "skin/ui/textboxxp.h"
#include "skin/ui/updownxp.h"
#include "tools/reminders.h"

#include <QCloseEvent>
#include <QLabel>
#include <algorithm>

namespace lexarion {

namespace {

// The clock label is refreshed every 10 seconds, so the minute it shows can lag the real one by up
// to that long.
constexpr int ClockIntervalMs = 10000;
// Each write of the file is flushed to the disk (some 20 ms): a burst of typing becomes one.
constexpr int TypingPauseMs = 400;

// Sets a flag for its lifetime and puts back the value it had.
class BusyScope {
public:
    // Because the earlier value is kept, nested scopes leave the flag as they found it: an inner
    // scope ending inside an outer one does not clear the flag early.
    explicit BusyScope(bool& flag) : flag_(flag), before_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = before_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& flag_;
    bool before_;
};

QString ItemCaption(const QString& date, const QString& time, const QString& text) {
    // The row caption is the display form of the date and time, a tab, and then the reminder text.
    return ReminderDisplayText(date, time) + u'\t' + text;
}

} // namespace

RemindSettingForm::RemindSettingForm(AppState& app, WindowHooks* hooks, QWidget* parent)
    : QDialog(parent), app_(app) {
    setObjectName(QStringLiteral("RemindSettingForm"));
    AddCloseKeys(this, EscapeCloses::Yes);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* client = new QWidget(this);
    client->resize(470, 336);
    skin_ = new SkinnedWindow(this, client, {}, hooks);

    list_ = new ListBoxXP(client);
    list_->setObjectName(QStringLiteral("ListBoxXP1"));
    list_->setToolTip(QStringLiteral("请选择你要编辑的项目,如果这里无项目,请点击\"新建\"."));
    list_->setGeometry(12, 12, 446, 130);
    list_->setAccessibleName(QStringLiteral("提醒事项"));

    const auto label = [client](const QString& name, const QString& text, QRect place) {
        auto* l = new QLabel(text, client);
        l->setObjectName(name);
        l->setGeometry(place);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return l;
    };
    label(QStringLiteral("Label1"), QStringLiteral("提醒时间："), QRect(12, 158, 80, 22));
    const auto upDown = [client](const QString& name, int min, int max, int value, int x) {
        auto* u = new UpDownXP(client);
        u->setObjectName(name);
        u->SetMin(min);
        u->SetMax(max);
        u->SetValue(value);
        u->setGeometry(x, 160, 15, 18);
        return u;
    };
    // The month, day and minute reach one step past their valid values, so that stepping past
    // a limit carries into the next larger unit when the date or time is normalised.
    year_ = upDown(QStringLiteral("RemindYearUpDown"), 2000, 2099, 2000, 148);
    yearLabel_ = label(QStringLiteral("RemindYear"), QStringLiteral("2000年"), {92, 158, 54, 22});
    month_ = upDown(QStringLiteral("RemindMonthUpDown"), 0, 13, 1, 212);
    monthLabel_ = label(QStringLiteral("RemindMonth"), QStringLiteral("1月"), {170, 158, 40, 22});
    day_ = upDown(QStringLiteral("RemindDayUpDown"), 0, 32, 1, 276);
    dayLabel_ = label(QStringLiteral("RemindDay"), QStringLiteral("1号"), {234, 158, 40, 22});
    hour_ = upDown(QStringLiteral("RemindHourUpDown"), 0, 23, 0, 352);
    hourLabel_ = label(QStringLiteral("RemindHour"), QStringLiteral("0时"), {310, 158, 40, 22});
    // Only the minute can go below zero; the hour spinner stays within 0 to 23 and so cannot step
    // out of its range.
    minute_ = upDown(QStringLiteral("RemindMinuteUpDown"), -1, 60, 0, 416);
    minuteLabel_ = label(QStringLiteral("RemindMinute"), QStringLiteral("0分"), {374, 158, 40, 22});

    label(QStringLiteral("Label2"), QStringLiteral("提醒文字："), QRect(12, 196, 80, 22));
    textBox_ = new TextBoxXP(client);
    textBox_->setObjectName(QStringLiteral("RemindTextBox"));
    textBox_->setGeometry(92, 196, 366, 22);
    textBox_->SetMaxLength(128);
    // The box stays locked until UpdateEditorState finds a record to edit.
    textBox_->SetLocked(true);

    label(QStringLiteral("Label3"), QStringLiteral("现在的时间："), QRect(12, 234, 92, 22));
    nowTimeLabel_ = label(QStringLiteral("NowTimeLabel"), QString(), QRect(104, 234, 200, 22));

    newButton_ = new ButtonXP(client);
    newButton_->setObjectName(QStringLiteral("ButtonXP1"));
    newButton_->SetCaption(QStringLiteral("新建"));
    newButton_->move(220, 292);
    deleteButton_ = new ButtonXP(client);
    deleteButton_->setObjectName(QStringLiteral("ButtonXP2"));
    deleteButton_->SetCaption(QStringLiteral("删除"));
    deleteButton_->move(304, 292);
    closeButton_ = new ButtonXP(client);
    closeButton_->setObjectName(QStringLiteral("ButtonXP3"));
    closeButton_->SetCaption(QStringLiteral("关闭"));
    closeButton_->move(388, 292);

    connect(list_, &ListBoxXP::ItemSelected, this, &RemindSettingForm::ItemSelected);
    for (UpDownXP* u : {year_, month_, day_})
        connect(u, &UpDownXP::Change, this, &RemindSettingForm::DateChanged);
    for (UpDownXP* u : {hour_, minute_})
        connect(u, &UpDownXP::Change, this, &RemindSettingForm::TimeChanged);
    connect(textBox_, &TextBoxXP::Change, this, &RemindSettingForm::TextChanged);
    connect(newButton_, &ButtonXP::Click, this, &RemindSettingForm::NewReminder);
    connect(deleteButton_, &ButtonXP::Click, this, &RemindSettingForm::DeleteReminder);
    connect(closeButton_, &ButtonXP::Click, this, &QDialog::close);
    timer1_.setInterval(ClockIntervalMs);
    connect(&timer1_, &QTimer::timeout, this, &RemindSettingForm::ShowClock);
    storeTimer_.setSingleShot(true);
    storeTimer_.setInterval(TypingPauseMs);
    connect(&storeTimer_, &QTimer::timeout, this, &RemindSettingForm::Store);

    // The load.
    dialogGuard_.emplace(app_);
    editorBusy_ = false;
    setWindowTitle(QStringLiteral("Lexarion - [提醒设置]"));
    // Rows are added in list order, so row i of the box is line i + 1 of the 1-based reminder
    // list, and every handler below relies on that offset.
    for (const QString& line : app_.reminderList.Lines())
        list_->AddListItem(ItemCaption(ReminderDate(line), ReminderTime(line), ReminderText(line)));
    if (list_->ListCount() > 0)
        list_->SetListIndex(0);
    list_->RefreshListBox();
    // Enables the editor, or blanks and disables it when there are no records.
    UpdateEditorState();
    ShowClock();
    timer1_.start();
    skin_->Load(app_);
}

RemindSettingForm::~RemindSettingForm() {
    Unload();
}

bool RemindSettingForm::UpdateEditorState() {
    // The result lets DateChanged and TimeChanged stop early when the list is empty.
    const bool hasRecords = list_->ListCount() > 0;
    for (UpDownXP* u : {year_, month_, day_, hour_, minute_})
        u->SetEnabled(hasRecords);
    deleteButton_->SetEnabled(hasRecords);
    if (!hasRecords) {
        // The prompt is set while the editor is busy, so TextChanged does not write the prompt
        // into a record.
        const BusyScope busy(editorBusy_);
        textBox_->SetText(EmptyReminderListPrompt.toString());
        textBox_->SetEnabled(false);
        textBox_->SetLocked(true);
        return false;
    }
    textBox_->SetEnabled(true);
    textBox_->SetLocked(false);
    return true;
}

QString RemindSettingForm::EditorDate() const {
    return FormatReminderDate(year_->Value(), month_->Value(), day_->Value());
}

QString RemindSettingForm::EditorTime() const {
    return FormatReminderTime(hour_->Value(), minute_->Value());
}

void RemindSettingForm::ShowSelectedCaption(const QString& date, const QString& time) {
    // Only the selected row's caption is rebuilt, from the given date and time plus the box's
    // current text.
    list_->SetListCaption(list_->ListIndex(), ItemCaption(date, time, textBox_->Text()));
}

void RemindSettingForm::ShowEditorDate(const QString& date) {
    const BusyScope busy(editorBusy_);
    // The stored date is read at fixed offsets: the first four characters are the year, the next
    // two the month and the next two the day.
    const int year = date.mid(0, 4).toInt();
    const int month = date.mid(4, 2).toInt();
    const int day = date.mid(6, 2).toInt();
    // A date the year spinner cannot show is stored but not shown.
    if (year < 2000 || year > 2099)
        return;
    year_->SetValue(year);
    month_->SetValue(month);
    day_->SetValue(day);
    yearLabel_->setText(QString::number(year) + u"年"_qs);
    monthLabel_->setText(QString::number(month) + u"月"_qs);
    dayLabel_->setText(QString::number(day) + u"日"_qs);
    // The caption takes the date string that was passed in, and reads the time back from the
    // spinners.
    ShowSelectedCaption(date, EditorTime());
}

void RemindSettingForm::ShowEditorTime(const QString& time) {
    const BusyScope busy(editorBusy_);
    // The stored time is read as two characters of hour followed by two of minute.
    const int hour = time.mid(0, 2).toInt();
    const int minute = time.mid(2, 2).toInt();
    hour_->SetValue(hour);
    minute_->SetValue(minute);
    hourLabel_->setText(QString::number(hour) + u"时"_qs);
    minuteLabel_->setText(QString::number(minute) + u"分"_qs);
    ShowSelectedCaption(EditorDate(), time);
}

void RemindSettingForm::ShowEditorText(const QString& text) {
    const BusyScope busy(editorBusy_);
    // Setting the text the box already holds would move the caret of someone typing.
    if (textBox_->Text() != text)
        textBox_->SetText(text);
    ShowSelectedCaption(EditorDate(), EditorTime());
}

void RemindSettingForm::ItemSelected() {
    // While the form rebuilds or reselects the list itself, a selection event is ignored; Store
    // reloads the record itself once it has finished.
    if (editorBusy_)
        return;
    // The box index is 0-based and the reminder list is 1-based, hence the + 1.
    const QString line = app_.reminderList.Item(qint64(list_->ListIndex()) + 1);
    // The order is date, then time, then text: each Show call rebuilds the caption from the
    // spinners set so far, so after the third call the caption holds the whole line.
    ShowEditorDate(ReminderDate(line));
    ShowEditorTime(ReminderTime(line));
    ShowEditorText(ReminderText(line));
}

void RemindSettingForm::NewReminder() {
    // A new record starts at the current clock time with placeholder text.
    const QString date = CurrentReminderDate(app_);
    const QString time = CurrentReminderTime(app_);
    const QString text = NewReminderText.toString();
    app_.reminderList.Append(MakeReminderLine(date, time, text));
    list_->AddListItem(ItemCaption(date, time, text));
    list_->RefreshListBox();
    // The appended row is the last one, so selecting ListCount() - 1 selects the new record.
    list_->SetListIndex(list_->ListCount() - 1);
    // The editor is enabled before ItemSelected loads the new record into it.
    UpdateEditorState();
    ItemSelected();
    // A new record is written at once, not after the typing pause.
    Store();
}

void RemindSettingForm::DeleteReminder() {
    const int index = list_->ListIndex();
    // With no selection (-1) or an index past the end, nothing is removed.
    if (index < 0 || index >= list_->ListCount())
        return;
    // This uses the same 1-based offset as ItemSelected, so the line removed is the row removed.
    app_.reminderList.RemoveAt(qint64(index) + 1);
    list_->RemoveListItem(index);
    UpdateEditorState();
    // The list box decides which row is selected after the removal; ItemSelected loads whichever
    // row it now reports.
    if (list_->ListCount() > 0)
        ItemSelected();
    Store();
}

void RemindSettingForm::DateChanged() {
    // Spinner changes caused by ShowEditorDate or ShowEditorTime setting the values stop here
    // because the editor is busy, so they are not written back a second time.
    if (!UpdateEditorState() || editorBusy_)
        return;
    const QString date = EditorDate();
    UpdateReminder(app_.reminderList, list_->ListIndex(), date, EditorTime(), textBox_->Text());
    // Reading the formatted date back into the spinners is what applies the carry that the wider
    // month, day and minute ranges allow.
    ShowEditorDate(date);
    Store();
}

void RemindSettingForm::TimeChanged() {
    if (!UpdateEditorState() || editorBusy_)
        return;
    const QString time = EditorTime();
    UpdateReminder(app_.reminderList, list_->ListIndex(), EditorDate(), time, textBox_->Text());
    ShowEditorTime(time);
    Store();
}

// No record check is needed here, because the text box is disabled whenever the list is empty.
void RemindSettingForm::TextChanged() {
    if (editorBusy_)
        return;
    const QString text = textBox_->Text();
    UpdateReminder(app_.reminderList, list_->ListIndex(), EditorDate(), EditorTime(), text);
    ShowEditorText(text);
    // The list holds the text now, so the program's end saves it even before the pause is over.
    storeTimer_.start();
}

void RemindSettingForm::Store() {
    // Stopping the timer drops any pending typing save, since this write covers it.
    storeTimer_.stop();
    // This snapshot is compared after the save to detect records the merge brought in or took out.
    const QStringList before = app_.reminderList.Lines();
    SaveReminders(app_);
    if (app_.reminderList.Lines() == before)
        return;
    // The file had changed meanwhile and the merge brought records in or took them out: the
    // list shows what is now there.
    const int index = list_->ListIndex();
    editorBusy_ = true;
    // Rows are removed from the end, so the index passed is always the current last row.
    while (list_->ListCount() > 0)
        list_->RemoveListItem(list_->ListCount() - 1);
    for (const QString& line : app_.reminderList.Lines())
        list_->AddListItem(ItemCaption(ReminderDate(line), ReminderTime(line), ReminderText(line)));
    list_->RefreshListBox();
    if (list_->ListCount() > 0)
        list_->SetListIndex(std::clamp(index, 0, list_->ListCount() - 1));
    // The flag is cleared before ItemSelected, which would otherwise ignore the call and leave the
    // editor showing the old record.
    editorBusy_ = false;
    UpdateEditorState();
    if (list_->ListCount() > 0)
        ItemSelected();
}

void RemindSettingForm::ShowClock() {
    nowTimeLabel_->setText(
        ReminderDisplayText(CurrentReminderDate(app_), CurrentReminderTime(app_)));
}

void RemindSettingForm::Unload() {
    if (!dialogGuard_)
        return;
    // Both timers stop first, so neither one fires during or after the final save.
    timer1_.stop();
    storeTimer_.stop();
    skin_->Unload();
    // Each edit has been written as it was made, typing after its pause; what is still waiting,
    // and a save that failed, is written now.
    SaveReminders(app_);
    // Releasing the guard also marks the unload as done, so later calls return at once.
    dialogGuard_.reset();
}

void RemindSettingForm::closeEvent(QCloseEvent* event) {
    Unload();
    QDialog::closeEvent(event);
}

void RemindSettingForm::done(int result) {
    Unload();
    QDialog::done(result);
}

} // namespace lexarion
