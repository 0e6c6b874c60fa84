#pragma once

#include "core/Clock.h"
#include "core/ProgramSettings.h"
#include "core/Session.h"
#include "platform/Interaction.h"

namespace qp
{

namespace printing
{
class cImpression;
}

// Process-wide state, created once at start-up and passed down: the session
// (working database, folders, menu level), the settings with their start-up
// copies, the clock and the user-interaction port, as separate parts. A
// function takes the parts it uses; nothing else is global.
struct AppContext {
    Session session;
    ProgramSettings settings;
    Clock clock;
    Interaction *interaction = nullptr; // owned by the window layer or the test
    // The one print engine of the run, where the printable objects send
    // their requests; owned by the program, created at start-up.
    printing::cImpression *impression = nullptr;

    Interaction &ui() const { return *interaction; }
};

} // namespace qp
