/*
 * Writes competition data with plain SQL inserts, so a test sets the stored columns itself, and
 * reads a race's order back as text to compare. competition() has to run first, because course()
 * and entree() attach their rows to the numbers it leaves in the fixture. The race number from
 * course() then goes to resultat(), classement() and contexte(), and the entry number from
 * entree() goes into Resultat::noEngagement to tie a result to its athlete.
 */
#pragma once

// A small competition for the results tests: one event, its races, entries
// with athletes and result rows written straight into the tables.

#include "../model/ModelFixture.h"
#include "rules/ContexteCourse.h"
#include "testsupport/DatabaseRows.h"

#include <QStringList>

namespace resultstest
{

// Booleans here and in the other option structs are stored as -1 for true and 0 for false.
struct OptionsCompetition {
    bool reseau = false;
    QString methode = QStringLiteral("0");
    bool compositionAuto = false;
    QString debut = QStringLiteral("2025-01-12");
};

struct OptionsCourse {
    bool duree = false;
    QString categorieAut = QStringLiteral("TC");
    QString sexe{};
    bool controleCategorie = false;
    QString codeAppel = QStringLiteral("CRO");
    bool adapteJeune = false;
};

struct Athlete {
    QString nom = QStringLiteral("DUPONT");
    QString categorie = QStringLiteral("SE");
    QString sexe = QStringLiteral("M");
    QVariant noEquipe{};
    bool hc = false;
    QString typeEngagement = QStringLiteral("E");
};

// Fields left unset are stored as NULL, so a default Resultat is a row nobody has typed: no bib,
// no time, no place.
struct Resultat {
    QVariant noEngagement{};
    QVariant performancen{};
    QString performance{};
    QVariant place{};
    QVariant noPlage{};
    QVariant placePlage{};
};

class Fixture : public modeltest::Base
{
public:
    // A second call replaces both stored numbers, so later races and entries belong to the newest
    // competition.
    qint32 competition(const OptionsCompetition &o = {})
    {
        noCompetition = static_cast<qint32>(
            insert("INSERT INTO tCompetition (notypecompet, nodept, nomcompetition, debutcompetition, "
                   "utilisationreseau, methodecompositionequipe, compositionautoequipe, formatperf) "
                   "VALUES (1, '001', 'Cross', ?, ?, ?, ?, ?)",
                   {o.debut, o.reseau ? -1 : 0, o.methode, o.compositionAuto ? -1 : 0, QStringLiteral("xxhxx'xx''")}));
        noEpreuve = static_cast<qint32>(
            insert("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, 'Cross long')",
                   {noCompetition}));
        return noCompetition;
    }

    qint32 course(const OptionsCourse &o = {})
    {
        // duree sets two columns together: epreuveduree and the sort order, "D" for a fixed
        // duration and "C" otherwise. An empty sexe becomes NULL.
        return static_cast<qint32>(
            insert("INSERT INTO tCourse (noepreuvecompetitionind, nomcourse, epreuveduree, categorieaut, sexe, "
                   "controlecateg, codeappel, ordretri, epadaptejeune) VALUES (?, 'Course', ?, ?, ?, ?, ?, ?, ?)",
                   {noEpreuve, o.duree ? -1 : 0, listeStockee(o.categorieAut), o.sexe.isEmpty() ? QVariant() : o.sexe,
                    o.controleCategorie ? -1 : 0, o.codeAppel, o.duree ? "D" : "C", o.adapteJeune ? -1 : 0}));
    }

    // "SE,CA" as the stored list: each code followed by the separator.
    static QString listeStockee(const QString &codes)
    {
        QString stored;
        for (const QString &code : codes.split(',', Qt::SkipEmptyParts))
            stored += code + QChar(5);
        return stored;
    }

    // An entry of the event with its athlete.
    qint64 entree(qint32 dossard, const Athlete &a = {})
    {
        // Each call adds a new athlete, even for a bib or name already used.
        const qint64 athlete = insert("INSERT INTO tAthlete (nocompetition, nom, categorie, sexe) VALUES (?, ?, ?, ?)",
                                      {noCompetition, a.nom, a.categorie, a.sexe});
        return insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe, dossard, hc, "
                      "typeengagement) VALUES (?, ?, ?, ?, ?, ?)",
                      {noEpreuve, athlete, a.noEquipe, dossard, a.hc ? -1 : 0, a.typeEngagement});
    }

    // The place is stored exactly as given and nothing is renumbered, so a test can start from
    // gaps, ties or missing places.
    qint64 resultat(qint32 noCourse, const Resultat &r)
    {
        return insert("INSERT INTO tResultat (nocourse, noengagement, performancen, performance, place, "
                      "noplageresultat, placeplage) VALUES (?, ?, ?, ?, ?, ?, ?)",
                      {noCourse, r.noEngagement, r.performancen,
                       r.performance.isEmpty() ? QVariant() : QVariant(r.performance), r.place, r.noPlage,
                       r.placePlage});
    }

    // The bibs of the race in place order, "bib:place" ("-" for no bib).
    QStringList classement(qint32 noCourse)
    {
        // The left join keeps rows without an entry, and COALESCE stops one NULL from blanking the
        // whole string. Rows without a place sort first. On a shared place hc decides, -1 before
        // 0: bib 9 hors concours and bib 10, both placed 3, give "9:3" then "10:3". Creation order
        // settles the rest.
        return qp::test::firstColumn(
            db,
            "SELECT COALESCE(CAST(e.dossard AS TEXT), '-') || ':' || COALESCE(CAST(r.place AS TEXT), '') "
            "FROM tResultat r LEFT JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement "
            "WHERE r.nocourse = ? ORDER BY r.place, e.hc, r.noresultat",
            {noCourse});
    }

    qp::rules::ContexteCourse contexte(qint32 noCourse, qp::rules::PlagePoste plage = {})
    {
        return qp::rules::chargerContexte(db, noCourse, plage);
    }

    // Both stay 0 until competition() fills them.
    qint32 noCompetition = 0;
    qint32 noEpreuve = 0;
};

} // namespace resultstest
