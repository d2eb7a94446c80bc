#pragma once
// fileList: the queue of Access files to convert. Items are full paths, numbered from 1 in
// conversion order, with a status beside each. Double-click shows an item's details. The user
// removes the selected item (Remove in the window or the context menu, Delete), takes back the
// last removal or clearing (undoRemoval), clears the list, reorders items by dragging one
// to its new place (the item view's own drag and drop), and drops files and folders on it. A file
// added twice (the same file by its canonical path) is listed once; a file that cannot be converted
// (password-protected, not an Access database) is marked as it is added.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <functional>
#include <vector>

namespace varrowmere {

class FileListView : public QTreeWidget {
    Q_OBJECT
  public:
    enum Column { PathColumn = 0, StatusColumn = 1 };
    explicit FileListView(QWidget* parent = nullptr);
    ~FileListView() override;

    // True while the window is busy: removal and clearing are refused then.
    void setBusyTest(std::function<bool()> busy) { busy_ = std::move(busy); }
    // Receives the local paths of a drop, in the order delivered.
    void setDropHandler(std::function<void(const QStringList&)> h) { dropHandler_ = std::move(h); }

    // Shows the details of item i (from 1); called on a double-click.
    void setDetailsHandler(std::function<void(int)> h) { detailsHandler_ = std::move(h); }

    // Looks at a file as it is added: "" when it can be converted, else why not.
    using FileCheck = std::function<QString(const QString& path)>;
    void setFileCheck(FileCheck check) { check_ = std::move(check); }

    // Says what to show beside a file that can be converted, as it is added ("Password
    // needed"); "" for nothing.
    using FileNote = std::function<QString(const QString& path)>;
    void setFileNote(FileNote note) { note_ = std::move(note); }

    // Adds `path` unless the same file is listed already, and marks it when the check refuses
    // it. Returns whether it was added.
    bool addFile(const QString& path);
    // Appends `path` as it is, unchecked.
    void append(const QString& path);
    // The status column of item i (from 1); "" until something is known.
    QString status(int i) const;
    void setStatus(int i, const QString& status, const QString& details = {});
    // Every status back to what was known as the item was added (a refusal or a note).
    void clearStatuses();
    // True when the check refused item i as it was added.
    bool refused(int i) const;
    // Removes the selected item, unless busy. Returns whether an item was removed.
    bool removeSelected();
    int count() const { return topLevelItemCount(); }
    // Item i, from 1. Throws std::out_of_range outside 1..count().
    QString text(int i) const;
    QStringList texts() const;
    // Exact, case-sensitive.
    bool isInList(const QString& text) const;
    // Removes every item, unless busy. Returns false when refused.
    bool clearList();
    // Puts back the items the last removal or clearing took out, where they stood (unless busy
    // or there is nothing to put back). Returns whether something came back.
    bool undoRemoval();
    bool canUndoRemoval() const { return !removals_.empty(); }
    // The status column of item i keeps a refusal found as it was added ("" when none).
    QString refusal(int i) const;
    // Moves the entry at `row` (from 0) with its status to stand before the entry now at
    // `before` (count() for the end). Returns whether it moved.
    bool moveEntry(int row, int before);

  signals:
    // A removal was made or taken back: what undoRemoval can do has changed.
    void removalsChanged();

  public:
    // Event handlers, also driven directly by tests.
    void onDoubleClick();
    void onKeyDown(int key);

  protected:
    // A drag of an entry carries its row and this list's identity, so that only this list
    // moves it; files and folders dragged in carry their URLs.
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    // The drop moves the entry itself, so the drag never removes it afterwards.
    void startDrag(Qt::DropActions supportedActions) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    bool busy() const { return busy_ && busy_(); }
    // The row of this list's own entry that a drag carries, or -1 for any other drag.
    int draggedRow(const QMimeData* data) const;
    // The row before which a drop at `pos` (viewport coordinates) puts an entry.
    int dropRow(const QPoint& pos) const;
    void showRefusal(int i);

    std::function<bool()> busy_;
    std::function<void(const QStringList&)> dropHandler_;
    std::function<void(int)> detailsHandler_;
    // One removal or clearing: the items it took out with the rows they stood at.
    struct RemovedItem {
        int row;
        QTreeWidgetItem* item;
    };
    std::vector<std::vector<RemovedItem>> removals_;
    void keepRemoval(std::vector<RemovedItem> removed);
    FileCheck check_;
    FileNote note_;
    // sameFileKey of every listed entry, with how often it is listed (append() lists as given).
    QHash<QString, int> keys_;
};

// The text by which two entries are the same file: the canonical path of an existing file, else
// the cleaned absolute path.
QString sameFileKey(const QString& path);

// Local paths of a drag's data, or none when it carries no file list.
QStringList droppedPaths(const class QMimeData* data);

} // namespace varrowmere
