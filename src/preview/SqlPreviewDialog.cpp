#include "SqlPreviewDialog.h"

#include "Clipboard.h"
#include "EditStatementDialog.h"
#include "FindReplaceDialog.h"
#include "MailLink.h"
#include "StatementListModel.h"
#include "StatementListView.h"
#include "TypeMappingDialog.h"
#include "WindowLook.h"
#include "convert/BaseDocument.h"
#include "convert/PreviewSession.h"
#include "platform/qt/Dialogs.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace varrowmere {

namespace {

struct ButtonPlace {
    int number;
    const char* caption;
    int left, top, width, height;
};

constexpr ButtonPlace ButtonPlaces[] = {
    {5, "< Back", 120, 120, 3720, 405},
    {9, "Skip Table / Do Not Execute SQL", 3960, 120, 3960, 405},
    {1, "Execute SQL", 120, 4040, 7800, 405},
    {3, "Find and Replace", 120, 4550, 3840, 405},
    {2, "Copy SQL To Clipboard", 4080, 4550, 3840, 405},
    {6, "Jump To Error Line", 120, 6900, 3840, 405},
    {4, "Copy Error Message To Clipboard", 4080, 6900, 3840, 405},
    {8, "Email Error Message To Quenlow", 120, 7410, 3840, 405},
    {7, "View Datatype Conversion", 4080, 7410, 3840, 405},
};

const char* const InitialProgressText = "Progress Bar";
const char* const PasteHint =
    "\r\rClick a text area where you normally type and press Ctrl+V to paste the clipboard.";

// The database rejected the statement: its message names the SQLException, in any letter case.
bool isRejectedStatement(std::string description) {
    std::transform(description.begin(), description.end(), description.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return description.find("sqlexception") != std::string::npos;
}

// Text with the spaces at both ends removed (other white space stays).
QString trimSpaces(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == QLatin1Char(' '))
        ++begin;
    while (end > begin && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

SqlPreviewDialog::SqlPreviewDialog(PreviewSession& state, Dialogs& dialogs, ErrorReporter report,
                                   QWidget* owner)
    : QDialog(owner), state_(state), dialogs_(dialogs), report_(std::move(report)),
      pointer_(new WindowPointer(this)), model_(new StatementListModel(state.statements, this)) {
    buildControls();
    findReplace_ = std::make_unique<FindReplaceDialog>(*model_, dialogs_, report_, this);
    editStatement_ = std::make_unique<EditStatementDialog>(*model_, report_, this);
    typeMapping_ = std::make_unique<TypeMappingDialog>(state_.datatypes, report_, this);
}

SqlPreviewDialog::~SqlPreviewDialog() = default;

void SqlPreviewDialog::buildControls() {
    setModal(true);
    setFixedSize(twipsToPixels(8040), twipsToPixels(8430));
    for (const ButtonPlace& place : ButtonPlaces) {
        auto* button = new QPushButton(QString::fromLatin1(place.caption), this);
        placePushButton(button, *pointer_, place.left, place.top, place.width, place.height);
        buttons_[place.number - 1] = button;
    }
    listView1_ = new StatementListView(this);
    placeControl(listView1_, 120, 630, 7800, 3315, TextPoints);
    listView1_->setModel(model_);
    listView1_->setToolTip(QStringLiteral("Click item to edit it. Move | line to right and out of "
                                          "window to reveal full names."));
    frame2_ = new QGroupBox(QStringLiteral("Error:"), this);
    placeControl(frame2_, 120, 5010, 7800, 1785, TextPoints);
    text1_ = new QPlainTextEdit(frame2_);
    placeControl(text1_, 240, 300, 7320, 1290, TextPoints);
    text1_->setReadOnly(true);
    text1_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    progressBar1_ = new QProgressBar(this);
    placeControl(progressBar1_, 120, 7920, 7800, 405, TextPoints);
    progressBar1_->setRange(0, 100);
    progressBar1_->setAlignment(Qt::AlignCenter);
    progressBar1_->setTextVisible(true);

    // Tab order follows the window from top to bottom.
    QWidget* order[] = {buttons_[4], buttons_[8], listView1_, buttons_[0],
                        buttons_[2], buttons_[1], text1_,     buttons_[5],
                        buttons_[3], buttons_[7], buttons_[6]};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    pointer_->showDefaultOver(this);
    pointer_->showDefaultOver(frame2_);
    pointer_->showDefaultOver(listView1_->viewport());

    void (SqlPreviewDialog::*handlers[9])() = {
        &SqlPreviewDialog::PushButton1_Click, &SqlPreviewDialog::PushButton2_Click,
        &SqlPreviewDialog::PushButton3_Click, &SqlPreviewDialog::PushButton4_Click,
        &SqlPreviewDialog::PushButton5_Click, &SqlPreviewDialog::PushButton6_Click,
        &SqlPreviewDialog::PushButton7_Click, &SqlPreviewDialog::PushButton8_Click,
        &SqlPreviewDialog::PushButton9_Click};
    for (int i = 0; i < 9; ++i)
        connect(buttons_[i], &QPushButton::clicked, this,
                [this, h = handlers[i]] { (this->*h)(); });
    connect(listView1_, &StatementListView::rowClicked, this, [this] { ListView1_Click(); });
}

QPushButton* SqlPreviewDialog::pushButton(int number) const {
    if (number < 1 || number > 9)
        throw std::out_of_range("SqlPreviewDialog has PushButton1 to PushButton9");
    return buttons_[number - 1];
}

PreviewDecision SqlPreviewDialog::showModal(StatementRunner& runner) {
    runner_ = &runner;
    decision_ = PreviewDecision::Stop;
    setErrorText(QString());
    setProgress(0, QString::fromLatin1(InitialProgressText));
    pointer_->setCode(WindowPointer::Default);
    Form_Load();
    model_->reload();
    listView1_->scrollToTop();
    exec();
    runner_ = nullptr;
    return decision_;
}

void SqlPreviewDialog::Form_Load() {
    ErrorTrap trap(report_, windowLocation("SqlPreviewDialog", "Form_Load"));
    loadWindowLook(trap, this, *pointer_, QStringLiteral("SQL Preview - ") + applicationTitle());
    trap.step(110, [&] { listView1_->setModel(model_); }); // one column, "SQL Preview"
    trap.step(112, [&] { listView1_->setColumnWidth(0, twipsToPixels(7000)); });
}

void SqlPreviewDialog::reject() {
    // The close box and Escape: the same as "< Back".
    if (running_) return;
    QDialog::reject();
}

void SqlPreviewDialog::done(int result) {
    QDialog::done(result);
    model_->discard();
}

void SqlPreviewDialog::setProgress(double value, const QString& text) {
    progressBar1_->setValue(static_cast<int>(std::lround(value)));
    progressBar1_->setFormat(text);
}

void SqlPreviewDialog::information(const QString& text) {
    dialogs_.information(this, applicationTitle(), text);
}

void SqlPreviewDialog::setErrorText(const QString& text) {
    errorText_ = text;
    text1_->setPlainText(text);
}

void SqlPreviewDialog::PushButton1_Click() {
    if (running_) return; // a second run waits until this one has ended
    running_ = true;
    struct RunEnds {
        bool& running;
        ~RunEnds() { running = false; }
    } runEnds{running_};

    // A rejected statement is captured here instead of being reported.
    bool rejected = false;
    std::string rejection;
    ErrorReporter capture = [&](const std::string& description, const std::string& location,
                                int line) {
        if (isRejectedStatement(description)) {
            rejected = true;
            rejection = description;
        } else if (report_) {
            report_(description, location, line);
        }
    };
    ErrorTrap trap(capture, windowLocation("SqlPreviewDialog", "PushButton1_Click"));
    int r = 0;
    auto showRejection = [&] {
        try {
            ErrorLine = r;
            listView1_->selectRow(r);
            listView1_->scrollToRow(r);
            setErrorText(QString::fromStdString(rejection));
            setProgress(0, QString());
            pointer_->setCode(WindowPointer::Default);
            information(QStringLiteral("Error found."));
        } catch (...) {
            trap.reportCurrent();
        }
    };
    auto run = [&](int line, auto&& body) {
        trap.step(line, body);
        if (rejected) showRejection();
        return !rejected;
    };

    if (trap.test(100, [&] { return model_->count() == 0; })) {
        run(102, [&] { information(QStringLiteral("No SQL to run.")); });
        return;
    }
    if (!run(104, [&] { pointer_->setCode(WindowPointer::Busy); })) return;
    const int rows = model_->count();
    for (r = 1; r <= rows; ++r) {
        if (!run(106, [] { QCoreApplication::processEvents(); })) return;
        if (!run(108, [&] { setProgress(100.0 * r / model_->count(), progressBar1_->format()); }))
            return;
        if (!run(110, [&] {
                progressBar1_->setFormat(QStringLiteral("Please wait.. Processing row: %1 of %2")
                                             .arg(r)
                                             .arg(model_->count()));
            }))
            return;
        if (!run(112, [&] {
                if (!runner_) throw DocumentError("No Base document is open to run SQL in");
                runner_->execute(r);
            }))
            return;
    }
    run(114, [&] { decision_ = PreviewDecision::RunAll; });
    run(118, [&] { setProgress(0, QString()); });
    run(120, [&] { pointer_->setCode(WindowPointer::Default); });
    running_ = false;
    run(122, [&] { done(QDialog::Accepted); });
}

void SqlPreviewDialog::PushButton2_Click() {
    ErrorTrap trap(report_, windowLocation("SqlPreviewDialog", "PushButton2_Click"));
    trap.step(100,
              [&] { listViewToClipboard(*model_, [] { QCoreApplication::processEvents(); }); });
    trap.step(102, [&] {
        information(QStringLiteral("Results have been copied to the clipboard.") +
                    QString::fromLatin1(PasteHint));
    });
}

void SqlPreviewDialog::PushButton3_Click() {
    if (running_) return; // no edits while the statements run
    ErrorTrap trap(report_, windowLocation("SqlPreviewDialog", "PushButton3_Click"));
    trap.step(100, [&] { findReplace_->showModal(); });
}

void SqlPreviewDialog::PushButton4_Click() {
    ErrorTrap trap(report_, windowLocation("SqlPreviewDialog", "PushButton4_Click"));
    if (!trap.test(100, [&] { return !trimSpaces(errorTextValue()).isEmpty(); })) return;
    trap.step(102, [&] { clearClipboard(); });
    trap.step(104, [&] { setClipboardText(errorTextValue(), 0); });
    trap.step(106, [&] {
        information(QStringLiteral("Error message have been copied to the clipboard.") +
                    QString::fromLatin1(PasteHint));
    });
}

void SqlPreviewDialog::PushButton5_Click() {
    if (running_) return; // the window stays open until the run has ended
    ErrorTrap trap(report_, windowLocation("SqlPreviewDialog", "PushButton5_Click"));
    trap.step(100, [&] { done(QDialog::Rejected); });
}

void SqlPreviewDialog::PushButton6_Click() {
    ErrorTrap trap(report_, windowLocation("SqlPreviewDialog", "PushButton6_Click"));
    if (!trap.test(100, [&] { return model_->count() >= 1 && ErrorLine >= 1; })) return;
    trap.step(102, [&] { listView1_->selectRow(ErrorLine); });
    trap.step(104, [&] { listView1_->scrollToRow(ErrorLine); });
}

void SqlPreviewDialog::PushButton7_Click() {
    ErrorTrap trap(report_, windowLocation("SqlPreviewDialog", "PushButton7_Click"));
    trap.step(100, [&] { typeMapping_->showModal(); });
}

void SqlPreviewDialog::PushButton8_Click() {
    ErrorTrap trap(report_, windowLocation("SqlPreviewDialog", "PushButton8_Click"));
    if (!trap.test(100, [&] { return !trimSpaces(errorTextValue()).isEmpty(); })) return;
    QString link;
    trap.step(102, [&] { link = errorMailLink(errorTextValue()); });
    trap.step(104, [&] { dialogs_.openUrl(link); });
}

void SqlPreviewDialog::PushButton9_Click() {
    if (running_) return; // the window stays open until the run has ended
    ErrorTrap trap(report_, windowLocation("SqlPreviewDialog", "PushButton9_Click"));
    trap.step(100, [&] { decision_ = PreviewDecision::SkipTable; });
    trap.step(102, [&] { done(QDialog::Rejected); });
}

void SqlPreviewDialog::ListView1_Click() {
    if (running_) return; // no edits while the statements run
    const int row = listView1_->selectedRow();
    if (row == 0) return;
    try {
        editStatement_->Form_Load();
        editStatement_->ListLine = row;
        editStatement_->text1()->setPlainText(QString::fromStdString(model_->text(row)));
        editStatement_->showModal();
    } catch (...) {
        // The row click has no report of its own.
    }
}

} // namespace varrowmere
