#pragma once
// Datatypes Conversion: for every field read so far, its table, its Access datatype and the
// datatype of the new Base table. Shows the datatype list and changes nothing; the rows stay in
// the list when the window closes, until the driver clears it.

#include "WindowPointer.h"
#include "convert/ErrorTrap.h"

#include <QDialog>

class QPushButton;
class QTreeView;

namespace varrowmere {

class DatatypeList;
class DatatypeListModel;

class TypeMappingDialog : public QDialog {
    Q_OBJECT
  public:
    TypeMappingDialog(const DatatypeList& list, ErrorReporter report, QWidget* owner);

    // Loads the window with the list as it stands and shows it modally.
    void showModal();

    void Form_Load();
    void PushButton5_Click(); // "< Back"

    QTreeView* listView() const { return listView1_; }
    QPushButton* pushButton5() const { return pushButton5_; }
    WindowPointer& pointer() { return *pointer_; }

  private:
    ErrorReporter report_;
    WindowPointer* pointer_;
    DatatypeListModel* model_;
    QPushButton* pushButton5_;
    QTreeView* listView1_;
};

} // namespace varrowmere
