#pragma once

#include "core/Finding.h"
#include "grid/Declaration.h"
#include "model/competition/NodeCounter.h"
#include "model/competition/SaisieLue.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

namespace qp::competition
{
class cCompetition;
class FormState;
} // namespace qp::competition
namespace qp::grid
{
class GridModel;
}

namespace qp::athletes
{

// The athletes of a competition, under the node "Athlète (120)", and their
// page: the filter strip, the grid of the athletes (edited in place) and the
// panel "Information athlète" of the current athlete with what it runs
// (AfficheEpreuveAthlete, which walks the events, is in events/Parents.cpp).
class cInfoAthlete : public competition::NodeCounter
{
public:
    explicit cInfoAthlete(competition::cCompetition &parent);
    ~cInfoAthlete() override;

    competition::cCompetition &Parent() const { return m_parent; }
    // Key of the athletes node: the competition's key ending in 0.
    QString key;

    // The athlete shown in the panel; Null when the list is empty.
    const QVariant &NoAthlete() const { return m_noAthlete; }

    qint32 AthleteCount() const { return count(); }
    // Stores the count and rewrites the athletes node and the page's label.
    void setAthleteCount(qint32 n) { setCount(n); }
    // The number of athletes of the list as the filters stand.
    virtual qint32 GetNbAthlete() const;

    // Shows the athlete list page (its lists filled, the filters put back).
    virtual void Affiche();
    // Rebuilds the list; the athlete `selected` (not 0) becomes current.
    void Refresh(qint32 selected);
    // Reads the filter strip into the filters, refreshes the list and counts it.
    void Filtrer();
    // The sort of a header click (ChampTri, TriDecroissant), kept with the
    // filters while the competition is open.
    void setTri(const grid::Sort &tri) { m_tri = tri; }
    const grid::Sort &tri() const { return m_tri; }
    // An empty athlete row, current on its licence.
    void Add();
    // Deletes the selected athletes (`several`) or the current one.
    void Delete(bool several);

    // The panel: filled from the current row, saved into it. Update answers
    // the refusal (after it was shown), nothing when written.
    void AfficheParam();
    std::optional<Error> Update();

    // The panel's fields left or chosen by the user (nothing is written):
    // the birth written in full with its category (false when not valid),
    // the sex giving the category of the birth shown,
    // the nationality's item and code, a club giving its league, department
    // and master club, a league giving the clubs of the department shown (or
    // of that league); a club or league typed and left without an item of
    // its list is emptied.
    bool naissanceQuittee();
    void sexeQuitte();
    void nationaliteEntree();
    void nationaliteQuittee();
    void clubChoisi();
    void ligueChoisie();
    void listeQuittee(const QString &tag);
    // The league of the list's filters was left: emptied unless an item of
    // its list is chosen.
    void filtreLigueQuitte();

    grid::GridModel &liste();
    competition::FormState &panneau() { return *m_panneau; }
    competition::FormState &filtres() { return *m_filtres; }

    qint32 countItself() const override { return GetNbAthlete(); }

protected:
    competition::WorkspaceState &counterState() const override;
    QString counterNodeKey() const override { return key; }
    void countShown(qint32 count) override;

private:
    // Filters and sort of the list, kept while the competition is open.
    struct Filtres {
        QVariant equipe{}; // the team's number; Null: any team
        qint32 noEpreuve = 0;
        QString typeParticipant;
        QString ligue;
        QString sexe;
        QString categorie;
    };
    Filtres m_filtresChoisis;
    grid::Sort m_tri{QStringLiteral("nolicence"), false};
    QVariant m_noAthlete{};
    grid::Query query() const;
    void RemplirPagePropriete();
    // The panel as filled from the current row, and the row as the list read
    // it: a save writes the fields the user changed since, while the row
    // still holds what was read of them.
    void noterPanneau();
    void AfficheEpreuveAthlete();
    int currentRow() const;

    competition::cCompetition &m_parent;
    std::unique_ptr<grid::GridModel> m_liste;
    std::unique_ptr<competition::FormState> m_panneau;
    std::unique_ptr<competition::FormState> m_filtres;
    competition::SaisieLue m_saisieLue{{m_panneau.get()}};
    bool m_longueursFixees = false;
};

} // namespace qp::athletes
