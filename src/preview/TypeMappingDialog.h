#pragma once
// Datatypes Conversion: for every field read so far, its table, its Access datatype and the
// datatype of the new Base table. Shows the datatype list and changes nothing; the rows stay in
// the list when the window closes, until the driver clears it.

#include <QDialog>

class QPushButton;
class QTreeView;

namespace varrowmere {

class DatatypeList;
class DatatypeListModel;

class TypeMappingDialog : public QDialog {
    Q_OBJECT
  public:
    TypeMappingDialog(const DatatypeList& list, QWidget* owner);

    // Loads the window with the list as it stands and shows it modally.
    void showModal();

    void onBack();

    QTreeView* typeList() const { return typeList_; }
    QPushButton* backButton() const { return backButton_; }

  private:
    void load();
    DatatypeListModel* model_;
    QPushButton* backButton_;
    QTreeView* typeList_;
};

} // namespace varrowmere
