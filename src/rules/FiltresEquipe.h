#pragma once

// The stored team-ranking filters of a race (tFiltreEquipe): named sets of
// criteria, each with its own ranking rows.

#include "database/RowWriter.h"
#include "rules/ClassementEquipe.h"
#include "rules/ReglesEquipe.h"

#include <QList>
#include <QString>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

struct FiltreEquipeRow {
    qint32 noFiltre = 0;
    qint32 noCourse = 0;
    QString nomFiltre;
    CriteresFiltreEquipe criteres;

    static FiltreEquipeRow fromRow(const QVariantMap &row);
};

// The race's stored filters in name order (French order).
QList<FiltreEquipeRow> GetFiltres(Database &db, qint32 noCourse);
// One stored filter of the race; nothing when it is not one of its filters.
std::optional<FiltreEquipeRow> GetFiltre(Database &db, qint32 noCourse, qint32 noFiltre);

// The name a filter gets when it is stored: its categories as shown, a
// blank, its sex; then its licence types between brackets when it has some.
// Cut to 255 characters.
QString NomFiltreEquipe(Database &db, const CriteresFiltreEquipe &criteres);

struct FiltreAjoute {
    qint32 noFiltre = 0;
    BilanClassementEquipe bilan;
};

// Stores the criteria as a new filter of the race and builds its ranking,
// in one transaction.
FiltreAjoute AjouterFiltre(Database &db, const ReglesEquipe &regles, const CriteresFiltreEquipe &criteres);

// Deletes a stored filter; its ranking rows go with it. Only while it
// still holds `lu` (the filter as read): else nothing is deleted and that is
// thrown (3197); one already deleted elsewhere is gone as asked.
void SupprimerFiltre(Database &db, qint32 noFiltre, const schema::FieldValues &lu);

// Renames a stored filter (cut to 255 characters) only while it still holds
// the name read in `lu`: else nothing is written and the collision is thrown
// (3167 when it was deleted). An empty name changes nothing. Answers whether
// the name was written.
bool RenommerFiltre(Database &db, qint32 noFiltre, const QString &nom, const schema::FieldValues &lu);

// The caption of the filter count: "Filtre(s) impression(2)".
QString LibelleNbFiltre(qint32 n);

} // namespace qp::rules
