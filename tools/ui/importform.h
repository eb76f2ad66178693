#pragma once

// "Lexarion - [导入词库]": a file of another program (CSV, TSV, an Anki package, KVTML) read,
// its columns chosen, a preview of the entries it gives and every row it cannot take with its
// line and reason; nothing is written until 导入 is pressed, and then in one atomic write, into
// a new list in Dicts/ or appended to a list or the new-word book. An Anki package of the
// program's export brings back the reviews done in Anki into the study log, each once, even
// when its words are all in the list already.

#include "memory/ankimemory.h"
#include "wordlist/ankipackage.h"
#include "wordlist/listimport.h"
#include "wordlist/listsource.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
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
    // The lists the import can go into; the first is the new-word book.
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
    const ImportPlan& Plan() const { return plan_; }
    // The reviews done in Anki that an import would bring back (none for other files).
    const AnkiReviewsBack& ReviewsBack() const { return reviewsBack_; }

signals:
    // A list was written: its path.
    void Imported(const QString& path);

private:
    void Browse();
    void ReadSourceAgain();
    void Replan();
    void DoImport();
    QString TargetPath(bool* append) const;
    // The reviews of ankiReviews_ that the study log does not hold yet, named after `list`.
    AnkiReviewsBack ReviewsToBringBack(const QString& list) const;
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
    QString sourcePath_;
    SourceTable table_;
    ImportPlan plan_;
    AnkiCollectionReviews ankiReviews_;
    AnkiReviewsBack reviewsBack_;
    bool filling_ = false;
};

} // namespace lexarion
