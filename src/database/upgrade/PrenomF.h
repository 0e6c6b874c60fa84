#pragma once

#include "platform/Database.h"
#include "platform/Interaction.h"

namespace qp::upgrade
{

// Fills the female first-name table tPrenomF of the working database from the
// female licensees of tLicencie, after asking the user. `blnMaj` false
// replaces the table's rows, true only adds the names it lacks. Runs in a
// transaction of its own (a savepoint when the caller has one open). A failure
// rolls the fill back silently: the caller never sees it. With no female
// first name among the licensees it says so and leaves the table as it was.
// Returns true when the names were imported.
bool ImporterPrenomF(Database &working, Interaction &ui, bool blnMaj);

// The question the fill asks first.
MessageBox questionPrenomF();

} // namespace qp::upgrade
