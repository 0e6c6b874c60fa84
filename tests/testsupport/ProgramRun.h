#pragma once

// The whole program started headless on a new installation, answering
// through the scripted port. The licensee and club reminders are switched
// off: no file was ever imported there, and the tests that use this are not
// about them.

#include "shell/Application.h"
#include "shell/GuardedApplication.h"

#include <QDateTime>
#include <QTest>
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

namespace qp::test
{
// An error that no handler caught fails the running test (the program tells
// it in a box and goes on, which a scripted answer would hide). A test that
// means to raise one takes the observer away.
void escapeFailsTheTest(const Error &error);
} // namespace qp::test

// The main of a test that runs the whole program: the program's own
// application object, which tells an error no handler caught and goes on.
#define QP_PROGRAM_TEST_MAIN(TestObject)                                                                               \
    QTEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(qp::shell::GuardedApplication)                                     \
                                       app.setEscapeObserver(&qp::test::escapeFailsTheTest);                           \
                       QTEST_DISABLE_KEYPAD_NAVIGATION)
