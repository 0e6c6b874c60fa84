// The performance export: the document of a small cross competition, byte
// for byte, and its password-protected archive read back.

#include "core/StatusMessage.h"
#include "exchange/PerformanceExport.h"
#include "exchange/PerformanceFile.h"
#include "platform/Database.h"
#include "platform/DetailedError.h"
#include "platform/Zip.h"
#include "rules/EquipesSaisie.h"
#include "rules/Numerotation.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"

#include <QDomDocument>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <memory>

using namespace qp;
using namespace qp::exchange;

namespace
{

const QString kPasse = QStringLiteral("kq73-ruv48");

// A cross in one event: a split race (its sub-race is never exported) with
// a hors-concours runner, a DNF and a runner without place, and a youth race
// over a fixed duration.
void remplirCross(Database &db)
{
    db.exec("INSERT OR IGNORE INTO tLigue (noligue, nomligue) VALUES ('IF', 'Ile-de-France')");
    db.exec("INSERT OR IGNORE INTO tDept (nodept, nomdept, noligue) VALUES ('075', 'Paris', 'IF')");
    db.exec("INSERT INTO tClub (noclub, nomclub, noligue, libimpclubmsl) VALUES ('075001', 'AC Pedral & Cie', "
            "'IF', 'ACP')");
    db.exec("INSERT INTO tCompetition (nocompetition, notypecompet, nodept, nomcompetition, titrecompetition, "
            "debutcompetition, lieucompetition, multiposte, clubmaitre, categorievx, compositionautoequipe, "
            "methodecompositionequipe, implibclubmsl, codefederation) VALUES (7, 1, '075', 'Cross <du> Pedral', "
            "'123456', '2026-12-13', 'Pedral/Ouest', 'X', -1, 0, -1, '1', 0, 'ZAT')");
    db.exec("INSERT INTO tEpreuveCompetitionInd (noepreuvecompetition, nocompetition, nomepreuve) "
            "VALUES (3, 7, 'Cross long')");
    db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionind, coursescinder, codeappel, categorie, sexe, "
            "nomcourse, distancecourse, heurecourse, jourcourse, commentaire, ordreedit, typecross, duree) VALUES "
            "(11, 3, 11, NULL, 'SE', 'M', 'Cross long', 10000, '10:30', 2, 'Boue\r\nvent', 1, 'CC', 99999999), "
            "(12, 3, 11, NULL, 'SE', 'M', 'Cross long B', 10000, '10:30', 2, NULL, 3, 'CC', NULL), "
            "(13, 3, NULL, NULL, 'BE', 'F', 'Course jeunes a duree fixe', NULL, '9:05', 1, NULL, 2, NULL, 600)");
    db.exec("UPDATE tCourse SET epadaptejeune = -1, epreuveduree = -1 WHERE nocourse = 13");
    db.exec("INSERT INTO tAthlete (noathlete, nocompetition, nolicence, noclub, noligue, categorie, sexe, nom, "
            "prenom, anneenaissance) VALUES "
            "(21, 7, '100001', '075001', 'IF', 'SE', 'M', 'Arnaud', 'Alain', '12/05/1990'), "
            "(22, 7, '100002', '075001', 'IF', 'SE', 'M', 'Bertin', 'Bruno', '1991'), "
            "(23, 7, '100003', NULL, NULL, 'SE', 'M', 'Caron\x01', 'Claude', NULL), "
            "(24, 7, '100004', '075001', 'IF', 'SE', 'M', 'Dubois', 'Denis', '1985'), "
            "(25, 7, '100005', '075001', 'IF', 'SE', 'M', 'Leroy', 'Luc', '1989'), "
            "(26, 7, '100006', '075001', 'IF', 'BE', 'F', 'Etienne', 'Eva', '2013'), "
            "(27, 7, '100007', '075001', 'IF', 'SE', 'M', 'Faure', 'Fabien', '1992'), "
            "(28, 7, '100008', '075001', 'IF', 'SE', 'M', 'Garnier', 'Guy', '1993')");
    db.exec("INSERT INTO tEngagement_Individuel (noengagement, noepreuvecompetition, noathlete, dossard, hc) VALUES "
            "(31, 3, 21, 1, 0), (32, 3, 22, 2, -1), (33, 3, 23, 3, 0), (34, 3, 24, 4, 0), (35, 3, 25, 5, 0), "
            "(36, 3, 26, 6, 0), (37, 3, 27, 7, 0), (38, 3, 28, 8, 0)");
    db.exec("INSERT INTO tResultat (noresultat, noengagement, nocourse, performance, performancen, place, qualif, "
            "tpsreel, tpsreelformate) VALUES "
            "(41, 31, 11, '31''05', 3105, 1, 'Q', 3101, '31''01'), "
            "(42, 32, 11, '31''10', 3110, 2, NULL, NULL, NULL), "
            "(43, 33, 11, '31''12', 3112, 2, NULL, NULL, NULL), "
            "(44, 34, 11, 'dnf', NULL, 9999991, NULL, NULL, NULL), "
            "(45, 35, 11, NULL, NULL, NULL, NULL, NULL, NULL), "
            "(46, 36, 13, '1250', 1250, 1, NULL, NULL, NULL), "
            "(47, 37, 12, '32''00', 3200, 1, NULL, NULL, NULL)");
    // Teams by league, composed automatically: the league team in the race's
    // own ranking and in a filter, a team short of members, and a club team
    // left out of the ranking.
    db.exec("INSERT INTO tEquipe (noequipe, nocompetition, noligue, noclub, nomequipe, indiceequipe, classementeq) "
            "VALUES (61, 7, 'IF', '075001', 'AC Pedral', NULL, 0), (62, 7, 'NO', '059001', 'Lille', NULL, -1)");
    db.exec("UPDATE tEngagement_Individuel SET noequipe = 61 WHERE noengagement IN (31, 33, 34)");
    db.exec("UPDATE tCourse SET classementpt = 'P' WHERE nocourse IN (11, 12)");
    db.exec("UPDATE tCourse SET classementpt = 'T', uniteresequipe = 'm' WHERE nocourse = 13");
    db.exec("INSERT INTO tFiltreEquipe (nofiltre, nocourse, nomfiltre) VALUES (81, 11, 'Vétérans')");
    db.exec("INSERT INTO tResultatEquipe (noresultatequipe, nocourse, noequipe, nofiltre, nomequipe, indiceequipe, "
            "place, detailc, detailnc, performancecumul, performancecumuln, placecumul, placecumuln, qualif) VALUES "
            "(71, 11, NULL, NULL, 'IF', 1, 1, '1 (1), 2 (3), 12 (99)', '', NULL, NULL, '3', 3, 'Q'), "
            "(72, 11, NULL, 81, 'IF', 1, 1, '2 (3)', NULL, NULL, NULL, '2', 2, NULL), "
            "(73, 11, NULL, NULL, 'NO', 1, 2, '3 (4)', NULL, NULL, NULL, 'Nc', 99999999, NULL)");
    db.exec("UPDATE tResultat SET noresultatequipe = 71 WHERE noresultat IN (41, 43)");
    // Podiums: validated or not, of a team, and of the sub-race (no element).
    db.exec("INSERT INTO tPodium (nopodium, noresultat1, noresultat3, niveaupodium, categoriepodium, sexepodium, "
            "placepodium, statutvalid, libpodium) VALUES "
            "(161, 41, NULL, 'D', 'SE', 'M', 1, -1, 'Champion départemental'), "
            "(162, 43, NULL, 'D', 'SE', 'M', 2, 0, NULL), (163, NULL, 71, 'R', 'SE', 'M', 1, -1, 'Équipe'), "
            "(164, 47, NULL, 'D', 'SE', 'M', 1, -1, NULL)");
    // Record candidates: pending (a known and an unknown kind), only proposed,
    // and pending on the sub-race (no performance element).
    db.exec("INSERT INTO tRecordAthlete (norecordathlete, noresultat1, record, categorierecord, typerecord, statutih) "
            "VALUES (171, 41, 'N', 'SE', 'CR', -1), (172, 43, 'X', NULL, 'CR', -1), (173, 42, 'N', 'SE', 'CR', 0), "
            "(174, 47, 'D', 'SE', 'CR', -1)");
    db.exec("INSERT INTO tJury (nojury, nocompetition, nolicence, noclub, noligue, nom, prenom, fonction, "
            "sousdomaine, ordreeditfonction, ordreeditsousdomaine, datejury) VALUES "
            "(51, 7, '900001', '075001', 'IF', 'Juge', 'Paul', 'Arbitre', 'Arrivée', 2, 1, '2026-12-13'), "
            "(52, 7, '900002', '999999', NULL, 'Chrono', 'Anne', 'Chronométreur', NULL, 1, 1, '2026-12-13'), "
            "(53, 7, NULL, NULL, NULL, 'Sans', 'Date', 'Starter', NULL, 1, 1, NULL)");
}

// An official Ekiden in one event of two legs: a team whose second runner
// has no result, and a team without time. The event's comment on two lines
// as its page stores it, with a bare line feed.
void remplirEkiden(Database &db)
{
    db.exec("INSERT INTO tCompetition (nocompetition, notypecompet, nodept, nomcompetition, titrecompetition, "
            "debutcompetition, lieucompetition, multiposte, methodecompositionequipe) VALUES (8, 2, '075', "
            "'Ekiden de Pedral', '654321', '2026-12-20', 'Pedral', 'X', '0')");
    db.exec("INSERT INTO tEpreuveCompetitionEk (noepreuvecompetition, nocompetition, nomepreuve, commentaire, "
            "ekidenofficiel) VALUES (91, 8, 'Ekiden', 'Relais\nmixte', -1)");
    // The start time as the race page stores it: a time of day on the zero date.
    db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionek, nomcourse, distancecourse, heurecourse, "
            "jourcourse, ordreedit) VALUES (101, 91, 'Relais 1', 5000, '1899-12-30T14:00:00', 1, 1), "
            "(102, 91, 'Relais 2', 10000, '1899-12-30T14:00:00', 1, 2)");
    db.exec("INSERT INTO tEquipe (noequipe, nocompetition, nomequipe, indiceequipe, categorie, sexe) VALUES "
            "(111, 8, 'Pedral', 2, 'SE', 'M'), (112, 8, 'Lens', NULL, 'SE', 'M'), (113, 8, 'Arras', NULL, 'SE', "
            "'M')");
    db.exec("INSERT INTO tEngagementEkiden (noengagement, noepreuvecompetition, noequipe, performancecumul, "
            "performancecumuln, place, qualif) VALUES (121, 91, 111, '0:45:00', 4500, 1, 'Q'), "
            "(122, 91, 112, '0:50:00', 5000, 2, NULL), (123, 91, 113, NULL, 99999999, NULL, NULL)");
    db.exec("INSERT INTO tAthlete (noathlete, nocompetition, nolicence, sexe, categorie, nom, prenom, "
            "anneenaissance) VALUES (131, 8, '200001', 'M', 'SE', 'Un', 'A', '1990'), "
            "(132, 8, '200002', 'M', 'SE', 'Deux', 'B', '1991'), (133, 8, '200003', 'M', 'SE', 'Trois', 'C', "
            "'1992'), (134, 8, '200004', 'M', 'SE', 'Quatre', 'D', '1993'), (135, 8, '200005', 'M', 'SE', "
            "'Cinq', 'E', '1994')");
    db.exec("INSERT INTO tCompositionRelais (nocompositionrelais, noengagement, noathlete, ordreathlete, dossard) "
            "VALUES (141, 121, 131, 1, 11), (142, 121, 132, 2, 12), (143, 122, 133, 1, 21), (144, 122, 134, 2, 22), "
            "(145, 123, 135, 1, 31)");
    db.exec("INSERT INTO tResultat (noresultat, nocompositionrelais, nocourse, performanceind, performanceindn, "
            "tpsreel, tpsreelformate) VALUES (151, 141, 101, '15:00', 1500, 1490, '14:50'), "
            "(152, 142, 102, '30:00', 3000, 4480, '44:40'), (153, 143, 101, '16:00', 1600, NULL, NULL), "
            "(154, 145, 101, '17:00', 1700, NULL, NULL)");
    db.exec("INSERT INTO tPodium (nopodium, noresultat2, niveaupodium, categoriepodium, placepodium, statutvalid) "
            "VALUES (165, 121, 'N', 'SE', 1, -1)");
    // Record candidates of teams: pending, only proposed, and pending for
    // the team without time (no performance element).
    db.exec("INSERT INTO tEpreuve (codeappel, nomepreuve, ordretri) VALUES ('296', 'Ekiden officiel', 'A')");
    db.exec("UPDATE tEpreuveCompetitionEk SET codeappel = '296' WHERE noepreuvecompetition = 91");
    db.exec("INSERT INTO tRecordAthlete (norecordathlete, noresultat2, record, categorierecord, typerecord, statutih) "
            "VALUES (175, 121, 'R', 'SE', 'CR', -1), (176, 122, 'N', 'SE', 'CR', 0), (177, 123, 'N', 'SE', 'CR', -1)");
}

// A name of `taille` characters, accents and ligatures throughout.
QString nomLong(const QString &motif, int taille)
{
    QString nom;
    while (nom.size() < taille)
        nom += motif;
    return nom.left(taille);
}

// A cross at its fields' full lengths, in accented names: a runner placed
// first in the women's ranking with a validated regional podium and a
// pending record, a hors-concours runner sharing the next man's place, a
// DNF and a DQ typed in mixed case, a row nobody typed (its athlete, entry
// and result carry nothing) and the results page's open row; teams
// composed by department; a jury of two on one day. An Ekiden beside it,
// not official, with a runner row nobody typed on a leg without result.
void remplirConduite(Database &db)
{
    const QString competition = nomLong(QStringLiteral("Cross « Élan » de l'Œuvre & <Été> "), 100);
    const QString nomA = nomLong(QStringLiteral("Éloïse-Ñúñez d'Ÿvré "), 50);
    const QString prenomA = nomLong(QStringLiteral("Zoé-Maëlle "), 50);
    db.exec("INSERT OR IGNORE INTO tLigue (noligue, nomligue) VALUES ('RA', 'Auvergne-Rhône-Alpes')");
    db.exec("INSERT OR IGNORE INTO tDept (nodept, nomdept, noligue) VALUES ('069', 'Rhône', 'RA')");
    db.exec("INSERT OR IGNORE INTO tDept (nodept, nomdept, noligue) VALUES ('   ', 'Étranger', 'RA')");
    db.exec("INSERT INTO tClub (noclub, nomclub, noligue, libimpclubmsl) VALUES ('069001', 'Athlé Lyon Été', 'RA', "
            "'ALÉ'), ('069002', 'Club réel', 'RA', 'CRÉEL')");
    db.exec("INSERT INTO tCompetition (nocompetition, notypecompet, nodept, nomcompetition, titrecompetition, "
            "debutcompetition, lieucompetition, multiposte, categorievx, categoriemx, compositionautoequipe, "
            "methodecompositionequipe, implibclubmsl, cpteinchallengenat, typelicenceaut) VALUES (9, 1, '   ', ?, "
            "'778899', '2026-03-14', 'Saint-Étienne/Loire', 'P2', 0, -1, -1, '2', -1, 0, 9)",
            {competition});
    db.exec("INSERT INTO tEpreuve (codeappel, nomepreuve, ordretri, codefamille) VALUES ('401', 'Cross élite', 'A', "
            "'XC')");
    db.exec("INSERT INTO tEpreuveCompetitionInd (noepreuvecompetition, nocompetition, nomepreuve) "
            "VALUES (301, 9, 'Épreuve élite')");
    db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionind, codeappel, categorie, sexe, nomcourse, "
            "distancecourse, heurecourse, jourcourse, ordreedit, typecross, classementpt) VALUES (311, 301, '401', "
            "'SE', 'M', 'Élite hommes à l''allure soutenue', 9500, '9:05', 1, 1, 'CL', 'P')");
    db.exec("INSERT INTO tAthlete (noathlete, nocompetition, nolicence, noclub, noclubreel, noligue, categorie, sexe, "
            "nom, prenom, anneenaissance) VALUES (401, 9, '300001', '069001', '069002', 'RA', 'SE', 'F', ?, ?, "
            "'12/05/1990'), (402, 9, '300002', '069001', '069001', 'RA', 'SE', 'M', 'Hors-Concours', 'Ange', "
            "'1988'), (403, 9, '300003', '069001', '069001', 'RA', 'SE', 'M', 'Œdipe', 'Gaël', '1987'), "
            "(404, 9, '300004', '069002', '069002', 'RA', 'SE', 'M', 'Abandon', 'Noé', '1986'), "
            "(406, 9, '300006', '069002', '069002', 'RA', 'V1', 'F', 'Disqualifiée', 'Inès', 'vers 1970')",
            {nomA, prenomA});
    db.exec("INSERT INTO tAthlete (noathlete, nocompetition) VALUES (405, 9)");
    db.exec("INSERT INTO tEngagement_Individuel (noengagement, noepreuvecompetition, noathlete, dossard, hc) VALUES "
            "(421, 301, 401, 1, 0), (422, 301, 402, 2, -1), (423, 301, 403, 3, 0), (424, 301, 404, 4, 0), "
            "(426, 301, 406, 6, 0)");
    db.exec(
        "INSERT INTO tEngagement_Individuel (noengagement, noepreuvecompetition, noathlete) VALUES (425, 301, 405)");
    db.exec("INSERT INTO tResultat (noresultat, noengagement, nocourse, performance, performancen, place, qualif) "
            "VALUES (411, 421, 311, '30''05', 3005, 1, 'Q'), (412, 422, 311, '31''00', 3100, 2, NULL), "
            "(413, 423, 311, '31''00', 3100, 2, NULL), (414, 424, 311, 'Dnf', NULL, 9999991, NULL), "
            "(416, 426, 311, 'dQ', NULL, 9999992, NULL)");
    db.exec("INSERT INTO tResultat (noresultat, noengagement, nocourse) VALUES (415, 425, 311)");
    // The results page's row "Nouveau" left open: a place, no bib, no time.
    db.exec("INSERT INTO tResultat (noresultat, nocourse, place) VALUES (417, 311, 3)");
    db.exec("INSERT INTO tEquipe (noequipe, nocompetition, nodept, noclub, nomequipe, classementeq) "
            "VALUES (431, 9, '069', '069001', 'Lyon Été', 0)");
    db.exec("UPDATE tEngagement_Individuel SET noequipe = 431 WHERE noengagement IN (421, 423)");
    db.exec("INSERT INTO tResultatEquipe (noresultatequipe, nocourse, nomequipe, indiceequipe, place, detailc, "
            "detailnc, placecumul, placecumuln, qualif) VALUES (441, 311, '069', 1, 1, '1 (1), 2 (3)', '', '3', 3, "
            "'Q')");
    db.exec("UPDATE tResultat SET noresultatequipe = 441 WHERE noresultat IN (411, 413)");
    db.exec("INSERT INTO tPodium (nopodium, noresultat1, niveaupodium, categoriepodium, placepodium, statutvalid, "
            "libpodium) VALUES (451, 411, 'R', 'SE', 1, -1, 'Championne régionale'), "
            "(452, 413, 'D', 'SE', 1, 0, NULL)");
    db.exec("INSERT INTO tRecordAthlete (norecordathlete, noresultat1, record, categorierecord, typerecord, statutih) "
            "VALUES (461, 411, 'R', 'SE', 'MR', -1)");
    db.exec("INSERT INTO tJury (nojury, nocompetition, nolicence, noclub, noligue, nom, prenom, fonction, "
            "sousdomaine, ordreeditfonction, ordreeditsousdomaine, datejury) VALUES "
            "(471, 9, '900011', '069001', 'RA', 'Ærts', 'Çédric', 'Juge à l''arrivée', 'Arrivée', 2, 1, "
            "'2026-03-14'), (472, 9, '900012', NULL, NULL, 'Ñuñez', 'Léa', 'Starter', NULL, 1, 1, '2026-03-14')");

    db.exec("INSERT INTO tCompetition (nocompetition, notypecompet, nodept, nomcompetition, titrecompetition, "
            "debutcompetition, lieucompetition, multiposte, methodecompositionequipe) VALUES (10, 2, '069', "
            "'Ékiden', '556677', '2026-03-21', 'Côte', 'X', '0')");
    db.exec("INSERT INTO tEpreuveCompetitionEk (noepreuvecompetition, nocompetition, nomepreuve, ekidenofficiel) "
            "VALUES (501, 10, 'Ékiden de la Côte d''Émeraude — relais', 0)");
    db.exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionek, nomcourse, distancecourse, heurecourse, "
            "jourcourse, ordreedit) VALUES (511, 501, 'Relais 1', 5000, '8:30', 2, 1), "
            "(512, 501, 'Relais 2', 7195, '8:30', 2, 2)");
    db.exec("INSERT INTO tEquipe (noequipe, nocompetition, nomequipe, indiceequipe, categorie, sexe) VALUES "
            "(521, 10, 'Côte d''Émeraude', NULL, 'SE', 'F')");
    db.exec("INSERT INTO tEngagementEkiden (noengagement, noepreuvecompetition, noequipe, performancecumul, "
            "performancecumuln, place) VALUES (531, 501, 521, '2:10:05', 21005, 1)");
    db.exec("INSERT INTO tAthlete (noathlete, nocompetition, nolicence, sexe, categorie, nom, prenom, anneenaissance) "
            "VALUES (551, 10, '400001', 'F', 'SE', ?, 'Léa', '1995')",
            {nomA});
    db.exec("INSERT INTO tAthlete (noathlete, nocompetition) VALUES (552, 10)");
    db.exec("INSERT INTO tCompositionRelais (nocompositionrelais, noengagement, noathlete, ordreathlete) VALUES "
            "(541, 531, 551, 1), (542, 531, 552, 2)");
    db.exec("INSERT INTO tResultat (noresultat, nocompositionrelais, nocourse, performanceind, performanceindn) VALUES "
            "(561, 541, 511, '17:20', 1720)");

    // A cross and an Ekiden just made, without department: no event yet,
    // their jury named.
    db.exec("INSERT INTO tCompetition (nocompetition, notypecompet, nodept, nomcompetition, titrecompetition, "
            "debutcompetition, lieucompetition) VALUES (11, 1, NULL, 'Cross à venir', '111111', '2026-04-04', "
            "'Bron'), (12, 2, NULL, 'Ékiden à venir', '121212', '2026-04-05', 'Bron')");
    db.exec("INSERT INTO tJury (nojury, nocompetition, nom, prenom, fonction, datejury) VALUES "
            "(481, 11, 'Éva', 'Noël', 'Juge', '2026-04-04'), (482, 12, 'Zoé', 'Noël', 'Juge', NULL)");
}

QDomDocument lireXml(const QByteArray &xml)
{
    QDomDocument d;
    if (!d.setContent(xml))
        qFatal("not XML");
    return d;
}

// The attribute of the first element of a section whose key attribute has
// the value.
QString attributDe(const QDomDocument &d, const QString &element, const QString &cle, const QString &valeur,
                   const QString &attribut)
{
    const QDomNodeList l = d.elementsByTagName(element);
    for (int i = 0; i < l.size(); ++i)
        if (l.at(i).toElement().attribute(cle) == valeur)
            return l.at(i).toElement().attribute(attribut, QStringLiteral("<absent>"));
    return QStringLiteral("<none>");
}

// Each element of a section, in the document's order, as the values of its
// attributes joined by a space.
QStringList elementsDe(const QDomDocument &d, const QString &element, const QStringList &attributs)
{
    QStringList out;
    const QDomNodeList l = d.elementsByTagName(element);
    for (int i = 0; i < l.size(); ++i) {
        QStringList valeurs;
        for (const QString &a : attributs)
            valeurs << l.at(i).toElement().attribute(a);
        out << valeurs.join(u' ');
    }
    return out;
}

// What the schema of the performance file finds wrong in a document; one
// line "the schema cannot be read" when it cannot check.
QStringList erreursSchema(const QByteArray &xml)
{
    const QByteArray chemin = QFile::encodeName(test::dataPath(QStringLiteral("perfexport/export.xsd")));
    const std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> lecteur(
        xmlSchemaNewParserCtxt(chemin.constData()), &xmlSchemaFreeParserCtxt);
    const std::unique_ptr<xmlSchema, decltype(&xmlSchemaFree)> schema(lecteur ? xmlSchemaParse(lecteur.get()) : nullptr,
                                                                      &xmlSchemaFree);
    const std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadMemory(xml.constData(), int(xml.size()), "export.xml", "UTF-8", XML_PARSE_NONET), &xmlFreeDoc);
    if (!schema || !document)
        return {QStringLiteral("the schema or the document cannot be read")};
    const std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> validation(
        xmlSchemaNewValidCtxt(schema.get()), &xmlSchemaFreeValidCtxt);
    QStringList erreurs;
    // The error's constness differs between libxml2 versions.
    const xmlStructuredErrorFunc noter = [](void *liste, auto erreur) {
        static_cast<QStringList *>(liste)->append(QString::fromUtf8(erreur->message).trimmed());
    };
    xmlSchemaSetValidStructuredErrors(validation.get(), noter, &erreurs);
    if (xmlSchemaValidateDoc(validation.get(), document.get()) != 0 && erreurs.isEmpty())
        erreurs << QStringLiteral("invalid");
    return erreurs;
}

// The references of the document that name no element of the file, in the
// document's order: "element.attribute=value".
QStringList referencesPendantes(const QDomDocument &d)
{
    // Attribute -> the element it names by that element's key, the
    // element's name followed by REF.
    const QList<std::pair<QString, QString>> cibles = {
        {"EGREF", "EG"},   {"EGREF2", "EG"},  {"EQGREF", "EQG"}, {"EEGREF", "EEG"}, {"PAREF", "PA"},  {"STREF", "ST"},
        {"RSTREF", "RST"}, {"ESCREF", "ESC"}, {"ECSREF", "ECS"}, {"EEREF", "EE"},   {"PRFREF", "PRF"}};
    // The records, under their sections under the root.
    QList<QDomElement> elements;
    for (QDomElement s = d.documentElement().firstChildElement(); !s.isNull(); s = s.nextSiblingElement())
        for (QDomElement e = s.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            elements << e;
    QHash<QString, QSet<QString>> cles;
    for (const QDomElement &e : std::as_const(elements))
        cles[e.tagName()].insert(e.attribute(e.tagName() + "REF"));
    QStringList pendantes;
    for (const QDomElement &e : std::as_const(elements)) {
        for (const auto &[attribut, element] : cibles) {
            // An element's own key is not a reference.
            if (e.tagName() == element && attribut == element + "REF")
                continue;
            const QString v = e.attribute(attribut);
            if (!v.isEmpty() && !cles.value(element).contains(v))
                pendantes << e.tagName() + "." + attribut + "=" + v;
        }
    }
    return pendantes;
}

} // namespace

class TestPerfExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void golden_data();
    void golden();
    void schemaRefuses_data();
    void schemaRefuses();
    void resultKeepsRacePlaces();
    void placesOfStatusesAndUntypedRows();
    void realTimeFromTypedResults_data();
    void realTimeFromTypedResults();
    void teamsNotLeftOut_data();
    void teamsNotLeftOut();
    void teamRankingsInFrenchOrder();
    void licenceTypesOfTheMask_data();
    void licenceTypesOfTheMask();
    void subRacePodiumsAndRecords_data();
    void subRacePodiumsAndRecords();
    void validatedPodiumWithoutPlace_data();
    void validatedPodiumWithoutPlace();
    void legWithoutResultNamesItsRunner();
    void ekidenRecords_data();
    void ekidenRecords();
    void valueText_data();
    void valueText();
    void storedReals();
    void textsReadBack();
    void failingSection();
    void composedTeamKeyTwiceEndsTheSection();
    void emptyCompetition();
    void archive_data();
    void archive();
    void failedArchiveKeepsEarlier();
    void readerRefuses_data();
    void readerRefuses();
    void run_data();
    void run();
    void runDeclined();
    void drivenExport_data();
    void drivenExport();

private:
    test::DatabaseCopies m_copies;
    std::unique_ptr<Database> m_db;
    const OptionsExportPerf m_options{
        .modeTempsReel = false, .versionProgramme = "3.33.0", .aujourdhui = QDate(2026, 12, 14)};
};

void TestPerfExport::initTestCase()
{
    m_copies.create();
}

void TestPerfExport::init()
{
    m_db = std::make_unique<Database>();
    m_db->open(m_copies.copy());
    remplirCross(*m_db);
    remplirEkiden(*m_db);
}

void TestPerfExport::cleanup()
{
    m_db.reset();
}

void TestPerfExport::golden_data()
{
    QTest::addColumn<qint32>("competition");
    QTest::addColumn<qint32>("course");
    QTest::addColumn<qint32>("resultat");
    QTest::addColumn<bool>("tempsReel");
    QTest::addColumn<QString>("fichier");
    // The references that name what the file leaves out: the podium and the
    // pending record of the split race's sub-race (its results have no
    // element), the runner of a leg without result (not among the athletes)
    // and the pending record of a team without time (no performance).
    QTest::addColumn<QStringList>("horsFichier");
    const QStringList sousCourse{"POD.RSTREF=47", "REC.PRFREF=47"};
    const QStringList ekiden{"ENGER.PAREF=134", "REC.PRFREF=123"};
    QTest::newRow("competition") << 7 << 0 << 0 << false << "cross.xml" << sousCourse;
    QTest::newRow("competition, real time") << 7 << 0 << 0 << true << "cross-tempsreel.xml" << sousCourse;
    QTest::newRow("race") << 7 << 11 << 0 << false << "cross-course.xml" << QStringList();
    // One result: its race's team results all have their members linked,
    // though the file holds only the result's own team result.
    QTest::newRow("result") << 7 << 11 << 43 << false << "cross-resultat.xml"
                            << QStringList{"RST_EEG.RSTREF=41", "RST_EEG.EEGREF=72"};
    QTest::newRow("ekiden") << 8 << 0 << 0 << true << "ekiden.xml" << ekiden;
    QTest::newRow("ekiden event") << 8 << 91 << 0 << false << "ekiden-epreuve.xml" << ekiden;
    QTest::newRow("ekiden leg result") << 8 << 91 << 152 << false << "ekiden-resultat.xml" << QStringList();
    // The results page of the leg names the leg race: the same file.
    QTest::newRow("ekiden leg result, as its page asks")
        << 8 << 102 << 152 << false << "ekiden-resultat.xml" << QStringList();
}

void TestPerfExport::golden()
{
    QFETCH(qint32, competition);
    QFETCH(qint32, course);
    QFETCH(qint32, resultat);
    QFETCH(bool, tempsReel);
    QFETCH(QString, fichier);
    QFETCH(QStringList, horsFichier);
    OptionsExportPerf options = m_options;
    options.modeTempsReel = tempsReel;
    // A French locale must not change a single byte.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const DocumentExportPerf d = ConstruireExportPerf(*m_db, {competition, course, resultat}, options);
    QLocale::setDefault(QLocale::c());
    QCOMPARE(d.erreurs.join("\n"), QString());
    QCOMPARE(d.issue(), IssueExportPerf::Exporte);
    const QString chemin = test::dataPath(QStringLiteral("perfexport/") + fichier);
    // Rewriting the golden file compares nothing: the case reports itself
    // skipped, and the new file is reviewed by its diff (README, "Golden
    // files").
    if (qEnvironmentVariableIsSet("QP_WRITE_GOLDEN")) {
        QFile out(chemin);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(d.xml);
        QSKIP("golden file rewritten: review it with git diff before committing");
    }
    QFile attendu(chemin);
    QVERIFY2(attendu.open(QIODevice::ReadOnly), qPrintable(chemin));
    QCOMPARE(d.xml, attendu.readAll());
    QCOMPARE(ConstruireExportPerf(*m_db, {competition, course, resultat}, options).xml, d.xml);
    QCOMPARE(referencesPendantes(lireXml(d.xml)), horsFichier);
    QCOMPARE(erreursSchema(d.xml), QStringList());
}

// The schema is live: an attribute missing, a flag, a date or a key of the
// wrong form, a key twice or a section out of order are each refused.
void TestPerfExport::schemaRefuses_data()
{
    QTest::addColumn<QByteArray>("avant");
    QTest::addColumn<QByteArray>("apres");
    QTest::newRow("flag") << QByteArray("PRFCOU=\"N\"") << QByteArray("PRFCOU=\"n\"");
    QTest::newRow("missing attribute") << QByteArray(" PRFCOU=\"N\"") << QByteArray();
    QTest::newRow("unknown attribute") << QByteArray("PRFCOU=\"N\"") << QByteArray("PRFCOU=\"N\" PRFX=\"1\"");
    QTest::newRow("date") << QByteArray("CCDATE=\"20261213\"") << QByteArray("CCDATE=\"13/12/2026\"");
    QTest::newRow("hour") << QByteArray("STDATE_H=\"10:30\"") << QByteArray("STDATE_H=\"10h30\"");
    QTest::newRow("key") << QByteArray("RSTREF=\"41\"") << QByteArray("RSTREF=\"a41\"");
    QTest::newRow("key twice") << QByteArray("JURREF=\"52\"") << QByteArray("JURREF=\"51\"");
    QTest::newRow("section order") << QByteArray("<SECTION_VER>") << QByteArray("<SECTION_CC/><SECTION_VER>");
}

void TestPerfExport::schemaRefuses()
{
    QFETCH(QByteArray, avant);
    QFETCH(QByteArray, apres);
    QByteArray xml = ConstruireExportPerf(*m_db, {7, 0, 0}, m_options).xml;
    QVERIFY(xml.contains(avant));
    QCOMPARE(erreursSchema(xml), QStringList());
    const qsizetype i = xml.indexOf(avant);
    xml.replace(i, avant.size(), apres);
    QVERIFY(!erreursSchema(xml).isEmpty());
}

// The team results of every team not left out of the ranking are exported,
// a team never marked (its flag Null, as the entries import makes teams)
// too; with their members' links.
void TestPerfExport::teamsNotLeftOut_data()
{
    QTest::addColumn<QString>("equipe");
    QTest::addColumn<QStringList>("eeg");
    QTest::addColumn<int>("liens");
    QTest::newRow("kept in the ranking") << "0" << QStringList{"71", "72"} << 3;
    QTest::newRow("never marked") << "null" << QStringList{"71", "72"} << 3;
    QTest::newRow("made by an entries import") << "import" << QStringList{"71", "72"} << 3;
    QTest::newRow("left out") << "-1" << QStringList{} << 0;
}

void TestPerfExport::teamsNotLeftOut()
{
    QFETCH(QString, equipe);
    QFETCH(QStringList, eeg);
    QFETCH(int, liens);
    if (equipe == "import") {
        // The league team made again the way the entries import makes its teams.
        m_db->exec("UPDATE tEngagement_Individuel SET noequipe = NULL WHERE noequipe = 61");
        m_db->exec("DELETE FROM tEquipe WHERE noequipe = 61");
        OrderedDict champs(KeyMode::LowerCase);
        champs.insert(QStringLiteral("nomequipe"), QStringLiteral("AC Pedral"));
        champs.insert(QStringLiteral("noclub"), QStringLiteral("075001"));
        champs.insert(QStringLiteral("noligue"), QStringLiteral("IF"));
        const qint32 no = rules::AddEquipeIfNotExist(*m_db, 7, champs).noEquipe;
        QVERIFY(m_db->scalar("SELECT classementeq FROM tEquipe WHERE noequipe = ?", {no}).isNull());
        m_db->exec("UPDATE tEngagement_Individuel SET noequipe = ? WHERE noengagement IN (31, 33, 34)", {no});
    } else {
        m_db->exec("UPDATE tEquipe SET classementeq = ? WHERE noequipe = 61",
                   {equipe == "null" ? QVariant() : QVariant(equipe.toInt())});
    }
    const DocumentExportPerf d = ConstruireExportPerf(*m_db, {7, 0, 0}, m_options);
    QCOMPARE(d.erreurs, QStringList());
    const QDomDocument x = lireXml(d.xml);
    QCOMPARE(elementsDe(x, "EEG", {"EEGREF"}), eeg);
    QCOMPARE(x.elementsByTagName("RST_EEG").size(), liens);
    // The team podium names a team result of the file, or none is there.
    QCOMPARE(referencesPendantes(x).contains("POD.EEGREF=71"), eeg.isEmpty());
}

// The team rankings come by event name in French order ("Éveil athlétique"
// between "Espoirs" and "Poussins"), then race, then filter name in French
// order; the filter rankings are numbered after the last race in that order.
void TestPerfExport::teamRankingsInFrenchOrder()
{
    m_db->exec("INSERT INTO tEpreuveCompetitionInd (noepreuvecompetition, nocompetition, nomepreuve) VALUES "
               "(4, 7, 'Poussins'), (5, 7, 'Éveil athlétique'), (6, 7, 'Espoirs')");
    m_db->exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionind, nomcourse, ordreedit) VALUES "
               "(31, 4, 'Poussins', 4), (32, 5, 'Éveil', 5), (33, 6, 'Espoirs', 6)");
    m_db->exec("INSERT INTO tFiltreEquipe (nofiltre, nocourse, nomfiltre) VALUES (82, 32, 'Zone'), "
               "(83, 32, 'Élan')");
    m_db->exec(
        "INSERT INTO tResultatEquipe (noresultatequipe, nocourse, nofiltre, nomequipe, indiceequipe, place, "
        "placecumul, placecumuln) VALUES (74, 31, NULL, 'IF', 1, 1, '1', 1), (75, 32, NULL, 'IF', 1, 1, '1', 1), "
        "(76, 32, 82, 'IF', 1, 1, '1', 1), (77, 32, 83, 'IF', 1, 1, '1', 1), (78, 33, NULL, 'IF', 1, 1, '1', 1)");
    const DocumentExportPerf d = ConstruireExportPerf(*m_db, {7, 0, 0}, m_options);
    QCOMPARE(d.erreurs, QStringList());
    QCOMPARE(elementsDe(lireXml(d.xml), "EG", {"EGREF", "EGLIB"}),
             (QStringList{"11 Cross long", "34 Cross long - Vétérans", "33 Espoirs", "32 Éveil", "35 Éveil - Élan",
                          "36 Éveil - Zone", "31 Poussins"}));
}

// One result carries the places it has in the export of its race.
void TestPerfExport::resultKeepsRacePlaces()
{
    const QDomDocument race = lireXml(ConstruireExportPerf(*m_db, {7, 11, 0}, m_options).xml);
    for (const char *no : {"41", "42", "43", "44"}) {
        const QDomDocument one = lireXml(ConstruireExportPerf(*m_db, {7, 11, QString(no).toInt()}, m_options).xml);
        QCOMPARE(one.elementsByTagName("RST").size(), 1);
        for (const char *a : {"RSTPLACECAT", "RSTPLACESEXE", "RSTPLACEC", "RSTPLACE"})
            QCOMPARE(attributDe(one, "RST", "RSTREF", no, a), attributDe(race, "RST", "RSTREF", no, a));
    }
    // Hors concours: "HC", no category place; the next runner keeps 2.
    QCOMPARE(attributDe(race, "RST", "RSTREF", "42", "RSTPLACEC"), QString("HC"));
    QCOMPARE(attributDe(race, "RST", "RSTREF", "42", "RSTPLACECAT"), QString());
    QCOMPARE(attributDe(race, "RST", "RSTREF", "43", "RSTPLACECAT"), QString("2"));
    // A DNF keeps its place and is numbered after everyone in its sex.
    QCOMPARE(attributDe(race, "RST", "RSTREF", "44", "RSTPLACEC"), QString());
    QCOMPARE(attributDe(race, "RST", "RSTREF", "44", "RSTPLACESEXE"), QString("4"));
    QCOMPARE(attributDe(race, "RST", "RSTREF", "45", "RSTPLACE"), QString("<none>"));
    // The sub-race of the split race is left out.
    QCOMPARE(attributDe(race, "RST", "RSTREF", "47", "RSTPLACE"), QString("<none>"));
}

// The place columns of each result of a race numbered by the program
// ("Calcul place"), counted by hand: men A 30'00, B hors concours 30'10, C
// 30'20, D (another category) DNF, E dns, F Nm, G a bib without time; women
// H 31'00, I Dq; a row nobody typed (its athlete, entry and result carry
// nothing) and the results page's open row (no entry). The place in sex
// numbers every placed result of its sex in place order, hors concours and
// statuses included: the DNF comes after every placed man (5), as the
// export's rule has it. The category place leaves out hors concours and
// statuses. A result without place, or without athlete, writes nothing.
void TestPerfExport::placesOfStatusesAndUntypedRows()
{
    m_db->exec("INSERT INTO tCourse (nocourse, noepreuvecompetitionind, nomcourse, ordreedit) VALUES "
               "(14, 3, 'Cross court', 4)");
    m_db->exec("INSERT INTO tAthlete (noathlete, nocompetition, nolicence, categorie, sexe, nom, prenom) VALUES "
               "(201, 7, '200101', 'SE', 'M', 'A', 'a'), (202, 7, '200102', 'SE', 'M', 'B', 'b'), "
               "(203, 7, '200103', 'SE', 'M', 'C', 'c'), (204, 7, '200104', 'V1', 'M', 'D', 'd'), "
               "(205, 7, '200105', 'SE', 'M', 'E', 'e'), (206, 7, '200106', 'SE', 'M', 'F', 'f'), "
               "(207, 7, '200107', 'SE', 'M', 'G', 'g'), (208, 7, '200108', 'SE', 'F', 'H', 'h'), "
               "(209, 7, '200109', 'SE', 'F', 'I', 'i')");
    m_db->exec("INSERT INTO tAthlete (noathlete, nocompetition) VALUES (210, 7)");
    m_db->exec("INSERT INTO tEngagement_Individuel (noengagement, noepreuvecompetition, noathlete, dossard, hc) "
               "SELECT noathlete + 100, 3, noathlete, noathlete - 100, CASE noathlete WHEN 202 THEN -1 ELSE 0 END "
               "FROM tAthlete WHERE noathlete BETWEEN 201 AND 210");
    m_db->exec("UPDATE tEngagement_Individuel SET dossard = NULL WHERE noengagement = 310");
    m_db->exec("INSERT INTO tResultat (noresultat, noengagement, nocourse, performance, performancen) VALUES "
               "(601, 301, 14, '30''00''''', 3000), (602, 302, 14, '30''10''''', 3010), "
               "(603, 303, 14, '30''20''''', 3020), (604, 304, 14, 'DNF', 99999999), "
               "(605, 305, 14, 'dns', 99999999), (606, 306, 14, 'Nm', 99999999), (607, 307, 14, NULL, 99999999), "
               "(608, 308, 14, '31''00''''', 3100), (609, 309, 14, 'Dq', 99999999), "
               "(610, 310, 14, NULL, 99999999)");
    m_db->exec("INSERT INTO tResultat (noresultat, nocourse) VALUES (611, 14)");
    rules::CalculerPlace(*m_db, 14);
    const QDomDocument race = lireXml(ConstruireExportPerf(*m_db, {7, 14, 0}, m_options).xml);
    QStringList places;
    for (int no = 601; no <= 611; ++no) {
        QStringList p{QString::number(no),
                      m_db->scalar("SELECT place FROM tResultat WHERE noresultat = ?", {no}).toString()};
        for (const char *a : {"RSTPLACEC", "RSTPLACE", "RSTPLACECAT", "RSTPLACESEXE"})
            p << attributDe(race, "RST", "RSTREF", QString::number(no), a);
        places << p.join(u'|');
    }
    // Result | place | RSTPLACEC | RSTPLACE | RSTPLACECAT | RSTPLACESEXE.
    QCOMPARE(places,
             (QStringList{"601|1|1|1|1|1", "602|2|HC|2||2", "603|2|2|2|2|3", "604|9999991||9999991||5",
                          "605|9999993||9999993||6", "606|9999994||9999994||7", "607|4|4|4|3|4", "608|3|3|3|1|1",
                          "609|9999992||9999992||2", "610|5|5|5|1|", "611||<none>|<none>|<none>|<none>"}));
}

// A race ranks on real times from 1000 results, one of them timed so: a row
// nobody typed is no result, in the race's flag and in the competition's.
void TestPerfExport::realTimeFromTypedResults_data()
{
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("empty");
    QTest::addColumn<QString>("flag");
    QTest::newRow("999 results and a row nobody typed") << 999 << 1 << "N";
    QTest::newRow("1000 results") << 1000 << 0 << "O";
}

void TestPerfExport::realTimeFromTypedResults()
{
    QFETCH(int, typed);
    QFETCH(int, empty);
    QFETCH(QString, flag);
    const qint32 deja = m_db->scalar("SELECT count(*) FROM tResultat WHERE nocourse = 11").toInt();
    Transaction t(*m_db);
    for (int i = deja; i < typed; ++i)
        m_db->exec("INSERT INTO tResultat (nocourse, performancen, tpsreel) VALUES (11, ?, ?)", {5000 + i, 5000 + i});
    for (int i = 0; i < empty; ++i)
        m_db->exec("INSERT INTO tResultat (nocourse, performancen) VALUES (11, 99999999)");
    t.commit();
    const QDomDocument x = lireXml(ConstruireExportPerf(*m_db, {7, 0, 0}, m_options).xml);
    QCOMPARE(attributDe(x, "ESC", "ESCREF", "11", "ESCTPSREEL"), flag);
    QCOMPARE(x.elementsByTagName("CC").at(0).toElement().attribute("CCTPSREEL"), flag);
}

// The licence types the competition allows, by the bit of each type's
// ValTypeLicence: the codes in that order, upper case.
void TestPerfExport::licenceTypesOfTheMask_data()
{
    QTest::addColumn<QVariant>("masque");
    QTest::addColumn<QString>("codes");
    QTest::newRow("none set") << QVariant() << "";
    QTest::newRow("mask 0") << QVariant(0) << "";
    QTest::newRow("type 0 alone") << QVariant(1) << "COMP";
    QTest::newRow("types 0 and 3") << QVariant(9) << "COMP;ENCA";
    QTest::newRow("every type") << QVariant(15) << "COMP;LOIS;TP365;ENCA";
    QTest::newRow("a code stored in lower case") << QVariant(33) << "COMP;JEUN";
}

void TestPerfExport::licenceTypesOfTheMask()
{
    QFETCH(QVariant, masque);
    QFETCH(QString, codes);
    m_db->exec("INSERT INTO tTypeLicence (typelicence, libtypelicence, valtypelicence, typelicenceobsolete) "
               "VALUES ('jeun', 'Jeunes', 5, 0)");
    m_db->exec("UPDATE tCompetition SET typelicenceaut = ? WHERE nocompetition = 7", {masque});
    const QDomDocument d = lireXml(ConstruireExportPerf(*m_db, {7, 0, 0}, m_options).xml);
    QCOMPARE(attributDe(d, "CC", "CCREF", "123456", "CCTLICAUT"), codes);
}

// The validated podiums and pending records of a split race's sub-race are
// written although its results have no element of their own; a national
// challenge leaves out the races outside the split, not the sub-races.
void TestPerfExport::subRacePodiumsAndRecords_data()
{
    QTest::addColumn<qint32>("course");
    QTest::addColumn<qint32>("resultat");
    QTest::addColumn<bool>("challenge");
    QTest::addColumn<QStringList>("podiums"); // PODREF:RSTREF:EEGREF
    QTest::addColumn<QStringList>("records"); // RECREF:PRFREF
    QTest::newRow("competition") << 0 << 0 << false
                                 << QStringList{"161:41:", "166:46:", "164:47:", "163::71", "167::74"}
                                 << QStringList{"171:41", "172:43", "174:47"};
    QTest::newRow("national challenge") << 0 << 0 << true << QStringList{"161:41:", "164:47:", "163::71", "167::74"}
                                        << QStringList{"171:41", "172:43", "174:47"};
    QTest::newRow("the sub-race") << 12 << 0 << true << QStringList{"164:47:", "167::74"} << QStringList{"174:47"};
    QTest::newRow("its result") << 12 << 47 << true << QStringList{"164:47:", "167::74"} << QStringList{"174:47"};
}

void TestPerfExport::subRacePodiumsAndRecords()
{
    QFETCH(qint32, course);
    QFETCH(qint32, resultat);
    QFETCH(bool, challenge);
    // A team result of the sub-race and a podium of the race outside the
    // split, both validated.
    m_db->exec("INSERT INTO tResultatEquipe (noresultatequipe, nocourse, nomequipe, indiceequipe, place, detailc) "
               "VALUES (74, 12, 'IF', 1, 1, '1 (1)')");
    m_db->exec("UPDATE tResultat SET noresultatequipe = 74 WHERE noresultat = 47");
    m_db->exec("INSERT INTO tPodium (nopodium, noresultat1, noresultat3, niveaupodium, categoriepodium, "
               "sexepodium, placepodium, statutvalid) VALUES (166, 46, NULL, 'D', 'BE', 'F', 1, -1), "
               "(167, NULL, 74, 'D', 'SE', 'M', 1, -1)");
    m_db->exec("UPDATE tCompetition SET cpteinchallengenat = ? WHERE nocompetition = 7", {challenge ? -1 : 0});
    const DocumentExportPerf d = ConstruireExportPerf(*m_db, {7, course, resultat}, m_options);
    QCOMPARE(d.erreurs, QStringList());
    const QDomDocument x = lireXml(d.xml);
    QStringList podiums, records;
    const QDomNodeList pod = x.elementsByTagName("POD");
    for (int i = 0; i < pod.size(); ++i) {
        const QDomElement e = pod.at(i).toElement();
        podiums << e.attribute("PODREF") + ":" + e.attribute("RSTREF") + ":" + e.attribute("EEGREF");
    }
    const QDomNodeList rec = x.elementsByTagName("REC");
    for (int i = 0; i < rec.size(); ++i)
        records << rec.at(i).toElement().attribute("RECREF") + ":" + rec.at(i).toElement().attribute("PRFREF");
    QTEST(podiums, "podiums");
    QTEST(records, "records");
    // The sub-race's result itself stays out of the file.
    QCOMPARE(attributDe(x, "RST", "RSTREF", "47", "RSTREF"), QString("<none>"));
}

void TestPerfExport::validatedPodiumWithoutPlace_data()
{
    QTest::addColumn<qint32>("competition");
    QTest::addColumn<qint32>("podium");
    QTest::addColumn<QVariant>("place");
    QTest::addColumn<QStringList>("ecrits"); // PODREF:PODPLACE
    QTest::newRow("individual, emptied") << 7 << 161 << QVariant() << QStringList{"164:1", "163:1"};
    QTest::newRow("individual, 0") << 7 << 164 << QVariant(0) << QStringList{"161:1", "163:1"};
    QTest::newRow("team, emptied") << 7 << 163 << QVariant() << QStringList{"161:1", "164:1"};
    QTest::newRow("Ekiden, emptied") << 8 << 165 << QVariant() << QStringList();
    QTest::newRow("individual, third") << 7 << 161 << QVariant(3) << QStringList{"161:3", "164:1", "163:1"};
}

// A validated podium whose place was emptied in the podium window after it
// was validated is no podium place: the file gets nothing of it (it got a
// POD element without PODPLACE).
void TestPerfExport::validatedPodiumWithoutPlace()
{
    QFETCH(qint32, competition);
    QFETCH(qint32, podium);
    QFETCH(QVariant, place);
    m_db->exec("UPDATE tPodium SET placepodium = ? WHERE nopodium = ?", {place, podium});
    const DocumentExportPerf d = ConstruireExportPerf(*m_db, {competition, 0, 0}, m_options);
    QCOMPARE(d.erreurs, QStringList());
    const QDomNodeList pod = lireXml(d.xml).elementsByTagName("POD");
    QStringList ecrits;
    for (int i = 0; i < pod.size(); ++i)
        ecrits << pod.at(i).toElement().attribute("PODREF") + ":" + pod.at(i).toElement().attribute("PODPLACE");
    QTEST(ecrits, "ecrits");
}

// A leg without result names its runner, who is not among the athletes of
// the file, and leaves its distance and times empty.
void TestPerfExport::legWithoutResultNamesItsRunner()
{
    const QDomDocument d = lireXml(ConstruireExportPerf(*m_db, {8, 0, 0}, m_options).xml);
    for (const auto &[attribut, valeur] : QList<std::pair<QString, QString>>{{"RSTREF", "122"},
                                                                             {"PAREF", "134"},
                                                                             {"ENGERORD", "2"},
                                                                             {"ENGERDST", ""},
                                                                             {"ENGERPERF", ""},
                                                                             {"ENGERPERFC", ""}})
        QCOMPARE(attributDe(d, "ENGER", "ENGERREF", "144", attribut), valeur);
    QCOMPARE(attributDe(d, "PA", "PAREF", "134", "PANOM"), QString("<none>"));
}

// The pending record candidates of Ekiden teams in each scope, those of a
// team without time (no performance element) too.
void TestPerfExport::ekidenRecords_data()
{
    QTest::addColumn<qint32>("epreuve");
    QTest::addColumn<qint32>("resultat");
    QTest::addColumn<QStringList>("records");
    QTest::newRow("competition") << 0 << 0 << QStringList{"175", "177"};
    QTest::newRow("event") << 91 << 0 << QStringList{"175", "177"};
    QTest::newRow("first leg of the team") << 91 << 151 << QStringList{"175"};
    QTest::newRow("team with a proposed candidate only") << 91 << 153 << QStringList();
    QTest::newRow("team without time") << 91 << 154 << QStringList{"177"};
    QTest::newRow("another event") << 92 << 0 << QStringList();
}

void TestPerfExport::ekidenRecords()
{
    QFETCH(qint32, epreuve);
    QFETCH(qint32, resultat);
    QFETCH(QStringList, records);
    const DocumentExportPerf d = ConstruireExportPerf(*m_db, {8, epreuve, resultat}, m_options);
    QCOMPARE(d.erreurs, QStringList());
    const QDomNodeList l = lireXml(d.xml).elementsByTagName("REC");
    QStringList obtenus;
    for (int i = 0; i < l.size(); ++i)
        obtenus << l.at(i).toElement().attribute("RECREF");
    QCOMPARE(obtenus, records);
}

void TestPerfExport::valueText_data()
{
    QTest::addColumn<QVariant>("valeur");
    QTest::addColumn<QString>("texte");
    QTest::newRow("null") << QVariant() << "";
    QTest::newRow("empty") << QVariant(QString("")) << "";
    QTest::newRow("integer") << QVariant(qint64(-3105)) << "-3105";
    QTest::newRow("whole double") << QVariant(3105.0) << "3105";
    // The workstation's regional settings (the tests run with the C locale).
    QTest::newRow("decimal") << QVariant(12.5) << QLocale::system().toString(12.5);
    QTest::newRow("large") << QVariant(qint64(99999999)) << "99999999";
    QTest::newRow("text kept") << QVariant(QString(" a;b ")) << " a;b ";
}

void TestPerfExport::valueText()
{
    QFETCH(QVariant, valeur);
    QFETCH(QString, texte);
    // The program's own French texts do not change how numbers are written.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QString obtenu = TexteAttributExport(valeur);
    QLocale::setDefault(QLocale::c());
    QCOMPARE(obtenu, texte);
    // Numbers as a French workstation writes them: a comma before the
    // decimals, no group separator, whole numbers as plain digits.
    const QLocale francais(QLocale::French, QLocale::France);
    QCOMPARE(TexteNombreExport(12.5, francais), QString("12,5"));
    QCOMPARE(TexteNombreExport(1234567.25, francais), QString("1234567,25"));
    QCOMPARE(TexteNombreExport(-3105.0, francais), QString("-3105"));
    QCOMPARE(TexteNombreExport(12.5, QLocale::c()), QString("12.5"));
    QCOMPARE(NettoyerTexteXml(QStringLiteral("a\x01\x08\tb\r\nc") + QChar(0xFFFE) + QChar(0xD800) + "d"),
             QStringLiteral("a\tb\r\ncd"));
    QCOMPARE(NettoyerTexteXml(QString::fromUcs4(U"\U0001F3C3")), QString::fromUcs4(U"\U0001F3C3"));
}

// Numbers the database holds as reals (a whole one is stored as an
// integer) are written as the workstation's regional settings write them
// (the tests run in the C locale: a point); the program's French default
// locale changes nothing.
void TestPerfExport::storedReals()
{
    m_db->exec("UPDATE tResultat SET performancen = 3105.25, tpsreel = 3101.5 WHERE noresultat = 41");
    QCOMPARE(
        m_db->scalar("SELECT typeof(performancen) || typeof(tpsreel) FROM tResultat WHERE noresultat = 41").toString(),
        QString("realreal"));
    OptionsExportPerf options = m_options;
    options.modeTempsReel = true;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const QByteArray xml = ConstruireExportPerf(*m_db, {7, 0, 0}, options).xml;
    QLocale::setDefault(QLocale::c());
    const QDomDocument d = lireXml(xml);
    QCOMPARE(attributDe(d, "RST", "RSTREF", "41", "RSTPERF"), QString("3105.25"));
    QCOMPARE(attributDe(d, "PRF", "PRFREF", "41", "PRFPERFA"), QString("3105.25"));
    QCOMPARE(attributDe(d, "RST", "RSTREF", "41", "RSTPERFREELA"), QString("3101.5"));
    QCOMPARE(attributDe(d, "PRF", "PRFREF", "41", "PRFPERFREELA"), QString("3101.5"));

    // The qualifiables import reads the file back on a French workstation,
    // written there ("3105,25") or on a workstation that writes a point.
    QTemporaryDir dir;
    const QLocale francais(QLocale::French, QLocale::France);
    for (const QByteArray &perf : {QByteArray("3105,25"), QByteArray("3105.25")}) {
        QFile f(dir.filePath("perf.xml"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(xml).replace("\"3105.25\"", "\"" + perf + "\""));
        f.close();
        const auto table = ChargerFichierExportPerf(f.fileName(), francais);
        QCOMPARE(table->rejected().size(), 0);
        QStringList perfs;
        for (const ImportRow &row : table->rows())
            perfs << row.text("performancen");
        QVERIFY2(perfs.contains("3105"), qPrintable(perf + ": " + perfs.join(" ")));
    }
}

// Markup characters, quotes and white space of a text come back from the
// file as they were typed; what XML cannot carry is dropped.
void TestPerfExport::textsReadBack()
{
    const QString nom = QStringLiteral("O'Neil & \"fils\" <Zoé>\tA\r\nB ") + QChar(0x01) + QStringLiteral("C");
    m_db->exec("UPDATE tAthlete SET nom = ? WHERE noathlete = 21", {nom});
    const QByteArray xml = ConstruireExportPerf(*m_db, {7, 0, 0}, m_options).xml;
    QCOMPARE(attributDe(lireXml(xml), "PA", "PAREF", "21", "PANOM"),
             QStringLiteral("O'Neil & \"fils\" <Zoé>\tA\r\nB C"));
    QCOMPARE(erreursSchema(xml), QStringList());
}

// Each failing section gives one log line; the others are still written.
void TestPerfExport::failingSection()
{
    m_db->exec("PRAGMA foreign_keys = OFF");
    m_db->exec("DROP TABLE tClub");
    const DocumentExportPerf d = ConstruireExportPerf(*m_db, {7, 0, 0}, m_options);
    // The athletes, the podiums, the records and the jury read the clubs: one
    // line each.
    QCOMPARE(d.erreurs.size(), 4);
    QVERIFY2(d.erreurs.at(0).startsWith("Bolc : PA -> "), qPrintable(d.erreurs.at(0)));
    QVERIFY2(d.erreurs.at(1).startsWith("Bolc : POD -> "), qPrintable(d.erreurs.at(1)));
    QVERIFY2(d.erreurs.at(2).startsWith("Bolc : REC -> "), qPrintable(d.erreurs.at(2)));
    QVERIFY2(d.erreurs.at(3).startsWith("Bolc : JURY -> "), qPrintable(d.erreurs.at(3)));
    QCOMPARE(d.issue(), IssueExportPerf::AvecErreurs);
    QVERIFY(d.derniereErreur);
    QCOMPARE(d.derniereErreur->source(), QStringLiteral("JURY"));
    QVERIFY(d.derniereErreur->number() != 0);
    const QDomDocument x = lireXml(d.xml);
    QCOMPARE(x.elementsByTagName("SECTION_PA").size(), 1);
    QCOMPARE(x.elementsByTagName("PA").size(), 0);
    QCOMPARE(x.elementsByTagName("EE").size(), 2);
    QCOMPARE(x.elementsByTagName("RST").size(), 5);
}

// Teams composed by club team, automatically: two team results without
// team of the same index share one team key; the second one's element is
// written, then the section ends on the key given twice and the others
// follow.
void TestPerfExport::composedTeamKeyTwiceEndsTheSection()
{
    m_db->exec("UPDATE tCompetition SET methodecompositionequipe = '0' WHERE nocompetition = 7");
    const DocumentExportPerf d = ConstruireExportPerf(*m_db, {7, 0, 0}, m_options);
    QCOMPARE(d.erreurs, QStringList{"Bolc : EQG -> Cette clé est déjà associée à un élément de cette collection."});
    const QDomDocument x = lireXml(d.xml);
    const QDomNodeList eqg = x.elementsByTagName("EQG");
    QStringList cles;
    for (int i = 0; i < eqg.size(); ++i)
        cles << eqg.at(i).toElement().attribute("EQGREF") + " " + eqg.at(i).toElement().attribute("EQGNOM");
    QCOMPARE(cles, (QStringList{"61 AC Pedral", "62 IF 1", "63 NO 1"}));
    QCOMPARE(x.elementsByTagName("RST").size(), 5);
}

// Nothing placed, no team result, no jury: the seventeen wrappers, nothing
// exported.
void TestPerfExport::emptyCompetition()
{
    m_db->exec("UPDATE tResultat SET place = NULL");
    // Team results alone are something to export.
    QCOMPARE(ConstruireExportPerf(*m_db, {7, 0, 0}, m_options).issue(), IssueExportPerf::Exporte);
    m_db->exec("DELETE FROM tResultatEquipe");
    // The jury alone is something to export.
    QCOMPARE(ConstruireExportPerf(*m_db, {7, 0, 0}, m_options).issue(), IssueExportPerf::Exporte);
    m_db->exec("DELETE FROM tJury");
    const DocumentExportPerf d = ConstruireExportPerf(*m_db, {7, 0, 0}, m_options);
    QCOMPARE(d.issue(), IssueExportPerf::RienExporte);
    const QDomElement racine = lireXml(d.xml).documentElement();
    QStringList noms;
    for (QDomElement s = racine.firstChildElement(); !s.isNull(); s = s.nextSiblingElement())
        noms << s.tagName();
    QCOMPARE(noms,
             (QStringList{"SECTION_VER", "SECTION_CC", "SECTION_EG", "SECTION_ESC", "SECTION_ECS", "SECTION_EE",
                          "SECTION_ST", "SECTION_EQG", "SECTION_PA", "SECTION_EEG", "SECTION_RST", "SECTION_ENGER",
                          "SECTION_POD", "SECTION_PRF", "SECTION_REC", "SECTION_RST-EEG", "SECTION_JURY"}));
}

// The archive sits at the path chosen, whatever its ending; its document
// is that path less its last four characters, whatever they are, then
// ".xml". It opens with the password only, and the performance-file reader
// reads its results.
void TestPerfExport::archive_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("member");
    QTest::newRow("zip") << "7520261213Pedral_X_123456.zip"
                         << "7520261213Pedral_X_123456.xml";
    QTest::newRow("zip in capitals") << "a.ZIP"
                                     << "a.xml";
    QTest::newRow("no extension") << "7520261213Pedral_X_123456"
                                  << "7520261213Pedral_X_12.xml";
    QTest::newRow("another extension") << "resultats.2024"
                                       << "resultats..xml";
}

void TestPerfExport::archive()
{
    QFETCH(QString, chosen);
    QFETCH(QString, member);
    const DocumentExportPerf d = ConstruireExportPerf(*m_db, {7, 0, 0}, m_options);
    QTemporaryDir dir;
    const QString archive = dir.filePath(chosen);
    QCOMPARE(CheminXmlExportPerf(archive), dir.filePath(member));
    QCOMPARE(NomMembreExportPerf(archive), member);
    QVERIFY(EcrireArchiveExportPerf(d.xml, archive, kPasse));
    QCOMPARE(zip::memberNames(archive), QStringList{member});
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{chosen});

    QVERIFY(!zip::extractFile(archive, member, dir.filePath("bad"), "kq73-ruv49"));
    QVERIFY(!QFile::exists(dir.filePath("bad/" + member)));
    QVERIFY(zip::extractFile(archive, member, dir.filePath("out"), kPasse));
    QFile membre(dir.filePath("out/" + member));
    QVERIFY(membre.open(QIODevice::ReadOnly));
    QCOMPARE(membre.readAll(), d.xml);

    const auto table = ChargerFichierExportPerf(membre.fileName());
    QCOMPARE(table->rows().size(), 5);
    QCOMPARE(table->rejected().size(), 0);
}

// A failed write reports its failure and leaves what was there as it was,
// with no document or temporary archive beside it.
void TestPerfExport::failedArchiveKeepsEarlier()
{
    QTemporaryDir dir;
    const QString archive = dir.filePath("perf.zip");
    QVERIFY(QDir(dir.path()).mkdir("perf.zip"));
    QFile earlier(archive + "/earlier.txt");
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("kept");
    earlier.close();
    const zip::Result r = EcrireArchiveExportPerf("<b/>", archive, kPasse);
    QVERIFY(!r.ok);
    QVERIFY(!r.error.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"perf.zip"});
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    QCOMPARE(earlier.readAll(), QByteArray("kept"));
    QVERIFY(!EcrireArchiveExportPerf("<b/>", dir.filePath("absent/perf.zip"), kPasse).ok);
    QVERIFY(!QFile::exists(dir.filePath("absent")));
}

void TestPerfExport::run_data()
{
    QTest::addColumn<QString>("cas");
    QTest::addColumn<IssueExportPerf>("issue");
    QTest::addColumn<QString>("fin");
    QTest::addColumn<bool>("archive");
    QTest::newRow("exported") << "" << IssueExportPerf::Exporte
                              << "Tous les enregistrements ont été effectués avec succès." << true;
    QTest::newRow("nothing") << "vide" << IssueExportPerf::RienExporte
                             << "Aucune performance ou aucun jury n'a été exporté. Le fichier de performance n'a "
                                "pas été créé"
                             << false;
    QTest::newRow("failures") << "echec" << IssueExportPerf::AvecErreurs
                              << "Certaines erreurs sont survenues. Vous pouvez consulter le fichier " << true;
}

// The export run: one question, one closing message, the log of the
// failing sections, the archive.
void TestPerfExport::run()
{
    QFETCH(QString, cas);
    QFETCH(IssueExportPerf, issue);
    QFETCH(QString, fin);
    QFETCH(bool, archive);
    if (cas == "vide") {
        m_db->exec("UPDATE tResultat SET place = NULL");
        m_db->exec("DELETE FROM tResultatEquipe");
        m_db->exec("DELETE FROM tJury");
    } else if (cas == "echec") {
        m_db->exec("PRAGMA foreign_keys = OFF");
        m_db->exec("DROP TABLE tClub");
    }
    QTemporaryDir dir;
    const QString log = dir.filePath("ErrImport.log");
    QFile ancien(log);
    QVERIFY(ancien.open(QIODevice::WriteOnly));
    ancien.write("earlier run\r\n");
    ancien.close();
    // The status bar as each box opens: "Prêt" again before the closing one.
    struct StatutAuMessage : test::ScriptedInteraction {
        QStringList statuts;
        QList<bool> barres;
        Answer message(const MessageBox &box) override
        {
            statuts << lastStatus(QString::fromLatin1(kPaneOperation));
            barres << progressVisible;
            return ScriptedInteraction::message(box);
        }
    } ui;
    ui.answer(Answer::Yes);
    const ResultatExportPerf obtenu =
        ExporterPerformance(ui, *m_db, {{7, 0, 0}, m_options, dir.filePath("perf.zip"), kPasse, log});
    QCOMPARE(obtenu.issue, issue);
    // The last failing section's error, when one failed.
    QCOMPARE(obtenu.erreur ? obtenu.erreur->source() : QString(), cas == "echec" ? QStringLiteral("JURY") : QString());
    QCOMPARE(ui.messages.size(), 2);
    QCOMPARE(ui.messages.at(0).text,
             QString("Ce traitement opère l'exportation des performances.\r\nVoulez-vous continuer ?"));
    QCOMPARE(ui.messages.at(0).title, QString("Exportation des performances"));
    // The closing text names the archive, the file on the disk.
    QCOMPARE(ui.messages.at(1).text, "Exportation du fichier '" + dir.filePath("perf.zip") + "' terminée.\r\n" + fin +
                                         (cas == "echec" ? log : QString()));
    // The bar at each section's base, and within its step of 5 after each
    // element (base + position x 5 / rows, halves to even); each podium kind
    // runs through its step again. The bar is gone before the closing box.
    QCOMPARE(ui.progressMaximum, 100);
    const QList<int> bases{0, 5, 11, 17, 23, 29, 35, 41, 47, 52, 58, 64, 70, 76, 82, 88, 94};
    for (int base : bases)
        QVERIFY2(ui.progressValues.contains(base), qPrintable(QString::number(base)));
    if (cas.isEmpty())
        QCOMPARE(ui.progressValues,
                 (QList<int>{0,  5,  11, 13, 17, 19, 23, 25, 29, 31, 35, 37, 41, 43, 47, 48, 49, 50, 51, 52, 54, 58,
                             59, 60, 61, 62, 64, 70, 72, 73, 70, 76, 77, 78, 79, 80, 82, 84, 85, 88, 90, 94, 96, 97}));
    QCOMPARE(ui.barres, (QList<bool>{false, false}));
    QCOMPARE(ui.statuts.size(), 2);
    QCOMPARE(ui.statuts.at(1), pret());
    QVERIFY(ui.statusTexts.contains(qMakePair(QString::fromLatin1(kPaneOperation),
                                              QString("Exportation de données en cours.  Veuillez patienter ..."))));
    QCOMPARE(QFile::exists(dir.filePath("perf.zip")), archive);
    QVERIFY(!QFile::exists(dir.filePath("perf.xml")));
    QVERIFY(ancien.open(QIODevice::ReadOnly));
    const QByteArray lignes = ancien.readAll();
    if (cas == "echec")
        QVERIFY2(lignes.startsWith("Bolc : PA -> ") && lignes.count("\r\n") == 4 && lignes.contains("Bolc : JURY"),
                 lignes.constData());
    else
        QCOMPARE(lignes, QByteArray("earlier run\r\n"));
}

// "Non" writes nothing and says nothing more.
void TestPerfExport::runDeclined()
{
    QTemporaryDir dir;
    test::ScriptedInteraction ui;
    ui.answer(Answer::No);
    QCOMPARE(
        ExporterPerformance(ui, *m_db, {{7, 0, 0}, m_options, dir.filePath("perf.zip"), kPasse, dir.filePath("log")})
            .issue,
        IssueExportPerf::Abandonne);
    QCOMPARE(ui.messages.size(), 1);
    QVERIFY(ui.statusTexts.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

void TestPerfExport::readerRefuses_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("detail"); // the parser's own text is kept apart
    const int profondeur = 200000;
    QTest::newRow("nested 200000 deep")
        << "<EXPORT_QUOREL>" + QByteArray("<a>").repeated(profondeur) + QByteArray("</a>").repeated(profondeur) +
               "</EXPORT_QUOREL>"
        << "ses éléments sont imbriqués sur plus de 16 niveaux, ce qu'un fichier de performances n'a jamais (ligne 1)."
        << false;
    QTest::newRow("entity declarations")
        << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE EXPORT_QUOREL [<!ENTITY a \"aaaa\"><!ENTITY b "
                      "\"&a;&a;&a;&a;\">]><EXPORT_QUOREL>&b;</EXPORT_QUOREL>")
        << "il contient une déclaration de type de document, ce qu'un fichier de performances n'a jamais." << false;
    QTest::newRow("truncated") << QByteArray("<EXPORT_QUOREL><SECTION_CC><CC CCTITRE=\"x\"")
                               << "il s'arrête avant la fin de son document XML (fichier tronqué) (ligne 1)." << true;
    QTest::newRow("not XML") << QByteArray("PK\x03\x04\x14\x00 zip bytes")
                             << "ce n'est pas un document XML bien formé (ligne 1)." << true;
}

// What the performance file can never be is refused, told in French; the
// parser's own words are kept apart for the log. A deep nesting is refused
// at its limit, not read to its end.
void TestPerfExport::readerRefuses()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, reason);
    QFETCH(bool, detail);
    QTemporaryDir dir;
    QFile f(dir.filePath("perf.xml"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(document);
    f.close();
    try {
        ChargerFichierExportPerf(f.fileName());
        QFAIL("read");
    } catch (const Error &e) {
        QCOMPARE(e.description(), "Le fichier de performances ne peut pas être lu : " + reason);
        QCOMPARE(!errorDetail(e).isEmpty(), detail);
    }
}

QTEST_MAIN(TestPerfExport)
// The archives of the accented cross and Ekiden, written as the user asks
// for them and read back: each element's attributes in the order the
// federation's reader takes them, the number of elements of every section,
// and the values of each element, against a hand count.
void TestPerfExport::drivenExport_data()
{
    QTest::addColumn<qint32>("competition");
    QTest::addColumn<QString>("nombres"); // elements per section, in section order
    // element:key=attribute value ... ; one element per line
    QTest::addColumn<QStringList>("attendus");
    const QString nom = nomLong(QStringLiteral("Éloïse-Ñúñez d'Ÿvré "), 50);
    const QString prenom = nomLong(QStringLiteral("Zoé-Maëlle "), 50);
    const QString course = QStringLiteral("Élite hommes à l'allure soutenue");
    QTest::newRow("cross")
        << 9 << "1 1 1 1 1 1 1 2 6 1 5 0 1 5 1 2 2"
        << QStringList{"VER:PD|VERVER=V3.33.0|VERPST=P2|VERFIC=00020260314Saint-Étienne/Loire_P2_778899.xml",
                       "CC:778899|CCTITRE=" + nomLong(QStringLiteral("Cross « Élan » de l'Œuvre & <Été> "), 100) +
                           "|CCDATE=20260314|CCVILLE=Saint-Étienne/Loire|CCTYPE=Cross|CCFEDEORG=|CCCLMAIT=N"
                           "|CCTLICAUT=COMP;ENCA|CCTVE=MX|CCCHANC=N|CCCAUTOEQ=O|CCMCOMPOEQ=DEP|CCTPSREEL=N"
                           "|CCIMPCLUBMSL=O",
                       "EG:311|EGLIB=" + course + "|EGCAT=SE|EGSEX=M|EGORD=1|EGREF2=311|EGCCHA=|EGTCRO=CL",
                       "ESC:311|ESCFEPR=XC|ESCCAPP=401|ESCLLOG=Élite hommes à l'all|ESCTCRO=CL|ESCDIS=9500"
                       "|ESCDUR=|ESCTPSREEL=N",
                       "ECS:311|ESCREF=311|EGREF=311|ECSCAPP=401|ECSSEX=M|ECSCAT=SE|ECSLLOG=" + course +
                           " SEM|ECSORD=1|ECSTCRO=CL|ECSDIS=9500|ECSDUR=",
                       "EE:311|ECSREF=311|EECAPP=401|EELLOG=" + course + " SEM|EEORD=1|EETCRO=CL|EEDIS=9500",
                       "ST:311|EEREF=311|STTOUR=7|STSERIE=1|STLIB=" + course +
                           " SEM|STDATE_J=20260314|STDATE_H=09:05|STCOMMENT=",
                       "EQG:431|EQGCC=9|EQGNOM=Lyon Été|EQGCLUB=069001",
                       "EQG:432|EQGCC=9|EQGNOM=069 1|EQGCLUB=",
                       "PA:401|PANOM=" + nom + "|PAPRENOM=" + prenom +
                           "|PAANNNAI=1990|PASEXE=F|PACAT=SE|PALIC=300001|PACLUB=069001|PACLUBNOM=CRÉEL"
                           "|PALIGUE=RA|PADEPT=069",
                       "PA:405|PANOM=|PAPRENOM=|PAANNNAI=|PASEXE=|PACAT=|PALIC=|PACLUB=|PACLUBNOM=|PADEPT=",
                       "PA:406|PAANNNAI=|PACLUBNOM=CRÉEL|PADEPT=069",
                       "EEG:441|EGREF=311|EQGREF=432|EEGPERF=3|EEGPERFC=3pt|EEGPLACE=1|EEGPLACEC=1|EEGQUA=Q"
                       "|EEGDEQUC=1 (1), 2 (3)|EEGDEQUN=",
                       "RST:411|STREF=311|EQGREF=431|PAREF=401|RSTPLACEC=1|RSTPLACE=1|RSTPLACECAT=1"
                       "|RSTPLACESEXE=1|RSTPERF=3005|RSTPERFC=30'05|RSTPERFA=3005|RSTQUALIF=Q|RSTTENG=0"
                       "|RSTNOMEQU=",
                       "RST:412|EQGREF=|PAREF=402|RSTPLACEC=HC|RSTPLACE=2|RSTPLACECAT=|RSTPLACESEXE=1",
                       "RST:413|EQGREF=431|RSTPLACEC=2|RSTPLACE=2|RSTPLACECAT=1|RSTPLACESEXE=2",
                       "RST:414|RSTPLACEC=|RSTPLACE=9999991|RSTPLACECAT=|RSTPLACESEXE=3|RSTPERF=|RSTPERFC=Dnf",
                       "RST:416|RSTPLACEC=|RSTPLACE=9999992|RSTPLACECAT=|RSTPLACESEXE=2|RSTPERFC=dQ",
                       "POD:451|RSTREF=411|EEGREF=|PODPLACE=1|PODNIVEAU=R|PODSEXE=F|PODCATEG=SE|PODRATT=RA"
                       "|PODFAMC=Cross|PODTLIB=Championne régionale",
                       "PRF:414|RSTREF=414|PRFPERF=|PRFPERFC=Dnf|PRFCOU=N",
                       "REC:461|PRFREF=411|RECCOD=MRRG401SEF|RECNIVEAU=RG|RECSEXE=F|RECCATEG=SE|RECTYPE=MR",
                       "RST_EEG:1|RSTREF=411|EEGREF=441",
                       "RST_EEG:2|RSTREF=413|EEGREF=441",
                       "JURY:472|JURLIC=900012|JURNOM=Ñuñez|JURPRE=Léa|JURCLU=|JURCLUNOM=|JURDATE=20260314"
                       "|JURFNC1=Starter|JURFNC1TRI=1",
                       "JURY:471|JURCLU=069001|JURCLUNOM=Athlé Lyon Été|JURLIG=RA|JURFNC1=Juge à l'arrivée"
                       "|JURFNC2=Arrivée|JURFNC1TRI=2|JURFNC2TRI=1"};
    const QString epreuve = QStringLiteral("Ékiden de la Côte d'Émeraude — relais");
    QTest::newRow("ekiden") << 10 << "1 1 0 1 1 1 1 0 1 0 1 2 0 1 0 0 0"
                            << QStringList{
                                   "VER:PD|VERFIC=06920260321Côte_X_556677.xml",
                                   "CC:556677|CCTYPE=Ekiden|CCCAUTOEQ=N|CCMCOMPOEQ=",
                                   "ESC:501|ESCFEPR=Fo|ESCCAPP=004|ESCLLOG=Ékiden de la Côte d'|ESCTCRO=|ESCDIS=",
                                   "ECS:501|EGREF=|ECSCAPP=004|ECSSEX=|ECSCAT=|ECSLLOG=" + epreuve + "|ECSORD=1",
                                   "EE:501|EECAPP=004|EELLOG=" + epreuve + "|EEORD=1",
                                   "ST:501|STLIB=" + epreuve + "|STDATE_J=20260322|STDATE_H=08:30|STCOMMENT=",
                                   "PA:551|PANOM=" + nom + "|PAANNNAI=1995",
                                   "RST:531|STREF=501|EQGREF=|EEGREF=|PAREF=|RSTPLACEC=1|RSTPLACE=1"
                                   "|RSTPLACECAT=1|RSTPLACESEXE=|RSTPERF=21005|RSTPERFC=2:10:05|RSTTENG=1"
                                   "|RSTNOMEQU=Côte d'Émeraude",
                                   "ENGER:541|RSTREF=531|PAREF=551|ENGERORD=1|ENGERDST=5000|ENGERPERF=1720"
                                   "|ENGERPERFC=17:20",
                                   "ENGER:542|RSTREF=531|PAREF=552|ENGERORD=2|ENGERDST=|ENGERPERF=|ENGERPERFC=",
                                   "PRF:531|RSTREF=531|PRFPERF=21005|PRFPERFC=2:10:05|PRFPERFA=21005"};
    // The jury alone is exported; the sections of races and results stay
    // empty, none of them failing.
    QTest::newRow("cross without event") << 11 << "1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1"
                                         << QStringList{"VER:PD|VERFIC=20260404Bron__111111.xml",
                                                        "JURY:481|JURNOM=Éva|JURDATE=20260404"};
    QTest::newRow("ekiden without event")
        << 12 << "1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1" << QStringList{"CC:121212|CCTYPE=Ekiden", "JURY:482|JURDATE="};
}

void TestPerfExport::drivenExport()
{
    QFETCH(qint32, competition);
    QFETCH(QString, nombres);
    QFETCH(QStringList, attendus);
    remplirConduite(*m_db);
    QTemporaryDir dir;
    test::ScriptedInteraction ui;
    ui.answer(Answer::Yes);
    const QString archive = dir.filePath("perf.zip");
    const ResultatExportPerf r =
        ExporterPerformance(ui, *m_db, {{competition, 0, 0}, m_options, archive, kPasse, dir.filePath("log")});
    QCOMPARE(r.issue, IssueExportPerf::Exporte);
    QVERIFY(zip::extractFile(archive, "perf.xml", dir.filePath("out"), kPasse));
    QFile lu(dir.filePath("out/perf.xml"));
    QVERIFY(lu.open(QIODevice::ReadOnly));
    const QByteArray xml = lu.readAll();
    QCOMPARE(erreursSchema(xml), QStringList());

    // Each element's attribute names, in the order the format gives them.
    const QHash<QString, QString> ordre{
        {"VER", "VERLOG VERVER VERPST VERFIC"},
        {"CC", "CCREF CCTITRE CCDATE CCSTADE CCVILLE CCTABLE CCNIVEAU CCTYPE CCFEDEORG CCCLMAIT CCTLICAUT CCTVE "
               "CCCHANC CCEKOF CCCATNOF CCUNDOS CCCTLIC CCPCE CCUCEI CCCAUTOEQ CCMCOMPOEQ CCTPSREEL CCUTDOS CCMBAR "
               "CCANEMO CCLIMEPOF CCTCHRONO CCEXPTRIAC CCCRI CCPERFENG CCREFPERF CCNBPTMAXTJ CCNBPTINDX CCNBPTINDY "
               "CCNBPTINDZ CCNBPTREX CCNBPTREY CCNBPTREZ CCIMPCLUBMSL"},
        {"EG", "EGREF EGLIB EGCAT EGSEX EGORD EGREF2 EGCCHA EGCCRI EGCOFF EGTCRO"},
        {"ESC", "ESCREF ESCFEPR ESCCAPP ESCLLOG ESCTCRO ESCDIS ESCDUR ESCTPSREEL"},
        {"ECS", "ECSREF ESCREF EGREF ECSCAPP ECSSEX ECSCAT ECSLLOG ECSORD ECSTCRO ECSDIS ECSDUR"},
        {"EE", "EEREF ECSREF EECAPP EELLOG EEORD EETCRO EEDIS EEDUR"},
        {"ST", "STREF EEREF STTOUR STSERIE STLIB STDATE_J STDATE_H STCHRONO STCOMMENT"},
        {"EQG", "EQGREF EQGCC EQGNOM EQGCLUB"},
        {"PA", "PAREF PANOM PAPRENOM PAANNNAI PASEXE PACAT PANAT PALIC PACLUB PACLUBNOM PALIGUE PADEPT"},
        {"EEG", "EEGREF EGREF EQGREF EEGPERF EEGPERFC EEGPLACE EEGPLACEC EEGQUA EEGDEQUC EEGDEQUN"},
        {"RST", "RSTREF STREF EQGREF EEGREF PAREF RSTPLACEC RSTPLACE RSTPLACECAT RSTPLACESEXE RSTPERF RSTPERFC "
                "RSTPERFA RSTVVENT RSTTVENT RSTQUALIF RSTNUMCOU RSTNBP RSTTENG RSTNOMEQU"},
        {"ENGER", "ENGERREF RSTREF PAREF ENGERORD ENGERDST ENGERPERF ENGERPERFC"},
        {"POD", "PODREF RSTREF EEGREF PODPLACE PODNIVEAU PODSEXE PODCATEG PODRATT PODFAMC PODTLIB"},
        {"PRF", "PRFREF RSTREF PRFESSAI PRFESSAIC PRFPERF PRFPERFC PRFPERFA PRFVVENT PRFTVENT PRFREU PRFCOU"},
        {"REC", "RECREF PRFREF RECCOD RECNIVEAU RECSEXE RECCATEG RECTYPE"},
        {"RST_EEG", "LRSTREF RSTREF EEGREF"},
        {"JURY", "JURREF JURLIC JURNOM JURPRE JURCLU JURCLUNOM JURLIG JURDATE JURFNC1 JURFNC2 JURFNC1TRI "
                 "JURFNC2TRI"}};
    QStringList sections;
    QStringList comptes;
    // element:key -> its attributes by name.
    QHash<QString, QHash<QString, QString>> elements;
    QXmlStreamReader lecteur(xml);
    while (lecteur.readNextStartElement()) {
        if (lecteur.name() == u"EXPORT_QUOREL")
            continue;
        sections << lecteur.name().toString().mid(8);
        int n = 0;
        while (lecteur.readNextStartElement()) {
            const QString e = lecteur.name().toString();
            QStringList noms;
            QHash<QString, QString> valeurs;
            for (const QXmlStreamAttribute &a : lecteur.attributes()) {
                noms << a.name().toString();
                valeurs.insert(a.name().toString(), a.value().toString());
            }
            QCOMPARE(noms.join(' '), ordre.value(e));
            elements.insert(e + ":" + lecteur.attributes().at(0).value().toString(), valeurs);
            ++n;
            lecteur.skipCurrentElement();
        }
        comptes << QString::number(n);
    }
    QVERIFY2(!lecteur.hasError(), qPrintable(lecteur.errorString()));
    QCOMPARE(sections.join(' '), QString("VER CC EG ESC ECS EE ST EQG PA EEG RST ENGER POD PRF REC RST-EEG JURY"));
    QCOMPARE(comptes.join(' '), nombres);
    for (const QString &attendu : std::as_const(attendus)) {
        const QStringList parts = attendu.split('|');
        QVERIFY2(elements.contains(parts.first()), qPrintable(parts.first()));
        const QHash<QString, QString> &valeurs = elements.value(parts.first());
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QString nomAttribut = parts.at(i).section('=', 0, 0);
            QCOMPARE(parts.first() + " " + nomAttribut + "=" + valeurs.value(nomAttribut, "<absent>"),
                     parts.first() + " " + parts.at(i));
        }
    }
}

#include "tst_perfexport.moc"
