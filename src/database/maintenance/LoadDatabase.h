#pragma once

#include <functional>

namespace qp
{
class Interaction;
class ProgramSettings;
} // namespace qp

namespace qp::maintenance
{

class WorkingDatabase;

// Menu "Charger...": another database file becomes the working database
// (setting `base`), then its structure is checked and its data patched.
// A file that cannot be opened as a database leaves the working database as
// it was. Reports its own errors. `libererBase`, when given, runs once the
// file is chosen and checked, before the working database is replaced: it
// closes what shows the current one, and its false (a window kept open)
// ends the load with nothing changed.
void ChargerBdd(WorkingDatabase &base, ProgramSettings &settings, Interaction &ui,
                const std::function<bool()> &libererBase = {});

} // namespace qp::maintenance
