#pragma once

// The text exports of entries, qualified athletes, results and custom column
// sets: two header lines (labels, field names) and one line per row, written
// by the exported object (a competition, an event or a race).

#include "core/Runtime.h"
#include "exchange/ExchangeWriter.h"
#include "platform/Database.h"
#include "platform/Interaction.h"

#include <QString>

#include <functional>
#include <optional>

namespace qp::exchange
{

// The export kinds, numbered as the exports are known to users and logs: a
// byte, so that the list of the kinds is every value of it that names one.
enum class TypeExportation : quint8 {
    Competition = 1,
    FichierChrono = 2,
    Engages = 3,
    Qualifies = 4,
    Resultats = 5,
    Personnalise = 6,
    Qualifiables = 7,
    Performance = 8,
    Jury = 9,
};

// Order of the rows of a custom export.
enum class TriExport { Aucun = 0, CourseEtPlace = 1, Dossard = 2, Nom = 3 };

struct OptionsLignes {
    bool qualifiesSeuls = false;
    bool dossards = true;
    bool resultats = false;
    TriExport tri = TriExport::Aucun;
};

// An exported object: its columns (field name -> label, in order; nothing
// when it has nothing to export) and the writing of its rows.
class ExportSource
{
public:
    virtual ~ExportSource() = default;
    virtual std::optional<OrderedMap<QString>> colonnes() = 0;
    // Writes one line per row; answers the number of rows written.
    virtual qint64 ecrireLignes(ExchangeWriter &writer, const OrderedMap<QString> &colonnes,
                                const OptionsLignes &options, Interaction &ui) = 0;
};

// What the exported rows cover: a competition, one of its individual events,
// or one race.
struct PorteeExport {
    qint32 noCompetition = 0;
    std::optional<qint32> noEpreuve{};
    std::optional<qint32> noCourse{};
};

// The entries of individual events, with their athletes, teams, results,
// races and competition, read straight from the tables.
class ExportIndividuel : public ExportSource
{
public:
    ExportIndividuel(Database &db, PorteeExport portee) : m_db(db), m_portee(portee) {}
    // The standard columns of an individual event; nothing when the
    // competition has no individual event.
    std::optional<OrderedMap<QString>> colonnes() override;
    qint64 ecrireLignes(ExchangeWriter &writer, const OrderedMap<QString> &colonnes, const OptionsLignes &options,
                        Interaction &ui) override;

private:
    Database &m_db;
    PorteeExport m_portee;
};

// The relay members of the Ekiden events' team entries, one row each, in
// event, team and leg order whatever the sort asked.
class ExportEkiden : public ExportSource
{
public:
    ExportEkiden(Database &db, PorteeExport portee) : m_db(db), m_portee(portee) {}
    // The columns every event exports, then the leg and team columns;
    // nothing when the competition has no Ekiden event.
    std::optional<OrderedMap<QString>> colonnes() override;
    qint64 ecrireLignes(ExchangeWriter &writer, const OrderedMap<QString> &colonnes, const OptionsLignes &options,
                        Interaction &ui) override;

private:
    Database &m_db;
    PorteeExport m_portee;
};

// The columns of a custom export, chosen in its dialog; nothing when the
// dialog was cancelled.
struct ColonnesPersonnalisees {
    OrderedMap<QString> colonnes;
    TriExport tri = TriExport::Aucun;
};

struct DemandeExport {
    QString fichier;
    TypeExportation type = TypeExportation::Engages;
    // For a custom export: its dialog, opened once an existing file may be
    // replaced; its choice, or nothing when cancelled.
    std::function<std::optional<ColonnesPersonnalisees>()> personnalise{};
};

enum class IssueExport { Ecrit, RienAExporter, Abandonne };

// Writes one text export (kinds 3 to 6): asks whether bibs are exported
// (entries and qualified), asks before replacing a file, writes the file
// and shows the end text. Throws Error when the file cannot be written; the
// chosen file is then left as it was.
IssueExport ExporterTexte(Interaction &ui, const DemandeExport &demande, ExportSource &source);

// The success text of an export kind; none for the performance export and
// the jury file, which report their own outcome.
QString texteFinExport(TypeExportation type);

} // namespace qp::exchange
