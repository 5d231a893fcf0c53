// Qt's own dialog texts (Yes/No, OK/Cancel, the file dialog) in Korean, from the translations
// Debian ships in qt6-translations-l10n.
#pragma once

#include <QString>

// Installs Qt's Korean translation into the running application. Without the package (or
// with an unreadable file) nothing is installed and nothing is said: the dialogs stay English.
// `directory` is for tests; empty means Qt's own translations folder.
bool InstallQtKorean(const QString& directory = QString());
