#pragma once

#include "grid/Grille.h"
#include "model/competition/SaisieLue.h"
#include "platform/Error.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace qp::grid
{
class GridModel;
}

namespace qp::competition
{
class cCompetition;
class FormState;
class WorkspaceState;
} // namespace qp::competition

namespace qp::athletes
{

class EpreuveEngagements;

// The athlete-and-entry panel of the entry form: the athlete, the athlete's
// team for this entry and the entry itself, filled from the current row of
// the entries under the form and saved back (athlete, then team, then
// entry, each checked before anything is written). One per workspace.
class cInfoAthEng
{
public:
    // `selection` gives the selected competition and event.
    using Selection = std::function<std::pair<competition::cCompetition *, EpreuveEngagements *>()>;
    cInfoAthEng(competition::WorkspaceState &state, Selection selection, grid::Grille source);
    ~cInfoAthEng();

    // The entry, athlete and team the panel shows, with what the panel
    // writes into the athlete record besides its fields.
    struct Fiche {
        QVariant noEngagement{};
        QVariant noAthlete{};
        QVariant noEquipe{};
        // Licence data of the athlete shown, written into the athlete record.
        QString typeLicence;
        bool pratiquant = true;
        // The club the athlete fill-in found for the entry's team; none until
        // it gives one (Null included), and none again at each display.
        std::optional<QVariant> noClub;
    };
    Fiche &fiche() { return m_fiche; }
    const Fiche &fiche() const { return m_fiche; }

    competition::FormState &panneau() { return *m_panneau; }

    // Shows the current row of the entries (`vide`: clears the panel).
    void AfficheParam(bool vide);
    // Saves the panel: the three steps' checks first, then their writes
    // together. The refusal or failure (after it was shown), nothing when
    // saved.
    std::optional<Error> Update();
    // The values kept from the previous entry, on a new entry.
    void Memoriser(const QVariantMap &values, const QString &focus);

    // The entry performance box got the focus: its digits alone, for editing
    // (empty for none).
    void perfEntree();
    // ... and lost it: the text written with the competition's mask; a text
    // that cannot be is refused (1013) and the box shows again what it held.
    void perfSortie();
    // The type of entry was left: false after the too-long message (714),
    // the focus going back to it.
    bool typeEngagementQuitte();
    // The team name or index was left: the league and department of the
    // team of that name (and index, when it is a number), when the
    // competition has one.
    void equipeQuittee();
    // The birth box was left: a valid birth date or year is written in full
    // and gives the category (with the sex shown); false for one that is not
    // valid (nothing changed; the focus goes back to a box not empty).
    bool naissanceQuittee();
    // The sex box was left (its text made an item of its list): the category
    // from the birth shown and that sex, or none.
    void sexeQuitte();
    // The nationality got the focus: the item of its code ("Fra" for none)
    // is chosen, or none.
    void nationaliteEntree();
    // The nationality was left: its three-letter code, or nothing when no
    // item of the list is chosen.
    void nationaliteQuittee();
    // The league was left: emptied unless an item of its list is chosen.
    void ligueQuittee();

    // What the licence fill-in ended with.
    enum class Remplissage {
        Fait,   // the panel shows the athlete found, or nothing found
        Refuse, // the user refused the athlete's licence: the team fields stay
    };
    // A licence number typed in the panel: the athlete of this competition,
    // else the licensee, else the athlete of another competition, fills the
    // athlete fields (the licence stays as typed), then the team fields with
    // the team of one of the athlete's entries or else with the club's; a
    // licence found nowhere empties them. Nothing is written until the
    // panel is saved. Database failures are thrown.
    Remplissage RemplirDepuisLicence(const QString &licence);

private:
    void EffaceChamps();
    void AfficheChamps();
    // The fields from that row of the source (AfficheChamps); failures thrown.
    void remplirDepuisLigne(const grid::GridModel &m, int row);
    // The team fields from the competition's team of that number, or from
    // the club of that number (its master club where the competition uses
    // them); emptied when none. The team is found again when saved.
    void equipeDepuis(const QVariant &valeur, bool parClub);

    competition::WorkspaceState &m_state;
    // The grid whose current row the panel shows (the entries under the
    // form, or the legs of an Ekiden team entry).
    grid::Grille m_source;
    Fiche m_fiche;
    Selection m_selection;
    std::unique_ptr<competition::FormState> m_panneau;
    // The performance box as it was shown before it got the focus (the
    // entry's, or the one typed and accepted last).
    QString m_perfAvant;
    // The entry, its athlete and its team as the source read them when the
    // panel was filled, and what the panel showed: a save of that entry
    // writes what differs from them, while the rows still hold what was read
    // of them (their links included).
    struct Lu {
        schema::FieldValues engagement;
        schema::FieldValues athlete;
        schema::FieldValues equipe;
    };
    Lu m_lu;
    competition::SaisieLue m_saisieLue{{m_panneau.get()}};
    void noterFiche(const grid::GridModel *m, int row);
};

} // namespace qp::athletes
