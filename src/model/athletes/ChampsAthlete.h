#pragma once

#include "core/Runtime.h"

#include <QString>
#include <QVariant>

namespace qp
{
class Database;
}

namespace qp::competition
{
class FormState;
class WorkspaceState;
class cCompetition;
} // namespace qp::competition

namespace qp::athletes
{

// The leaving of the athlete fields that the panel "Information athlète" and
// the entry form share (same tags in both states).

// The birth box was left: a valid birth date or year is written in full and
// gives the category (with the sex shown; nothing to compute without a
// competition); false for one that is not valid (nothing changed; the focus
// goes back to a box not empty).
bool quitterNaissance(competition::FormState &panneau, competition::WorkspaceState &state,
                      const competition::cCompetition *competition);
// The sex box was left (its text already an item of its list, or nothing):
// the category follows from the birth field as it stands and that sex, or is
// emptied when it gives none (no birth, no category, or a birth that cannot
// be read, which the category computation tells itself).
void quitterSexe(competition::FormState &panneau, competition::WorkspaceState &state,
                 const competition::cCompetition *competition);
// The nationality got the focus: the item of its code ("Fra" for none) is
// chosen, or none.
void entrerNationalite(competition::FormState &panneau);
// The nationality was left: its three-letter code, or nothing when no item
// of the list begins with what is typed.
void quitterNationalite(competition::FormState &panneau);
// A list box (the league, the club) was left: a text that is none of its
// items is emptied.
void quitterListe(competition::FormState &panneau, const QString &tag);

// The names a panel saves over its athlete (`values`, keyed "nom" and
// "prenom"): its own name or first name typed again in other letters or with
// blanks around it is no change, and keeps the stored spelling.
void garderNomsStockes(Database &db, const QVariant &noAthlete, OrderedDict &values);

// A name typed over an athlete that holds a licence, when it is not the
// athlete's own (accents, case and the blanks around it aside), names
// another runner: it goes to a new athlete, and the licence keeps its
// holder's name (renamed, the licence would carry another person's name
// wherever the athlete shows). Over an athlete without licence it is that
// athlete's own name, corrected; an empty name names nobody.
bool nomDUnAutre(const QVariant &licenceStockee, const QVariant &nomStocke, const QVariant &nomSaisi);

// An athlete without a name that no entry nor relay leg names any more (the
// athlete of an unknown licence, left for another one typed over it) is
// nobody's: it is deleted. True when it was.
bool RetirerAthleteSansNomDelaisse(Database &db, const QVariant &noAthlete);

} // namespace qp::athletes
