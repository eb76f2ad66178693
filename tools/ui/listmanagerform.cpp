/*
 * Manages word lists: the left box lists the files of the Dicts folder, headed by the new-word
 * book, and the right table edits the one open ListDocument. The table view reads the document
 * through ListFilterProxy, which filters by the search text and sorts by cached case-folded keys,
 * and ListFilterProxy in turn reads through ListTableModel. Every edit goes through
 * ListTableModel, so the document is checked before it changes and the proxy can update its keys.
 * Opening another list, renaming and closing first save a modified document; a save merges changes
 * made elsewhere, and AfterSave brings the table, the loaded word list and the list counts up to
 * date.
 */
#include "tools/ui/listmanagerform.h"

#include "core/appstate.h"
#include "core/savelog.h"
#include "core/settings.h"
#include "memory/ankimemory.h"
#include "memory/studymemory.h"
#include "platform/textfile.h"
#include "skin/ui/buttonxp.h"
#include "skin/ui/listboxxp.h"
#include "skin/ui/placecontrol.h"
#include "skin/ui/skinnedwindow.h"
#include "skin/ui/textboxxp.h"
#include "wordlist/listexport.h"
#include "wordlist/mydict.h"
#include "wordlist/shippedlists.h"
#include "wordlist/wordlist.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <algorithm>

namespace lexarion {

namespace {

// The name the book's row carries in files_; its caption shows 生词本 instead.
constexpr auto MyDictItem = u"MyDict.wsl";

// What a save says: with the changes made elsewhere since the list was opened, when there were.
QString SavedMessage(const QString& name, const ListDocument::Merge& merged) {
    // Without merged changes the message names only the list; otherwise it also gives the counts
    // of entries the merge added and removed.
    if (!merged.Any())
        return QStringLiteral("已保存 %1。").arg(name);
    return QStringLiteral("已保存 %1，并合并了它打开后在别处的修改：加入 %2 条，去掉 %3 条。")
        .arg(name)
        .arg(merged.added)
        .arg(merged.removed);
}

// A list named where its file is about to change: a shipped list by its Chinese name and its
// file's, any other by its file's.
QString NameWithFile(const QString& fileName) {
    // When the display name equals the file name, only the file name is shown; otherwise the
    // result is "shown（file）".
    const QString shown = ListDisplayName(fileName);
    return shown == fileName ? fileName : QStringLiteral("%1（%2）").arg(shown, fileName);
}

} // namespace

// Holds no entries of its own: every read and write goes to the referenced document, so the
// document must outlive the model.
ListTableModel::ListTableModel(ListDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document) {}

int ListTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows, one per document entry.
    return parent.isValid() ? 0 : int(document_.Count());
}

int ListTableModel::columnCount(const QModelIndex& parent) const {
    // Three columns in the fixed order word, explanation, pronunciation, the same order data,
    // setData, headerData and KeyOf use.
    return parent.isValid() ? 0 : 3;
}

QVariant ListTableModel::data(const QModelIndex& index, int role) const {
    // Only display and edit roles give text; any other role returns an empty value so the view
    // falls back to its defaults.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const ListEntry e = document_.Entry(index.row());
    // Column 0 is the word, 1 the explanation, and any other column the pronunciation.
    return index.column() == 0 ? e.word : index.column() == 1 ? e.explanation : e.pronunciation;
}

QVariant ListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section == 0   ? QStringLiteral("单词")
           : section == 1 ? QStringLiteral("释义")
                          : QStringLiteral("音标");
}

Qt::ItemFlags ListTableModel::flags(const QModelIndex& index) const {
    // Every cell the base class gives flags to is made editable in place.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool ListTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // The edit is made on a copy of the entry, so a refused value leaves the document untouched.
    ListEntry e = document_.Entry(index.row());
    QString& field = index.column() == 0   ? e.word
                     : index.column() == 1 ? e.explanation
                                           : e.pronunciation;
    field = value.toString();
    // The document judges the changed copy at its own row; a non-empty reason refuses the edit,
    // the reason goes out through Refused, and false keeps the old text in the cell.
    if (const QString problem = document_.Problem(e, index.row()); !problem.isEmpty()) {
        emit Refused(problem);
        return false;
    }
    document_.Change(index.row(), e);
    // The signal covers all three columns of the row, which ListFilterProxy relies on to refresh
    // its cached sort keys before it re-sorts.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), 2));
    return true;
}

// Used after the document changed in bulk (load, undo, merge): the empty begin/end pair makes
// every view read everything again, and the proxy drops its key cache on the reset.
void ListTableModel::Reset() {
    beginResetModel();
    endResetModel();
}

// The row index -1 asks the document to judge an entry that is not in it yet; a refused entry adds
// nothing and returns false.
bool ListTableModel::Add(const ListEntry& entry) {
    if (!document_.Problem(entry, -1).isEmpty())
        return false;
    // New entries always go at the end, so the inserted row is the current count.
    const int row = int(document_.Count());
    beginInsertRows({}, row, row);
    document_.Add(entry);
    endInsertRows();
    return true;
}

// Takes a source row, not a proxy row; callers map through the proxy first.
void ListTableModel::Remove(int row) {
    beginRemoveRows({}, row, row);
    document_.Remove(row);
    endRemoveRows();
}

ListFilterProxy::ListFilterProxy(const ListDocument& document, QObject* parent)
    : QSortFilterProxyModel(parent), document_(document) {}

void ListFilterProxy::SetSearch(const QString& text) {
    // Trimming makes "cat " and "cat" the same search, so a trailing space does not filter the
    // table again.
    const QString needle = text.trimmed();
    if (needle == needle_)
        return;
    needle_ = needle;
    // One layout change for the whole table: the finer row removals invalidateFilter() sends
    // cost the vertical header a walk over every section per gap, seconds over 50,000 rows.
    invalidate();
}

void ListFilterProxy::setSourceModel(QAbstractItemModel* model) {
    // Connected before the proxy's own handlers, which sort the changed rows with these keys.
    if (model) {
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to) {
                    // Rows beyond the cache are skipped; a cache that is not built yet stays
                    // unbuilt and Key builds it when it is needed.
                    for (int row = from.row(); row <= to.row() && size_t(row) < keys_.size(); ++row)
                        keys_[size_t(row)] = KeyOf(row, keyColumn_);
                });
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    // An unbuilt cache, or an insert past its end, is dropped so that Key rebuilds
                    // it whole rather than patching it wrongly.
                    if (keys_.empty() || size_t(first) > keys_.size())
                        return keys_.clear();
                    // Opens slots at the inserted position so later keys stay aligned with their
                    // rows, then fills them for the column sorted last.
                    keys_.insert(keys_.begin() + first, size_t(last - first + 1), QString());
                    for (int row = first; row <= last; ++row)
                        keys_[size_t(row)] = KeyOf(row, keyColumn_);
                });
        connect(model, &QAbstractItemModel::rowsRemoved, this,
                [this](const QModelIndex&, int first, int last) {
                    // A removal that reaches past the cache means the cache is stale; dropping it
                    // forces a rebuild.
                    if (size_t(last) >= keys_.size())
                        return keys_.clear();
                    keys_.erase(keys_.begin() + first, keys_.begin() + last + 1);
                });
        // After a reset every row may differ, so the whole cache goes.
        connect(model, &QAbstractItemModel::modelReset, this, [this] { keys_.clear(); });
    }
    QSortFilterProxyModel::setSourceModel(model);
}

bool ListFilterProxy::filterAcceptsRow(int row, const QModelIndex&) const {
    // An empty search accepts every row; otherwise the document decides per row whether it
    // matches.
    return needle_.isEmpty() || document_.Matches(row, needle_);
}

QString ListFilterProxy::KeyOf(int row, int column) const {
    const ListEntry e = document_.Entry(row);
    // Case folding makes the sort ignore case, so "Apple" and "apple" give the same key.
    return (column == 0 ? e.word : column == 1 ? e.explanation : e.pronunciation).toCaseFolded();
}

const QString& ListFilterProxy::Key(int row, int column) const {
    // The cache is rebuilt whole when another column is sorted or when its size no longer matches
    // the document; clicking 释义 after 单词, for instance, computes every explanation key once, after
    // which each comparison is a lookup.
    if (column != keyColumn_ || keys_.size() != size_t(document_.Count())) {
        keyColumn_ = column;
        keys_.resize(size_t(document_.Count()));
        for (int r = 0; r < int(keys_.size()); ++r)
            keys_[size_t(r)] = KeyOf(r, column);
    }
    return keys_[size_t(row)];
}

bool ListFilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    // Plain QString comparison orders by UTF-16 code units, not by locale.
    return Key(left.row(), left.column()) < Key(right.row(), right.column());
}

ListManagerForm::ListManagerForm(AppState& app, WindowHooks* hooks, QWidget* parent)
    : QDialog(parent), app_(app) {
    setObjectName(QStringLiteral("ListManagerForm"));
    // The form deletes itself when closed, which is why Ask guards it with a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* client = new QWidget(this);
    client->resize(760, 520);
    skin_ = new SkinnedWindow(this, client, {}, hooks);

    const auto button = [client](const char* name, const QString& caption, QPoint at) {
        return PlaceButton(client, name, caption, at);
    };
    const auto textBox = [client](const QString& name, QRect place) {
        auto* t = new TextBoxXP(client);
        t->setObjectName(name);
        t->setGeometry(place);
        return t;
    };
    const auto label = [client](const QString& text, QRect place) {
        return PlaceLabel(client, "", text, place);
    };

    label(QStringLiteral("词库："), {12, 8, 200, 20});
    lists_ = new ListBoxXP(client);
    lists_->setObjectName(QStringLiteral("Lists"));
    lists_->setAccessibleName(QStringLiteral("词库"));
    lists_->setGeometry(12, 30, 200, 330);
    label(QStringLiteral("名字："), {12, 368, 40, 22});
    nameBox_ = textBox(QStringLiteral("NameBox"), {52, 368, 160, 22});
    button("NewListButton", QStringLiteral("新建"), {12, 398});
    button("RenameListButton", QStringLiteral("改名"), {116, 398});
    button("CopyListButton", QStringLiteral("复制"), {12, 430});
    button("DeleteListButton", QStringLiteral("删除"), {116, 430});

    label(QStringLiteral("查找："), {226, 8, 40, 22});
    searchBox_ = textBox(QStringLiteral("SearchBox"), {266, 8, 482, 22});
    table_ = new QTableView(client);
    table_->setObjectName(QStringLiteral("Table"));
    table_->setAccessibleName(QStringLiteral("词条"));
    table_->setGeometry(226, 38, 522, 352);
    // The model and the proxy both read the form's own document, so they see every change the form
    // makes to it.
    model_ = new ListTableModel(document_, this);
    proxy_ = new ListFilterProxy(document_, this);
    // Setting the source through the override connects the key-cache handlers before the view is
    // attached.
    proxy_->setSourceModel(model_);
    table_->setModel(proxy_);
    table_->setSortingEnabled(true);
    table_->sortByColumn(-1, Qt::AscendingOrder); // the list's own order until a header is clicked
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table_->verticalHeader()->setDefaultSectionSize(22);

    const QString roles[3] = {QStringLiteral("单词"), QStringLiteral("释义"),
                              QStringLiteral("音标")};
    const int xs[3] = {226, 366, 596};
    const int widths[3] = {136, 226, 152};
    for (int r = 0; r < 3; ++r) {
        label(roles[r], {xs[r], 396, widths[r], 18});
        entryBoxes_[r] = textBox(QStringLiteral("EntryBox%1").arg(r), {xs[r], 414, widths[r], 22});
    }
    button("AddButton", QStringLiteral("添加"), {226, 446});
    button("DeleteEntryButton", QStringLiteral("删除词条"), {310, 446});
    button("UndoButton", QStringLiteral("撤销"), {394, 446});
    button("ExportButton", QStringLiteral("导出..."), {478, 446});
    button("SaveButton", QStringLiteral("保存"), {580, 446});
    button("CloseButton", QStringLiteral("关闭"), {664, 446});
    status_ = PlaceLabel(client, "Status", {}, {12, 486, 736, 22});

    // Choosing the list that is already open does nothing; comparing QFileInfo rather than strings
    // treats two spellings of one path as the same file.
    connect(lists_, &ListBoxXP::ItemSelected, this, [this] {
        const QString name = ChosenName();
        if (!name.isEmpty() && QFileInfo(ChosenPath()) != QFileInfo(document_.Path()))
            OpenList(name);
    });
    connect(searchBox_, &TextBoxXP::Change, this, [this] { Search(searchBox_->Text()); });
    // Edits refused in the table cells are explained in the status line.
    connect(model_, &ListTableModel::Refused, this, &ListManagerForm::Say);
    connect(Button(QStringLiteral("AddButton")), &ButtonXP::Click, this,
            &ListManagerForm::AddEntry);
    connect(Button(QStringLiteral("DeleteEntryButton")), &ButtonXP::Click, this,
            &ListManagerForm::DeleteEntries);
    connect(Button(QStringLiteral("UndoButton")), &ButtonXP::Click, this,
            &ListManagerForm::UndoChange);
    connect(Button(QStringLiteral("SaveButton")), &ButtonXP::Click, this,
            &ListManagerForm::SaveList);
    connect(Button(QStringLiteral("ExportButton")), &ButtonXP::Click, this,
            &ListManagerForm::ExportList);
    connect(Button(QStringLiteral("CloseButton")), &ButtonXP::Click, this, &QDialog::close);
    connect(Button(QStringLiteral("NewListButton")), &ButtonXP::Click, this,
            &ListManagerForm::NewList);
    connect(Button(QStringLiteral("RenameListButton")), &ButtonXP::Click, this,
            &ListManagerForm::RenameChosen);
    connect(Button(QStringLiteral("CopyListButton")), &ButtonXP::Click, this,
            &ListManagerForm::CopyChosen);
    connect(Button(QStringLiteral("DeleteListButton")), &ButtonXP::Click, this,
            &ListManagerForm::DeleteChosen);

    setWindowTitle(QStringLiteral("Lexarion - [词库管理]"));
    // Fills the list box before the skin is loaded, so the window's contents exist from the start.
    RefreshLists();
    skin_->Load(app_);
}

ListManagerForm::~ListManagerForm() {
    // The skin is unloaded before the dialog's children are destroyed.
    skin_->Unload();
}

ButtonXP* ListManagerForm::Button(const QString& objectName) const {
    // Returns null when no child button has that object name.
    return findChild<ButtonXP*>(objectName);
}

void ListManagerForm::RefreshLists() {
    // Rebuilds files_ from the folder on each call; the book is added at the front below.
    files_ = ListsInFolder(ProgramFilePath(app_, QStringLiteral("Dicts")));
    // The new-word book heads the lists.
    ListFileInfo book;
    book.name = QString::fromUtf16(MyDictItem);
    book.path = MyDictPath(app_);
    // A loaded book is written out first, so the count read from its file below includes words
    // added in memory.
    if (IsMyDictLoaded(app_))
        SaveMyDict(app_);
    ListDocument probe;
    book.entries =
        !LeadsOutOfUserFolder(app_, book.path) && probe.Load(book.path) ? probe.Count() : 0;
    // The book always sits at index 0, which RenameChosen and DeleteChosen rely on to refuse
    // changing it.
    files_.prepend(book);
    lists_->ClearListBox();
    int chosen = -1;
    for (int i = 0; i < files_.size(); ++i) {
        const ListFileInfo& f = files_[i];
        // A shipped list shows the name it has everywhere else; its file keeps its own.
        const QString caption = (i == 0 ? QStringLiteral("生词本") : ListDisplayName(f.name)) +
                                QStringLiteral("  (%1 词%2)")
                                    .arg(f.entries)
                                    .arg(f.shipped ? QStringLiteral("，自带") : QString());
        lists_->AddListItem(caption, f.name);
        // Selects again the list that is open in the table, if any, so the selection survives the
        // refresh.
        if (!document_.Path().isEmpty() && QFileInfo(f.path) == QFileInfo(document_.Path()))
            chosen = i;
    }
    if (chosen >= 0)
        lists_->SetListIndex(chosen);
    lists_->RefreshListBox();
}

QString ListManagerForm::ChosenName() const {
    const int i = lists_->ListIndex();
    // Gives an empty name when nothing is chosen (-1) or the index is out of range.
    return i >= 0 && i < files_.size() ? files_[i].name : QString();
}

QString ListManagerForm::ChosenPath() const {
    const int i = lists_->ListIndex();
    return i >= 0 && i < files_.size() ? files_[i].path : QString();
}

bool ListManagerForm::OpenList(const QString& name) {
    // Unsaved changes of the open list are saved first; if that save fails the open list stays and
    // false is returned.
    if (!SaveIfModified())
        return false;
    // Names match regardless of case; an unknown name falls back to WordListPathForName.
    const auto it = std::find_if(files_.begin(), files_.end(), [&](const ListFileInfo& f) {
        return f.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    const QString path = it != files_.end() ? it->path : WordListPathForName(app_, name);
    // The book in memory is written before it is read here, so the table shows its latest words.
    if (it != files_.end() && it == files_.begin() && IsMyDictLoaded(app_))
        SaveMyDict(app_);
    // Only the book gets a missing file created; any other missing list fails at Load below.
    if (!IsOrdinaryFile(path) && it == files_.begin())
        CreateEmptyFile(path); // a user without a book yet gets one to fill
    // A book that links out of the user's folder is another user's: neither shown nor written.
    if (LeadsOutOfUserFolder(app_, path)) {
        ReportUnreadFile(app_, path, SaveFault::LinkOutside, u"生词本");
        return false;
    }
    if (!document_.Load(path)) {
        Say(QStringLiteral("无法读取词库：%1").arg(path));
        return false;
    }
    // After loading, the view and the proxy both drop their sort, so the table shows the file's
    // own order.
    model_->Reset();
    table_->sortByColumn(-1, Qt::AscendingOrder);
    proxy_->sort(-1);
    if (it != files_.end())
        lists_->SetListIndex(it - files_.begin());
    Say(QStringLiteral("%1: %2 词")
            .arg(ListDisplayName(QFileInfo(path).fileName()))
            .arg(document_.Count()));
    return true;
}

void ListManagerForm::Search(const QString& text) {
    proxy_->SetSearch(text);
}

bool ListManagerForm::SaveIfModified() {
    // An unmodified document is never written; on failure the error is shown and false stops the
    // caller (open, rename or close).
    if (!document_.IsModified())
        return true;
    QString error;
    ListDocument::Merge merged;
    if (!document_.Save(&error, &merged)) {
        Say(error);
        return false;
    }
    AfterSave(merged);
    return true;
}

void ListManagerForm::AfterSave(const ListDocument::Merge& merged) {
    // The table shows what the file now holds, the changes made elsewhere merged in.
    if (merged.Any())
        model_->Reset();
    // The loaded list is read again so the word window shows what was saved.
    if (QFileInfo(document_.Path()) == QFileInfo(app_.loadedWordListPath))
        LoadWordList(app_, document_.Path());
    // The list box is refreshed only when the saved file's entry count differs from the one its
    // caption shows.
    for (ListFileInfo& f : files_) {
        if (QFileInfo(f.path) == QFileInfo(document_.Path()) && f.entries != document_.Count()) {
            RefreshLists();
            break;
        }
    }
}

void ListManagerForm::AddEntry() {
    if (document_.Path().isEmpty())
        return Say(QStringLiteral("请先在左边选择一个词库。"));
    const ListEntry e{entryBoxes_[0]->Text(), entryBoxes_[1]->Text(), entryBoxes_[2]->Text()};
    // Checked here as well as in the model so that a refusal can be explained; Add would just
    // return false.
    if (const QString problem = document_.Problem(e, -1); !problem.isEmpty())
        return Say(problem);
    // Taken before the add, this is the new entry's source row.
    const int row = int(document_.Count());
    model_->Add(e);
    for (TextBoxXP* box : entryBoxes_)
        box->SetText({});
    // Mapping through the proxy finds the new row wherever the current sort put it.
    table_->scrollTo(proxy_->mapFromSource(model_->index(row, 0)));
    Say(QStringLiteral("已添加“%1”。").arg(e.word.trimmed()));
}

void ListManagerForm::DeleteEntries() {
    QList<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        rows.append(proxy_->mapToSource(index).row());
    if (rows.isEmpty())
        return Say(QStringLiteral("请先在表中选择要删除的词条。"));
    // Removing from the highest row down keeps the rows still to go valid: with rows 2 and 5,
    // removing 2 first would shift the old row 5 to 4.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (int row : rows)
        model_->Remove(row);
    Say(QStringLiteral("已删除 %1 条。").arg(rows.size()));
}

void ListManagerForm::UndoChange() {
    if (!document_.Undo())
        return Say(QStringLiteral("没有可以撤销的修改。"));
    // An undo may change any rows, so the whole table is read again.
    model_->Reset();
    Say(QStringLiteral("已撤销。"));
}

void ListManagerForm::SaveList() {
    // With no list open this does nothing and says nothing; unlike SaveIfModified it saves even
    // when nothing changed.
    if (document_.Path().isEmpty())
        return;
    QString error;
    ListDocument::Merge merged;
    if (!document_.Save(&error, &merged))
        return Say(error);
    AfterSave(merged);
    Say(SavedMessage(ListDisplayName(QFileInfo(document_.Path()).fileName()), merged));
}

void ListManagerForm::ExportList() {
    if (document_.Path().isEmpty())
        return Say(QStringLiteral("请先在左边选择一个词库。"));
    // The book and the shipped lists go out under the names the learner knows them by, not
    // their files'.
    const QFileInfo file(document_.Path());
    const QString name = file == QFileInfo(MyDictPath(app_)) ? QStringLiteral("生词本")
                         : ShippedListNamed(file.fileName()) ? ListDisplayName(file.fileName())
                                                             : file.completeBaseName();
    const QString suggested = QDir::home().filePath(name + QStringLiteral(".apkg"));
    // A set exportPath_ replaces the file dialog; cancelling either one gives an empty path, and
    // nothing is exported.
    const QString path = exportPath_
                             ? exportPath_(suggested)
                             : QFileDialog::getSaveFileName(
                                   this, QStringLiteral("导出词库"), suggested,
                                   QStringLiteral("Anki 词库包 (*.apkg);;CSV (*.csv);;TSV (*.tsv);;"
                                                  "KVTML (*.kvtml)"));
    if (path.isEmpty())
        return;
    // The entries as the table shows them, edits not yet saved included.
    QList<ListEntry> entries;
    entries.reserve(document_.Count());
    for (qsizetype i = 0; i < document_.Count(); ++i)
        entries.append(document_.Entry(i));
    AnkiExportOptions anki;
    anki.deckName = name;
    const QDateTime now = app_.Now();
    // The export's time is carried as milliseconds since the epoch; the same moment is passed to
    // the memory states below.
    anki.nowMilliseconds = now.toMSecsSinceEpoch();
    // A logged-in learner's memory goes along: what was reviewed becomes Anki's review cards.
    if (const StudyMemory* memory = StudyMemoryOf(app_))
        anki.memory =
            AnkiMemoryStatesFromLog(memory->LogPath(), memory->Model().Settings(), entries, now);
    QString error;
    if (!ExportEntries(entries, path, anki, &error))
        return Say(error);
    Say(QStringLiteral("已导出 %1 条到 %2。").arg(entries.size()).arg(QFileInfo(path).fileName()));
}

void ListManagerForm::NewList() {
    QString error;
    // The name box gives the new list's name; CreateList reports what is wrong with it.
    if (!CreateList(ProgramFilePath(app_, QStringLiteral("Dicts")), nameBox_->Text(), &error))
        return Say(error);
    RefreshLists();
    // Opens the new list by the file name derived from the same text.
    OpenList(ListFileNameFor(nameBox_->Text()));
}

void ListManagerForm::CopyChosen() {
    if (ChosenPath().isEmpty())
        return Say(QStringLiteral("请先在左边选择一个词库。"));
    QString error;
    const QString from = ChosenPath();
    // The target file name is worked out only for the message; the copy is not opened.
    const QString target = ListFileNameFor(nameBox_->Text());
    const bool ok =
        CopyList(from, ProgramFilePath(app_, QStringLiteral("Dicts")), nameBox_->Text(), &error);
    if (!ok)
        return Say(error);
    RefreshLists();
    Say(QStringLiteral("已复制为 %1。").arg(target));
}

void ListManagerForm::RenameChosen() {
    const int i = lists_->ListIndex();
    // Index 0 is the book and -1 means nothing is chosen; both are refused with their own message.
    if (i <= 0)
        return Say(i == 0 ? QStringLiteral("生词本不能改名。")
                          : QStringLiteral("请先在左边选择一个词库。"));
    // Copied because RefreshLists below replaces files_.
    const ListFileInfo f = files_[i];
    if (f.shipped &&
        !Ask(QStringLiteral("%1是程序自带的词库，确实要改名吗？").arg(NameWithFile(f.name))))
        return;
    // The open list is saved before its file may be renamed under it.
    if (!SaveIfModified())
        return;
    QString error;
    if (!RenameList(f.path, nameBox_->Text(), &error))
        return Say(error);
    const QString newName = ListFileNameFor(nameBox_->Text());
    // The setting that names the loaded list follows it, so the next start loads it.
    if (Read(app_, setting::DictionaryFile).compare(f.name, Qt::CaseInsensitive) == 0) {
        Write(app_, setting::DictionaryFile, newName);
        app_.loadedWordListPath = QFileInfo(f.path).absolutePath() + u'/' + newName;
    }
    // Checked before the refresh, since that loses the old name; an open list is then reopened
    // under its new name.
    const bool wasOpen = QFileInfo(document_.Path()).fileName() == f.name;
    RefreshLists();
    if (wasOpen)
        OpenList(newName);
    Say(QStringLiteral("已改名为 %1。").arg(newName));
}

void ListManagerForm::DeleteChosen() {
    const int i = lists_->ListIndex();
    if (i <= 0)
        return Say(i == 0 ? QStringLiteral("生词本不能删除；可以删除其中的词条。")
                          : QStringLiteral("请先在左边选择一个词库。"));
    const ListFileInfo f = files_[i];
    // The list named in the settings cannot be deleted until another is chosen there.
    if (Read(app_, setting::DictionaryFile).compare(f.name, Qt::CaseInsensitive) == 0)
        return Say(QStringLiteral("%1 是正在学习的词库，请先在通用设置中换一个词库。")
                       .arg(ListDisplayName(f.name)));
    const QString question =
        f.shipped ? QStringLiteral("%1是程序自带的词库，确实要删除吗？").arg(NameWithFile(f.name))
                  : QStringLiteral("确实要删除词库 %1（%2 词）吗？").arg(f.name).arg(f.entries);
    if (!Ask(question))
        return;
    QString error;
    if (!DeleteList(f.path, &error))
        return Say(error);
    // When the deleted list was open, an empty document replaces it, so its path is empty and
    // adding or exporting asks for a list first.
    if (QFileInfo(document_.Path()).fileName() == f.name) {
        document_ = ListDocument();
        model_->Reset();
    }
    RefreshLists();
    Say(QStringLiteral("已删除 %1。").arg(NameWithFile(f.name)));
}

bool ListManagerForm::Ask(const QString& text) {
    // A set question_ answers in place of the message box.
    if (question_)
        return question_(text);
    // dialogShowing is set while the box shows and restored to its earlier value rather than
    // cleared, so an outer dialog's flag survives.
    const bool before = app_.dialogShowing;
    app_.dialogShowing = true;
    QPointer<ListManagerForm> self(this);
    const auto answer = QMessageBox::question(this, QStringLiteral("词库管理"), text,
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    app_.dialogShowing = before;
    // If the form was deleted while the box ran its event loop, the answer counts as No.
    return self && answer == QMessageBox::Yes;
}

void ListManagerForm::Say(const QString& text) {
    // Each message replaces the one shown before.
    status_->setText(text);
}

void ListManagerForm::closeEvent(QCloseEvent* event) {
    // A failed save keeps the window open, with the reason left in the status line.
    if (!SaveIfModified()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace lexarion
