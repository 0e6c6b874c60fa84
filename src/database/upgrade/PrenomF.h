#pragma once

#include "platform/Database.h"
#include "platform/Interaction.h"

namespace qp::upgrade
{

// Fills the female first-name table tPrenomF of the working database from the
// female licensees of tLicencie, after asking the user. `blnMaj` false
// replaces the table's rows, true only adds the names it lacks. Runs in a
// transaction of its own (a savepoint when the caller has one open). Returns
// true when the names were imported, false when the user refused. A failure
// (a name longer than the field, an empty one) rolls the fill back and is
// thrown for the caller to show.
bool ImporterPrenomF(Database &working, Interaction &ui, bool blnMaj);

// The question the fill asks first.
MessageBox questionPrenomF();

} // namespace qp::upgrade
