#pragma once

// The Ekiden event's side of the exchange imports: the rows of an import
// table become team entries and relay legs of the event (their athletes and
// teams found or created), and the results rows become team results and leg
// results. Everything runs inside the import's one transaction; rows refused
// are logged and counted through the import run.

#include "core/Finding.h"
#include "exchange/ChronoFile.h"
#include "exchange/EkidenExchange.h"
#include "exchange/ImportDriver.h"
#include "exchange/ImportTable.h"
#include "model/athletes/AthleteWriter.h"
#include "model/competition/WorkspaceState.h"
#include "rules/ReglesEquipe.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qp::ekiden
{

struct EpreuveEkidenCible {
    qint32 noEpreuve = 0;
    QString nomEpreuve{};
    // The rows also carry results: team entries and legs already present
    // are taken again without a refusal.
    bool engageInRes = false;
    // The import table's columns, in their order: the values a refused row
    // is logged with.
    QStringList colonnes{};
};

// Gives each row of the event a team entry (a new one for a team the event
// does not hold yet, without team when the row names none) and a leg: the
// one of its bib or licence, else a new one with the file's position and bib
// as they stand, unless the row opens a team block without bib nor licence
// (a team line). A team already entered (642), a bib (632) or a licence
// (627) already on a leg of the event are logged, unless the rows carry
// results. A leg position or a bib that is no number, or a cell of a new
// runner its field refuses (a sex neither M nor F, a licence, a birth
// value), refuses the line: nothing of it is stored. A bib `cles` holds for
// an earlier line refuses the line, told with its number in the file; a line
// takes its bib unless refused for its own cells. Each line counts once:
// valid when it stored or took a team entry or a leg, else refused. The
// numbers of the team entry and leg are written into the row.
void ImporterEngagementEkiden(const athletes::AthleteContext &context, const EpreuveEkidenCible &epreuve,
                              QList<exchange::ImportRow> &rows, exchange::ImportRun &run, athletes::LicenceTypes &types,
                              exchange::ClesLignes &cles);

// The results rows into the team entries (place of the team, its time,
// qualification mark) and one leg result per row with a leg, a race and a
// result (its place, times and the row's qualification mark).
void ImporterResultatsEkiden(Database &db, qint32 noEpreuve, const QList<exchange::ImportRow> &rows);

// The Ekiden event as the results import sees it. Its teams are ranked
// under `criteres`, the filters of the event's team results page.
class EpreuveEkidenImport : public exchange::EpreuveEkidenImportee
{
public:
    EpreuveEkidenImport(athletes::AthleteContext context, qint32 noEpreuve, rules::CriteresFiltreEquipe criteres = {});
    qint32 NoEpreuveCompetition() const override { return m_noEpreuve; }
    void SupprimerCourses(Database &db) override;
    qint32 CourseRelais(Database &db, const QVariant &nomCourse, const QVariant &distanceCourse, int ordre) override;
    void ImporterEngagement(exchange::ImportRun &run, QList<exchange::ImportRow> &rows, const QStringList &colonnes,
                            exchange::ClesLignes &cles) override;
    void ImporterResultats(exchange::ImportRun &run, const QList<exchange::ImportRow> &rows) override;
    void CalculerPlace(Database &db) override;

private:
    athletes::AthleteContext m_context;
    qint32 m_noEpreuve = 0;
    rules::CriteresFiltreEquipe m_criteres;
};

// Kind 9 into one Ekiden event, or (`noEpreuve` 0) into the competition's
// Ekiden events named by the rows, an event of a name the competition lacks
// created with the Ekiden call code and the default legs `relais`: their
// team entries and legs from the file.
class ImportEngagementsEkiden : public exchange::TextImporter
{
public:
    ImportEngagementsEkiden(athletes::AthleteContext context, qint32 noEpreuve = 0,
                            QList<competition::EkidenLeg> relais = {})
        : m_context(std::move(context)), m_noEpreuve(noEpreuve), m_relais(std::move(relais))
    {
    }
    // A file without a data line is refused as the individual entries import
    // refuses it (it ended on the success message, nothing imported).
    bool verifierFichier(const QString &fichier, Interaction &ui, ImportLog *log) override;
    exchange::ResultatImporteur importer(exchange::ImportRun &run) override;

private:
    athletes::AthleteContext m_context;
    qint32 m_noEpreuve = 0;
    QList<competition::EkidenLeg> m_relais;
};

// Kinds 7 and 8 on a leg. A bib list (each line may carry the time): each
// bib's leg gets a result in the race at the next place. A time list: each
// time written by bib into the leg's results, with its leg time. A bib on no
// leg (or no result of the leg), or a leg already placed, is logged.
class ImportListeRelais : public exchange::TextImporter
{
public:
    ImportListeRelais(qint32 noCourse, bool dossards) : m_noCourse(noCourse), m_dossards(dossards) {}
    bool verifierFichier(const QString &fichier, Interaction &ui, ImportLog *log) override
    {
        return exchange::ImportDossardsTemps(m_dossards).verifierFichier(fichier, ui, log);
    }
    exchange::ResultatImporteur importer(exchange::ImportRun &run) override;

private:
    qint32 m_noCourse = 0;
    bool m_dossards = false;
};

} // namespace qp::ekiden
