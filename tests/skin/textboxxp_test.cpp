// The skinned text box and group frame as a user drives them: typing, key handlers that swallow
// or change characters, committed input-method text, the pointer and the focus.

#include "skin/twips.h"
#include "skin/ui/formcontrols.h"
#include "skin/ui/framexp.h"
#include "skin/ui/textboxxp.h"
#include "skinfixture.h"
#include "support/inputmethodhints.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace lexarion;
using namespace lexarion::testing;

namespace {

// Each text box colour gets its own small number, so the colours shown reveal which key is on
// display. The normal set is border 2, fore 1, back 3, and the focus set is 5, 4, 6. The frame
// border is 255.
QByteArray TextBoxConfig() {
    return QByteArrayLiteral("[TextBox]\r\nForeColor=1\r\nBorderColor=2\r\nBackColor=3\r\n"
                             "FocusForeColor=4\r\nFocusBorderColor=5\r\nFocusBackColor=6\r\n"
                             "[Frame]\r\nBorderColor=&HFF\r\n");
}

// Commits `text` to `box` the way an input method does once a word is chosen.
void CommitInput(QLineEdit* box, const QString& text) {
    // A composing string is sent first, as an input method does before the word is chosen. The box
    // must not treat it as typed text.
    QInputMethodEvent preedit(QStringLiteral("dan'ci"), {});
    QApplication::sendEvent(box, &preedit);
    // The commit event carries no preedit text: it ends the composition and inserts the chosen
    // text.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(box, &commit);
}

// The three colours a box currently shows, compared as one value so a table row can expect all of
// them at once.
struct Colors {
    qint32 border;
    qint32 fore;
    qint32 back;
    friend bool operator==(const Colors&, const Colors&) = default;
};

// Reads the colours on display, which follow pointer and focus, not the colours configured.
Colors Shown(const TextBoxXP& box) {
    return {box.ShownBorderColor(), box.ShownForeColor(), box.ShownBackColor()};
}

} // namespace

// Needed so Colors can be a QTest data column and a QTEST operand.
Q_DECLARE_METATYPE(Colors)

class TextBoxTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function with a fresh folder, host and pair of boxes. Only box_ loads
    // the Fixture skin. other_ takes focus last, so each test starts with box_ unfocused and has
    // somewhere to move focus away to.
    void init() {
        folder_ = std::make_unique<TempProgramFolder>();
        host_ = ShowHost();
        QVERIFY(host_);
        box_ = new TextBoxXP(host_.get());
        box_->setGeometry(20, 20, 200, 24);
        other_ = new TextBoxXP(host_.get());
        other_->setGeometry(20, 100, 200, 24);
        box_->show();
        other_->show();
        box_->LoadSkin(WriteSkin(*folder_, "Fixture", {{"config.ini", TextBoxConfig()}}));
        other_->setFocus();
    }
    // The host is closed before the folder it may read from is removed.
    void cleanup() {
        CloseHost(host_);
        folder_.reset();
    }

    // Counts Change signals. Each typed character gives one. Assigning different text counts 2,
    // and assigning the text the box already holds still counts 1.
    void changeCounts_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("assigned");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("changes");
        QTest::addRow("one character typed") << "" << QString() << "a" << 1;
        QTest::addRow("three typed") << "" << QString() << "abc" << 3;
        QTest::addRow("new text assigned") << "old"
                                           << "new"
                                           << "" << 2;
        QTest::addRow("same text assigned") << "same"
                                            << "same"
                                            << "" << 1;
    }
    void changeCounts() {
        QFETCH(QString, start);
        QFETCH(QString, assigned);
        QFETCH(QString, typed);
        box_->SetText(start);
        box_->setFocus();
        QSignalSpy change(box_, &TextBoxXP::Change);
        // A null string marks a typing row; an empty but non-null string would be assigned as
        // text.
        if (!assigned.isNull())
            box_->SetText(assigned);
        QTest::keyClicks(box_->ControlXP(), typed);
        QTEST(int(change.count()), "changes");
        QCOMPARE(box_->Text(), assigned.isNull() ? start + typed : assigned);
    }

    // The handler rewrites one character code. 0 swallows it, 8 turns it into a backspace, so
    // "aby" becomes "a". A non-ASCII code such as 字 is inserted as that character. A real
    // backspace also arrives as 8 and can be swallowed.
    void keyPressHandlers_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addRow("no handler") << 0 << 0 << "abc"
                                    << "abc";
        QTest::addRow("x swallowed") << int('x') << 0 << "axbx"
                                     << "ab";
        QTest::addRow("a made b") << int('a') << int('b') << "aca"
                                  << "bcb";
        QTest::addRow("lower made upper") << int('q') << int('Q') << "qq"
                                          << "QQ";
        QTest::addRow("z made Chinese") << int('z') << int(U'字') << "az"
                                        << "a字";
        QTest::addRow("y made backspace") << int('y') << 8 << "aby"
                                          << "a";
        QTest::addRow("backspace swallowed") << 8 << 0 << "ab\b"
                                             << "ab";
    }
    void keyPressHandlers() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, typed);
        QList<int> seen;
        // The handler receives the code by reference, so changing it changes what the box inserts.
        connect(box_, &TextBoxXP::KeyPress, this, [&](int& keyAscii) {
            seen.append(keyAscii);
            if (from != 0 && keyAscii == from)
                keyAscii = to;
        });
        box_->setFocus();
        for (const QChar character : typed) {
            if (character == u'\b')
                QTest::keyClick(box_->ControlXP(), Qt::Key_Backspace);
            else
                QTest::keyClicks(box_->ControlXP(), QString(character));
        }
        QTEST(box_->Text(), "text");
        // Every key typed, including swallowed ones and the backspace, reaches the handler exactly
        // once.
        QCOMPARE(seen.size(), typed.size());
    }

    // Enter reaches KeyPress as 13, while Left and Delete do not reach it at all.
    void keyPressSeesEnterNotArrows() {
        QList<int> seen;
        connect(box_, &TextBoxXP::KeyPress, this, [&](int& keyAscii) { seen.append(keyAscii); });
        box_->setFocus();
        QTest::keyClick(box_->ControlXP(), Qt::Key_Return);
        QTest::keyClick(box_->ControlXP(), Qt::Key_Left);
        QTest::keyClick(box_->ControlXP(), Qt::Key_Delete);
        QCOMPARE(seen, QList<int>{13});
    }

    // Committed input-method text passes through KeyPress one character at a time, so each
    // character can be swallowed on its own.
    void inputMethodText_data() {
        QTest::addColumn<int>("swallow");
        QTest::addColumn<QString>("text");
        QTest::addRow("committed") << 0 << QStringLiteral("单词");
        QTest::addRow("one character swallowed") << int(U'词') << QStringLiteral("单");
    }
    void inputMethodText() {
        QFETCH(int, swallow);
        QList<int> seen;
        connect(box_, &TextBoxXP::KeyPress, this, [&](int& keyAscii) {
            seen.append(keyAscii);
            if (keyAscii == swallow)
                keyAscii = 0;
        });
        QSignalSpy change(box_, &TextBoxXP::Change);
        box_->setFocus();
        QVERIFY(box_->ControlXP()->testAttribute(Qt::WA_InputMethodEnabled));
        CommitInput(box_->ControlXP(), QStringLiteral("单词"));
        QTEST(box_->Text(), "text");
        // The composing string never reaches KeyPress; only the two committed characters do.
        QCOMPARE(seen, (QList<int>{int(U'单'), int(U'词')}));
        // The whole commit emits Change once, even when one character is swallowed.
        QCOMPARE(change.count(), 1);
    }

    // A box that turns the input method off tells the input method so (Qt hands it the keys
    // only while the focused field says it takes one) and keeps it off whatever its read-only
    // state went through (QLineEdit turns it on again when it stops being read-only); it takes
    // typed letters either way.
    void inputMethodSwitch_data() {
        QTest::addColumn<QList<int>>("steps"); // 0 off, 1 on, 2 lock, 3 unlock
        QTest::addColumn<bool>("accepts");
        QTest::addRow("on by default") << QList<int>{} << true;
        QTest::addRow("off") << QList<int>{0} << false;
        QTest::addRow("off, locked, unlocked") << QList<int>{0, 2, 3} << false;
        QTest::addRow("locked, off, unlocked") << QList<int>{2, 0, 3} << false;
        QTest::addRow("off, locked, on, unlocked") << QList<int>{0, 2, 1, 3} << true;
        QTest::addRow("off, on") << QList<int>{0, 1} << true;
    }
    // Steps are applied in table order: 0 and 1 switch the input method off and on, 2 and 3 lock
    // and unlock.
    void inputMethodSwitch() {
        QFETCH(QList<int>, steps);
        QFETCH(bool, accepts);
        for (const int step : steps) {
            if (step < 2)
                box_->SetInputMethodEnabled(step == 1);
            else
                box_->SetLocked(step == 2);
        }
        box_->setFocus();
        // Polls because focus can arrive after setFocus returns.
        QTRY_VERIFY(box_->ControlXP()->hasFocus());
        QCOMPARE(box_->InputMethodEnabled(), accepts);
        // Checks what the focused field reports to the input method, not only the box's own
        // property.
        QCOMPARE(FocusedAcceptsInputMethod(), accepts);
        QTest::keyClicks(box_->ControlXP(), QStringLiteral("abandon"));
        QCOMPARE(box_->Text(), QStringLiteral("abandon"));
    }

    // KeyDown and KeyUp report virtual key codes and a shift state: Ctrl is 17 with shift 2, F1 is
    // 112, Left is 0x25 and Home is 0x24.
    void keyDownAndUp() {
        QList<std::pair<int, int>> downs;
        QList<std::pair<int, int>> ups;
        connect(box_, &TextBoxXP::KeyDown, this, [&](int& keyCode, int& shift) {
            downs.append({keyCode, shift});
            // Zeroing the code cancels the key, so the cursor stays at 3 after Left.
            if (keyCode == 0x25) // the left arrow is taken by the handler
                keyCode = 0;
        });
        connect(box_, &TextBoxXP::KeyUp, this, [&](int& keyCode, int& shift) {
            ups.append({keyCode, shift});
        });
        box_->setFocus();
        box_->SetText(QStringLiteral("abc"));
        QTest::keyClick(box_->ControlXP(), Qt::Key_F1, Qt::ControlModifier);
        QTest::keyClick(box_->ControlXP(), Qt::Key_Left);
        QCOMPARE(box_->SelStart(), 3);
        QTest::keyClick(box_->ControlXP(), Qt::Key_Home);
        QCOMPARE(box_->SelStart(), 0);
        // Ctrl goes down first and reports itself.
        QCOMPARE(downs, (QList<std::pair<int, int>>{{17, 2}, {112, 2}, {0x25, 0}, {0x24, 0}}));
        // F1 is released while Ctrl is still held, so its shift state is still 2.
        QCOMPARE(ups.value(0), std::make_pair(112, 2));
    }

    // Worked rows: the pointer over an unfocused box changes only the border, to 5. Focus shows 5,
    // 4, 6 and keeps them when the pointer leaves. A click gives focus and counts as a second
    // entry. A resize returns the shown colours to the normal set even while focused.
    void colours_data() {
        QTest::addColumn<QString>("inputs");
        QTest::addColumn<Colors>("colors");
        QTest::addColumn<int>("overs");
        QTest::addColumn<int>("outs");
        // i / o the pointer onto the box / away, f / F focus to the box / away, c a click on
        // the box, r a resize.
        QTest::addRow("normal") << "" << Colors{2, 1, 3} << 0 << 0;
        QTest::addRow("pointer over") << "i" << Colors{5, 1, 3} << 1 << 0;
        QTest::addRow("pointer over and away") << "io" << Colors{2, 1, 3} << 1 << 1;
        QTest::addRow("focused") << "f" << Colors{5, 4, 6} << 0 << 0;
        QTest::addRow("focused, pointer away") << "fio" << Colors{5, 4, 6} << 1 << 1;
        QTest::addRow("focus lost") << "fF" << Colors{2, 1, 3} << 0 << 0;
        QTest::addRow("clicked, moved on") << "ici" << Colors{5, 4, 6} << 2 << 0;
        QTest::addRow("focused, resized") << "fr" << Colors{2, 1, 3} << 0 << 0;
        QTest::addRow("resized, focus lost") << "frF" << Colors{2, 1, 3} << 0 << 0;
    }
    void colours() {
        QFETCH(QString, inputs);
        QSignalSpy over(box_, &TextBoxXP::MouseOver);
        QSignalSpy out(box_, &TextBoxXP::MouseOut);
        QLineEdit* inner = box_->ControlXP();
        // Alternates the target by one pixel, so two moves in a row never aim at the same point.
        int next = 0;
        for (const QChar input : inputs) {
            switch (input.unicode()) {
            case 'i':
                // Coordinates are inside the inner line edit.
                QTest::mouseMove(inner, QPoint(20 + next, 8));
                next = 1 - next;
                break;
            case 'o':
                // A point on the host well below and right of the box.
                QTest::mouseMove(host_.get(), QPoint(300 + next, 250));
                next = 1 - next;
                break;
            case 'f':
                box_->setFocus();
                break;
            case 'F':
                other_->setFocus();
                break;
            case 'c':
                QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(20 + next, 8));
                break;
            case 'r':
                box_->resize(210, 26);
                break;
            }
        }
        QTEST(Shown(*box_), "colors");
        QTEST(int(over.count()), "overs");
        QTEST(int(out.count()), "outs");
        // The border is painted in the colour shown.
        const QImage image = box_->grab().toImage();
        // Pixel (0, 10) lies on the box's left border line.
        QCOMPARE(image.pixelColor(0, 10), ColorFromNumberForTest(box_->ShownBorderColor()));
    }

    void innerBoxPlace() {
        // 200 x 24 pixels are 3000 x 360 twips: the inner box is 2975 x 335 at (10, 10).
        QCOMPARE(box_->ControlXP()->geometry(), QRect(TwipsToPixels(10), TwipsToPixels(10),
                                                      TwipsToPixels(2975), TwipsToPixels(335)));
        // 10 / 15 = 0.67 rounds to 1, 2975 / 15 = 198.33 rounds to 198, and 335 / 15 = 22.33
        // rounds to 22.
        QCOMPARE(box_->ControlXP()->geometry(), QRect(1, 1, 198, 22));
        // Narrower than the margins: the inner box stays where it was.
        box_->resize(1, 1);
        QCOMPARE(box_->ControlXP()->geometry(), QRect(1, 1, 198, 22));
    }

    // A limit of 3 drops the fourth and fifth typed characters. A selection of 5 from position 1
    // of "abc" shrinks to 2. A locked box ignores typing. A disabled inner edit paints its base in
    // the colour shown as back colour. The tooltip is passed on to the inner edit.
    void properties() {
        box_->setFocus();
        box_->SetMaxLength(3);
        QTest::keyClicks(box_->ControlXP(), QStringLiteral("abcde"));
        QCOMPARE(box_->Text(), QStringLiteral("abc"));
        QCOMPARE(box_->MaxLength(), 3);
        box_->SetMaxLength(0);
        QCOMPARE(box_->MaxLength(), 0);
        box_->SetSelStart(1);
        box_->SetSelLength(5);
        QCOMPARE(box_->SelStart(), 1);
        QCOMPARE(box_->SelLength(), 2);
        box_->SetLocked(true);
        QTest::keyClicks(box_->ControlXP(), QStringLiteral("xy"));
        QCOMPARE(box_->Text(), QStringLiteral("abc"));
        box_->SetEnabled(false);
        QVERIFY(!box_->Enabled());
        QCOMPARE(box_->ControlXP()->palette().color(QPalette::Disabled, QPalette::Base),
                 ColorFromNumberForTest(box_->ShownBackColor()));
        box_->SetToolTipText(QStringLiteral("输入单词"));
        QCOMPARE(box_->ControlXP()->toolTip(), QStringLiteral("输入单词"));
    }

    void skinDefaults() {
        // A skin folder without "config.ini" gives the readers' defaults.
        box_->LoadSkin(WriteSkin(*folder_, "Empty", {}));
        QCOMPARE(box_->ForeColor(), 0);
        QCOMPARE(box_->BorderColor(), 13158600);
        QCOMPARE(box_->BackColor(), 14737632);
        QCOMPARE(box_->FocusForeColor(), 15820564);
        QCOMPARE(box_->FocusBorderColor(), 15820564);
        QCOMPARE(box_->FocusBackColor(), 16770760);
    }

    // The frame is 200 pixels wide, which is 3000 twips. The caption's left edge is half the
    // leftover width, converted to pixels. Its top is 100 twips, which 100 / 15 = 6.67 rounds to
    // 7.
    void frameCaption() {
        auto* frame = new FrameXP(host_.get());
        frame->setGeometry(10, 150, 200, 120);
        frame->SetCaption(QStringLiteral("朗读设置"));
        frame->show();
        const QRect caption = frame->CaptionGeometry();
        QVERIFY(caption.width() > 0);
        // Centred across 3000 twips, 100 twips down.
        QCOMPARE(caption.left(), TwipsToPixels((3000.0 - PixelsToTwips(caption.width())) / 2));
        QCOMPARE(caption.top(), 7);
        // A larger font widens the caption, which stays centred.
        QFont larger = frame->Fonts();
        larger.setPointSize(larger.pointSize() * 2);
        frame->SetFonts(larger);
        const QRect wider = frame->CaptionGeometry();
        QVERIFY(wider.width() > caption.width());
        QCOMPARE(wider.left(), TwipsToPixels((3000.0 - PixelsToTwips(wider.width())) / 2));
        frame->SetCaption(QString());
        QCOMPARE(frame->CaptionGeometry().width(), 0);
        // The form's fore colour reaches the caption label. The skin's border 255 paints the left
        // border pixel red.
        SetFormForeColor(host_.get(), 65280);
        frame->LoadSkin(WriteSkin(*folder_, "Fixture", {{"config.ini", TextBoxConfig()}}));
        QCOMPARE(frame->BorderColor(), 255);
        QCOMPARE(WidgetForeColor(frame->findChild<QLabel*>()), 65280);
        QCOMPARE(frame->grab().toImage().pixelColor(0, 60), QColor(Qt::red));
        // Without a border, that pixel shows the host's window colour.
        frame->SetShowBorder(false);
        QCOMPARE(frame->grab().toImage().pixelColor(0, 60),
                 host_->palette().color(QPalette::Window));
    }

    // SetBorderColor takes a double and keeps the result between 0 and 16777215.
    void frameBorderColorClamped_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint32>("color");
        QTest::addRow("below black") << -5.0 << 0;
        QTest::addRow("above white") << 20000000.0 << 16777215;
        QTest::addRow("red") << 255.0 << 255;
    }
    void frameBorderColorClamped() {
        FrameXP frame;
        QFETCH(double, value);
        frame.SetBorderColor(value);
        QTEST(frame.BorderColor(), "color");
    }

private:
    // Colour numbers keep red in the low byte, green in the middle byte and blue in the high byte.
    static QColor ColorFromNumberForTest(qint32 color) {
        return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    }

    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<QWidget> host_;
    // Created with host_ as Qt parent, so the host owns them; both are rebuilt by init for each
    // test.
    TextBoxXP* box_ = nullptr;
    TextBoxXP* other_ = nullptr;
};

QTEST_MAIN(TextBoxTest)
#include "textboxxp_test.moc"
