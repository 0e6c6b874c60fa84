#pragma once

#include "model/competition/WorkspaceState.h"
#include "rules/EquipesSaisie.h"

#include <QObject>
#include <QVariant>
#include <memory>
#include <optional>

namespace qp
{
class Transaction;
}
namespace qp::grid
{
class GridModel;
}
namespace qp::athletes
{
class cInfoAthEng;
}
namespace qp::events
{
class cEpreuve;
}
namespace qp::competition
{
class cCompetition;
}

namespace qp::workspace
{

class Workspace;

// How the athlete fill-in reads its value.
enum class ModeRemplissage {
    NouvelAthlete = -1, // a name typed on a row without licence: a new athlete from the row
    Licence = 0,        // the value is a licence number
    NoAthlete = 2       // the value is an athlete number (a pick in the typing-help list)
};

// The data entry of the workspace's grids: the cell and row checks every
// workspace grid runs, and the data-entry events (a value typed or picked in
// a cell, a new entry row) with the fill-ins they start. A refusal is shown
// once, here.
class SaisieDonnee : public competition::GridSteps
{
public:
    explicit SaisieDonnee(Workspace &workspace);
    ~SaisieDonnee() override;
    SaisieDonnee(const SaisieDonnee &) = delete;
    SaisieDonnee &operator=(const SaisieDonnee &) = delete;

    grid::CellVerdict cellCheck(grid::Grille grille, grid::RowEdit &row, grid::CellEdit &cell) override;
    grid::RowVerdict rowCheck(grid::Grille grille, grid::RowEdit &row) override;

    // AffecteInfoAthleteEngage on the entry list: finds the athlete (this
    // competition, then the licensees, then the other competitions), makes
    // sure the competition holds it, finds or makes its club's team and
    // links the grid's row to them; the row is then written. A refusal
    // (627: already entered) throws qp::Error with the row's edits dropped.
    void AffecteInfoAthleteEngage(ModeRemplissage mode, const QVariant &valeur, grid::Grille grille, bool remplacer);
    // AffecteInfoEquipeEngage on the entry list, the Ekiden team entries and the
    // results (the team of the result's entry, made on request): links the row to the team
    // of the competition named by its team name and grille (a new team when
    // there is none; an empty name: no team) and writes the row. The team
    // itself is never renamed.
    void AffecteInfoEquipeEngage(grid::Grille grille);
    // AffecteEquipeLigne (Delete on the team index): the row, on the entry
    // list, or the row's entry, on the results, is linked to the team of its
    // name and index exactly (no index: the team without index), made when
    // missing, and written; the row's other pending changes are dropped. A
    // result without entry keeps its nothing.
    void AffecteEquipeLigne(grid::Grille grille);

    // TraiterLectureCodeBarre on the entry list (reader mode 2): a read
    // framed by "*" adds an entry, whose athlete is filled in from the code
    // as from a typed licence. False (nothing done) when the text is not a
    // read; the row the read was typed into loses its pending changes.
    bool TraiterLectureCodeBarre(const QString &lecture);

    // AffecteEquipeNonLicencie (Ctrl+L): the entry takes the competition's
    // team "Non licencié(e)", made when missing. On the entry list the row
    // is linked to it (with an athlete, the athlete's league and department
    // follow the team) and written, the row's other values kept; on the
    // entry form the form's team fields take it, saved with the form.
    // A failure is told, once.
    void AffecteEquipeNonLicencie(grid::Grille grille);

    // Enter in the licence box of the entry form: the form's athlete fields
    // and team fields filled from the licence (nothing written), and the
    // form marked changed. A failure is shown.
    void AffecteLicenceFiche(const QString &licence);

    // gMyInfoAthleteEngagement: the entry form's panel, made when the
    // competitions are loaded; null before.
    athletes::cInfoAthEng *infoAthEng() const { return m_infoAthEng.get(); }
    // "Enregistrer" of the entry form: the first-name check where the
    // competition asks for it, then EnregistrerEngagementFiche; the button
    // is hidden once saved. A form shown without entry makes its entry as
    // it is saved, so that a refused save leaves no entry behind.
    void EnregistrerFiche();
    // The athlete refused when already entered in another entry of the
    // event (627), then the panel saved; true when saved (a refusal has been
    // shown).
    bool EnregistrerEngagementFiche();

    // What a cell takes of a line picked in the typing-help list: a
    // nationality its code (the line's first 3 characters, "Esp - Espagne"
    // gives Esp), any other field the line's text.
    static QString texteChoisi(const QString &champ, const QString &texte);

private:
    void registerCommands();
    // The entry performance typed on the entry list, in the competition's
    // mask with its number beside it.
    grid::CellVerdict convertirPerfEngagement(const competition::cCompetition &c, grid::RowEdit &row,
                                              const grid::CellEdit &cell);
    bool confirmer(const QString &message);
    // The rows being typed that "DeleteEngagement" takes: the entry among
    // those chosen, the leg of a team entry among them.
    QList<grid::Grille> engagementsTapesSupprimes() const;
    void affecteValeur(grid::Grille grille, const QString &champ);
    void affecteValeurListe(grid::Grille grille, const QVariant &itemData);
    // A new entry on that entries page; its number, 0 when none was made.
    qint32 addEngagement(grid::Grille grille);
    // GetNoEquipeLigne: the team named by the row's name and index, added
    // when missing; none for a row without team name.
    std::optional<rules::EquipeNommee> GetNoEquipeLigne(grid::Grille grille, int row);
    void engagementAjoute(events::cEpreuve &e);
    // Writes the row the fill-in made, then shows it again from the database
    // on the column where the typing was.
    // `ecriture`, the write the fill-in opened before the row, ends with it
    // (taken back when the row is not written, before that is told).
    void ecrireLigne(grid::Grille grille, int row, const QString &colonne, Transaction *ecriture = nullptr);
    // The row shown as the database now has it, after a fill-in found it
    // changed or deleted by another workstation.
    void montrerLigneCommeMaintenant(grid::Grille grille, int row);
    // The same for a row of the results grid, shown again from the race's
    // results; `ecriture`, the write the fill-in opened before the row,
    // ends with it (kept when the row is written, else taken back).
    void ecrireResultat(int row, const QString &colonne, Transaction *ecriture = nullptr);
    // How the typed team is found: by its name, the index matching when it
    // is a number (AffecteInfoEquipeEngage), or the team of that name and
    // exactly that index (AffecteEquipeLigne).
    enum class RechercheEquipe { ParNom, IndiceExact };
    void lierEquipe(grid::Grille grille, RechercheEquipe recherche);
    // AffecteEquipeNonLicencie's work; its failure thrown.
    void equipeNonLicencie(grid::Grille grille);
    // The athlete a fill-in found or made, and the category and sex of the
    // row it was found in (for the race's category check).
    struct AthleteRemplissage {
        QVariant noAthlete;
        QVariant noEquipe;
        QString categorie;
        QString sexe;
    };
    // The fill-in's last step on the results grid, once accepted: the row is
    // linked to an entry of the event for that athlete (made when the row
    // had none), typed "I" when entered as a category `exception`.
    void AffecteAthleteResultat(const AthleteRemplissage &athlete, int row, const QString &colonne, bool exception,
                                Transaction *ecriture = nullptr);
    // The fill-in's last step on a relay leg: the leg's own cells written,
    // then its runner (none when the licence was refused). A runner who was
    // not an athlete of the competition before (`dejaDansCompetition`
    // false: made, or the leg's runner rewritten from another's data) has
    // the legs read again first.
    void AffecteAthleteRelais(const QVariant &noAthlete, bool dejaDansCompetition, int row, const QString &colonne,
                              Transaction *ecriture = nullptr);
    // The team of the team entry whose composition is shown.
    std::optional<rules::Equipe> equipeComposee() const;
    // The entry form follows the current row of its list (`force`: shown
    // again even when it is the row already shown).
    void ligneFiche(bool force = false);

    // Deletes the entry a refused athlete was to fill in, when it is the one
    // the last new entry action made and it still has no athlete nor result;
    // the entries grid is read again. True when it went.
    bool retirerEngagementNouveau(events::cEpreuve &e, grid::Grille grille, const QVariant &noEngagement);
    // Remembers `noEngagement` (0: none) as the entry the last new entry
    // action made, with its stored row.
    void engagementNouveau(qint32 noEngagement);

    Workspace &m_ws;
    std::unique_ptr<athletes::cInfoAthEng> m_infoAthEng;
    // The row a detail panel showed last, the entry form's or the athlete
    // list's (-1: none): a reposition on that row leaves the panel as the
    // user typed it. The row is told by its position and by its key alike:
    // another entry or athlete come to that position (a row deleted, a list
    // read again) is shown, or the panel would show one record and save
    // into another.
    struct LigneAffichee {
        grid::Grille grille = grid::Grille::EngagementFiche;
        int position = -1;
        QVariant cle;
        bool operator==(const LigneAffichee &) const = default;
    };
    LigneAffichee m_ligneAffichee;
    qint32 m_epreuveFiche = -1;           // the event whose entries the form showed
    bool m_ficheRemplie = false;          // the form was filled once (its lists with it)
    qint32 m_engagementNouveau = 0;       // the entry the last "Nouvel engagement" (or read) made
    QVariantMap m_engagementNouveauLigne; // and its stored row as it was made
    // The team the last team fill-in added for a row (a name never seen),
    // and that row by its key.
    struct EquipeAjoutee {
        grid::Grille grille = grid::Grille::EngagementListe;
        QVariant cle;
        qint32 noEquipe = 0;
    };
    std::optional<EquipeAjoutee> m_equipeAjoutee;
    QObject m_context; // the connections end with this object
};

} // namespace qp::workspace
