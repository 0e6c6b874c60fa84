// Every keyed import of the program, its formats taken from the program's
// lists of import kinds (the dispatcher's kinds, the reference imports'
// kinds, the references of the official package): for each format, a line
// refused for each kind of refusal it has (a relation, a bad cell, a value
// too long) followed by a valid line with the same key. The valid line is
// stored and counted; the refused one is told in the log once, with its
// line, and takes nothing from the lines after it. A kind added to a list
// fails the build of this sweep until its formats are named here.

#include "database/Catalogue.h"
#include "exchange/ChronoFile.h"
#include "exchange/CriteriaImport.h"
#include "exchange/EkidenExchange.h"
#include "exchange/ImportDriver.h"
#include "exchange/Qualifiables.h"
#include "jury/FichierJury.h"
#include "model/ekiden/ImportEkiden.h"
#include "model/events/EntryImport.h"
#include "model/results/PageResultatsInd.h"
#include "model/results/ResultImport.h"
#include "model/teams/RecalculImport.h"
#include "qualification/EchangeQualifiables.h"
#include "reference_import/ClubFile.h"
#include "reference_import/EventFile.h"
#include "reference_import/LeagueFiles.h"
#include "reference_import/LevelFile.h"
#include "reference_import/LicenceFile.h"
#include "reference_import/LicenceTypeFiles.h"
#include "reference_import/OfficialPackage.h"
#include "reference_import/QualificationFiles.h"
#include "reference_import/RecordFile.h"
#include "reference_import/ReferenceCommands.h"
#include "testsupport/ScriptedInteraction.h"
#include "testsupport/TestFiles.h"
#include "workspace/ExchangeCommands.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include <functional>
#include <limits>
#include <type_traits>

using namespace qp;
using namespace qp::exchange;

namespace
{

// The port of one installation: every question answered Yes (keep the
// valid lines, replace what the file replaces), every other box OK, every
// file chooser given the next path queued.
struct Poste : qp::test::ScriptedInteraction {
    using ScriptedInteraction::message;
    Answer message(const MessageBox &box) override
    {
        if (hasPendingAnswers())
            return ScriptedInteraction::message(box);
        ScriptedInteraction::message(box);
        switch (box.buttons) {
        case Buttons::YesNo:
        case Buttons::YesNoCancel:
            return Answer::Yes;
        case Buttons::OkCancel:
        case Buttons::Ok:
            return Answer::Ok;
        default:
            return Answer::Retry;
        }
    }
};

// The competitions of the copied base.
struct Base {
    qint32 competition = 0;
    qint32 epreuve = 0;
    qint32 course = 0;
    qint32 ekiden = 0;
    qint32 epreuveEkiden = 0;
};

// What one import works with.
struct Banc {
    Database &db;
    Poste &ui;
    qp::test::TempInstall &install;
    const Base &base;

    QString journal() const { return install.path(QStringLiteral("ErrImport.log")); }
    QString texteJournal() const
    {
        QFile f(journal());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringDecoder d("windows-1252");
        return d(f.readAll());
    }
    athletes::AthleteContext contexte(qint32 competition) const
    {
        athletes::CompetitionRules r;
        r.noCompetition = competition;
        r.debutCompetition =
            db.scalar("SELECT debutcompetition FROM tCompetition WHERE nocompetition = ?", {competition}).toDate();
        r.categories.aujourdhui = r.debutCompetition;
        return {db, ui, r};
    }
    // A text import through the driver, its partial import kept.
    void texte(TextImporter &importeur, const QString &chemin, OptionsImport options = {})
    {
        ContexteFichier c;
        c.Fichier = chemin;
        c.MsgFin = QStringLiteral("Importation terminée.");
        options.fichierLog = journal();
        ImporterFichierTexte(db, ui, c, importeur, options);
    }
    workspace::DossiersEchange dossiers() const
    {
        return {.importExport = install.path(QStringLiteral("ImportExport")),
                .fichierLog = journal(),
                .dossierBase = install.baseFolder(),
                .aujourdhui = QDate(2025, 5, 1)};
    }
    QStringList colonne(const QString &sql, const QVariantList &valeurs = {})
    {
        QStringList out;
        for (const QVariantMap &r : db.rows(sql, valeurs))
            out << r.first().toString();
        return out;
    }
};

// One file of a format: its data lines, the lines refused and how often
// the log tells each (a line the Ekiden entries refuse for two reasons is
// told and counted twice), what the swept key's rows hold afterwards and
// the counts of the closing box (valid, invalid; none: the lines not
// refused, and the refusals).
struct Cas {
    QString nom;
    QStringList lignes;
    QMap<int, int> refusees;
    QStringList attendues;
    std::optional<std::pair<int, int>> comptes{};
};

// One format: the lines before its data, the rows its cases need, its
// import (every question answered Yes), the rows of the swept key, the
// texts by which its log tells a data line (by its number in the file and
// its rank among the data lines), whether its end shows the counts.
struct Format {
    QStringList entete;
    std::function<void(Banc &)> preparer;
    std::function<void(Banc &, const QString &)> importer;
    std::function<QStringList(Banc &)> stockees;
    std::function<QStringList(qint64 numero, qint64 rang, const QString &ligne)> dite;
    bool comptes = true;
    QList<Cas> cas;
};

// The reference files' log tells a line by its number.
QStringList diteReference(qint64 numero, qint64, const QString &)
{
    return {QStringLiteral("Erreur d'importation, ligne %1\r\n").arg(numero)};
}

// A value one character longer than its field.
QString tropLong(const char *table, const char *champ)
{
    return QString(schema::fieldSize(QString::fromLatin1(table), QString::fromLatin1(champ)) + 1, QChar(u'Z'));
}

QString ligne(const QStringList &cellules)
{
    return cellules.join(u'\t');
}

// The formats, by name.
enum class Fmt {
    Licencies,
    LicenciesMaj,
    Clubs,
    Niveaux,
    CriteresEquipe,
    CriteresQualif,
    Chrono,
    ListeDossards,
    Engagements,
    EngagementsEkiden,
    Resultats,
    ResultatsEkiden,
    Records,
    Epreuves,
    Qualifiables,
    Jury,
    Deo,
    Nationalites,
    TypesLicence,
    Autorisations,
    Ligues,
    Departements,
};

// Which formats an import kind reads. The switches name every kind: a kind
// added to its list fails the build here until it is swept, or named with
// the reason its file has no keyed line.
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"

std::optional<QList<Fmt>> formatsDe(TypeImportation type)
{
    using T = TypeImportation;
    switch (type) {
    case T::Licencies:
        return QList<Fmt>{Fmt::Licencies, Fmt::LicenciesMaj};
    case T::Clubs:
        return QList<Fmt>{Fmt::Clubs};
    case T::Niveaux:
        return QList<Fmt>{Fmt::Niveaux};
    case T::CriteresClassementEquipe:
        return QList<Fmt>{Fmt::CriteresEquipe};
    case T::CriteresQualif:
        return QList<Fmt>{Fmt::CriteresQualif};
    case T::Competition:
    case T::FusionCompetition:
        // A base file: its rows are copied by their keys, no line to refuse.
        return QList<Fmt>{};
    case T::FichierChrono:
        return QList<Fmt>{Fmt::Chrono};
    case T::ListeDossards:
        return QList<Fmt>{Fmt::ListeDossards};
    case T::ListeTemps:
        // Its times go to the race's rows in their order: no key.
        return QList<Fmt>{};
    case T::Engagements:
        return QList<Fmt>{Fmt::Engagements, Fmt::EngagementsEkiden};
    case T::ResultatsInd:
        return QList<Fmt>{Fmt::Resultats};
    case T::ResultatsEkiden:
        return QList<Fmt>{Fmt::ResultatsEkiden};
    case T::Records:
        return QList<Fmt>{Fmt::Records};
    case T::EpreuvesOfficielles:
        return QList<Fmt>{Fmt::Epreuves};
    case T::Qualifiables:
        // The performance archive is written by the program alone (its
        // round trip reads it back); the exchange text is the keyed file.
        return QList<Fmt>{Fmt::Qualifiables};
    case T::Jury:
        return QList<Fmt>{Fmt::Jury};
    }
    return std::nullopt;
}

std::optional<QList<Fmt>> formatsDe(reference_import::TypeImportation type)
{
    using T = reference_import::TypeImportation;
    switch (type) {
    case T::Licencies:
        return QList<Fmt>{Fmt::Licencies, Fmt::LicenciesMaj};
    case T::Clubs:
        return QList<Fmt>{Fmt::Clubs};
    case T::Niveaux:
        return QList<Fmt>{Fmt::Niveaux};
    case T::EpreuvesOfficielles:
        return QList<Fmt>{Fmt::Epreuves};
    case T::Records:
        return QList<Fmt>{Fmt::Records};
    case T::Deo:
        return QList<Fmt>{Fmt::Deo};
    case T::Nationalites:
        return QList<Fmt>{Fmt::Nationalites};
    case T::TypesLicence:
        return QList<Fmt>{Fmt::TypesLicence};
    case T::AutorisationsTypeLicence:
        return QList<Fmt>{Fmt::Autorisations};
    }
    return std::nullopt;
}

QList<Fmt> formatsDe(reference_import::TypeReferentiel type)
{
    using T = reference_import::TypeReferentiel;
    switch (type) {
    case T::Epreuves:
        return {Fmt::Epreuves};
    case T::TypesLicence:
        return {Fmt::TypesLicence};
    case T::AutorisationsTypeLicence:
        return {Fmt::Autorisations};
    case T::Niveaux:
        return {Fmt::Niveaux};
    case T::Ligues:
        return {Fmt::Ligues};
    case T::Departements:
        return {Fmt::Departements};
    case T::TableJeune:
    case T::TableHongroise:
    case T::EpreuvesCombinees:
        // Members the update does not import: a kind of the update's list
        // among them fails below, as having no format.
        return {};
    }
    return {};
}

#pragma GCC diagnostic pop

// Every value of a kind's byte that names a kind.
template <typename Type> QList<Type> valeurs()
{
    using Octet = std::underlying_type_t<Type>;
    static_assert(std::is_same_v<Octet, quint8>, "an import kind is a byte");
    QList<Type> out;
    for (int n = 0; n <= std::numeric_limits<Octet>::max(); ++n)
        if (formatsDe(Type(n)))
            out << Type(n);
    return out;
}

// The formats the program's lists of imports reach, each once.
QList<Fmt> formatsBalayes()
{
    QList<Fmt> out;
    const auto ajouter = [&out](const QList<Fmt> &formats) {
        for (const Fmt f : formats)
            if (!out.contains(f))
                out << f;
    };
    for (const TypeImportation t : valeurs<TypeImportation>())
        ajouter(*formatsDe(t));
    for (const reference_import::TypeImportation t : valeurs<reference_import::TypeImportation>())
        ajouter(*formatsDe(t));
    for (const int k : reference_import::GetListeReferentielsOfficiels())
        ajouter(formatsDe(reference_import::TypeReferentiel(k)));
    return out;
}

// The qualifiables window's import, without filter.
struct Qualifiables {
    explicit Qualifiables(Database &db)
        : echange(
              db, [] { return qualification::EtatQualifiables{}; }, [] { return qualification::OptionsCompletion{}; })
    {
    }
    qualification::EchangeQualifiables echange;
};

// The chronometer window, for its correction file.
struct Chrono : workspace::FenetreChrono {
    bool enDuree() const override { return false; }
    QString poste() const override { return {}; }
    QString dossierExport() const override { return {}; }
    void setDossierExport(const QString &) override {}
    void arreter() override {}
    void recharger() override {}
};

// A reference import that fails as a whole is no refused line: reported.
template <typename Import> void reference(Import import)
{
    try {
        import();
    } catch (const Error &e) {
        QFAIL(qPrintable(QStringLiteral("the import failed: ") + e.description()));
    }
}

// No relation: a licensee's club, licence type and nationality are taken as
// the file gives them.
Format licencies(bool miseAJour)
{
    const QStringList valide{"1234567", "LEFÈVRE", "élodie", "12/05/1990", "SE", "F", "075012", "2008", "01/09/2024",
                             "",        "",        "",       "FRA",        "",   "",  "",       "",     "",
                             "",        "",        "",       "",           "",   "O", "COMP"};
    QStringList date = valide, longue = valide;
    date[3] = "31/02/1990";
    longue[1] = tropLong("tLicencie", "nom");
    Format f;
    f.importer = [miseAJour](Banc &b, const QString &chemin) {
        reference([&] { reference_import::ImporterLicencies(b.db, b.ui, chemin, miseAJour, QString(), b.journal()); });
    };
    f.stockees = [](Banc &b) {
        return b.colonne("SELECT nolicence || ':' || nom || ':' || prenom || ':' || datenaissance FROM tLicencie "
                         "WHERE nolicence = '1234567'");
    };
    f.dite = diteReference;
    const QStringList attendue{"1234567:LEFÈVRE:Élodie:1990-05-12"};
    f.cas = {{"a bad date", {ligne(date), ligne(valide)}, {{0, 1}}, attendue},
             {"a name too long", {ligne(longue), ligne(valide)}, {{0, 1}}, attendue}};
    if (!miseAJour)
        f.cas << Cas{"given again after", {ligne(date), ligne(valide), ligne(valide)}, {{0, 1}, {2, 1}}, attendue};
    return f;
}

// No relation: a club's league is taken as the file gives it.
Format clubs()
{
    const QStringList valide{
        "075012", "as paris", "Athlétic Sport Élite", "IDF1", "IDF",   "c",     "",           "o", "20200131",
        "N",      "",         "1 rue haute",          "",     "75012", "PARIS", "0102030405", "",  "contact@club.fr"};
    QStringList date = valide, longue = valide;
    date[8] = "20200231";
    longue[1] = tropLong("tClub", "sigleclub");
    Format f;
    f.importer = [](Banc &b, const QString &chemin) {
        reference([&] { reference_import::ImporterClubs(b.db, b.ui, chemin, QString(), b.journal()); });
    };
    f.stockees = [](Banc &b) {
        return b.colonne("SELECT c.noclub || ':' || c.nomclub || ':' || i.ville FROM tClub c JOIN tClubInfo i ON "
                         "i.noclub = c.noclub WHERE c.noclub = '075012'");
    };
    f.dite = diteReference;
    const QStringList attendue{"075012:Athlétic Sport Élite:Paris"};
    f.cas = {{"a bad date", {ligne(date), ligne(valide)}, {{0, 1}}, attendue},
             {"an acronym too long", {ligne(longue), ligne(valide)}, {{0, 1}}, attendue},
             // A number given again is told for each of the club's two
             // tables, and counted once.
             {"given again after",
              {ligne(date), ligne(valide), ligne(valide)},
              {{0, 1}, {2, 2}},
              attendue,
              std::pair{1, 2}}};
    return f;
}

Format niveaux()
{
    QStringList points{"", "", "", ""}, grille{"296", "M", "SE", "E"};
    for (int i = 0; i < 24; ++i) {
        points << QString::number(100 - i);
        grille << QString::number(1000 + i * 10);
    }
    QStringList lettre = grille, pointsLettre = points;
    lettre[4] = "x";
    pointsLettre[6] = "x"; // N1
    Format f;
    f.entete = {"Niveaux"};
    // Every level has its points before the file is read.
    f.preparer = [](Banc &b) {
        b.db.exec("DELETE FROM tNiveauPoint");
        for (const QString &code : reference_import::codesNiveau())
            b.db.exec("INSERT INTO tNiveauPoint (niveau, point) VALUES (?, 1)", {code});
    };
    f.importer = [](Banc &b, const QString &chemin) {
        reference([&] { reference_import::ImporterNiveaux(b.db, b.ui, chemin, QString(), b.journal()); });
    };
    // The grid's row of the key, the level codes that have points and the
    // points of the first two, of the third and of the last. Categories
    // longer than their field fail the whole file: no refused line.
    f.stockees = [](Banc &b) {
        return b.colonne(
            "SELECT codeappel || ':' || sexe || ':' || categaut || ':' || ia FROM tNiveau2010 WHERE codeappel = '296' "
            "UNION ALL SELECT 'points:' || (SELECT COUNT(DISTINCT niveau) FROM tNiveauPoint) || ':' || "
            "group_concat(niveau || '=' || CAST(point AS INTEGER)) FROM (SELECT niveau, point FROM tNiveauPoint "
            "WHERE niveau IN ('IA', 'IB', 'N1', 'D8') ORDER BY niveau)");
    };
    const QString tousPoints = "points:24:D8=77,IA=100,IB=99,N1=98";
    f.dite = diteReference;
    f.cas = {
        {"a bad threshold", {ligne(points), ligne(lettre), ligne(grille)}, {{1, 1}}, {"296:M:SE:1000", tousPoints}},
        {"given again after",
         {ligne(points), ligne(lettre), ligne(grille), ligne(grille)},
         {{1, 1}, {3, 1}},
         {"296:M:SE:1000", tousPoints}},
        // The points line refused at N1: the points of the fields before
        // it are the file's, and every other level keeps the points it had
        // (none of them left without points).
        {"a refused points line loses no level's points",
         {ligne(pointsLettre), ligne(grille)},
         {{0, 1}},
         {"296:M:SE:1000", "points:24:D8=1,IA=100,IB=99,N1=1"}}};
    return f;
}

// A text is cut to its field: no value too long. No relation.
Format criteres(bool equipe)
{
    Format f;
    const QStringList colonnes =
        equipe ? QStringList{"categorie", "sexe", "notypecompet", "niveaucompet", "typecross", "nbathleteind"}
               : QStringList{"categorie", "sexe",          "notypecompet", "niveaucompet",
                             "typecross", "nbathleteqind", "perfmin",      "perfminn"};
    f.entete = {"Critères", ligne(colonnes)};
    f.importer = [equipe](Banc &b, const QString &chemin) {
        ImportCriteres importeur(equipe ? TableCriteres::ClassementEquipe : TableCriteres::ClassementQualif);
        b.texte(importeur, chemin);
    };
    f.dite = diteReference;
    if (equipe) {
        f.stockees = [](Banc &b) {
            return b.colonne("SELECT categorie || ':' || sexe || ':' || typecross || ':' || nbathleteind FROM "
                             "tClassementEquipe WHERE categorie = 'Se'");
        };
        const QString valide = "SE\tM\t1\tNational\tCC\t4";
        f.cas = {{"a cross type unknown", {"SE\tM\t1\tNational\tXC\t4", valide}, {{0, 1}}, {"Se:M:CC:4"}},
                 {"a count that is no number", {"SE\tM\t1\tNational\tCC\t2.5", valide}, {{0, 1}}, {"Se:M:CC:4"}},
                 {"given again after", {"SE\tM\t1\tNational\tXC\t4", valide, valide}, {{0, 1}, {2, 1}}, {"Se:M:CC:4"}}};
        return f;
    }
    f.stockees = [](Banc &b) {
        return b.colonne("SELECT categorie || ':' || typecross || ':' || nbathleteqind || ':' || perfmin || ':' || "
                         "perfminn FROM tClassementQualif WHERE categorie = 'Se'");
    };
    // The minimum's number is computed from its text, whatever the file
    // gives in its column.
    f.cas = {{"a cross type unknown, then a minimum number given wrong",
              {"SE\tM\t1\tNational\tXC\t4\t35'30''\t3530", "SE\tM\t1\tNational\tCC\t4\t35'30''\t2.5"},
              {{0, 1}},
              {"Se:CC:4:35'30'':3530"}},
             {"a count that is no number, then a minimum number below zero",
              {"SE\tM\t1\tNational\tCC\t2.5\t35'30''\t3530", "SE\tM\t1\tNational\tCC\t4\t35'30''\t-3"},
              {{0, 1}},
              {"Se:CC:4:35'30'':3530"}}};
    return f;
}

// A value longer than the import table's texts fails the whole file: no
// refused line.
Format chrono()
{
    Format f;
    f.entete = {"Chrono", "dossard\tperformancen\tcommentaire"};
    f.importer = [](Banc &b, const QString &chemin) {
        Chrono fenetre;
        b.ui.answerFile(chemin);
        workspace::ImporterFichierTemps(b.db, b.ui, b.dossiers(), fenetre);
    };
    f.stockees = [](Banc &b) { return b.colonne("SELECT dossard || ':' || performancen FROM tChrono"); };
    f.dite = [](qint64 numero, qint64, const QString &) {
        return QStringList{QStringLiteral("Erreur d'importation, ligne %1\r\n").arg(numero)};
    };
    f.cas = {{"a time past its minutes", {"12\t5960\tx", "12\t3201\tbon"}, {{0, 1}}, {"12:3201"}},
             {"a bib that is no number", {"1e3\t3201\tx", "12\t3201\tbon"}, {{0, 1}}, {"12:3201"}}};
    return f;
}

Format listeDossards()
{
    Format f;
    f.entete = {"Chrono", "dossard\tperformancen"};
    f.importer = [](Banc &b, const QString &chemin) {
        results::PageResultatsInd saisie(b.db, b.ui, b.base.course);
        struct Liste : TextImporter {
            explicit Liste(results::PageResultatsInd &s) : saisie(s) {}
            results::PageResultatsInd &saisie;
            ImportDossardsTemps lecture{true};
            results::PageResultatsInd::BilanListe bilan;
            bool verifierFichier(const QString &fichier, Interaction &ui, ImportLog *log) override
            {
                return lecture.verifierFichier(fichier, ui, log);
            }
            ResultatImporteur importer(ImportRun &run) override
            {
                const ResultatImporteur r = lecture.importer(run);
                bilan =
                    saisie.ImportDossard(lecture.lignes(), [&run](const MessageBox &box) { return run.demander(box); });
                return r;
            }
            void signaler(Interaction &) override { saisie.AfficherBilanListe(bilan); }
        } liste(saisie);
        b.texte(liste, chemin, {.rejetsNormaux = true});
    };
    f.stockees = [](Banc &b) {
        return b.colonne("SELECT e.dossard || ':' || r.place FROM tResultat r JOIN tEngagement_Individuel e ON "
                         "e.noengagement = r.noengagement WHERE r.nocourse = ? ORDER BY r.place",
                         {b.base.course});
    };
    f.dite = [](qint64 numero, qint64, const QString &) {
        return QStringList{QStringLiteral("Erreur d'importation, ligne %1\r\n").arg(numero)};
    };
    // A list's refused lines are an ordinary end: no counts.
    f.comptes = false;
    f.cas = {{"a time past its minutes", {"7\t5960", "7\t3201"}, {{0, 1}}, {"7:1"}}};
    return f;
}

const QString kEntetesEngagements = QStringLiteral("dossard\tnolicence\tnom\tprenom\tsexe\tanneenaissance\tnoclub\tnome"
                                                   "quipe\tindiceequipe\tnoclubequipe\tperfengagementn\t"
                                                   "commentaire");

// An entry's log line: its rank among the event's rows, or, refused by the
// reading, its number in the file.
QStringList diteEngagement(qint64 numero, qint64 rang, const QString &)
{
    return {QStringLiteral("Ligne: %1 ->").arg(rang), QStringLiteral("Erreur d'importation, ligne %1\r\n").arg(numero)};
}

Format engagements()
{
    Format f;
    f.entete = {"Engagés", kEntetesEngagements};
    f.importer = [](Banc &b, const QString &chemin) {
        events::ImportEngagements importeur(b.contexte(b.base.competition), b.base.epreuve);
        b.texte(importeur, chemin, {.partielGarde = true});
    };
    f.stockees = [](Banc &b) {
        return b.colonne("SELECT COALESCE(CAST(e.dossard AS TEXT), '-') || ':' || a.nom || ':' || "
                         "COALESCE(CAST(e.perfengagementn AS TEXT), '-') FROM tEngagement_Individuel e JOIN tAthlete "
                         "a ON a.noathlete = e.noathlete WHERE a.nom = 'MARTIN' ORDER BY e.noengagement");
    };
    f.dite = diteEngagement;
    const QString valide = "12\t\tMARTIN\tPaul\tM\t1990\t\t\t\t\t3100\t";
    const QString longue =
        "12\t\tMARTIN\tPaul\tM\t1990\t\t\t\t\t3100\t" + tropLong("tEngagement_Individuel", "commentaire");
    // A refused line takes no bib from the line after it.
    f.cas = {{"an entry time that is no number",
              {"12\t\tMARTIN\tPaul\tM\t1990\t\t\t\t\t5-\t", valide},
              {{0, 1}},
              {"12:MARTIN:3100"}},
             {"a comment too long", {longue, valide}, {{0, 1}}, {"12:MARTIN:3100"}},
             {"a sex neither M nor F",
              {"12\t\tMARTIN\tPaul\tX\t1990\t\t\t\t\t3100\t", valide},
              {{0, 1}},
              {"12:MARTIN:3100"}}};
    return f;
}

const QString kEntetesEkiden =
    QStringLiteral("nomequipe\tindiceequipe\tordreathlete\tdossard\tnolicence\tnom\tprenom\tsexe\tanneenaissance");

// The Ekiden entries' log tells a row by its values, each followed by a TAB.
QStringList diteParValeurs(qint64, qint64, const QString &texte)
{
    return {texte + QLatin1Char('\t')};
}

// A value longer than the import table's texts fails the whole file, a
// name is cut to its field: no value too long.
Format engagementsEkiden()
{
    Format f;
    f.entete = {"Engagés", kEntetesEkiden};
    f.importer = [](Banc &b, const QString &chemin) {
        ekiden::ImportEngagementsEkiden importeur(b.contexte(b.base.ekiden), b.base.epreuveEkiden);
        b.texte(importeur, chemin, {.partielGarde = true});
    };
    // Each team's legs, by position: bib and runner.
    f.stockees = [](Banc &b) {
        return b.colonne("SELECT q.nomequipe || ':' || r.ordreathlete || ':' || COALESCE(CAST(r.dossard AS TEXT), "
                         "'-') || ':' || a.nom FROM tCompositionRelais r JOIN tEngagementEkiden e ON e.noengagement "
                         "= r.noengagement JOIN tEquipe q ON q.noequipe = e.noequipe JOIN tAthlete a ON a.noathlete "
                         "= r.noathlete ORDER BY q.nomequipe, r.ordreathlete");
    };
    f.dite = diteParValeurs;
    // The team Deja is entered, its first leg wearing 11. A line naming it
    // again is refused twice (the team, the bib): counted twice, as the
    // legs written are the valid count.
    const QString deja = "Deja\t1\t1\t11\t\tNOMA\tAnne\tF\t1990";
    f.cas = {
        {"a team and a bib already entered, then the team's next leg",
         {deja, "Deja\t1\t2\t12\t\tNOMB\tBen\tM\t1991"},
         {{0, 2}},
         {"Deja:1:11:ANCIEN", "Deja:2:12:NOMB"},
         std::pair{1, 2}},
        {"a team line counts no leg",
         {deja, "Neuve\t1\t\t\t\t\t\t\t", "Neuve\t1\t1\t21\t\tNOMC\tClaire\tF\t1992"},
         {{0, 2}},
         {"Deja:1:11:ANCIEN", "Neuve:1:21:NOMC"},
         std::pair{1, 2}},
        {"a bib that is no number",
         {"Neuve\t1\t1\t2x\t\tNOMC\tClaire\tF\t1992", "Neuve\t1\t1\t21\t\tNOMC\tClaire\tF\t1992"},
         {{0, 1}},
         {"Deja:1:11:ANCIEN", "Neuve:1:21:NOMC"}},
        // A refused line takes no bib from another team's line after it.
        {"a sex neither M nor F, then another team's runner with that bib",
         {"Neuve\t1\t1\t21\t\tNOMC\tClaire\tX\t1992", "Autre\t1\t1\t21\t\tNOMD\tDan\tM\t1990"},
         {{0, 1}},
         {"Autre:1:21:NOMD", "Deja:1:11:ANCIEN"}},
        // A bib 0 is a bib: the program's own file of a leg wearing it.
        {"bib 0 written 0", {"Neuve\t1\t1\t0\t\tNOMC\tClaire\tF\t1992"}, {}, {"Deja:1:11:ANCIEN", "Neuve:1:0:NOMC"}}};
    return f;
}

const QString kEntetesResultats = QStringLiteral(
    "dossard\tnolicence\tnom\tprenom\tsexe\tanneenaissance\tnoclub\tnomequipe\tindiceequipe\tnoclubequipe\tplace\t"
    "performancen\tcommentaire");

Format resultats()
{
    Format f;
    f.entete = {"Résultats", kEntetesResultats};
    f.importer = [](Banc &b, const QString &chemin) {
        teams::RecalculCourseImportee recalcul(false);
        results::ImportResultatsInd importeur(b.contexte(b.base.competition),
                                              {.noCourse = b.base.course, .recalcul = &recalcul});
        b.texte(importeur, chemin, {.partielGarde = true});
    };
    // The race's results, and the event's entries: bib and runner.
    f.stockees = [](Banc &b) {
        return b.colonne("SELECT 'result ' || COALESCE(CAST(e.dossard AS TEXT), '-') || ':' || a.nom || ':' || "
                         "r.performancen FROM tResultat r JOIN tEngagement_Individuel e ON e.noengagement = "
                         "r.noengagement JOIN tAthlete a ON a.noathlete = e.noathlete WHERE r.nocourse = ? UNION ALL "
                         "SELECT 'entry ' || COALESCE(CAST(e.dossard AS TEXT), '-') || ':' || a.nom FROM "
                         "tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = e.noathlete WHERE "
                         "e.noepreuvecompetition = ? ORDER BY 1",
                         {b.base.course, b.base.epreuve});
    };
    f.dite = diteEngagement;
    const QString valide = "12\t\tMARTIN\tPaul\tM\t1990\t\t\t\t\t1\t3000\t";
    const QStringList martin{"entry 0:DUPONT", "entry 12:MARTIN", "result 12:MARTIN:3000"};
    // DUPONT's entry wears bib 0: a line with that bib, written "0" or
    // "00", is his finish.
    const QStringList dupont{"entry 0:DUPONT", "result 0:DUPONT:3000"};
    f.cas = {
        {"a time that is no number", {"12\t\tMARTIN\tPaul\tM\t1990\t\t\t\t\t1\t5-\t", valide}, {{0, 1}}, martin},
        {"a comment too long",
         {"12\t\tMARTIN\tPaul\tM\t1990\t\t\t\t\t1\t3000\t" + tropLong("tEngagement_Individuel", "commentaire"), valide},
         {{0, 1}},
         martin},
        {"bib 0 written 0", {"0\t\tDUPONT\tJean-pierre\tM\t1985\t\t\t\t\t1\t3000\t"}, {}, dupont},
        {"bib 0 written 00 after a refused line",
         {"0\t\tDUPONT\tJean-pierre\tM\t1985\t\t\t\t\t1\t5-\t",
          "00\t\tDUPONT\tJean-pierre\tM\t1985\t\t\t\t\t1\t3000\t"},
         {{0, 1}},
         dupont}};
    return f;
}

const QString kEntetesResultatsEkiden =
    QStringLiteral("nomequipe\tindiceequipe\tordreathlete\tnomcourse\tdistancecourse"
                   "\tdossard\tnom\tprenom\tsexe\tanneenaissance\tplace\t"
                   "performancen\tperformanceindn");

// As the Ekiden entries: no value too long.
Format resultatsEkiden()
{
    Format f;
    f.entete = {"Résultats", kEntetesResultatsEkiden};
    f.importer = [](Banc &b, const QString &chemin) {
        ekiden::EpreuveEkidenImport epreuve(b.contexte(b.base.ekiden), b.base.epreuveEkiden);
        ImportResultatsEkiden importeur(epreuve);
        b.texte(importeur, chemin, {.partielGarde = true});
    };
    f.stockees = [](Banc &b) {
        return b.colonne("SELECT q.nomequipe || ':' || r.ordreathlete || ':' || r.dossard || ':' || "
                         "COALESCE(CAST(s.performanceindn AS TEXT), '-') FROM tCompositionRelais r JOIN "
                         "tEngagementEkiden e ON e.noengagement = r.noengagement JOIN tEquipe q ON q.noequipe = "
                         "e.noequipe LEFT JOIN tResultat s ON s.nocompositionrelais = r.nocompositionrelais WHERE "
                         "q.nomequipe = 'Club A' ORDER BY r.ordreathlete");
    };
    // Refused by the reading, by its number; by the event, by its values.
    f.dite = [](qint64 numero, qint64, const QString &texte) {
        return QStringList{QStringLiteral("Erreur d'importation, ligne %1\r\n").arg(numero), texte + QLatin1Char('\t')};
    };
    const QString valide = "Club A\t1\t1\tLeg1\t5000\t31\tBON\tJean\tM\t1990\t1\t1510\t1510";
    f.cas = {{"a leg time past its minutes",
              {"Club A\t1\t1\tLeg1\t5000\t31\tBON\tJean\tM\t1990\t1\t1510\t1560", valide},
              {{0, 1}},
              {"Club A:1:31:1510"}},
             // A refused line takes no bib from another team's line after it.
             {"a sex neither M nor F, then another team's runner with that bib",
              {"Club B\t1\t1\tLeg1\t5000\t31\tAUTRE\tPaul\tX\t1990\t2\t1600\t1600", valide},
              {{0, 1}},
              {"Club A:1:31:1510"}},
             // A bib 0 is a bib: the program's own file of a leg wearing it.
             {"bib 0 written 0",
              {"Club A\t1\t1\tLeg1\t5000\t0\tBON\tJean\tM\t1990\t1\t1510\t1510"},
              {},
              {"Club A:1:0:1510"}}};
    return f;
}

// A text longer than its field fails the whole file; a record names its
// event by its call code, part of its key: no relation to refuse apart.
Format records()
{
    Format f;
    f.entete = {"Records"};
    f.preparer = [](Banc &b) {
        b.db.exec("DELETE FROM tEpreuve WHERE codeappel = '296'");
        b.db.exec("INSERT INTO tEpreuve (codeappel, nomepreuve, formatperf, ordretri, typerecord) VALUES ('296', "
                  "'10 km', 'xxhxx''xx''''', 'C', 'R')");
    };
    f.importer = [](Banc &b, const QString &chemin) {
        reference([&] { reference_import::ImporterRecords(b.db, b.ui, chemin, QString(), b.journal(), false); });
    };
    f.stockees = [](Banc &b) {
        return b.colonne("SELECT codeappel || ':' || categorie || ':' || sexe || ':' || performancen || ':' || nom "
                         "FROM tRecord WHERE codeappel = '296'");
    };
    f.dite = diteReference;
    const QString valide = "296\tSE\tM\tN\t\tE\t3054\tMartin\tPaul\tac paris\t12/06/2019";
    f.cas = {{"a date that is no date",
              {"296\tSE\tM\tN\t\tE\t3054\tMartin\tPaul\tac paris\t31/02/2019", valide},
              {{0, 1}},
              {"296:SE:M:3054:Martin"}},
             {"a performance below zero in a race of times",
              {"296\tSE\tM\tN\t\tE\t-3054\tMartin\tPaul\tac paris\t12/06/2019", valide},
              {{0, 1}},
              {"296:SE:M:3054:Martin"}}};
    return f;
}

// A text longer than its field fails the whole file.
Format epreuves()
{
    Format f;
    f.entete = {"Epreuves"};
    f.importer = [](Banc &b, const QString &chemin) {
        reference([&] { reference_import::ImporterEpreuves(b.db, b.ui, chemin, b.journal()); });
    };
    f.stockees = [](Banc &b) {
        return b.colonne("SELECT codeappel || ':' || nomepreuve || ':' || ordretri FROM tEpreuve WHERE codeappel = "
                         "'296'");
    };
    f.dite = diteReference;
    const QString valide = "296\t10 KM ROUTE\t10 KM\tRe\tSMSF\tc\tXXhXX'XX''\tE\t0\tN\t1\t\t10\tN\t\t10000\tR";
    f.cas = {{"an order that is neither C nor D",
              {"296\t10 KM ROUTE\t10 KM\tRe\tSMSF\tX\tXXhXX'XX''\tE\t0\tN\t1\t\t10\tN\t\t10000\tR", valide},
              {{0, 1}},
              {"296:10 Km Route:C"}},
             {"given again after",
              {"296\t10 KM ROUTE\t10 KM\tRe\tSMSF\tX\tXXhXX'XX''\tE\t0\tN\t1\t\t10\tN\t\t10000\tR", valide, valide},
              {{0, 1}, {2, 1}},
              {"296:10 Km Route:C"}}};
    return f;
}

const QString kEntetesQualifiables =
    QStringLiteral("nolicence\tnom\tprenom\tsexe\tanneenaissance\tcodeappel\tnomcourse\tplace\tperformancen\t"
                   "duree");

Format qualifiables()
{
    Format f;
    f.entete = {"Qualifiables", kEntetesQualifiables};
    f.importer = [](Banc &b, const QString &chemin) {
        Qualifiables q(b.db);
        b.ui.answerFile(chemin);
        workspace::ImporterQualifiables(b.db, b.ui, b.dossiers(), q.echange, FormatQualifiables::TexteEchange);
    };
    f.stockees = [](Banc &b) {
        return b.colonne("SELECT nolicence || ':' || nom || ':' || place || ':' || performancen FROM tQualifiable "
                         "WHERE nolicence = '234567'");
    };
    f.dite = [](qint64, qint64 rang, const QString &) {
        return QStringList{QStringLiteral("Ligne: %1 -> ").arg(rang)};
    };
    const QString valide = "234567\tDUPONT\tJean\tM\t1985\t296\t\t1\t3201\t";
    f.cas = {{"a place that is no number",
              {"234567\tDUPONT\tJean\tM\t1985\t296\t\tx\t3201\t", valide},
              {{0, 1}},
              {"234567:DUPONT:1:3201"}},
             {"a first name too long",
              {"234567\tDUPONT\t" + tropLong("tQualifiable", "prenom") + "\tM\t1985\t296\t\t1\t3201\t", valide},
              {{0, 1}},
              {"234567:DUPONT:1:3201"}}};
    return f;
}

Format jury()
{
    Format f;
    f.entete = {"Licence\tNom\tPrenom\tFonction\tDate jury", "nolicence\tnom\tprenom\tfonction\tdatejury"};
    f.importer = [](Banc &b, const QString &chemin) {
        b.ui.answerFile(chemin);
        jury::ImporterJury(b.db, b.ui, b.base.competition, false,
                           {.dossier = b.install.path(QStringLiteral("ImportExport")), .fichierLog = b.journal()});
    };
    // The officials of the valid line's function (a refused line's own row
    // is left aside).
    f.stockees = [](Banc &b) {
        return b.colonne("SELECT COALESCE(nolicence, '-') || ':' || COALESCE(nom, '-') || ':' || "
                         "COALESCE(datejury, '-') FROM tJury WHERE nocompetition = ? AND fonction = 'Juge'",
                         {b.base.competition});
    };
    f.dite = [](qint64 numero, qint64, const QString &) {
        return QStringList{QStringLiteral("Ligne n° %1\t").arg(numero)};
    };
    f.cas = {{"a day that is no date",
              {"900001\tJUGE\tAnne\tRefus\t31/02/2025", "900001\tJUGE\tAnne\tJuge\t15/03/2025"},
              {{0, 1}},
              {"900001:JUGE:2025-03-15"}},
             {"a name too long",
              {"900001\t" + tropLong("tJury", "nom") + "\tAnne\tRefus\t15/03/2025", "900001\tJUGE\tAnne\tJuge\t"},
              {{0, 1}},
              {"900001:JUGE:-"}},
             // An official without a name, his licence not among the
             // licensees: saved so by the window, read back so.
             {"a day that is no date, then the official without a name",
              {"900002\t\t\tRefus\t31/02/2025", "900002\t\t\tJuge\t"},
              {{0, 1}},
              {"900002:-:-"}}};
    return f;
}

Format deo()
{
    Format f;
    f.importer = [](Banc &b, const QString &chemin) {
        reference([&] { reference_import::ImporterDEO(b.db, b.ui, chemin, b.journal()); });
    };
    f.stockees = [](Banc &b) {
        return b.colonne("SELECT nolicence || ':' || libqualifreduit || ':' || libqualif FROM tDEO WHERE nolicence = "
                         "'123456'");
    };
    f.dite = diteReference;
    const QString valide = "123456\t\t\t\t\t\t\t\t\tJA\tJuge arbitre";
    f.cas = {{"a short label too long",
              {"123456\t\t\t\t\t\t\t\t\tJARBI\tJuge arbitre", valide},
              {{0, 1}},
              {"123456:JA:Juge arbitre"}},
             {"a label too long",
              {"123456\t\t\t\t\t\t\t\t\tJA\t" + tropLong("tDEO", "libqualif"), valide},
              {{0, 1}},
              {"123456:JA:Juge arbitre"}}};
    return f;
}

// A code given twice fails the whole file.
Format nationalites()
{
    Format f;
    f.importer = [](Banc &b, const QString &chemin) {
        reference([&] { reference_import::ImporterNationalites(b.db, b.ui, chemin, b.journal()); });
    };
    f.stockees = [](Banc &b) {
        return b.colonne("SELECT nationalite || ':' || libnationalite FROM tNationalite WHERE nationalite = 'Civ'");
    };
    f.dite = diteReference;
    f.cas = {{"a label too long",
              {"CIV\t" + tropLong("tNationalite", "libnationalite"), "CIV\tCôte d'Ivoire"},
              {{0, 1}},
              {"Civ:Côte D'ivoire"}}};
    return f;
}

Format typesLicence()
{
    Format f;
    f.entete = {"Type\tLibellé\tClé\tObsolète\tRemplacé par"};
    f.importer = [](Banc &b, const QString &chemin) {
        reference([&] { reference_import::ImporterTypesLicence(b.db, b.ui, chemin, QString(), b.journal()); });
    };
    f.stockees = [](Banc &b) {
        return b.colonne("SELECT valtypelicence || ':' || typelicence || ':' || libtypelicence FROM tTypeLicence "
                         "WHERE valtypelicence = 7");
    };
    f.dite = diteReference;
    const QString valide = "ESSAI\tEssai\t7\tN\t";
    f.cas = {{"an obsolete flag neither O nor N", {"ESSAI\tEssai\t7\tX\t", valide}, {{0, 1}}, {"7:ESSAI:Essai"}},
             {"a label too long", {"ESSAI\t" + QString(101, u'Z') + "\t7\tN\t", valide}, {{0, 1}}, {"7:ESSAI:Essai"}}};
    return f;
}

Format autorisations()
{
    Format f;
    f.entete = {"Clé\tType compétition\tAutorisé\tBloquant"};
    f.preparer = [](Banc &b) {
        b.db.exec("DELETE FROM tAutorisationLicence");
        b.db.exec("INSERT OR IGNORE INTO tTypeLicence (typelicence, valtypelicence) VALUES ('ESSAI', 7)");
    };
    f.importer = [](Banc &b, const QString &chemin) {
        reference(
            [&] { reference_import::ImporterAutorisationsTypeLicence(b.db, b.ui, chemin, QString(), b.journal()); });
    };
    f.stockees = [](Banc &b) {
        return b.colonne("SELECT valtypelicence || ':' || typecompetition || ':' || autoriser FROM "
                         "tAutorisationLicence WHERE valtypelicence = 7");
    };
    f.dite = diteReference;
    // An authorisation of a licence type the table lacks fails the whole
    // file: no refused line.
    f.cas = {{"a flag neither O nor N", {"7\t1\tX\tN", "7\t1\tO\tN"}, {{0, 1}}, {"7:1:-1"}},
             {"given again after", {"7\t1\tX\tN", "7\t1\tO\tN", "7\t1\tO\tN"}, {{0, 1}, {2, 1}}, {"7:1:-1"}}};
    return f;
}

// The leagues' and departments' log tells each error with its line.
QStringList diteLigue(qint64 numero, qint64, const QString &)
{
    return {QStringLiteral("Ligne %1 : ").arg(numero)};
}

Format ligues()
{
    Format f;
    f.preparer = [](Banc &b) {
        b.db.exec("DELETE FROM tDept");
        b.db.exec("DELETE FROM tLigue");
        b.db.exec("UPDATE tVersion SET valeur = -1");
    };
    f.importer = [](Banc &b, const QString &chemin) {
        reference([&] { reference_import::ImporterLigues(b.db, b.ui, chemin, b.journal()); });
    };
    f.stockees = [](Banc &b) {
        return b.colonne("SELECT noligue || ':' || nomligue FROM tLigue WHERE noligue = 'ARA'");
    };
    f.dite = diteLigue;
    // Its end tells the errors, not the counts.
    f.comptes = false;
    f.cas = {{"a name too long",
              {"ARA\t" + tropLong("tLigue", "nomligue") + "\t\t7", "ARA\tAuvergne-Rhône-Alpes\t"},
              {{0, 1}},
              {"ARA:Auvergne-Rhône-Alpes"}},
             {"a blank name", {"ARA\t \t\t7", "ARA\tAuvergne-Rhône-Alpes\t"}, {{0, 1}}, {"ARA:Auvergne-Rhône-Alpes"}},
             {"given again after",
              {"ARA\t \t\t7", "ARA\tAuvergne-Rhône-Alpes\t", "ARA\tAuvergne-Rhône-Alpes\t"},
              {{0, 1}, {2, 1}},
              {"ARA:Auvergne-Rhône-Alpes"}}};
    return f;
}

Format departements()
{
    Format f;
    f.preparer = [](Banc &b) {
        b.db.exec("DELETE FROM tDept");
        b.db.exec("INSERT OR IGNORE INTO tLigue (noligue, nomligue) VALUES ('ARA', 'Auvergne-Rhône-Alpes')");
        b.db.exec("UPDATE tVersion SET valeur = -1");
    };
    f.importer = [](Banc &b, const QString &chemin) {
        reference([&] { reference_import::ImporterDepartements(b.db, b.ui, chemin, b.journal()); });
    };
    f.stockees = [](Banc &b) {
        return b.colonne("SELECT nodept || ':' || nomdept || ':' || noligue FROM tDept WHERE nodept = '042'");
    };
    f.dite = diteLigue;
    f.comptes = false;
    f.cas = {{"a league unknown", {"042\tLoire\tZZZ\t3", "042\tLoire\tARA"}, {{0, 1}}, {"042:Loire:ARA"}},
             {"a name too long",
              {"042\t" + tropLong("tDept", "nomdept") + "\tARA\t3", "042\tLoire\tARA"},
              {{0, 1}},
              {"042:Loire:ARA"}},
             {"given again after",
              {"042\tLoire\tZZZ\t3", "042\tLoire\tARA", "042\tLoire\tARA"},
              {{0, 1}, {2, 1}},
              {"042:Loire:ARA"}}};
    return f;
}

QString nom(Fmt f)
{
    static const QMap<Fmt, QString> noms{{Fmt::Licencies, "licensees"},
                                         {Fmt::LicenciesMaj, "licensees, update"},
                                         {Fmt::Clubs, "clubs"},
                                         {Fmt::Niveaux, "levels"},
                                         {Fmt::CriteresEquipe, "team-ranking criteria"},
                                         {Fmt::CriteresQualif, "qualification criteria"},
                                         {Fmt::Chrono, "chronometer file"},
                                         {Fmt::ListeDossards, "bib list"},
                                         {Fmt::Engagements, "entries"},
                                         {Fmt::EngagementsEkiden, "Ekiden entries"},
                                         {Fmt::Resultats, "results"},
                                         {Fmt::ResultatsEkiden, "Ekiden results"},
                                         {Fmt::Records, "records"},
                                         {Fmt::Epreuves, "official events"},
                                         {Fmt::Qualifiables, "qualifiables"},
                                         {Fmt::Jury, "jury"},
                                         {Fmt::Deo, "officials' qualifications"},
                                         {Fmt::Nationalites, "nationalities"},
                                         {Fmt::TypesLicence, "licence types"},
                                         {Fmt::Autorisations, "licence-type authorisations"},
                                         {Fmt::Ligues, "leagues"},
                                         {Fmt::Departements, "departments"}};
    return noms.value(f);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"
Format format(Fmt f)
{
    switch (f) {
    case Fmt::Licencies:
        return licencies(false);
    case Fmt::LicenciesMaj:
        return licencies(true);
    case Fmt::Clubs:
        return clubs();
    case Fmt::Niveaux:
        return niveaux();
    case Fmt::CriteresEquipe:
        return criteres(true);
    case Fmt::CriteresQualif:
        return criteres(false);
    case Fmt::Chrono:
        return chrono();
    case Fmt::ListeDossards:
        return listeDossards();
    case Fmt::Engagements:
        return engagements();
    case Fmt::EngagementsEkiden:
        return engagementsEkiden();
    case Fmt::Resultats:
        return resultats();
    case Fmt::ResultatsEkiden:
        return resultatsEkiden();
    case Fmt::Records:
        return records();
    case Fmt::Epreuves:
        return epreuves();
    case Fmt::Qualifiables:
        return qualifiables();
    case Fmt::Jury:
        return jury();
    case Fmt::Deo:
        return deo();
    case Fmt::Nationalites:
        return nationalites();
    case Fmt::TypesLicence:
        return typesLicence();
    case Fmt::Autorisations:
        return autorisations();
    case Fmt::Ligues:
        return ligues();
    case Fmt::Departements:
        return departements();
    }
    return {};
}
#pragma GCC diagnostic pop

// The count of a closing box or final question.
std::optional<int> compte(const QStringList &boites, const QString &quoi)
{
    const QRegularExpression re(QStringLiteral("Nombre d'enreg\\. %1\\s*:\\s*(\\d+)").arg(quoi));
    std::optional<int> n;
    for (const QString &b : boites)
        if (const auto m = re.match(b); m.hasMatch())
            n = m.captured(1).toInt();
    return n;
}

} // namespace

Q_DECLARE_METATYPE(Fmt)

class TestKeyedImports : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void everyPackageReferenceIsSwept();
    void refusedLineThenSameKey_data();
    void refusedLineThenSameKey();
    void licenceInDigitGroups_data();
    void licenceInDigitGroups();

private:
    qp::test::DatabaseCopies m_copies;
    qp::test::TempInstall m_modele;
    QString m_base;
    Base m_numeros;
    std::unique_ptr<qp::test::TempInstall> m_install;
    Database m_db;
    Poste m_ui;
};

// The base every case copies: an individual competition whose event holds
// DUPONT's entry wearing bib 0, and an Ekiden whose team Deja is entered,
// its first leg wearing 11.
void TestKeyedImports::initTestCase()
{
    m_copies.create();
    m_base = m_modele.path(QStringLiteral("base.db"));
    QVERIFY(QFile::copy(m_copies.copy(), m_base));
    Database db;
    db.open(m_base);
    Base &n = m_numeros;
    n.competition = qint32(db.insert("INSERT INTO tCompetition (nomcompetition, notypecompet, debutcompetition, "
                                     "formatperf, categorievx) VALUES ('Cross', 1, '2025-03-15', 'xxhxx''xx''''', 0)"));
    n.epreuve = qint32(db.insert("INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, 'Cross')",
                                 {n.competition}));
    n.course = qint32(db.insert("INSERT INTO tCourse (noepreuvecompetitionind, nomcourse, distancecourse, ordreedit, "
                                "epreuveduree, controlecateg) VALUES (?, 'Seniors', 8000, 1, 0, 0)",
                                {n.epreuve}));
    const qint64 dupont = db.insert("INSERT INTO tAthlete (nocompetition, nom, prenom, sexe, anneenaissance, "
                                    "nationalite, pratiquant) VALUES (?, 'DUPONT', 'Jean-pierre', 'M', '1985', 'Fra', "
                                    "0)",
                                    {n.competition});
    db.exec("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, dossard, hc, invite, cotisationpaye, "
            "certifmedicalfourni, typeengagement) VALUES (?, ?, 0, 0, 0, 0, 0, 'E')",
            {n.epreuve, dupont});
    n.ekiden = qint32(db.insert("INSERT INTO tCompetition (nomcompetition, notypecompet, debutcompetition, "
                                "formatperf, categorievx) VALUES ('Ekiden', 2, '2025-04-01', 'xxhxx''xx''''', 0)"));
    n.epreuveEkiden = qint32(
        db.insert("INSERT INTO tEpreuveCompetitionEk (nocompetition, nomepreuve) VALUES (?, 'Relais')", {n.ekiden}));
    const qint64 equipe =
        db.insert("INSERT INTO tEquipe (nocompetition, nomequipe, indiceequipe) VALUES (?, 'Deja', 1)", {n.ekiden});
    const qint64 engagement = db.insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe) VALUES (?, ?)",
                                        {n.epreuveEkiden, equipe});
    const qint64 ancien = db.insert("INSERT INTO tAthlete (nocompetition, nom, prenom, sexe, anneenaissance, "
                                    "nationalite, pratiquant) VALUES (?, 'ANCIEN', 'Paul', 'M', '1980', 'Fra', 0)",
                                    {n.ekiden});
    db.exec("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, dossard) VALUES (?, ?, 1, 11)",
            {engagement, ancien});
    db.close();
}

void TestKeyedImports::init()
{
    m_install = std::make_unique<qp::test::TempInstall>();
    const QString copie = m_install->path(QStringLiteral("base/Vindar.db"));
    QDir().mkpath(m_install->baseFolder());
    QVERIFY(QFile::copy(m_base, copie));
    m_db.open(copie);
    m_ui = Poste();
}

void TestKeyedImports::cleanup()
{
    m_db.close();
}

// Each reference the package update imports has a format swept here.
void TestKeyedImports::everyPackageReferenceIsSwept()
{
    for (const int k : reference_import::GetListeReferentielsOfficiels())
        QVERIFY2(!formatsDe(reference_import::TypeReferentiel(k)).isEmpty(),
                 qPrintable(reference_import::nomMembre(k)));
}

void TestKeyedImports::refusedLineThenSameKey_data()
{
    QTest::addColumn<Fmt>("format");
    QTest::addColumn<int>("cas");
    for (const Fmt f : formatsBalayes()) {
        const Format fmt = format(f);
        for (qsizetype i = 0; i < fmt.cas.size(); ++i)
            QTest::addRow("%s: %s", qPrintable(nom(f)), qPrintable(fmt.cas.at(i).nom)) << f << int(i);
    }
}

// The refused line is told once with its line and counted; the valid line
// with the same key is stored and counted, whatever the line before it.
void TestKeyedImports::refusedLineThenSameKey()
{
    QFETCH(Fmt, format);
    QFETCH(int, cas);
    const Format fmt = ::format(format);
    const Cas &c = fmt.cas.at(cas);
    Banc b{m_db, m_ui, *m_install, m_numeros};
    if (fmt.preparer)
        fmt.preparer(b);
    const QString chemin = m_install->path(QStringLiteral("fichier.txt"));
    {
        QFile fichier(chemin);
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        QStringEncoder encodeur("windows-1252");
        fichier.write(encodeur((fmt.entete + c.lignes).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
    fmt.importer(b, chemin);
    if (QTest::currentTestFailed())
        return;

    const QString journal = b.texteJournal();
    const QStringList boites = m_ui.messageTexts();
    const QString vu = QStringLiteral("\nlog:\n%1\nboxes:\n%2").arg(journal, boites.join(u'\n'));
    const QStringList stockees = fmt.stockees(b);
    QVERIFY2(stockees == c.attendues, qPrintable(stockees.join(u'\n') + vu));

    // Each refused line told as often as it was refused; a valid one never.
    for (qsizetype i = 0; i < c.lignes.size(); ++i) {
        const qint64 numero = fmt.entete.size() + i + 1;
        qsizetype dite = 0;
        for (const QString &texte : fmt.dite(numero, i + 1, c.lignes.at(i)))
            dite += journal.count(texte);
        QVERIFY2(dite == c.refusees.value(int(i), 0),
                 qPrintable(QStringLiteral("line %1 told %2 times").arg(numero).arg(dite) + vu));
    }

    if (!fmt.comptes || c.refusees.isEmpty())
        return;
    int refus = 0;
    for (const int n : c.refusees)
        refus += n;
    const auto [valides, invalides] = c.comptes.value_or(std::pair{int(c.lignes.size() - c.refusees.size()), refus});
    QCOMPARE(compte(boites, QStringLiteral("valides")).value_or(-1), valides);
    QCOMPARE(compte(boites, QStringLiteral("invalides")).value_or(-1), invalides);
}

void TestKeyedImports::licenceInDigitGroups_data()
{
    QTest::addColumn<QString>("quoi");    // the import
    QTest::addColumn<QString>("licence"); // as the valid line writes it
    QTest::addColumn<bool>("utf8");       // the file in UTF-8, else Windows-1252
    const QString nbsp(QChar(0x00A0));
    for (const char *quoi : {"entries", "Ekiden entries", "results", "Ekiden results", "qualifiables", "Gmcap"}) {
        QTest::addRow("%s, spaces", quoi) << quoi << "1 234 567" << false;
        QTest::addRow("%s, no-break spaces", quoi) << quoi << "1" + nbsp + "234" + nbsp + "567" << false;
    }
    // A spreadsheet's narrow no-break space, which only Unicode writes.
    const QString etroit(QChar(0x202F));
    QTest::addRow("entries, narrow no-break spaces") << "entries"
                                                     << "1" + etroit + "234" + etroit + "567" << true;
}

// A licence a spreadsheet writes in digit groups ("1 234 567", with spaces
// or no-break spaces) is the licence 1234567, in every import the loader
// reads; a character the cleaning would drop still refuses its line, told
// once, and takes nothing from the valid line after it.
void TestKeyedImports::licenceInDigitGroups()
{
    QFETCH(QString, quoi);
    QFETCH(QString, licence);
    QFETCH(bool, utf8);
    Banc b{m_db, m_ui, *m_install, m_numeros};
    const QString refusee = QStringLiteral("1 234?567");
    QStringList entete;
    std::function<QString(const QString &)> ligne;
    std::function<void(Banc &, const QString &)> importer;
    QString requete; // the stored runners of the file, with their licence
    QVariantList valeurs;
    QString attendu; // the valid line's runner: its bib (or place) and licence
    if (quoi == "entries") {
        entete = format(Fmt::Engagements).entete;
        importer = format(Fmt::Engagements).importer;
        ligne = [](const QString &l) { return "12\t" + l + "\tMARTIN\tPaul\tM\t1990\t\t\t\t\t3100\t"; };
        requete = "SELECT e.dossard || ':' || a.nolicence FROM tEngagement_Individuel e JOIN tAthlete a ON "
                  "a.noathlete = e.noathlete WHERE a.nom = 'MARTIN'";
        attendu = "12:1234567";
    } else if (quoi == "Ekiden entries") {
        entete = format(Fmt::EngagementsEkiden).entete;
        importer = format(Fmt::EngagementsEkiden).importer;
        ligne = [](const QString &l) { return "Neuve\t1\t1\t21\t" + l + "\tNOMC\tClaire\tF\t1992"; };
        requete = "SELECT r.dossard || ':' || a.nolicence FROM tCompositionRelais r JOIN tAthlete a ON a.noathlete = "
                  "r.noathlete WHERE a.nom = 'NOMC'";
        attendu = "21:1234567";
    } else if (quoi == "results") {
        entete = format(Fmt::Resultats).entete;
        importer = format(Fmt::Resultats).importer;
        ligne = [](const QString &l) { return "12\t" + l + "\tMARTIN\tPaul\tM\t1990\t\t\t\t\t1\t3000\t"; };
        requete = "SELECT e.dossard || ':' || a.nolicence FROM tResultat r JOIN tEngagement_Individuel e ON "
                  "e.noengagement = r.noengagement JOIN tAthlete a ON a.noathlete = e.noathlete WHERE r.nocourse = ? "
                  "AND a.nom = 'MARTIN'";
        valeurs = {m_numeros.course};
        attendu = "12:1234567";
    } else if (quoi == "Ekiden results") {
        entete = {"Résultats", kEntetesResultatsEkiden + "\tnolicence"};
        importer = format(Fmt::ResultatsEkiden).importer;
        ligne = [](const QString &l) {
            return "Club A\t1\t1\tLeg1\t5000\t31\tBON\tJean\tM\t1990\t1\t1510\t1510\t" + l;
        };
        requete = "SELECT r.dossard || ':' || a.nolicence FROM tCompositionRelais r JOIN tAthlete a ON a.noathlete = "
                  "r.noathlete WHERE a.nom = 'BON'";
        attendu = "31:1234567";
    } else if (quoi == "qualifiables") {
        entete = format(Fmt::Qualifiables).entete;
        importer = format(Fmt::Qualifiables).importer;
        ligne = [](const QString &l) { return l + "\tDUPONT\tJean\tM\t1985\t296\t\t1\t3201\t"; };
        requete = "SELECT place || ':' || nolicence FROM tQualifiable WHERE nom = 'DUPONT'";
        attendu = "1:1234567";
    } else {
        // The outside timing program's file: its first line skipped, the
        // fields at their positions.
        entete = {"entete"};
        importer = [](Banc &banc, const QString &chemin) {
            teams::RecalculCourseImportee recalcul(false);
            results::ImportResultatsInd importeur(
                banc.contexte(banc.base.competition),
                {.noCourse = banc.base.course, .format = results::FormatResultats::Gmcap, .recalcul = &recalcul});
            banc.texte(importeur, chemin, {.partielGarde = true});
        };
        ligne = [](const QString &l) {
            QStringList champs(29);
            champs[0] = "MARTIN";
            champs[1] = "Paul";
            champs[7] = "M";
            champs[9] = l;
            champs[10] = "1990";
            champs[26] = "1805";
            champs[28] = "1";
            return champs.join(u'\t');
        };
        requete = "SELECT r.place || ':' || a.nolicence FROM tResultat r JOIN tEngagement_Individuel e ON "
                  "e.noengagement = r.noengagement JOIN tAthlete a ON a.noathlete = e.noathlete WHERE r.nocourse = ? "
                  "AND a.nom = 'MARTIN'";
        valeurs = {m_numeros.course};
        attendu = "1:1234567";
    }
    const QString chemin = m_install->path(QStringLiteral("fichier.txt"));
    {
        QFile fichier(chemin);
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        const QString texte = (entete + QStringList{ligne(refusee), ligne(licence)}).join(QStringLiteral("\r\n")) +
                              QStringLiteral("\r\n");
        QStringEncoder encodeur("windows-1252");
        fichier.write(utf8 ? QByteArray("\xEF\xBB\xBF") + texte.toUtf8() : QByteArray(encodeur(texte)));
    }
    importer(b, chemin);
    if (QTest::currentTestFailed())
        return;
    const QString journal = b.texteJournal();
    const QString vu = QStringLiteral("\nlog:\n%1\nboxes:\n%2").arg(journal, m_ui.messageTexts().join(u'\n'));
    const QStringList stockes = b.colonne(requete, valeurs);
    QVERIFY2(stockes == QStringList{attendu}, qPrintable(stockes.join(u'\n') + vu));
    QVERIFY2(journal.count(
                 QStringLiteral("« %1 » n'est pas un numéro de licence (colonne « nolicence »)").arg(refusee)) == 1,
             qPrintable(vu));
    QVERIFY2(!journal.contains("« " + licence + " »"), qPrintable(vu));
}

QTEST_GUILESS_MAIN(TestKeyedImports)
#include "tst_keyedimports.moc"
