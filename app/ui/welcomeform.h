#pragma once

// The round splash window: one 289 × 289 picture cut to a circle, shown while the program
// waits two seconds and then loads; shown again, with a line saying how far, while a long
// reading at the start (a study log of many megabytes) goes on.

#include <QTimer>
#include <QWidget>

namespace lexarion {

class WelcomeForm : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeForm(const QString& picturePath, QWidget* parent = nullptr);

    QTimer& Timer1() { return timer1_; }

    // Shows the window (again) with `text` across its lower part, drawn at once; the two
    // seconds are not counted again.
    void ShowProgress(const QString& text);
    const QString& ProgressText() const { return progress_; }

signals:
    // The two seconds are over: run the start-up sequence.
    void TimeUp();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPixmap picture_;
    QTimer timer1_;
    bool timed_ = false;
    QString progress_;
};

} // namespace lexarion
