#pragma once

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
// it was. Reports its own errors.
void ChargerBdd(WorkingDatabase &base, ProgramSettings &settings, Interaction &ui);

} // namespace qp::maintenance
