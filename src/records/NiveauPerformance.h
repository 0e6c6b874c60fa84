#pragma once

// Performance levels: the federation's grid gives, per event call code, sex
// and category, one threshold per level column (IA, IB, N1..N4, IR1..IR4,
// R1..R6, D1..D8, best first). A performance's level is the first column
// whose threshold it reaches.

#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace qp::records
{

// Outcome of the level computation: whether a grid row was found, and the
// level reached (Null when the row was found but no level reached).
struct NiveauPerformance {
    bool ligneTrouvee = false;
    QVariant niveau;
};

// A performance to place on the level grid.
struct PerformanceANiveler {
    QString codeAppel;
    qint32 performance = 0;
    QString ordreTri;           // "C": reached at most the threshold; "D": at least; else nothing reached
    QString categorieSexe;      // the category code followed by the sex letter ("SEM"); its last character is the sex
    QDate debutCompetition;     // picks the grid
    bool chronoInchange = true; // false: a manual-timing row (Chrono "M") of an event whose mask holds "''x"
                                // compares the performance less its last digit
};

// Grid tNiveau2010 for a start date from 1 January 2010 on, tNiveau before.
// The old grid may be missing (databases from structure 3.21 on): no row.
// Other failures raise qp::Error.
NiveauPerformance CalculNiveauPerformance(Database &db, const PerformanceANiveler &p);

// Whether the competition reads tNiveau2010 (start from 1 January 2010 on).
bool IsGrille2010(const QDate &debutCompetition);

// The category as the grid knows it: a code starting with M or F (any case)
// loses that letter for tNiveau2010 and becomes "V" for tNiveau.
QString CategorieNiveau(const QString &categorie, bool grille2010);

// The grid row of an event, category and sex, in the grid of the
// competition's start date.
struct LigneNiveau {
    QString codeAppel;
    QString categorie;
    QString sexe;
    QDate debutCompetition;
};

// The raw value of one level column of the row; Null when there is no row,
// the column is not in the grid, or anything fails.
QVariant GetNiveau(Database &db, const LigneNiveau &ligne, const QString &colonne);

// The level name of a result, or Null (also for a Null or empty
// performance). A performance that is not a number raises qp::Error.
QVariant GetNiveauResultat(Database &db, const LigneNiveau &ligne, const QVariant &performance,
                           const QString &ordreTri);

} // namespace qp::records
