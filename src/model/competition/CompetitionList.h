#pragma once

#include "model/competition/TypeGestion.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qp
{
class Database;
}

// The competitions of the database as the opening dialog lists them, filtered
// by management type, year and league or inter-region, and their deletion.
namespace qp::competition
{

enum class ZoneFiltre { Toutes, Ligue, InterRegion };

struct FiltreCompetitions {
    TypeGestion typeGestion = TypeGestion::Individuel;
    std::optional<int> annee; // the year of the start date
    ZoneFiltre zone = ZoneFiltre::Toutes;
    QString code; // the league or inter-region code
};

// One competition of the list; its key is its number followed by "_c".
struct LigneCompetition {
    qint32 noCompetition = 0;
    QString nom;
    QDate debut;
    QString lieu;

    QString key() const { return QString::number(noCompetition) + QStringLiteral("_c"); }
    QString date() const;    // dd/MM/yyyy, "" without a date
    QString dateInv() const; // yyyy/MM/dd, for sorting by date
};

// The first and last years of the competitions' start dates (all kinds).
struct PeriodeCompetitions {
    int premiere = 0;
    int derniere = 0;
};

int NbCompetitions(Database &db);
// League codes, and inter-region codes (none Null), each in order.
QStringList GetListeLigue(Database &db);
QStringList GetListeInterRegion(Database &db);
std::optional<PeriodeCompetitions> GetPeriode(Database &db);

// The competitions of the filter, latest start first, then by name. Only
// those whose type, department and league are in the reference tables.
QList<LigneCompetition> ListeCompetitions(Database &db, const FiltreCompetitions &filtre);

// "<n> compétition(s) disponible(s)" or "sélectionnée(s)"; 0 and 1 singular.
QString LibelleNbCompet(int n, bool selection);

// Deletes the competitions in one statement; the database's cascades take
// everything that depends on them.
void DeleteCompetitions(Database &db, const QList<qint32> &numbers);

} // namespace qp::competition
