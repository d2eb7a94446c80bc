#pragma once
// Shows the statement list of the work state as one column, with a check box per row (ticked
// rows are the ones "Copy SQL" copies). Edits made through it reach the list, so they are what
// Execute SQL runs. Rows that have already run in the document show greyed.

#include "convert/values/PreviewSession.h"

#include <QAbstractListModel>
#include <set>
#include <string>

class QFontMetrics;

namespace varrowmere {

class StatementListModel : public QAbstractListModel {
    Q_OBJECT
  public:
    explicit StatementListModel(StatementList& list, QObject* parent = nullptr);

    // Shows the list as it stands now (the driver fills it while no view is watching).
    void reload();
    // Removes every row: the window that shows the list has closed.
    void discard();

    // Rows numbered from 1; throw std::out_of_range outside 1..count().
    int count() const { return list_.count(); }
    const std::string& text(int row) const { return list_.text(row); }
    void setText(int row, std::string text);
    bool checked(int row) const { return list_.checked(row); }
    void setChecked(int row, bool on);
    // True when the row has run in the document. Not to be asked while Execute SQL runs.
    bool ran(int row) const { return list_.executed(row); }
    // Shows rows 1..lastRow as run (greyed), the rest as waiting.
    void showRanThrough(int lastRow);
    // True when the row's text was changed in this window (it shows marked).
    bool edited(int row) const { return edited_.count(row) > 0; }
    // The width in pixels, in `metrics`, that shows the longest statement whole.
    int widestText(const QFontMetrics& metrics) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    QString shownText(int row) const;
    StatementList& list_;
    int ranThrough_ = 0;
    std::set<int> edited_;
};

} // namespace varrowmere
