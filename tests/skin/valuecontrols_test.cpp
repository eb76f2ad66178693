/*
 * Drives a slider and an up-down spin control with simulated mouse and keyboard input on a shown
 * window, then checks their values, Change signals, geometry and painted pixels. Before each test,
 * init() builds a fresh form holding a 200×30 slider and a 15×20 up-down, and cleanup() deletes
 * that form. The slider tests cover clamping, deferred range changes, thumb placement computed in
 * twips, track clicks, dragging, keys, and the hover and focus states. The up-down tests cover the
 * arrow rectangles, stepping limits, timed auto-repeat, the disabled state and keyboard focus.
 */
#include "skin/twips.h"
#include "skin/ui/picturebox.h"
#include "skin/ui/sliderxp.h"
#include "skin/ui/updownxp.h"
#include "support/savegrab.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace lexarion;
using lexarion::testing::SaveGrab;

class ValueControlsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sliderClampsAndRaisesOnEveryAssignment();
    void sliderRangeChangesWaitForTheNextAssignment();
    void sliderThumbPositionAndShape();
    void sliderTrackClicks();
    void sliderThumbDrag();
    void sliderKeys_data();
    void sliderKeys();
    void sliderHoverAndFocusLooks();
    void upDownStepsAndStopsAtTheLimits();
    void upDownAutoRepeat();
    void upDownDisabledIgnoresTheMouse();
    void upDownIsReachedAndSteppedByTheKeyboard();

private:
    // Parent of both controls, so deleting it in cleanup() destroys slider_ and upDown_ as well;
    // init() assigns all three again before the next test.
    QWidget* form_ = nullptr;
    SliderXP* slider_ = nullptr;
    UpDownXP* upDown_ = nullptr;
};

void ValueControlsTest::init() {
    form_ = new QWidget;
    form_->resize(400, 200);
    slider_ = new SliderXP(form_);
    slider_->setGeometry(10, 10, 200, 30);
    upDown_ = new UpDownXP(form_);
    upDown_->setGeometry(250, 10, 15, 20);
    form_->show();
    // Mouse moves, focus changes and grab() below all need the window mapped and painted, so each
    // test waits for that first.
    QVERIFY(QTest::qWaitForWindowExposed(form_));
}

void ValueControlsTest::cleanup() {
    delete form_;
    form_ = nullptr;
}

void ValueControlsTest::sliderClampsAndRaisesOnEveryAssignment() {
    slider_->SetMax(510);
    slider_->SetMin(30);
    QSignalSpy changes(slider_, &SliderXP::Change);
    slider_->SetValue(600);
    QCOMPARE(slider_->Value(), 510);
    slider_->SetValue(170);
    slider_->SetValue(170);
    // Three signals: the clamped 600 and both assignments of 170, so Change is raised even when
    // the value stays the same.
    QCOMPARE(changes.count(), 3);
    slider_->SetValue(-4);
    QCOMPARE(slider_->Value(), 30);
    // A layout assigns Value to itself.
    slider_->resize(220, 30);
    // SetValue(-4), clamped to 30, is the fourth signal and the resize's self-assignment is the
    // fifth.
    QCOMPARE(changes.count(), 5);
}

void ValueControlsTest::sliderRangeChangesWaitForTheNextAssignment() {
    slider_->SetMax(100);
    slider_->SetValue(80);
    slider_->SetMax(50);
    // Lowering Max does not pull the current value in; 80 stays until a later SetValue clamps it.
    QCOMPARE(slider_->Value(), 80);
    slider_->SetValue(slider_->Value());
    QCOMPARE(slider_->Value(), 50);
    // Max below Min: the value clamps, but the thumb stays where it was.
    const QPoint before = slider_->Thumb()->pos();
    slider_->SetMin(60);
    slider_->SetValue(55);
    QCOMPARE(slider_->Thumb()->pos(), before);
}

void ValueControlsTest::sliderThumbPositionAndShape() {
    PictureBox* thumb = slider_->Thumb();
    // Thumb placement is computed in twips: free width = PixelsToTwips(200) - PixelsToTwips(11),
    // and the left edge is that width times (Value - Min) / (Max - Min), converted back to pixels.
    QCOMPARE(thumb->size(), QSize(11, 19));
    slider_->SetMax(0);
    slider_->SetMin(0);
    slider_->SetValue(0);
    QCOMPARE(thumb->x(), 0); // Max = Min keeps it at the left end
    slider_->SetMax(100);
    slider_->SetValue(50);
    const int freeTwips = PixelsToTwips(200) - PixelsToTwips(11);
    QCOMPARE(thumb->x(), TwipsToPixels(freeTwips * 50 / 100));
    // The spare height is divided by 2.0 so that an odd twip count is not truncated before the
    // conversion to pixels.
    QCOMPARE(thumb->y(), TwipsToPixels((PixelsToTwips(30) - PixelsToTwips(19)) / 2.0));
    slider_->SetValue(100);
    // At Max the thumb's right edge is pixel 199, the last column of the 200-pixel slider.
    QCOMPARE(thumb->geometry().right(), 199);
    // The pentagon: the point at the top middle, the corners below 80 twips.
    const QRegion mask = thumb->mask();
    // Column 5 is the middle of the 11-pixel thumb. Both top corners are cut away, but the left
    // edge at row 6 and the bottom-right pixel are inside.
    QVERIFY(mask.contains(QPoint(5, 1)));
    QVERIFY(!mask.contains(QPoint(0, 0)));
    QVERIFY(!mask.contains(QPoint(10, 1)));
    QVERIFY(mask.contains(QPoint(0, 6)));
    QVERIFY(mask.contains(QPoint(10, 18)));
    // The track: 100 twips in from either end, centred.
    QCOMPARE(slider_->TrackRect().left(), TwipsToPixels(100));
    // With 100 twips cut at each end, the track width is the slider's width in twips minus 200.
    QCOMPARE(slider_->TrackRect().width(), TwipsToPixels(PixelsToTwips(200) - 200));
}

void ValueControlsTest::sliderTrackClicks() {
    slider_->SetMax(100);
    slider_->SetLargeChange(10);
    slider_->SetValue(50);
    const int thumbLeft = slider_->Thumb()->x();
    // A click on the track left of the thumb steps down by LargeChange, 50 → 40. A click right of
    // the moved thumb steps back up to 50.
    QTest::mouseClick(slider_, Qt::LeftButton, {}, QPoint(thumbLeft - 20, 15));
    QCOMPARE(slider_->Value(), 40);
    QTest::mouseClick(slider_, Qt::LeftButton, {},
                      QPoint(slider_->Thumb()->geometry().right() + 5, 15));
    QCOMPARE(slider_->Value(), 50);
    // Beyond the track's right end nothing happens.
    QTest::mouseClick(slider_, Qt::LeftButton, {}, QPoint(198, 15));
    QCOMPARE(slider_->Value(), 50);
}

void ValueControlsTest::sliderThumbDrag() {
    slider_->SetMax(100);
    slider_->SetValue(20);
    PictureBox* thumb = slider_->Thumb();
    const QPoint at(5, 10);
    QTest::mousePress(thumb, Qt::LeftButton, {}, at);
    // Pressing the thumb does not switch it to a pressed look; ThumbState stays Normal.
    QCOMPARE(slider_->ThumbState(), SliderXP::ThumbCell::Normal);
    // The thumb follows the pointer: the value is the one whose place is under it.
    const int freeWidth = slider_->width() - thumb->width();
    const int pixels = 30;
    const int leftBefore = thumb->x();
    QTest::mouseMove(thumb, at + QPoint(pixels, 0));
    // With freeWidth = 200 - 11 = 189, a 30-pixel move is qRound(3000 / 189) = 16 steps, so the
    // value is about 36. A tolerance of one allows for pixel-to-twip rounding.
    QVERIFY(qAbs(slider_->Value() - (20 + qRound(pixels * 100.0 / freeWidth))) <= 1);
    QVERIFY(qAbs(thumb->x() - (leftBefore + pixels)) <= 1);
    QTest::mouseMove(thumb, at + QPoint(-500, 0));
    // Far past the left end, the value clamps to the minimum, which is 0 here.
    QCOMPARE(slider_->Value(), 0);
    QTest::mouseRelease(thumb, Qt::LeftButton, {}, at + QPoint(-500, 0));
}

// Range 5–95, LargeChange 10, start 50. The arrow keys step by 1, PageUp lowers the value by 10
// and PageDown raises it, and Home and End jump to Min and Max.
void ValueControlsTest::sliderKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("want");
    QTest::addRow("left") << int(Qt::Key_Left) << 49;
    QTest::addRow("right") << int(Qt::Key_Right) << 51;
    QTest::addRow("page up") << int(Qt::Key_PageUp) << 40;
    QTest::addRow("page down") << int(Qt::Key_PageDown) << 60;
    QTest::addRow("home") << int(Qt::Key_Home) << 5;
    QTest::addRow("end") << int(Qt::Key_End) << 95;
}

void ValueControlsTest::sliderKeys() {
    QFETCH(int, key);
    QFETCH(int, want);
    slider_->SetMax(95);
    slider_->SetMin(5);
    slider_->SetLargeChange(10);
    slider_->SetValue(50);
    slider_->setFocus();
    QTest::keyClick(slider_, Qt::Key(key));
    QCOMPARE(slider_->Value(), want);
}

void ValueControlsTest::sliderHoverAndFocusLooks() {
    QSignalSpy over(slider_, &SliderXP::MouseOver);
    QSignalSpy out(slider_, &SliderXP::MouseOut);
    PictureBox* thumb = slider_->Thumb();
    QTest::mouseMove(thumb, QPoint(5, 10));
    QCOMPARE(over.count(), 1);
    // Entering the thumb raises MouseOver once and highlights the thumb.
    QCOMPARE(slider_->ThumbState(), SliderXP::ThumbCell::Highlighted);
    QTest::mouseMove(slider_, QPoint(150, 3));
    // The point (150, 3) is on the slider but above the thumb. QTRY_COMPARE retries, so MouseOut
    // may arrive after the move returns.
    QTRY_COMPARE(out.count(), 1);
    QCOMPARE(slider_->ThumbState(), SliderXP::ThumbCell::Normal);

    slider_->clearFocus(); // the window gave it the focus when shown
    slider_->setFocus();
    // Keyboard focus gives the thumb the same highlighted state as hovering does.
    QCOMPARE(slider_->ThumbState(), SliderXP::ThumbCell::Highlighted);
    const QImage focused = slider_->grab().toImage();
    SaveGrab(slider_, QStringLiteral("slider-focused.png"));
    // The dotted focus rectangle, 10 twips (one pixel) inside the edge.
    const auto dotsOnTop = [](const QImage& image) {
        int dots = 0;
        for (int x = 0; x < image.width(); ++x)
            dots += image.pixelColor(x, 1) == QColor(Qt::black) ? 1 : 0;
        return dots;
    };
    QVERIFY(dotsOnTop(focused) > 50);
    slider_->clearFocus();
    QCOMPARE(slider_->ThumbState(), SliderXP::ThumbCell::Normal);
    QCOMPARE(dotsOnTop(slider_->grab().toImage()), 0);
}

void ValueControlsTest::upDownStepsAndStopsAtTheLimits() {
    QCOMPARE(upDown_->width(), 15);
    // The arrows take the top 7 and bottom 7 of the 20 rows, so rows 7–12 belong to neither arrow.
    QCOMPARE(upDown_->UpArrowRect(), QRect(0, 0, 15, 7));
    QCOMPARE(upDown_->DownArrowRect(), QRect(0, 13, 15, 7));
    QSignalSpy changes(upDown_, &UpDownXP::Change);
    upDown_->SetMax(2);
    QTest::mouseClick(upDown_, Qt::LeftButton, {}, upDown_->UpArrowRect().center());
    QTest::mouseClick(upDown_, Qt::LeftButton, {}, upDown_->UpArrowRect().center());
    QTest::mouseClick(upDown_, Qt::LeftButton, {}, upDown_->UpArrowRect().center());
    QCOMPARE(upDown_->Value(), 2);
    // The third click, already at Max, neither changes the value nor raises Change.
    QCOMPARE(changes.count(), 2);
    QTest::mouseClick(upDown_, Qt::LeftButton, {}, upDown_->DownArrowRect().center());
    QCOMPARE(upDown_->Value(), 1);
    upDown_->SetValue(1);
    // The down click was the third Change. Unlike the slider, SetValue(1) with the value already 1
    // raises nothing.
    QCOMPARE(changes.count(), 3);
    upDown_->SetValue(-50);
    // Values below the minimum of 0 are clamped.
    QCOMPARE(upDown_->Value(), 0);
}

void ValueControlsTest::upDownAutoRepeat() {
    upDown_->SetMax(1000);
    QElapsedTimer clock;
    QList<qint64> times;
    connect(upDown_, &UpDownXP::Change, this, [&] { times.append(clock.elapsed()); });
    clock.start();
    QTest::mousePress(upDown_, Qt::LeftButton, {}, upDown_->UpArrowRect().center());
    // A press steps once at once, before any repeat, and shows the up arrow pressed.
    QCOMPARE(times.size(), 1);
    QCOMPARE(upDown_->UpCell(), UpDownXP::ArrowCell::UpPressed);
    QCOMPARE(upDown_->Repeat().Interval(), 500);
    QTest::qWait(400);
    // The first repeat waits for the 500 ms interval, so at 400 ms there is still only one step.
    QCOMPARE(times.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(times.size(), 2, 1000);
    QVERIFY2(times[1] >= 490, qPrintable(QString::number(times[1])));
    // After the first repeat the interval drops to 100 ms; the later gaps are checked against 95
    // ms to allow a little timer slack.
    QCOMPARE(upDown_->Repeat().Interval(), 100);
    QTRY_VERIFY_WITH_TIMEOUT(times.size() >= 5, 2000);
    QTest::mouseRelease(upDown_, Qt::LeftButton, {}, upDown_->UpArrowRect().center());
    for (int i = 2; i < times.size(); ++i)
        QVERIFY(times[i] - times[i - 1] >= 95);
    const int steps = int(times.size());
    QTest::qWait(250);
    QCOMPARE(int(times.size()), steps);
    // Starting from 0 with one step per Change, the value equals the number of signals recorded.
    // The 250 ms wait shows that release stops the repeat.
    QCOMPARE(upDown_->Value(), steps);
    QCOMPARE(upDown_->UpCell(), UpDownXP::ArrowCell::Up);
}

void ValueControlsTest::upDownDisabledIgnoresTheMouse() {
    upDown_->SetEnabled(false);
    QTest::mouseClick(upDown_, Qt::LeftButton, {}, upDown_->UpArrowRect().center());
    // While disabled, a click neither steps the value nor shows the arrow pressed.
    QCOMPARE(upDown_->Value(), 0);
    QCOMPARE(upDown_->UpCell(), UpDownXP::ArrowCell::Up);
    upDown_->SetEnabled(true);
    QTest::mouseClick(upDown_, Qt::LeftButton, {}, upDown_->UpArrowRect().center());
    QCOMPARE(upDown_->Value(), 1);
}

// Where it stands alone (the reminder editor's date and time) the keyboard has no other way to
// the value: Tab reaches it, the keys step it, and the focus shows on it.
void ValueControlsTest::upDownIsReachedAndSteppedByTheKeyboard() {
    upDown_->SetMin(-1);
    upDown_->SetMax(3);
    const QImage unfocused = upDown_->grab().toImage();
    slider_->setFocus();
    // Tab moves from the slider to the up-down, in the order the form's children were created.
    QTest::keyClick(slider_, Qt::Key_Tab);
    QVERIFY(upDown_->hasFocus());
    const QImage focused = upDown_->grab().toImage();
    int marked = 0;
    for (int y = 0; y < focused.height(); ++y)
        marked += focused.pixelColor(0, y) != unfocused.pixelColor(0, y) ? 1 : 0;
    // Compares column 0 of the focused and unfocused grabs. More than a third of the 20 rows must
    // differ for the focus to count as shown.
    QVERIFY2(marked > focused.height() / 3, qPrintable(QString::number(marked)));

    QSignalSpy changes(upDown_, &UpDownXP::Change);
    const struct {
        Qt::Key key;
        int value;
    } steps[] = {{Qt::Key_Up, 1}, {Qt::Key_Up, 2},    {Qt::Key_Down, 1}, {Qt::Key_End, 3},
                 {Qt::Key_Up, 3}, {Qt::Key_Home, -1}, {Qt::Key_Down, -1}};
    for (const auto& step : steps) {
        // Press and release are sent separately so that the pressed up arrow can be checked
        // between them.
        QTest::keyPress(upDown_, step.key);
        if (step.key == Qt::Key_Up)
            QCOMPARE(upDown_->UpCell(), UpDownXP::ArrowCell::UpPressed);
        QTest::keyRelease(upDown_, step.key);
        QCOMPARE(upDown_->Value(), step.value);
        QCOMPARE(upDown_->UpCell(), UpDownXP::ArrowCell::Up);
    }
    // Five changes: the two keys at a limit raise none.
    QCOMPARE(changes.count(), 5);
}

QTEST_MAIN(ValueControlsTest)
#include "valuecontrols_test.moc"
