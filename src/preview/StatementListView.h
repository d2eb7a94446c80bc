#pragma once
// The statement list's view: one column in report style with a check box on each row. Mouse and
// keys browse it; a double-click on a row's text, or Enter, asks to edit the row
// (rowActivated). The column is as wide as the longest statement, so none is cut: the list
// scrolls sideways instead.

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

    // Makes the column wide enough for every statement (and at least the view's width).
    void fitColumn();

  signals:
    void rowActivated();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QModelIndex rowIndex(int row) const;
};

} // namespace varrowmere
