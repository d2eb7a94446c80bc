#pragma once
// The program's texts in the user's language: our own translations (built into the program) and
// Qt's for its dialogs, chosen by the locale (LANG, LC_ALL, LC_MESSAGES).

#include <QLocale>

class QCoreApplication;

namespace varrowmere {

// Installs the translations for `locale` into `application`; English needs none. Returns whether
// the program's own translation for that language was found.
bool installTranslations(QCoreApplication& application, const QLocale& locale = QLocale::system());

} // namespace varrowmere
