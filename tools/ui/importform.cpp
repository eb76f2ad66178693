#include "tools/ui/importform.h"

#include "core/appstate.h"
#include "core/savelog.h"
#include "core/settings.h"
#include "memory/studymemory.h"
#include "platform/filelock.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/placecontrol.h"
#include "skin/ui/radioboxxp.h"
#include "skin/ui/skinnedwindow.h"
#include "skin/ui/textboxxp.h"
#include "wordlist/listeditor.h"
#include "wordlist/mydict.h"
#include "wordlist/shippedlists.h"
#include "wordlist/wordlist.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <utility>

namespace lexarion {

namespace {

// The most rejected rows an import lists (the rest are counted): a file of a million bad lines
// would otherwise fill the list with a million items.
constexpr qsizetype ShownRejections = 1000;
// How long the import reads before the window answers its events again.
constexpr qint64 AnswerEveryMs = 40;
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
    FillTargets();
    newListOption_->SetValue(true);

    importButton_ = PlaceButton(client, "ImportButton", QStringLiteral("导入"), {424, 484});
    cancelButton_ = PlaceButton(client, "CancelButton", QStringLiteral("取消"), {424, 484});
    cancelButton_->hide();
    closeButton_ = PlaceButton(client, "CloseButton", QStringLiteral("关闭"), {508, 484});
    progress_ = new QProgressBar(client);
    progress_->setObjectName(QStringLiteral("Progress"));
    progress_->setAccessibleName(QStringLiteral("导入进度"));
    progress_->setGeometry(12, 488, 400, 18);
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->hide();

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
    connect(cancelButton_, &ButtonXP::Click, this, [this] { cancelAsked_ = true; });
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

void ImportForm::FillTargets() {
    QSignalBlocker quiet(appendTarget_);
    const QString current = appendTarget_->currentData().toString();
    appendTarget_->clear();
    // The book by its name, a shipped list by the name it has wherever a list is chosen.
    for (const QString& name : TargetLists())
        appendTarget_->addItem(appendTarget_->count() == 0 ? name : ListDisplayName(name), name);
    appendTarget_->setCurrentIndex(std::max(0, appendTarget_->findData(current)));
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
    // The preview holds the first rows only; a file of more is read to its end by the import.
    QList<SourceRow> first;
    partial_ = false;
    table_ = ReadSource(sourcePath_, ChosenTextOptions(), [&](const SourceTable&, SourceRow&& row) {
        if (first.size() == PreviewRows) {
            partial_ = true;
            return false;
        }
        first.append(std::move(row));
        return true;
    });
    table_.rows = std::move(first);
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
        return WordListPathForName(app_, appendTarget_->currentData().toString());
    }
    // A name pasted with a line break or a "#" in it is made safe as the file's own name is.
    const QString file = ListFileNameFor(SafeListName(newListName_->Text()));
    return file.isEmpty() ? QString() : WordListPathForName(app_, file);
}

TextOptions ImportForm::ChosenTextOptions() const {
    TextOptions options;
    if (const int separator = separatorBox_->currentData().toInt(); separator != 0)
        options.separator = char(separator);
    options.encoding = TextFileEncoding(encodingBox_->currentData().toInt());
    return options;
}

ColumnChoice ImportForm::ChosenColumns() const {
    int columns[3];
    for (int r = 0; r < 3; ++r) {
        const QVariant data = columnBoxes_[r]->currentData();
        columns[r] = data.isValid() ? data.toInt() : -1;
    }
    return {columns[0], columns[1], columns[2]};
}

AnkiReviewsBack ImportForm::ReviewsToBringBack(const QString& list) const {
    const StudyMemory* memory = StudyMemoryOf(app_);
    if (ankiReviews_.cards.isEmpty() || !memory)
        return {};
    return AnkiReviewsToAppend(ankiReviews_, memory->LogPath(), list);
}

QString ImportForm::ReviewsBackNote() const {
    if (ankiReviews_.reviews == 0 && ankiReviews_.invalid == 0)
        return {};
    return QStringLiteral("可取回在 Anki 中的复习 %1 次（已在学习记录中的 %2 次不再重复）。")
        .arg(reviewsBack_.entries.size())
        .arg(reviewsBack_.alreadyInLog);
}

void ImportForm::Replan() {
    if (filling_ || importing_)
        return;
    bool append = false;
    const QString target = TargetPath(&append);
    plan_ = PlanImport(table_, ChosenColumns(), append ? ExistingWords(target) : QStringList());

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
        summary = partial_ ? QStringLiteral("预览文件的前 %1 行：可导入 %2 条，不能导入 %3 行；"
                                            "其余的行在导入时读取。")
                           : QStringLiteral("读出 %1 行，可导入 %2 条，不能导入 %3 行。");
        summary = summary.arg(plan_.rowsRead).arg(plan_.entries.size()).arg(plan_.rejected.size());
        if (!table_.error.isEmpty())
            summary += table_.error;
        // What the reader decided (the encoding of a text that was a close call) is shown
        // where the learner looks at the result.
        for (const QString& note : table_.notes)
            summary += note;
        summary += ReviewsBackNote();
    }
    summary_->setText(summary);
    summary_->setToolTip(summary);
    importButton_->SetEnabled(!plan_.entries.isEmpty() || partial_ ||
                              !reviewsBack_.entries.empty());
}

void ImportForm::DoImport() {
    if (importing_ || (plan_.entries.isEmpty() && !partial_ && reviewsBack_.entries.empty()))
        return;
    bool append = false;
    const QString target = TargetPath(&append);
    // The whole file is in the preview and gives no entry: only the reviews done in Anki come.
    if (plan_.entries.isEmpty() && !partial_) {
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
    ImportWholeFile(target, append);
    // Closed while it read: the window goes now that nothing of the import is left running.
    if (closeAsked_)
        close();
}

void ImportForm::SetImporting(bool importing) {
    importing_ = importing;
    cancelAsked_ = false;
    for (QWidget* control : std::initializer_list<QWidget*>{
             sourceBox_, browseButton_, separatorBox_, encodingBox_, columnBoxes_[0],
             columnBoxes_[1], columnBoxes_[2], newListOption_, newListName_, appendOption_,
             appendTarget_, closeButton_})
        control->setEnabled(!importing);
    importButton_->setVisible(!importing);
    cancelButton_->setVisible(importing);
    cancelButton_->SetEnabled(importing);
    progress_->setValue(0);
    progress_->setVisible(importing);
    if (importing) {
        summary_->setText(QStringLiteral("正在读取 %1……").arg(QFileInfo(sourcePath_).fileName()));
        cancelButton_->setFocus();
    }
}

void ImportForm::ImportWholeFile(const QString& target, bool append) {
    SetImporting(true);
    const QString title = QStringLiteral("导入词库");
    // The book, while it is the loaded list, lives in memory: it is written out first and read
    // in again after, so the import neither overwrites it nor is overwritten by it.
    const bool loaded = QFileInfo(target) == QFileInfo(app_.loadedWordListPath);
    if (loaded && IsMyDictLoaded(app_))
        SaveMyDict(app_);
    // The rows are planned as they are read, and the list's lines made from them; every few
    // hundredths of a second the window answers its events, so it repaints, shows how far the
    // import is (reading the first nine tenths of the bar, the lines the last) and takes 取消.
    QElapsedTimer sinceAnswer;
    sinceAnswer.start();
    // It answers at the start of each step too, so a small file can still be stopped.
    bool stepBegins = true;
    const auto answer = [&](double share) {
        if (std::exchange(stepBegins, false) || sinceAnswer.elapsed() >= AnswerEveryMs) {
            progress_->setValue(int(share * progress_->maximum()));
            emit ImportProgress(share);
            QCoreApplication::processEvents();
            sinceAnswer.restart();
        }
        return !cancelAsked_;
    };
    StreamedImport read = ReadImport(sourcePath_, ChosenTextOptions(), ChosenColumns(),
                                     [&](double share) { return answer(share * 0.9); });
    // The list's words are read and the list written under its lock, so that lexarion-lists
    // writing it meanwhile loses nothing.
    QString error;
    bool written = false;
    bool noEntries = false;
    if (!read.stopped && read.plan.rowsRead == 0) {
        error =
            read.head.error.isEmpty() ? QStringLiteral("文件中没有可读的行。") : read.head.error;
    } else if (!read.stopped) {
        summary_->setText(QStringLiteral("正在写入 %1……").arg(QFileInfo(target).fileName()));
        stepBegins = true;
        const FileWriteLock lock(target);
        if (lock.TimedOut()) {
            error = QStringLiteral("另一个程序一直在写这个词库：%1").arg(target);
        } else {
            if (append)
                RejectWordsInList(read.plan, ExistingWords(target));
            noEntries = read.plan.entries.isEmpty();
            if (noEntries)
                error = QStringLiteral("没有一行能成为词条。");
            else
                written = CommitImport(
                    read.plan, target, append ? ImportTarget::Append : ImportTarget::NewList,
                    QStringLiteral("导入自 ") + QFileInfo(sourcePath_).fileName(), &error,
                    [&](double share) { return answer(0.9 + share * 0.1); });
        }
    }
    const bool cancelled = cancelAsked_ && !written;
    const qsizetype imported = read.plan.entries.size();
    // What is shown of the import is kept; the entries go.
    read.plan.entries = {};
    SetImporting(false);
    if (written) {
        if (loaded)
            LoadWordList(app_, target);
        emit Imported(target);
        FillTargets();
    }
    Replan();
    if (cancelled) {
        summary_->setText(QStringLiteral("导入已取消，词库没有改变。"));
        return;
    }
    // A file whose words are all in the list still brings back the reviews done in Anki.
    const bool reviewsOnly = noEntries && !ankiReviews_.cards.isEmpty();
    if (!written && !reviewsOnly) {
        ShowImported(read, 0);
        ShowProgramMessage(app_, QStringLiteral("导入失败，词库没有改变。\n") + error, title,
                           MessageIcon::Error);
        return;
    }
    QString done =
        written
            ? QStringLiteral("已导入 %1 条到 %2。").arg(imported).arg(QFileInfo(target).fileName())
            : QStringLiteral("没有新的词条。");
    if (!read.plan.rejected.isEmpty())
        done += QStringLiteral("\n另有 %1 行不能导入，行号和原因列在窗口中。")
                    .arg(read.plan.rejected.size());
    if (!ankiReviews_.cards.isEmpty())
        BringBackReviews(QFileInfo(target).fileName(), done);
    else
        ShowProgramMessage(app_, done, title, MessageIcon::Information);
    ShowImported(read, written ? imported : 0);
}

// The result of the whole file in the summary and the list of rejected rows, until the next
// change of a choice previews again.
void ImportForm::ShowImported(const StreamedImport& read, qsizetype imported) {
    const qsizetype rejected = read.plan.rejected.size();
    QString summary = QStringLiteral("读出 %1 行，导入 %2 条，不能导入 %3 行。")
                          .arg(read.plan.rowsRead)
                          .arg(imported)
                          .arg(rejected);
    if (!read.head.error.isEmpty())
        summary += read.head.error;
    for (const QString& note : read.head.notes)
        summary += note;
    summary += ReviewsBackNote();
    summary_->setText(summary);
    summary_->setToolTip(summary);
    rejected_->clear();
    for (qsizetype i = 0; i < std::min(rejected, ShownRejections); ++i) {
        const RejectedRow& r = read.plan.rejected[i];
        rejected_->addItem(QStringLiteral("第 %1 行：%2").arg(r.line).arg(r.reason));
    }
    if (rejected > ShownRejections)
        rejected_->addItem(
            QStringLiteral("……另有 %1 行不能导入。").arg(rejected - ShownRejections));
}

void ImportForm::closeEvent(QCloseEvent* event) {
    // Closed while the file is read: the import stops, writes nothing, and the window closes
    // once the reading has returned.
    if (importing_) {
        cancelAsked_ = true;
        closeAsked_ = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void ImportForm::reject() {
    if (importing_) {
        cancelAsked_ = true;
        return;
    }
    QDialog::reject();
}

} // namespace lexarion
