/*
 * Shows a frameless splash window cut to a circle and centred on the primary screen, which emits
 * TimeUp once, two seconds after it is first shown. The constructor sizes and masks the window
 * from the picture. showEvent starts the one-shot timer on the first show only. ShowProgress
 * stores a line of text and redraws at once, and paintEvent lays that line over a dark band.
 */
#include "app/ui/welcomeform.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QScreen>

namespace lexarion {

WelcomeForm::WelcomeForm(const QString& picturePath, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::SplashScreen), picture_(picturePath) {
    setObjectName(QStringLiteral("WelcomeForm"));
    setWindowTitle(QStringLiteral("Lexarion"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A picture that failed to load gives a 289 × 289 window painted plain blue.
    const QSize size = picture_.isNull() ? QSize(289, 289) : picture_.size();
    setFixedSize(size);
    setMask(QRegion(0, 0, size.width(), size.height(), QRegion::Ellipse));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    timer1_.setInterval(2000);
    timer1_.setSingleShot(true);
    connect(&timer1_, &QTimer::timeout, this, &WelcomeForm::TimeUp);
}

void WelcomeForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // timed_ keeps later shows, such as those from ShowProgress, from restarting the two seconds.
    if (!timed_ && !timer1_.isActive())
        timer1_.start();
    timed_ = true;
}

void WelcomeForm::ShowProgress(const QString& text) {
    progress_ = text;
    show();
    // repaint paints immediately rather than queuing an update, so the new text shows even while
    // the caller keeps working.
    repaint();
}

void WelcomeForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (picture_.isNull())
        p.fillRect(rect(), QColor(0x1f, 0x5f, 0xc8));
    else
        p.drawPixmap(0, 0, picture_);
    if (progress_.isEmpty())
        return;
    // A band across the lower part of the circle, the text white on it.
    const QRect band(0, height() * 2 / 3, width(), fontMetrics().height() * 2);
    p.fillRect(band, QColor(0, 0, 0, 150));
    p.setPen(Qt::white);
    p.drawText(band, Qt::AlignCenter, progress_);
}

} // namespace lexarion
