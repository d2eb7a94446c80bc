#pragma once
// The results of a run: a non-modal window with one line per file of the list and its outcome,
// the notes and faults of the selected file, and "Open Folder" / "Open in LibreOffice" for a
// file whose document was written. A window of its own, so that it can stay open beside the
// main window (whose options already fill a screen) while the person opens the documents; the
// next run replaces its contents.

#include "RunResults.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace varrowmere {

class Dialogs;

class ResultsView : public QDialog {
    Q_OBJECT
  public:
    enum Column { FileColumn = 0, OutcomeColumn = 1, DocumentColumn = 2 };
    // Folders and documents are opened through `dialogs`.
    ResultsView(Dialogs& dialogs, QWidget* owner);

    // Shows `results` in place of what was shown, with the first file selected.
    void setResults(RunResults results);
    const RunResults& results() const { return results_; }
    // The selected file (from 0), or -1.
    int selectedFile() const;
    void selectFile(int index);

    // Opens the folder of the selected file's document, or the document in LibreOffice.
    void onOpenFolder();
    void onOpenDocument();
    // Asks where, then writes the run's report (JSON, the batch converter's --report shape).
    void onSaveReport();

    QLabel* summaryLabel;
    QTreeWidget* fileTable;
    QPlainTextEdit* detailsText;
    QPushButton* openFolderButton;
    QPushButton* openDocumentButton;
    QPushButton* saveReportButton;
    QPushButton* closeButton;

  private:
    void showSelected();
    const FileResult* selected() const;

    Dialogs& dialogs_;
    RunResults results_;
};

} // namespace varrowmere
