/*
 * Starts the whole application on an installation folder with a scripted interaction, and turns an
 * escaped error into a test failure.
 */
#include "testsupport/ProgramRun.h"

#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"

namespace qp::test
{

void escapeFailsTheTest(const Error &error)
{
    // Kept in a named variable because qFail() reads the bytes through a bare pointer.
    const QByteArray texte =
        QStringLiteral("Erreur non traitée : %1 %2").arg(error.number()).arg(error.description()).toUtf8();
    QTest::qFail(texte.constData(), __FILE__, __LINE__);
}

std::unique_ptr<shell::Application> demarrerProgramme(const TempInstall &install, ScriptedInteraction &ui,
                                                      std::function<QDateTime()> clock)
{
    return demarrerProgramme(install.root(), ui, std::move(clock));
}

std::unique_ptr<shell::Application> demarrerProgramme(const QString &racineInstallation, ScriptedInteraction &ui,
                                                      std::function<QDateTime()> clock)
{
    shell::ApplicationOptions o;
    o.programFolder = racineInstallation + QStringLiteral("/prog");
    o.settingsFile = racineInstallation + QStringLiteral("/settings.ini");
    // Only the address is passed on, so the interaction must outlive the application returned.
    o.interaction = &ui;
    o.clock = std::move(clock);
    auto app = std::make_unique<shell::Application>(std::move(o));
    // Both are emptied before start(), so that starting finds nothing to call there.
    app->importerLicencie = {};
    app->importerClub = {};
    app->start();
    return app;
}

} // namespace qp::test
