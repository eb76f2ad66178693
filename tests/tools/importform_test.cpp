// The import window over files that fight back, with the real skins: a KVTML file whose entities
// would expand to gigabytes is refused at once with the reason, a file whose encoding was a close
// call says which it was read in, a name from the file is safe, a field of millions of characters
// is cut in the preview, and the 文件 box takes a path typed into it.

#include "skin/ui/buttonxp.h"
#include "skin/ui/textboxxp.h"
#include "skin/ui/windowhooks.h"
#include "support/craftedlists.h"
#include "support/recordingpresenter.h"
#include "support/savegrab.h"
#include "support/userfixture.h"
#include "tools/ui/importform.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QtTest>

using namespace lexarion;
using lexarion::testing::Gb;
using lexarion::testing::SaveGrab;
using lexarion::testing::UserFixture;

namespace {

struct Fixture : UserFixture {
    WindowHooks hooks;
    lexarion::testing::RecordingPresenter messages{app};
    Fixture() { folder.CopySkins(QStringLiteral(LEXARION_SKIN_SOURCE_DIR)); }
};

} // namespace

class ImportFormTest : public QObject {
    Q_OBJECT
private slots:
    void refusesAnEntityFloodAtOnceAndSaysWhy();
    void tellsTheEncodingOfACloseCall();
    void namesTheListSafelyAndCutsLongCells();
    void readsAPathTypedIntoTheFileBox();
};

void ImportFormTest::refusesAnEntityFloodAtOnceAndSaysWhy() {
    Fixture f;
    f.folder.Write("flood.kvtml", lexarion::testing::KvtmlEntityFlood(4000, 300000));
    f.folder.Write("laughs.kvtml", lexarion::testing::KvtmlBillionLaughs());
    QPointer<ImportForm> form = new ImportForm(f.app, &f.hooks);
    form->show();
    for (const char* name : {"flood.kvtml", "laughs.kvtml"}) {
        QElapsedTimer clock;
        clock.start();
        form->OpenSource(f.folder.File(name));
        QVERIFY2(clock.elapsed() < 5000, name);
        QVERIFY2(form->Summary()->text().startsWith(QStringLiteral("无法读取：文件中的实体引用")),
                 qPrintable(form->Summary()->text()));
        QCOMPARE(form->Preview()->rowCount(), 0);
        QVERIFY(!form->ImportButton()->isEnabled());
        QVERIFY(QTest::qWaitForWindowExposed(form));
        form->repaint();
    }
    SaveGrab(form, QStringLiteral("import-refused.png"));
    form->close();
}

void ImportFormTest::tellsTheEncodingOfACloseCall() {
    Fixture f;
    f.folder.Write("stray.csv", "abandon,放弃，抛弃\ncaf\xE9,咖啡馆\nability,能力\n");
    QPointer<ImportForm> form = new ImportForm(f.app, &f.hooks);
    form->show();
    form->OpenSource(f.folder.File("stray.csv"));
    QCOMPARE(form->Preview()->item(0, 1)->text(), QStringLiteral("放弃，抛弃"));
    QVERIFY2(form->Summary()->text().contains(QStringLiteral("按 UTF-8 读取")),
             qPrintable(form->Summary()->text()));
    SaveGrab(form, QStringLiteral("import-encoding.png"));
    // Chosen by hand, the file is read as told, without a note.
    form->EncodingBox()->setCurrentIndex(
        form->EncodingBox()->findData(int(TextFileEncoding::Gb18030)));
    QVERIFY(!form->Summary()->text().contains(QStringLiteral("按 UTF-8 读取")));
    form->close();
}

void ImportFormTest::namesTheListSafelyAndCutsLongCells() {
    Fixture f;
    const QString name = QStringLiteral("x\nINJECTED#from file name.csv");
    QByteArray csv = "long," + QByteArray(3 << 20, 'a') + "\nshort,短\n";
    f.folder.Write(name, csv);
    QPointer<ImportForm> form = new ImportForm(f.app, &f.hooks);
    form->show();
    form->OpenSource(f.folder.File(name));
    QCOMPARE(form->NewListName()->Text(), QStringLiteral("x INJECTED from file name"));
    QCOMPARE(form->Preview()->item(0, 1)->text().size(), 201);
    QVERIFY(form->Preview()->item(0, 1)->text().endsWith(u'…'));
    form->repaint();
    QTest::mouseClick(form->ImportButton(), Qt::LeftButton, {},
                      form->ImportButton()->rect().center());
    const QByteArray list = f.folder.Read("Dicts/x INJECTED from file name.wsl");
    QVERIFY(list.startsWith(Gb(";导入自 x INJECTED from file name.csv\r\nlong#aaa")));
    QCOMPARE(list.count('\n'), 3);
    // A name given with a line break and a "#" (pasted) is made safe the same way.
    form->NewListName()->SetText(QStringLiteral("pasted\nname#2"));
    QTest::mouseClick(form->ImportButton(), Qt::LeftButton, {},
                      form->ImportButton()->rect().center());
    QVERIFY(f.folder.Exists("Dicts/pasted name 2.wsl"));
    form->close();
}

void ImportFormTest::readsAPathTypedIntoTheFileBox() {
    Fixture f;
    f.folder.Write("typed.csv", "typed,打字\n");
    QPointer<ImportForm> form = new ImportForm(f.app, &f.hooks);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    QLineEdit* box = form->SourceBox()->ControlXP();
    QVERIFY(!box->isReadOnly());
    box->setFocus();
    QTest::keyClicks(box, f.folder.File("typed.csv"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(form->Preview()->rowCount(), 1);
    QCOMPARE(form->Preview()->item(0, 0)->text(), QStringLiteral("typed"));
    QCOMPARE(form->NewListName()->Text(), QStringLiteral("typed"));
    form->close();
}

QTEST_MAIN(ImportFormTest)
#include "importform_test.moc"
