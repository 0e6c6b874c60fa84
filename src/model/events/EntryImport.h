#pragma once

// The entry import: the rows of an exchange text file become entries of the
// individual events of a competition (events created by name) or of one
// event, with their athletes and teams found or created. Every row refused
// is logged with its line number; the whole import is one transaction.

#include "exchange/ImportDriver.h"
#include "exchange/ImportTable.h"
#include "model/athletes/AthleteWriter.h"
#include "reference/CategoryList.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qp::events
{

// The athlete and team of one row (nothing when the row names none).
struct AthleteEtEquipe {
    std::optional<qint32> noAthlete{};
    std::optional<qint32> noEquipe{};
    // What a new athlete was written without (a refused value, a category
    // not computed), each an indented line of the import log.
    QStringList remarques{};
    // A new athlete whose category the row gives none of, nor lets compute.
    bool categorieNonCalculee = false;
};

// The competition's teams by name (accents and case aside, as names are
// compared everywhere) and index, read once for an import and completed with
// the teams it makes: a row finds its team without reading the teams again.
class EquipesConnues
{
public:
    EquipesConnues(Database &db, qint32 noCompetition);
    // The first team (by number) of that name, and of that index when the
    // index is a number; nothing when none.
    std::optional<qint32> trouver(const QString &nom, const QVariant &indice) const;
    // Whether a team of the competition has that name, whatever its index.
    bool nomConnu(const QString &nom) const;
    // A team the import made (or found otherwise), as stored.
    void ajouter(qint32 noEquipe);

private:
    struct Equipe {
        qint32 no = 0;
        QVariant indice;
    };
    static QString cle(const QString &nom);
    void garder(qint32 no, const QString &nom, const QVariant &indice);
    Database &m_db;
    QHash<QString, QList<Equipe>> m_parNom;
};

// How a row finds its athlete and team. With `equipes` the team is found
// among them, and a new one joins them; with `athletes` a new athlete is
// inserted through it.
struct OptionsLigne {
    athletes::LicenceTypes *types = nullptr;
    EquipesConnues *equipes = nullptr;
    schema::RowInserter *athletes = nullptr;
    // The individual event the row enters: a row without licence then finds
    // the athlete of its names not entered in it yet.
    std::optional<qint32> noEpreuveInd{};
    // An athlete without club, whose row names no team, joins the
    // competition's team of those without licence (an individual entry).
    bool equipeSansClub = false;
};

// One row of the import table to an athlete and a team. The athlete is
// found among the competition's athletes by its licence, else (a row
// without licence, with `noEpreuveInd`) by its names, accents and case
// aside; else it is created, what the row leaves unsaid taken from the
// licensee file (its nationality "Fra" when none is known), its category
// computed when the row gives none ("?" when it cannot be), and the remarks
// say what it was written without. The team is found by name and index, or
// named after the club, else created; with `equipeSansClub` an athlete
// without club whose row names no team takes the team of those without
// licence.
AthleteEtEquipe ImporterEngagementLigne(const athletes::AthleteContext &context, const exchange::ImportRow &row,
                                        const OptionsLigne &options);

// The race whose category control applies to the rows (results import).
struct ControleCourse {
    qint32 noCourse = 0;
    bool controleCategorie = false;
    QString sexe{};
    // The race's authorised categories, read once from its stored list.
    std::optional<reference::CategoryDict> categoriesAutorisees{};
};

struct EpreuveImportee {
    qint32 noEpreuve = 0;
    QString nomEpreuve{};
    // The import table's columns in order: a refused row is logged with its
    // values in that order.
    QStringList colonnes{};
    // Rows whose bib (or licence) is already entered take that entry instead
    // of being refused (results import).
    bool engageInRes = false;
    std::optional<ControleCourse> course{};
};

// Gives each row of `rows` that belongs to the event an entry: a new one, or
// with `engageInRes` the one already holding its bib or licence. The entry's
// number is written into the row's "noengagement"; refused rows are logged
// and counted through `run`, each as "Ligne: " and its number among the
// event's rows, " ->Liste d'engagé(e)s : ", the event's name, " / " and the
// reason, then its values each followed by a TAB. Runs as a savepoint of the
// import.
void ImporterEngagement(const athletes::AthleteContext &context, const EpreuveImportee &epreuve,
                        QList<exchange::ImportRow> &rows, exchange::ImportRun &run, athletes::LicenceTypes &types);

// The licence types the import knows (the reference tables).
athletes::LicenceTypes typesLicenceConnus(Database &db);

// Kind 9: entries into a competition (rows sorted to their events by name,
// missing events created) or into one individual event.
class ImportEngagements : public exchange::TextImporter
{
public:
    ImportEngagements(athletes::AthleteContext context, std::optional<qint32> noEpreuve)
        : m_context(std::move(context)), m_noEpreuve(noEpreuve)
    {
    }
    exchange::ResultatImporteur importer(exchange::ImportRun &run) override;

private:
    athletes::AthleteContext m_context;
    std::optional<qint32> m_noEpreuve;
};

// The options of the import table of an entry file.
exchange::ImportTableOptions optionsTableEngagements();

} // namespace qp::events
