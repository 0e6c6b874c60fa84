#pragma once

// Queries of the records: every value is bound.

#include "core/HelpersSql.h"
#include "platform/Database.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace qp::records
{

// The event's TypeRecord, or "" when the event is not there.
QString GetTypeRecordEpreuve(Database &db, const QString &codeAppel);

// The records of tRecord for an event, category, sex and level (with the
// department as attachment for level D, the league for R), by timing kind.
struct RecordsEpreuve {
    QString codeAppel;
    QString categorie;
    QString sexe;
    QString niveau;
    QString noLigue;
    QString noDept;
};
SqlStatement GetRequeteRecordEpreuve(const RecordsEpreuve &records);

// The official categories (neither veteran, master nor "VE"), by Ordre, from
// `categorie` on (compared without regard to case: "es" starts at ES), all
// of them when it is empty; none when it is not among them.
QStringList ListeCategOfficielle(Database &db, const QString &categorie);
// The same as an IN list to bind; "(?)" with the empty value, which matches
// no record, when there is none.
SqlInList GetListeCategOfficielle(Database &db, const QString &categorie);

// The events of a family of the records window (12: every family), only
// those that cannot be modified when asked, by OrdreEdit.
SqlStatement RequeteEpreuveFamille(int famille, bool nonModifiablesSeulement);

// The first event of that query, shown in the event box: its name and call code.
struct EpreuveAffichee {
    QString nomEpreuve;
    QString codeAppel;
};
std::optional<EpreuveAffichee> FiltrerEpreuveFamille(Database &db, int famille, bool nonModifiablesSeulement);

} // namespace qp::records
