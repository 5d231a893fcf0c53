#include "common/QtKorean.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallQtKorean(const QString& directory)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    const QString dir =
        directory.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : directory;
    // Owned by the application: it must live as long as the texts it translates.
    auto* translator = new QTranslator(app);
    // Whatever the desktop's language, the program's own texts are Korean, so are Qt's.
    if (!translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), QStringLiteral("qtbase"),
                          QStringLiteral("_"), dir) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}
