#pragma once

#include "grid/GridModel.h"
#include "grid/TypingHelp.h"
#include "model/results/ListesChrono.h"
#include "platform/Interaction.h"
#include "rules/ContexteCourse.h"
#include "rules/Numerotation.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

namespace qp
{
class Database;
}
namespace qp::events
{
class cEpreuve;
}
namespace qp::competition
{
class cCompetition;
}

namespace qp::results
{

// The columns of the results grid, in design order. The result's own fields
// are written, and so are the athlete's own fields once the row has its
// athlete; the entry and its team are shown beside it (a typed bib,
// licence, name or team selects or fills them in). The official and real
// times sort on their hhmmss values: sorted as their texts, 10'05'' came
// before 9'58''.
#define QP_RESULT_COLUMNS(X)                                                                                           \
    X(tResultat, place, .caption = "Place", .width = 50, .writable = true, .format = grid::Format::Place,              \
      .emptyLast = true)                                                                                               \
    X(tEngagement_Individuel, dossard, .caption = "Dossard", .width = 60, .retypeIsEdit = true)                        \
    X(tResultat, performance, .caption = "Perf.", .width = 80, .writable = true, .editDigits = true,                   \
      .sortField = "performancen")                                                                                     \
    X(tResultat, performanceind, .caption = "Perf. ind", .width = 80, .locked = true)                                  \
    X(tResultat, qualif, .caption = "Qualif", .width = 45, .writable = true)                                           \
    X(tAthlete, nolicence, .caption = "Licence", .width = 80, .retypeIsEdit = true)                                    \
    X(tAthlete, nom, .caption = "Nom", .width = 120, .writable = true, .help = grid::HelpKind::Athletes, .name = true) \
    X(tAthlete, prenom, .caption = "Prénom", .width = 100, .writable = true, .name = true)                             \
    X(tAthlete, anneenaissance, .caption = "Naiss.", .width = 60, .writable = true)                                    \
    X(tAthlete, sexe, .caption = "Sx.", .width = 30, .writable = true)                                                 \
    X(tAthlete, categorie, .caption = "Categ.", .width = 45, .writable = true, .help = grid::HelpKind::Categories,     \
      .builtFrom = {"anneenaissance", "sexe"})                                                                         \
    X(tAthlete, nationalite, .caption = "Nat.", .width = 40, .writable = true, .help = grid::HelpKind::Nationalities)  \
    X(tAthlete, nodept, .caption = "Dép", .width = 40, .writable = true, .help = grid::HelpKind::Departments)          \
    X(tAthlete, noligue, .caption = "Ligue", .width = 45, .writable = true, .help = grid::HelpKind::Leagues)           \
    X(tEquipe, nomequipe, .caption = "Equipe", .width = 120, .help = grid::HelpKind::Teams, .name = true)              \
    X(tEquipe, indiceequipe, .caption = "N°", .width = 30)                                                             \
    X(tEngagement_Individuel, hc, .caption = "Hc", .width = 40, .locked = true, .format = grid::Format::YesNo)         \
    X(tEquipe, typeparticipant, .caption = "Challenge", .width = 60, .writable = true,                                 \
      .help = grid::HelpKind::ParticipantTypes)                                                                        \
    X(tEngagement_Individuel, typeengagement, .caption = "Ind (I)", .width = 40, .locked = true)                       \
    X(tResultat, record, .caption = "Rec.", .width = 40, .writable = true)                                             \
    X(tResultat, niveaures, .caption = "Niv", .width = 40, .locked = true, .writable = true)                           \
    X(tResultat, tpsofficielformate, .caption = "Tps officiel", .width = 80, .locked = true, .writable = true,         \
      .sortField = "tpsofficiel")                                                                                      \
    X(tResultat, tpsreelformate, .caption = "Tps réel", .width = 80, .locked = true, .writable = true,                 \
      .editDigits = true, .sortField = "tpsreel")                                                                      \
    X(tResultat, noplageresultat, .caption = "Plage", .width = 40, .locked = true)                                     \
    X(tResultat, placeplage, .caption = "Place plage", .width = 60, .writable = true, .emptyLast = true)               \
    X(tResultat, noresultat, .caption = "_noresultat", .visible = false, .locked = true)                               \
    X(tResultat, noengagement, .caption = "_noengagement", .visible = false, .locked = true, .writable = true)         \
    X(tResultat, nocourse, .caption = "_nocourse", .visible = false, .locked = true, .writable = true)                 \
    X(tResultat, performancen, .caption = "_performancen", .visible = false, .locked = true, .writable = true)         \
    X(tEngagement_Individuel, noathlete, .caption = "_noathlete", .visible = false, .locked = true)                    \
    X(tEngagement_Individuel, noequipe, .caption = "_noequipe", .visible = false, .locked = true)                      \
    X(tResultat, nocompositionrelais, .caption = "_nocompositionrelais", .visible = false, .locked = true,             \
      .writable = true)                                                                                                \
    X(tResultat, performanceindn, .caption = "_performanceindn", .visible = false, .locked = true)                     \
    X(tResultat, tpsreel, .caption = "_tpsreel", .visible = false, .locked = true, .writable = true)                   \
    X(tResultat, tpsofficiel, .caption = "_tpsofficiel", .visible = false, .locked = true, .writable = true)

QP_GRID_COLUMNS(ColRes, QP_RESULT_COLUMNS)

// What the race's category check answers for a runner.
enum class VerdictCategorie {
    Autorise,  // the athlete may run the race (or the race checks nothing)
    Exception, // not allowed, entered anyway by the user's answer
    Refuse     // not allowed, and the user refused
};

// A time typed below the one of the row above it (a warning).
inline constexpr int kMessageTempsSousPrecedent = 1015;
// A bib no runner of the Ekiden event wears.
inline constexpr int kMessageDossardSansEngagement = 814;
// A bib of the runner of another leg of the Ekiden event.
inline constexpr int kMessageDossardAutreRelais = 1201;

// Told when a bib typed could not be handled because another workstation
// held the base past the wait: the bib stays in its cell.
QString texteDossardNonEnregistre(const QString &dossard);

// Told when a command of the page could not write because another
// workstation held the base past the wait.
QString texteBaseOccupeeNonEnregistre();

// After a numbering of the race by its closed ranges while others are still
// open, whoever asked for it (the button, a hors-concours change, a
// deletion): the ranges numbered. Nothing otherwise.
void informerNumerotation(Interaction &ui, const rules::Numerotation &numerotation);

// The results page's buttons, by index.
enum class BoutonRes { Nouveau, Imprimer, Supprimer, ImprimerDetail, CalculPlace, CalculQualif, Filtre, CalculNiveau };

// What the results page shows and does for one race, without widgets: the
// grid of the race's results, the buttons' state, and the race-day commands
// (bib entry, barcode reads, new, insert and delete rows, numbering, levels,
// time lists). Questions and messages go through the interaction port.
class PageResultatsInd : public QObject
{
    Q_OBJECT

public:
    // `tri`: the sort the race's results were last shown in (a race's
    // results object keeps it from one showing to the next; by place at
    // first). The rows are read in it, then sorted as triAffiche says.
    PageResultatsInd(Database &db, Interaction &ui, qint32 noCourse, rules::PlagePoste plage = {},
                     const grid::Sort &tri = triInitial());
    ~PageResultatsInd() override;

    // The event whose entries the bibs select: a typed bib is looked up and
    // an unknown one entered through the event's own writer. Without one (a
    // page outside the workspace) the entries table is read and written
    // directly.
    void setEpreuve(events::cEpreuve *epreuve) { m_epreuve = epreuve; }
    // The competition whose rules check the athlete's cells typed on a row,
    // individual or Ekiden. Without one (a page outside the workspace) they
    // are not checked.
    void setCompetition(const competition::cCompetition *competition) { m_competition = competition; }
    // The workspace's typing-help list: while it shows, a row written is not
    // checked again (the pick will set its athlete).
    void setTypingHelp(const grid::TypingHelp *help) { m_aideSaisie = help; }
    // The rows this workstation opened for a finisher ("Nouveau", Entrée
    // after the last time), kept by the race's results object from one
    // showing of the page to the next; the page's own set without one.
    void setLignesOuvertes(QSet<qint64> *ouvertes) { m_ouvertesIci = ouvertes ? ouvertes : &m_ouvertesPropres; }
    // Whether something typed after the bib being handled waits for it (the
    // page holds the keys): a bib not taken says in its box, or in the
    // question that refuses it, that they are not taken either.
    void setSaisieApresDossard(std::function<bool()> enAttente) { m_saisieApresDossard = std::move(enAttente); }

    // The sort of a race's results before they were first shown.
    static grid::Sort triInitial() { return {QStringLiteral("place"), false}; }

    grid::GridModel &grille() { return *m_grille; }
    const rules::ContexteCourse &contexte() const { return m_course; }
    // "Résultats individuels sur la course : " and the race's name.
    QString titre() const;

    // The race's stored print filters, counted on the filter button.
    int nbFiltres() const;
    // Which buttons are shown and enabled, and whether the grid takes edits.
    bool boutonVisible(BoutonRes b) const;
    bool boutonActif(BoutonRes b) const;
    bool saisieActive() const;
    // Whether `row` is the last finisher of the grid with its bib in: the
    // last row, or one that only DNF, DQ, DNS or NM rows follow.
    bool dernierArrivant(int row) const;
    // Real-time mode: the real time is typed into its column (locked otherwise).
    void setModeTempsReel(bool on);

    // Re-reads the rows; answers the row to make current: that of
    // `noResultat`, else the last one (`derniere`) or the first one; -1 when
    // the grid has no row.
    int rafraichir(std::optional<qint64> noResultat = std::nullopt, bool derniere = false);

    // The row shown after a bib, and whether the bib was taken: one left
    // unlinked (no entry made, already placed, refused) is to be corrected,
    // so the cursor stays on it.
    struct DossardSaisi {
        int ligne = -1;
        bool pris = false;
    };
    // The bib typed in the row's bib cell: links the row to the entry that
    // carries it (after the participation and category checks), or offers to
    // create the entry.
    DossardSaisi SaisieDossardResultat(int row, const QVariant &dossard);
    // A framed read "*123*": a new row with that bib. False when the text is
    // not a read (then nothing is added).
    bool TraiterLectureCodeBarre(const QString &text);

    // The race's category and sex check of a runner: the athlete of entry
    // `noEngagement` (of that relay leg on an Ekiden leg) when both texts are
    // empty. A refused runner is offered
    // as an exception (question); a race that checks nothing allows all.
    VerdictCategorie TestCategorieAutorisee(qint64 noEngagement, const QString &sexe = {},
                                            const QString &categorie = {});
    // The same, its question asked through `ui` (a replayed question inside
    // a write); `apresDossard`: asked for a bib just typed, whose No drops
    // what was typed after it (said so).
    VerdictCategorie TestCategorieAutorisee(Interaction &ui, qint64 noEngagement, const QString &sexe,
                                            const QString &categorie, bool apresDossard = false);
    // Delete on the bib: the result loses its entry, or its runner's leg on
    // a relay (the bib stays theirs), written with the row's other values;
    // a row that cannot be written drops its changes.
    grid::RowCommit DelierEngagement(int row);
    // Whether a result of the race already belongs to an entry (a leg) of
    // the athlete.
    bool athleteClasse(const QVariant &noAthlete) const;
    // Links the result to the entry (typed "I" when entered as an exception),
    // only while the row still has `lu`, the entry the grid read on it:
    // another workstation's bib typed there meanwhile, or the row deleted,
    // throws the collision (schema::collisionOf), nothing written.
    void lierEngagement(qint64 noResultat, qint64 noEngagement, bool exception, const QVariant &lu);
    // The runner of a relay leg becomes `noAthlete` (a runner named on a
    // leg's result), only while the leg still has `lu`, the runner read.
    void lierCoureurRelais(qint64 noCompositionRelais, qint64 noAthlete, const QVariant &lu);

    // O or N on the hors-concours column: the flag of the row's entry is
    // written (the caller renumbers); false when the row has no entry. A row
    // another workstation changed meanwhile throws its collision, the row
    // read again.
    bool ModifierHc(int row, bool hc);
    // The places after a hors-concours change: the rows keep their order
    // of places, the grid is sorted by place and stays on `garder`; answers
    // that row.
    int RenumeroterApresHc(std::optional<qint64> garder);

    // "Nouveau": a new row after the last place; answers its row, none when
    // typing is not possible here. Throws when the row cannot be written.
    std::optional<int> Nouveau();
    // Insert: a new row at `row`, the rows from it moved down one place;
    // answers and throws as Nouveau.
    std::optional<int> Inserer(int row);
    // "Supprimer": after confirmation, deletes the rows and renumbers.
    bool Supprimer(QList<int> rows);
    // The same in two steps: the question (Yes: true), then the deletion.
    bool DemanderSuppression() const;
    void SupprimerConfirme(QList<int> rows);
    // "Supprimer les résultats...", once asked: the rows the page read are
    // deleted, each only while it holds what was read; a result typed
    // elsewhere since is kept and told.
    void SupprimerTout();
    // "Calcul place", Ctrl+R (renumbering in the grid's order): the grid is
    // sorted by place and answers the row to make current, the one at the
    // position `ligne` the grid stood on (the first when out of range).
    // Ctrl+R answers none when it is refused.
    int CalculPlace(int ligne = -1);
    std::optional<int> Renumeroter(int ligne = -1);
    // "Calcul niveau"; answers the row to make current.
    int CalculNiveau(bool modeTempsReel = false);
    // Shifts of the times from the row (on a relay leg the other time of
    // the teams moved follows); answers that row, shown again.
    int DecaleTemps(int row, bool versLaFin);
    // The bib and time lists, from the lines an import hands over, inside
    // the import's write: their questions go through `demander` (an import
    // asks them with no transaction open), and what they have to tell waits
    // in the answer for AfficherBilanListe, once the write has ended. A bib
    // or time list that fails throws, nothing of it kept.
    using Demande = std::function<Answer(const MessageBox &)>;
    struct BilanListe {
        // In the order of the lines: bibs already placed, times the mask
        // refuses, and (message 0, the text as context) times laid on a row
        // other than their bib's.
        QList<Finding> findings;
    };
    BilanListe ImportDossard(const QList<LigneDossardTemps> &lignes, const Demande &demander);
    BilanListe ImportTemps(const QList<LigneDossardTemps> &lignes, const Demande &demander);
    void AfficherBilanListe(const BilanListe &bilan);
    // The event's entries grid and count read again from the table, once a
    // list that made entries through the event has been kept or rolled
    // back.
    void relireEngagements();

    qint64 noResultat(int row) const;

    // Tells a failure of the page's commands: a base another workstation
    // held past the wait in the user's words, without the engine's
    // statement; any other through the central handler.
    void signaler(const Error &error, const QString &contexte = {});

signals:
    // A bib was typed: its handling follows once the cell's edit has
    // closed (dossardSaisi). Until then the keys typed next wait for it.
    void dossardEnAttente();
    // A typed bib waits for its handling (after the cell's edit has closed).
    void dossardSaisi(int row, const QVariant &dossard);
    // Typing or a command was refused (1197): this workstation no longer
    // holds the range the page is limited to.
    void plagePerdue();

private:
    grid::Declaration declaration();
    // The sort the page is shown in, its rows just read in `tri`.
    grid::Sort triAffiche(const grid::Sort &tri) const;
    grid::CellVerdict verifierCellule(grid::RowEdit &row, grid::CellEdit &cell);
    // A write into this workstation's range while it is in force: error
    // 1197 when another workstation took the range over (claiming a range
    // of the race frees every other), deleted or closed it.
    void verifierPlage() const;
    // A runner just taken on the row `noResultat` outside every range of a
    // race typed in ranges (this workstation holds none): told that the row
    // will not be placed (1199).
    void avertirHorsPlages(qint64 noResultat);
    // The athlete's and team's fields typed on a row: the central check and
    // the race's category check.
    grid::CellVerdict verifierAthlete(grid::RowEdit &row, grid::CellEdit &cell);
    grid::CellVerdict controleCentral(grid::RowEdit &row, grid::CellEdit &cell);
    // The row about to be written: its athlete checked again, its level.
    grid::RowVerdict verifierLigne(grid::RowEdit &row);
    // A time typed over a status row: the row's place, a status code, is
    // that of a finisher again.
    void placerApresStatut(grid::RowEdit &row);
    // 1015 when the time typed into `champ` is below the row above's.
    std::optional<Finding> tempsSousPrecedent(grid::RowEdit &row, const QString &champ) const;
    // A leg of an Ekiden relay: the row's team entry, the leg time from the
    // cumulative time typed, the leg time typed, the team's other times once
    // that row is written, and the bib naming a runner's leg.
    qint32 engagementRelais(const QVariant &noCompositionRelais) const;
    grid::CellVerdict deduireTempsRelais(grid::RowEdit &row);
    grid::CellVerdict verifierTempsRelais(grid::RowEdit &row, grid::CellEdit &cell);
    void suivreTempsSaisi(int row);
    // `coureurLu`: the leg's runner the grid read on the row.
    DossardSaisi SaisieDossardRelais(qint64 noResultat, qint32 dossard, const QString &texte,
                                     const QVariant &coureurLu);
    // After a bib's handling failed or was refused: the failure told (with
    // `contexte` under it), the grid read again. Every box that refuses a
    // bib is shown here, but that of ligneDejaSaisie.
    DossardSaisi echecDossard(qint64 noResultat, const QString &texte, const Error &e, const QString &contexte = {});
    // A bib typed on a row another workstation filled since the grid read
    // it: told, the row shown as it is now.
    DossardSaisi ligneDejaSaisie(qint64 noResultat, const QString &texte, bool supprimee);
    // The line said under a refusal of a bib (`question`: under the question
    // whose No refuses it) while something typed after it waits: it goes
    // too. Empty when nothing waits.
    QString saisieApresDossard(bool question) const;
    // The same line, for the box to add once keys typed after the bib reach
    // it (they never answer it); empty on a page that holds no keys.
    QString noteSaisie(bool question) const;
    // After a numbering: the grid sorted by place, back at the position
    // `ligne` when the grid still has it.
    int retourPosition(int ligne);
    // Runs a list import that may make entries through the event: until it
    // returns, the entries count as possibly changed (a list that throws has
    // its entries rolled back behind the grid); then as its result says.
    template <typename Import> auto suivreEngagements(Import import)
    {
        const bool avant = m_engagementsAjoutes;
        m_engagementsAjoutes = m_epreuve != nullptr;
        auto bilan = import();
        m_engagementsAjoutes = avant || bilan.engagementsCrees > 0;
        return bilan;
    }

    Database &m_db;
    Interaction &m_ui;
    rules::ContexteCourse m_course;
    events::cEpreuve *m_epreuve = nullptr;
    const competition::cCompetition *m_competition = nullptr;
    const grid::TypingHelp *m_aideSaisie = nullptr;
    QSet<qint64> m_ouvertesPropres;
    QSet<qint64> *m_ouvertesIci = &m_ouvertesPropres;
    // A list made (or may have made) entries through the event since its
    // entries were last read again.
    bool m_engagementsAjoutes = false;
    std::unique_ptr<grid::GridModel> m_grille;
    bool m_lectureCodeBarre = false;
    // A read's bib being handled: the keys after it are the next read, which
    // goes on whatever became of this one.
    bool m_lectureEnCours = false;
    std::function<bool()> m_saisieApresDossard;
    // The leg result whose time was typed: the team's other times follow once
    // that row is written.
    QVariant m_tempsASuivre;
};

} // namespace qp::results
