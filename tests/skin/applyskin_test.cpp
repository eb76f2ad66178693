// ApplySkin on a real form: the form's colours, the frame taking them before its skin, the
// label tag rule, and the skin named by the user's settings.

#include "core/appstate.h"
#include "core/savelog.h"
#include "skin/ui/applyskin.h"
#include "skin/ui/formcontrols.h"
#include "skin/ui/formxp.h"
#include "support/recordingpresenter.h"
#include "support/tempprogramfolder.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace lexarion;
using lexarion::testing::TempProgramFolder;

// Each slot builds its own TempProgramFolder and form, so skin files written in one test do not
// reach another.
class ApplySkinTest : public QObject {
    Q_OBJECT
private slots:
    void formColours_data();
    void formColours();
    void labelsWithATagKeepTheirColour();
    void theSkinOfTheUserSettings();
    void filesTooLargeAreToldOnceAndNotRead();
};

// Each row gives the skin's config.ini and the colours that both the form and its FormXP frame
// must end up with. Without a file, the defaults 14215404 and 0 stand. &HFF reads as hexadecimal
// 255, -5 is raised to 0 and 99999999 is lowered to 16777215. An empty value keeps the default,
// while a word reads as 0. The last row writes the section and key in lower case, and they are
// still found.
void ApplySkinTest::formColours_data() {
    QTest::addColumn<QByteArray>("config"); // the skin's config.ini, or nothing for no file
    QTest::addColumn<int>("back");
    QTest::addColumn<int>("fore");
    QTest::addRow("no parameter file") << QByteArray() << 14215404 << 0;
    QTest::addRow("hexadecimal red")
        << QByteArray("[Window]\r\nBackColor=&HFF\r\nForeColor=65280\r\n") << 255 << 65280;
    QTest::addRow("negative") << QByteArray("[Window]\r\nBackColor=-5\r\n") << 0 << 0;
    QTest::addRow("too large") << QByteArray("[Window]\r\nBackColor=99999999\r\n") << 16777215 << 0;
    QTest::addRow("empty value") << QByteArray("[Window]\r\nBackColor=\r\n") << 14215404 << 0;
    QTest::addRow("not a number") << QByteArray("[window]\r\nbackcolor=blue\r\n") << 0 << 0;
}

void ApplySkinTest::formColours() {
    QFETCH(QByteArray, config);
    QFETCH(int, back);
    QFETCH(int, fore);
    TempProgramFolder folder;
    folder.MakeFolder("Skins/Test");
    // For the first row only the folder exists, so ApplySkinFolder works from its defaults.
    if (!config.isEmpty())
        folder.Write("Skins/Test/config.ini", config);
    QWidget form;
    // The frame is a child of the form, and the last two checks require ApplySkinFolder to give it
    // the same colours as the form.
    auto* frame = new FormXP(&form);
    ApplySkinFolder(&form, folder.File("Skins/Test/"));
    QCOMPARE(FormBackColor(&form), back);
    QCOMPARE(FormForeColor(&form), fore);
    QCOMPARE(frame->BackColor(), back);
    QCOMPARE(frame->ForeColor(), fore);
}

// Plain labels follow the skin's ForeColor, whether they sit directly on the form or inside a
// child widget. A label with a Tag keeps its colour, and the button's text colour is left alone.
void ApplySkinTest::labelsWithATagKeepTheirColour() {
    TempProgramFolder folder;
    folder.Write("Skins/Blue/config.ini", "[Window]\r\nForeColor=16711680\r\n");
    QWidget form;
    new FormXP(&form);
    auto* plain = new QLabel("plain", &form);
    auto* tagged = new QLabel("tagged", &form);
    SetControlTag(tagged, "keep");
    SetWidgetForeColor(tagged, 255);
    auto* inner = new QWidget(&form);
    auto* nested = new QLabel("nested", inner);
    auto* button = new QPushButton("other", &form);
    // Read before the skin is applied, so the last check shows that ApplySkinFolder left the
    // button's palette as it was.
    const QColor buttonText = button->palette().color(QPalette::ButtonText);

    ApplySkinFolder(&form, folder.File("Skins/Blue/"));
    QCOMPARE(WidgetForeColor(plain), 16711680);
    QCOMPARE(WidgetForeColor(nested), 16711680);
    QCOMPARE(WidgetForeColor(tagged), 255);
    QCOMPARE(button->palette().color(QPalette::ButtonText), buttonText);

    // A tagged label that never had a colour of its own keeps the one it showed.
    auto* taggedLater = new QLabel("later", &form);
    SetControlTag(taggedLater, "x");
    folder.Write("Skins/Green/config.ini", "[Window]\r\nForeColor=65280\r\n");
    ApplySkinFolder(&form, folder.File("Skins/Green/"));
    QCOMPARE(WidgetForeColor(plain), 65280);
    // The label showed 16711680 from the Blue skin applied to the form, and the Green skin does
    // not replace it, while the plain label moves to 65280.
    QCOMPARE(WidgetForeColor(taggedLater), 16711680);
    QCOMPARE(WidgetForeColor(tagged), 255);
}

// ApplySkin reads SkinFolder from the current user's config.ini under users/ and loads that folder
// from Skins/. The second half applies a skin again to the same form and frame, so RoundRng must
// go back to 16 rather than keep Jade's 0.
void ApplySkinTest::theSkinOfTheUserSettings() {
    TempProgramFolder folder;
    AppState app(folder.Path());
    app.currentUser = "Alice";
    folder.Write("users/Alice/config.ini", "[General]\r\nSkinFolder=Jade\r\n");
    folder.Write("Skins/Jade/config.ini", "[Window]\r\nBackColor=123456\r\nRoundRng=0\r\n");
    folder.Write("Skins/WindowsXP/config.ini", "[Window]\r\nBackColor=654321\r\n");
    QWidget form;
    auto* frame = new FormXP(&form);
    ApplySkin(&form, app);
    QCOMPARE(FormBackColor(&form), 123456);
    QCOMPARE(frame->RoundRng(), 0);

    // Nothing stored: "WindowsXP\".
    folder.Write("users/Alice/config.ini", "");
    ApplySkin(&form, app);
    QCOMPARE(FormBackColor(&form), 654321);
    QCOMPARE(frame->RoundRng(), 16);
}

// A parameter file or a picture larger than any skin needs is not read (the defaults stand in)
// and the user is told once per file, not at every window the skin is applied to.
void ApplySkinTest::filesTooLargeAreToldOnceAndNotRead() {
    TempProgramFolder folder;
    AppState app(folder.Path());
    lexarion::testing::RecordingPresenter recorder(app);
    app.currentUser = "Alice";
    folder.Write("users/Alice/config.ini", "[General]\r\nSkinFolder=Jade\r\n");
    folder.Write("Skins/Jade/config.ini", "[Window]\r\nBackColor=123456\r\n");
    folder.Write("Skins/Jade/Button.bmp", "BM");
    folder.Write("Skins/Jade/Form_Top.bmp", "BM");
    const QString parameters = folder.File("Skins/Jade/config.ini");
    const QString picture = folder.File("Skins/Jade/Button.bmp");
    // QFile::resize pads each file to one byte over the limit for its kind. Form_Top.bmp stays
    // small and must not be reported.
    QVERIFY(QFile::resize(parameters, MaxFileBytes(FileKind::Settings) + 1));
    QVERIFY(QFile::resize(picture, MaxFileBytes(FileKind::Picture) + 1));
    // With two windows, the second ApplySkin must neither read the files nor repeat the two
    // messages.
    for (int window = 0; window < 2; ++window) {
        QWidget form;
        new FormXP(&form);
        ApplySkin(&form, app);
        QCOMPARE(FormBackColor(&form), 14215404);
    }
    QStringList told;
    for (const auto& message : recorder.shown)
        told << message.text;
    // Both lists are sorted, because the test fixes which messages appear but not their order.
    told.sort();
    QStringList expected{UnreadFileMessage(u"皮肤文件", parameters, SaveFault::TooLarge),
                         UnreadFileMessage(u"皮肤文件", picture, SaveFault::TooLarge)};
    expected.sort();
    QCOMPARE(told, expected);
}

QTEST_MAIN(ApplySkinTest)
#include "applyskin_test.moc"
