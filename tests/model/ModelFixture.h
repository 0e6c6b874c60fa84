#pragma once

// A new working database (the program's own structure and seed rows) copied
// for each test, and the workspace state the competition model works in.

#include "core/Clock.h"
#include "model/competition/WorkspaceState.h"
#include "rules/RulesFixture.h"
#include "testsupport/ScriptedInteraction.h"

#include <QDateTime>
#include <memory>

namespace modeltest
{

// The six default legs of a new Ekiden event.
inline QList<qp::competition::EkidenLeg> legsParDefaut()
{
    return {{"5km", 5000}, {"10km", 10000}, {"5km", 5000}, {"10km", 10000}, {"5km", 5000}, {"7km", 7195}};
}

class Base : public rulestest::Base
{
public:
    // The services of a workspace; `modeTempsReel` the workstation's
    // real-time setting.
    qp::competition::ModelServices services(bool modeTempsReel = false)
    {
        qp::competition::ModelServices s;
        s.db = &db;
        s.ui = &ui;
        s.clock = &clock;
        s.ekidenLegs = [this] { return legs; };
        s.modeTempsReel = [modeTempsReel] { return modeTempsReel; };
        return s;
    }

    qp::test::ScriptedInteraction ui;
    QDateTime now{QDate(2025, 3, 10), QTime(9, 0)};
    qp::Clock clock{[this] { return now; }};
    QList<qp::competition::EkidenLeg> legs = legsParDefaut();
};

} // namespace modeltest
