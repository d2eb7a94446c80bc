/*
 * Find and Replace over the statement list, whose rows are numbered from 1 to count(). The typed
 * text is matched literally through a regular expression. matchRow_, matchStart_ and matchLength_
 * remember the last match, and a zero matchRow_ means there is none to go on from, so the next
 * search starts at the view's selected row. find walks the rows in a circle. onReplace changes the
 * remembered match only if it still sits at the same place and then searches on. onReplaceAll
 * rewrites every row that has not run and clears the remembered match.
 */
#include "FindReplaceDialog.h"

#include "StatementListModel.h"
#include "StatementListView.h"
#include "WindowLook.h"
#include "platform/qt/RememberedSize.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace varrowmere {

FindReplaceDialog::FindReplaceDialog(StatementListModel& list, StatementListView* view,
                                     QWidget* owner)
    : QDialog(owner), list_(list), view_(view), findEdit_(new QLineEdit(this)),
      replaceEdit_(new QLineEdit(this)), matchCase_(new QCheckBox(tr("Match &case"), this)),
      wholeWord_(new QCheckBox(tr("&Whole words only"), this)),
      findNextButton_(makePushButton(tr("Find &Next"), this)),
      findPreviousButton_(makePushButton(tr("Find &Previous"), this)),
      replaceButton_(makePushButton(tr("&Replace"), this)),
      replaceAllButton_(makePushButton(tr("Replace &All"), this)),
      cancelButton_(makePushButton(tr("Close"), this)), status_(new QLabel(this)) {
    setModal(true);
    setObjectName(QStringLiteral("findReplace"));
    auto* findLabel = new QLabel(tr("&Find:"), this);
    auto* replaceLabel = new QLabel(tr("Replace &with:"), this);
    findLabel->setBuddy(findEdit_);
    replaceLabel->setBuddy(replaceEdit_);
    // Wide enough for about 30 average characters.
    findEdit_->setMinimumWidth(findEdit_->fontMetrics().averageCharWidth() * 30);
    findNextButton_->setDefault(true);
    status_->setObjectName(QStringLiteral("findStatus"));
    status_->setWordWrap(true);

    auto* fields = new QGridLayout;
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(findEdit_, 0, 1);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(replaceEdit_, 1, 1);
    fields->addWidget(matchCase_, 2, 1);
    fields->addWidget(wholeWord_, 3, 1);
    fields->setColumnStretch(1, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b :
         {findNextButton_, findPreviousButton_, replaceButton_, replaceAllButton_, cancelButton_})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addLayout(fields, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row, 1);
    layout->addWidget(status_);

    connect(findNextButton_, &QPushButton::clicked, this, [this] { onFindNext(); });
    connect(findPreviousButton_, &QPushButton::clicked, this, [this] { onFindPrevious(); });
    connect(replaceButton_, &QPushButton::clicked, this, [this] { onReplace(); });
    connect(replaceAllButton_, &QPushButton::clicked, this, [this] { onReplaceAll(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { onCancel(); });
    // A changed search starts from the list's selection again.
    for (QLineEdit* edit : {findEdit_})
        connect(edit, &QLineEdit::textEdited, this, [this] { matchRow_ = 0; });
}

void FindReplaceDialog::showModal() {
    loadWindowLook(this, tr("Find and Replace – %1").arg(applicationTitle()));
    setStatus(QString());
    matchRow_ = 0;
    findEdit_->setFocus();
    findEdit_->selectAll();
    placeAtRememberedSize(*this);
    exec();
}

void FindReplaceDialog::onCancel() {
    done(QDialog::Rejected);
}

void FindReplaceDialog::setStatus(const QString& text) {
    status_->setText(text);
}

QRegularExpression FindReplaceDialog::pattern() const {
    // Escaping makes every typed character literal: "a.b" matches only "a.b", never "axb".
    QString text = QRegularExpression::escape(findEdit_->text());
    // With the Unicode option, \b is a boundary between Unicode word and non-word characters.
    if (wholeWord_->isChecked()) text = QStringLiteral("\\b") + text + QStringLiteral("\\b");
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!matchCase_->isChecked()) options |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(text, options);
}

bool FindReplaceDialog::find(bool forward) {
    const int rows = list_.count();
    // An empty find text or an empty list selects nothing and leaves the remembered match as it
    // was.
    if (findEdit_->text().isEmpty() || rows == 0) {
        setStatus(rows == 0 ? tr("The list is empty.") : tr("Type the text to find."));
        return false;
    }
    const QRegularExpression re = pattern();
    // Forward: a match at or after `from`; backward: the last match that starts before `from`.
    // A whole row is searched when there is no match to go on from.
    int row = matchRow_;
    qsizetype from = 0;
    bool wholeRow = row == 0;
    if (wholeRow)
        row = view_ && view_->selectedRow() > 0 ? view_->selectedRow() : (forward ? 1 : rows);
    else
        from = forward ? matchStart_ + std::max<qsizetype>(matchLength_, 1) : matchStart_;
    // Every row once, starting with the rest of the current one, and the current row whole again
    // at the end.
    for (int step = 0; step <= rows; ++step) {
        const QString text = QString::fromStdString(list_.text(row));
        QRegularExpressionMatch found;
        if (forward) {
            // The row may have become shorter than the stored position; then nothing is matched in
            // it on this pass.
            if (wholeRow || from <= text.size()) found = re.match(text, wholeRow ? 0 : from);
        } else {
            // A whole row accepts every match; otherwise only matches that start before the
            // current one count, and the loop keeps the last of them.
            const qsizetype limit = wholeRow ? text.size() + 1 : from;
            QRegularExpressionMatchIterator it = re.globalMatch(text);
            while (it.hasNext()) {
                QRegularExpressionMatch m = it.next();
                // globalMatch returns matches in rising start order, so the first one at or past
                // the limit ends the scan.
                if (m.capturedStart() >= limit) break;
                found = m;
            }
        }
        if (found.hasMatch()) {
            matchRow_ = row;
            matchStart_ = found.capturedStart();
            matchLength_ = found.capturedLength();
            showMatch();
            return true;
        }
        // 1-based wrapping: forward from row 3 of 3 goes to 1; backward from row 1 of 3 gives (1 +
        // 1) % 3 + 1 = 3.
        row = forward ? row % rows + 1 : (row + rows - 2) % rows + 1;
        wholeRow = true;
    }
    // Nothing found anywhere: the next search starts again from the selection.
    matchRow_ = 0;
    setStatus(tr("\"%1\" was not found.").arg(findEdit_->text()));
    return false;
}

void FindReplaceDialog::showMatch() {
    if (view_) {
        view_->selectRow(matchRow_);
        view_->scrollToRow(matchRow_);
    }
    setStatus(tr("Found in statement %1.").arg(matchRow_));
}

bool FindReplaceDialog::onFindNext() {
    return find(true);
}

bool FindReplaceDialog::onFindPrevious() {
    return find(false);
}

bool FindReplaceDialog::onReplace() {
    // The match found last is replaced when it is still there; otherwise this finds first.
    if (matchRow_ > 0 && matchRow_ <= list_.count()) {
        const QString text = QString::fromStdString(list_.text(matchRow_));
        const QRegularExpressionMatch m = pattern().match(text, matchStart_);
        // The match must start exactly where it was found; if the row's text has changed since
        // then, this falls through to a plain search.
        if (m.hasMatch() && m.capturedStart() == matchStart_) {
            if (list_.ran(matchRow_)) {
                setStatus(tr("Statement %1 has run already and can no longer be changed.")
                              .arg(matchRow_));
                return false;
            }
            const int replacedRow = matchRow_;
            QString changed = text;
            // The replacement goes in literally by position, with no regular-expression
            // substitution.
            changed.replace(matchStart_, m.capturedLength(), replaceEdit_->text());
            list_.setText(replacedRow, changed.toStdString());
            // The next search resumes after the inserted text: replacing "id" at 10 with "old_id"
            // resumes at 16, so the "id" inside the replacement is not found again.
            matchLength_ = replaceEdit_->text().size();
            const bool more = find(true);
            // find has already written its own status line; this replaces it with one that names
            // both rows.
            setStatus(tr("Replaced 1 occurrence in statement %1.").arg(replacedRow) +
                      (more ? tr(" Next: statement %1.").arg(matchRow_) : QString()));
            return true;
        }
    }
    return find(true);
}

int FindReplaceDialog::onReplaceAll() {
    if (findEdit_->text().isEmpty() || list_.count() == 0) {
        setStatus(list_.count() == 0 ? tr("The list is empty.") : tr("Type the text to find."));
        return 0;
    }
    const QRegularExpression re = pattern();
    int occurrences = 0;
    int statements = 0;
    for (int i = 1; i <= list_.count(); ++i) {
        if (list_.ran(i)) continue; // rows that ran stay as the document holds them
        const QString text = QString::fromStdString(list_.text(i));
        // Built piece by piece: the replacement is taken as typed, backslashes included.
        QString changed;
        // copied is the end of the last match copied over. For "a x b x", find "x", replace "yy":
        // "a " + "yy", " b " + "yy", then an empty tail.
        qsizetype copied = 0;
        int here = 0;
        QRegularExpressionMatchIterator it = re.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            changed += text.mid(copied, m.capturedStart() - copied) + replaceEdit_->text();
            copied = m.capturedEnd();
            ++here;
        }
        // Rows without a match are not written back.
        if (here == 0) continue;
        changed += text.mid(copied);
        list_.setText(i, changed.toStdString());
        occurrences += here;
        ++statements;
    }
    // Stored positions no longer fit the rewritten rows.
    matchRow_ = 0;
    // One and many apart in the source texts, so that English needs no translation; a
    // language with more plural forms has them in the "%n" texts.
    if (occurrences == 0)
        setStatus(tr("\"%1\" was not found.").arg(findEdit_->text()));
    else if (statements == 1)
        setStatus(occurrences == 1
                      ? tr("Replaced 1 occurrence in 1 statement.")
                      : tr("Replaced %n occurrences in 1 statement.", nullptr, occurrences));
    else
        setStatus(
            tr("Replaced %1 occurrences in %n statements.", nullptr, statements).arg(occurrences));
    return occurrences;
}

} // namespace varrowmere
