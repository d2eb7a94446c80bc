#pragma once
// The statement list's view: one column in report style with a check box on each row. A click
// on a row's text (not on its check box) is reported as rowClicked, the list's Click event.

#include <QPersistentModelIndex>
#include <QTreeView>

namespace varrowmere {

class StatementListView : public QTreeView {
    Q_OBJECT
  public:
    explicit StatementListView(QWidget* parent = nullptr);

    // The selected row numbered from 1, or 0 when no row is selected.
    int selectedRow() const;
    // Marks row `row` (from 1) selected / scrolls it into view; throw std::out_of_range when
    // the list has no such row.
    void selectRow(int row);
    void scrollToRow(int row);

  signals:
    void rowClicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QModelIndex rowIndex(int row) const;
    QPersistentModelIndex pressed_;
    QVariant pressedCheck_;
};

} // namespace varrowmere
