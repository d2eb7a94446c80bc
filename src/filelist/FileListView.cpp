/*
 * A two-column tree widget holds the conversion queue: path in column 0, status in column 1,
 * numbered from 1 by the public methods and from 0 inside. keys_ counts every listed file by
 * sameFileKey so that addFile can skip duplicates. A refusal or note is kept in an item data role,
 * so clearStatuses can restore it after setStatus overwrites the text. Removed items are taken out
 * of the tree but kept, up to 20 removals, for undoRemoval; the list deletes them itself. An
 * entry's drag carries its row tagged with process and list identity, while drops of local files
 * go to the drop handler.
 */
#include "FileListView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QUrl>
#include <algorithm>
#include <stdexcept>

namespace varrowmere {

namespace {
// What a drag of one of the list's own entries carries.
constexpr const char* EntryType = "application/x-varrowmere-file-entry";
constexpr int RefusalRole = Qt::UserRole + 1; // why the check refused the item as it was added
constexpr int NoteRole = Qt::UserRole + 2;    // the note shown as it was added

} // namespace

// canonicalFilePath is empty for a missing file, so such a path falls back to its cleaned absolute
// form: "C:/a/../b.mdb" gives "C:/b.mdb".
QString sameFileKey(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

FileListView::FileListView(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(2);
    setHeaderLabels({tr("Access file"), tr("Status")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setTextElideMode(Qt::ElideMiddle); // a long path keeps its start and its file name
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Entries move within the list; files and folders come in from outside.
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDragDropOverwriteMode(false);
    setDropIndicatorShown(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(PathColumn, QHeaderView::Stretch);
    header()->setSectionResizeMode(StatusColumn, QHeaderView::Interactive);
    // Wide enough for the longest status in the language shown, with its icon.
    const int refusalWidth = fontMetrics().horizontalAdvance(tr("Will not convert")) +
                             style()->pixelMetric(QStyle::PM_SmallIconSize) * 2 + 16;
    // The larger of 24 average characters and the refusal text plus two icon widths and 16 pixels:
    // 7*24=168 against 100+2*16+16=148 gives 168.
    header()->resizeSection(StatusColumn,
                            std::max(fontMetrics().averageCharWidth() * 24, refusalWidth));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

// Items kept for undo are out of the tree, so the tree's own cleanup never reaches them; they are
// freed here.
FileListView::~FileListView() {
    for (const auto& removal : removals_)
        for (const RemovedItem& gone : removal)
            delete gone.item;
}

void FileListView::append(const QString& path) {
    auto* item = new QTreeWidgetItem(this);
    // An entry is dropped between others, never into one.
    item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
    item->setText(PathColumn, path);
    item->setToolTip(PathColumn, path);
    // Counted even when the key is present already, because append does not check; removeSelected
    // decrements, so the key stays while a twin remains listed.
    ++keys_[sameFileKey(path)];
}

bool FileListView::addFile(const QString& path) {
    // A duplicate by sameFileKey is neither appended nor checked: "C:/x.mdb" and "C:/y/../x.mdb"
    // count as one file.
    if (keys_.contains(sameFileKey(path))) return false;
    append(path);
    // The check runs after append, so a refused file is still listed; a refusal wins, and the note
    // is then never asked for.
    const QString refusal = check_ ? check_(path) : QString();
    if (!refusal.isEmpty()) {
        // Kept in a role as well as shown, so refused() and clearStatuses still know it after
        // setStatus replaces the text.
        topLevelItem(count() - 1)->setData(StatusColumn, RefusalRole, refusal);
        // count() is the number, from 1, of the item just appended.
        showRefusal(count());
    } else if (const QString note = note_ ? note_(path) : QString(); !note.isEmpty()) {
        topLevelItem(count() - 1)->setData(StatusColumn, NoteRole, note);
        setStatus(count(), note);
    }
    return true;
}

// Shows the fixed phrase with a warning icon; the stored reason reaches both tooltips as
// setStatus's details.
void FileListView::showRefusal(int i) {
    QTreeWidgetItem* item = topLevelItem(i - 1);
    setStatus(i, tr("Will not convert"), item->data(StatusColumn, RefusalRole).toString());
    item->setIcon(StatusColumn, style()->standardIcon(QStyle::SP_MessageBoxWarning));
}

// Refused items get their refusal back; the others get their stored note, or "" when none was
// stored.
void FileListView::clearStatuses() {
    for (int i = 1; i <= count(); ++i) {
        if (refused(i))
            showRefusal(i);
        else
            setStatus(i, topLevelItem(i - 1)->data(StatusColumn, NoteRole).toString());
    }
}

QString FileListView::status(int i) const {
    text(i); // range check
    return topLevelItem(i - 1)->text(StatusColumn);
}

// Without details the tooltips show the status and the path alone; with details the status tooltip
// shows them and the path tooltip shows the path, a line break, then them.
void FileListView::setStatus(int i, const QString& status, const QString& details) {
    text(i); // range check
    QTreeWidgetItem* item = topLevelItem(i - 1);
    item->setText(StatusColumn, status);
    item->setToolTip(StatusColumn, details.isEmpty() ? status : details);
    item->setToolTip(PathColumn, details.isEmpty()
                                     ? item->text(PathColumn)
                                     : item->text(PathColumn) + QLatin1Char('\n') + details);
}

// Reads the stored role, so a status written later never changes the answer.
bool FileListView::refused(int i) const {
    text(i); // range check
    return !topLevelItem(i - 1)->data(StatusColumn, RefusalRole).toString().isEmpty();
}

QString FileListView::text(int i) const {
    if (i < 1 || i > count())
        throw std::out_of_range("Index out of bounds: file list item " + std::to_string(i));
    return topLevelItem(i - 1)->text(PathColumn);
}

QStringList FileListView::texts() const {
    QStringList result;
    for (int i = 0; i < count(); ++i)
        result << topLevelItem(i)->text(0);
    return result;
}

// Compares the shown text exactly, unlike addFile's sameFileKey test: "c:/A.mdb" and "C:/a.mdb"
// differ here.
bool FileListView::isInList(const QString& text) const {
    for (int i = 0; i < count(); ++i)
        if (topLevelItem(i)->text(0) == text) return true;
    return false;
}

// Items are always taken from row 0 while `row` counts up, so they record their rows 0, 1, 2 in
// order; an empty list returns true but records no removal.
bool FileListView::clearList() {
    if (busy()) return false;
    std::vector<RemovedItem> removed;
    for (int row = 0; count() > 0; ++row)
        removed.push_back({row, takeTopLevelItem(0)});
    keys_.clear();
    if (!removed.empty()) keepRemoval(std::move(removed));
    return true;
}

bool FileListView::removeSelected() {
    if (busy() || count() == 0) return false;
    QTreeWidgetItem* selected = currentItem();
    if (!selected || !selected->isSelected()) return false; // nothing chosen: nothing to remove
    // Decremented rather than removed, as append may have listed the same file more than once.
    const QString key = sameFileKey(selected->text(PathColumn));
    if (--keys_[key] <= 0) keys_.remove(key);
    const int row = indexOfTopLevelItem(selected);
    keepRemoval({{row, takeTopLevelItem(row)}});
    return true;
}

// Once a 21st removal is pushed, the oldest is dropped and its items deleted, since nothing can
// put them back.
void FileListView::keepRemoval(std::vector<RemovedItem> removed) {
    constexpr size_t Kept = 20; // removals that can be taken back
    removals_.push_back(std::move(removed));
    if (removals_.size() > Kept) {
        for (const RemovedItem& gone : removals_.front())
            delete gone.item;
        removals_.erase(removals_.begin());
    }
    emit removalsChanged();
}

bool FileListView::undoRemoval() {
    if (busy() || removals_.empty()) return false;
    std::vector<RemovedItem> back = std::move(removals_.back());
    removals_.pop_back();
    for (const RemovedItem& entry : back) {
        // std::min guards rows past the end of a list that has since shrunk; a clearing's rising
        // rows rebuild the list in order. Keys are counted again without a duplicate test.
        insertTopLevelItem(std::min(entry.row, count()), entry.item);
        ++keys_[sameFileKey(entry.item->text(PathColumn))];
    }
    // Only a single restored item is selected; a restored clearing leaves the selection as it was.
    if (back.size() == 1) {
        setCurrentItem(back.front().item);
        back.front().item->setSelected(true);
    }
    emit removalsChanged();
    return true;
}

QString FileListView::refusal(int i) const {
    text(i); // range check
    return topLevelItem(i - 1)->data(StatusColumn, RefusalRole).toString();
}

void FileListView::contextMenuEvent(QContextMenuEvent* event) {
    // A right-click on an item makes it current and selected first, so Details and Remove act on
    // the item clicked; on empty space the selection stays.
    if (QTreeWidgetItem* item = itemAt(viewport()->mapFromGlobal(event->globalPos()))) {
        setCurrentItem(item);
        item->setSelected(true);
    }
    QMenu menu(this);
    QAction* details = menu.addAction(tr("&Details…"), this, [this] { onDoubleClick(); });
    // Details stays available while busy; the changing actions are disabled then, and their slots
    // test busy() again.
    details->setEnabled(currentItem() && currentItem()->isSelected());
    QAction* remove = menu.addAction(tr("&Remove from list"), this, [this] { removeSelected(); });
    remove->setEnabled(!busy() && currentItem() && currentItem()->isSelected());
    QAction* clearAll = menu.addAction(tr("&Clear list"), this, [this] { clearList(); });
    clearAll->setEnabled(!busy() && count() > 0);
    QAction* undo = menu.addAction(tr("&Undo Removal"), this, [this] { undoRemoval(); });
    undo->setEnabled(!busy() && canUndoRemoval());
    menu.exec(event->globalPos());
}

void FileListView::onDoubleClick() {
    QTreeWidgetItem* item = currentItem();
    if (item && item->isSelected() && detailsHandler_)
        detailsHandler_(indexOfTopLevelItem(item) + 1);
}

void FileListView::onKeyDown(int key) {
    if (key == Qt::Key_Delete) removeSelected();
}

// Focus is still taken on empty space, so a following Delete reaches keyPressEvent.
void FileListView::mousePressEvent(QMouseEvent* event) {
    // A press below the last item keeps the selection.
    if (itemAt(event->position().toPoint()))
        QTreeWidget::mousePressEvent(event);
    else
        setFocus(Qt::MouseFocusReason);
}

// The base handler is never called; a double-click on empty space does nothing.
void FileListView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (itemAt(event->position().toPoint())) onDoubleClick();
}

// Delete goes through onKeyDown, the same path tests drive; other keys keep the tree's own
// handling.
void FileListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete)
        onKeyDown(event->key());
    else
        QTreeWidget::keyPressEvent(event);
}

// URLs that are not local files are skipped; null data or data without URLs gives an empty list.
QStringList droppedPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

QStringList FileListView::mimeTypes() const {
    return {QLatin1String(EntryType), QStringLiteral("text/uri-list")};
}

// "<process>:<list>:<row>"
QMimeData* FileListView::mimeData(const QList<QTreeWidgetItem*>& items) const {
    // Only single-item drags are encoded: row 3 in process 4242 reads "4242:<list address>:3".
    if (items.size() != 1) return nullptr;
    auto* data = new QMimeData;
    data->setData(QLatin1String(EntryType),
                  QByteArray::number(QCoreApplication::applicationPid()) + ':' +
                      QByteArray::number(quintptr(this)) + ':' +
                      QByteArray::number(indexOfTopLevelItem(items.front())));
    return data;
}

int FileListView::draggedRow(const QMimeData* data) const {
    if (!data || !data->hasFormat(QLatin1String(EntryType))) return -1;
    const QList<QByteArray> parts = data->data(QLatin1String(EntryType)).split(':');
    // A drag from another process or from another FileListView fails here and is handled as a
    // non-entry drag, so it never moves rows in this list.
    if (parts.size() != 3 || parts[0].toLongLong() != QCoreApplication::applicationPid() ||
        parts[1].toULongLong() != quintptr(this))
        return -1;
    bool ok = false;
    const int row = parts[2].toInt(&ok);
    // A row no longer present, such as 5 in a list of 4, gives -1.
    return ok && row >= 0 && row < count() ? row : -1;
}

int FileListView::dropRow(const QPoint& pos) const {
    QTreeWidgetItem* item = itemAt(pos);
    if (!item) return count(); // below the last entry
    const int row = indexOfTopLevelItem(item);
    // Below an item's vertical centre means after it: for row 2 spanning y 40..60, y 55 gives 3
    // and y 45 gives 2.
    return pos.y() > visualItemRect(item).center().y() ? row + 1 : row;
}

bool FileListView::moveEntry(int row, int before) {
    if (row < 0 || row >= count() || before < 0 || before > count()) return false;
    // Taking the item out moves later rows up one, so a later `before` is lowered: row 1 before 4
    // lands at 3, while row 1 before 2 gives 1, no move.
    const int target = before > row ? before - 1 : before;
    if (target == row) return false;
    // The item carries both columns, so its status and stored roles move with it and keys_ need no
    // change.
    QTreeWidgetItem* item = takeTopLevelItem(row);
    insertTopLevelItem(target, item);
    setCurrentItem(item);
    item->setSelected(true);
    return true;
}

// Builds the drag from the current item alone and offers only MoveAction; the base implementation
// is never called.
void FileListView::startDrag(Qt::DropActions) {
    QTreeWidgetItem* item = currentItem();
    if (!item || !item->isSelected()) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData({item}));
    drag->exec(Qt::MoveAction);
}

// An ignored enter refuses the drag, so no move or drop events follow for it.
void FileListView::dragEnterEvent(QDragEnterEvent* event) {
    if (draggedRow(event->mimeData()) >= 0 || !droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void FileListView::dragMoveEvent(QDragMoveEvent* event) {
    if (draggedRow(event->mimeData()) >= 0) {
        QTreeWidget::dragMoveEvent(event); // shows where the entry would go
        event->setDropAction(Qt::MoveAction);
        // Accepted after the base handler runs, whatever it decided about the spot under the
        // cursor.
        event->accept();
    } else if (!droppedPaths(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void FileListView::dropEvent(QDropEvent* event) {
    if (const int row = draggedRow(event->mimeData()); row >= 0) {
        moveEntry(row, dropRow(event->position().toPoint()));
        event->setDropAction(Qt::MoveAction);
        event->accept();
        // The base dropEvent is skipped for entry moves, so auto-scroll, the drag state and the
        // drop indicator are reset here.
        stopAutoScroll();
        setState(NoState);
        viewport()->update();
        return;
    }
    const QStringList paths = droppedPaths(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The list adds nothing itself; with no handler set, the drop is accepted and has no effect.
    if (dropHandler_) dropHandler_(paths);
}

} // namespace varrowmere
