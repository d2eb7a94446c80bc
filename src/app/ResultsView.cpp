/*
 * Shows a finished run in a non-modal dialog. setResults copies the RunResults in, adds one tree
 * row per file in list order and selects the first row. Every change of the current row goes
 * through showSelected, which refills the details pane and enables the two open buttons only for a
 * file with a written document. Row index and file index match because rows are added one per file
 * in order, so selected() maps the current row back into results_. The open and save actions read
 * the selection or results_ and report failures through the Dialogs object.
 */
#include "ResultsView.h"

#include "platform/qt/ApplicationTitle.h"
#include "platform/fs/AtomicFile.h"
#include "platform/qt/Dialogs.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace varrowmere {

namespace {

// Icon for the Outcome column: a file with no outcome yet, and Skipped or Stopped (which reach the
// default case), get the information icon; notes and damage warn, while refusal and failure are
// critical.
QStyle::StandardPixmap outcomeIcon(const FileResult& file) {
    if (!file.outcome) return QStyle::SP_MessageBoxInformation;
    switch (*file.outcome) {
    case FileOutcome::Converted:
        return QStyle::SP_DialogApplyButton;
    case FileOutcome::ConvertedWithNotes:
    case FileOutcome::Damaged:
        return QStyle::SP_MessageBoxWarning;
    case FileOutcome::Refused:
    case FileOutcome::Failed:
        return QStyle::SP_MessageBoxCritical;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

} // namespace

ResultsView::ResultsView(Dialogs& dialogs, QWidget* owner) : QDialog(owner), dialogs_(dialogs) {
    setObjectName(QStringLiteral("resultsView"));
    setWindowTitle(tr("Results – %1").arg(applicationTitle()));
    // Non-modal so it can stay open beside the main window; Close or Escape only rejects, which
    // hides it, so the next setResults reuses the same widgets.
    setModal(false);

    summaryLabel = new QLabel(this);
    summaryLabel->setObjectName(QStringLiteral("resultsSummary"));
    summaryLabel->setWordWrap(true);
    summaryLabel->setTextFormat(Qt::PlainText);
    summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    fileTable = new QTreeWidget(this);
    fileTable->setObjectName(QStringLiteral("resultsFiles"));
    fileTable->setColumnCount(3);
    fileTable->setHeaderLabels({tr("Access file"), tr("Outcome"), tr("Document")});
    fileTable->setRootIsDecorated(false);
    fileTable->setUniformRowHeights(true);
    fileTable->setSelectionMode(QAbstractItemView::SingleSelection);
    fileTable->setTextElideMode(Qt::ElideMiddle);
    fileTable->header()->setStretchLastSection(false);
    fileTable->header()->setSectionResizeMode(FileColumn, QHeaderView::Stretch);
    fileTable->header()->setSectionResizeMode(OutcomeColumn, QHeaderView::ResizeToContents);
    fileTable->header()->setSectionResizeMode(DocumentColumn, QHeaderView::Stretch);

    detailsText = new QPlainTextEdit(this);
    detailsText->setObjectName(QStringLiteral("resultsDetails"));
    detailsText->setReadOnly(true);
    detailsText->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(fileTable);
    split->addWidget(detailsText);
    split->setChildrenCollapsible(false);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);

    auto* buttons = new QDialogButtonBox(this);
    openFolderButton = buttons->addButton(tr("Open &Folder"), QDialogButtonBox::ActionRole);
    openFolderButton->setObjectName(QStringLiteral("openFolderButton"));
    openDocumentButton =
        buttons->addButton(tr("Open in &LibreOffice"), QDialogButtonBox::ActionRole);
    openDocumentButton->setObjectName(QStringLiteral("openDocumentButton"));
    saveReportButton = buttons->addButton(tr("Save &Report…"), QDialogButtonBox::ActionRole);
    saveReportButton->setObjectName(QStringLiteral("saveReportButton"));
    closeButton = buttons->addButton(QDialogButtonBox::Close);
    // No button is auto-default, so pressing Enter in the dialog does not fire Open Folder or
    // another action button; activating a row is handled by itemActivated instead.
    for (QPushButton* button : {openFolderButton, openDocumentButton, saveReportButton, closeButton})
        button->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(openFolderButton, &QPushButton::clicked, this, [this] { onOpenFolder(); });
    connect(openDocumentButton, &QPushButton::clicked, this, [this] { onOpenDocument(); });
    connect(saveReportButton, &QPushButton::clicked, this, [this] { onSaveReport(); });
    connect(fileTable, &QTreeWidget::currentItemChanged, this, [this] { showSelected(); });
    // Activating a row, for example by double-click, opens its document, but only for a file whose
    // document was written.
    connect(fileTable, &QTreeWidget::itemActivated, this, [this] {
        if (selected() && !selected()->document.isEmpty()) onOpenDocument();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summaryLabel);
    layout->addWidget(split, 1);
    layout->addWidget(buttons);
    const QFontMetrics metrics(font());
    // Sizes follow the font: with an average character width of 7 and a line spacing of 17 pixels,
    // the minimum is 350 × 272 and the first size is 770 × 612.
    setMinimumSize(metrics.averageCharWidth() * 50, metrics.lineSpacing() * 16);
    resize(metrics.averageCharWidth() * 110, metrics.lineSpacing() * 36);
    // With no results yet, this leaves the details empty and both open buttons disabled.
    showSelected();
}

void ResultsView::setResults(RunResults results) {
    results_ = std::move(results);
    summaryLabel->setText(runSummaryText(results_));
    // clear() deletes the old rows; results_ is already replaced, so any showSelected triggered
    // meanwhile checks indexes against the new file list.
    fileTable->clear();
    for (const FileResult& file : results_.files) {
        auto* item = new QTreeWidgetItem(fileTable);
        item->setText(FileColumn, QFileInfo(file.source).fileName());
        item->setToolTip(FileColumn, file.source);
        item->setText(OutcomeColumn, file.outcome ? outcomeText(*file.outcome) : QString());
        item->setIcon(OutcomeColumn, style()->standardIcon(outcomeIcon(file)));
        item->setToolTip(OutcomeColumn, statusDetailsText(file));
        item->setText(DocumentColumn, QFileInfo(file.document).fileName());
        item->setToolTip(DocumentColumn, file.document);
    }
    // selectFile(0) triggers showSelected through currentItemChanged; the explicit call also
    // covers an empty run, where the current item stays null and may not signal a change.
    selectFile(results_.files.empty() ? -1 : 0);
    showSelected();
}

int ResultsView::selectedFile() const {
    QTreeWidgetItem* item = fileTable->currentItem();
    // The top-level position of the row, which equals the index in results_.files because
    // setResults adds exactly one row per file, in order.
    return item ? fileTable->indexOfTopLevelItem(item) : -1;
}

void ResultsView::selectFile(int index) {
    // An index out of range, such as -1, gives a null item, which clears the current row.
    QTreeWidgetItem* item = fileTable->topLevelItem(index);
    fileTable->setCurrentItem(item);
    if (item) item->setSelected(true);
}

const FileResult* ResultsView::selected() const {
    const int index = selectedFile();
    // Bounds-checked so that a stale or missing row yields null instead of reading past the file
    // list.
    if (index < 0 || index >= static_cast<int>(results_.files.size())) return nullptr;
    return &results_.files[static_cast<size_t>(index)];
}

void ResultsView::showSelected() {
    const FileResult* file = selected();
    detailsText->setPlainText(file ? fileDetailsText(*file) : QString());
    const bool written = file && !file->document.isEmpty();
    openFolderButton->setEnabled(written);
    openDocumentButton->setEnabled(written);
}

void ResultsView::onOpenFolder() {
    const FileResult* file = selected();
    if (!file || file->document.isEmpty()) return;
    // The folder holding the document: for /home/u/out/Sales.odb this opens /home/u/out as a file
    // URL.
    const QString folder = QFileInfo(file->document).absolutePath();
    if (!dialogs_.openUrl(QUrl::fromLocalFile(folder).toString()))
        dialogs_.warning(this, applicationTitle(),
                         tr("The folder %1 could not be opened.").arg(folder));
}

void ResultsView::onOpenDocument() {
    const FileResult* file = selected();
    if (!file || file->document.isEmpty()) return;
    // The document may have been moved or deleted since the run, so its existence is checked
    // before openDocument is tried, giving a specific message for that case.
    if (!QFileInfo::exists(file->document)) {
        dialogs_.warning(this, applicationTitle(),
                         tr("The document %1 is no longer there.").arg(file->document));
        return;
    }
    if (!dialogs_.openDocument(file->document))
        dialogs_.warning(this, applicationTitle(),
                         tr("No LibreOffice with a window was found to open %1. Install "
                            "LibreOffice Base (Debian package libreoffice-base), or open the "
                            "document on a computer that has it.")
                             .arg(file->document));
}

void ResultsView::onSaveReport() {
    const QString path = dialogs_.saveFileName(this, tr("Save Report"),
                                               QStringLiteral("varrowmere-report.json"),
                                               tr("JSON report (*.json)"));
    // No path chosen, so nothing is written.
    if (path.isEmpty()) return;
    const std::string error =
        fs::writeFileAtomically(path.toStdString(), runReportJson(results_));
    // writeFileAtomically returns an error text that is empty on success; only a non-empty one is
    // reported, together with the chosen path.
    if (!error.empty())
        dialogs_.warning(this, applicationTitle(),
                         tr("The report could not be saved to %1: %2")
                             .arg(path, QString::fromStdString(error)));
}

} // namespace varrowmere
