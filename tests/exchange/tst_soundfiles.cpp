// The race-day files as a secretary's tools write them: one seed file per
// format, and the same file in every shape a sound file takes (line ends, a
// trailing TAB, an empty last column left out, leading zeros and spaces
// around the values, Windows-1252 accents, UTF-8 with and without its mark,
// UTF-16 in either byte order, no final line end, a blank line at the end),
// each imported whole with the seed's values; the program's own export of
// each format read back whole. Beside it the hostile table: a line with
// fields past the header's, a byte no encoding reads, a UTF-8 mark pasted
// inside, a key given twice, and a UTF-16 file that lost a byte.

#include "ImportFixture.h"
#include "QualifiablesOwner.h"

#include "exchange/ChronoFile.h"
#include "exchange/CriteriaImport.h"
#include "exchange/EkidenExchange.h"
#include "exchange/Qualifiables.h"
#include "exchange/TextExport.h"
#include "jury/FichierJury.h"
#include "model/ekiden/ImportEkiden.h"
#include "model/events/EntryImport.h"
#include "model/results/ResultImport.h"
#include "platform/TextFile.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/HostileLine.h"

#include <QStringEncoder>
#include <QTest>

#include <functional>

using namespace qp;
using namespace qp::exchange;

namespace
{

// fichier() applies the differences of text (separators, padding, line ends) and encoder() those
// of bytes. A shape that encoder() does not name is written in Windows-1252, so a new value needs
// a branch in one or both, and a row in soundFile_data() before any test runs it.
enum class Forme {
    CrLf,
    Lf,
    // The TAB closes the record lines but not the header lines, so a record has one cell more than
    // the header names. FeuilleWindowsTabFinal puts the TAB on the headers as well.
    TabFinal,
    // Takes off the whole run of empty cells at the end of a record, not just one. The second
    // entries record ends with three of them and is written with 7 cells out of 10.
    DerniereColonneVideOmise,
    // Touches the columns listed in Format::nombres and no others. Licence and club numbers are
    // left out of those lists because a leading zero is part of their value.
    ZerosDevant,
    EspacesAutour,
    Utf8AvecMarque,
    Utf8SansMarque,
    Utf16LE,
    Utf16BE,
    SansFinDeLigne,
    // The last line is a space, a TAB and a space: blank to the eye, yet neither empty nor without
    // a separator.
    LigneBlancheALaFin,
    // As a spreadsheet saves its tab-separated text: its rows, CR LF, and
    // an empty row of the sheet after them (a line of TABs alone), in
    // UTF-8 with its mark ("CSV UTF-8") or UTF-16 LE with its mark
    // ("Texte Unicode"); or in Windows-1252 with a TAB closing every line,
    // the header lines too, and no line end after the last.
    FeuilleUtf8,
    FeuilleUtf16,
    FeuilleWindowsTabFinal,
};

// The competitions a test imports into.
struct Base {
    // These keys belong to the database that is open when preparerBase() runs, so they have to be
    // renewed each time the fixture opens another one.
    qint32 noCompetition = 0;
    qint32 noEpreuve = 0;
    qint32 noCourse = 0;
    qint32 noEkiden = 0;
    qint32 noCompetitionEkiden = 0;
    // What a bib or time list read (it stores nothing itself).
    QStringList lues;
};

// Builds an individual competition with one event and one race, and a separate ekiden competition
// with its event. The order is fixed by the keys: each insert returns the number that the next one
// down the chain stores as its parent.
Base preparerBase(Database &db)
{
    Base b;
    // A doubled quote inside an SQL literal stands for one quote, so the format stored here is
    // xxhxx'xx''.
    b.noCompetition = static_cast<qint32>(db.insert("INSERT INTO tCompetition (nomcompetition, notypecompet, "
                                                    "debutcompetition, formatperf) VALUES ('Cross', 1, "
                                                    "'2025-03-15', 'xxhxx''xx''''')"));
    b.noEpreuve = static_cast<qint32>(db.insert(
        "INSERT INTO tEpreuveCompetitionInd (nocompetition, nomepreuve) VALUES (?, 'Cross court')", {b.noCompetition}));
    b.noCourse = static_cast<qint32>(db.insert("INSERT INTO tCourse (noepreuvecompetitionind, nomcourse, "
                                               "distancecourse, ordreedit, epreuveduree, controlecateg) VALUES "
                                               "(?, 'Seniors', 8000, 1, 0, 0)",
                                               {b.noEpreuve}));
    b.noCompetitionEkiden = static_cast<qint32>(db.insert("INSERT INTO tCompetition (nomcompetition, notypecompet, "
                                                          "debutcompetition, formatperf) VALUES ('Ekiden', 2, "
                                                          "'2025-04-01', 'xxhxx''xx''''')"));
    b.noEkiden = static_cast<qint32>(db.insert(
        "INSERT INTO tEpreuveCompetitionEk (nocompetition, nomepreuve) VALUES (?, 'Relais')", {b.noCompetitionEkiden}));
    return b;
}

using importtest::Fixture;

// Gives the first value of each row as text. A QVariantMap is sorted by column name, so a query
// passed here should select a single column; with two, the alphabet would choose between them.
// Several columns are therefore joined with || or stacked with UNION ALL, and a NULL comes out as
// an empty string.
QStringList colonne(Fixture &f, const QString &sql, const QVariantList &valeurs = {})
{
    QStringList out;
    for (const QVariantMap &r : f.db.rows(sql, valeurs))
        out << r.first().toString();
    return out;
}

// One format: its seed file, its import and what it stores.
struct Format {
    // Line 2 (line 1 is the labels); for the outside timing program's
    // results, whose columns go by position, the names of line 1.
    QString colonnes;
    // When set, fichier() writes a single header line instead of two, and hostileLine() counts the
    // lines of the file accordingly.
    bool parPosition = false;
    // An empty cell stands for a value not given: fichier() neither pads it nor puts zeros before
    // it, and zeroTime() does not replace it.
    QList<QStringList> lignes; // the records, cell by cell
    QList<int> nombres{};      // whole-number columns
    // Its key's columns: a second line with them is refused (none: the
    // format has no key).
    QList<int> cles{};
    // Its time columns, and the query of the stored times (none: a list's
    // lines, which store nothing).
    QList<int> temps{};
    // Gives one time per row, in one column. When it is empty, zeroTime() looks for the times in
    // Base::lues instead.
    QString tempsStockes{};
    // Whether a line whose time is 0 is refused and told (a time list's, a
    // capture's), or taken without that time.
    bool zeroRefuse = false;
    // Runs the import, the user answering Yes to every question.
    std::function<IssueImport(Fixture &, Base &, const QString &)> importer;
    // What the base holds of the format, one text per row.
    std::function<QStringList(Fixture &, Base &)> stockees;
    // In the order the format's query sorts them, or in file order for the two lists, since the
    // tests compare position by position.
    QStringList attendues;
    // Writes the program's own export of what the seed stored (none: the
    // program exports no such file).
    std::function<void(Fixture &, Base &, const QString &)> exporter{};
};

// The answers have to be queued before the run, because the importer asks its questions while it
// works. Four are queued whatever the format; an import that asked a fifth would need more here.
IssueImport lancer(Fixture &f, TextImporter &importer, const QString &chemin, OptionsImport options = {})
{
    for (int i = 0; i < 4; ++i)
        f.ui.answer(Answer::Yes);
    return f.run(importer, chemin, nullptr, options);
}

// The import of a criteria file, which replaces the whole table.
std::function<IssueImport(Fixture &, Base &, const QString &)> importCriteres(TableCriteres table)
{
    // The table is captured by value, since the function returned outlives this call. A new
    // importer is built for each run, so nothing carries over from one import to the next.
    return [table](Fixture &f, Base &, const QString &p) {
        ImportCriteres importer(table);
        return lancer(f, importer, p);
    };
}

const QMap<QString, Format> &formats()
{
    // Built once, on the first call, and shared by the tests from then on, so a test that wants to
    // alter a format works on a copy. The map's keys serve both as the names of the test rows and
    // as the value the tests look the format up by.
    static const QMap<QString, Format> tous = [] {
        QMap<QString, Format> m;
        // The two events of the seed are not the one preparerBase() stores, so the import has to
        // create them. The expected texts show the stored form: athletes and teams lose their
        // accents and "AC Évry" becomes "Ac Evry", while event names keep theirs. Rows come in
        // numeric order of bib (1, 5, 12), not in file order.
        m["entries"] = Format{
            .colonnes = "nomepreuve\tdossard\tnolicence\tnom\tprenom\tsexe\tanneenaissance\tnomequipe\tindiceequipe\t"
                        "noclub",
            .lignes = {{"Cross été", "1", "", "LEFÈVRE", "Élodie", "F", "1990", "AC Évry", "1", ""},
                       {"Cross été", "12", "", "N'DIAYE", "Jean-Noël", "M", "2004", "", "", ""},
                       {"Cross long", "5", "", "MÜLLER", "Anaïs", "F", "1985", "US Créteil", "", ""}},
            .nombres = {1, 8},
            .cles = {0, 1},
            .importer =
                [](Fixture &f, Base &b, const QString &p) {
                    events::ImportEngagements importer(importtest::context(f.db, f.ui, b.noCompetition), std::nullopt);
                    return lancer(f, importer, p);
                },
            .stockees =
                [](Fixture &f, Base &b) {
                    // In SQL a NULL joined with || makes the whole text NULL, hence the COALESCE
                    // around the columns that may be empty. The LEFT JOIN keeps the runner who has
                    // no team; a plain join would drop that row.
                    return colonne(f,
                                   "SELECT p.nomepreuve || ':' || COALESCE(e.dossard, '') || ':' || a.nom || ':' || "
                                   "a.prenom || ':' || a.sexe || ':' || a.anneenaissance || ':' || "
                                   "COALESCE(q.nomequipe, '') || ':' || COALESCE(q.indiceequipe, '') FROM "
                                   "tEngagement_Individuel e JOIN tEpreuveCompetitionInd p ON p.noepreuvecompetition "
                                   "= e.noepreuvecompetition JOIN tAthlete a ON a.noathlete = e.noathlete LEFT JOIN "
                                   "tEquipe q ON q.noequipe = e.noequipe WHERE p.nocompetition = ? ORDER BY "
                                   "e.dossard",
                                   {b.noCompetition});
                },
            .attendues = {"Cross été:1:LEFEVRE:Elodie:F:1990:Ac Evry:1",
                          "Cross long:5:MULLER:Anais:F:1985:Us Creteil:", "Cross été:12:N'DIAYE:Jean-Noel:M:2004::"},
            .exporter =
                [](Fixture &f, Base &b, const QString &p) {
                    ExportIndividuel source(f.db, {.noCompetition = b.noCompetition});
                    // Queued before the export starts, since the question comes during it. The bib
                    // is part of the expected texts, so a file without bibs could not read back
                    // equal.
                    f.ui.answer(Answer::Yes); // with the bibs
                    ExporterTexte(f.ui, {.fichier = p, .type = TypeExportation::Engages}, source);
                }};
        // Times are digits run together, not a number of seconds: 3054 is 30'54'' and 10512 is
        // 1h05'12''. The real time is filled on the first record alone, which lets the tests see
        // that an empty one stays empty.
        m["results"] = Format{
            .colonnes = "dossard\tnolicence\tnom\tprenom\tsexe\tplace\tperformancen\tnomequipe\tindiceequipe\t"
                        "noclub\ttpsreel",
            .lignes = {{"1", "", "LEFÈVRE", "Élodie", "F", "1", "3054", "", "", "", "3050"},
                       {"12", "", "N'DIAYE", "Jean-Noël", "M", "2", "3112", "", "", "", ""},
                       {"5", "", "MÜLLER", "Anaïs", "F", "3", "10512", "", "", "", ""}},
            .nombres = {0, 5, 6, 10},
            .cles = {0},
            .temps = {6, 10},
            .tempsStockes = "SELECT performancen FROM tResultat UNION ALL SELECT tpsreel FROM tResultat",
            .importer =
                [](Fixture &f, Base &b, const QString &p) {
                    // The results go to the race made by preparerBase(), which is why the file
                    // carries no event or race column.
                    results::ImportResultatsInd importer(importtest::context(f.db, f.ui, b.noCompetition),
                                                         {.noCourse = b.noCourse});
                    return lancer(f, importer, p);
                },
            .stockees =
                [](Fixture &f, Base &b) {
                    // Both forms of the time are read, the digits and the formatted text, so that
                    // a right number with a wrong text is noticed: 3112 must come with 31'12''.
                    return colonne(f,
                                   "SELECT e.dossard || ':' || a.nom || ':' || a.prenom || ':' || r.place || ':' || "
                                   "r.performancen || ':' || r.performance || ':' || COALESCE(r.tpsreel, '') FROM "
                                   "tResultat r JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement JOIN "
                                   "tAthlete a ON a.noathlete = e.noathlete WHERE r.nocourse = ? ORDER BY r.place",
                                   {b.noCourse});
                },
            .attendues = {"1:LEFEVRE:Elodie:1:3054:30'54'':3050",
                          "12:N'DIAYE:Jean-Noel:2:3112:31'12'':", "5:MULLER:Anais:3:10512:1h05'12'':"},
            .exporter =
                [](Fixture &f, Base &b, const QString &p) {
                    ExportIndividuel source(f.db, {.noCompetition = b.noCompetition, .noCourse = b.noCourse});
                    ExporterTexte(f.ui, {.fichier = p, .type = TypeExportation::Resultats}, source);
                }};
        // The second leg shows how the times relate: 3100 at the relay less 1500 for the first leg
        // makes 1600 for the runner alone. The team's place and total stand on the first line of
        // each team and are left empty on the next.
        m["Ekiden results"] = Format{
            .colonnes = "nomequipe\tordreathlete\tnomcourse\tdistancecourse\tdossard\tnom\tprenom\tplace\t"
                        "performancen\tperformanceindn\tplaceekiden\tperformancecumuln",
            .lignes = {{"Club Évry", "1", "Relais été", "5000", "11", "LEFÈVRE", "Élodie", "1", "1500", "1500", "1",
                        "3100"},
                       {"Club Évry", "2", "Relais 2", "5000", "12", "N'DIAYE", "Jean", "1", "3100", "1600", "", ""},
                       {"Club Créteil", "1", "Relais été", "5000", "21", "MÜLLER", "Anaïs", "2", "1700", "1700", "2",
                        "3500"}},
            .nombres = {1, 3, 4, 7, 8, 9, 10, 11},
            .cles = {4},
            .temps = {8, 9, 11},
            .tempsStockes = "SELECT performancen FROM tResultat UNION ALL SELECT performanceindn FROM tResultat "
                            "UNION ALL SELECT performancecumuln FROM tEngagementEkiden",
            .importer =
                [](Fixture &f, Base &b, const QString &p) {
                    // Declared before the importer that is built on it, so it is still alive for
                    // the whole run. The date repeats the start that preparerBase() gives the
                    // ekiden competition.
                    ekiden::EpreuveEkidenImport epreuve(
                        importtest::context(f.db, f.ui, b.noCompetitionEkiden, QDate(2025, 4, 1)), b.noEkiden);
                    ImportResultatsEkiden importer(epreuve);
                    return lancer(f, importer, p);
                },
            .stockees =
                [](Fixture &f, Base &b) {
                    // Reads the runner's own time and not the time at the relay, so the second leg
                    // must give 1600; 3100 here would mean the two columns had been mixed up.
                    return colonne(f,
                                   "SELECT c.ordreedit || ':' || c.nomcourse || ':' || cr.dossard || ':' || a.nom || "
                                   "':' || r.place || ':' || r.performanceindn FROM tResultat r JOIN tCourse c ON "
                                   "c.nocourse = r.nocourse JOIN tCompositionRelais cr ON cr.nocompositionrelais = "
                                   "r.nocompositionrelais JOIN tAthlete a ON a.noathlete = cr.noathlete WHERE "
                                   "c.noepreuvecompetitionek = ? ORDER BY cr.dossard",
                                   {b.noEkiden});
                },
            .attendues = {"1:Relais été:11:LEFEVRE:1:1500", "2:Relais 2:12:N'DIAYE:1:1600",
                          "1:Relais été:21:MULLER:2:1700"}};
        // The same teams and bibs as in the results above, but imported alone. The last record has
        // no birth year, and its expected text ends with an empty field rather than with a 0.
        m["Ekiden entries"] = Format{
            .colonnes = "nomequipe\tordreathlete\tdossard\tnom\tprenom\tsexe\tanneenaissance",
            .lignes = {{"Club Évry", "1", "11", "LEFÈVRE", "Élodie", "F", "1990"},
                       {"Club Évry", "2", "12", "N'DIAYE", "Jean", "M", "2004"},
                       {"Club Créteil", "1", "21", "MÜLLER", "Anaïs", "F", ""}},
            .nombres = {1, 2},
            .cles = {2},
            .importer =
                [](Fixture &f, Base &b, const QString &p) {
                    ekiden::ImportEngagementsEkiden importer(
                        importtest::context(f.db, f.ui, b.noCompetitionEkiden, QDate(2025, 4, 1)), b.noEkiden);
                    return lancer(f, importer, p);
                },
            .stockees =
                [](Fixture &f, Base &b) {
                    return colonne(f,
                                   "SELECT q.nomequipe || ':' || cr.ordreathlete || ':' || cr.dossard || ':' || "
                                   "a.nom || ':' || a.prenom || ':' || COALESCE(a.anneenaissance, '') FROM "
                                   "tCompositionRelais cr JOIN tEngagementEkiden e ON e.noengagement = "
                                   "cr.noengagement JOIN tEquipe q ON q.noequipe = e.noequipe JOIN tAthlete a ON "
                                   "a.noathlete = cr.noathlete WHERE e.noepreuvecompetition = ? ORDER BY cr.dossard",
                                   {b.noEkiden});
                },
            .attendues = {"Club Evry:1:11:LEFEVRE:Elodie:1990", "Club Evry:2:12:N'DIAYE:Jean:2004",
                          "Club Creteil:1:21:MULLER:Anais:"}};
        // The lists store nothing, so what they hold is what their importer left in the Base. The
        // Base is received at the call and not captured, which matters because init() replaces it
        // between tests.
        const auto lignesLues = [](Fixture &, Base &b) { return b.lues; };
        // The bibs 7, 12, 5 are out of order on purpose of the check: no query sorts them, so the
        // expected lines also prove that the order of the file is kept.
        m["bib list"] = Format{.colonnes = "dossard\tperformancen\tcommentaire",
                               .lignes = {{"7", "3100", "Préfet"}, {"12", "3200", ""}, {"5", "3300", "arrivée"}},
                               .nombres = {0, 1},
                               .temps = {1},
                               .importer =
                                   [](Fixture &f, Base &b, const QString &p) {
                                       ImportDossardsTemps lecture(true);
                                       const IssueImport issue = lancer(f, lecture, p, {.rejetsNormaux = true});
                                       // The reader is gone when this function returns, so its
                                       // lines are copied out as text. They are appended: a second
                                       // import into the same Base would add to the first, and
                                       // exportReadBack() and init() start from a new Base.
                                       for (const LigneDossardTemps &l : lecture.lignes())
                                           b.lues << QStringLiteral("%1:%2:%3")
                                                         .arg(l.dossard.toString(), l.performancen.toString(),
                                                              l.commentaire.toString());
                                       return issue;
                                   },
                               .stockees = lignesLues,
                               .attendues = {"7:3100:Préfet", "12:3200:", "5:3300:arrivée"}};
        // Two of the three records have no bib, which is sound in this format: ":1000" is a time
        // whose runner is not yet known.
        m["time list"] = Format{.colonnes = "dossard\tperformancen",
                                .lignes = {{"", "1000"}, {"3", "2000"}, {"", "3000"}},
                                .nombres = {0, 1},
                                .temps = {1},
                                .zeroRefuse = true,
                                .importer =
                                    [](Fixture &f, Base &b, const QString &p) {
                                        ImportDossardsTemps lecture(false);
                                        const IssueImport issue = lancer(f, lecture, p, {.rejetsNormaux = true});
                                        // A refused line holds its place in the sequence, without time.
                                        for (const LigneDossardTemps &l : lecture.sequence())
                                            if (!l.refusee)
                                                b.lues << QStringLiteral("%1:%2").arg(l.dossard.toString(),
                                                                                      l.performancen.toString());
                                        return issue;
                                    },
                                .stockees = lignesLues,
                                .attendues = {":1000", "3:2000", ":3000"}};
        // Lines are expected in order of bib (5, 7, 12). The last record has neither lap number
        // nor lap type, and both must come back empty instead of 0. The stored rows hang on no
        // competition, so the Base is not used.
        m["chronometer file"] = Format{
            .colonnes = "dossard\tperformancen\tcommentaire\tnotour\ttypetour",
            .lignes = {{"7", "3100", "Préfet", "1", "1"},
                       {"12", "3200", "", "2", "1"},
                       {"5", "3300", "arrivée", "", ""}},
            .nombres = {0, 1, 3, 4},
            .temps = {1},
            .tempsStockes = "SELECT performancen FROM tChrono",
            .zeroRefuse = true,
            .importer =
                [](Fixture &f, Base &, const QString &p) {
                    ImportFichierChrono importer(true);
                    return lancer(f, importer, p);
                },
            .stockees =
                [](Fixture &f, Base &) {
                    return colonne(f, "SELECT dossard || ':' || performancen || ':' || COALESCE(commentaire, '') || "
                                      "':' || COALESCE(notour, '') || ':' || COALESCE(typetour, '') FROM tChrono "
                                      "ORDER BY dossard");
                },
            .attendues = {"5:3300:arrivée::", "7:3100:Préfet:1:1", "12:3200::2:1"},
            .exporter = [](Fixture &f, Base &, const QString &p) { ExporterChrono(f.db, f.ui, p, true, QString()); }};
        // The key takes five columns: the first two records differ by sex alone and are both kept.
        // Columns 2 and 5 hold digits but are not listed among the whole numbers, so no zeros are
        // put before them. Categories change case when stored, SE to Se and SEVE to Seve.
        m["team criteria"] = Format{
            .colonnes = "categorie\tsexe\tnotypecompet\tniveaucompet\ttypecross\tcodeappel\tnbathleteind\t"
                        "nbathleteeq\tcategorieaut",
            .lignes = {{"SE", "M", "1", "Départemental", "CC", "296", "4", "6", "SEVE"},
                       {"SE", "F", "1", "Départemental", "CC", "296", "3", "4", ""},
                       {"CA", "M", "2", "Régional", "CL", "297", "2", "3", ""}},
            .nombres = {6, 7},
            .cles = {0, 1, 2, 3, 4},
            .importer = importCriteres(TableCriteres::ClassementEquipe),
            .stockees =
                [](Fixture &f, Base &) {
                    return colonne(f, "SELECT categorie || ':' || sexe || ':' || notypecompet || ':' || niveaucompet "
                                      "|| ':' || typecross || ':' || codeappel || ':' || nbathleteind || ':' || "
                                      "nbathleteeq || ':' || COALESCE(categorieaut, '') FROM tClassementEquipe "
                                      "ORDER BY niveaucompet, sexe");
                },
            .attendues = {"Se:F:1:Départemental:CC:296:3:4:", "Se:M:1:Départemental:CC:296:4:6:Seve",
                          "Ca:M:2:Régional:CL:297:2:3:"}};
        // The minimum performance comes as text, 35'30'', and is stored a second time as digits,
        // 3530; when it is empty the digits are 99999999. The unit comes as a code and is stored
        // as a word or sign: 1 gives % and 0 gives Premier(s). It is not listed among the whole
        // numbers, so it takes no leading zeros.
        m["qualification criteria"] = Format{
            .colonnes = "notypecompet\tcodeappel\tcategorie\tsexe\tniveaucompet\ttypecross\tcodecommun\t"
                        "nbathleteqind\tperfmin\tnbqeq\tconditionq\tuniteconditionq",
            .lignes = {{"1", "296", "SE", "M", "Départemental", "CC", "1", "10", "35'30''", "2", "20", "1"},
                       {"1", "296", "SE", "F", "Départemental", "CC", "1", "8", "", "1", "15", "0"},
                       {"2", "297", "CA", "", "Régional", "CL", "2", "5", "", "", "3", "0"}},
            .nombres = {6, 7, 9, 10},
            .importer = importCriteres(TableCriteres::ClassementQualif),
            .stockees =
                [](Fixture &f, Base &) {
                    return colonne(f, "SELECT notypecompet || ':' || codeappel || ':' || categorie || ':' || "
                                      "COALESCE(sexe, '') || ':' || niveaucompet || ':' || typecross || ':' || "
                                      "codecommun || ':' || nbathleteqind || ':' || COALESCE(perfmin, '') || ':' || "
                                      "perfminn || ':' || COALESCE(nbqeq, '') || ':' || conditionq || ':' || "
                                      "uniteconditionq FROM tClassementQualif ORDER BY niveaucompet, sexe");
                },
            .attendues = {"1:296:Se:F:Départemental:CC:1:8::99999999:1:15:Premier(s)",
                          "1:296:Se:M:Départemental:CC:1:10:35'30'':3530:2:20:%",
                          "2:297:Ca::Régional:CL:2:5::99999999::3:Premier(s)"}};
        // Unlike the athletes of the other formats, jury members keep their names as written,
        // accents and capitals included. A licence keeps its leading zero (0234567), and the date
        // 15/03/2025 is stored as 2025-03-15; a missing date stays empty and does not take the
        // competition's.
        m["jury"] = Format{
            .colonnes = "nolicence\tnom\tprenom\tfonction\tsousdomaine\tordreeditfonction\tordreeditsousdomaine\t"
                        "datejury",
            .lignes = {{"123456", "LEFÈVRE", "Élodie", "Juge", "Arrivée", "1", "2", "15/03/2025"},
                       {"0234567", "N'DIAYE", "Jean", "Starter", "Départ", "2", "1", ""},
                       {"", "MÜLLER", "Anaïs", "Juge", "Arrivée", "1", "3", ""}},
            .nombres = {5, 6},
            .importer =
                [](Fixture &f, Base &b, const QString &p) {
                    // The reader is given the path when it is built and again through lancer();
                    // both are the same file.
                    jury::LecteurJury lecteur(p, b.noCompetition, false);
                    return lancer(f, lecteur, p, {.journalApresQuestions = true});
                },
            .stockees =
                [](Fixture &f, Base &b) {
                    return colonne(f,
                                   "SELECT COALESCE(nolicence, '') || ':' || nom || ':' || prenom || ':' || "
                                   "fonction || ':' || sousdomaine || ':' || ordreeditfonction || ':' || "
                                   "ordreeditsousdomaine || ':' || COALESCE(datejury, '') FROM tJury WHERE "
                                   "nocompetition = ? ORDER BY nom",
                                   {b.noCompetition});
                },
            .attendues = {"123456:LEFÈVRE:Élodie:Juge:Arrivée:1:2:2025-03-15",
                          ":MÜLLER:Anaïs:Juge:Arrivée:1:3:", "0234567:N'DIAYE:Jean:Starter:Départ:2:1:"},
            .exporter = [](Fixture &f, Base &b,
                           const QString &p) { jury::EcrireFichierJury(f.db, b.noCompetition, p); }};
        // Licence and club numbers such as 0234567 and 075012 must keep their first zero, so they
        // are absent from the whole-number columns. The last record has no time. The category is
        // in the file but not in the query, so these tests say nothing about how it is stored.
        m["qualifiables"] = Format{
            .colonnes = "nom\tprenom\tnolicence\tsexe\tcategorie\tanneenaissance\tnoclub\tplace\tperformancen",
            .lignes = {{"LEFÈVRE", "Élodie", "123456", "F", "SE", "1990", "075012", "1", "3054"},
                       {"N'DIAYE", "Jean", "0234567", "M", "ES", "2004", "", "2", "3112"},
                       {"MÜLLER", "Anaïs", "", "F", "SE", "1985", "091013", "3", ""}},
            .nombres = {7, 8},
            .importer =
                [](Fixture &f, Base &, const QString &p) {
                    // Declared before the importer that refers to it, so that it is destroyed
                    // after it.
                    importtest::QualifiablesTable table(f.db);
                    ImportQualifiables importer(table, FormatQualifiables::TexteEchange);
                    return lancer(f, importer, p);
                },
            .stockees =
                [](Fixture &f, Base &) {
                    return colonne(f, "SELECT nom || ':' || prenom || ':' || COALESCE(nolicence, '') || ':' || sexe "
                                      "|| ':' || anneenaissance || ':' || COALESCE(noclub, '') || ':' || place || "
                                      "':' || COALESCE(performancen, '') FROM tQualifiable ORDER BY place");
                },
            .attendues = {"LEFEVRE:Elodie:123456:F:1990:075012:1:3054", "N'DIAYE:Jean:0234567:M:2004::2:3112",
                          "MULLER:Anais::F:1985:091013:3:"}};
        // The outside timing program's results: 29 columns by position,
        // whole seconds at 26, the place at 28 (a place "01" is dropped, so
        // it takes no leading zeros).
        // Name, first name, sex, licence, birth year, category, nationality,
        // team, seconds and place at their positions.
        const auto gmcap = [](const QStringList &valeurs) {
            // One position for each value passed, in the same order: the ninth value, the seconds,
            // goes to column 26 and the tenth, the place, to column 28. A call with fewer than ten
            // values would read past the end of its list.
            static const QList<int> positions{0, 1, 7, 9, 10, 11, 14, 15, 26, 28};
            // Makes 29 empty cells at once, so the columns without a value are still written and
            // those after them keep their position.
            QStringList l(29);
            for (qsizetype i = 0; i < positions.size(); ++i)
                l[positions.at(i)] = valeurs.at(i);
            return l;
        };
        // The header names are plain fillers, because the columns go by position. Times are real
        // seconds here and stored as run-together digits: 3054 seconds are 50 minutes 54, stored
        // 5054; 3712 are 1 hour, 1 minute and 52 seconds, stored 10152. The same 3054 in the
        // "results" format is already 30'54'', so the two must not be confused.
        m["outside timing results"] =
            Format{.colonnes = QStringList(29, QStringLiteral("x")).join(u'\t'),
                   .parPosition = true,
                   .lignes = {gmcap({"LEFÈVRE", "ÉLODIE", "F", "123456", "1990", "V1", "FRA", "AC ÉVRY", "3054", "1"}),
                              gmcap({"N'DIAYE", "JEAN", "M", "0234567", "2004", "", "", "", "3112", "2"}),
                              gmcap({"MÜLLER", "ANAÏS", "F", "", "1985", "SE", "", "US CRÉTEIL", "3712", "3"})},
                   .nombres = {26},
                   .temps = {26},
                   .tempsStockes = "SELECT performancen FROM tResultat",
                   .importer =
                       [](Fixture &f, Base &b, const QString &p) {
                           // The same importer as for "results", into the same race; the format
                           // passed here is what makes it read by position and convert the
                           // seconds.
                           results::ImportResultatsInd importer(
                               importtest::context(f.db, f.ui, b.noCompetition),
                               {.noCourse = b.noCourse, .format = results::FormatResultats::Gmcap});
                           return lancer(f, importer, p);
                       },
                   .stockees =
                       [](Fixture &f, Base &b) {
                           return ::colonne(
                               f,
                               "SELECT a.nom || ':' || a.prenom || ':' || COALESCE(a.nolicence, '') || ':' || "
                               "r.place || ':' || r.performancen || ':' || COALESCE(q.nomequipe, '') FROM "
                               "tResultat r JOIN tEngagement_Individuel e ON e.noengagement = r.noengagement JOIN "
                               "tAthlete a ON a.noathlete = e.noathlete LEFT JOIN tEquipe q ON q.noequipe = "
                               "e.noequipe WHERE r.nocourse = ? ORDER BY r.place",
                               {b.noCourse});
                       },
                   .attendues = {"LEFEVRE:Elodie:123456:1:5054:Ac Evry",
                                 "N'DIAYE:Jean:0234567:2:5152:", "MULLER:Anais::3:10152:Us Creteil"}};
        return m;
    }();
    return tous;
}

// Turns the finished text into bytes in one go, so that a mark, where there is one, stands once at
// the head of the file.
QByteArray encoder(const QString &texte, Forme forme)
{
    switch (forme) {
    case Forme::Utf8AvecMarque:
    case Forme::FeuilleUtf8:
        return "\xEF\xBB\xBF" + texte.toUtf8();
    case Forme::Utf8SansMarque:
        return texte.toUtf8();
    case Forme::Utf16LE:
    case Forme::Utf16BE:
    case Forme::FeuilleUtf16: {
        // The encoder writes no mark unless asked to. With it, the file begins FF FE in
        // little-endian order and FE FF in big-endian, which is how a reader can tell the two
        // apart.
        QStringEncoder utf16(forme == Forme::Utf16BE ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE,
                             QStringEncoder::Flag::WriteBom);
        return utf16(texte);
    }
    default:
        // Used for every shape not named above. The seeds must therefore keep to characters
        // Windows-1252 has, as é, É, ü and ï are; another letter would not survive in these
        // shapes.
        return toWindows1252(texte);
    }
}

// The seed file of `format` in the shape `forme`.
QByteArray fichier(const Format &format, Forme forme)
{
    // The label line is the column names in capitals, so it differs from the line of names that
    // follows it.
    QStringList lignes{format.colonnes.toUpper()};
    if (!format.parPosition)
        lignes << format.colonnes;
    // Each record is taken by copy, because the cells are changed below while the format itself is
    // shared by every test.
    for (QStringList cellules : format.lignes) {
        for (qsizetype i = 0; i < cellules.size(); ++i) {
            QString &c = cellules[i];
            // Without this, a value that is missing would become "00" or a run of spaces, which is
            // another input altogether.
            if (c.isEmpty())
                continue;
            // "1" becomes "001" and "3054" becomes "003054"; the expected values stay those of the
            // seed.
            if (forme == Forme::ZerosDevant && format.nombres.contains(i))
                c = "00" + c;
            if (forme == Forme::EspacesAutour)
                c = "  " + c + " ";
        }
        // Stops at the first cell that is not empty, so gaps in the middle of a record stay and
        // the columns keep their places. A record whose last cell is filled is written unchanged.
        if (forme == Forme::DerniereColonneVideOmise)
            while (!cellules.isEmpty() && cellules.last().isEmpty())
                cellules.removeLast();
        QString ligne = cellules.join(u'\t');
        if (forme == Forme::TabFinal)
            ligne += u'\t';
        lignes << ligne;
    }
    // Runs over the finished lines, the headers among them, where TabFinal adds its TAB to the
    // records alone.
    if (forme == Forme::FeuilleWindowsTabFinal)
        for (QString &ligne : lignes)
            ligne += u'\t';
    const QString fin = forme == Forme::Lf ? QStringLiteral("\n") : QStringLiteral("\r\n");
    // join() puts a line end between lines and none after the last; the shapes that need a final
    // one get it just below.
    QString texte = lignes.join(fin);
    if (forme != Forme::SansFinDeLigne && forme != Forme::FeuilleWindowsTabFinal)
        texte += fin;
    if (forme == Forme::LigneBlancheALaFin)
        texte += QStringLiteral(" \t ") + fin;
    // A row of n empty cells is n - 1 TABs, which is the number of TABs in the header: 2 for the
    // three columns of the bib list, 28 for the outside timing results.
    if (forme == Forme::FeuilleUtf8 || forme == Forme::FeuilleUtf16)
        texte += QString(format.colonnes.count(u'\t'), u'\t') + fin;
    return encoder(texte, forme);
}

} // namespace

// Each test takes its rows from formats(), writes a file with ecrire(), runs the format's importer
// on it and compares what is stored with the format's expected texts. The fixture and the Base are
// members, but init() renews them before every data row, so no row sees what another one imported.
class TestSoundFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once, before the first init(), so the template is there for each open()
    // that follows.
    void initTestCase() { f.createTemplate(); }
    void init()
    {
        // The database has to be open before preparerBase() can insert into it. Assigning a new
        // Base also empties the lines read by the previous row.
        f.open();
        b = preparerBase(f.db);
    }
    void cleanup() { f.close(); }

    void soundFile_data();
    void soundFile();
    void exportReadBack_data();
    void exportReadBack();
    void hostileLine_data();
    void hostileLine();
    void utf16LostByte_data();
    void utf16LostByte();
    void zeroTime_data();
    void zeroTime();

private:
    Fixture f;
    Base b;

    // Gives the path of the file written, ready to pass to an importer. The name is the same for
    // every input; the program's own export goes under another one.
    QString ecrire(const QByteArray &bytes) { return f.write("fichier.txt", bytes); }
};

void TestSoundFiles::soundFile_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<Forme>("forme");
    const QList<std::pair<const char *, Forme>> formes{
        {"Windows-1252, CR LF", Forme::CrLf},
        {"LF", Forme::Lf},
        {"a trailing TAB", Forme::TabFinal},
        {"an empty last column left out", Forme::DerniereColonneVideOmise},
        {"leading zeros", Forme::ZerosDevant},
        {"spaces around the values", Forme::EspacesAutour},
        {"UTF-8 with its mark", Forme::Utf8AvecMarque},
        {"UTF-8 without mark", Forme::Utf8SansMarque},
        {"UTF-16 LE", Forme::Utf16LE},
        {"UTF-16 BE", Forme::Utf16BE},
        {"no final line end", Forme::SansFinDeLigne},
        {"a blank line at the end", Forme::LigneBlancheALaFin},
        {"a spreadsheet's UTF-8", Forme::FeuilleUtf8},
        {"a spreadsheet's UTF-16", Forme::FeuilleUtf16},
        {"a spreadsheet's Windows-1252", Forme::FeuilleWindowsTabFinal},
    };
    // Crosses the formats with the shapes, 12 by 15, hence 180 rows. A format added to formats()
    // is covered in every shape without a change here.
    for (auto it = formats().cbegin(); it != formats().cend(); ++it)
        for (const auto &[nom, forme] : formes)
            QTest::addRow("%s, %s", qPrintable(it.key()), nom) << it.key() << forme;
}

// Every shape of the seed is imported whole, with the seed's values, and
// said to be.
void TestSoundFiles::soundFile()
{
    QFETCH(QString, format);
    QFETCH(Forme, forme);
    // Indexing a const QMap gives a value, not a reference into the map; binding it to a const
    // reference keeps that copy alive to the end of the test. An unknown name would give an empty
    // Format, whose importer cannot be called.
    const Format &fmt = formats()[format];
    ContexteFichier c;
    const IssueImport issue = fmt.importer(f, b, ecrire(fichier(fmt, forme)));
    // This end alone proves little, as an import that refuses a line also ends so (see
    // hostileLine()). The stored rows and the empty log are what show that nothing was lost.
    QCOMPARE(issue.fin, FinImport::Termine);
    // Joined into one text so that a failure shows the rows whole, rather than the first index at
    // which two lists differ.
    QCOMPARE(fmt.stockees(f, b).join(u'\n'), fmt.attendues.join(u'\n'));
    QCOMPARE(f.logText(), QString());
    // A depth above 0 would mean that the import left a transaction open behind it.
    QCOMPARE(f.db.transactionDepth(), 0);
    // The bar under the end box says the whole file was read, a blank
    // last line or not.
    QVERIFY(!f.ui.progressValues.isEmpty());
    QCOMPARE(f.ui.progressValues.last(), 100);
}

void TestSoundFiles::exportReadBack_data()
{
    QTest::addColumn<QString>("format");
    for (auto it = formats().cbegin(); it != formats().cend(); ++it)
        if (it->exporter)
            QTest::addRow("%s", qPrintable(it.key())) << it.key();
}

// The program's own export of what the seed stored, imported into a fresh
// base: the same values.
void TestSoundFiles::exportReadBack()
{
    QFETCH(QString, format);
    const Format &fmt = formats()[format];
    // The seed goes in first, in its plainest shape, to give the export something to write; if
    // this import failed, the comparison below would say nothing about the export.
    QCOMPARE(fmt.importer(f, b, ecrire(fichier(fmt, Forme::CrLf))).fin, FinImport::Termine);
    const QString export_ = f.file("export.txt");
    fmt.exporter(f, b, export_);
    QFile lu(export_);
    QVERIFY(lu.open(QIODevice::ReadOnly));
    // Taken into memory before the database is closed, so the second import does not depend on
    // what becomes of the fixture's files.
    const QByteArray exporte = lu.readAll();
    // With a new base, the rows compared below can come from the exported file alone.
    // preparerBase() must run again, since the old keys belong to the database just closed.
    f.close();
    f.open();
    b = preparerBase(f.db);
    // The bytes are written back untouched, so the encoding, header and line ends that the export
    // chose are put to the test as well.
    QCOMPARE(fmt.importer(f, b, ecrire(exporte)).fin, FinImport::Termine);
    QCOMPARE(fmt.stockees(f, b), fmt.attendues);
    QCOMPARE(f.logText(), QString());
}

void TestSoundFiles::hostileLine_data()
{
    test::lignesHostilesData(formats());
}

// A hostile line added after the seed's lines is refused and told with its
// number: the seed's rows are stored as they are, nothing of that line, and
// no success is said. A UTF-8 mark pasted inside is no part of the values.
void TestSoundFiles::hostileLine()
{
    QFETCH(QString, format);
    QFETCH(test::Hostile, hostile);
    const Format &fmt = formats()[format];
    // This shape ends with a line end, so what is added after it starts a line of its own.
    QByteArray bytes = fichier(fmt, Forme::CrLf);
    // Header lines, then the seed's records, then the added one: 2 + 3 + 1 = 6 for the entries, 1
    // + 3 + 1 = 5 for the outside timing results, which have one header line.
    const qint64 numero = (fmt.parPosition ? 1 : 2) + fmt.lignes.size() + 1;
    // The last line again, with the first line's key for a key given twice.
    QStringList copie = fmt.lignes.last();
    // For the entries this gives the last runner the event and bib of the first, a key already
    // used in the file. A format without a key leaves the loop idle, and the copy is the last
    // record as it was.
    for (const int c : fmt.cles)
        copie[c] = fmt.lignes.first().at(c);
    // The column count is the number of TABs plus one. The bytes are passed to be changed, so they
    // may be written to disk only after this call; the text returned is the reason the import is
    // expected to give.
    const QString raison = test::ajouterLigneHostile(bytes, hostile, copie, fmt.colonnes.count(u'\t') + 1);
    const IssueImport issue = fmt.importer(f, b, ecrire(bytes));
    // One refused line does not make the import fail: it still ends as finished, and the refusal
    // shows in what is stored and said.
    QCOMPARE(issue.fin, FinImport::Termine);
    QCOMPARE(fmt.stockees(f, b), fmt.attendues);
    // In this case the file is still sound, so the log must be empty and the checks on the refusal
    // below do not apply.
    if (hostile == test::Hostile::MarqueALInterieur) {
        QCOMPARE(f.logText(), QString());
        return;
    }
    QVERIFY(!f.ui.messageTexts().contains(QStringLiteral("Importation terminée.")));
    // Some imports tell a refusal in the log and others in a message, so both are searched as one
    // text.
    const QString dit = f.logText() + f.ui.messageTexts().join(u'\n');
    // The importers word the line number in three ways; any of them will do, provided the number
    // is that of the added line.
    QVERIFY2(dit.contains(QStringLiteral("ligne %1").arg(numero)) ||
                 dit.contains(QStringLiteral("Ligne %1 ").arg(numero)) ||
                 dit.contains(QStringLiteral("Ligne n° %1").arg(numero)),
             qPrintable(dit));
    QVERIFY2(dit.contains(raison), qPrintable(dit));
}

void TestSoundFiles::utf16LostByte_data()
{
    QTest::addColumn<QString>("format");
    for (auto it = formats().cbegin(); it != formats().cend(); ++it)
        QTest::addRow("%s", qPrintable(it.key())) << it.key();
}

// A UTF-16 file that lost a byte mid-way is refused whole and told: nothing
// of it is stored, no row keyed U+FFFD, no name turned into another script.
void TestSoundFiles::utf16LostByte()
{
    QFETCH(QString, format);
    const Format &fmt = formats()[format];
    // Read before the import, so the check at the end compares two states of the same base and
    // needs no assumption that the query starts out empty.
    const QStringList avant = fmt.stockees(f, b);
    QByteArray bytes = fichier(fmt, Forme::Utf16LE);
    // Every pair after the gap is shifted by one byte. In little-endian order "AB" is 41 00 42 00;
    // without the first 00 the reader meets 41 42, which is U+4241, a Chinese character. The file
    // is also left with an odd number of bytes, which sound UTF-16 cannot have.
    bytes.remove(bytes.size() / 2, 1);
    const IssueImport issue = fmt.importer(f, b, ecrire(bytes));
    // A failure, where a single bad line gives a finished import: from the gap on no line can be
    // relied on, so the file is refused as a whole.
    QCOMPARE(issue.fin, FinImport::Echec);
    // The refusal may be told in a message or in an error dialog, depending on the importer;
    // either counts if it names the encoding.
    QVERIFY2(f.ui.lastMessage().contains("UTF-16") ||
                 std::any_of(f.ui.errorDialogs.cbegin(), f.ui.errorDialogs.cend(),
                             [](const auto &e) { return e.message.contains("UTF-16"); }),
             qPrintable(f.ui.lastMessage()));
    QCOMPARE(fmt.stockees(f, b), avant);
    QCOMPARE(f.db.transactionDepth(), 0);
}

void TestSoundFiles::zeroTime_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("colonne");
    QTest::addColumn<QString>("zero");
    // One row per time column and per spelling of zero: 9 columns by 3 spellings, 27 rows. A
    // format that lists no time column gets none. The spelling is quoted in the row's name so that
    // "0" and " 0 " can be told apart.
    for (auto it = formats().cbegin(); it != formats().cend(); ++it)
        for (const int c : it->temps)
            for (const char *zero : {"0", "00", " 0 "})
                QTest::addRow("%s, %s \"%s\"", qPrintable(it.key()), qPrintable(it->colonnes.split(u'\t').at(c)), zero)
                    << it.key() << c << QString::fromLatin1(zero);
}

// A time of 0 (nobody runs so fast) is no time: a time list's or a
// capture's line is refused and told, any other line taken without that
// time; no finish, lap or capture gets a time of 0. Every line of the file
// is accounted for, so that a format whose rows keep no time is held to it
// too.
void TestSoundFiles::zeroTime()
{
    QFETCH(QString, format);
    QFETCH(int, colonne);
    QFETCH(QString, zero);
    const Format &fmt = formats()[format];
    // A copy to alter; the untouched format is still needed for its importer, its queries and its
    // number of records.
    Format nul = fmt;
    qsizetype zeros = 0;
    // Cells already empty stay so, as a missing time is another case than a time of 0. The real
    // time of the results is filled on one record, so there a single line gets the zero.
    for (QStringList &l : nul.lignes)
        if (!l.at(colonne).isEmpty()) {
            l[colonne] = zero;
            ++zeros;
        }
    // Guards against a seed whose column is empty throughout, for which the test would pass
    // without having tried a zero.
    QVERIFY(zeros > 0);
    fmt.importer(f, b, ecrire(fichier(nul, Forme::CrLf)));
    // The leading :: is needed because the column number fetched above has the same name as the
    // function and hides it.
    const QStringList temps = fmt.tempsStockes.isEmpty() ? b.lues : ::colonne(f, fmt.tempsStockes);
    // The three tests match the three forms a time takes: alone as a query gives it ("0"), last in
    // a line of the time list (":0"), and between two fields in the bib list ("7:0:"). A NULL time
    // reads as an empty string and passes.
    for (const QString &t : temps)
        QVERIFY2(t != u"0" && !t.endsWith(u":0") && !t.contains(u":0:"), qPrintable(temps.join(u' ')));
    const QString log = f.logText();
    // Each zero must be told once and cost its own line, no more: in the time list all three times
    // become 0, so three messages are expected and no line is left.
    if (fmt.zeroRefuse) {
        QVERIFY2(log.count(QStringLiteral("est un temps nul")) == zeros, qPrintable(log));
        QCOMPARE(fmt.stockees(f, b).size(), fmt.lignes.size() - zeros);
    } else {
        QVERIFY2(log.isEmpty(), qPrintable(log));
        // Counts rows and not their texts: a NULL time can make the joined text of a row empty,
        // but the row is still there and is counted.
        QCOMPARE(fmt.stockees(f, b).size(), fmt.lignes.size());
    }
}

// Runs on QCoreApplication, so no display is needed; the questions and messages go through the
// fixture's own ui object.
QTEST_GUILESS_MAIN(TestSoundFiles)
#include "tst_soundfiles.moc"
