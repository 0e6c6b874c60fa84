#pragma once

// The performance export: one XML document describing a competition, a race
// or one result, in its seventeen sections, zipped with a password for the
// federation's performance system. Built from the database alone: the
// management type and the competition's options come from the exported
// competition, not from a window.

#include "database/maintenance/ProgramVersion.h"
#include "platform/Error.h"
#include "platform/Zip.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::exchange
{

// The attributes of one element, kept in the order they were added.
class AttributsXml
{
public:
    // The value is written as TexteAttributExport gives it.
    void add(const QString &nom, const QVariant &valeur);
    // The same without a variant: a text (Null written ""), a number.
    void add(const QString &nom, const QString &texte);
    void add(const QString &nom, qint64 nombre);
    // Empties the list, keeping its room for the next element.
    void clear() { m_items.clear(); }
    const QList<std::pair<QString, QString>> &items() const { return m_items; }

private:
    QList<std::pair<QString, QString>> m_items;
};

// The text of an attribute value: Null gives "", a text is kept, a number
// is written as the workstation's regional settings write it (whole numbers
// as plain digits).
QString TexteAttributExport(const QVariant &valeur);
// The text of a number read as a double: whole values as plain digits,
// others as `locale` writes them, without group separators.
QString TexteNombreExport(double nombre, const QLocale &locale = QLocale::system());

// The text without the characters XML 1.0 cannot carry (control characters
// other than TAB, CR and LF, lone surrogates, U+FFFE and U+FFFF).
QString NettoyerTexteXml(const QString &texte);

// What is exported: a competition, and within it a race (an Ekiden event
// under Ekiden management) or one result of that race.
struct PorteeExportPerf {
    qint32 noCompetition = 0;
    qint32 noCourseOuEpreuve = 0;
    qint32 noResultat = 0;
};

struct OptionsExportPerf {
    bool modeTempsReel = false;
    // "major.minor.revision" of the program that writes the file: the
    // version the about box shows.
    QString versionProgramme = maintenance::kProgramVersion.texte();
    // The day birth dates are read against.
    QDate aujourdhui;
    // Told how far the document is written, as each section begins (0, 5,
    // 11 ... 94 for the seventeen sections) and as its elements are written
    // (within its step of 5): a percentage that stays below 100.
    std::function<void(int)> progression;
};

// How an export went.
enum class IssueExportPerf {
    // "Non" to the question: nothing written.
    Abandonne,
    // No result, team result nor jury member: no archive.
    RienExporte,
    // The archive holds everything.
    Exporte,
    // Some sections failed (the log names them); the archive holds the rest.
    AvecErreurs,
    // The archive could not be written; an earlier one is kept.
    ArchiveNonEcrite,
};

// One built document and how its sections went.
struct DocumentExportPerf {
    QByteArray xml;
    // One line per failing section ("Bolc : " + section + " -> " + reason).
    QStringList erreurs;
    // The last failure, when a section failed.
    std::optional<Error> derniereErreur;
    // Results, team results or jury members were written.
    bool exporte = false;

    // Exporte, RienExporte or AvecErreurs.
    IssueExportPerf issue() const;
};

// Builds the document; it only reads the database. A section that fails is
// logged and the next one is written all the same.
DocumentExportPerf ConstruireExportPerf(Database &db, const PorteeExportPerf &portee, const OptionsExportPerf &options);

// The name the save dialog proposes (without extension): the competition's
// department ("000" for three spaces), start date yyyymmdd, place, "_",
// workstation setting, "_", federation number, then "_" and `suffixe` when
// it is not empty; "/" and "\" become spaces.
QString GetNomFichierExportPerf(Database &db, qint32 noCompetition, const QString &suffixe);

// The XML document of an archive: the archive's path less its last four
// characters, whatever they are, then ".xml".
QString CheminXmlExportPerf(const QString &cheminArchive);
// The member of an archive: the file name of its XML document.
QString NomMembreExportPerf(const QString &cheminArchive);

// Writes the document beside nothing: to a temporary XML file, zipped with
// the password into a temporary archive that replaces `cheminArchive` only
// once complete. A failure keeps an earlier archive and leaves no XML file.
zip::Result EcrireArchiveExportPerf(const QByteArray &xml, const QString &cheminArchive, const QString &motDePasse);

// One export asked by the user: what, where, and the log of its failures.
struct ExecutionExportPerf {
    PorteeExportPerf portee;
    OptionsExportPerf options;
    // The archive, at the path the user chose.
    QString cheminArchive;
    QString motDePasse;
    // The import error log, rewritten when a section fails.
    QString fichierLog;
};

struct ResultatExportPerf {
    IssueExportPerf issue = IssueExportPerf::Abandonne;
    // The last failure of a section (AvecErreurs) or of the archive
    // (ArchiveNonEcrite).
    std::optional<Error> erreur;
};

// Asks before exporting, builds the document, logs the failing sections,
// writes the archive and closes with one message.
ResultatExportPerf ExporterPerformance(Interaction &ui, Database &db, const ExecutionExportPerf &execution);

} // namespace qp::exchange
