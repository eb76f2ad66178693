#pragma once

// "Lexarion - [导入词库]": a file of another program (CSV, TSV, an Anki package, KVTML) read,
// its columns chosen, a preview of the entries its first rows give and the rows among them it
// cannot take with their line and reason; nothing is written until 导入 is pressed. Then the
// whole file is read in a stream, each row planned as it comes (so a file of any size takes
// only what it gives), with the share read shown and 取消 (or Esc, or closing the window)
// stopping it before anything is written; the list is written in one atomic write, into a new
// list in Dicts/ or appended to a list or the new-word book.
// An Anki package of the program's export brings back the reviews done in Anki into the study
// log, each once, even when its words are all in the list already.

#include "memory/ankimemory.h"
#include "wordlist/ankipackage.h"
#include "wordlist/listimport.h"
#include "wordlist/listsource.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QTableWidget;

namespace lexarion {

class AppState;
class ButtonXP;
class RadioBoxXP;
class SkinnedWindow;
class TextBoxXP;
class WindowHooks;

class ImportForm : public QDialog {
    Q_OBJECT
public:
    ImportForm(AppState& app, WindowHooks* hooks, QWidget* parent = nullptr);
    ~ImportForm() override;

    // Reads the file as if chosen with 浏览…
    void OpenSource(const QString& path);
    // The lists the import can go into, by file name; the first is the new-word book. The
    // 加入到 box shows them by the names the learner knows them by.
    QStringList TargetLists() const;

    TextBoxXP* SourceBox() const { return sourceBox_; }
    ButtonXP* BrowseButton() const { return browseButton_; }
    QComboBox* SeparatorBox() const { return separatorBox_; }
    QComboBox* EncodingBox() const { return encodingBox_; }
    QComboBox* ColumnBox(int role) const { return columnBoxes_[role]; }
    QTableWidget* Preview() const { return preview_; }
    QLabel* Summary() const { return summary_; }
    QListWidget* Rejected() const { return rejected_; }
    RadioBoxXP* NewListOption() const { return newListOption_; }
    TextBoxXP* NewListName() const { return newListName_; }
    RadioBoxXP* AppendOption() const { return appendOption_; }
    QComboBox* AppendTarget() const { return appendTarget_; }
    ButtonXP* ImportButton() const { return importButton_; }
    ButtonXP* CloseButton() const { return closeButton_; }
    // Shown instead of 导入 while the file is imported.
    ButtonXP* CancelButton() const { return cancelButton_; }
    QProgressBar* Progress() const { return progress_; }
    // The entries and rejections of the rows previewed.
    const ImportPlan& Plan() const { return plan_; }
    // True when the preview holds the file's first rows only: the rest are read by the import.
    bool PreviewIsPartial() const { return partial_; }
    // The most source rows the window holds at once: those of the preview.
    static constexpr int PreviewRows = 20;
    // The reviews done in Anki that an import would bring back (none for other files).
    const AnkiReviewsBack& ReviewsBack() const { return reviewsBack_; }

signals:
    // A list was written: its path.
    void Imported(const QString& path);
    // The import read this share of the file (0 to 1); the window has just answered its events.
    void ImportProgress(double share);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void FillTargets();
    void Browse();
    void ReadSourceAgain();
    void Replan();
    void DoImport();
    // Reads the whole file into the target and tells the learner how it went.
    void ImportWholeFile(const QString& target, bool append);
    void SetImporting(bool importing);
    void ShowImported(const StreamedImport& read, qsizetype imported);
    QString TargetPath(bool* append) const;
    TextOptions ChosenTextOptions() const;
    ColumnChoice ChosenColumns() const;
    // The reviews of ankiReviews_ that the study log does not hold yet, named after `list`.
    AnkiReviewsBack ReviewsToBringBack(const QString& list) const;
    // What the summary says of the reviews done in Anki: empty for a file without any.
    QString ReviewsBackNote() const;
    // Brings them into the study log and tells so after `before`.
    void BringBackReviews(const QString& list, const QString& before);

    AppState& app_;
    SkinnedWindow* skin_ = nullptr;
    TextBoxXP* sourceBox_ = nullptr;
    ButtonXP* browseButton_ = nullptr;
    QComboBox* separatorBox_ = nullptr;
    QComboBox* encodingBox_ = nullptr;
    QComboBox* columnBoxes_[3] = {};
    QTableWidget* preview_ = nullptr;
    QLabel* summary_ = nullptr;
    QListWidget* rejected_ = nullptr;
    RadioBoxXP* newListOption_ = nullptr;
    TextBoxXP* newListName_ = nullptr;
    RadioBoxXP* appendOption_ = nullptr;
    QComboBox* appendTarget_ = nullptr;
    ButtonXP* importButton_ = nullptr;
    ButtonXP* closeButton_ = nullptr;
    ButtonXP* cancelButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QString sourcePath_;
    SourceTable table_;
    ImportPlan plan_;
    AnkiCollectionReviews ankiReviews_;
    AnkiReviewsBack reviewsBack_;
    bool filling_ = false;
    bool partial_ = false;
    bool importing_ = false;
    bool cancelAsked_ = false;
    bool closeAsked_ = false;
};

} // namespace lexarion
