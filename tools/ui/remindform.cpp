/*
 * Shows the reminders that have fallen due, one page at a time, in a non-modal window that deletes
 * itself once closed. The constructor reads the due records into due_ a single time; the previous
 * and next buttons step through due_, and ShowCurrent repaints the text and page labels from it.
 * TakeNewlyDue lets the owner add records that fall due later while the window is open. Purge runs
 * once on either close path and hands the shown records to PurgeShownReminders before clearing
 * due_, so any TakeNewlyDue after that does nothing.
 */
#include "tools/ui/remindform.h"

#include "core/appstate.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/closekeys.h"
#include "skin/ui/framexp.h"
#include "skin/ui/skinnedwindow.h"

#include <QCloseEvent>
#include <QLabel>

namespace lexarion {

RemindForm::RemindForm(AppState& app, WindowHooks* hooks, QWidget* parent)
    : QDialog(parent), app_(app) {
    setObjectName(QStringLiteral("RemindForm"));
    AddCloseKeys(this, EscapeCloses::Yes);
    setWindowTitle(QStringLiteral("事情提醒"));
    // The form deletes itself after it closes, so a plain pointer to it held elsewhere dangles
    // from then on.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto* client = new QWidget(this);
    client->resize(380, 232);
    skin_ = new SkinnedWindow(this, client, {}, hooks);

    auto* frame = new FrameXP(client);
    frame->setObjectName(QStringLiteral("FrameXP1"));
    frame->SetCaption(QString());
    frame->setGeometry(12, 8, 356, 176);
    auto* heading = new QLabel(QStringLiteral("事情提醒"), frame);
    heading->setObjectName(QStringLiteral("Label1"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setGeometry(14, 14, 200, 22);
    pageLabel_ = new QLabel(frame);
    pageLabel_->setObjectName(QStringLiteral("PageLabel"));
    pageLabel_->setGeometry(214, 14, 128, 22);
    pageLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    remindTextLabel_ = new QLabel(frame);
    remindTextLabel_->setObjectName(QStringLiteral("RemindTextLabel"));
    remindTextLabel_->setGeometry(14, 42, 328, 124);
    remindTextLabel_->setWordWrap(true);
    remindTextLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    remindTextLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    previousButton_ = new ButtonXP(client);
    previousButton_->setObjectName(QStringLiteral("ButtonXP2"));
    previousButton_->SetCaption(QStringLiteral("向前"));
    previousButton_->move(130, 196);
    nextButton_ = new ButtonXP(client);
    nextButton_->setObjectName(QStringLiteral("ButtonXP3"));
    nextButton_->SetCaption(QStringLiteral("向后"));
    nextButton_->move(214, 196);
    closeButton_ = new ButtonXP(client);
    closeButton_->setObjectName(QStringLiteral("ButtonXP1"));
    closeButton_->SetCaption(QStringLiteral("关闭"));
    closeButton_->move(298, 196);

    // The records are read here only once; any record that falls due later arrives only through
    // TakeNewlyDue.
    due_.Load(app_);
    skin_->Load(app_);
    ShowCurrent();

    connect(previousButton_, &ButtonXP::Click, this, [this] {
        // Previous and Next report whether the page moved, and the labels are repainted only when
        // it did, so a click at the first or last page changes nothing.
        if (due_.Previous())
            ShowCurrent();
    });
    connect(nextButton_, &ButtonXP::Click, this, [this] {
        if (due_.Next())
            ShowCurrent();
    });
    connect(closeButton_, &ButtonXP::Click, this, &QDialog::close);
}

RemindForm::~RemindForm() {
    skin_->Unload();
}

void RemindForm::BringForward() {
    show();
    raise();
    activateWindow();
}

void RemindForm::TakeNewlyDue() {
    // After Purge the shown records are already handed off and due_ is cleared, so nothing more is
    // taken in; when no new record is added, the window is neither repainted nor raised.
    if (purged_ || due_.AddNewlyDue(app_) == 0)
        return;
    ShowCurrent();
    BringForward();
}

void RemindForm::ShowCurrent() {
    remindTextLabel_->setText(due_.CurrentText());
    pageLabel_->setText(due_.PageText());
}

void RemindForm::Purge() {
    // closeEvent and done can both run for the same close, so this guard keeps the purge and the
    // skin unload to a single pass.
    if (purged_)
        return;
    purged_ = true;
    skin_->Unload();
    // This must come before due_.Clear(), because PurgeShownReminders reads due_ to learn which
    // records to remove.
    PurgeShownReminders(app_, due_);
    due_.Clear();
}

void RemindForm::closeEvent(QCloseEvent* event) {
    Purge();
    QDialog::closeEvent(event);
}

void RemindForm::done(int result) {
    // Escape and the window manager's close end here as well.
    Purge();
    QDialog::done(result);
}

} // namespace lexarion
