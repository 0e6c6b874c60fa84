/*
 * Fills a database in a temporary directory with competitions, clubs and runners bearing long
 * names, then keeps a list of named prints to run over it. Building the Donnees object does the
 * work in order: create and open the database, write the rows, then register the prints.
 * Registering only stores a function; the print runs when preparer() is called with its name, and
 * reads the database as it stands then. Some prints first update the competition's row, and that
 * change stays for the prints that follow.
 */
#include "testsupport/LongNamePrints.h"

#include "core/Performance.h"
#include "database/NewDatabase.h"
#include "model/ekiden/EtatsEkiden.h"
#include "model/results/ImpressionDetailTours.h"
#include "model/teams/EtatResultatsEquipe.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "printing/Impression.h"
#include "printing/ImpressionEngagements.h"
#include "printing/ImpressionResultatsInd.h"
#include "printing/ImpressionsPreparees.h"
#include "printing/PrintRequest.h"
#include "qualification/ImpressionQualifiables.h"
#include "reference/ListFillers.h"
#include "rules/ClassementEkiden.h"
#include "rules/ClassementEquipe.h"
#include "rules/ContexteCourse.h"
#include "rules/DetailTours.h"
#include "shell/CommandesImpression.h"
#include "testsupport/ScriptedInteraction.h"

#include <QDate>
#include <QHash>
#include <QTemporaryDir>
#include <functional>

namespace qp::test
{

using namespace nomslongs;
using printing::OptionsEngagements;
using printing::OptionsResultats;
using printing::Portee;
using printing::PrintRequest;
using printing::TypeImpression;
using reference::TypeGestion;

namespace
{

// --- the people -----------------------------------------------------------

struct Athlete {
    // One runner as the fixtures describe it; resultat() and remplirEkiden() turn it into rows.
    // Besides identifying the runner, some fields steer the data written: the bib number decides
    // the level and the transfer, and hc decides the place and the entry's flags.
    QString nom;
    QString prenom;
    QString nationalite; // as stored: "MAR", empty for a French athlete
    int club;            // into clubs()
    // 1 or 2: which of the two teams of the club the runner belongs to.
    int indice;
    QString categorie;
    QString sexe;
    int annee;
    QString licence;
    // Also drives variety in the rows: an odd number gets level A and an even one B, and a
    // multiple of 5 gets a transfer date.
    int dossard;
    QString performance; // "DNF", "DQ" for the status results
    // Decimal digits rather than a count of seconds: 10230 is 1h02'30''. Adding two of these
    // values needs a passage through seconds.
    qint32 performancen; // hhmmss; 0 for a status
    // Such a finisher is given the place after the last counted runner without using it up, so the
    // next counted runner receives the same number.
    bool hc = false;
    QString naissance; // a whole birth date as typed, the year when empty
};

// The birth as the athletes' table holds it: a date typed whole, or the year.
QString naissance(const Athlete &a)
{
    return a.naissance.isEmpty() ? QString::number(a.annee) : a.naissance;
}

struct Club {
    // The first three characters also serve as the department of the club's teams: "092012" gives
    // "092".
    QString noclub;
    QString nom;
    QString libelle; // the short print label, 43 characters at most
    QString type;    // participant type of its teams
};

// The order is part of the data: Athlete::club is a position in this list, and remplir() creates
// the teams in the same order. A club inserted in the middle would move runners to another club.
// The runners below use positions 0 to 2, so the fourth club has teams but no entrant.
QList<Club> clubs()
{
    return {{QStringLiteral("092012"), kClubBoulogne, QStringLiteral("ATHLÉTIC CLUB BOULOGNE-BILLANCOURT (92)"),
             QStringLiteral("CLUB")},
            {QStringLiteral("092034"), QStringLiteral("UNION ATHLÉTIQUE DE RUEIL-MALMAISON"),
             QStringLiteral("U.A. RUEIL-MALMAISON (HAUTS-DE-SEINE)"), QStringLiteral("CORPO")},
            {QStringLiteral("092045"), QStringLiteral("ASPTT NANTERRE"), QStringLiteral("ASPTT NANTERRE"),
             QStringLiteral("CLUB")},
            {QStringLiteral("078101"), QStringLiteral("ENTENTE ATHLÉTIQUE DE SAINT-GERMAIN-EN-LAYE ET DU PECQ"),
             QStringLiteral("E.A. SAINT-GERMAIN-EN-LAYE ET LE PECQ"), QStringLiteral("CORPO")}};
}

// Splits the decimal digits and leaves the hours out when they are zero: 10230 gives 1h02'30'',
// 1812 gives 18'12''. The presence of the "h" matters later, since resultat() looks for it before
// writing a real time.
QString texteTemps(qint32 hhmmss)
{
    const int h = hhmmss / 10000;
    const int m = hhmmss / 100 % 100;
    const int s = hhmmss % 100;
    return h > 0 ? QStringLiteral("%1h%2'%3''").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'))
                 : QStringLiteral("%1'%2''").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}

// Builds a runner whose texts follow from the numbers. The licence is 1100000 plus the bib, so bib
// 1234 gives "1101234"; resultat() finds a known athlete by that licence, hence two different
// people need different bibs here. A zero time leaves the performance empty, for the caller to
// fill with a status or to leave for an entry with no result.
Athlete coureur(const QString &nom, const QString &prenom, const QString &nationalite, int club, int indice,
                const QString &categorie, const QString &sexe, int annee, int dossard, qint32 temps, bool hc = false,
                const QString &naissance = {})
{
    return {nom,
            prenom,
            nationalite,
            club,
            indice,
            categorie,
            sexe,
            annee,
            QString::number(1100000 + dossard),
            dossard,
            temps == 0 ? QString() : texteTemps(temps),
            temps,
            hc,
            naissance};
}

// The finishers of the half marathon: long names first, enough ordinary
// runners for a second page, a DNF and a DQ last.
QList<Athlete> semiMarathon()
{
    // The first six positions are relied on elsewhere: records, podiums, jury, qualifiables, the
    // 24-hour race and the Ekiden teams all take runners from the head of this list. They are in
    // order of time, because places are handed out in list order. The fourth one is the hc runner.
    QList<Athlete> a = {
        coureur(kNomFontaine, kPrenomFontaine, QString(), 0, 1, QStringLiteral("SE"), QStringLiteral("M"), 1992, 1234,
                10230, false, QStringLiteral("13/07/1992")),
        coureur(kNomLeveque, kPrenomLeveque, QStringLiteral("MAR"), 0, 2, QStringLiteral("M45"), QStringLiteral("M"),
                1978, 1240, 10512),
        coureur(QStringLiteral("COUREURAVECUNNOMLONG5"), QStringLiteral("Jean-Baptiste"), QString(), 1, 1,
                QStringLiteral("SE"), QStringLiteral("M"), 1995, 1251, 10830),
        coureur(QStringLiteral("N'DIAYE-FALL"), QStringLiteral("Marie-Thérèse"), QStringLiteral("SEN"), 0, 1,
                QStringLiteral("SE"), QStringLiteral("F"), 1990, 1262, 11148, true),
        coureur(QStringLiteral("O'CONNOR-VAN DEN BERGHE"), QStringLiteral("Anne-Sophie"), QStringLiteral("BEL"), 0, 2,
                QStringLiteral("F55"), QStringLiteral("F"), 1968, 1270, 11507),
        coureur(QStringLiteral("MARTIN"), QStringLiteral("Léa"), QString(), 2, 1, QStringLiteral("ES"),
                QStringLiteral("F"), 2003, 1288, 21507),
    };
    // Forty runners, two to a minute: i = 0 gives 21600 (2h16'00''), i = 1 gives 21630, and i = 39
    // gives 23530 (2h35'30''). Minutes and seconds stay below 60, which the hhmmss form needs. The
    // club changes with each runner and the team index after three, so the six teams of the first
    // three clubs fill evenly.
    for (int i = 0; i < 40; ++i)
        a << coureur(QStringLiteral("DUPONT-MOREAU%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                     QStringLiteral("Anne-Laure"), QString(), i % 3, 1 + i / 3 % 2, QStringLiteral("SE"),
                     QStringLiteral("F"), 1991, 1400 + i, 21600 + 100 * (i / 2) + i % 2 * 30);
    Athlete dnf = coureur(QStringLiteral("GRANDJEAN-DESCHAMPS"), QStringLiteral("Pierre-Emmanuel"), QString(), 0, 1,
                          QStringLiteral("M55"), QStringLiteral("M"), 1965, 1301, 0);
    // The zero time left this text empty. remplir() compares it with "DNF" and "DQ" to choose the
    // place code, so the spelling must match there.
    dnf.performance = QStringLiteral("DNF");
    Athlete dq = coureur(QStringLiteral("BILLAUD-LAMOTTE"), QStringLiteral("Charles-Henri"), QString(), 1, 1,
                         QStringLiteral("SE"), QStringLiteral("M"), 1988, 1315, 0);
    dq.performance = QStringLiteral("DQ");
    a << dnf << dq;
    return a;
}

// The finishers of the short cross.
QList<Athlete> crossCourt()
{
    // Listed by increasing time, as remplir() numbers them 1, 2, 3 in this order. All stay under
    // the hour, so their texts have no "h" and they are stored without a real time.
    return {coureur(QStringLiteral("VAN DER MEERSCH-LACROIX"), QStringLiteral("Jean-Christophe"), QStringLiteral("BEL"),
                    0, 1, QStringLiteral("M50"), QStringLiteral("M"), 1972, 2001, 1812),
            coureur(QStringLiteral("SAINT-JUST-DE-LA-MOTTE"), QStringLiteral("Anne-Charlotte"), QString(), 1, 1,
                    QStringLiteral("ES"), QStringLiteral("F"), 2004, 2002, 1945),
            coureur(QStringLiteral("BOUCHARD-LEFÈBVRE"), QStringLiteral("Marie-Hélène"), QString(), 2, 1,
                    QStringLiteral("F45"), QStringLiteral("F"), 1977, 2003, 2010)};
}

// The runners of the 24-hour race and the metres each covered.
QList<std::pair<Athlete, qint32>> vingtQuatreHeures()
{
    // Takes the six long names, then ordinary runners from further down: i = 6 reads position 12
    // and i = 11 reads position 17. Twelve runners therefore need at least eighteen in the source
    // list.
    const QList<Athlete> a = semiMarathon();
    QList<std::pair<Athlete, qint32>> out;
    for (int i = 0; i < 12; ++i) {
        Athlete c = a.at(i < 6 ? i : 6 + i);
        // Only the bib changes. The licence keeps the number made from the first bib, which is how
        // resultat() recognises the athlete already entered in the half marathon.
        c.dossard = 3001 + i;
        // From 75580 metres for the first down to 64580 for the twelfth, so the list is already in
        // order of distance.
        out.append({c, 75580 - 1000 * i});
    }
    return out;
}

// --- the competitions -----------------------------------------------------

const QString kSemi = QStringLiteral("Semi-marathon des Hauts-de-Seine - hommes et femmes");
const QString kCross = QStringLiteral("Cross court des masters et des espoirs de la ligue");
const QString kCommentaire = QStringLiteral("Départ commun, arrivée sur la piste du stade");
const QString kEkiden = QStringLiteral("Ekiden des entreprises de Boulogne-Billancourt et de Sèvres");

} // namespace

// The state behind ImpressionsNomsLongs. The order of the members matters: the printing objects
// are built from db and ui, so those two come first. Destruction runs the other way, which lets go
// of the prints and the database before the temporary directory is removed.
struct ImpressionsNomsLongs::Donnees {
    QTemporaryDir dossier;
    Database db;
    ScriptedInteraction ui;
    std::unique_ptr<printing::cImpression> moteur;
    printing::ImpressionResultatsInd resultats{db, ui};
    printing::ImpressionEngagements engagements{db, ui};
    printing::ImpressionsPreparees preparees{db, ui};
    results::ImpressionDetailTours tours{db, ui};
    ekiden::ImpressionsEkiden ekiden{db, ui};
    teams::EtatResultatsEquipe equipes{db, ui};
    // The callback answers a default-constructed state, as there is no page behind this print to
    // ask.
    qualification::ImpressionQualifiables qualifiables{db, ui, [] { return qualification::EtatQualifiables{}; }};

    // Row keys, zero until remplir() and remplirEkiden() store them. The prints read some of them
    // through `this` when they run, and others are copied while the prints are being registered.
    qint32 competition = 0;
    qint32 competitionEk = 0;
    qint32 epreuve = 0;
    qint32 epreuveDuree = 0;
    qint32 epreuveEk = 0;
    qint32 semi = 0;
    qint32 cross = 0;
    qint32 duree = 0;

    // A registered print: the name callers ask for, the report it is expected to use, and the
    // function that prepares it. Lookups stop at the first equal name, so a second print under the
    // same name could not be reached.
    struct Impression {
        QString nom;
        QString etat;
        std::function<reports::ReportDesign *()> imprimer;
    };
    QList<Impression> impressions;

    // Leaves the object ready to print: the database is created, then opened, then filled, and
    // only after that are the prints registered.
    Donnees()
    {
        const QString chemin = dossier.filePath(QStringLiteral("Vindar.db"));
        schema::createDatabase(chemin);
        db.open(chemin);
        // The engine's own base goes in the same temporary directory, under base/, apart from the
        // competition's file.
        moteur = std::make_unique<printing::cImpression>(ui, dossier.filePath(QStringLiteral("base/POSTEImpr.db")));
        moteur->base().setAttenteEssai(0);
        shell::ajouterImpressionsPreparees(preparees);
        // Has to come before declarer(): declarerAutres() passes `semi` by value, and registering
        // first would freeze it at 0.
        remplir();
        declarer();
    }

    // Inserts a row and answers the value of db.insert() narrowed to 32 bits, which the callers
    // use as the key of the new row.
    qint32 inserer(const QString &sql, const QVariantList &valeurs = {})
    {
        return static_cast<qint32>(db.insert(sql, valeurs));
    }

    // --- the working database ---------------------------------------------

    void remplir()
    {
        // One transaction covers the whole filling, remplirEkiden() included, which opens none of
        // its own. The commit is the last statement, once both competitions are written.
        Transaction t(db);
        // Texts written inside the SQL double their quotes, so the stored FormatPerf reads
        // xxhxx'xx''; bound values need none of that. ImpLibClubMSL and UniteAllure are only
        // starting values here, as some prints change them.
        competition = inserer(
            QStringLiteral("INSERT INTO tCompetition (NoTypeCompet, NomCompetition, LieuCompetition, "
                           "DebutCompetition, TitreCompetition, Organisateur, NiveauCompet, FormatPerf, UniteAllure, "
                           "ImpLibClubMSL) VALUES (3, ?, ?, '2025-01-12', ?, ?, '1', 'xxhxx''xx''''', '0', 0)"),
            {kCompetition, kLieu, kTitre, kOrganisateur});
        // Team keys in order of creation, two per club: positions 0 and 1 for the first club, 2
        // and 3 for the second. The equipe lambda below computes its position from that layout.
        QList<qint32> noEquipes;
        for (const Club &c : clubs()) {
            db.exec(QStringLiteral("INSERT INTO tClub (NoClub, NomClub, LibImpClubMSL, NoLigue) VALUES "
                                   "(?, ?, ?, 'IDF')"),
                    {c.noclub, c.nom, c.libelle});
            // The list still holds seven keys when the eighth row is being built, so only the last
            // club's second team gets ClassementEq = -1.
            for (int indice = 1; indice <= 2; ++indice)
                noEquipes << inserer(
                    QStringLiteral("INSERT INTO tEquipe (NoCompetition, NomEquipe, IndiceEquipe, "
                                   "NoClub, NoLigue, NoDept, TypeParticipant, ClassementEq) VALUES "
                                   "(?, ?, ?, ?, 'IDF', ?, ?, ?)"),
                    {competition, c.nom, indice, c.noclub, c.noclub.left(3), c.type, noEquipes.size() == 7 ? -1 : 0});
        }
        // Club 0 with index 2 gives position 1, and club 2 with index 1 gives position 4. An index
        // other than 1 or 2 would land on another club's team or outside the list.
        const auto equipe = [&](const Athlete &a) { return noEquipes.at(2 * a.club + a.indice - 1); };

        // This event holds both the half marathon and the cross, which is why demande() can use
        // its key for either race.
        epreuve = inserer(QStringLiteral("INSERT INTO tEpreuveCompetitionInd (NoCompetition, NomEpreuve, "
                                         "Commentaire) VALUES (?, ?, ?)"),
                          {competition, kEpreuve, QStringLiteral("Retrait des dossards au gymnase Paul-Souriau")});
        // Teams ranked on the sum of their first five places, two of them qualified.
        semi = inserer(QStringLiteral("INSERT INTO tCourse (NoEpreuveCompetitionInd, NomCourse, DistanceCourse, "
                                      "HeureCourse, OrdreEdit, Commentaire, CodeAppel, ClassementPT, NbAthleteInd, "
                                      "NbAthleteEq, NbHInd, NbFInd, NbEtrangerAut, NbQEq, EpreuveDuree) VALUES "
                                      "(?, ?, 21097, '2025-01-12T09:30:00', 1, ?, '296', 'P', 4, 4, -1, -1, -1, 2, 0)"),
                       {epreuve, kSemi, kCommentaire});
        // Differs from the half marathon where the prints may show it: no comment, no CodeAppel,
        // ClassementPT 'T' instead of 'P', and no qualified team.
        cross = inserer(QStringLiteral("INSERT INTO tCourse (NoEpreuveCompetitionInd, NomCourse, DistanceCourse, "
                                       "HeureCourse, OrdreEdit, ClassementPT, NbAthleteInd, NbAthleteEq, NbHInd, "
                                       "NbFInd, NbEtrangerAut, NbQEq, EpreuveDuree) VALUES "
                                       "(?, ?, 5000, '2025-01-12T11:00:00', 2, 'T', 3, 3, -1, -1, -1, 0, 0)"),
                        {epreuve, kCross});
        epreuveDuree = inserer(QStringLiteral("INSERT INTO tEpreuveCompetitionInd (NoCompetition, NomEpreuve) "
                                              "VALUES (?, '24 heures de Boulogne-Billancourt')"),
                               {competition});
        // No DistanceCourse here: the runners' results are metres, and the course is described by
        // a starting distance and a lap distance instead. It belongs to its own event, so a print
        // of it must replace the event set by demande().
        duree = inserer(QStringLiteral("INSERT INTO tCourse (NoEpreuveCompetitionInd, NomCourse, HeureCourse, "
                                       "OrdreEdit, Commentaire, EpreuveDuree, Duree, DistanceDepart, DistanceTour, "
                                       "ClassementPT) VALUES (?, '24 heures de Boulogne-Billancourt', "
                                       "'2025-01-12T10:00:00', 1, 'Boucle du parc, ravitaillement au kilomètre 2', "
                                       "-1, 240000, 580, 3580, 'T')"),
                        {epreuveDuree});

        // Shared with the resultat lambda, which captures it by reference and marks a result "qi"
        // while it is below 4. The first three runners bring it to 1, 2 and 3, the hc runner
        // leaves it at 3, and the fifth raises it to 4: the first four rows are marked.
        int rang = 0;
        // Result keys in the order of semiMarathon(), so that a position here and the same
        // position there mean the same runner.
        QList<qint32> resultatsSemi;
        // Writes what one runner needs in one race: the athlete unless already known, an entry in
        // the event, then a result. It answers the key of the result, or 0 when no race is given.
        // The caller works out the place, and `rang` must be up to date before the call.
        const auto resultat = [&](const Athlete &a, qint32 noEpreuve, qint32 noCourse, const QVariant &place,
                                  const QString &performance, const QVariant &performancen) {
            // An athlete entered in two events is one athlete.
            const QVariant connu =
                db.scalar(QStringLiteral("SELECT NoAthlete FROM tAthlete WHERE NoCompetition = ? AND NoLicence = ?"),
                          {competition, a.licence});
            // A known athlete keeps the row of the first entry, and nothing in it is updated. For
            // a new one, CodeEtranger is 2 with a nationality; otherwise it is 1 when the bib is a
            // multiple of 5 and 0 when not. The transfer date follows the bib alone, so bib 1240,
            // a foreign runner, has both the 2 and a date.
            const qint32 noAthlete =
                !connu.isNull()
                    ? connu.toInt()
                    : inserer(QStringLiteral(
                                  "INSERT INTO tAthlete (NoCompetition, Nom, Prenom, Categorie, Sexe, Nationalite, "
                                  "NoLicence, AnneeNaissance, NoClub, NoClubReel, NoLigue, NoDept, Adresse1, Adresse2, "
                                  "CodePostal, Ville, CodeEtranger, DateMutation, DateCarteSejour) VALUES "
                                  "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'IDF', '092', ?, ?, '92100', ?, ?, ?, ?)"),
                              {competition, a.nom, a.prenom, a.categorie, a.sexe,
                               a.nationalite.isEmpty() ? QVariant() : QVariant(a.nationalite), a.licence, naissance(a),
                               clubs().at(a.club).noclub, clubs().at(a.club).noclub,
                               QStringLiteral("Résidence Les Jardins de l'Île Saint-Germain, bât. C"),
                               QStringLiteral("127 boulevard Jean-Jaurès prolongé"),
                               QStringLiteral("BOULOGNE-BILLANCOURT CEDEX"),
                               a.nationalite.isEmpty() ? QVariant(a.dossard % 5 == 0 ? 1 : 0) : QVariant(2),
                               a.dossard % 5 == 0 ? QVariant(QDate(2024, 9, 1)) : QVariant(),
                               QVariant(QDate(2026, 8, 31))});
            // Written even for a known athlete, since an entry belongs to one event. Yes is stored
            // as -1. The hc runner is the varied case: invited, fee not paid, and with a long
            // comment, whereas the other entries have a null comment.
            const qint32 noEngagement = inserer(
                QStringLiteral("INSERT INTO tEngagement_Individuel (NoEpreuveCompetition, NoAthlete, NoEquipe, "
                               "Dossard, HC, TypeEngagement, CotisationPaye, CertifMedicalFourni, Invite, "
                               "Commentaire) VALUES (?, ?, ?, ?, ?, 'E', ?, -1, ?, ?)"),
                {noEpreuve, noAthlete, equipe(a), a.dossard, a.hc ? -1 : 0, a.hc ? 0 : -1, a.hc ? -1 : 0,
                 a.hc ? QVariant(QStringLiteral("Certificat médical à présenter au retrait du dossard, licence de "
                                                "l'an dernier"))
                      : QVariant()});
            // An entry with no race stops here, which makes the runner entered but absent from the
            // results.
            if (noCourse == 0)
                return 0;
            // The real time is one unit more than the performance: 10230 gives 1h02'31''. The
            // addition works on the hhmmss digits and carries nothing, so a time ending in 59
            // would give 60 seconds; the fixtures have none. A null is stored when the text has no
            // "h", as for the cross or a status.
            return inserer(QStringLiteral("INSERT INTO tResultat (NoEngagement, NoCourse, Place, Performance, "
                                          "PerformanceN, NiveauRes, Qualif, TpsReelFormate) VALUES "
                                          "(?, ?, ?, ?, ?, ?, ?, ?)"),
                           {noEngagement, noCourse, place, performance, performancen,
                            a.dossard % 2 ? QStringLiteral("A") : QStringLiteral("B"),
                            rang < 4 ? QVariant(QStringLiteral("qi")) : QVariant(),
                            performance.contains(u'h') ? QVariant(texteTemps(performancen.toInt() + 1)) : QVariant()});
        };
        for (const Athlete &a : semiMarathon()) {
            // Finishers get 1, 2, 3 and so on. The two status codes are far above any real place,
            // so they sort last and a filter such as Place <= 30 leaves them out. The hc runner
            // comes fourth and takes 4 without moving `rang`, and the next runner takes 4 as well.
            QVariant place;
            if (a.performance == QLatin1String("DNF"))
                place = 9999991;
            else if (a.performance == QLatin1String("DQ"))
                place = 9999992;
            else
                place = a.hc ? rang + 1 : ++rang;
            // A status has no number to store, so its zero time becomes a null rather than a time
            // of 0.
            resultatsSemi << resultat(a, epreuve, semi, place, a.performance,
                                      a.performancen == 0 ? QVariant() : QVariant(a.performancen));
        }
        // Any value from 4 up keeps "qi" off the results that follow; left alone, it would still
        // be the last place of the half marathon, but the next races do not count with it.
        rang = 10;
        int placeCross = 0;
        for (const Athlete &a : crossCourt())
            resultat(a, epreuve, cross, ++placeCross, a.performance, a.performancen);
        // Three entries with no result.
        for (int i = 0; i < 3; ++i)
            resultat(coureur(QStringLiteral("ABSENT-DE-LA-COURSE%1").arg(i + 1), QStringLiteral("Pierre-Alexandre"),
                             QString(), i % 3, 1, QStringLiteral("SE"), QStringLiteral("M"), 1990, 2100 + i, 0),
                     epreuve, 0, {}, {}, {});
        // The 24-hour race: laps of 15 minutes, twelve down to one.
        int place = 0;
        // The place follows the same rule as in the half marathon: the hc runner, fourth in the
        // list, gets 4 without advancing the count. The twelve runners therefore end at place 11.
        for (const auto &[a, metres] : vingtQuatreHeures()) {
            const qint32 no =
                resultat(a, epreuveDuree, duree, a.hc ? place + 1 : ++place,
                         FormaterPerformance(QStringLiteral("xxxkmxxxm"), QString::number(metres)).texte, metres);
            // `place` was already advanced by the call above. The leader has 23 - 1 = 22 laps and
            // the last runner, at place 11, has 12. The hc runner left the count at 3, and so has
            // 20 laps like the runner before.
            const int tours = 23 - place;
            // Lap 0 is written apart, with TypeTour 0 and a time of 4'00''; the loop below numbers
            // the following laps from 1.
            db.exec(QStringLiteral("INSERT INTO tResultatDetailIndCrDuree (NoResultat, NoTour, TypeTour, "
                                   "PerformanceN, Performance) VALUES (?, 0, 0, 400, '4''00''''')"),
                    {no});
            // The last lap has TypeTour 2, the others 1. Lap k takes 1500 + 2k: 15'02'' for the
            // first and 15'44'' for lap 22. The seconds would pass 59 from lap 30 on, so more laps
            // would need another formula.
            for (int k = 1; k <= tours; ++k)
                db.exec(QStringLiteral("INSERT INTO tResultatDetailIndCrDuree (NoResultat, NoTour, TypeTour, "
                                       "PerformanceN, Performance) VALUES (?, ?, ?, ?, ?)"),
                        {no, k, k == tours ? 2 : 1, 1500 + 2 * k, texteTemps(1500 + 2 * k)});
        }
        // Comes after the laps are stored, as it works on the race's rows. The crptResultat_Detail
        // prints call it again after they change the unit.
        rules::UpdateAllure(db, rules::chargerContexte(db, duree), std::nullopt);

        // Stored filters, qualification criteria and the team ranking of the half marathon.
        db.exec(QStringLiteral("INSERT INTO tFiltreIndiv (NoCourse, NomFiltre, Categories, Sexe) VALUES "
                               "(?, 'Masters hommes et femmes de la ligue d''Île-de-France', 'M45' || char(5) || "
                               "'F55' || char(5), NULL), (?, 'Seniors femmes et espoirs de la ligue', 'SE' || "
                               "char(5) || 'ES' || char(5), 'F')"),
                {semi, semi});
        // Three shapes of criterion: a number of athletes with a minimum mark, a number alone, and
        // a mark alone. The quotes are doubled for SQL, so the first mark is stored as 1h15'00''.
        db.exec(QStringLiteral("INSERT INTO tQualifCourse (NoCourse, Categorie, Sexe, NbAthleteQInd, PerfMin) VALUES "
                               "(?, 'SE', 'M', 10, '1h15''00'''''), (?, 'SE', 'F', 5, NULL), "
                               "(?, 'M45', 'M', NULL, '1h25''00''''')"),
                {semi, semi, semi});
        // Needs the results of the half marathon, written above, and must precede the update
        // below, which chooses its rows by their Place.
        rules::ClasserEquipes(db, semi);
        // Marks the first two places, in line with the NbQEq of 2 given to the race.
        db.exec(QStringLiteral("UPDATE tResultatEquipe SET Qualif = 'q' WHERE NoCourse = ? AND Place <= 2"), {semi});

        // Records and podiums of the half marathon's first finishers.
        db.exec(QStringLiteral("INSERT INTO tEpreuve (CodeAppel, NomEpreuve, OrdreTri) VALUES ('296', "
                               "'Semi-marathon (21,097 km) sur route mesurée', 'C')"));
        // Taken in turn by i % 3, so the four records below get D, R, N and D again.
        const QStringList niveaux = {QStringLiteral("D"), QStringLiteral("R"), QStringLiteral("N")};
        // Position i is used both for the result key and for the runner's category, which holds
        // only while the two lists stay in step. The second record alone has the type "Mp", and
        // the third alone has StatutIH set.
        for (int i = 0; i < 4; ++i)
            db.exec(QStringLiteral("INSERT INTO tRecordAthlete (NoResultat1, PerformanceRef, PerformanceRefN, Record, "
                                   "CategorieRecord, NomRef, PrenomRef, TypeRecord, StatutIH, LibRecord) VALUES "
                                   "(?, '1h03''12''''', 10312, ?, ?, 'VAN DER MEERSCH-LACR', 'Jean-Christop', ?, ?, "
                                   "'Semi-marathon - record des masters')"),
                    {resultatsSemi.at(i), niveaux.at(i % 3), semiMarathon().at(i).categorie,
                     i == 1 ? QStringLiteral("Mp") : QStringLiteral("Rd"), i == 2 ? -1 : 0});
        // Six rows in two podiums: i from 0 to 2 gives level D and places 1 to 3, i from 3 to 5
        // gives level R and the same places. Odd values of i are the validated ones.
        for (int i = 0; i < 6; ++i)
            db.exec(QStringLiteral("INSERT INTO tPodium (NoResultat1, NiveauPodium, CategoriePodium, SexePodium, "
                                   "PlacePodium, StatutValid) VALUES (?, ?, ?, ?, ?, ?)"),
                    {resultatsSemi.at(i), i < 3 ? QStringLiteral("D") : QStringLiteral("R"),
                     semiMarathon().at(i).categorie, semiMarathon().at(i).sexe, i % 3 + 1, i % 2 ? -1 : 0});

        // The jury.
        const QStringList fonctions = {QStringLiteral("Juge-arbitre des courses hors stade"),
                                       QStringLiteral("Chronométreur électronique"),
                                       QStringLiteral("Officiel logistique et sécurité")};
        // One copy for the jury and the qualifiables, as semiMarathon() builds a new list at each
        // call.
        const QList<Athlete> coureurs = semiMarathon();
        // The six long names serve as officials too, with a licence row each. The three functions
        // are taken in turn by i % 3, so two officials share each function and the same number
        // gives its order.
        for (int i = 0; i < 6; ++i) {
            const Athlete &a = coureurs.at(i);
            db.exec(QStringLiteral("INSERT INTO tLicencie (NoLicence, Nom, Prenom, NoClub) VALUES (?, ?, ?, ?)"),
                    {a.licence, a.nom, a.prenom, clubs().at(a.club).noclub});
            db.exec(QStringLiteral("INSERT INTO tJury (NoCompetition, NoLicence, NoClub, NoLigue, Nom, Prenom, "
                                   "Fonction, SousDomaine, Qualite, OrdreEditFonction, OrdreEditSousDomaine, DateJury) "
                                   "VALUES (?, ?, ?, 'IDF', ?, ?, ?, 'Courses hors stade et cross-country', 'FED', ?, "
                                   "1, '2025-01-12')"),
                    {competition, a.licence, clubs().at(a.club).noclub, a.nom, a.prenom, fonctions.at(i % 3), i % 3});
        }

        // The qualifiables.
        for (int i = 0; i < 8; ++i) {
            // The six long names, then the first two ordinary runners.
            const Athlete &a = coureurs.at(i);
            // The eight runners taken here have a time of their own. The 1h12'00'' replaces a zero
            // time, which a DNF or DQ would bring if the range were extended to them; text and
            // number must agree.
            db.exec(
                QStringLiteral("INSERT INTO tQualifiable (CodeAppel, NomCourse, NoLicence, Nom, Prenom, Sexe, "
                               "Categorie, AnneeNaissance, Nationalite, NoClub, NoLigue, NoDept, NomCompetition, "
                               "LieuCompetition, DebutCompetition, Performance, PerformanceN, Place, Qualif, "
                               "CritereValid, NiveauCompet) VALUES ('296', 'Semi-marathon - championnat de France', "
                               "?, ?, ?, ?, ?, ?, ?, ?, 'IDF', '092', 'Semi-marathon international de "
                               "Rueil-Malmaison', 'Rueil-Malmaison', '2025-01-12', ?, ?, 12, 'Q', 'C1', '3')"),
                {a.licence, a.nom, a.prenom, a.sexe, a.categorie, naissance(a),
                 a.nationalite.isEmpty() ? QVariant() : QVariant(a.nationalite), clubs().at(a.club).noclub,
                 a.performancen ? a.performance : QStringLiteral("1h12'00''"),
                 a.performancen ? a.performancen : 11200});
        }

        // Runs inside the transaction opened above, so the commit below closes both fillings
        // together.
        remplirEkiden();
        t.commit();
    }

    // Writes a second competition, with one event of six legs run by three teams. The legs come
    // first because results refer to them, then team, entry, athletes, line-up and results for one
    // team after another. Places are computed once all the times are in, and the podium and the
    // qualification are derived from them.
    void remplirEkiden()
    {
        competitionEk = inserer(
            QStringLiteral("INSERT INTO tCompetition (NoTypeCompet, NomCompetition, LieuCompetition, "
                           "DebutCompetition, TitreCompetition, Organisateur, NiveauCompet, FormatPerf, UniteAllure) "
                           "VALUES (2, ?, 'Boulogne-Billancourt, départ et arrivée devant l''hôtel de ville', "
                           "'2025-03-16', 'Relais des entreprises et des clubs', ?, '1', 'xxhxx''xx''''', '0')"),
            {kEkiden, kOrganisateur});
        epreuveEk = inserer(QStringLiteral("INSERT INTO tEpreuveCompetitionEk (NoCompetition, NomEpreuve, "
                                           "Commentaire) VALUES (?, ?, 'Six relais, départ et arrivée devant l''hôtel "
                                           "de ville')"),
                            {competitionEk, kEkiden});
        const QStringList parcours = {
            QStringLiteral("Premier relais - 5 km"),   QStringLiteral("Deuxième relais - 10 km"),
            QStringLiteral("Troisième relais - 5 km"), QStringLiteral("Quatrième relais - 10 km"),
            QStringLiteral("Cinquième relais - 5 km"), QStringLiteral("Sixième relais - 7,195 km")};
        QList<qint32> legs;
        // OrdreEdit runs from 1 to 6 and is what the requests rely on to find the first leg and
        // the last. `legs` keeps the keys in the same order, so legs.at(k) is the leg run by the
        // runner at position k.
        for (int k = 0; k < parcours.size(); ++k)
            legs << inserer(QStringLiteral("INSERT INTO tCourse (NoEpreuveCompetitionEk, NomCourse, DistanceCourse, "
                                           "OrdreEdit, HeureCourse, EpreuveDuree) VALUES (?, ?, ?, ?, "
                                           "'2025-03-16T10:15:00', 0)"),
                            {epreuveEk, parcours.at(k), k % 2 ? 10000 : 5000, k + 1});
        const QList<Athlete> a = semiMarathon();
        // The first two teams have the same name, and IndiceEquipe alone tells them apart: 1 for
        // the first, 2 for the second.
        const QStringList noms = {kClubBoulogne, kClubBoulogne, QStringLiteral("UNION ATHLÉTIQUE DE RUEIL-MALMAISON")};
        for (int e = 0; e < 3; ++e) {
            const qint32 equipe =
                inserer(QStringLiteral("INSERT INTO tEquipe (NoCompetition, NomEquipe, IndiceEquipe, NoClub, NoLigue, "
                                       "NoDept, TypeParticipant, Categorie, Sexe) VALUES (?, ?, ?, '092012', 'IDF', "
                                       "'092', 'CORPO', 'SE', 'M')"),
                        {competitionEk, noms.at(e), e == 1 ? 2 : 1});
            const qint32 engagement =
                inserer(QStringLiteral("INSERT INTO tEngagementEkiden (NoEpreuveCompetition, NoEquipe) VALUES (?, ?)"),
                        {epreuveEk, equipe});
            // Declared inside the team loop so that the running time starts again from zero for
            // each team.
            qint32 cumul = 0;
            for (int k = 0; k < 6; ++k) {
                // The same six runners for the three teams, shifted by one: the second team starts
                // with the second runner and ends with the first. The shift wraps at 6, so the
                // runners stay within the six long names.
                const Athlete &c = a.at((k + e) % 6);
                // Inserted without looking for an existing athlete, unlike resultat(): a runner
                // gets one row per team here, three in all, under the same licence.
                const qint32 athlete = inserer(
                    QStringLiteral("INSERT INTO tAthlete (NoCompetition, Nom, Prenom, Categorie, Sexe, Nationalite, "
                                   "NoLicence, AnneeNaissance, NoClub, NoLigue, NoDept, Adresse1, CodePostal, Ville) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'IDF', '092', '12 allée des Marronniers', "
                                   "'92310', 'SÈVRES')"),
                    {competitionEk, c.nom, c.prenom, c.categorie, c.sexe,
                     c.nationalite.isEmpty() ? QVariant() : QVariant(c.nationalite), c.licence, naissance(c),
                     clubs().at(c.club).noclub});
                // The bib combines team and leg: the third runner of the second team has 100 * 2 +
                // 3 = 203.
                const qint32 composition = inserer(
                    QStringLiteral("INSERT INTO tCompositionRelais (NoEngagement, NoAthlete, OrdreAthlete, Dossard) "
                                   "VALUES (?, ?, ?, ?)"),
                    {engagement, athlete, k + 1, 100 * (e + 1) + k + 1});
                // Time of the leg alone, in hhmmss digits: for the second team, k = 0 gives 1800
                // (18'00'') and k = 1 gives 3501 (35'01''). Each later team is one minute slower
                // per leg, thus six minutes over the race.
                const qint32 temps = (k % 2 ? 3400 : 1700) + 100 * e + k;
                // Added in seconds because the digits do not carry. The first team has 51'01''
                // after two legs; with 17'02'' more it reaches 1h08'03'', stored as 10803, where
                // adding 5101 and 1702 directly would give 6803.
                cumul = secondesEnTemps(tempsEnSecondes(cumul) + tempsEnSecondes(temps));
                // Performance holds the team's time since the start, and PerformanceInd the
                // runner's own time on the leg. The two are equal on the first leg only.
                db.exec(QStringLiteral("INSERT INTO tResultat (NoCourse, NoCompositionRelais, Performance, "
                                       "PerformanceN, PerformanceInd, PerformanceIndN) VALUES (?, ?, ?, ?, ?, ?)"),
                        {legs.at(k), composition, texteTemps(cumul), cumul, texteTemps(temps), temps});
            }
        }
        // Called once the three teams have all their results. The three statements that read Place
        // below depend on it or on rows it has placed.
        rules::CalculerPlaceEkiden(db, epreuveEk);
        // The entry with the lowest Place, which is the one marked as qualified and given a record
        // just after.
        const qint32 premiere =
            db.scalar(QStringLiteral("SELECT NoEngagement FROM tEngagementEkiden WHERE NoEpreuveCompetition = ? "
                                     "ORDER BY Place LIMIT 1"),
                      {epreuveEk})
                .toInt();
        db.exec(QStringLiteral("UPDATE tEngagementEkiden SET Qualif = 'q', Record = 'RD' WHERE NoEngagement = ?"),
                {premiere});
        // The mark of 2h40'00'' falls between the teams: their totals are 2h33'15'', 2h39'15'' and
        // 2h45'15''.
        db.exec(QStringLiteral("INSERT INTO tQualifCourse (NoEpreuveCompetition, Categorie, Sexe, NbAthleteQInd, "
                               "PerfMin) VALUES (?, 'SE', 'M', 3, '2h40''00''''')"),
                {epreuveEk});
        // Builds the podium from the entries themselves: one row per team of the event, with Place
        // copied as the podium place.
        db.exec(QStringLiteral("INSERT INTO tPodium (NoResultat2, NiveauPodium, CategoriePodium, SexePodium, "
                               "PlacePodium, StatutValid) SELECT NoEngagement, 'D', 'SE', 'M', Place, -1 FROM "
                               "tEngagementEkiden WHERE NoEpreuveCompetition = ?"),
                {epreuveEk});
    }

    // Takes the digits apart in pairs: 10230 gives 3600 + 120 + 30 = 3750. It expects minutes and
    // seconds below 60 and a value that is not negative.
    static qint32 tempsEnSecondes(qint32 hhmmss)
    {
        return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
    }
    // The reverse of tempsEnSecondes(): 3750 gives 10000 + 200 + 30 = 10230. Minutes and seconds
    // come out below 60, which makes the carry.
    static qint32 secondesEnTemps(qint32 s) { return s / 3600 * 10000 + s / 60 % 60 * 100 + s % 60; }

    // --- the prints ---------------------------------------------------------

    PrintRequest demande(TypeImpression code, Portee portee, qint32 noCourse = 0)
    {
        // Common ground for the requests on the first competition. The event is the one shared by
        // the half marathon and the cross; the print of the 24-hour race replaces it. With no race
        // given, noCourse stays 0.
        PrintRequest d = PrintRequest::of(code);
        d.portee = portee;
        d.noCompetition = competition;
        d.noEpreuve = epreuve;
        d.noCourse = noCourse;
        return d;
    }

    // Common ground for the requests on the Ekiden. It aims at the whole event as a team result;
    // callers then change the class, the scope or the race as needed.
    PrintRequest demandeEkiden(TypeImpression code)
    {
        PrintRequest d = PrintRequest::of(code, TypeGestion::Ekiden);
        d.classe = printing::ClasseImprimable::cResultatEqEk;
        d.portee = Portee::Epreuve;
        d.noCompetition = competitionEk;
        d.noEpreuve = epreuveEk;
        // The first leg by OrdreEdit. The query runs when the print is prepared, not when it is
        // registered.
        d.noCourse = db.scalar(QStringLiteral("SELECT NoCourse FROM tCourse WHERE NoEpreuveCompetitionEk = ? ORDER BY "
                                              "OrdreEdit LIMIT 1"),
                               {epreuveEk})
                         .toInt();
        return d;
    }

    // Only stores the print. The function is called later from preparer(), so what it captures
    // must outlive the method that registers it: copies, or members through `this`. The order of
    // the calls is the order noms() answers.
    void ajouter(const QString &nom, const QString &etat, std::function<reports::ReportDesign *()> imprimer)
    {
        impressions.append({nom, etat, std::move(imprimer)});
    }

    // The competition prints its clubs' short labels or its teams' names.
    void libellesClub(bool clubs)
    {
        // The choice is written in the database and remains after the print. A print whose layout
        // depends on it must therefore set it before printing, whatever ran earlier.
        db.exec(QStringLiteral("UPDATE tCompetition SET ImpLibClubMSL = ? WHERE NoCompetition = ?"),
                {clubs ? -1 : 0, competition});
    }

    // Registers the prints by family. No report is prepared here and the database is not read.
    void declarer()
    {
        declarerResultats();
        declarerEngagements();
        declarerAutres();
        declarerEkiden();
    }

    // Registers the prints of results. The functions set the club labels or the unit they need
    // first, then build a fresh request, so an option switched on for one print does not leak into
    // the next through the request.
    void declarerResultats()
    {
        // One race; the competition, its stored filters, real times, club labels.
        ajouter(QStringLiteral("crptResultat_Ind, une course"), QStringLiteral("crptResultat_Ind"), [this] {
            libellesClub(false);
            PrintRequest d = demande(TypeImpression::ResultatIndCourse, Portee::Course, semi);
            d.tri = printing::TriImpression::CoursePlace;
            d.resultats.affichClEqImp = true;
            return resultats.Imprime(*moteur, d);
        });
        ajouter(QStringLiteral("crptResultat_Ind, la compétition, filtres enregistrés et temps réels"),
                QStringLiteral("crptResultat_Ind"), [this] {
                    libellesClub(true);
                    // The scope is the competition although a race is given as well; the half
                    // marathon's key goes along in the request.
                    PrintRequest d = demande(TypeImpression::ResultatIndCompetition, Portee::Competition, semi);
                    d.tri = printing::TriImpression::Epreuves;
                    d.resultats.affichClEqImp = true;
                    d.resultats.impFiltreEnreg = true;
                    d.resultats.tempsReel = true;
                    return resultats.Imprime(*moteur, d);
                });
        ajouter(QStringLiteral("crptResultat_Ind, filtre sur les places"), QStringLiteral("crptResultat_Ind"), [this] {
            libellesClub(false);
            PrintRequest d = demande(TypeImpression::ResultatIndCourse, Portee::Course, semi);
            d.tri = printing::TriImpression::CoursePlace;
            // The value is bound, not written in the text. Places 1 to 30 make 31 runners, because
            // the hc runner shares place 4, and the status codes fall outside.
            d.filtre = {QStringLiteral("tResultat.Place <= ?"), {30}};
            d.resultats.filtreImp = true;
            return resultats.Imprime(*moteur, d);
        });
        ajouter(QStringLiteral("crptResultat_Ind, presse"), QStringLiteral("crptResultat_Ind"), [this] {
            libellesClub(false);
            PrintRequest d = demande(TypeImpression::ResultatPresse, Portee::Competition, semi);
            d.tri = printing::TriImpression::Presse;
            d.resultats.impNbAthlete = 30;
            d.resultats.impNbEquipe = 3;
            d.resultats.affichClEqImp = true;
            return resultats.Imprime(*moteur, d);
        });
        // Two prints of one report. The flag is copied into the function, which runs long after
        // the loop has ended.
        for (const bool parEquipe : {false, true})
            ajouter(parEquipe ? QStringLiteral("crptResultat_Ind_Categ, par équipe, filtre et temps réels")
                              : QStringLiteral("crptResultat_Ind_Categ, par catégorie"),
                    QStringLiteral("crptResultat_Ind_Categ"), [this, parEquipe] {
                        libellesClub(parEquipe);
                        PrintRequest d = demande(TypeImpression::ResultatIndCourse, Portee::Course, semi);
                        d.tri = parEquipe ? printing::TriImpression::CourseEquipe
                                          : printing::TriImpression::CourseCategorie;
                        // The two sorts exclude each other: one flag is the opposite of the other,
                        // in agreement with the sort chosen above.
                        d.resultats.triImpressionCateg = !parEquipe;
                        d.resultats.triImpressionEquipe = parEquipe;
                        d.resultats.affichClEqImp = true;
                        d.resultats.tempsReel = parEquipe;
                        if (parEquipe) {
                            // The half marathon has 46 finishers and places up to 45, so a limit
                            // of 40 really cuts the list.
                            d.filtre = {QStringLiteral("tResultat.Place <= ?"), {40}};
                            d.resultats.filtreImp = true;
                        }
                        return resultats.Imprime(*moteur, d);
                    });
        // Simple and detailed forms share a report; only the type of the request tells them apart.
        for (const bool detail : {false, true})
            ajouter(detail ? QStringLiteral("crptResultat_Eq, détaillé") : QStringLiteral("crptResultat_Eq, simple"),
                    QStringLiteral("crptResultat_Eq"), [this, detail] {
                        libellesClub(false);
                        PrintRequest d =
                            demande(detail ? TypeImpression::ResultatEqDetail : TypeImpression::ResultatEqSimple,
                                    Portee::Course, semi);
                        d.classe = printing::ClasseImprimable::cResultatEqInd;
                        return equipes.Imprime(*moteur, d);
                    });
        // "0" goes with the km/h print and "1" with the other. The unit stays stored in the
        // competition afterwards, so each of the two prints writes its own before anything else.
        for (const bool vitesse : {true, false})
            ajouter(vitesse ? QStringLiteral("crptResultat_Detail, km/h")
                            : QStringLiteral("crptResultat_Detail, tp/1000"),
                    QStringLiteral("crptResultat_Detail"), [this, vitesse] {
                        db.exec(QStringLiteral("UPDATE tCompetition SET UniteAllure = ? WHERE NoCompetition = ?"),
                                {vitesse ? QStringLiteral("0") : QStringLiteral("1"), competition});
                        // Recomputed after the change of unit, so that what the report reads
                        // agrees with the unit just stored.
                        rules::UpdateAllure(db, rules::chargerContexte(db, duree), std::nullopt);
                        PrintRequest d = demande(TypeImpression::DetailCourse, Portee::Course, duree);
                        // demande() put the event of the half marathon here, whereas this race
                        // belongs to another one.
                        d.noEpreuve = epreuveDuree;
                        return tours.Imprime(*moteur, d);
                    });
    }

    // Registers the prints of entries: six variants of lists, then the labels, in seven sizes and
    // four kinds. They go through the same request type and differ by the options set on
    // d.engagements.
    void declarerEngagements()
    {
        // What differs from one list of entries to the next. specif goes to impSpecif as it is,
        // and the two flags to the sort by team and the page break per team.
        struct Variante {
            QString nom;
            quint8 specif;
            bool parEquipe;
            bool saut;
        };
        // The report's name is read from the label, as the text before the first comma:
        // "CrptEngagement_Ind, une épreuve" gives "CrptEngagement_Ind". A label must therefore
        // start with the exact name of its report. The variant is copied into the function, since
        // this temporary list does not survive the loop.
        for (const Variante &v :
             {Variante{QStringLiteral("CrptEngagement_Ind, une épreuve"), 0, false, false},
              Variante{QStringLiteral("CrptEngagement_Ind, par équipe, une page par équipe"), 0, true, true},
              Variante{QStringLiteral("CrptEngagement_Ind, engagés absents des résultats"), 4, true, false},
              Variante{QStringLiteral("CrptEngagement_Ind_Affich"), 1, false, false},
              Variante{QStringLiteral("CrptEngagement_Ind_Affich, par équipe"), 1, true, false},
              Variante{QStringLiteral("crptEngagement_Ind_Litige"), 2, true, false}})
            ajouter(v.nom, v.nom.section(QLatin1Char(','), 0, 0), [this, v] {
                // Lists sorted by team print the short club labels, and the others the team names.
                libellesClub(v.parEquipe);
                PrintRequest d = demande(TypeImpression::EngagementEpreuve, Portee::Epreuve);
                d.classe = printing::ClasseImprimable::cEpreuveInd;
                d.engagements.impSpecif = v.specif;
                d.engagements.triImpressionEquipe = v.parEquipe;
                d.engagements.triImpressionSautPageEquipe = v.saut;
                return engagements.Imprime(*moteur, d);
            });
        // Each report with the TailleEtiq value that leads to it. The values are not consecutive:
        // after 4 come 8 and 9.
        const QList<std::pair<QString, int>> etiquettes = {
            {QStringLiteral("crptEtiquette_2_7"), 0},    {QStringLiteral("crptEtiquette_2_8"), 1},
            {QStringLiteral("crptEtiquette_3_7"), 2},    {QStringLiteral("crptEtiquette_3_8"), 3},
            {QStringLiteral("crptEtiquette_3_8_M1"), 4}, {QStringLiteral("crptEtiquette_3_7_M1"), 8},
            {QStringLiteral("crptEtiquette_2_7_M1"), 9}};
        // Seven sizes by four kinds register 28 prints, with the kind in the name to keep the
        // names distinct.
        for (const auto &[etat, taille] : etiquettes)
            for (quint8 sorte = 0; sorte <= 3; ++sorte)
                ajouter(QStringLiteral("%1, étiquettes de sorte %2").arg(etat).arg(sorte), etat, [this, taille, sorte] {
                    PrintRequest d = demande(TypeImpression::EngagementEpreuve, Portee::Epreuve);
                    d.classe = printing::ClasseImprimable::cEpreuveInd;
                    d.engagements.impSpecif = 3;
                    d.engagements.impTypeEtiq = sorte;
                    // Looks up the format by its size and takes the smallest key when several
                    // match. With no match the null result converts to 0. remplir() adds no
                    // format, so the table must have been filled when the database was created.
                    d.engagements.impKeyEtiq =
                        db.scalar(QStringLiteral("SELECT NoEtiquette FROM tFormatEtiquette WHERE TailleEtiq "
                                                 "= ? ORDER BY NoEtiquette LIMIT 1"),
                                  {taille})
                            .toInt();
                    return engagements.Imprime(*moteur, d);
                });
    }

    // Registers the prints made by ImpressionsPreparees, and at the end the one of the
    // qualifiables, which has a class of its own.
    void declarerAutres()
    {
        // Registers a print that needs nothing but a type, a scope and a race. completer is
        // optional and adjusts the request just before printing.
        const auto prepare = [this](const QString &nom, const QString &etat, TypeImpression code, Portee portee,
                                    qint32 noCourse, std::function<void(PrintRequest &)> completer = {}) {
            // The parameters are captured by copy because the function runs after this method has
            // returned. The race key is among them, so its value is the one held at registration.
            ajouter(nom, etat, [this, code, portee, noCourse, completer] {
                libellesClub(false);
                PrintRequest d = demande(code, portee, noCourse);
                if (completer)
                    completer(d);
                return preparees.Imprime(*moteur, d);
            });
        };
        prepare(QStringLiteral("crptEquipe_Ind"), QStringLiteral("crptEquipe_Ind"), TypeImpression::Equipes,
                Portee::Competition, 0);
        prepare(QStringLiteral("crptQualif"), QStringLiteral("crptQualif"), TypeImpression::Qualifies,
                Portee::Competition, semi);
        prepare(QStringLiteral("crptStatPT"), QStringLiteral("crptStatPT"), TypeImpression::PlacingTable,
                Portee::Course, semi, [](PrintRequest &d) {
                    const QList<qint32> points = {50, 45, 40, 36, 32, 29, 26, 23, 20, 18};
                    // Keys are the place followed by "P": "1P" is worth 50 points, "2P" 45, and
                    // "10P" 18.
                    for (qsizetype i = 0; i < points.size(); ++i)
                        d.pointsPlacingTable.insert(QString::number(i + 1) + QLatin1Char('P'), points.at(i));
                });
        prepare(QStringLiteral("crptRecord"), QStringLiteral("crptRecord"), TypeImpression::Records,
                Portee::Competition, 0);
        prepare(QStringLiteral("crptPodium"), QStringLiteral("crptPodium"), TypeImpression::Podiums,
                Portee::Competition, semi, [](PrintRequest &d) { d.typePodium = 0; });
        prepare(QStringLiteral("crptJury"), QStringLiteral("crptJury"), TypeImpression::Jury, Portee::Competition, 0);
        prepare(QStringLiteral("crptStatListeMute"), QStringLiteral("crptStatListeMute"), TypeImpression::ListeMutes,
                Portee::Competition, 0);
        // Seven statistics on one report: the code selects the figures and the text only completes
        // the name.
        const QList<std::pair<TypeImpression, QString>> statistiques = {
            {TypeImpression::StatEngageEpreuve, QStringLiteral("engagés par épreuve")},
            {TypeImpression::StatEngageEquipe, QStringLiteral("engagés par équipe")},
            {TypeImpression::StatArrivantCourse, QStringLiteral("arrivants par course")},
            {TypeImpression::StatArrivantEquipe, QStringLiteral("arrivants par équipe")},
            {TypeImpression::StatChallengeCourse, QStringLiteral("étrangers, mutés et challenges par course")},
            {TypeImpression::StatChallengeEquipe, QStringLiteral("étrangers, mutés et challenges par équipe")},
            {TypeImpression::StatNiveau, QStringLiteral("niveaux")}};
        for (const auto &[code, nom] : statistiques)
            prepare(QStringLiteral("CrptStat_Categ, ") + nom, QStringLiteral("CrptStat_Categ"), code,
                    Portee::Competition, 0);
        prepare(QStringLiteral("crptStat_Qualifiable, qualifiables"), QStringLiteral("crptStat_Qualifiable"),
                TypeImpression::StatQualifiable, Portee::Competition, 0);
        // The request comes from the class itself and not from demande(), so the keys of this
        // competition are not passed to it.
        ajouter(QStringLiteral("crptQualifiable"), QStringLiteral("crptQualifiable"),
                [this] { return qualifiables.Imprime(*moteur, qualification::ImpressionQualifiables::demande()); });
    }

    // Registers the prints of the Ekiden. They start from demandeEkiden() but do not all go to the
    // same object: the individual results are printed by `resultats`, the podium by `preparees`,
    // and the rest by `ekiden`.
    void declarerEkiden()
    {
        for (const auto &[nom, code] :
             {std::pair{QStringLiteral("crptResultat_Ekiden, simple"), TypeImpression::ResultatEqSimple},
              std::pair{QStringLiteral("crptResultat_Ekiden, détaillé"), TypeImpression::ResultatEqDetail},
              std::pair{QStringLiteral("crptResultat_Ekiden, après le 2e relais"),
                        TypeImpression::ResultatEkidenInter}})
            ajouter(nom, QStringLiteral("crptResultat_Ekiden"), [this, code] {
                PrintRequest d = demandeEkiden(code);
                // Set on the three requests alike; it is the leg named by the print "après le 2e
                // relais".
                d.indiceCourseResInterImp = 2;
                return ekiden.Imprime(*moteur, d);
            });
        // The last leg's results, as its results page prints them: each
        // runner's own time and speed on the leg.
        ajouter(QStringLiteral("crptResultat_Ind, dernier relais d'un Ekiden"), QStringLiteral("crptResultat_Ind"),
                [this] {
                    PrintRequest d = demandeEkiden(TypeImpression::ResultatIndCourse);
                    d.classe = printing::ClasseImprimable::cResultatEk;
                    d.portee = Portee::Course;
                    // Replaces the first leg chosen by demandeEkiden(): the same order read
                    // backwards gives the last one.
                    d.noCourse = db.scalar(QStringLiteral("SELECT NoCourse FROM tCourse WHERE NoEpreuveCompetitionEk "
                                                          "= ? ORDER BY OrdreEdit DESC LIMIT 1"),
                                           {epreuveEk})
                                     .toInt();
                    d.tri = printing::TriImpression::CoursePlace;
                    return resultats.Imprime(*moteur, d);
                });
        // The individual results of the whole Ekiden competition, asked of
        // its first leg: every leg's runners under its heading.
        ajouter(QStringLiteral("crptResultat_Ind, un Ekiden sur la compétition"), QStringLiteral("crptResultat_Ind"),
                [this] {
                    // Keeps the first leg set by demandeEkiden() as the race of the request and
                    // widens the scope to the competition.
                    PrintRequest d = demandeEkiden(TypeImpression::ResultatIndCompetition);
                    d.classe = printing::ClasseImprimable::cResultatEk;
                    d.portee = Portee::Competition;
                    d.tri = printing::TriImpression::Epreuves;
                    return resultats.Imprime(*moteur, d);
                });
        ajouter(QStringLiteral("crptEngagement_Ek"), QStringLiteral("crptEngagement_Ek"), [this] {
            PrintRequest d = demandeEkiden(TypeImpression::EngagementEpreuve);
            d.classe = printing::ClasseImprimable::cEpreuveEk;
            return ekiden.Imprime(*moteur, d);
        });
        ajouter(QStringLiteral("crptQualif, Ekiden"), QStringLiteral("crptQualif"), [this] {
            PrintRequest d = demandeEkiden(TypeImpression::Qualifies);
            d.classe = printing::ClasseImprimable::cCourseEk;
            d.portee = Portee::Competition;
            return ekiden.Imprime(*moteur, d);
        });
        // Goes through the same object as the podium of the first competition and the same report;
        // the Ekiden management type set by demandeEkiden() distinguishes the two requests.
        ajouter(QStringLiteral("crptPodium, Ekiden"), QStringLiteral("crptPodium"), [this] {
            PrintRequest d = demandeEkiden(TypeImpression::Podiums);
            d.portee = Portee::Competition;
            return preparees.Imprime(*moteur, d);
        });
    }
};

// All the work is done here: once built, the object has its database filled and its prints
// registered.
ImpressionsNomsLongs::ImpressionsNomsLongs() : d(std::make_unique<Donnees>()) {}

// Defined in this source, where Donnees is complete, because the unique_ptr needs the full type to
// delete it.
ImpressionsNomsLongs::~ImpressionsNomsLongs() = default;

// Names in order of registration, each of them accepted by etat() and preparer().
QStringList ImpressionsNomsLongs::noms() const
{
    QStringList out;
    for (const Donnees::Impression &i : d->impressions)
        out << i.nom;
    return out;
}

// The report registered for a print, compared by exact name. An unknown name gives an empty
// string, not an error.
QString ImpressionsNomsLongs::etat(const QString &nom) const
{
    for (const Donnees::Impression &i : d->impressions)
        if (i.nom == nom)
            return i.etat;
    return {};
}

// Runs the print of that name and answers its report, or null with the reason in `faute`. On
// success `faute` is left as the caller gave it, so the pointer is what tells success from
// failure.
reports::ReportDesign *ImpressionsNomsLongs::preparer(const QString &nom, QString &faute)
{
    // Forgets the messages of the print before, so that a failure reports only its own.
    d->ui.messages.clear();
    for (const Donnees::Impression &i : d->impressions)
        if (i.nom == nom) {
            // The print runs here, on the database as earlier prints and the caller have left it.
            reports::ReportDesign *etat = i.imprimer();
            if (!etat)
                faute = nom + QStringLiteral(" : ") + d->ui.messageTexts().join(QLatin1Char('|'));
            return etat;
        }
    // Reached only when no registered name matches, which separates a misspelt name from a print
    // that failed.
    faute = nom + QStringLiteral(" : impression inconnue");
    return nullptr;
}

// The engine shared by the registered prints. The reference is valid as long as this object lives.
printing::cImpression &ImpressionsNomsLongs::moteur()
{
    return *d->moteur;
}

// The open database behind the prints. What a caller changes in it is seen by the prints prepared
// afterwards.
Database &ImpressionsNomsLongs::db()
{
    return d->db;
}

} // namespace qp::test
