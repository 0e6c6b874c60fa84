#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

namespace qp
{
class Database;
class Statement;
} // namespace qp

namespace qp::printing
{

class EcritureImpression;

// The print options the row writer of individual results follows.
struct OptionsRemplissage {
    bool triImpressionCateg = false;
    bool triImpressionEquipe = false;
    bool filtreImp = false;      // a dialog filter: places are counted within the printed rows
    bool impFiltreEnreg = false; // stored filters: the same
    qint32 impPlaceMax = 0;      // 0: every place
    QString impNomFiltreSelected;
    QString uniteAllure; // "0" speed in km/h, "1" time per 1000 m
    QString formatPerf;
    // The race is a leg of an Ekiden: its rows print the leg's own time and
    // pace, numbered by their order.
    bool relais = false;
};

// Writes the rows of tImprime1 of an individual results print from the
// results query's print form (columns named in lower case): the printed
// values, the place shown, the place in category, the pace and the
// distance. One call per batch (a race, or a stored filter of a race).
class RemplissageResultatsInd
{
public:
    RemplissageResultatsInd(Database &db, OptionsRemplissage options);

    // Writes the batch; answers the number of rows kept. Counters are 32-bit,
    // so a batch has no row limit. A failure (database, value) is thrown and
    // stops the print: the caller reports it and nothing is shown.
    // `source` is the results query, selected and not yet stepped.
    qint32 RemplirTableImpressionInd(EcritureImpression &table, Statement &source, bool imprimeEq,
                                     const QString &nomFiltre, bool tempsReel);

    // The display order of a category in tCategorie (Null when it has none);
    // the category is a bound value.
    QVariant GetOrdreCategorie(const QString &categorie);

private:
    Database &m_db;
    OptionsRemplissage m_options;
    int m_largeurEpreuve;
    QHash<QString, QVariant> m_ordres;
    // The distance or duration shown, by the race's value: one text a race.
    QHash<QString, QString> m_distances;
};

} // namespace qp::printing
