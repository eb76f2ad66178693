// The import window over files that fight back, with the real skins: a KVTML file whose entities
// would expand to gigabytes is refused at once with the reason, a file whose encoding was a close
// call says which it was read in, a name from the file is safe, a field of millions of characters
// is cut in the preview, and the 文件 box takes a path typed into it.

#include "memory/studylog.h"
#include "memory/studymemory.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/radioboxxp.h"
#include "skin/ui/textboxxp.h"
#include "skin/ui/windowhooks.h"
#include "support/ankicollection.h"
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
