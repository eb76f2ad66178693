/*
 * Keeps the rows of a skinned list box, the selected row (listIndex_) and the first row shown
 * (topIndex_), and tells view_ which rows to draw, where to scroll and when a row was chosen. The
 * setters and getters check an index with IsValid first: a setter ignores one it rejects, a getter
 * gives an empty text or false. Keys and removals select through SetListIndex, which calls
 * SetTopIndex to bring the chosen row into view.
 */
#include "skin/listboxmodel.h"

#include <climits>

namespace lexarion {

void ListBoxModel::SetListIndex(qint64 index) {
    if (!IsValid(index))
        return;
    const int i = static_cast<int>(index);
    // The old row's flag is cleared and redrawn first, so only one row is drawn selected.
    if (i != listIndex_ && IsValid(listIndex_)) {
        items_[listIndex_].ItemSelected = false;
        view_.DrawRow(listIndex_, false);
    }
    items_[i].ItemSelected = true;
    // With topIndex_ 5 and 10 visible rows, row 15 or row 3 becomes the new top row; the
    // comparison is done in qint64 so topIndex_ + visibleRows_ cannot overflow.
    if (qint64(i) >= qint64(topIndex_) + visibleRows_ || i <= topIndex_)
        SetTopIndex(i);
    view_.DrawRow(i, true);
    listIndex_ = i;
    view_.RaiseItemSelected();
}

void ListBoxModel::SetTopIndex(qint64 index) {
    if (!IsValid(index) || index == topIndex_)
        return;
    topIndex_ = static_cast<int>(index);
    view_.Redraw();
    view_.SetScrollValue(topIndex_);
}

void ListBoxModel::AddListItem(const QString& caption, const QString& key, qint64 after) {
    ListItemClass item{caption, key, false};
    // An out-of-range `after` appends; otherwise the new item takes position `after` and the item
    // there and all below move down one place.
    if (after < 0 || after >= ListCount())
        items_.push_back(std::move(item));
    else
        items_.insert(items_.begin() + after, std::move(item));
}

void ListBoxModel::RemoveListItem(qint64 index) {
    if (!IsValid(index))
        return;
    if (index == 0) {
        items_.erase(items_.begin());
        // The selected item moved up one place with the others; following it lets the new
        // selection clear its flag, so no second row stays drawn selected.
        if (listIndex_ > 0)
            --listIndex_;
        SetListIndex(0);
    } else {
        // The selection is cleared before the erase, while the indexes still match the items.
        SetListIndex(0);
        items_.erase(items_.begin() + index);
    }
    // The selection may have pointed past the end of the shortened list.
    if (!IsValid(listIndex_))
        listIndex_ = 0;
    // An emptied list leaves topIndex_ at 0.
    if (topIndex_ >= ListCount())
        topIndex_ = ListCount() > 0 ? ListCount() - 1 : 0;
    view_.Redraw();
}

QString ListBoxModel::GetListItemCaption(qint64 index) const {
    return IsValid(index) ? items_[index].ItemCaption : QString();
}

QString ListBoxModel::GetListItemKey(qint64 index) const {
    return IsValid(index) ? items_[index].Key : QString();
}

bool ListBoxModel::IsItemSelected(qint64 index) const {
    return IsValid(index) && items_[index].ItemSelected;
}

void ListBoxModel::ClearListBox() {
    items_.clear();
    topIndex_ = 0;
    listIndex_ = 0;
    // The scroll bar goes back to the top with the rows, or the next items would be shown from
    // where the old ones were scrolled to.
    view_.SetScrollValue(0);
}

void ListBoxModel::SetListCaption(qint64 index, const QString& caption) {
    if (!IsValid(index))
        return;
    items_[index].ItemCaption = caption;
    view_.DrawRow(static_cast<int>(index), index == listIndex_);
}

int ListBoxModel::FindString(qint64 start, const QString& text) const {
    // The match is a case-insensitive prefix of the caption; a negative start searches from the
    // first item.
    for (qint64 i = start < 0 ? 0 : start; i < ListCount(); ++i) {
        if (items_[i].ItemCaption.startsWith(text, Qt::CaseInsensitive))
            return static_cast<int>(i);
    }
    return -1;
}

void ListBoxModel::KeyDown(int keyCode) {
    const qint64 rows = visibleRows_;
    if (keyCode >= int(ListKey::LetterA) && keyCode <= int(ListKey::LetterZ)) {
        const QString letter{QChar(keyCode)};
        // A letter looks for the next caption after the selection starting with it, then wraps to
        // the top. With row 4 selected and "B" pressed, rows 5 onwards are searched before rows 0
        // to 4.
        int found = FindString(qint64(listIndex_) + 1, letter);
        if (found < 0)
            found = FindString(0, letter);
        if (found >= 0)
            SetListIndex(found);
        return;
    }
    switch (static_cast<ListKey>(keyCode)) {
    case ListKey::Up:
        // Up from row 0 or Down from the last row gives an index SetListIndex ignores, so the
        // selection stays.
        SetListIndex(qint64(listIndex_) - 1);
        break;
    case ListKey::Down:
        SetListIndex(qint64(listIndex_) + 1);
        break;
    case ListKey::PageUp: {
        // Paging moves a page from the top row, not from the selection, clamped to the first or
        // last row.
        const qint64 target = topIndex_ - rows;
        SetListIndex(target < 0 ? 0 : target);
        break;
    }
    case ListKey::PageDown: {
        const qint64 target = topIndex_ + rows;
        SetListIndex(target > ListCount() - 1 ? ListCount() - 1 : target);
        break;
    }
    case ListKey::Home:
        SetListIndex(0);
        break;
    case ListKey::End:
        SetListIndex(ListCount() - 1);
        break;
    default:
        break;
    }
}

int ListBoxModel::HitTest(double x, double y, double width, double itemHeight) const {
    if (x < 0 || x > width || itemHeight <= 0)
        return -1;
    // k runs to visibleRows_ inclusive, so a partly shown row below the last full one is hit too.
    // A y on the edge between two rows goes to the upper one: with itemHeight 15, y = 30 gives
    // topIndex_ + 1.
    for (int k = 0; k <= visibleRows_; ++k) {
        if (itemHeight * k <= y && y <= itemHeight * (k + 1))
            return static_cast<int>(qMin<qint64>(qint64(topIndex_) + k, INT_MAX));
    }
    return -1;
}

} // namespace lexarion
