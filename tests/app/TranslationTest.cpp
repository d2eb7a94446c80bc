// The German translation: loaded for a German locale (ctest runs this under LANG=de_DE.UTF-8),
// with the main window, its options, the preview's texts and Qt's own dialog buttons in German.

#include "AppFixture.h"
#include "app/HelpText.h"
#include "app/ResultsView.h"
#include "app/Translations.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>

namespace varrowmere::test {

TEST_F(AppTest, TheGermanTranslationLoadsForAGermanLocale) {
    if (QLocale::system().language() != QLocale::German)
        GTEST_SKIP() << "runs under LANG=de_DE.UTF-8 (a test of its own in ctest)";
    ASSERT_TRUE(installTranslations(*QCoreApplication::instance()));
    MainWindow& f = load();
    EXPECT_EQ(f.startButton->text(), "&Umwandlung starten");
    EXPECT_EQ(f.addFolderButton->text(), "&Ordner hinzufügen …");
    EXPECT_EQ(f.outputOptions->carryQueriesCheck->text(), "Gespeicherte Ab&fragen übernehmen");
    EXPECT_EQ(f.fileList->headerItem()->text(0), "Access-Datei");
    // The longest status shows whole, with its icon.
    const QString refused =
        QCoreApplication::translate("varrowmere::FileListView", "Will not convert");
    EXPECT_EQ(refused, "Wird nicht umgewandelt");
    EXPECT_GT(f.fileList->header()->sectionSize(FileListView::StatusColumn),
              f.fileList->fontMetrics().horizontalAdvance(refused) + 16);
    EXPECT_EQ(f.menuBar->actions().at(1)->text(), "&Bearbeiten");
    EXPECT_EQ(f.undoRemovalAction->text(), "Entfernen &rückgängig");
    EXPECT_TRUE(helpPlainText().contains("Wohin die Dokumente kommen"));
    EXPECT_EQ(outcomeText(FileOutcome::ConvertedWithNotes), "Mit Hinweisen umgewandelt");
    ResultsView results(dialogs, &f);
    EXPECT_EQ(results.openDocumentButton->text(), "In &LibreOffice öffnen");
    EXPECT_EQ(QCoreApplication::translate("varrowmere::SqlPreviewDialog", "&Execute SQL"),
              "SQL &ausführen");
    // Qt's own texts follow the locale too (the buttons of its message boxes).
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
}

} // namespace varrowmere::test
