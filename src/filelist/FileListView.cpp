#include "FileListView.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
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
constexpr int RefusalRole = Qt::UserRole + 1; // why the check refused the item as it was added
constexpr int NoteRole = Qt::UserRole + 2;    // the note shown as it was added

// Moves everything shown of one item to the other and back: the path and its status go together.
void swapEntries(QTreeWidgetItem* a, QTreeWidgetItem* b) {
    for (int column : {FileListView::PathColumn, FileListView::StatusColumn})
        for (int role :
             {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::DecorationRole), RefusalRole,
              NoteRole}) {
            const QVariant held = a->data(column, role);
            a->setData(column, role, b->data(column, role));
            b->setData(column, role, held);
        }
}
} // namespace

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
    setDragEnabled(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    viewport()->setMouseTracking(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(PathColumn, QHeaderView::Stretch);
    header()->setSectionResizeMode(StatusColumn, QHeaderView::Interactive);
    // Wide enough for the longest status in the language shown, with its icon.
    const int refusalWidth = fontMetrics().horizontalAdvance(tr("Will not convert")) +
                             style()->pixelMetric(QStyle::PM_SmallIconSize) * 2 + 16;
    header()->resizeSection(StatusColumn,
                            std::max(fontMetrics().averageCharWidth() * 24, refusalWidth));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setContextMenuPolicy(Qt::DefaultContextMenu);
}

FileListView::~FileListView() {
    for (const auto& removal : removals_)
        for (const RemovedItem& gone : removal)
            delete gone.item;
}

void FileListView::append(const QString& path) {
    auto* item = new QTreeWidgetItem(this);
    item->setText(PathColumn, path);
    item->setToolTip(PathColumn, path);
    ++keys_[sameFileKey(path)];
}

bool FileListView::addFile(const QString& path) {
    if (keys_.contains(sameFileKey(path))) return false;
    append(path);
    const QString refusal = check_ ? check_(path) : QString();
    if (!refusal.isEmpty()) {
        topLevelItem(count() - 1)->setData(StatusColumn, RefusalRole, refusal);
        showRefusal(count());
    } else if (const QString note = note_ ? note_(path) : QString(); !note.isEmpty()) {
        topLevelItem(count() - 1)->setData(StatusColumn, NoteRole, note);
        setStatus(count(), note);
    }
    return true;
}

void FileListView::showRefusal(int i) {
    QTreeWidgetItem* item = topLevelItem(i - 1);
    setStatus(i, tr("Will not convert"), item->data(StatusColumn, RefusalRole).toString());
    item->setIcon(StatusColumn, style()->standardIcon(QStyle::SP_MessageBoxWarning));
}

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

void FileListView::setStatus(int i, const QString& status, const QString& details) {
    text(i); // range check
    QTreeWidgetItem* item = topLevelItem(i - 1);
    item->setText(StatusColumn, status);
    item->setToolTip(StatusColumn, details.isEmpty() ? status : details);
    item->setToolTip(PathColumn, details.isEmpty()
                                     ? item->text(PathColumn)
                                     : item->text(PathColumn) + QLatin1Char('\n') + details);
}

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

bool FileListView::isInList(const QString& text) const {
    for (int i = 0; i < count(); ++i)
        if (topLevelItem(i)->text(0) == text) return true;
    return false;
}

bool FileListView::clearList() {
    if (busy()) return false;
    dragItem_ = nullptr;
    hoverItem_ = nullptr;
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
    if (selected == dragItem_) dragItem_ = nullptr;
    const QString key = sameFileKey(selected->text(PathColumn));
    if (--keys_[key] <= 0) keys_.remove(key);
    const int row = indexOfTopLevelItem(selected);
    keepRemoval({{row, takeTopLevelItem(row)}});
    return true;
}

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
        insertTopLevelItem(std::min(entry.row, count()), entry.item);
        ++keys_[sameFileKey(entry.item->text(PathColumn))];
    }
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
    if (QTreeWidgetItem* item = itemAt(viewport()->mapFromGlobal(event->globalPos()))) {
        setCurrentItem(item);
        item->setSelected(true);
    }
    QMenu menu(this);
    QAction* details = menu.addAction(tr("&Details…"), this, [this] { onDoubleClick(); });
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

void FileListView::onItemClick(QTreeWidgetItem* item) {
    setCursor(Qt::ClosedHandCursor); // an item is held until the button is released
    dragItem_ = item;
}

void FileListView::onMouseDown() {
    mouseIsDown_ = true;
}

void FileListView::onMouseUp() {
    mouseIsDown_ = false;
    unsetCursor();
}

void FileListView::onMouseMove(const QPoint& pos, int screenY) {
    if (!mouseIsDown_) return;
    hoverItem_ = itemAt(pos);
    if (hoverItem_ && dragItem_ && hoverItem_->text(0) != dragItem_->text(0)) {
        swapEntries(dragItem_, hoverItem_);
        setCurrentItem(hoverItem_);
        hoverItem_->setSelected(true);
        dragItem_ = hoverItem_;
        const int index = indexOfTopLevelItem(hoverItem_) + 1;
        if (screenY < 305 && index >= 2)
            scrollToItem(topLevelItem(index - 2));
        else if (screenY >= 365 && index + 1 <= count())
            scrollToItem(topLevelItem(index));
    }
    hoverItem_ = nullptr;
}

void FileListView::mousePressEvent(QMouseEvent* event) {
    // A press below the last item keeps the selection.
    if (itemAt(event->position().toPoint()))
        QTreeWidget::mousePressEvent(event);
    else
        setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton) return;
    onMouseDown();
    if (QTreeWidgetItem* item = itemAt(event->position().toPoint())) onItemClick(item);
}

void FileListView::mouseMoveEvent(QMouseEvent* event) {
    // The item view's own drag selection is replaced by the swap rule.
    onMouseMove(event->position().toPoint(), event->globalPosition().toPoint().y());
    if (!mouseIsDown_) QTreeWidget::mouseMoveEvent(event);
}

void FileListView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeWidget::mouseReleaseEvent(event);
    onMouseUp();
}

void FileListView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (itemAt(event->position().toPoint())) onDoubleClick();
}

void FileListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete)
        onKeyDown(event->key());
    else
        QTreeWidget::keyPressEvent(event);
}

QStringList droppedPaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

void FileListView::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedPaths(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void FileListView::dragMoveEvent(QDragMoveEvent* event) {
    if (droppedPaths(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void FileListView::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedPaths(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (dropHandler_) dropHandler_(paths);
}

} // namespace varrowmere
