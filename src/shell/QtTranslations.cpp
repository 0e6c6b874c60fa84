/*
 * Loads Qt's French catalogue and installs it on the application, the caller owning the
 * translator.
 */
#include "shell/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace qp::shell
{

std::unique_ptr<QTranslator> installerTraductionsQt()
{
    auto translator = std::make_unique<QTranslator>();
    // The locale lets a file named qtbase_fr serve for fr_FR.
    if (!translator->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    if (!QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

} // namespace qp::shell
