/*
 * Tests the preview window's Copy SQL, Copy Error and Mail Error buttons. Each test fills the list
 * or sets the error text, clicks buttons while the form is shown, and then checks three things:
 * the system clipboard, the confirmations the scripted dialogs recorded, and the links they were
 * asked to open. Where nothing should be copied, the clipboard is first set to "kept" so that an
 * untouched clipboard can be told apart from a copy.
 */
#include "PreviewFixture.h"
#include "preview/StatementListModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>

using namespace varrowmere;
using namespace varrowmere::test;

namespace {

const QString CopiedSql = "The statements have been copied to the clipboard.";
const QString CopiedError = "The error message has been copied to the clipboard.";

QString clipboardText() {
    return QGuiApplication::clipboard()->text();
}

} // namespace

// Rows are numbered from 1, so {2, 4} picks the second and fourth statements. Trailing spaces are
// cut and leading ones kept. The all-space third row becomes an empty line. Every row, the last
// included, ends in CR LF.
TEST_F(PreviewFixture, CopySqlPutsTheTickedRowsOrElseEveryRowWithoutTrailingSpaces) {
    struct Case {
        const char* name;
        std::vector<int> ticked;
        QString copied;
    };
    const Case cases[] = {
        {"nothing ticked: every row", {}, "INSERT 1\r\n  INSERT 2\r\n\r\nINSERT\t4\r\n"},
        {"two rows ticked", {2, 4}, "  INSERT 2\r\nINSERT\t4\r\n"},
        {"the empty row ticked", {3}, "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog recorder lives as long as the fixture, so it is emptied per case; otherwise
        // the single-confirmation check would see earlier cases' texts.
        dialogs.messages.clear();
        fill({"INSERT 1   ", "  INSERT 2", "   ", "INSERT\t4"});
        whileShown([&] {
            for (int row : c.ticked)
                form.statements().setChecked(row, true);
            form.copySqlButton()->click();
        });
        EXPECT_EQ(clipboardText(), c.copied);
        EXPECT_EQ(dialogs.texts(), QStringList{CopiedSql});
    }
}

// With no rows there is nothing to copy, so "kept" survives, yet the same confirmation is shown.
TEST_F(PreviewFixture, CopySqlOfAnEmptyListLeavesTheClipboardButStillConfirms) {
    QGuiApplication::clipboard()->setText("kept");
    whileShown([&] { form.copySqlButton()->click(); });
    EXPECT_EQ(clipboardText(), "kept");
    EXPECT_EQ(dialogs.texts(), QStringList{CopiedSql});
}

TEST_F(PreviewFixture, ErrorCopyAndMailNeedAnErrorText) {
    // A null text and a text of only spaces both count as no error: neither button copies,
    // confirms or opens a link.
    for (const QString& text : {QString(), QString("    ")}) {
        QGuiApplication::clipboard()->setText("kept");
        whileShown([&] {
            form.setErrorText(text);
            form.copyErrorButton()->click();
            form.mailErrorButton()->click();
        });
        EXPECT_EQ(clipboardText(), "kept");
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_TRUE(dialogs.openedUrls.empty());
    }
}

TEST_F(PreviewFixture, ErrorTextIsCopiedAndMailedWhole) {
    // Leading spaces, a CR LF, a lone CR, a lone LF and the characters & " # [ ] ? % are all here,
    // each of which a mail link must encode or normalise.
    const QString error =
        "  java.sql.SQLException: Unexpected token: & in statement [INSERT INTO \"A&B\" #1]\r\n"
        "second line?\rthird line\nfourth 100% done";
    whileShown([&] {
        form.setErrorText(error);
        form.copyErrorButton()->click();
        form.mailErrorButton()->click();
    });
    EXPECT_EQ(clipboardText(), error);
    EXPECT_EQ(dialogs.texts(), QStringList{CopiedError});
    ASSERT_EQ(dialogs.openedUrls.size(), 1);
    // Subject and body percent-encoded; every line break travels as CR LF.
    EXPECT_EQ(dialogs.openedUrls[0],
              "mailto:support@varrowmere.example.org?subject=Varrowmere&body=Here%20is%20the%20"
              "error%20message%20that%20I%20get%3A%20%0D%0A%20%20java.sql.SQLException%3A%20"
              "Unexpected%20token%3A%20%26%20in%20statement%20%5BINSERT%20INTO%20%22A%26B%22%20"
              "%231%5D%0D%0Asecond%20line%3F%0D%0Athird%20line%0D%0Afourth%20100%25%20done");
    // A mail program reading the link gets the whole text back.
    const QUrlQuery query(QUrl(dialogs.openedUrls[0]));
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Varrowmere");
    QString body = error;
    // The order matters: CR LF is first folded to LF, then lone CRs, and only then is every LF
    // widened. Widening first would turn an existing CR LF into CR CR LF.
    body.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded),
              "Here is the error message that I get: \r\n" + body);
}

TEST_F(PreviewFixture, MailLinkCarriesTextBeyondAscii) {
    whileShown([&] {
        // Non-ASCII characters go as their UTF-8 bytes, each percent-encoded; ö, for example,
        // becomes %C3%B6.
        form.setErrorText(QString::fromUtf8("Größe ≠ 5"));
        form.mailErrorButton()->click();
    });
    ASSERT_EQ(dialogs.openedUrls.size(), 1);
    EXPECT_TRUE(dialogs.openedUrls[0].endsWith("%0D%0AGr%C3%B6%C3%9Fe%20%E2%89%A0%205"));
}
