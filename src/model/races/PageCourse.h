#pragma once

#include "core/Finding.h"
#include "model/competition/FormState.h"
#include "model/competition/SaisieLue.h"
#include "model/races/ParamCourse.h"
#include "platform/Error.h"
#include "reference/PickList.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace qp::grid
{
class GridModel;
struct Sort;
} // namespace qp::grid
namespace qp::competition
{
class WorkspaceState;
}

namespace qp::races
{

class cCourse;

// How a save of the race page ended.
struct EnregistrementPage {
    enum class Etat {
        Enregistre, // written; the page shows the race again
        Incoherent, // the team criteria do not hold together: nothing written
        Refuse,     // a check refused a value (`refus`, its field naming the control)
        Recreee,    // another workstation deleted the race: written as a new row of its event (`nouvelle`)
        Supprimee,  // the race and its event deleted by another workstation: nothing written
        Echec       // the database failed (erreurs() says why)
    };
    Etat etat = Etat::Enregistre;
    std::optional<Finding> refus{};
    bool ordreChange = false; // written with another print order: the event's races are sorted again
    qint32 nouvelle = 0;      // Recreee: the race's new number
};

// The race page ("fraPropriete(7)") without widgets: each control under the
// tag of the tCourse field it edits ("nomcourse"), the others under their
// window name, with what a change of one does to the others (the laps of a
// race over a duration, the official event's defaults and lock, the cross
// type, the default team criteria, the authorised categories), the save, and
// the race's qualification criteria with their grid. The page draws the
// state and hands the user's edits back. It never talks to the user: a
// failure it meets on the way is kept for the page to report (erreurs()).
class PageCourse
{
public:
    // The selected race, nothing when none is.
    using Selection = std::function<cCourse *()>;
    PageCourse(competition::WorkspaceState &state, Selection course);
    ~PageCourse();
    PageCourse(const PageCourse &) = delete;
    PageCourse &operator=(const PageCourse &) = delete;

    competition::FormState &form() { return *m_form; }
    const competition::FormState &form() const { return *m_form; }

    // AfficheParam: the page filled from the race's row, the qualification
    // criteria in mode 0 (the race's own, editable), the save button hidden.
    void AfficheParam();
    // A control the user changed, with what follows from it; then the save
    // button shows.
    void modifie(const QString &tag);

    // The duration box got the focus: edited as plain digits.
    void entre(const QString &tag);
    // A box was left: the start time written as hh:mm, the duration in the
    // competition's mask, the team criteria checked (their warning kept for
    // the page to show), the category completed from its list (emptied when
    // it begins no item), the first official event chosen when none is.
    // False when the value is refused: the failure is kept, the text stays
    // and the focus goes back to the box.
    bool quitte(const QString &tag);

    // TestCoherenceCritereEquipe on the page's team criteria.
    bool criteresCoherents() const;
    // "Enregistrer": the checks, then the race's row written; the criteria
    // selected by parameters that changed go. Shown again when written.
    EnregistrementPage enregistrer();

    // The qualification criteria grid (none in mode 1 or for an Ekiden leg).
    grid::GridModel *grilleQualif() const { return m_grilleQualif.get(); }
    // A header click: the order of the grid, which an import follows.
    void trierQualif(const grid::Sort &tri);
    // "Nouveau": a criterion of the race, stored at once, its row current.
    void AddCritereQualif();
    // "Importer critères qualification": the criteria the rules propose
    // for the page's values replace the race's own; the page is shown again.
    void importerCriteresQualif();
    // "Supprimer...": the criteria of those grid rows go, without a question.
    void DeleteCritereQualif(const QList<int> &rows);

    // "Sélectionner tout" / "Déselectionner tout" of the authorised
    // categories: the default team criteria and the proposed qualification
    // criteria, as a change of the race's category does, then every item
    // ticked or unticked under the all-categories rule; the save button shows.
    void SelectionAllCategAut(bool selection);

    // The failures met since the last call, for the page to report.
    QList<Error> erreurs() { return std::exchange(m_erreurs, {}); }
    // The warnings a change gave since the last call (shown as information).
    QStringList avertissements() { return std::exchange(m_avertissements, {}); }

private:
    cCourse *course() const { return m_course(); }
    // The race is a leg of an Ekiden.
    bool estRelais() const;
    template <typename F> bool essayer(F &&operation);
    void majAffichage();
    void majAffichageCodification();
    void majAffichageTypeCross();
    void epreuveOfficielleChoisie();
    void criteresEquipeParDefaut();
    void afficherCriteres(const rules::TextesCriteresEquipe &textes);
    void afficherCategoriesAut(const QVariant &liste);
    // A tick of the user's applied under the rules; false when it did not
    // stand (a greyed item, the national cross challenge).
    bool cocheCategorieAut();
    QString codeAppel() const;
    // The official code in its stored three-digit form, for the reference
    // rows; "" when the race is not codified.
    QString codeAppelReference() const;
    QString typeCross() const;
    SaisieCourse saisie() const;
    void montrerEnregistrer(bool visible);
    // The race's row as the page was filled from it (none: the race gone).
    void noterLecture(bool lue);
    // SetModeDgbQualif: the qualification frame in the race's mode.
    void SetModeDgbQualif();
    // RefreshQualif: the grid on the race's own criteria (mode 0), the row
    // of `key` current; unbound in the other mode.
    void RefreshQualif(const QVariant &key = {});
    // The criterion being typed is written (or, refused, dropped).
    void quitterLigneQualif();

    competition::WorkspaceState &m_state;
    Selection m_course;
    std::unique_ptr<competition::FormState> m_form;
    // What the page read and showed when it was filled: a save writes what
    // the user changed since, while the row still holds what was read.
    std::optional<CourseLue> m_lue;
    competition::SaisieLue m_saisieLue{{m_form.get()}};
    // The authorised categories as the rules keep them (the form shows them).
    reference::PickList m_categoriesAut{reference::PickListKind::ListView};
    // Categories with cross-type team-ranking criteria, read at each display.
    QStringList m_categoriesTypeCross;
    std::unique_ptr<grid::GridModel> m_grilleQualif;
    QList<Error> m_erreurs;
    QStringList m_avertissements;
};

} // namespace qp::races
