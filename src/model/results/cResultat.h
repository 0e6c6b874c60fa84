#pragma once

#include "grid/Declaration.h"
#include "model/competition/NodeCounter.h"

#include <QSet>
#include <QString>
#include <memory>

namespace qp::races
{
class cCourse;
}

namespace qp::results
{

class PageResultatsInd;
class cResDetDuree;

// The individual results of a race, under the race's results node
// "Résultats individuels(40)".
class cResultat : public competition::NodeCounter
{
public:
    explicit cResultat(races::cCourse &parent);
    ~cResultat() override;

    races::cCourse &Parent() const { return m_parent; }
    // Key of the results node: the race's key ending in 3.
    QString key;

    qint32 AthleteCount() const { return count(); }
    // Stores the count and rewrites the results node.
    void setAthleteCount(qint32 n) { setCount(n); }
    // The number of results of the race, of this workstation's range while
    // it is in force.
    virtual qint32 GetNbResultat() const;
    // Shows the results page: the race's rows are read again (with this
    // workstation's result range as it stands) and bound to the results
    // grid.
    virtual void Affiche();
    // What the results page works on; null until the page was first shown
    // (or when the race could not be read).
    PageResultatsInd *saisie() const { return m_saisie.get(); }
    // The laps of the current result, for a race run over a fixed duration
    // (null for any other race, and until the page was first shown).
    cResDetDuree *cResDetail() const { return m_detail.get(); }

    qint32 countItself() const override { return GetNbResultat(); }

protected:
    competition::WorkspaceState &counterState() const override;
    QString counterNodeKey() const override { return key; }

private:
    races::cCourse &m_parent;
    // The sort of the results grid, kept from one showing of the page to
    // the next.
    grid::Sort m_tri;
    // The rows this workstation opened for a finisher in the race: the next
    // one is typed into such a row left empty, never into another's.
    QSet<qint64> m_ouvertesIci;
    std::unique_ptr<PageResultatsInd> m_saisie;
    std::unique_ptr<cResDetDuree> m_detail;
};

} // namespace qp::results
