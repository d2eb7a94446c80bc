#pragma once
// fileList: the queue of Access files to convert. Items are full paths, numbered from 1 in
// conversion order. The user removes the selected item (double-click, Delete), clears the list,
// reorders items by dragging one over its neighbours, and drops files and folders on it.

#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <functional>

namespace varrowmere {

class FileListView : public QTreeWidget {
  public:
    explicit FileListView(QWidget* parent = nullptr);

    // True while the window is busy: removal and clearing are refused then.
    void setBusyTest(std::function<bool()> busy) { busy_ = std::move(busy); }
    // Receives the local paths of a drop, in the order delivered.
    void setDropHandler(std::function<void(const QStringList&)> h) { dropHandler_ = std::move(h); }

    void append(const QString& path);
    int count() const { return topLevelItemCount(); }
    // Item i, from 1. Throws std::out_of_range outside 1..count().
    QString text(int i) const;
    QStringList texts() const;
    // Exact, case-sensitive.
    bool isInList(const QString& text) const;
    // Removes every item, unless busy. Returns false when refused.
    bool clearList();

    // Event handlers, also driven directly by tests.
    void onDoubleClick();
    void onKeyDown(int key);
    void onItemClick(QTreeWidgetItem* item);
    void onMouseDown();
    void onMouseUp();
    // `pos` in viewport coordinates, `screenY` the pointer's distance from the screen's top.
    void onMouseMove(const QPoint& pos, int screenY);

    bool mouseIsDown() const { return mouseIsDown_; }
    QTreeWidgetItem* dragItem() const { return dragItem_; }

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    bool busy() const { return busy_ && busy_(); }
    void removeSelected();

    std::function<bool()> busy_;
    std::function<void(const QStringList&)> dropHandler_;
    bool mouseIsDown_ = false;
    QTreeWidgetItem* dragItem_ = nullptr;
    QTreeWidgetItem* hoverItem_ = nullptr;
};

// Local paths of a drag's data, or none when it carries no file list.
QStringList droppedPaths(const class QMimeData* data);

} // namespace varrowmere
