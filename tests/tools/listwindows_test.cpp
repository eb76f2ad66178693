// The import window and the list editor over fixture program folders, with the real skins: what
// the preview shows, that nothing is written before 导入 and a failed import changes nothing,
// and the editor's edits, search, undo and list operations reaching the files and the loaded
// list.

#include "core/settings.h"
#include "memory/studymemory.h"
#include "platform/textfile.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/listboxxp.h"
#include "skin/ui/radioboxxp.h"
#include "skin/ui/textboxxp.h"
#include "skin/ui/windowhooks.h"
#include "support/ankicards.h"
#include "support/recordingpresenter.h"
#include "support/studyentries.h"
#include "support/userfixture.h"
#include "tools/ui/importform.h"
#include "tools/ui/listmanagerform.h"
#include "tools/ui/settingform.h"
#include "wordlist/wordlist.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

using namespace lexarion;
using lexarion::testing::Gb;
using lexarion::testing::UserFixture;

namespace {

struct Fixture : UserFixture {
    WindowHooks hooks;
    lexarion::testing::RecordingPresenter messages{app};
    Fixture() {
        folder.CopySkins(QStringLiteral(LEXARION_SKIN_SOURCE_DIR));
        folder.Write("Dicts/cet-4.wsl", Gb("; 四级\r\nabandon#放弃\r\nable#能够的\r\n"));
        folder.Write("users/Alice/MyDict.wsl", Gb("acid#酸\r\n"));
    }
};

void Click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void SaveGrab(QWidget* widget, const QString& name) {
    const QString folder = qEnvironmentVariable("LEXARION_GRAB_FOLDER");
    if (!folder.isEmpty())
        widget->grab().save(folder + u'/' + name);
}

} // namespace

class ListWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void importPreviewsAndWritesOnlyWhenConfirmed();
    void importIntoTheLoadedBookKeepsBothAndReloads();
    void failedImportChangesNothingAndSaysSo();
    void editorEditsSearchesUndoesAndSaves();
    void editorKeepsTheSortAndTheSearchThroughChanges();
    void editorSavesOverAnOutsideChangeWithoutLosingIt();
    void editorAsksBeforeTouchingShippedListsAndFollowsARename();
    void editorListsShippedListsByTheirChineseNames();
    void editorExportsTheLearnersMemoryToAnki();
    void settingsListPageOpensTheImportAndShowsTheNewList();
};

void ListWindowsTest::importPreviewsAndWritesOnlyWhenConfirmed() {
    Fixture f;
    f.folder.Write("in.csv", Gb("单词,释义,音标\r\nabandon,\"v. 放弃, "
                                "抛弃\",[əˈbændən]\r\n,空,\r\nx#,叉,\r\nbook,书,\r\n"));
    QPointer<ImportForm> form = new ImportForm(f.app, &f.hooks);
    form->show();
    form->OpenSource(f.folder.File("in.csv"));
    QCOMPARE(form->Preview()->rowCount(), 2);
    QCOMPARE(form->Preview()->item(0, 1)->text(), QStringLiteral("v. 放弃, 抛弃"));
    QCOMPARE(form->Preview()->item(0, 2)->text(), QStringLiteral("[əˈbændən]"));
    QCOMPARE(form->Rejected()->count(), 2);
    QVERIFY(form->Rejected()->item(0)->text().startsWith(QStringLiteral("第 3 行")));
    QVERIFY(form->Summary()->text().contains(QStringLiteral("读出 4 行")));
    // Another column as the word changes the preview, and still nothing is written.
    form->ColumnBox(0)->setCurrentIndex(form->ColumnBox(0)->findData(1));
    QCOMPARE(form->Preview()->item(0, 0)->text(), QStringLiteral("v. 放弃, 抛弃"));
    form->ColumnBox(0)->setCurrentIndex(form->ColumnBox(0)->findData(0));
    QCOMPARE(form->NewListName()->Text(), QStringLiteral("in"));
    QVERIFY(!f.folder.Exists("Dicts/in.wsl"));
    SaveGrab(form, QStringLiteral("importform.png"));
    Click(form->ImportButton());
    QCOMPARE(f.folder.Read("Dicts/in.wsl"),
             Gb(";导入自 in.csv\r\nabandon#v. 放弃, 抛弃#[əˈbændən]\r\nbook#书\r\n"));
    QCOMPARE(f.messages.shown.back().icon, MessageIcon::Information);
    // The new list is offered as a target now; appending to it rejects what it holds.
    QVERIFY(form->TargetLists().contains(QStringLiteral("in.wsl")));
    form->AppendTarget()->setCurrentIndex(form->AppendTarget()->findText(QStringLiteral("in.wsl")));
    QVERIFY(form->AppendOption()->Value());
    QVERIFY(form->Plan().entries.isEmpty());
    QVERIFY(!form->ImportButton()->isEnabled());
    // A shipped list is offered by its Chinese name; what is added to it goes into its file.
    QCOMPARE(form->AppendTarget()->findText(QStringLiteral("cet-4.wsl")), -1);
    const int cet4 = form->AppendTarget()->findText(QStringLiteral("四级词汇"));
    QVERIFY(cet4 > 0);
    form->AppendTarget()->setCurrentIndex(cet4);
    Click(form->ImportButton());
    QCOMPARE(f.folder.Read("Dicts/cet-4.wsl"),
             Gb("; 四级\r\nabandon#放弃\r\nable#能够的\r\nbook#书\r\n"));
    form->close();
}

void ListWindowsTest::importIntoTheLoadedBookKeepsBothAndReloads() {
    Fixture f;
    Write(f.app, setting::DictionaryFile, QStringLiteral("MyDict.wsl"));
    QVERIFY(LoadWordList(f.app, f.folder.File("users/Alice/MyDict.wsl")));
    f.app.wordList.Append(QStringLiteral("added#在内存中")); // added while studying, not yet saved
    f.folder.Write("in.tsv", Gb("new\t新\n"));
    QPointer<ImportForm> form = new ImportForm(f.app, &f.hooks);
    form->OpenSource(f.folder.File("in.tsv"));
    form->AppendTarget()->setCurrentIndex(0); // the book
    form->AppendOption()->SetValue(true);
    Click(form->ImportButton());
    QCOMPARE(f.folder.Read("users/Alice/MyDict.wsl"),
             Gb("acid#酸\r\nadded#在内存中\r\nnew#新\r\n"));
    QCOMPARE(f.app.wordList.Lines(), (QStringList{"acid#酸", "added#在内存中", "new#新"}));
    form->close();
}

void ListWindowsTest::failedImportChangesNothingAndSaysSo() {
    Fixture f;
    f.folder.Write("in.csv", "a,1\n");
    f.folder.Write("Dicts/taken.wsl", "x#y\r\n");
    QPointer<ImportForm> form = new ImportForm(f.app, &f.hooks);
    form->OpenSource(f.folder.File("in.csv"));
    form->NewListName()->SetText(QStringLiteral("taken"));
    Click(form->ImportButton());
    QCOMPARE(f.folder.Read("Dicts/taken.wsl"), QByteArray("x#y\r\n"));
    QCOMPARE(f.messages.shown.back().icon, MessageIcon::Error);
    QVERIFY(f.messages.shown.back().text.contains(QStringLiteral("没有改变")));
    // A file that cannot be read offers nothing to import.
    f.folder.Write("bad.apkg", "not a package");
    form->OpenSource(f.folder.File("bad.apkg"));
    QVERIFY(form->Summary()->text().startsWith(QStringLiteral("无法读取")));
    QVERIFY(!form->ImportButton()->isEnabled());
    form->close();
}

void ListWindowsTest::editorEditsSearchesUndoesAndSaves() {
    Fixture f;
    QVERIFY(LoadWordList(f.app, f.folder.File("Dicts/cet-4.wsl")));
    QPointer<ListManagerForm> form = new ListManagerForm(f.app, &f.hooks);
    form->show();
    QCOMPARE(form->Lists()->ListCount(), 2); // the book, then cet-4.wsl
    QVERIFY(form->OpenList(QStringLiteral("cet-4.wsl")));
    QCOMPARE(form->Table()->model()->rowCount(), 2);
    form->WordBox()->SetText(QStringLiteral("acid"));
    form->ExplanationBox()->SetText(QStringLiteral("酸"));
    Click(form->Button(QStringLiteral("AddButton")));
    QCOMPARE(form->Table()->model()->rowCount(), 3);
    // A duplicate is refused with the reason.
    form->WordBox()->SetText(QStringLiteral("ABLE"));
    Click(form->Button(QStringLiteral("AddButton")));
    QCOMPARE(form->Table()->model()->rowCount(), 3);
    QVERIFY(form->Status()->text().contains(QStringLiteral("已有")));
    // An edit in place.
    QAbstractItemModel* model = form->Table()->model();
    QVERIFY(model->setData(model->index(0, 1), QStringLiteral("放弃；抛弃")));
    QVERIFY(!model->setData(model->index(0, 0), QStringLiteral("a#b")));
    // Search as you type.
    form->SearchBox()->SetText(QStringLiteral("酸"));
    QCOMPARE(model->rowCount(), 1);
    form->SearchBox()->SetText({});
    // Sorting shows another order; the file keeps its own.
    form->Table()->sortByColumn(0, Qt::DescendingOrder);
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("acid"));
    // Delete the selected row, then undo it.
    form->Table()->selectRow(0);
    Click(form->Button(QStringLiteral("DeleteEntryButton")));
    QCOMPARE(model->rowCount(), 2);
    Click(form->Button(QStringLiteral("UndoButton")));
    QCOMPARE(model->rowCount(), 3);
    SaveGrab(form, QStringLiteral("listmanagerform.png"));
    Click(form->Button(QStringLiteral("SaveButton")));
    QCOMPARE(f.folder.Read("Dicts/cet-4.wsl"),
             Gb("; 四级\r\nabandon#放弃；抛弃\r\nable#能够的\r\nacid#酸\r\n"));
    // The loaded list shows the saved one.
    QCOMPARE(f.app.wordList.Count(), 3);
    form->close();
}

// lexarion-lists appended to the list while the editor had it open: 保存 keeps those entries
// beside the learner's own, shows them, and says so; "已保存" only for what is in the file.
void ListWindowsTest::editorSavesOverAnOutsideChangeWithoutLosingIt() {
    Fixture f;
    QPointer<ListManagerForm> form = new ListManagerForm(f.app, &f.hooks);
    form->show();
    QVERIFY(form->OpenList(QStringLiteral("cet-4.wsl")));
    form->WordBox()->SetText(QStringLiteral("acid"));
    form->ExplanationBox()->SetText(QStringLiteral("酸"));
    Click(form->Button(QStringLiteral("AddButton")));
    QVERIFY(AppendLinesToTextFile(f.folder.File("Dicts/cet-4.wsl"),
                                  {QStringLiteral("book#书"), QStringLiteral("cat#猫")}));
    Click(form->Button(QStringLiteral("SaveButton")));
    QCOMPARE(f.folder.Read("Dicts/cet-4.wsl"),
             Gb("; 四级\r\nabandon#放弃\r\nable#能够的\r\nacid#酸\r\nbook#书\r\ncat#猫\r\n"));
    QCOMPARE(form->Table()->model()->rowCount(), 5);
    QVERIFY2(form->Status()->text().startsWith(QStringLiteral("已保存 四级词汇")),
             qPrintable(form->Status()->text()));
    QVERIFY2(form->Status()->text().contains(QStringLiteral("加入 2 条")),
             qPrintable(form->Status()->text()));
    SaveGrab(form, QStringLiteral("listmanager-merged.png"));
    // A save that cannot write says why, and not "已保存".
    QFile::setPermissions(f.folder.File("Dicts/cet-4.wsl"), QFile::ReadOwner);
    form->WordBox()->SetText(QStringLiteral("dog"));
    form->ExplanationBox()->SetText(QStringLiteral("狗"));
    Click(form->Button(QStringLiteral("AddButton")));
    Click(form->Button(QStringLiteral("SaveButton")));
    QVERIFY2(!form->Status()->text().contains(QStringLiteral("已保存")),
             qPrintable(form->Status()->text()));
    QVERIFY2(form->Status()->text().contains(QStringLiteral("只读")),
             qPrintable(form->Status()->text()));
    QVERIFY(form->Document().IsModified());
    QFile::setPermissions(f.folder.File("Dicts/cet-4.wsl"), QFile::ReadOwner | QFile::WriteOwner);
    Click(form->Button(QStringLiteral("SaveButton")));
    QVERIFY(f.folder.Read("Dicts/cet-4.wsl").endsWith(Gb("cat#猫\r\ndog#狗\r\n")));
    form->close();
}

// The words in the table as shown.
static QStringList Shown(QTableView* table) {
    QStringList words;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        words.append(table->model()->index(row, 0).data().toString());
    return words;
}

void ListWindowsTest::editorKeepsTheSortAndTheSearchThroughChanges() {
    Fixture f;
    f.folder.Write("Dicts/mine.wsl", "delta#四\r\nalpha#一\r\ncharlie#三\r\nbravo#二\r\n");
    QPointer<ListManagerForm> form = new ListManagerForm(f.app, &f.hooks);
    form->show();
    QVERIFY(form->OpenList(QStringLiteral("mine.wsl")));
    QTableView* table = form->Table();
    QAbstractItemModel* model = table->model();
    table->sortByColumn(0, Qt::AscendingOrder);
    QCOMPARE(Shown(table), QStringList({"alpha", "bravo", "charlie", "delta"}));
    // Each change lands where the sort puts it, with the rows around it where they were.
    QVERIFY(model->setData(model->index(0, 0), QStringLiteral("echo")));
    QCOMPARE(Shown(table), QStringList({"bravo", "charlie", "delta", "echo"}));
    form->WordBox()->SetText(QStringLiteral("Alpha"));
    Click(form->Button(QStringLiteral("AddButton")));
    QCOMPARE(Shown(table), QStringList({"Alpha", "bravo", "charlie", "delta", "echo"}));
    table->selectRow(2);
    Click(form->Button(QStringLiteral("DeleteEntryButton")));
    QCOMPARE(Shown(table), QStringList({"Alpha", "bravo", "delta", "echo"}));
    QVERIFY(model->setData(model->index(3, 0), QStringLiteral("atlas")));
    QCOMPARE(Shown(table), QStringList({"Alpha", "atlas", "bravo", "delta"}));
    // Another column sorts by its own text; the search keeps the sort and ignores letter case.
    table->sortByColumn(1, Qt::DescendingOrder);
    const QStringList byExplanation = {"delta", "bravo", "atlas", "Alpha"}; // 四 二 一 (none)
    QCOMPARE(Shown(table), byExplanation);
    form->SearchBox()->SetText(QStringLiteral("A"));
    QCOMPARE(Shown(table), byExplanation);
    form->SearchBox()->SetText(QStringLiteral("L"));
    QCOMPARE(Shown(table), QStringList({"delta", "atlas", "Alpha"}));
    form->SearchBox()->SetText(QStringLiteral("a#"));
    QCOMPARE(Shown(table), QStringList());
    // The last edit undone comes back in the sort's place.
    form->SearchBox()->SetText({});
    Click(form->Button(QStringLiteral("UndoButton")));
    QCOMPARE(Shown(table), QStringList({"delta", "bravo", "echo", "Alpha"}));
    form->close();
}

void ListWindowsTest::editorAsksBeforeTouchingShippedListsAndFollowsARename() {
    Fixture f;
    f.folder.Write("Dicts/mine.wsl", "a#1\r\n");
    Write(f.app, setting::DictionaryFile, QStringLiteral("mine.wsl"));
    QPointer<ListManagerForm> form = new ListManagerForm(f.app, &f.hooks);
    QStringList asked;
    bool answer = false;
    form->SetQuestion([&](const QString& q) {
        asked.append(q);
        return answer;
    });
    // A shipped list: asked, refused, untouched.
    form->Lists()->SetListIndex(1);
    QVERIFY(form->Lists()->GetListItemCaption(1).startsWith(QStringLiteral("四级词汇")));
    Click(form->Button(QStringLiteral("DeleteListButton")));
    QCOMPARE(asked,
             QStringList{QStringLiteral("四级词汇（cet-4.wsl）是程序自带的词库，确实要删除吗？")});
    QVERIFY(f.folder.Exists("Dicts/cet-4.wsl"));
    // The list being studied is not deleted; renamed, the setting follows it.
    form->Lists()->SetListIndex(2);
    Click(form->Button(QStringLiteral("DeleteListButton")));
    QVERIFY(f.folder.Exists("Dicts/mine.wsl"));
    form->NameBox()->SetText(QStringLiteral("我的词"));
    Click(form->Button(QStringLiteral("RenameListButton")));
    QVERIFY(f.folder.Exists("Dicts/我的词.wsl"));
    QCOMPARE(Read(f.app, setting::DictionaryFile), QStringLiteral("我的词.wsl"));
    // Copy, then delete the copy after a yes.
    form->NameBox()->SetText(QStringLiteral("副本"));
    Click(form->Button(QStringLiteral("CopyListButton")));
    QCOMPARE(f.folder.Read("Dicts/副本.wsl"), QByteArray("a#1\r\n"));
    answer = true;
    for (int i = 0; i < form->Lists()->ListCount(); ++i)
        if (form->Lists()->GetListItemCaption(i).startsWith(QStringLiteral("副本.wsl")))
            form->Lists()->SetListIndex(i);
    Click(form->Button(QStringLiteral("DeleteListButton")));
    QVERIFY(!f.folder.Exists("Dicts/副本.wsl"));
    form->close();
}

// The shipped lists are listed, opened and exported under the names they have wherever a list
// is chosen; their files, and any other list, keep their names.
void ListWindowsTest::editorListsShippedListsByTheirChineseNames() {
    Fixture f;
    const std::pair<const char*, QString> lists[] = {
        {"zhongkao.wsl", QStringLiteral("中考词汇")}, {"gaokao.wsl", QStringLiteral("高考词汇")},
        {"cet-4.wsl", QStringLiteral("四级词汇")},    {"cet-6.wsl", QStringLiteral("六级词汇")},
        {"kaoyan.wsl", QStringLiteral("考研词汇")},   {"toefl.wsl", QStringLiteral("托福词汇")},
        {"ielts.wsl", QStringLiteral("雅思词汇")},    {"gre.wsl", QStringLiteral("GRE词汇")},
        {"mine.wsl", QStringLiteral("mine.wsl")},
    };
    for (const auto& [file, shown] : lists) {
        if (!f.folder.Exists(QString::fromUtf8("Dicts/") + file))
            f.folder.Write(QString::fromUtf8("Dicts/") + file, "able#能够的\r\n");
    }
    QPointer<ListManagerForm> form = new ListManagerForm(f.app, &f.hooks);
    form->show();
    QStringList captions;
    for (int i = 0; i < form->Lists()->ListCount(); ++i)
        captions.append(form->Lists()->GetListItemCaption(i));
    QCOMPARE(captions.size(), 1 + int(std::size(lists)));
    QVERIFY(captions.first().startsWith(QStringLiteral("生词本")));
    for (const auto& [file, shown] : lists) {
        QVERIFY2(std::any_of(
                     captions.begin(), captions.end(),
                     [&](const QString& c) { return c.startsWith(shown + QStringLiteral("  (")); }),
                 file);
        QVERIFY(f.folder.Exists(QString::fromUtf8("Dicts/") + file));
    }
    QVERIFY(std::none_of(captions.begin(), captions.end(),
                         [](const QString& c) { return c.contains(u"cet-4"); }));
    // Chosen by its caption, a shipped list opens from its file and is told by its name.
    const int toefl = int(std::find_if(captions.begin(), captions.end(),
                                       [](const QString& c) { return c.startsWith(u"托福词汇"); }) -
                          captions.begin());
    form->Lists()->SetListIndex(toefl);
    QCOMPARE(form->Table()->model()->rowCount(), 1);
    QCOMPARE(form->Status()->text(), QStringLiteral("托福词汇: 1 词"));
    QString exported;
    form->SetExportPathChooser([&](const QString& suggested) {
        exported = suggested;
        return QString();
    });
    Click(form->Button(QStringLiteral("ExportButton")));
    QCOMPARE(QFileInfo(exported).fileName(), QStringLiteral("托福词汇.apkg"));
    form->close();
}

// 导出 writes the open list, its unsaved edits included; with Alice's study memory listening, the
// word she reviewed goes to Anki as a review card with her model's state, the others as new
// cards, and without it every card is new.
void ListWindowsTest::editorExportsTheLearnersMemoryToAnki() {
    Fixture f;
    const QDateTime now = lexarion::testing::At(2026, 6, 10, 10, 0);
    f.app.SetClock([&] { return now; });
    QByteArray log = StudyLogHeader;
    log += '\n';
    log += FormatStudyLogLine(lexarion::testing::Event(
        StudyEventKind::Graded, "ABANDON", lexarion::testing::At(2026, 6, 8, 10, 0), 3));
    f.folder.Write("users/Alice/studylog.txt", log);
    StudyMemory memory(UserFilePath(f.app, "studylog.txt"), UserFilePath(f.app, "MyDict.wsl"),
                       MemorySettings{}, now);
    f.app.studyEvents = &memory;
    f.app.studyMemory = &memory;
    QPointer<ListManagerForm> form = new ListManagerForm(f.app, &f.hooks);
    form->show();
    QVERIFY(form->OpenList(QStringLiteral("cet-4.wsl")));
    form->WordBox()->SetText(QStringLiteral("acid"));
    Click(form->Button(QStringLiteral("AddButton")));
    QString suggested;
    QString target = f.folder.File("out.apkg");
    form->SetExportPathChooser([&](const QString& s) {
        suggested = s;
        return target;
    });
    Click(form->Button(QStringLiteral("ExportButton")));
    QVERIFY(suggested.endsWith(QStringLiteral("/四级词汇.apkg")));
    QCOMPARE(form->Status()->text(), QStringLiteral("已导出 3 条到 out.apkg。"));
    QMap<QString, QVariantList> cards =
        lexarion::testing::AnkiCardsByWord(f.folder.Read("out.apkg"));
    QCOMPARE(cards.keys(), QStringList({"abandon", "able", "acid"}));
    const WordMemory* known = memory.Model().Find(u"abandon");
    QVERIFY(known);
    // Good once two days ago, and on its ten-minute learning step since: due on that day, with
    // the interval of a day Anki needs at least.
    QCOMPARE(cards["abandon"].mid(0, 7), (QVariantList{2, 2, -2, 1, 2500, 1, 0}));
    const QJsonObject data =
        QJsonDocument::fromJson(cards["abandon"][7].toString().toUtf8()).object();
    QCOMPARE(data[u"s"].toDouble(), known->state.stability);
    QVERIFY(qAbs(data[u"d"].toDouble() - known->state.difficulty) < 1e-4);
    QCOMPARE(cards["able"], (QVariantList{0, 0, 2, 0, 0, 0, 0, QString()}));
    QCOMPARE(cards["acid"], (QVariantList{0, 0, 3, 0, 0, 0, 0, QString()}));

    // No one's memory listening: only new cards. A cancelled choice writes nothing.
    f.app.studyEvents = nullptr;
    f.app.studyMemory = nullptr;
    target = f.folder.File("nobody.apkg");
    Click(form->Button(QStringLiteral("ExportButton")));
    cards = lexarion::testing::AnkiCardsByWord(f.folder.Read("nobody.apkg"));
    QCOMPARE(cards["abandon"], (QVariantList{0, 0, 1, 0, 0, 0, 0, QString()}));
    target.clear();
    Click(form->Button(QStringLiteral("ExportButton")));
    QCOMPARE(form->Status()->text(), QStringLiteral("已导出 3 条到 nobody.apkg。"));
    SaveGrab(form, QStringLiteral("listmanager-export.png"));

    // The new-word book goes out as "生词本", not under its file's name.
    f.folder.Write("users/Alice/MyDict.wsl", "zebra#斑马\r\n");
    QVERIFY(form->OpenList(QStringLiteral("MyDict.wsl")));
    target = f.folder.File("book.kvtml");
    Click(form->Button(QStringLiteral("ExportButton")));
    QVERIFY(suggested.endsWith(QStringLiteral("/生词本.apkg")));
    QVERIFY(f.folder.Read("book.kvtml").contains("<title>生词本</title>"));
    form->close();
}

void ListWindowsTest::settingsListPageOpensTheImportAndShowsTheNewList() {
    Fixture f;
    f.folder.Write("in.csv", "zebra,斑马\n");
    QPointer<SettingForm> settings = new SettingForm(f.app, &f.hooks);
    settings->show();
    const int before = settings->DictListBoxXP()->ListCount();
    bool sawImport = false;
    // The import opens modal over the settings; it imports a list and is closed.
    QTimer::singleShot(0, [&] {
        auto* import = qobject_cast<ImportForm*>(QApplication::activeModalWidget());
        QVERIFY(import);
        sawImport = true;
        import->OpenSource(f.folder.File("in.csv"));
        Click(import->ImportButton());
        import->close();
    });
    Click(settings->ImportListsButton());
    QVERIFY(sawImport);
    QCOMPARE(settings->DictListBoxXP()->ListCount(), before + 1);
    QVERIFY(settings->DictListBoxXP()->FindString(-1, QStringLiteral("in.wsl")) >= 0);
    settings->close();
}

QTEST_MAIN(ListWindowsTest)
#include "listwindows_test.moc"
