// Word lists in and out: the readers of other programs' files, the import into list files and
// the export writers, on real files in temporary program folders and on fixtures written by the
// tools that write those formats (tests/wordlist/data/).

#include "platform/compression.h"
#include "platform/filefault.h"
#include "platform/sqlitedatabase.h"
#include "platform/textfile.h"
#include "platform/ziparchive.h"
#include "support/ankicards.h"
#include "support/ankicollection.h"
#include "support/craftedlists.h"
#include "support/tempprogramfolder.h"
#include "wordlist/ankipackage.h"
#include "wordlist/htmltext.h"
#include "wordlist/kvtml.h"
#include "wordlist/listexport.h"
#include "wordlist/listimport.h"
#include "wordlist/listsource.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringDecoder>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

using namespace lexarion;
using lexarion::testing::Gb;
using lexarion::testing::TempProgramFolder;

namespace lexarion {
inline void PrintTo(const ListEntry& e, std::ostream* os) {
    *os << '{' << e.word.toStdString() << " | " << e.explanation.toStdString() << " | "
        << e.pronunciation.toStdString() << '}';
}
} // namespace lexarion

namespace {

QString Data(const char* name) {
    return QStringLiteral(LEXARION_LIST_FIXTURES "/") + QString::fromUtf8(name);
}

QList<ListEntry> Entries(const ImportPlan& plan) {
    QList<ListEntry> out;
    for (const ImportedEntry& e : plan.entries)
        out.append(e.entry);
    return out;
}

QList<qint64> RejectedLines(const ImportPlan& plan) {
    QList<qint64> out;
    for (const RejectedRow& r : plan.rejected)
        out.append(r.line);
    return out;
}

QByteArray Utf16Le(const QString& text) {
    QByteArray out("\xFF\xFE", 2);
    out.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return out;
}

ListEntry E(const char* word, const char* explanation, const char* pronunciation = "") {
    return {QString::fromUtf8(word), QString::fromUtf8(explanation),
            QString::fromUtf8(pronunciation)};
}

// Text files as spreadsheets and Anki write them, read with the columns they suggest.
struct TextCase {
    const char* name;
    QByteArray bytes;
    std::optional<char> defaultSeparator;
    QList<ListEntry> entries;
    QList<qint64> rejectedLines;
};

class DelimitedText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DelimitedText, GivesTheEntriesAndRejectsWithTheirLines) {
    const TextCase& c = GetParam();
    const SourceTable table = ReadDelimitedText(c.bytes, {}, c.defaultSeparator);
    const ImportPlan plan = PlanImport(table, table.suggested);
    EXPECT_EQ(Entries(plan), c.entries) << c.name;
    EXPECT_EQ(RejectedLines(plan), c.rejectedLines) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, DelimitedText,
    ::testing::Values(
        TextCase{"UTF-8 with a mark, an English header in another order",
                 "\xEF\xBB\xBFpronunciation,Word,Explanation\r\n[ə],a,\"art., 一\"\r\n",
                 std::nullopt,
                 {E("a", "art., 一", "[ə]")},
                 {}},
        TextCase{"GB18030 with a Chinese header, as Excel saves it",
                 Gb("单词,释义,音标\r\nabandon,放弃,[əˈbændən]\r\n"),
                 std::nullopt,
                 {E("abandon", "放弃", "[əˈbændən]")},
                 {}},
        TextCase{"UTF-16 with its mark, tabs found",
                 Utf16Le(QStringLiteral("able\t能够的\nacid\t酸\n")),
                 std::nullopt,
                 {E("able", "能够的"), E("acid", "酸")},
                 {}},
        TextCase{"no header: the first three columns; semicolons found",
                 "x;叉;[eks];more\n",
                 std::nullopt,
                 {E("x", "叉", "[eks]")},
                 {}},
        TextCase{"Anki's export: header lines, a deck column, HTML",
                 "#separator:tab\n#html:true\n#deck "
                 "column:1\nDefault\t<b>bold</b>\t放弃<br>抛弃&amp;丢\n"
                 "Default\tx &lt; y\t比较\n",
                 std::nullopt,
                 {E("bold", "放弃 抛弃&丢"), E("x < y", "比较")},
                 {}},
        TextCase{"Anki's #columns names the columns",
                 "#separator:Comma\n#columns:Back,Front\n背面,front\n",
                 std::nullopt,
                 {E("front", "背面")},
                 {}},
        TextCase{"HTML is reduced only where there is markup",
                 "a<b,less <i>than</i>\n",
                 std::nullopt,
                 {E("a<b", "less than")},
                 {}},
        TextCase{"rejects: empty, '#', ';', duplicates in any case, on the lines they start",
                 "word,explanation\n,空\nc#,x\n;semi,x\nok,\"two\nlines\"\nOK,again\nfine,好\n",
                 std::nullopt,
                 {E("ok", "two lines"), E("fine", "好")},
                 {2, 3, 4, 7}},
        TextCase{"a .tsv reads tabs even when commas are more",
                 "a,b\tc,d\n",
                 '\t',
                 {E("a,b", "c,d")},
                 {}}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(ListImport, AppendKeepsTheListsBytesAndRefusesItsWords) {
    TempProgramFolder folder;
    // A list in the code page whose last line has no line end, with a byte that is no character.
    const QByteArray before = Gb("; 我的\r\nabandon#放弃\r\nbad#\x81\r\nlast#最后");
    folder.Write("Dicts/mine.wsl", before);
    const QString path = folder.File("Dicts/mine.wsl");
    const SourceTable table = ReadDelimitedText("ABANDON,again\nnew,新\n", {}, std::nullopt);
    const ImportPlan plan = PlanImport(table, table.suggested, ExistingWords(path));
    ASSERT_EQ(Entries(plan), QList<ListEntry>{E("new", "新")});
    ASSERT_EQ(plan.rejected.size(), 1);
    EXPECT_TRUE(plan.rejected[0].reason.contains(u"已在词库中"));
    QString error;
    ASSERT_TRUE(CommitImport(plan, path, ImportTarget::Append, {}, &error)) << error.toStdString();
    EXPECT_EQ(folder.Read("Dicts/mine.wsl"), before + Gb("\r\nnew#新\r\n"));
}

TEST(ListImport, NothingIsWrittenWhenTheImportCannotBeCompleted) {
    TempProgramFolder folder;
    const SourceTable table = ReadDelimitedText("a,一\n", {}, std::nullopt);
    const ImportPlan plan = PlanImport(table, table.suggested);
    QString error;
    // A new list where a list is: refused, the list untouched.
    folder.Write("Dicts/taken.wsl", "x#y\r\n");
    EXPECT_FALSE(
        CommitImport(plan, folder.File("Dicts/taken.wsl"), ImportTarget::NewList, {}, &error));
    EXPECT_EQ(folder.Read("Dicts/taken.wsl"), "x#y\r\n");
    EXPECT_FALSE(error.isEmpty());
    // A list that cannot be replaced (its folder is read-only): the old file stays.
    if (::geteuid() != 0) {
        folder.Write("locked/list.wsl", "x#y\r\n");
        QFile::setPermissions(folder.File("locked"), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_FALSE(
            CommitImport(plan, folder.File("locked/list.wsl"), ImportTarget::Append, {}, &error));
        QFile::setPermissions(folder.File("locked"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(folder.Read("locked/list.wsl"), "x#y\r\n");
    }
    // Appending to a list that is not there.
    EXPECT_FALSE(
        CommitImport(plan, folder.File("Dicts/none.wsl"), ImportTarget::Append, {}, &error));
    EXPECT_FALSE(folder.Exists("Dicts/none.wsl"));
    // A new list is written whole, headed by its description.
    ASSERT_TRUE(CommitImport(plan, folder.File("Dicts/new.wsl"), ImportTarget::NewList,
                             QStringLiteral("来自 a.csv"), &error));
    EXPECT_EQ(folder.Read("Dicts/new.wsl"), Gb(";来自 a.csv\r\na#一\r\n"));
}

// Fixtures written by other tools.
struct FixtureCase {
    const char* file;
    QStringList columnNames;
    QList<ListEntry> entries;
    QList<qint64> rejectedLines;
};

class Fixtures : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(Fixtures, ReadAsTheirProgramsWroteThem) {
    const FixtureCase& c = GetParam();
    const SourceTable table = ReadSource(Data(c.file));
    ASSERT_TRUE(table.error.isEmpty()) << table.error.toStdString();
    EXPECT_EQ(table.columnNames, c.columnNames);
    const ImportPlan plan = PlanImport(table, table.suggested);
    EXPECT_EQ(Entries(plan), c.entries);
    EXPECT_EQ(RejectedLines(plan), c.rejectedLines);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Fixtures,
    ::testing::Values(
        // The current format: zstd inside, notes of two note types, fields in the order of
        // their note type, HTML and sound references; the stand-in older collection is ignored.
        FixtureCase{"anki-current.apkg",
                    {"Front", "Back", "Pronunciation"},
                    {E("abandon", "v. 放弃\u00A0抛弃 离弃", "[əˈbændən]"),
                     E("AT&T", "美国电话电报公司 <公司>"), E("ability", "能力")},
                    {4}},
        // The older format as the npm package anki-apkg-export writes it.
        FixtureCase{"anki-older.apkg",
                    {"Front", "Back"},
                    {E("abandon", "v. 放弃, 抛弃 [əˈbændən]"), E("ability", "n. 能力 & 才能"),
                     E("𠀀", "罕见字")},
                    {}},
        // KWordQuiz's own save, the empty rows of its grid included.
        FixtureCase{"kwordquiz.kvtml",
                    {"Column 1", "Column 2", "Column 1 发音", "Column 2 发音"},
                    {E("abandon", "v. 放弃, 抛弃"), E("ability", "n. 能力 & 才能"),
                     E("say \"hi\"", "打招呼 <b>"), E("naïve", "天真的 𠀀")},
                    {}},
        FixtureCase{"spreadsheet-gb18030.csv",
                    {"单词", "释义", "音标"},
                    {E("abandon", "v. 放弃, 抛弃", "[əˈbændən]"),
                     E("ability", "n. 能力", "[əˈbɪləti]"), E("say \"hi\"", "打招呼")},
                    {}}),
    [](const auto& info) { return std::to_string(info.index); });

// Entries that stress every writer: IPA, characters beyond the BMP, quotes, separators, HTML's
// own characters, a lone field.
const QList<ListEntry>& Hard() {
    static const QList<ListEntry> entries{
        E("abandon", "v. 放弃, 抛弃; 离弃", "[əˈbændən]"),
        E("say \"hi\"", "打招呼\t(口)", "'seɪ 'haɪ"),
        E("𠀀𪚥", "罕见字 𡃁 <b>不是标记</b> &amp; a<b", "ʃʒŋθð"),
        E("naïve", "天真的 ‘单纯’", ""),
        E("x", "", "ks"),
        E("semi;colon", "分号;, 逗号", "[ˌsemiˈkəʊlən]"),
        // More tabs inside a field than commas between all fields: the CSV must still read back
        // with commas.
        E("tabs", "一\t二\t三\t四\t五\t六\t七\t八\t九\t十\t十一\t十二\t十三\t十四\t十五\t十六", ""),
    };
    return entries;
}

class RoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(RoundTrip, GivesBackTheSameEntries) {
    TempProgramFolder folder;
    const QString path = folder.File(QString::fromUtf8(GetParam()));
    AnkiExportOptions anki;
    anki.nowMilliseconds = 1700000000000;
    QString error;
    ASSERT_TRUE(ExportEntries(Hard(), path, anki, &error)) << error.toStdString();
    const SourceTable table = ReadSource(path);
    ASSERT_TRUE(table.error.isEmpty()) << table.error.toStdString();
    const ImportPlan plan = PlanImport(table, table.suggested);
    EXPECT_EQ(Entries(plan), Hard());
    EXPECT_TRUE(plan.rejected.isEmpty());
    // ... and into a list file and out of it again.
    ASSERT_TRUE(
        CommitImport(plan, folder.File("Dicts/back.wsl"), ImportTarget::NewList, {}, &error));
    EXPECT_EQ(ReadListEntries(folder.File("Dicts/back.wsl")), Hard());
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         ::testing::Values("out.csv", "out.tsv", "out.apkg", "out.kvtml"),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(AnkiExport, NotesHoldTheFieldsInTheNoteTypesOrderAsAnkiSeparatesThem) {
    AnkiExportOptions anki;
    anki.deckName = QStringLiteral("四级");
    anki.nowMilliseconds = 1700000000000;
    // The memory model's seam: one entry reviewed, the others new.
    AnkiMemoryState reviewed;
    reviewed.stability = 14.25;
    reviewed.difficulty = 6.5;
    reviewed.intervalDays = 12;
    reviewed.dueInDays = 30;
    reviewed.reviews = 5;
    reviewed.lapses = 1;
    anki.memory.insert(QStringLiteral("abandon"), reviewed);
    const QByteArray package = WriteAnkiPackage(Hard().first(2), anki);
    const std::optional<ZipReader> zip = ZipReader::Open(package);
    ASSERT_TRUE(zip);
    EXPECT_EQ(zip->Read(QStringLiteral("media")), QByteArray("{}"));
    const std::optional<QByteArray> image = zip->Read(QStringLiteral("collection.anki2"));
    ASSERT_TRUE(image);
    const auto db = SqliteDatabase::FromImage(*image);
    ASSERT_TRUE(db);
    QStringList fields, models, decks;
    db->Run(QStringLiteral("SELECT flds FROM notes ORDER BY id"), {}, [&](const QVariantList& r) {
        fields.append(r[0].toString());
        return true;
    });
    EXPECT_EQ(fields, (QStringList{QStringLiteral("abandon\x1Fv. 放弃, 抛弃; 离弃\x1F[əˈbændən]"),
                                   QStringLiteral("say \"hi\"\x1F打招呼\t(口)\x1F'seɪ 'haɪ")}));
    db->Run(QStringLiteral("SELECT models, decks FROM col"), {}, [&](const QVariantList& r) {
        const QJsonObject m = QJsonDocument::fromJson(r[0].toString().toUtf8()).object();
        for (const QJsonValue v : m.begin()->toObject()[u"flds"].toArray())
            models.append(v.toObject()[u"name"].toString());
        for (const QJsonValue v : QJsonDocument::fromJson(r[1].toString().toUtf8()).object())
            decks.append(v.toObject()[u"name"].toString());
        return true;
    });
    EXPECT_EQ(models, (QStringList{"单词", "释义", "音标"}));
    EXPECT_TRUE(decks.contains(QStringLiteral("四级")));
    QList<QVariantList> cards;
    db->Run(QStringLiteral(
                "SELECT type, queue, due, ivl, factor, reps, lapses, data FROM cards ORDER BY id"),
            {}, [&](const QVariantList& r) {
                cards.append(r);
                return true;
            });
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0], (QVariantList{2, 2, 30, 12, 2500, 5, 1,
                                      QStringLiteral(R"({"d":6.5,"dr":0.9,"s":14.25})")}));
    EXPECT_EQ(cards[1], (QVariantList{0, 0, 2, 0, 0, 0, 0, QString()}));
}

TEST(Kvtml, PronunciationLessonsAndLanguagesInAnyOrder) {
    const QByteArray document = R"(<?xml version="1.0" encoding="UTF-8"?>
<kvtml version="2.0">
 <identifiers>
  <identifier id="1"><name>中文</name><locale>zh</locale></identifier>
  <identifier id="0"><name>English</name><locale>en</locale></identifier>
 </identifiers>
 <entries>
  <entry id="0">
   <translation id="1"><text>放弃</text></translation>
   <translation id="0"><text>abandon</text><pronunciation>əˈbændən</pronunciation></translation>
  </entry>
  <entry id="1" deleted="true"><translation id="0"><text>gone</text></translation></entry>
  <entry id="2"><translation id="0"><text>able</text></translation></entry>
 </entries>
 <lessons><container><name>第一课</name><entry id="0"/><entry id="2"/></container></lessons>
</kvtml>)";
    const SourceTable table = ReadKvtml(document);
    EXPECT_EQ(table.columnNames, (QStringList{"English", "中文", "English 发音", "中文 发音"}));
    EXPECT_EQ(table.suggested, (ColumnChoice{0, 1, 2}));
    const ImportPlan plan = PlanImport(table, table.suggested);
    EXPECT_EQ(Entries(plan), (QList<ListEntry>{E("abandon", "放弃", "əˈbændən"), E("able", "")}));
    EXPECT_EQ(plan.entries[1].line, 13);
}

TEST(ListSources, DamagedFilesAreRefusedWithAReason) {
    TempProgramFolder folder;
    const std::pair<const char*, QByteArray> files[] = {
        {"bad.apkg", "PK\x03\x04 not really a zip"},
        {"nocollection.apkg", MakeZipArchive({{QStringLiteral("media"), "{}"}})},
        {"notsqlite.apkg", MakeZipArchive({{QStringLiteral("collection.anki2"), "hello"}})},
        {"badzstd.apkg",
         MakeZipArchive({{QStringLiteral("collection.anki21b"), "\x28\xb5\x2f\xfd"}})},
        {"bad.kvtml", "<html><body>no</body></html>"},
        {"empty.csv", ""},
    };
    for (const auto& [name, bytes] : files) {
        folder.Write(QString::fromUtf8(name), bytes);
        const SourceTable table = ReadSource(folder.File(QString::fromUtf8(name)));
        EXPECT_TRUE(table.rows.isEmpty()) << name;
        EXPECT_FALSE(table.error.isEmpty()) << name;
    }
    EXPECT_FALSE(ReadSource(folder.File("missing.csv")).error.isEmpty());
}

} // namespace

namespace {

using lexarion::testing::AnkiPackageWithFields;
using lexarion::testing::KvtmlBillionLaughs;
using lexarion::testing::KvtmlEntityFlood;
using lexarion::testing::ZipOfZeros;
using lexarion::testing::ZstdZeros;

// Text with "<" and ">" that is no markup shows whole, as a browser (and Anki's card view)
// shows it; real tags go, entities are decoded.
TEST(HtmlText, ReducesOnlyRealMarkup) {
    const std::pair<const char*, const char*> cases[] = {
        {"vt.<罕>移交,转移", "vt.<罕>移交,转移"},
        {"adv. <苏格兰>秘密地", "adv. <苏格兰>秘密地"},
        {"a < b 而 c > d", "a < b 而 c > d"},
        {"x<1 and y>2", "x<1 and y>2"},
        {"<b>bold</b> and <i >it</i>", "bold and it"},
        {"<a title=\"x>y\" href='z'>link</a>", "link"},
        {"one<br>two<div>three</div>", "one\ntwo\nthree"},
        {"<!-- a <b> comment -->text", "text"},
        {"a<script>if (x < y) z();</script>b<style>p{}</style>c", "abc"},
        {"caf&eacute; &lsaquo;&rsaquo; &Omega;&sigmaf; &euro;&#x4E2D;&#25991; &bogus; &amp",
         "café ‹› Ως €中文 &bogus; &amp"},
        {"unclosed <b never ends", "unclosed <b never ends"},
        {"[sound:a.mp3]word", "word"},
    };
    for (const auto& [html, text] : cases)
        EXPECT_EQ(HtmlToText(QString::fromUtf8(html)), QString::fromUtf8(text)) << html;
}

TEST(AnkiPackages, FieldsKeepTheirAngleBracketsAndLoseTheirTags) {
    TempProgramFolder folder;
    folder.Write("notes.apkg",
                 AnkiPackageWithFields({QStringLiteral("transfer\x1Fvt.<罕>移交,转移"),
                                        QStringLiteral("privily\x1F"
                                                       "adv. <苏格兰>秘密地"),
                                        QStringLiteral("compare\x1F"
                                                       "a < b 而 c > d"),
                                        QStringLiteral("<b>bold</b>\x1F粗&amp;体<br>二")}));
    const SourceTable table = ReadSource(folder.File("notes.apkg"));
    ASSERT_TRUE(table.error.isEmpty()) << table.error.toStdString();
    EXPECT_EQ(
        Entries(PlanImport(table, table.suggested)),
        (QList<ListEntry>{E("transfer", "vt.<罕>移交,转移"), E("privily", "adv. <苏格兰>秘密地"),
                          E("compare", "a < b 而 c > d"), E("bold", "粗&体 二")}));
}

// A spreadsheet's UTF-8 with one byte of another code page in it, and the other close calls:
// the whole file's evidence decides, and the learner is told when it was not plain.
struct EncodingCase {
    const char* name;
    QByteArray bytes;
    QList<ListEntry> entries;
    const char* note; // a part of the note; nullptr for none
};

QByteArray Utf8WithStrayByte() {
    QByteArray bytes = "word,meaning\n";
    const char* rows[][2] = {{"abandon", "放弃，抛弃"}, {"ability", "能力"}, {"able", "能够的"},
                             {"about", "关于；大约"},   {"cafe", "咖啡馆"},  {"above", "在上面"}};
    for (const auto& row : rows)
        bytes += QByteArray(row[0]) + ',' + row[1] + '\n';
    return bytes.replace("cafe", "caf\xE9"); // Latin-1's é
}

class TextEncodings : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(TextEncodings, AreChosenByTheWholeFile) {
    const EncodingCase& c = GetParam();
    const SourceTable table = ReadDelimitedText(c.bytes, {}, std::nullopt);
    EXPECT_EQ(Entries(PlanImport(table, table.suggested)), c.entries) << c.name;
    if (c.note) {
        ASSERT_EQ(table.notes.size(), 1) << c.name;
        EXPECT_TRUE(table.notes[0].contains(QString::fromUtf8(c.note)))
            << table.notes[0].toStdString();
    } else {
        EXPECT_TRUE(table.notes.isEmpty()) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Evidence, TextEncodings,
    ::testing::Values(
        EncodingCase{"UTF-8 with one Latin-1 byte",
                     Utf8WithStrayByte(),
                     {E("abandon", "放弃，抛弃"), E("ability", "能力"), E("able", "能够的"),
                      E("about", "关于；大约"), E("caf\uFFFD", "咖啡馆"), E("above", "在上面")},
                     "按 UTF-8 读取，其中 1 处"},
        EncodingCase{"plain UTF-8", "a,放弃\n", {E("a", "放弃")}, nullptr},
        EncodingCase{
            "plain GB18030", Gb("a,放弃\nb,能力\n"), {E("a", "放弃"), E("b", "能力")}, nullptr},
        EncodingCase{"GB18030 with a byte cut off its last character",
                     Gb("a,放弃\nb,能力\nc,关于\n").chopped(2) + "\n",
                     {E("a", "放弃"), E("b", "能力"), E("c", "关\uFFFD")},
                     "按 GB18030 读取，其中 1 处"}),
    [](const auto& info) { return std::to_string(info.index); });

// KVTML whose entities would expand past any vocabulary is refused whole: no row of it is read,
// also none before the reference that would blow up.
TEST(Kvtml, EntityExpansionIsBoundedAndRefusedWhole) {
    const std::pair<const char*, QByteArray> refused[] = {
        {"one entity a hundred thousand times", KvtmlEntityFlood(4000, 100000)},
        {"a billion laughs after two good entries", KvtmlBillionLaughs()},
        {"an entity that refers to itself",
         "<!DOCTYPE kvtml [<!ENTITY a \"x&a;\">]><kvtml><entries><entry id=\"0\"><translation "
         "id=\"0\"><text>&a;</text></translation></entry></entries></kvtml>"},
        {"a parameter entity",
         "<!DOCTYPE kvtml [<!ENTITY % p \"<!ENTITY a 'x'>\"> %p;]><kvtml><entries><entry "
         "id=\"0\"><translation id=\"0\"><text>&a;</text></translation></entry></entries></kvtml>"},
    };
    for (const auto& [name, bytes] : refused) {
        EXPECT_GT(EntityExpansion(bytes, MaxEntityExpansion(bytes.size())),
                  MaxEntityExpansion(bytes.size()))
            << name;
        const SourceTable table = ReadKvtml(bytes);
        EXPECT_TRUE(table.rows.isEmpty()) << name;
        EXPECT_TRUE(table.error.contains(u"实体")) << name << table.error.toStdString();
    }
    // An entity used as a document would use one still reads, counted where it is used.
    const QByteArray fair = KvtmlEntityFlood(40, 100);
    EXPECT_EQ(EntityExpansion(fair, MaxEntityExpansion(fair.size())), 4000);
    const SourceTable table = ReadKvtml(fair);
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.rows[0].cells[1], QString(4000, u'a'));
    // The limit: a few times the file, at least a mebi- and at most 16 mebicharacters.
    EXPECT_EQ(MaxEntityExpansion(1000), 1 << 20);
    EXPECT_EQ(MaxEntityExpansion(2 << 20), 8 << 20);
    EXPECT_EQ(MaxEntityExpansion(100 << 20), 16 << 20);
}

// Archives that unpack far past their size are refused before they take the memory: by the size
// they declare, and, where they declare none or too little, when unpacking reaches the limit.
TEST(AnkiPackages, CollectionsThatUnpackPastTheLimitAreRefused) {
    TempProgramFolder folder;
    constexpr qint64 Unpacked = qint64(80) << 20; // past the 64 MB any package may unpack into
    const std::pair<const char*, QByteArray> bombs[] = {
        {"zip.apkg", ZipOfZeros("collection.anki2", Unpacked)},
        {"ziplies.apkg", ZipOfZeros("collection.anki2", Unpacked, 4096)},
        {"zstd.colpkg",
         MakeZipArchive({{QStringLiteral("collection.anki21b"), ZstdZeros(Unpacked, true)}})},
        {"zstdquiet.colpkg",
         MakeZipArchive({{QStringLiteral("collection.anki21b"), ZstdZeros(Unpacked, false)}})},
    };
    for (const auto& [name, bytes] : bombs) {
        ASSERT_LT(bytes.size(), 1 << 20) << name;
        folder.Write(QString::fromUtf8(name), bytes);
        const SourceTable table = ReadSource(folder.File(QString::fromUtf8(name)));
        EXPECT_TRUE(table.rows.isEmpty()) << name;
        EXPECT_TRUE(table.error.contains(u"已损坏")) << name << table.error.toStdString();
    }
    EXPECT_EQ(AnkiCollectionLimit(100 << 10), 64 << 20);
    EXPECT_EQ(AnkiCollectionLimit(2 << 20), 200 << 20);
    EXPECT_EQ(AnkiCollectionLimit(qint64(1) << 30), MaxZipMemberSize);
    // The same limits in the layer below: a frame that declares too much is refused at once.
    EXPECT_FALSE(ZstdDecompress(ZstdZeros(1 << 20, true), (1 << 20) - 1));
    EXPECT_FALSE(ZstdDecompress(ZstdZeros(1 << 20, false), (1 << 20) - 1));
    EXPECT_EQ(ZstdDecompress(ZstdZeros(1 << 20, false), 1 << 20), QByteArray(1 << 20, '\0'));
}

// A note or a line of a million fields is read with MaxSourceColumns of them, and said so.
TEST(ListSources, RowsOfAMillionFieldsAreCut) {
    TempProgramFolder folder;
    QString fields = QStringLiteral("wide\x1F宽");
    fields += QString(1000000, QChar(0x1F));
    folder.Write("wide.apkg", AnkiPackageWithFields({fields, QStringLiteral("ok\x1F好")}));
    folder.Write("wide.csv", "wide,宽" + QByteArray(1000000, ',') + "\nok,好\n");
    for (const char* name : {"wide.apkg", "wide.csv"}) {
        const SourceTable table = ReadSource(folder.File(QString::fromUtf8(name)));
        EXPECT_EQ(table.columnCount, MaxSourceColumns) << name;
        EXPECT_EQ(Entries(PlanImport(table, table.suggested)),
                  (QList<ListEntry>{E("wide", "宽"), E("ok", "好")}))
            << name;
        ASSERT_EQ(table.notes.size(), 1) << name;
        EXPECT_TRUE(table.notes[0].contains(u"第 1")) << table.notes[0].toStdString();
    }
}

// A file's name becomes no line of a list and no path: its line breaks, control characters,
// "#" and separators go.
TEST(ListImport, FileNamesAreMadeSafeForTheDescriptionAndForFileNames) {
    const std::pair<const char*, const char*> names[] = {
        {"x\nINJECTED#from file name.csv", "x INJECTED from file name.csv"},
        {"a\r\n\tb\x01\x7F"
         "c",
         "a b c"},
        {"../up/and\\over", "up and over"},
        {"..hidden", "hidden"},
        {"四级 词汇", "四级 词汇"},
        {"\u2028line\u2029para\uFEFF", "line para"},
    };
    for (const auto& [name, safe] : names)
        EXPECT_EQ(SafeListName(QString::fromUtf8(name)), QString::fromUtf8(safe)) << name;
    TempProgramFolder folder;
    const SourceTable table = ReadDelimitedText("a,一\n", {}, std::nullopt);
    QString error;
    ASSERT_TRUE(CommitImport(PlanImport(table, table.suggested), folder.File("Dicts/n.wsl"),
                             ImportTarget::NewList,
                             QStringLiteral("导入自 x\nINJECTED#from file name.csv"), &error));
    EXPECT_EQ(folder.Read("Dicts/n.wsl"), Gb(";导入自 x INJECTED from file name.csv\r\na#一\r\n"));
    EXPECT_EQ(ReadListEntries(folder.File("Dicts/n.wsl"))->size(), 1);
}

// "无法读取文件" and "无法写入文件" say why.
TEST(ListSources, FailuresSayWhy) {
    TempProgramFolder folder;
    folder.Write("folder.csv/x", "");
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder.File("pipe.csv")).constData(), 0600), 0);
    {
        QFile big(folder.File("big.csv"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(MaxFileBytes(FileKind::WordList) + 1)); // sparse, takes no disk
    }
    folder.Write("secret.csv", "a,b\n");
    QFile::setPermissions(folder.File("secret.csv"), QFile::WriteOwner);
    std::vector<std::pair<const char*, const char*>> reads{
        {"missing.csv", "文件不存在"},
        {"folder.csv", "文件夹"},
        {"pipe.csv", "不是一个普通文件"},
        {"big.csv", "文件太大"},
    };
    if (::geteuid() != 0)
        reads.push_back({"secret.csv", "没有读取这个文件的权限"});
    for (const auto& [name, why] : reads) {
        const SourceTable table = ReadSource(folder.File(QString::fromUtf8(name)));
        EXPECT_TRUE(table.error.startsWith(u"无法读取文件：")) << table.error.toStdString();
        EXPECT_TRUE(table.error.contains(QString::fromUtf8(why))) << table.error.toStdString();
    }
    QString error;
    folder.Write("taken.csv/x", "");
    EXPECT_FALSE(ExportEntries({E("a", "一")}, folder.File("taken.csv"), {}, &error));
    EXPECT_TRUE(error.contains(u"不是一个普通文件")) << error.toStdString();
    if (::geteuid() != 0) {
        folder.Write("locked/x", "");
        QFile::setPermissions(folder.File("locked"), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_FALSE(ExportEntries({E("a", "一")}, folder.File("locked/out.csv"), {}, &error));
        EXPECT_TRUE(error.contains(u"没有写入")) << error.toStdString();
        EXPECT_EQ(ProbeWriteFault(folder.File("locked/out.csv")), SaveFault::NoPermission);
        QFile::setPermissions(folder.File("locked"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    EXPECT_EQ(ProbeWriteFault(folder.File("taken.csv")), SaveFault::NotAFile);
    EXPECT_EQ(SaveFaultText(SaveFault::DiskFull), QStringLiteral("磁盘已满。"));
}

} // namespace

namespace {

using lexarion::testing::AnkiApkg;
using lexarion::testing::AnkiColpkg;
using lexarion::testing::AnkiCurrentCollection;
using lexarion::testing::AnkiOlderCollection;

constexpr qint64 AnkiNow = 1765000000000; // 2025-12-06

struct Rating {
    qint64 at;
    int rating;
    bool operator==(const Rating&) const = default;
};

std::map<QString, std::vector<Rating>> RatingsByWord(const AnkiCollectionReviews& log) {
    std::map<QString, std::vector<Rating>> out;
    for (const AnkiCardReviews& card : log.cards)
        for (const AnkiReview& r : card.reviews)
            out[card.word].push_back({r.utcMilliseconds - AnkiNow, r.rating});
    return out;
}

// A collection as Anki leaves it after reviews on the phone: the export's notes known by their
// note type or, where the learner renamed it, by their ids; a note of the learner's own is not
// the program's. Every kind of review log entry: learning, review and relearning count, as does
// a filtered deck that reschedules; a cram that does not, a date set by hand and a rescheduling
// do not; a button or time that cannot be is counted as invalid.
TEST(AnkiReviews, ReviewsOfTheExportsCardsComeBackWithTheirTimesAndButtons) {
    const QString fill = QStringLiteral(R"(
INSERT INTO notes VALUES
  (1, 'oldGuid123', 11, 0, 0, '', '<b>abandon</b>' || char(31) || '放弃', 'abandon', 0, 0, ''),
  (2, '%1', 12, 0, 0, '', 'able' || char(31) || '能够的', 'able', 0, 0, ''),
  (3, 'learnerOwn', 12, 0, 0, '', 'ability' || char(31) || '能力', 'ability', 0, 0, '');
INSERT INTO cards VALUES (101, 1, 1, 0, 0, 0, 2, 2, 0, 3, 2500, 9, 2, 0, 0, 0, 0, ''),
  (102, 2, 1, 0, 0, 0, 2, 2, 0, 3, 2500, 1, 0, 0, 0, 0, 0, ''),
  (103, 3, 1, 0, 0, 0, 2, 2, 0, 3, 2500, 1, 0, 0, 0, 0, 0, '');
INSERT INTO revlog VALUES
  (%2 - 900000000, 101, 0, 3, -600, 0, 0, 8000, 0),
  (%2 - 899000000, 101, 0, 1, -60, -600, 0, 5000, 0),
  (%2 - 800000000, 101, 0, 2, 2, 1, 2500, 7000, 1),
  (%2 - 700000000, 101, 0, 1, -600, 2, 2300, 6000, 2),
  (%2 - 600000000, 101, 0, 3, 4, 2, 2300, 4000, 3),
  (%2 - 500000000, 101, 0, 4, 0, 4, 0, 3000, 3),
  (%2 - 400000000, 101, 0, 0, 10, 4, 2300, 0, 4),
  (%2 - 350000000, 101, 0, 0, 12, 10, 2300, 0, 5),
  (%2 - 300000000, 101, 0, 4, 20, 12, 2450, 99999999, 1),
  (%2 - 200000000, 101, 0, 7, 20, 12, 2450, 1000, 1),
  (%2 + 86400000, 101, 0, 3, 20, 12, 2450, 1000, 1),
  (1000000, 101, 0, 3, 20, 12, 2450, 1000, 1),
  (%2 - 100000000, 102, 0, 3, 5, 1, 2500, 2000, 1),
  (%2 - 100000000 + 1, 103, 0, 3, 5, 1, 2500, 2000, 1),
  (%2 - 100, 999, 0, 3, 5, 1, 2500, 2000, 1);
)")
                             .arg(AnkiNoteGuid(QStringLiteral("Able")))
                             .arg(AnkiNow);
    const QByteArray collection =
        AnkiCurrentCollection({QStringLiteral("11:Lexarion"), QStringLiteral("12:我的卡片")}, fill);
    ASSERT_FALSE(collection.isEmpty());
    for (const QByteArray& package : {AnkiColpkg(collection), AnkiApkg(collection)}) {
        const AnkiCollectionReviews log = ReadAnkiReviews(package, AnkiNow);
        EXPECT_TRUE(log.error.isEmpty()) << log.error.toStdString();
        EXPECT_EQ(log.exportNotes, 2);
        const std::map<QString, std::vector<Rating>> expected{
            {"abandon",
             {{-900000000, 3},
              {-899000000, 1},
              {-800000000, 2},
              {-700000000, 1},
              {-600000000, 3},
              {-300000000, 4}}},
            {"able", {{-100000000, 3}}},
        };
        EXPECT_EQ(RatingsByWord(log), expected);
        EXPECT_EQ(log.reviews, 7);
        EXPECT_EQ(log.notReviews, 3);
        EXPECT_EQ(log.invalid, 3);
        // Steps in seconds are no days; an answer of a day is an hour at most.
        const AnkiReview& first = log.cards[0].reviews[0];
        EXPECT_EQ(first.intervalDays, 0);
        EXPECT_EQ(first.answerMilliseconds, 8000);
        EXPECT_EQ(log.cards[0].reviews[5].intervalDays, 20);
        EXPECT_EQ(log.cards[0].reviews[5].answerMilliseconds, 3'600'000);
    }
}

// The oldest scheduler's learning cards had three buttons: its 2 is Good and its 3 Easy there,
// while its reviews had four as now. The note type is found in col's JSON.
TEST(AnkiReviews, TheOldestSchedulersLearningButtonsAreReadAsItHadThem) {
    const QString fill = QStringLiteral(R"(
INSERT INTO notes VALUES (1, 'x', 5, 0, 0, '', 'abandon' || char(31) || '放弃', 'abandon', 0, 0, '');
INSERT INTO cards VALUES (101, 1, 1, 0, 0, 0, 2, 2, 0, 3, 2500, 3, 0, 0, 0, 0, 0, '');
INSERT INTO revlog VALUES (%1 - 3000000, 101, 0, 2, 1, 0, 0, 1000, 0),
  (%1 - 2000000, 101, 0, 3, 4, 1, 2500, 1000, 0),
  (%1 - 1000000, 101, 0, 2, 5, 4, 2500, 1000, 1);
)")
                             .arg(AnkiNow);
    const QString models = QStringLiteral(R"({"5":{"id":5,"name":"Lexarion","flds":[]}})");
    for (const auto& [conf, ratings] :
         {std::pair{QStringLiteral("{}"), std::vector<int>{3, 4, 2}},
          std::pair{QStringLiteral(R"({"schedVer":2})"), std::vector<int>{2, 3, 2}}}) {
        const AnkiCollectionReviews log =
            ReadAnkiReviews(AnkiApkg(AnkiOlderCollection(models, conf, fill)), AnkiNow);
        ASSERT_EQ(log.cards.size(), 1) << conf.toStdString();
        std::vector<int> read;
        for (const AnkiReview& r : log.cards[0].reviews)
            read.push_back(r.rating);
        EXPECT_EQ(read, ratings) << conf.toStdString();
    }
}

// A crafted review log of more reviews than a learner could do is read only up to
// MaxAnkiReviews, and the rest is counted, not kept.
TEST(AnkiReviews, AReviewLogPastTheLimitIsReadOnlyThatFar) {
    const QString fill = QStringLiteral(R"(
INSERT INTO notes VALUES (1, 'x', 11, 0, 0, '', 'abandon', 'abandon', 0, 0, '');
INSERT INTO cards VALUES (101, 1, 1, 0, 0, 0, 2, 2, 0, 3, 2500, 3, 0, 0, 0, 0, 0, '');
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
INSERT INTO revlog SELECT %2 + i, 101, 0, 3, 1, 1, 2500, 1000, 1 FROM n;
)")
                             .arg(MaxAnkiReviews + 9)
                             .arg(AnkiNow - 2 * MaxAnkiReviews);
    const AnkiCollectionReviews log = ReadAnkiReviews(
        AnkiColpkg(AnkiCurrentCollection({QStringLiteral("11:Lexarion")}, fill)), AnkiNow);
    EXPECT_EQ(log.reviews, MaxAnkiReviews);
    EXPECT_EQ(log.pastLimit, 10);
    ASSERT_EQ(log.cards.size(), 1);
    EXPECT_EQ(log.cards[0].reviews.size(), MaxAnkiReviews);
}

// The export names each note by its word, the same in every list and export, so that Anki
// updates its note instead of adding another, and its reviews come back to the word; a word a
// list holds twice gets a second id of its own.
TEST(AnkiReviews, TheExportsNotesCarryTheirWordsIds) {
    AnkiExportOptions anki;
    anki.nowMilliseconds = AnkiNow;
    const QList<ListEntry> entries{E("abandon", "放弃"), E("Able", "能够的"), E("able", "能")};
    QStringList guids;
    for (const qint64 now : {AnkiNow, AnkiNow + 86400000}) {
        anki.nowMilliseconds = now;
        const auto db = lexarion::testing::AnkiCollection(WriteAnkiPackage(entries, anki));
        ASSERT_TRUE(db);
        QStringList these;
        db->Run(QStringLiteral("SELECT guid FROM notes ORDER BY id"), {},
                [&](const QVariantList& row) {
                    these.append(row[0].toString());
                    return true;
                });
        EXPECT_EQ(these[0], AnkiNoteGuid(QStringLiteral("abandon")));
        EXPECT_EQ(these[1], AnkiNoteGuid(QStringLiteral("able")));
        EXPECT_NE(these[2], these[1]);
        EXPECT_EQ(QSet<QString>(these.begin(), these.end()).size(), 3);
        if (!guids.isEmpty()) {
            EXPECT_EQ(these.mid(0, 2), guids.mid(0, 2));
        }
        guids = these;
    }
    EXPECT_NE(AnkiNoteGuid(QStringLiteral("abandon")), AnkiNoteGuid(QStringLiteral("able")));
}

} // namespace
