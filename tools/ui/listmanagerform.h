#pragma once

// "Lexarion - [词库管理]": the lists of Dicts/ with their sizes, and the chosen one in a table
// (word, explanation, pronunciation) to search as one types, sort by a column, add to, edit in
// place, delete from and undo. Lists are created, renamed, copied and deleted by the name typed
// in the name box; a shipped list is renamed or deleted only after asking. Changes are saved
// with 保存, and before another list is opened or the window closes, always atomically in the
// list's own encoding; the loaded list (the new-word book too) is read again after a save, so
// the open windows show what was saved.

#include "wordlist/listeditor.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QSortFilterProxyModel>
#include <functional>
#include <vector>

class QLabel;
class QTableView;

namespace lexarion {

class AppState;
class ButtonXP;
class ListBoxXP;
class SkinnedWindow;
class TextBoxXP;
class WindowHooks;

// The open list's entries as a table model; edits go through the document, which refuses what a
// list file cannot hold.
class ListTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListTableModel(ListDocument& document, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    void Reset();
    // Changes the document with the rows' notifications.
    bool Add(const ListEntry& entry);
    void Remove(int row);

signals:
    // An edit was refused: why.
    void Refused(const QString& problem);

private:
    ListDocument& document_;
};

// The table's rows as shown: the entries holding the search text, in the order of the column
// clicked. Both look at the document directly, with the sort keys kept per row between sorts,
// so a key typed or a header clicked over 50,000 entries does not parse every line again.
class ListFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ListFilterProxy(const ListDocument& document, QObject* parent = nullptr);
    void SetSearch(const QString& text);
    void setSourceModel(QAbstractItemModel* model) override;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    QString KeyOf(int row, int column) const;
    const QString& Key(int row, int column) const;

    const ListDocument& document_;
    QString needle_;
    // The case-folded field of each row for `keyColumn_`; empty until a sort needs them.
    mutable std::vector<QString> keys_;
    mutable int keyColumn_ = -1;
};

class ListManagerForm : public QDialog {
    Q_OBJECT
public:
    ListManagerForm(AppState& app, WindowHooks* hooks, QWidget* parent = nullptr);
    ~ListManagerForm() override;

    // A Yes/No question; true for Yes. Replaceable for tests.
    void SetQuestion(std::function<bool(const QString&)> question) {
        question_ = std::move(question);
    }
    // Where to export the open list, asked with `suggested` as the first choice; empty to cancel.
    // Replaceable for tests.
    void SetExportPathChooser(std::function<QString(const QString& suggested)> chooser) {
        exportPath_ = std::move(chooser);
    }
    // Opens the list of Dicts/ named `name` (or the new-word book for "MyDict.wsl").
    bool OpenList(const QString& name);
    void Search(const QString& text);
    void RefreshLists();

    const ListDocument& Document() const { return document_; }
    ListBoxXP* Lists() const { return lists_; }
    QTableView* Table() const { return table_; }
    ListFilterProxy* Proxy() const { return proxy_; }
    TextBoxXP* SearchBox() const { return searchBox_; }
    TextBoxXP* NameBox() const { return nameBox_; }
    TextBoxXP* WordBox() const { return entryBoxes_[0]; }
    TextBoxXP* ExplanationBox() const { return entryBoxes_[1]; }
    TextBoxXP* PronunciationBox() const { return entryBoxes_[2]; }
    ButtonXP* Button(const QString& objectName) const;
    QLabel* Status() const { return status_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool SaveIfModified();
    void AddEntry();
    void DeleteEntries();
    void UndoChange();
    void SaveList();
    void ExportList();
    void NewList();
    void RenameChosen();
    void CopyChosen();
    void DeleteChosen();
    QString ChosenPath() const;
    QString ChosenName() const;
    bool Ask(const QString& text);
    void Say(const QString& text);
    void AfterSave(const ListDocument::Merge& merged);

    AppState& app_;
    SkinnedWindow* skin_ = nullptr;
    ListDocument document_;
    ListTableModel* model_ = nullptr;
    ListFilterProxy* proxy_ = nullptr;
    ListBoxXP* lists_ = nullptr;
    QTableView* table_ = nullptr;
    TextBoxXP* searchBox_ = nullptr;
    TextBoxXP* nameBox_ = nullptr;
    TextBoxXP* entryBoxes_[3] = {};
    QLabel* status_ = nullptr;
    QList<ListFileInfo> files_;
    std::function<bool(const QString&)> question_;
    std::function<QString(const QString&)> exportPath_;
};

} // namespace lexarion
