#pragma once

// The whole program started headless on a new installation, answering
// through the scripted port. The licensee and club reminders are switched
// off: no file was ever imported there, and the tests that use this are not
// about them.

#include "shell/Application.h"

#include <QDateTime>
#include <functional>
#include <memory>

namespace qp::test
{

class ScriptedInteraction;
class TempInstall;

std::unique_ptr<shell::Application> demarrerProgramme(const TempInstall &install, ScriptedInteraction &ui,
                                                      std::function<QDateTime()> clock);
// The same on the installation another process made (its folder, as
// TempInstall::root() gave it there).
std::unique_ptr<shell::Application> demarrerProgramme(const QString &racineInstallation, ScriptedInteraction &ui,
                                                      std::function<QDateTime()> clock);

} // namespace qp::test
