#include "tools/ui/importform.h"

#include "core/appstate.h"
#include "core/savelog.h"
#include "core/settings.h"
#include "memory/studymemory.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/placecontrol.h"
#include "skin/ui/radioboxxp.h"
#include "skin/ui/skinnedwindow.h"
#include "skin/ui/textboxxp.h"
#include "wordlist/listeditor.h"
#include "wordlist/mydict.h"
#include "wordlist/wordlist.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

namespace lexarion {

namespace {

constexpr int PreviewRows = 20;
// The most characters a preview cell shows: a field of millions of characters would hold the
// table up at every paint.
constexpr qsizetype PreviewCellLength = 200;
constexpr auto MyDictCaption = u"生词本 (MyDict.wsl)";

QComboBox* MakeCombo(QWidget* parent, const QString& name, QRect place) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setGeometry(place);
    return box;
}

} // namespace

ImportForm::ImportForm(AppState& app, WindowHooks* hooks, QWidget* parent)
    : QDialog(parent), app_(app) {
    setObjectName(QStringLiteral("ImportForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* client = new QWidget(this);
    client->resize(600, 520);
    skin_ = new SkinnedWindow(this, client, {}, hooks);

    PlaceLabel(client, "", QStringLiteral("文件："), {12, 12, 60, 22});
    sourceBox_ = new TextBoxXP(client);
    sourceBox_->setObjectName(QStringLiteral("SourceBox"));
    sourceBox_->setGeometry(72, 12, 420, 22);
    // A path typed or pasted here is read when Enter is pressed or the box is left, as one
    // chosen with 浏览... is.
    sourceBox_->ControlXP()->setAccessibleName(QStringLiteral("文件"));
    connect(sourceBox_->ControlXP(), &QLineEdit::editingFinished, this, [this] {
        const QString typed = sourceBox_->Text().trimmed();
        if (!typed.isEmpty() && typed != sourcePath_)
            OpenSource(typed);
    });
    browseButton_ = PlaceButton(client, "BrowseButton", QStringLiteral("浏览..."), {508, 9});

    PlaceLabel(client, "", QStringLiteral("分隔符："), {12, 46, 60, 22});
    separatorBox_ = MakeCombo(client, QStringLiteral("SeparatorBox"), {72, 46, 110, 22});
    separatorBox_->setAccessibleName(QStringLiteral("分隔符"));
    separatorBox_->addItem(QStringLiteral("自动"), 0);
    separatorBox_->addItem(QStringLiteral("逗号 ,"), int(','));
    separatorBox_->addItem(QStringLiteral("制表符"), int('\t'));
    separatorBox_->addItem(QStringLiteral("分号 ;"), int(';'));
    PlaceLabel(client, "", QStringLiteral("编码："), {200, 46, 50, 22});
    encodingBox_ = MakeCombo(client, QStringLiteral("EncodingBox"), {250, 46, 110, 22});
    encodingBox_->setAccessibleName(QStringLiteral("编码"));
    encodingBox_->addItem(QStringLiteral("自动"), int(TextFileEncoding::Detect));
    encodingBox_->addItem(QStringLiteral("UTF-8"), int(TextFileEncoding::Utf8));
    encodingBox_->addItem(QStringLiteral("GB18030/GBK"), int(TextFileEncoding::Gb18030));

    const QString roles[3] = {QStringLiteral("单词："), QStringLiteral("释义："),
                              QStringLiteral("音标：")};
    for (int r = 0; r < 3; ++r) {
        PlaceLabel(client, "", roles[r], {12 + r * 196, 80, 44, 22});
        columnBoxes_[r] =
            MakeCombo(client, QStringLiteral("ColumnBox%1").arg(r), {56 + r * 196, 80, 140, 22});
        columnBoxes_[r]->setAccessibleName(roles[r].chopped(1) + QStringLiteral("所在的列"));
    }

    preview_ = new QTableWidget(0, 3, client);
    preview_->setObjectName(QStringLiteral("Preview"));
    preview_->setAccessibleName(QStringLiteral("预览"));
    preview_->setGeometry(12, 114, 576, 190);
    preview_->setHorizontalHeaderLabels(
        {QStringLiteral("单词"), QStringLiteral("释义"), QStringLiteral("音标")});
    preview_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // Two lines: the counts, and what the reader had to decide (the encoding it chose).
    summary_ = PlaceLabel(client, "Summary", {}, {12, 306, 576, 36});
    summary_->setWordWrap(true);
    rejected_ = new QListWidget(client);
    rejected_->setObjectName(QStringLiteral("Rejected"));
    rejected_->setAccessibleName(QStringLiteral("不能导入的行"));
    rejected_->setGeometry(12, 344, 576, 80);

    newListOption_ = PlaceCaptioned(new RadioBoxXP(client), QStringLiteral("NewListOption"),
                                    QStringLiteral("导入为新词库："), {12, 432, 130, 22});
    newListName_ = new TextBoxXP(client);
    newListName_->setObjectName(QStringLiteral("NewListName"));
    newListName_->setAccessibleName(QStringLiteral("新词库的名字"));
    newListName_->setGeometry(146, 432, 200, 22);
    appendOption_ = PlaceCaptioned(new RadioBoxXP(client), QStringLiteral("AppendOption"),
                                   QStringLiteral("加入到："), {12, 460, 130, 22});
    appendTarget_ = MakeCombo(client, QStringLiteral("AppendTarget"), {146, 460, 200, 22});
    appendTarget_->setAccessibleName(QStringLiteral("加入到的词库"));
    appendTarget_->addItems(TargetLists());
    newListOption_->SetValue(true);

    importButton_ = PlaceButton(client, "ImportButton", QStringLiteral("导入"), {424, 484});
    closeButton_ = PlaceButton(client, "CloseButton", QStringLiteral("关闭"), {508, 484});

    connect(browseButton_, &ButtonXP::Click, this, &ImportForm::Browse);
    connect(separatorBox_, &QComboBox::currentIndexChanged, this, &ImportForm::ReadSourceAgain);
    connect(encodingBox_, &QComboBox::currentIndexChanged, this, &ImportForm::ReadSourceAgain);
    for (QComboBox* box : columnBoxes_)
        connect(box, &QComboBox::currentIndexChanged, this, &ImportForm::Replan);
    connect(appendTarget_, &QComboBox::currentIndexChanged, this, [this] {
        appendOption_->SetValue(true);
        Replan();
    });
    connect(newListOption_, &RadioBoxXP::Click, this, &ImportForm::Replan);
    connect(appendOption_, &RadioBoxXP::Click, this, &ImportForm::Replan);
    connect(importButton_, &ButtonXP::Click, this, &ImportForm::DoImport);
    connect(closeButton_, &ButtonXP::Click, this, &QDialog::close);

    setWindowTitle(QStringLiteral("Lexarion - [导入词库]"));
    Replan();
    skin_->Load(app_);
    // The first step is the file: its box has the focus, to type or paste a path into.
    sourceBox_->ControlXP()->setFocus();
}

void ImportForm::BringBackReviews(const QString& list, const QString& before) {
    StudyMemory* memory = StudyMemoryOf(app_);
    const AnkiReviewsBack back = ReviewsToBringBack(list);
    // Appended through the memory, which replays the log so that they take their places in
    // time: the due count and the statistics follow.
    const SaveFault fault = memory && !back.entries.empty()
                                ? memory->AppendFromElsewhere(back.entries)
                                : SaveFault::None;
    QString text = before + u'\n' + AnkiReviewsBackText(ankiReviews_, back);
    if (fault != SaveFault::None)
        text += QStringLiteral("学习记录暂时无法写入，这些复习会在能写入时记入。");
    ShowProgramMessage(app_, text, QStringLiteral("导入词库"),
                       fault == SaveFault::None ? MessageIcon::Information : MessageIcon::Warning);
    reviewsBack_ = ReviewsToBringBack(list);
    Replan();
}

ImportForm::~ImportForm() {
    skin_->Unload();
}

QStringList ImportForm::TargetLists() const {
    QStringList names{QString::fromUtf16(MyDictCaption)};
    const QDir dicts(ProgramFilePath(app_, QStringLiteral("Dicts")));
    for (const QString& name :
         dicts.entryList({QStringLiteral("*.wsl")}, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        // The lookup dictionary is no study list.
        if (name.compare(u"All.wsl", Qt::CaseInsensitive) != 0)
            names.append(name);
    }
    return names;
}

void ImportForm::Browse() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("选择要导入的文件"), QDir::homePath(),
        QStringLiteral("词库文件 (*.csv *.txt *.tsv *.apkg *.colpkg *.kvtml);;所有文件 (*)"));
    if (!path.isEmpty())
        OpenSource(path);
}

void ImportForm::OpenSource(const QString& path) {
    sourcePath_ = path;
    sourceBox_->SetText(path);
    newListName_->SetText(SafeListName(QFileInfo(path).completeBaseName()));
    ReadSourceAgain();
}

void ImportForm::ReadSourceAgain() {
    if (sourcePath_.isEmpty() || filling_)
        return;
    TextOptions options;
    if (const int separator = separatorBox_->currentData().toInt(); separator != 0)
        options.separator = char(separator);
    options.encoding = TextFileEncoding(encodingBox_->currentData().toInt());
    table_ = ReadSource(sourcePath_, options);
    ankiReviews_ = FormatForPath(sourcePath_) == ListFormat::AnkiPackage
                       ? ReadAnkiReviewsFile(sourcePath_, app_.Now().toMSecsSinceEpoch())
                       : AnkiCollectionReviews{};
    reviewsBack_ = ReviewsToBringBack(QString());

    // The column choosers list the source's columns by name, or by number.
    filling_ = true;
    for (int r = 0; r < 3; ++r) {
        QComboBox* box = columnBoxes_[r];
        box->clear();
        box->addItem(QStringLiteral("(无)"), -1);
        for (int c = 0; c < int(table_.columnCount); ++c) {
            const QString name = c < table_.columnNames.size() && !table_.columnNames[c].isEmpty()
                                     ? table_.columnNames[c]
                                     : QStringLiteral("第 %1 列").arg(c + 1);
            box->addItem(name, c);
        }
    }
    const int suggested[3] = {table_.suggested.word, table_.suggested.explanation,
                              table_.suggested.pronunciation};
    for (int r = 0; r < 3; ++r)
        columnBoxes_[r]->setCurrentIndex(std::max(0, columnBoxes_[r]->findData(suggested[r])));
    filling_ = false;
    Replan();
}

QString ImportForm::TargetPath(bool* append) const {
    *append = appendOption_->Value();
    if (*append) {
        if (appendTarget_->currentIndex() == 0)
            return MyDictPath(app_);
        return WordListPathForName(app_, appendTarget_->currentText());
    }
    // A name pasted with a line break or a "#" in it is made safe as the file's own name is.
    const QString file = ListFileNameFor(SafeListName(newListName_->Text()));
    return file.isEmpty() ? QString() : WordListPathForName(app_, file);
}

AnkiReviewsBack ImportForm::ReviewsToBringBack(const QString& list) const {
    const StudyMemory* memory = StudyMemoryOf(app_);
    if (ankiReviews_.cards.isEmpty() || !memory)
        return {};
    return AnkiReviewsToAppend(ankiReviews_, memory->LogPath(), list);
}

void ImportForm::Replan() {
    if (filling_)
        return;
    ColumnChoice choice;
    choice.word =
        columnBoxes_[0]->currentData().isValid() ? columnBoxes_[0]->currentData().toInt() : -1;
    choice.explanation =
        columnBoxes_[1]->currentData().isValid() ? columnBoxes_[1]->currentData().toInt() : -1;
    choice.pronunciation =
        columnBoxes_[2]->currentData().isValid() ? columnBoxes_[2]->currentData().toInt() : -1;
    bool append = false;
    const QString target = TargetPath(&append);
    plan_ = PlanImport(table_, choice, append ? ExistingWords(target) : QStringList());

    preview_->setRowCount(int(std::min<qsizetype>(plan_.entries.size(), PreviewRows)));
    for (int i = 0; i < preview_->rowCount(); ++i) {
        const ListEntry& e = plan_.entries[i].entry;
        const QString cells[3] = {e.word, e.explanation, e.pronunciation};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(cells[c].size() > PreviewCellLength
                                                  ? cells[c].first(PreviewCellLength) + u'…'
                                                  : cells[c]);
            preview_->setItem(i, c, item);
        }
    }
    rejected_->clear();
    for (const RejectedRow& r : plan_.rejected)
        rejected_->addItem(QStringLiteral("第 %1 行：%2").arg(r.line).arg(r.reason));
    QString summary;
    if (sourcePath_.isEmpty()) {
        summary = QStringLiteral("请按“浏览...”选择要导入的文件（CSV、TSV、Anki 词库包、KVTML）。");
    } else if (!table_.error.isEmpty() && table_.rows.isEmpty()) {
        summary = QStringLiteral("无法读取：%1").arg(table_.error);
    } else {
        summary = QStringLiteral("读出 %1 行，可导入 %2 条，不能导入 %3 行。")
                      .arg(plan_.rowsRead)
                      .arg(plan_.entries.size())
                      .arg(plan_.rejected.size());
        if (!table_.error.isEmpty())
            summary += table_.error;
        // What the reader decided (the encoding of a text that was a close call) is shown
        // where the learner looks at the result.
        for (const QString& note : table_.notes)
            summary += note;
        if (ankiReviews_.reviews > 0 || ankiReviews_.invalid > 0)
            summary += QStringLiteral("可取回在 Anki 中的复习 %1 次（已在学习记录中的 %2 次"
                                      "不再重复）。")
                           .arg(reviewsBack_.entries.size())
                           .arg(reviewsBack_.alreadyInLog);
    }
    summary_->setText(summary);
    summary_->setToolTip(summary);
    importButton_->SetEnabled(!plan_.entries.isEmpty() || !reviewsBack_.entries.empty());
}

void ImportForm::DoImport() {
    if (plan_.entries.isEmpty() && reviewsBack_.entries.empty())
        return;
    bool append = false;
    const QString target = TargetPath(&append);
    if (plan_.entries.isEmpty()) {
        BringBackReviews(QFileInfo(target).fileName(), QStringLiteral("没有新的词条。"));
        return;
    }
    if (target.isEmpty()) {
        ShowProgramMessage(app_, QStringLiteral("请输入新词库的名字。"), QStringLiteral("导入词库"),
                           MessageIcon::Warning);
        return;
    }
    if (LeadsOutOfUserFolder(app_, target)) {
        ReportUnreadFile(app_, target, SaveFault::LinkOutside, u"生词本");
        return;
    }
    // The book, while it is the loaded list, lives in memory: it is written out first and read
    // in again after, so the import neither overwrites it nor is overwritten by it.
    const bool loaded = QFileInfo(target) == QFileInfo(app_.loadedWordListPath);
    if (loaded && IsMyDictLoaded(app_))
        SaveMyDict(app_);
    QString error;
    if (!CommitImport(plan_, target, append ? ImportTarget::Append : ImportTarget::NewList,
                      QStringLiteral("导入自 ") + QFileInfo(sourcePath_).fileName(), &error)) {
        ShowProgramMessage(app_, QStringLiteral("导入失败，词库没有改变。\n") + error,
                           QStringLiteral("导入词库"), MessageIcon::Error);
        return;
    }
    if (loaded)
        LoadWordList(app_, target);
    const QString imported = QStringLiteral("已导入 %1 条到 %2。")
                                 .arg(plan_.entries.size())
                                 .arg(QFileInfo(target).fileName());
    if (!ankiReviews_.cards.isEmpty())
        BringBackReviews(QFileInfo(target).fileName(), imported);
    else
        ShowProgramMessage(app_, imported, QStringLiteral("导入词库"), MessageIcon::Information);
    emit Imported(target);
    appendTarget_->blockSignals(true);
    const QString current = appendTarget_->currentText();
    appendTarget_->clear();
    appendTarget_->addItems(TargetLists());
    appendTarget_->setCurrentIndex(std::max(0, appendTarget_->findText(current)));
    appendTarget_->blockSignals(false);
    Replan();
}

} // namespace lexarion
