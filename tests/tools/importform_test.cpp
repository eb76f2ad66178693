// The import window over files that fight back, with the real skins: a KVTML file whose entities
// would expand to gigabytes is refused at once with the reason, a file whose encoding was a close
// call says which it was read in, a name from the file is safe, a field of millions of characters
// is cut in the preview, the 文件 box takes a path typed into it, and a large file is imported
// in a stream (the window holding only the rows it previews, answering its events and taking 取消
// on the way, writing nothing when it is stopped).

#include "skin/ui/buttonxp.h"
#include "skin/ui/radioboxxp.h"
#include "skin/ui/textboxxp.h"
#include "skin/ui/windowhooks.h"
#include "support/craftedlists.h"
#include "support/recordingpresenter.h"
#include "support/savegrab.h"
#include "support/userfixture.h"
#include "tools/ui/importform.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QTableWidget>
#include <QtTest>
#include <cstdio>
#include <cstring>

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

// A CSV of `rows` words whose third column, a long note nobody imports, makes most of each
// line: what the import keeps is a small part of the file, and a window that held the file's
// rows would hold all of it.
QByteArray NotedCsv(int rows) {
    QByteArray csv = "单词,释义,备注\n";
    const QByteArray note = QByteArray("A long note that the import leaves out. ").repeated(14);
    csv.reserve(qsizetype(rows) * (note.size() + 32));
    for (int i = 0; i < rows; ++i)
        csv += "word" + QByteArray::number(i) + ",解释" + QByteArray::number(i) + "," + note + "\n";
    return csv;
}

// The process's resident size now and at its highest since the count was last set back.
qint64 StatusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field)))
                .trimmed()
                .split(' ')
                .first()
                .toLongLong();
    }
    return -1;
}

// Sets the highest resident size back to the present one.
bool ResetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

void ClickImport(ImportForm* form) {
    QTest::mouseClick(form->ImportButton(), Qt::LeftButton, {},
                      form->ImportButton()->rect().center());
}

} // namespace

class ImportFormTest : public QObject {
    Q_OBJECT
private slots:
    void refusesAnEntityFloodAtOnceAndSaysWhy();
    void tellsTheEncodingOfACloseCall();
    void namesTheListSafelyAndCutsLongCells();
    void readsAPathTypedIntoTheFileBox();
    void importsALargeFileInAStreamWithinBoundedMemory();
    void stoppedImportWritesNothing_data();
    void stoppedImportWritesNothing();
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

void ImportFormTest::importsALargeFileInAStreamWithinBoundedMemory() {
    Fixture f;
    constexpr int Rows = 60000;
    f.folder.Write("big.csv", NotedCsv(Rows));
    const qint64 fileKiB = QFileInfo(f.folder.File("big.csv")).size() >> 10;
    QPointer<ImportForm> form = new ImportForm(f.app, &f.hooks);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    int answers = 0;
    double lastShare = 0;
    connect(form, &ImportForm::ImportProgress, [&](double share) {
        ++answers;
        QVERIFY(share >= lastShare);
        lastShare = share;
        QVERIFY(form->Progress()->isVisible());
        QVERIFY(form->CancelButton()->isVisible() && !form->ImportButton()->isVisible());
    });
    QVERIFY(ResetPeak());
    const qint64 before = StatusKiB("VmRSS:");

    form->OpenSource(f.folder.File("big.csv"));
    QVERIFY(form->PreviewIsPartial());
    QCOMPARE(form->Preview()->rowCount(), ImportForm::PreviewRows);
    QCOMPARE(form->Preview()->item(ImportForm::PreviewRows - 1, 1)->text(),
             QStringLiteral("解释%1").arg(ImportForm::PreviewRows - 1));
    QVERIFY2(form->Summary()->text().startsWith(QStringLiteral("预览文件的前 20 行")),
             qPrintable(form->Summary()->text()));
    QVERIFY(form->ImportButton()->isEnabled());
    ClickImport(form);

    // The file is read past its preview to the end, every row an entry of the new list.
    const QByteArray list = f.folder.Read("Dicts/big.wsl");
    QCOMPARE(list.count('\n'), Rows + 1);
    QVERIFY(list.endsWith(Gb("word59999#解释59999\r\n")));
    QCOMPARE(form->Summary()->text(),
             QStringLiteral("读出 60000 行，导入 60000 条，不能导入 0 行。"));
    QVERIFY(f.messages.shown.back().text.startsWith(QStringLiteral("已导入 60000 条到 big.wsl")));
    // The window answered its events while it read.
    QVERIFY2(answers >= 2, qPrintable(QString::number(answers)));
    QVERIFY(!form->Progress()->isVisible() && form->ImportButton()->isVisible());
    // It held the file's bytes (mapped) and what the import keeps, never the file's rows: those
    // alone, as text of two bytes a character, would take twice the file.
    const qint64 grewKiB = StatusKiB("VmHWM:") - before;
    std::printf("%lld KiB CSV: the window's peak grew by %lld KiB\n",
                static_cast<long long>(fileKiB), static_cast<long long>(grewKiB));
    QVERIFY2(grewKiB < fileKiB * 3 / 2 + (16 << 10),
             qPrintable(QStringLiteral("%1 KiB for a file of %2 KiB").arg(grewKiB).arg(fileKiB)));
    form->close();
}

void ImportFormTest::stoppedImportWritesNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<double>("atShare");
    QTest::addColumn<bool>("append");
    // 取消, Esc and closing the window, while the file is read or while the lines are made,
    // into a new list or the new-word book.
    QTest::newRow("取消 while reading") << "cancel" << 0.0 << false;
    QTest::newRow("取消 while making the lines") << "cancel" << 0.9 << false;
    QTest::newRow("Esc while reading") << "escape" << 0.0 << false;
    QTest::newRow("closed while reading") << "close" << 0.0 << false;
    QTest::newRow("取消 appending to the book") << "cancel" << 0.0 << true;
    QTest::newRow("closed appending to the book") << "close" << 0.9 << true;
}

void ImportFormTest::stoppedImportWritesNothing() {
    QFETCH(QString, how);
    QFETCH(double, atShare);
    QFETCH(bool, append);
    Fixture f;
    f.folder.Write("users/Alice/MyDict.wsl", Gb("acid#酸\r\n"));
    f.folder.Write("big.csv", NotedCsv(20000));
    const QStringList listsBefore = QDir(f.folder.File("Dicts")).entryList(QDir::Files);
    QPointer<ImportForm> form = new ImportForm(f.app, &f.hooks);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    form->OpenSource(f.folder.File("big.csv"));
    if (append) {
        form->AppendTarget()->setCurrentIndex(0); // the book
        form->AppendOption()->SetValue(true);
    }
    bool stopped = false;
    connect(form, &ImportForm::ImportProgress, [&](double share) {
        if (stopped || share < atShare)
            return;
        stopped = true;
        if (how == u"cancel") {
            QVERIFY(form->CancelButton()->isEnabled());
            QTest::mouseClick(form->CancelButton(), Qt::LeftButton, {},
                              form->CancelButton()->rect().center());
        } else if (how == u"escape") {
            QTest::keyClick(form, Qt::Key_Escape);
            QVERIFY(form->isVisible());
        } else {
            form->close();
        }
    });
    ClickImport(form);
    QVERIFY(stopped);
    QCOMPARE(QDir(f.folder.File("Dicts")).entryList(QDir::Files), listsBefore);
    QCOMPARE(f.folder.Read("users/Alice/MyDict.wsl"), Gb("acid#酸\r\n"));
    QVERIFY(f.messages.shown.empty());
    if (how == u"close") {
        QTRY_VERIFY(form.isNull());
        return;
    }
    QCOMPARE(form->Summary()->text(), QStringLiteral("导入已取消，词库没有改变。"));
    QVERIFY(form->ImportButton()->isVisible() && form->ImportButton()->isEnabled());
    QVERIFY(form->SourceBox()->isEnabled() && form->CloseButton()->isEnabled());
    // Asked again, the import goes through.
    ClickImport(form);
    QVERIFY(append ? f.folder.Read("users/Alice/MyDict.wsl").endsWith(Gb("word19999#解释19999\r\n"))
                   : f.folder.Exists("Dicts/big.wsl"));
    form->close();
}

QTEST_MAIN(ImportFormTest)
#include "importform_test.moc"
