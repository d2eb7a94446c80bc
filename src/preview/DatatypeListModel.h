#pragma once
// Shows the datatype list of the work state in four columns: the Access table, the field, the
// field's Access datatype and the datatype of the new Base table.

#include "convert/values/PreviewSession.h"

#include <QAbstractTableModel>

namespace varrowmere {

class DatatypeListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit DatatypeListModel(const DatatypeList& list, QObject* parent = nullptr);

    // Shows the list as it stands now (the driver fills it while no view is watching).
    void reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    const DatatypeList& list_;
};

} // namespace varrowmere
