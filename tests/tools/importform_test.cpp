// The import window over files that fight back, with the real skins: a KVTML file whose entities
// would expand to gigabytes is refused at once with the reason, a file whose encoding was a close
// call says which it was read in, a name from the file is safe, a field of millions of characters
// is cut in the preview, the 文件 box takes a path typed into it, and a large file is imported
// in a stream (the window holding only the rows it previews, answering its events and taking 取消
// on the way, writing nothing when it is stopped).

#include "memory/studylog.h"
#include "memory/studymemory.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/radioboxxp.h"
#include "skin/ui/textboxxp.h"
#include "skin/ui/windowhooks.h"
#include "support/ankicollection.h"
#include "support/craftedlists.h"
#include "support/recordingpresenter.h"
#include "support/sanitized.h"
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
    void bringsBackTheReviewsDoneInAnkiOnce();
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
        if (answers == 2)
            SaveGrab(form, QStringLiteral("import-progress.png"));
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
    SaveGrab(form, QStringLiteral("import-done.png"));
    // It held the file's bytes (mapped) and what the import keeps, never the file's rows: those
    // alone, as text of two bytes a character, would take twice the file.
    const qint64 grewKiB = StatusKiB("VmHWM:") - before;
    std::printf("%lld KiB CSV: the window's peak grew by %lld KiB\n",
                static_cast<long long>(fileKiB), static_cast<long long>(grewKiB));
    if (lexarion::testing::ResidentSizeIsTheProgramsOwn)
        QVERIFY2(
            grewKiB < fileKiB * 3 / 2 + (16 << 10),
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

// A collection from the phone, after reviews in Anki of the cards the program exported from
// cet4.wsl: its words are all in the list, so nothing is to be added, but the reviews come back
// into the study log and the memory, once however often the file is imported.
void ImportFormTest::bringsBackTheReviewsDoneInAnkiOnce() {
    Fixture f;
    const QDateTime now(QDate(2026, 6, 21), QTime(9, 0));
    f.app.SetClock([&] { return now; });
    f.folder.Write("Dicts/cet4.wsl", Gb(";四级\r\nabandon#放弃\r\nable#能够的\r\n"));
    const qint64 desk = now.addDays(-20).toMSecsSinceEpoch();
    StudyLogEntry graded;
    graded.kind = StudyEventKind::Graded;
    graded.rating = 3;
    graded.word = QStringLiteral("abandon");
    graded.list = QStringLiteral("cet4.wsl");
    graded.utcMilliseconds = desk;
    graded.offsetSeconds = now.offsetFromUtc();
    f.folder.Write("users/Alice/studylog.txt",
                   QByteArray(StudyLogHeader) + '\n' + FormatStudyLogLine(graded));
    StudyMemory memory(UserFilePath(f.app, "studylog.txt"), QString(), ReadMemorySettings(f.app),
                       now);
    f.app.studyMemory = &memory;
    f.app.studyEvents = &memory;
    int told = 0;
    memory.AddListener([&] { ++told; });
    const QString fill = QStringLiteral(R"(
INSERT INTO notes VALUES (1, 'g1', 11, 0, 0, '', 'abandon' || char(31) || '放弃', 'abandon', 0, 0, ''),
  (2, '%1', 12, 0, 0, '', 'able' || char(31) || '能够的', 'able', 0, 0, '');
INSERT INTO cards VALUES (101, 1, 1, 0, 0, 0, 2, 2, 0, 3, 2500, 2, 1, 0, 0, 0, 0, ''),
  (102, 2, 1, 0, 0, 0, 2, 2, 0, 3, 2500, 1, 0, 0, 0, 0, 0, '');
INSERT INTO revlog VALUES (%2, 101, 0, 3, 3, 0, 2500, 6000, 0),
  (%2 + 86400000 * 10, 101, 0, 1, -600, 3, 2500, 9000, 1),
  (%2 + 86400000 * 12, 102, 0, 3, 1, 0, 2500, 4000, 0),
  (%2 + 86400000 * 13, 102, 0, 0, 30, 1, 2500, 0, 4);
)")
                             .arg(AnkiNoteGuid(QStringLiteral("able")))
                             .arg(desk);
    f.folder.Write("phone.colpkg",
                   lexarion::testing::AnkiColpkg(lexarion::testing::AnkiCurrentCollection(
                       {QStringLiteral("11:Lexarion"), QStringLiteral("12:Basic")}, fill)));

    QPointer<ImportForm> form = new ImportForm(f.app, &f.hooks);
    form->show();
    form->OpenSource(f.folder.File("phone.colpkg"));
    form->AppendTarget()->setCurrentIndex(form->AppendTarget()->findText("cet4.wsl"));
    QVERIFY(form->AppendOption()->Value());
    QVERIFY2(form->Summary()->text().contains(
                 QStringLiteral("可取回在 Anki 中的复习 2 次（已在学习记录中的 1 次不再重复）。")),
             qPrintable(form->Summary()->text()));
    QVERIFY(form->Plan().entries.isEmpty());
    QVERIFY(form->ImportButton()->isEnabled());
    QVERIFY(QTest::qWaitForWindowExposed(form));
    SaveGrab(form, QStringLiteral("import-anki-reviews.png"));
    QTest::mouseClick(form->ImportButton(), Qt::LeftButton, {},
                      form->ImportButton()->rect().center());
    QVERIFY(!f.messages.shown.empty());
    QCOMPARE(f.messages.shown.back().text,
             QStringLiteral("没有新的词条。\n取回在 Anki 中的复习 2 次（2 个单词）。"
                            "已在学习记录中的 1 次没有重复记入。"
                            "1 条手动改期或不计进度的练习没有计入。"));
    QCOMPARE(told, 1);
    QCOMPARE(memory.Model().Find(u"abandon")->reviews, 2);
    QCOMPARE(memory.Model().Find(u"abandon")->lapses, 1);
    QCOMPARE(memory.Model().Find(u"able")->reviews, 1);
    QCOMPARE(memory.Sums().totalReviews, 3);
    const StudyLogContents log = ReadStudyLog(memory.LogPath());
    QCOMPARE(log.entries.size(), size_t(3));
    QCOMPARE(log.entries[2].word, QStringLiteral("able"));
    QCOMPARE(log.entries[2].list, QStringLiteral("cet4.wsl"));
    QCOMPARE(log.entries[2].answerMilliseconds, qint64(4000));
    // The list is as it was; the same file again brings nothing more.
    QCOMPARE(f.folder.Read("Dicts/cet4.wsl"), Gb(";四级\r\nabandon#放弃\r\nable#能够的\r\n"));
    QVERIFY(!form->ImportButton()->isEnabled());
    form->OpenSource(f.folder.File("phone.colpkg"));
    QVERIFY2(form->Summary()->text().contains(
                 QStringLiteral("可取回在 Anki 中的复习 0 次（已在学习记录中的 3 次不再重复）。")),
             qPrintable(form->Summary()->text()));
    QVERIFY(!form->ImportButton()->isEnabled());
    QCOMPARE(ReadStudyLog(memory.LogPath()).entries.size(), size_t(3));
    form->close();
    f.app.studyMemory = nullptr;
    f.app.studyEvents = nullptr;
}

QTEST_MAIN(ImportFormTest)
#include "importform_test.moc"
