// The federation's reference files as a secretary's tools write them: one
// seed file per format, and the same file in every shape a sound file
// takes (line ends, a trailing TAB, an empty last column left out, leading
// zeros and spaces around the values, Windows-1252 accents, UTF-8 with and
// without its mark, UTF-16 in either byte order, no final line end, a blank
// line at the end, a decimal comma), each imported whole with the seed's
// values. Beside it the hostile table: a line with fields past the format's,
// a byte no encoding reads, a UTF-8 mark pasted inside, a key given twice,
// and a UTF-16 file that lost a byte.

#include "ImportFixture.h"

#include "reference_import/ClubFile.h"
#include "reference_import/EventFile.h"
#include "reference_import/LeagueFiles.h"
#include "reference_import/LevelFile.h"
#include "reference_import/LicenceFile.h"
#include "reference_import/LicenceTypeFiles.h"
#include "reference_import/QualificationFiles.h"
#include "reference_import/RecordFile.h"
#include "testsupport/DatabaseRows.h"
#include "testsupport/HostileLine.h"

#include <QStringEncoder>
#include <QTest>

#include <functional>

using namespace qp;
using namespace qp::reference_import;
using namespace qp::test::refimport;

namespace
{

// Each value is one way of writing the same seed. fichier applies some to the cells, some to whole
// lines or the end of the text, and the last group to the encoding. A value it does not test for,
// as CrLf, gives the plain form: CR LF line ends in Windows-1252. A new value needs its step there
// and its row in soundFile_data.
enum class Forme {
    CrLf,
    Lf,
    TabFinal,
    // Drops every empty cell at the end of a record, not just one: the second club loses its last
    // three.
    DerniereColonneVideOmise,
    // Touches only the columns listed in nombres. A format that lists none gets the same bytes as
    // with CrLf.
    ZerosDevant,
    EspacesAutour,
    Utf8AvecMarque,
    Utf8SansMarque,
    Utf16LE,
    Utf16BE,
    SansFinDeLigne,
    LigneBlancheALaFin,
    VirguleDecimale,
    Hexadecimal,
};

// One format: its seed file and what it stores.
struct Format {
    // fichier copies these lines without applying any cell or line shape to them, but they count
    // in the line numbers that the log gives.
    QStringList entete;        // lines at its head, as written
    QList<QStringList> lignes; // the records, cell by cell
    // Zero-based column indexes. Licence and club numbers are left out although they are digits,
    // because their leading zeros are kept: 0765432 is stored as 0765432, so two more zeros would
    // make another value.
    QList<int> nombres{};      // whole-number columns (leading zeros are no part of the value)
    QList<int> decimaux{};     // decimal columns (written with a point in the seed)
    bool hexadecimal = false;  // the licensee and club files' encoded lines
    // Its key's columns: a second line with them is refused (none: the
    // format has no key, or a key given twice fails it whole), and the line
    // that gives the key first.
    QList<int> cles{};
    // Index into lignes, not a line number of the file, so header lines do not count. It matters
    // only where cles is filled.
    int ligneCle = 0;
    // What the log says of a key given twice.
    QString raisonCle = QStringLiteral("Doublon dans la clé");
    // Every field of a line is required, an empty one too (a league's
    // inter-region): a line that leaves its empty last one out counts as an
    // error, asked about, and gives its row all the same.
    bool champsRequis = false;
    // Readies the base (the rows a file of the format needs).
    std::function<void(Fixture &)> preparer = [](Fixture &) {};
    // Imports the file; the outcome's result.
    std::function<ImportResult(Fixture &, const QString &)> importer;
    // What the base holds of the format, one text per row.
    std::function<QStringList(Fixture &)> stockees;
    // Compared as an ordered list, so the texts must follow the ORDER BY of stockees and not the
    // order of the seed lines.
    QStringList attendues; // the seed's rows as stored
};

// The query must yield a single text column. The queries below join their columns with ||, which
// gives NULL as soon as one operand is NULL, hence the COALESCE around columns that may be empty.
QStringList colonne(Fixture &f, const QString &sql)
{
    return test::firstColumn(f.db(), sql);
}

// Lets all the importers share one signature: some return the ImportOutcome itself, others a
// larger result from which the caller first takes .outcome.
ImportResult resultat(const ImportOutcome &o)
{
    return o.result;
}

// Built on the first call and then shared by all the tests, so nothing may alter a Format in
// place; fichier works on copies of the cells. The designated initialisers must keep the order in
// which Format declares its members, and those left out take their defaults.
const QMap<QString, Format> &formats()
{
    static const QMap<QString, Format> tous = [] {
        QMap<QString, Format> m;
        // The expected rows show the import changing letter case: CIV is stored as Civ and "Côte
        // d'Ivoire" as "Côte D'ivoire". BEL has an empty last column, which gives the shape
        // without that column something to drop.
        m["nationalities"] = Format{
            .entete = {},
            .lignes = {{"FRA", "France"}, {"CIV", "Côte d'Ivoire"}, {"BEL", ""}},
            .importer = [](Fixture &f,
                           const QString &p) { return resultat(ImporterNationalites(f.db(), f.ui, p, f.errImport())); },
            .stockees =
                [](Fixture &f) {
                    return colonne(f, "SELECT nationalite || ':' || COALESCE(libnationalite, '') FROM tNationalite "
                                      "ORDER BY nationalite");
                },
            .attendues = {"Bel:", "Civ:Côte D'ivoire", "Fra:France"}};
        // The eight columns between the licence number and the short label stay empty, so a reader
        // that skips or merges empty fields would put JA in the wrong place.
        m["qualifications"] = Format{
            .entete = {},
            .lignes = {{"123456", "", "", "", "", "", "", "", "", "JA", "Juge arbitre"},
                       {"0234567", "", "", "", "", "", "", "", "", "OFF", "Officiel élu"},
                       {"345678", "", "", "", "", "", "", "", "", "ST", ""}},
            .importer = [](Fixture &f,
                           const QString &p) { return resultat(ImporterDEO(f.db(), f.ui, p, f.errImport())); },
            .stockees =
                [](Fixture &f) {
                    // Only rows with modifiable = 0 are compared; others in the table do not
                    // disturb the test.
                    return colonne(f, "SELECT nolicence || ':' || COALESCE(libqualifreduit, '') || ':' || "
                                      "COALESCE(libqualif, '') FROM tDEO WHERE modifiable = 0 ORDER BY nolicence");
                },
            .attendues = {"0234567:OFF:Officiel élu", "123456:JA:Juge arbitre", "345678:ST:"}};
        // The key is the third cell, not the first. O and N are stored as -1 and 0, so LOIS
        // becomes "1:LOIS:Loisirs santé:-1:COMP". Its replacement COMP stands on an earlier line
        // of the same file.
        m["licence types"] =
            Format{.entete = {"Type\tLibellé\tClé\tObsolète\tRemplacé par"},
                   .lignes = {{"COMP", "Compétition", "0", "N", ""},
                              {"LOIS", "Loisirs santé", "1", "O", "COMP"},
                              {"ENCA", "Encadrement", "3", "N", ""}},
                   .nombres = {2},
                   .cles = {2},
                   .importer =
                       [](Fixture &f, const QString &p) {
                           return resultat(ImporterTypesLicence(f.db(), f.ui, p, QString(), f.errImport()));
                       },
                   .stockees =
                       [](Fixture &f) {
                           return colonne(
                               f, "SELECT valtypelicence || ':' || typelicence || ':' || libtypelicence || ':' || "
                                  "typelicenceobsolete || ':' || COALESCE(typelicenceremplace, '') FROM tTypeLicence "
                                  "ORDER BY valtypelicence");
                       },
                   .attendues = {"0:COMP:Compétition:0:", "1:LOIS:Loisirs santé:-1:COMP", "3:ENCA:Encadrement:0:"}};
        // Neither column is unique alone, the pair is the key. The empty last cell of the third
        // line is expected as 0, the same as N, which gives "3:3:-1:0".
        m["licence-type authorisations"] = Format{
            .entete = {"Clé\tType compétition\tAutorisé\tBloquant"},
            .lignes = {{"0", "1", "O", "N"}, {"1", "2", "N", "O"}, {"3", "3", "O", ""}},
            .nombres = {0, 1},
            .cles = {0, 1},
            .preparer =
                [](Fixture &f) {
                    // Authorisations carry the value of a licence type, so they are cleared before
                    // the types. The types are then put back with just the values 0, 1 and 3 that
                    // the seed lines use.
                    f.db().exec("DELETE FROM tAutorisationLicence");
                    f.db().exec("DELETE FROM tTypeLicence");
                    f.db().exec("INSERT INTO tTypeLicence (typelicence, valtypelicence) VALUES ('COMP', 0), "
                                "('LOIS', 1), ('ENCA', 3)");
                },
            .importer =
                [](Fixture &f, const QString &p) {
                    return resultat(ImporterAutorisationsTypeLicence(f.db(), f.ui, p, QString(), f.errImport()));
                },
            .stockees =
                [](Fixture &f) {
                    return colonne(f, "SELECT valtypelicence || ':' || typecompetition || ':' || autoriser || ':' || "
                                      "bloquant FROM tAutorisationLicence ORDER BY valtypelicence, typecompetition");
                },
            .attendues = {"0:1:-1:0", "1:2:0:-1", "3:3:-1:0"}};
        // The seed mixes letter case on purpose of the expected rows: "as paris" becomes "As
        // Paris", "PARIS" becomes "Paris", and a lower-case "o" counts as O, stored as -1. The
        // date 20200131 comes back as 2020-01-31.
        m["clubs"] = Format{
            .entete = {},
            .lignes = {{"075012", "as paris", "Athlétic Sport Élite", "IDF1", "IDF", "c", "", "o", "20200131", "N",
                        "jean dupont", "1 rue haute", "", "75012", "PARIS", "0102030405", "", "contact@club.fr"},
                       {"091013", "ce", "Club d'Évry", "IDF1", "IDF", "", "075012", "O", "", "N", "", "", "", "91000",
                        "Évry", "", "", ""}},
            .hexadecimal = true,
            .cles = {0},
            .importer =
                [](Fixture &f, const QString &p) {
                    return resultat(ImporterClubs(f.db(), f.ui, p, QString(), f.errImport()));
                },
            .stockees =
                [](Fixture &f) {
                    // One line of the file feeds two tables. The inner join drops a club whose
                    // tClubInfo row is absent, so the comparison also fails when only tClub was
                    // written.
                    return colonne(f,
                                   "SELECT c.noclub || ':' || COALESCE(c.sigleclub, '') || ':' || c.nomclub || ':' || "
                                   "c.noligue || ':' || COALESCE(c.noclubmaitre, '') || ':' || c.clubactif || ':' || "
                                   "COALESCE(c.dateradie, '') || ':' || COALESCE(i.ville, '') || ':' || "
                                   "COALESCE(i.email, '') FROM tClub c JOIN tClubInfo i ON i.noclub = c.noclub "
                                   "ORDER BY c.noclub");
                },
            .attendues = {"075012:As Paris:Athlétic Sport Élite:IDF::-1:2020-01-31:Paris:contact@club.fr",
                          "091013:Ce:Club D'Évry:IDF:075012:-1::Évry:"}};
        // The points line has the same width as the grids, but its first four cells, where a grid
        // has event, sex, category and E, are empty.
        QStringList points{"", "", "", ""};
        QStringList grille{"296", "M", "SE", "E"};
        QStringList grilleF{"296", "F", "SE", "E"};
        QList<int> niveaux;
        // Gives 24 values per line, in columns 4 to 27. Points run from 100.5 down to 77.5, the
        // men's grid from 1000 to 1230 and the women's from 1100 to 1330, so a value read one
        // column off shows up as a different number.
        for (int i = 0; i < 24; ++i) {
            points << QString::number(100 - i) + ".5";
            grille << QString::number(1000 + i * 10);
            grilleF << QString::number(1100 + i * 10);
            niveaux << 4 + i;
        }
        m["levels"] = Format{
            .entete = {"Niveaux de performance"},
            .lignes = {points, grille, grilleF},
            .nombres = niveaux,
            .decimaux = niveaux,
            .cles = {0, 1, 2},
            .ligneCle = 1,
            .importer =
                [](Fixture &f, const QString &p) {
                    return resultat(ImporterNiveaux(f.db(), f.ui, p, QString(), f.errImport()));
                },
            .stockees =
                [](Fixture &f) {
                    // Samples the columns instead of reading all 24. IA is the first, N4 the sixth
                    // and D7 the 23rd: 100 - 22 gives 78.5 points, and 1000 + 22 * 10 gives 1220.
                    // The prefix p: sorts the points after the rows that start with 296.
                    return colonne(f,
                                   "SELECT 'p:' || niveau || ':' || point FROM tNiveauPoint WHERE niveau IN ('IA', "
                                   "'N4', 'D7') UNION ALL SELECT codeappel || ':' || sexe || ':' || categaut || ':' || "
                                   "COALESCE(chrono, '') || ':' || ia || ':' || d7 FROM tNiveau2010 ORDER BY 1");
                },
            .attendues = {"296:F:SE:E:1100:1320", "296:M:SE:E:1000:1220", "p:D7:78.5", "p:IA:100.5", "p:N4:95.5"}};
        // The performance is stored twice, as the number 3054 and as the text 30'54''. The
        // lower-case sex and club name are expected in capitals, and 12/06/2019 as 2019-06-12.
        m["records"] =
            Format{.entete = {"Records"},
                   .lignes = {{"296", "SE", "m", "N", "", "E", "3054", "Martin", "Paul", "ac paris", "12/06/2019"},
                              {"296", "ES", "F", "R", "075", "E", "3412", "Lefèvre", "Élodie", "", "01/05/2021"}},
                   .nombres = {6},
                   .preparer =
                       [](Fixture &f) {
                           // Replaces any event 296 already in the base, so that the format used
                           // to write the performance is known. In the SQL text each quote is
                           // doubled: the stored format is xxhxx'xx''.
                           f.db().exec("DELETE FROM tEpreuve WHERE codeappel = '296'");
                           f.db().exec("INSERT INTO tEpreuve (codeappel, nomepreuve, formatperf, ordretri, "
                                       "typerecord) VALUES ('296', '10 km', 'xxhxx''xx''''', 'C', 'R')");
                       },
                   .importer =
                       [](Fixture &f, const QString &p) {
                           return resultat(ImporterRecords(f.db(), f.ui, p, QString(), f.errImport(), false));
                       },
                   .stockees =
                       [](Fixture &f) {
                           return colonne(
                               f, "SELECT codeappel || ':' || categorie || ':' || sexe || ':' || record || ':' || "
                                  "COALESCE(rattachement, '') || ':' || performance || ':' || performancen || ':' || "
                                  "nom || ':' || prenom || ':' || COALESCE(nomclub, '') || ':' || daterecord "
                                  "FROM tRecord ORDER BY performancen");
                       },
                   .attendues = {"296:SE:M:N::30'54'':3054:Martin:Paul:AC PARIS:2019-06-12",
                                 "296:ES:F:R:075:34'12'':3412:Lefèvre:Élodie::2021-05-01"}};
        // Columns 12 and 15 are the edit order and the distance. Columns 8 and 10 also hold digits
        // but are not listed in nombres, so they never get leading zeros.
        m["events"] = Format{
            .entete = {"Epreuves"},
            .lignes = {{"296", "10 KM ROUTE", "10 KM", "Re", "SMSF", "c", "XXhXX'XX''", "E", "0", "N", "1", "", "10",
                        "N", "", "10000", "R"},
                       {"297", "semi-marathon été", "SEMI", "Re", "SMSF", "C", "XXhXX'XX''", "E", "0", "N", "2", "",
                        "11", "O", "", "21100", "R"}},
            .nombres = {12, 15},
            .cles = {0},
            .importer = [](Fixture &f,
                           const QString &p) { return resultat(ImporterEpreuves(f.db(), f.ui, p, f.errImport())); },
            .stockees =
                [](Fixture &f) {
                    // Limited to the two seed codes, so other events in the table do not count.
                    return colonne(f,
                                   "SELECT codeappel || ':' || nomepreuve || ':' || nomreduit || ':' || "
                                   "ordretri || ':' || formatperf || ':' || ordreedit || ':' || distance FROM tEpreuve "
                                   "WHERE codeappel IN ('296', '297') ORDER BY codeappel");
                },
            .attendues = {"296:10 Km Route:10 Km:C:xxhxx'xx'':10:10000",
                          "297:Semi-marathon Été:Semi:C:xxhxx'xx'':11:21100"}};
        // The two lines fill different optional columns: the first has a first licence year, a
        // practising flag and a licence type, the second only a town. Each absent value must come
        // back empty beside a filled one. First names are capitalised after a hyphen too, as in
        // Jean-Noël.
        m["licensees"] =
            Format{.entete = {},
                   .lignes = {{"1234567", "LEFÈVRE", "élodie", "12/05/1990", "SE", "F", "075012", "2008", "01/09/2024",
                               "",        "",        "",       "FRA",        "",   "",  "",       "",     "",
                               "",        "",        "",       "",           "",   "O", "COMP"},
                              {"0765432", "N'DIAYE", "jean-noël", "03/11/2004", "ES",   "M", "091013", "", "",
                               "",        "",        "",          "FRA",        "",     "",  "",       "", "",
                               "",        "",        "",          "",           "Évry", "",  ""}},
                   .hexadecimal = true,
                   .cles = {0},
                   .importer =
                       [](Fixture &f, const QString &p) {
                           return resultat(ImporterLicencies(f.db(), f.ui, p, false, QString(), f.errImport()).outcome);
                       },
                   .stockees =
                       [](Fixture &f) {
                           return colonne(
                               f, "SELECT nolicence || ':' || nom || ':' || prenom || ':' || datenaissance || ':' || "
                                  "categorie || ':' || sexe || ':' || noclub || ':' || COALESCE(anpremlicence, '') || "
                                  "':' || nationalite || ':' || COALESCE(ville, '') || ':' || "
                                  "COALESCE(pratiquant, '') || ':' || COALESCE(typelicence, '') FROM tLicencie "
                                  "ORDER BY nolicence");
                       },
                   .attendues = {"0765432:N'DIAYE:Jean-Noël:2004-11-03:ES:M:091013::FRA:Évry::",
                                 "1234567:LEFÈVRE:Élodie:1990-05-12:SE:F:075012:2008:FRA::-1:COMP"}};
        // The lines differ in length. The first must stay the longest, because hostileLine takes
        // its size, 4, as the width of the format. Only IDF ends in an empty cell, so it is the
        // line that lacks a required field when empty last columns are left out; ARA's empty cell
        // is held in place by the 7 after it.
        m["leagues"] = Format{
            .entete = {},
            .lignes = {{"ARA", "Auvergne-Rhône-Alpes", "", "7"},
                       {"IDF", "Île-de-France", ""},
                       {"MAY", "Mayotte", "O-M"}},
            .nombres = {3},
            .cles = {0},
            .raisonCle = QStringLiteral("elles créeraient des doublons dans l'index ou la clé primaire"),
            .champsRequis = true,
            .preparer =
                [](Fixture &f) {
                    // Departments name their league, so they go before the leagues. Every tVersion
                    // value is then set to -1, below the 7 in the first line's fourth cell.
                    f.db().exec("DELETE FROM tDept");
                    f.db().exec("DELETE FROM tLigue");
                    f.db().exec("UPDATE tVersion SET valeur = -1");
                },
            .importer =
                [](Fixture &f, const QString &p) {
                    return resultat(ImporterLigues(f.db(), f.ui, p, f.errImport()).outcome);
                },
            .stockees =
                [](Fixture &f) {
                    return colonne(f, "SELECT noligue || ':' || nomligue || ':' || COALESCE(nointerregion, '') FROM "
                                      "tLigue ORDER BY noligue");
                },
            .attendues = {"ARA:Auvergne-Rhône-Alpes:", "IDF:Île-de-France:", "MAY:Mayotte:O-M"}};
        return m;
    }();
    return tous;
}

// The seed file of `format` in the shape `forme`.
QByteArray fichier(const Format &format, Forme forme)
{
    QStringList lignes = format.entete;
    // Each record is taken by value, since the steps below edit the cells and the Format is
    // shared.
    for (QStringList cellules : format.lignes) {
        for (qsizetype i = 0; i < cellules.size(); ++i) {
            QString &c = cellules[i];
            // An empty cell stays empty in every shape; zeros added to it would turn no value into
            // the value 0.
            if (c.isEmpty())
                continue;
            // A cell with a decimal point is left alone even in a listed column: 1000 becomes
            // 001000, while 100.5 stays as it is.
            if (forme == Forme::ZerosDevant && format.nombres.contains(i) && !c.contains(u'.'))
                c = "00" + c;
            if (forme == Forme::VirguleDecimale && format.decimaux.contains(i))
                c.replace(u'.', u',');
            if (forme == Forme::EspacesAutour)
                c = "  " + c + " ";
        }
        if (forme == Forme::DerniereColonneVideOmise)
            while (!cellules.isEmpty() && cellules.last().isEmpty())
                cellules.removeLast();
        QString ligne = cellules.join(u'\t');
        if (forme == Forme::TabFinal)
            ligne += u'\t';
        // Done last, so that the TABs are encoded with the values and the whole record becomes one
        // run of digits. The line end is added afterwards and stays plain.
        if (forme == Forme::Hexadecimal)
            ligne = hexa(ligne);
        lignes << ligne;
    }
    const QString fin = forme == Forme::Lf ? QStringLiteral("\n") : QStringLiteral("\r\n");
    QString texte = lignes.join(fin);
    if (forme != Forme::SansFinDeLigne)
        texte += fin;
    // Not an empty line but blanks around a TAB, which a reader could take for a record of two
    // fields.
    if (forme == Forme::LigneBlancheALaFin)
        texte += QStringLiteral(" \t ") + fin;
    switch (forme) {
    case Forme::Utf8AvecMarque:
        return "\xEF\xBB\xBF" + texte.toUtf8();
    // With no mark, only the accented letters tell this from Windows-1252. A seed in plain ASCII,
    // such as the levels, gives the same bytes either way.
    case Forme::Utf8SansMarque:
        return texte.toUtf8();
    case Forme::Utf16LE:
    case Forme::Utf16BE: {
        // Qt writes no byte order mark for an explicitly named byte order unless WriteBom is set.
        // The encoder's result is converted lazily, and returning it as a QByteArray runs the
        // conversion while the encoder still exists.
        QStringEncoder utf16(forme == Forme::Utf16LE ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE,
                             QStringEncoder::Flag::WriteBom);
        return utf16(texte);
    }
    default:
        return toWindows1252(texte);
    }
}

// Opened without the Text flag, so the line ends and UTF-16 bytes reach the disk unchanged on
// every platform. The QFile is closed when the function returns, before the importer opens the
// path. A second call with the same Fixture overwrites the first file.
QString ecrire(Fixture &f, const QByteArray &bytes)
{
    const QString chemin = f.install.path("reference.txt");
    QFile fichier(chemin);
    fichier.open(QIODevice::WriteOnly | QIODevice::Truncate);
    fichier.write(bytes);
    return chemin;
}

} // namespace

// Qt Test runs each _data slot before the test of the same name and then calls that test once per
// row, so the column names must match those given to QFETCH.
class TestSoundFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void soundFile_data();
    void soundFile();
    void hostileLine_data();
    void hostileLine();
    void utf16LostByte_data();
    void utf16LostByte();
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
        {"a decimal comma", Forme::VirguleDecimale},
        {"hexadecimal lines", Forme::Hexadecimal},
    };
    // Crosses 10 formats with 14 shapes. The decimal comma remains for the levels only and the
    // hexadecimal form for clubs and licensees, which leaves 10 * 12 + 1 + 2 = 123 rows.
    for (auto it = formats().cbegin(); it != formats().cend(); ++it)
        for (const auto &[nom, forme] : formes) {
            if (forme == Forme::VirguleDecimale && it->decimaux.isEmpty())
                continue;
            if (forme == Forme::Hexadecimal && !it->hexadecimal)
                continue;
            QTest::addRow("%s, %s", qPrintable(it.key()), nom) << it.key() << forme;
        }
}

// Every shape of the seed is imported whole, with the seed's values.
void TestSoundFiles::soundFile()
{
    QFETCH(QString, format);
    QFETCH(Forme, forme);
    // On a const QMap, operator[] returns a copy, and the reference keeps that copy alive. An
    // unknown name inserts nothing and gives a default Format, whose empty importer throws when
    // called.
    const Format &fmt = formats()[format];
    Fixture f;
    fmt.preparer(f);
    const QString chemin = ecrire(f, fichier(fmt, forme));
    // True for the leagues alone. The result is then PartlyImported, yet the same rows are
    // expected below, because the incomplete line is kept.
    const bool champManquant = fmt.champsRequis && forme == Forme::DerniereColonneVideOmise;
    // The answer has to be queued before the import starts, as the question comes up while it
    // runs.
    if (champManquant)
        f.ui.answer(Answer::Yes); // keep the lines in spite of the fields they lack
    try {
        QCOMPARE(fmt.importer(f, chemin), champManquant ? ImportResult::PartlyImported : ImportResult::AllImported);
    } catch (const Error &e) {
        QFAIL(qPrintable(e.description()));
    }
    QCOMPARE(fmt.stockees(f), fmt.attendues);
    // An import must close every transaction it opens, even when its rows are right.
    QCOMPARE(f.db().transactionDepth(), 0);
}

// The rows come from a helper shared through testsupport, which receives the whole table of
// formats. It has to fill the columns format and hostile that hostileLine fetches.
void TestSoundFiles::hostileLine_data()
{
    test::lignesHostilesData(formats());
}

// A hostile line added after the seed's lines is refused and told with its
// number: the seed's rows are stored as they are, nothing of that line.
// A UTF-8 mark pasted inside is no part of the line's values.
void TestSoundFiles::hostileLine()
{
    QFETCH(QString, format);
    QFETCH(test::Hostile, hostile);
    const Format &fmt = formats()[format];
    Fixture f;
    fmt.preparer(f);
    QByteArray bytes = fichier(fmt, Forme::CrLf);
    // Counted from 1 with the header included. For the levels, one header line and three records
    // put the added line at 1 + 3 + 1 = 5.
    const qint64 numero = fmt.entete.size() + fmt.lignes.size() + 1;
    // The last line again, with the keyed line's key for a key given twice.
    QStringList copie = fmt.lignes.last();
    for (const int c : fmt.cles)
        copie[c] = fmt.lignes.at(fmt.ligneCle).at(c);
    // Extends bytes in place and returns the reason the log must give, so it has to run before the
    // file is written.
    const QString raison = test::ajouterLigneHostile(bytes, hostile, copie, fmt.lignes.first().size(), fmt.raisonCle);
    const QString chemin = ecrire(f, bytes);
    // Here the added mark must do no harm: the import is complete, no answer is queued and no log
    // is read.
    if (hostile == test::Hostile::MarqueALInterieur) {
        QCOMPARE(fmt.importer(f, chemin), ImportResult::AllImported);
        QCOMPARE(fmt.stockees(f), fmt.attendues);
        return;
    }
    f.ui.answer(Answer::Yes); // keep the valid lines
    QCOMPARE(fmt.importer(f, chemin), ImportResult::PartlyImported);
    QCOMPARE(fmt.stockees(f), fmt.attendues);
    const QString log = Fixture::lire(f.errImport());
    // The importers word the line number in two ways, within a sentence or at the head of an
    // entry, and either is accepted.
    QVERIFY2(log.contains(QStringLiteral("ligne %1").arg(numero)) ||
                 log.contains(QStringLiteral("Ligne %1 :").arg(numero)),
             qPrintable(log));
    QVERIFY2(log.contains(raison), qPrintable(log));
}

void TestSoundFiles::utf16LostByte_data()
{
    QTest::addColumn<QString>("format");
    for (auto it = formats().cbegin(); it != formats().cend(); ++it)
        QTest::addRow("%s", qPrintable(it.key())) << it.key();
}

// A UTF-16 file that lost a byte mid-way is refused whole: nothing of it is
// stored, no row keyed U+FFFD, no name that turned into another script.
void TestSoundFiles::utf16LostByte()
{
    QFETCH(QString, format);
    const Format &fmt = formats()[format];
    Fixture f;
    fmt.preparer(f);
    // Read after preparer, since the base may already hold rows; the refused import must leave
    // this list unchanged, not necessarily empty.
    const QStringList avant = fmt.stockees(f);
    QByteArray bytes = fichier(fmt, Forme::Utf16LE);
    // Every later code unit is now read one byte off. For example 41 00 09 00, an A and a TAB,
    // becomes 41 09 00 without its second byte, and 41 09 reads as U+0941, a Devanagari sign. The
    // text had an even number of bytes, so the odd length left behind also betrays the loss.
    bytes.remove(bytes.size() / 2, 1);
    const QString chemin = ecrire(f, bytes);
    try {
        fmt.importer(f, chemin);
        QFAIL("imported");
    } catch (const Error &e) {
        // The message must name the encoding. A refusal for some other reason, such as a field
        // that no longer fits its column, does not pass.
        QVERIFY2(e.description().contains("UTF-16"), qPrintable(e.description()));
    }
    QCOMPARE(fmt.stockees(f), avant);
    QCOMPARE(f.db().transactionDepth(), 0);
}

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSoundFiles)
#include "tst_soundfiles.moc"
