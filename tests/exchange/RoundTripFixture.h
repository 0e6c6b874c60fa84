/*
 * Fills a database with one individual cross and one Ekiden, going through plain inserts for the
 * raw rows and through the program's own rules for what is computed from them. Small helpers turn
 * field maps into INSERT statements, and construire calls them from parent to child: clubs,
 * competition, events, races, teams, then athletes with their entries and results. Categories,
 * places and qualifications come after the rows they are computed from, so that order has to stay.
 * The returned keys let a test find the two competitions, the race of the captures and one Ekiden
 * leg.
 */
#pragma once

// A rich competition of each management, made once for the round trips of
// the program's own files: namesakes with and without bib, names without
// first name or without name and stored untrimmed, accents and names as long
// as their fields take, teams, every result status, hors-concours and
// invited runners, comments, postal codes and addresses of zeros alone; an
// Ekiden whose legs share a bib and whose first runner has neither bib nor
// licence; a finisher wearing bib 0 in each competition; the chronometer's
// captures, qualifiable athletes and officials, one of them without a name.

#include "model/athletes/Athlete.h"
#include "model/athletes/ReferencesLues.h"
#include "model/teams/RecalculImport.h"
#include "platform/Database.h"
#include "rules/ClassementEkiden.h"
#include "rules/Numerotation.h"
#include "rules/TempsEkiden.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>

namespace roundtrip
{

using qp::Database;

// The competitions of the rich base.
struct Riche {
    // Each key stays 0 until construire has inserted the row it names.
    qint32 individuelle = 0;
    qint32 ekiden = 0;
    // The race of the chronometer's captures.
    qint32 courseChrono = 0;
    // The Ekiden leg whose runners share a bib.
    qint32 relaisPartage = 0;
};

// Inserts one row by field names; answers its key.
inline qint64 inserer(Database &db, const QString &table, const QVariantMap &valeurs)
{
    // One mark per value. QMap gives keys() and values() in the same key order, so the third mark
    // always receives the value of the third column: nom and place become "INSERT INTO t (nom,
    // place) VALUES (?, ?)". The map must hold at least one field, since an empty column list is
    // not valid SQL.
    QStringList marques(valeurs.size(), QStringLiteral("?"));
    return db.insert(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, valeurs.keys().join(QStringLiteral(", ")), marques.join(QStringLiteral(", "))),
                     valeurs.values());
}

// Filled by position as name, first name, licence, sex, birth year and club. A null QVariant is
// stored as NULL, which is how a runner without licence or first name is written.
struct Coureur {
    QVariant nom, prenom, licence, sexe, naissance, club;
    QVariantMap autres{}; // further athlete fields
};

// Stores one runner and returns the key that entries and legs need. Department and league are
// derived from the club, so its tClub row must already exist when a club is given.
inline qint64 athlete(Database &db, qint32 competition, const Coureur &c)
{
    // Starts from the further fields, so a named field put there as well is overwritten by the
    // value of its own member.
    QVariantMap v = c.autres;
    v.insert("nocompetition", competition);
    v.insert("nom", c.nom);
    v.insert("prenom", c.prenom);
    v.insert("nolicence", c.licence);
    v.insert("sexe", c.sexe);
    v.insert("anneenaissance", c.naissance);
    v.insert("noclub", c.club);
    if (!c.club.isNull()) {
        // The first three characters of the club number are the department: '091012' gives '091',
        // '042007' gives '042'.
        v.insert("nodept", c.club.toString().left(3));
        v.insert("noligue", db.scalar("SELECT noligue FROM tClub WHERE noclub = ?", {c.club}));
    }
    // These defaults apply only when the runner's further fields do not give a value; N'DIAYE
    // keeps his "Sen" this way.
    if (!v.contains("nationalite"))
        v.insert("nationalite", QStringLiteral("Fra"));
    if (!v.contains("pratiquant"))
        v.insert("pratiquant", 0);
    return inserer(db, "tAthlete", v);
}

// Every athlete's category as the program computes it from the birth year
// and the sex at the competition's start (what an import gives it).
inline void categoriser(Database &db, qp::Interaction &ui, qint32 competition, const QDate &debut)
{
    // The rules take the competition's start as their current day too, so the categories do not
    // change with the date on which the tests run.
    qp::athletes::CompetitionRules regles;
    regles.noCompetition = competition;
    regles.debutCompetition = debut;
    regles.categories.aujourdhui = debut;
    const qp::athletes::AthleteContext contexte{db, ui, regles};
    for (const QVariantMap &a :
         db.rows("SELECT noathlete, anneenaissance, sexe FROM tAthlete WHERE nocompetition = ?", {competition})) {
        // A category needs both the birth year and the sex; an athlete who lacks one keeps what
        // the row already holds.
        if (a.value("anneenaissance").isNull() || a.value("sexe").isNull())
            continue;
        const auto categorie = qp::athletes::categorieCalculee(contexte, a.value("anneenaissance").toString(),
                                                               a.value("sexe").toString(), regles.reglesCategorie());
        // When the rules find no category the field is set to NULL, which also clears an earlier
        // value.
        db.exec("UPDATE tAthlete SET categorie = ? WHERE noathlete = ?",
                {categorie ? QVariant(*categorie) : QVariant(), a.value("noathlete")});
    }
}

// Meant to run once on a database: only the clubs and the official event are inserted with OR
// IGNORE, so a second run would add both competitions again. The interaction is needed because the
// category computation takes an athlete context.
inline Riche construire(Database &db, qp::Interaction &ui)
{
    Riche r;
    // Clubs of two departments of the seed rows, and the official event of
    // the races' call code.
    db.exec("INSERT OR IGNORE INTO tClub (noclub, sigleclub, nomclub, noligue) VALUES ('091012', 'ACE', 'AC Évry', "
            "'I-F'), ('042007', 'CASE', 'CA Saint-Étienne', 'ARA')");
    // OR IGNORE leaves a row that is already there untouched, so the seed data may hold this event
    // or not.
    db.exec("INSERT OR IGNORE INTO tEpreuve (noepreuve, codeappel, nomepreuve, ordretri, formatperf) VALUES (296, "
            "'296', 'Cross long', 'C', ?)",
            {QStringLiteral("xxhxx'xx''")});

    // The individual competition.
    const QDate debut(2026, 3, 15);
    r.individuelle = qint32(inserer(db, "tCompetition",
                                    {{"notypecompet", 1},
                                     {"nomcompetition", QStringLiteral("Cross de l'Été")},
                                     {"lieucompetition", QStringLiteral("Saint-Étienne")},
                                     {"debutcompetition", QStringLiteral("2026-03-15")},
                                     {"nodept", QStringLiteral("042")},
                                     {"formatperf", QStringLiteral("xxhxx'xx''")},
                                     {"multiposte", QStringLiteral("Monoposte")},
                                     {"categorievx", 0}}));
    const qint64 cross = inserer(db, "tEpreuveCompetitionInd",
                                 {{"nocompetition", r.individuelle}, {"nomepreuve", QStringLiteral("Cross long")}});
    const qint64 ecoles =
        inserer(db, "tEpreuveCompetitionInd",
                {{"nocompetition", r.individuelle}, {"nomepreuve", QStringLiteral("Course des Écoles")}});
    // Inserts a race of an individual event, linked by noepreuvecompetitionind; the Ekiden legs
    // further down use noepreuvecompetitionek instead. The sex is a QVariant so that the Poussins
    // race can store NULL.
    const auto course = [&db](qint64 epreuve, const QString &nom, const QVariant &sexe, int ordre, int distance) {
        return qint32(inserer(db, "tCourse",
                              {{"noepreuvecompetitionind", epreuve},
                               {"nomcourse", nom},
                               {"codeappel", QStringLiteral("296")},
                               {"sexe", sexe},
                               {"distancecourse", distance},
                               {"ordreedit", ordre},
                               {"epreuveduree", 0},
                               {"controlecateg", 0}}));
    };
    const qint32 hommes = course(cross, QStringLiteral("Seniors hommes"), QStringLiteral("M"), 1, 10000);
    const qint32 femmes = course(cross, QStringLiteral("Seniors femmes"), QStringLiteral("F"), 2, 8000);
    const qint32 poussins = course(ecoles, QStringLiteral("Poussins"), QVariant(), 1, 1000);
    const qint64 evry = inserer(db, "tEquipe",
                                {{"nocompetition", r.individuelle},
                                 {"noclub", QStringLiteral("091012")},
                                 {"nodept", QStringLiteral("091")},
                                 {"noligue", QStringLiteral("I-F")},
                                 {"nomequipe", QStringLiteral("Ac Évry")},
                                 {"indiceequipe", 1},
                                 {"typeparticipant", QStringLiteral("C")}});
    // Unlike the Évry team, this one gives neither indiceequipe nor typeparticipant, so both stay
    // at the column defaults and the round trip meets the two forms.
    const qint64 etienne = inserer(db, "tEquipe",
                                   {{"nocompetition", r.individuelle},
                                    {"noclub", QStringLiteral("042007")},
                                    {"nodept", QStringLiteral("042")},
                                    {"noligue", QStringLiteral("ARA")},
                                    {"nomequipe", QStringLiteral("Ca Saint-Étienne")}});

    // One entry with its runner and, when a race is given, his result. The first member is the
    // whole Coureur, so an initialiser opens with a nested brace; dossard and equipe may be null,
    // for no bib and no team.
    struct Engage {
        Coureur coureur;
        qint64 epreuve;
        QVariant dossard, equipe;
        QVariantMap engagement{};
        qint32 course = 0;      // 0: no result
        QVariant performance{}; // hhmmss, or a status
        QVariant tpsreel{};
    };
    // Null, and so distinct from the bib 0 that Luc Bernard wears and from an empty text.
    const QVariant rien;
    // Times are written as digits without separators: 3054 is 30'54'' and 412 is 4'12''. The three
    // men whose bibs are also captured by the chronometer, 12, 14 and 16, have the same times
    // there, so a change to one list has to follow in the other.
    const QList<Engage> engages{
        // Namesakes: the one stored before names were trimmed wears 901, the
        // other has neither bib nor licence; both finished.
        {{"MARTIN",
          "Élodie ",
          rien,
          "F",
          "1990",
          "091012",
          {{"adresse1", "00"},
           {"adresse2", "12 rue des Écoles"},
           {"codepostal", "00000"},
           {"ville", "Évry"},
           {"tel", "0000000000"},
           {"email", "elodie@exemple.fr"},
           {"typelicence", "COMP"},
           {"pratiquant", -1}}},
         cross,
         901,
         evry,
         {{"commentaire", "000"}, {"cotisationpaye", -1}, {"certifmedicalfourni", -1}, {"perfengagementn", 3100}},
         femmes,
         3054,
         3050},
        {{"MARTIN", "Élodie", rien, "F", "1992", rien}, cross, rien, rien, {}, femmes, 3112},
        // No first name.
        {{"DUPONT", rien, "234567", "M", "1985", "042007", {{"codepostal", "42000"}}},
         cross,
         12,
         etienne,
         {},
         hommes,
         3201,
         3158},
        {{"LÉON", "Jean", rien, "M", "1999", rien}, cross, 16, rien, {}, hommes, 3305},
        // Bib 0, no licence: found by his bib like any runner.
        {{"BERNARD", "Luc", rien, "M", "1987", rien}, cross, 0, rien, {}, hommes, 3250},
        // Stored untrimmed; did not finish.
        {{"DURAND ", " Paul", rien, "M", "1978", "042007"}, cross, 13, etienne, {}, hommes, "DNF"},
        // As long as the fields an import takes (20 and 15), accented;
        // disqualified.
        {{"SAINT-ÉTIENNE-LÉVÊQU", "Marie-Hélène Zo", "456789", "F", "1995", "091012"},
         cross,
         903,
         evry,
         {{"commentaire", "Arrivée à 12h"}},
         femmes,
         "DQ"},
        // Hors-concours, then not started, no mark.
        {{"N'DIAYE", "Jean-Noël", "567890", "M", "2001", rien, {{"nationalite", "Sen"}}},
         cross,
         14,
         rien,
         {{"hc", -1}},
         hommes,
         3230},
        {{"LEFÈVRE", "Anaïs", "678901", "F", "1988", "091012"}, cross, 904, evry, {}, femmes, "DNS"},
        {{"MÜLLER", "Zoé", rien, "F", "1993", rien}, cross, 905, rien, {}, femmes, "NM"},
        // Entered, not run.
        {{"GARÇON", "Émile", "789012", "M", "1980", "042007"}, cross, 15, etienne},
        // Another event: invited, individual entry.
        {{"PETIT", "Léo", rien, "M", "2016", rien},
         ecoles,
         301,
         rien,
         {{"invite", -1}, {"typeengagement", "I"}},
         poussins,
         412},
    };
    // Each step needs the key of the one before: the athlete's key goes into the entry, the
    // entry's key into the result.
    for (const Engage &e : engages) {
        const qint64 a = athlete(db, r.individuelle, e.coureur);
        QVariantMap v = e.engagement;
        v.insert("noepreuvecompetition", e.epreuve);
        v.insert("noathlete", a);
        v.insert("noequipe", e.equipe);
        v.insert("dossard", e.dossard);
        // A flag the entry does not give is stored as 0 rather than left out; the ones set in the
        // list above use -1.
        for (const char *oui_non : {"hc", "invite", "cotisationpaye", "certifmedicalfourni"})
            if (!v.contains(oui_non))
                v.insert(oui_non, 0);
        if (!v.contains("typeengagement"))
            v.insert("typeengagement", "E");
        const qint64 g = inserer(db, "tEngagement_Individuel", v);
        // Without a race the entry stands alone, as for GARÇON, who is entered but did not run.
        if (!e.course)
            continue;
        QVariantMap res{{"noengagement", g}, {"nocourse", e.course}};
        // The conversion decides the kind of result. 3054 converts and is stored as a number with
        // its text and official time; "DNF" does not, so it goes into performance as it is and the
        // numeric fields are left out.
        bool ok = false;
        const qint64 temps = e.performance.toLongLong(&ok);
        if (ok) {
            res.insert("performancen", temps);
            // 3054 / 100 gives 30 and 3054 % 100 gives 54, padded to two digits, so 3201 reads
            // 32'01''. There is no hour part: the times in the list must stay below 10000, which
            // would read 100'00''.
            res.insert("performance", QStringLiteral("%1'%2''").arg(temps / 100).arg(temps % 100, 2, 10, QChar('0')));
            res.insert("tpsofficiel", temps);
        } else {
            res.insert("performance", e.performance);
        }
        if (!e.tpsreel.isNull())
            res.insert("tpsreel", e.tpsreel);
        inserer(db, "tResultat", res);
    }
    // The athletes were inserted without category, and the criteria row just below is for category
    // SE, so the categories are written first.
    categoriser(db, ui, r.individuelle, debut);
    // The first woman qualifies; each race ranked, its teams and qualified
    // computed as after a results import.
    db.exec("INSERT INTO tQualifCourse (nocourse, categorie, sexe, nbathleteqind) VALUES (?, 'SE', 'F', 1)", {femmes});
    // Within a race the places are computed before the team and qualification step is called, and
    // the criteria row for the women's race is already stored by then.
    for (const qint32 c : {hommes, femmes, poussins}) {
        qp::rules::CalculerPlace(db, c);
        qp::teams::RecalculCourseImportee(false).recalculer(db, c);
    }

    // Officials.
    for (const QVariantMap &j : QList<QVariantMap>{
             {{"nolicence", "900001"},
              {"nom", "JUGE"},
              {"prenom", "Anne"},
              {"fonction", "Juge arrivée"},
              {"sousdomaine", "Arrivée"},
              {"ordreeditfonction", 1},
              {"ordreeditsousdomaine", 2},
              {"datejury", "2026-03-15"}},
             {{"nom", "STARTER"}, {"fonction", "Starter"}, {"sousdomaine", "Départ"}, {"ordreeditfonction", 2}},
             // Saved without a name, his licence not among the licensees.
             {{"nolicence", "900002"}, {"fonction", "Commissaire"}, {"ordreeditfonction", 4}},
             {{"nom", "LÉGER "}, {"prenom", "Zoé"}, {"fonction", "Chronométreur"}, {"ordreeditfonction", 3}}}) {
        QVariantMap v = j;
        v.insert("nocompetition", r.individuelle);
        inserer(db, "tJury", v);
    }

    // The chronometer's captures of this workstation, in the men's race.
    r.courseChrono = hommes;
    // The bibs and times repeat those of the men's results: 12 at 3201, 14 at 3230, 16 at 3305.
    // Bernard's bib 0 has a result but no capture.
    for (const QVariantMap &c :
         QList<QVariantMap>{{{"dossard", 12}, {"performancen", 3201}, {"commentaire", "000"}},
                            {{"dossard", 14}, {"performancen", 3230}, {"commentaire", "Arrivée groupée"}},
                            {{"dossard", 16}, {"performancen", 3305}}}) {
        QVariantMap v = c;
        v.insert("performance", QStringLiteral("%1'%2''")
                                    .arg(c.value("performancen").toInt() / 100)
                                    .arg(c.value("performancen").toInt() % 100, 2, 10, QChar('0')));
        v.insert("poste", QString());
        // The capture row carries no race or competition, so a test learns from courseChrono which
        // race these belong to.
        inserer(db, "tChrono", v);
    }

    // Qualifiable athletes.
    for (const QVariantMap &q : QList<QVariantMap>{{{"nom", "DUPONT"},
                                                    {"nolicence", "234567"},
                                                    {"sexe", "M"},
                                                    {"categorie", "VE"},
                                                    {"anneenaissance", "1985"},
                                                    {"performance", "32'01''"},
                                                    {"performancen", 3201},
                                                    {"place", 1}},
                                                   {{"nom", "MARTIN"},
                                                    {"prenom", "Élodie "},
                                                    {"nolicence", "123456"},
                                                    {"sexe", "F"},
                                                    {"categorie", "SE"},
                                                    {"anneenaissance", "1990"},
                                                    {"noclub", "091012"},
                                                    {"performance", "30'54''"},
                                                    {"performancen", 3054},
                                                    {"place", 1},
                                                    {"qualif", "q"}},
                                                   {{"prenom", "Jean"},
                                                    {"sexe", "M"},
                                                    {"categorie", "SE"},
                                                    {"anneenaissance", "1999"},
                                                    {"performance", "33'05''"},
                                                    {"performancen", 3305},
                                                    {"place", 3}}}) {
        // The event and competition fields are the same for the three athletes. Their own fields
        // differ on purpose in what is absent: the first has no first name and no club, the third
        // neither name nor licence.
        QVariantMap v = q;
        v.insert("codeappel", "296");
        v.insert("nomcourse", "Cross long");
        v.insert("nomcompetition", "Cross de l'Été");
        v.insert("lieucompetition", "Saint-Étienne");
        v.insert("debutcompetition", "2026-03-15");
        v.insert("nationalite", "Fra");
        inserer(db, "tQualifiable", v);
    }

    // The Ekiden: the first runner of a team has neither bib nor licence, the
    // next two share the team's bib.
    r.ekiden = qint32(inserer(db, "tCompetition",
                              {{"notypecompet", 2},
                               {"nomcompetition", QStringLiteral("Ekiden des Îles")},
                               {"lieucompetition", QStringLiteral("Évry")},
                               {"debutcompetition", QStringLiteral("2026-04-12")},
                               {"formatperf", QStringLiteral("xxhxx'xx''")},
                               {"multiposte", QStringLiteral("Monoposte")},
                               {"categorievx", 0}}));
    const qint64 relais = inserer(
        db, "tEpreuveCompetitionEk",
        {{"nocompetition", r.ekiden}, {"nomepreuve", QStringLiteral("Ekiden de la ville")}, {"codeappel", "299"}});
    // Kept in running order, so position i is the leg of the runner at position i in a team below:
    // 5000, 10000, then 5000.
    QList<qint32> etapes;
    for (int i = 1; i <= 3; ++i)
        etapes << qint32(inserer(db, "tCourse",
                                 {{"noepreuvecompetitionek", relais},
                                  {"nomcourse", QStringLiteral("Relais %1").arg(i)},
                                  {"distancecourse", i == 2 ? 10000 : 5000},
                                  {"ordreedit", i}}));
    // The runners, bibs and times are parallel lists read with one index, so they need the same
    // length, and no more than the three legs created above.
    struct Equipe {
        QString nom;
        QVariant categorie, sexe;
        QList<Coureur> coureurs;
        QList<QVariant> dossards;
        QList<qint64> temps; // each leg's own time (seconds as hhmmss), 0: none
    };
    const QList<Equipe> equipes{
        {"Les Éclairs",
         "SE",
         "M",
         {{"ROUX", "Léa", rien, "F", "1994", rien},
          {"BLANC", "Hugo", "111222", "M", "1991", "091012"},
          {"NOIR", "Théo", rien, "M", "1989", rien}},
         {rien, 50, 50},
         {1510, 3320, 1545}},
        {"Rapides d'Évry",
         "SE",
         "M",
         {{"VERT", "Éric", "222333", "M", "1990", "091012"},
          {"GRIS", rien, "333444", "M", "1987", "091012"},
          {"BRUN", "Anaïs", "444555", "F", "1996", "091012"}},
         // The first runner wears bib 0.
         {0, 62, 63},
         {1605, 3410, 0}},
    };
    for (const Equipe &e : equipes) {
        const qint64 equipe = inserer(db, "tEquipe",
                                      {{"nocompetition", r.ekiden},
                                       {"nomequipe", e.nom},
                                       {"indiceequipe", 1},
                                       {"categorie", e.categorie},
                                       {"sexe", e.sexe}});
        // The entry links the team to the Ekiden event; the runners hang from the entry through
        // tCompositionRelais, not from the team.
        const qint64 engagement =
            inserer(db, "tEngagementEkiden", {{"noepreuvecompetition", relais}, {"noequipe", equipe}});
        // Running total of the team, in the same digits form as the leg times; it starts again at
        // 0 for the next team.
        qint64 cumul = 0;
        for (int i = 0; i < e.coureurs.size(); ++i) {
            const qint64 a = athlete(db, r.ekiden, e.coureurs.at(i));
            const qint64 leg = inserer(db, "tCompositionRelais",
                                       {{"noengagement", engagement},
                                        {"noathlete", a},
                                        {"ordreathlete", i + 1},
                                        {"dossard", e.dossards.at(i)}});
            // A time of 0 leaves the leg composed but without result. In the second team this is
            // the last runner, so that team has no finish.
            if (!e.temps.at(i))
                continue;
            // Digits such as 3320 are not a count of seconds and cannot be added as they stand:
            // 4830 + 1545 would give 6375. These two lambdas go through seconds and back; 3320 is
            // 33 * 60 + 20 = 2000 seconds.
            const auto secondes = [](qint64 t) { return t / 10000 * 3600 + t / 100 % 100 * 60 + t % 100; };
            const auto hhmmss = [](qint64 s) { return s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60; };
            // For the first team 1510 is 910 s, and with 2000 s the total is 2910 s, written 4830.
            // The last leg adds 945 s, giving 3855 s, which crosses the hour and is written 10415.
            cumul = hhmmss(secondes(cumul) + secondes(e.temps.at(i)));
            // performancen holds the team's time at the end of this leg, performanceindn the
            // runner's own time on it; on the first leg the two are equal.
            inserer(db, "tResultat",
                    {{"nocompositionrelais", leg},
                     {"nocourse", etapes.at(i)},
                     {"performancen", cumul},
                     {"performanceindn", e.temps.at(i)}});
        }
        // Called once the team's legs are stored, since it takes the whole entry and not one leg.
        qp::rules::SetResCumul(db, qint32(engagement), QStringLiteral("xxhxx'xx''"));
    }
    // This is the second leg, where the first team's runner wears bib 50; the team's third runner
    // wears 50 as well.
    r.relaisPartage = etapes.at(1);
    categoriser(db, ui, r.ekiden, QDate(2026, 4, 12));
    // The legs are ranked one by one before the event as a whole.
    for (const qint32 c : etapes)
        qp::rules::CalculerPlaceRelais(db, c);
    qp::rules::CalculerPlaceEkiden(db, qint32(relais));
    // This selects on place, so it has to follow the ranking of the event. It has no filter on the
    // competition and touches each Ekiden entry of the database ranked first.
    db.exec("UPDATE tEngagementEkiden SET qualif = 'q' WHERE place = 1");
    return r;
}

} // namespace roundtrip
