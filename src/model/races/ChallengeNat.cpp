/*
 * Checks whether a competition's races can count for the national cross challenge, and splits them
 * or undoes the split. The check reads only the database and returns lines of text, while the
 * split walks the loaded events and races, asks the user, then works inside one transaction. A
 * race's split mark drives both directions: unmarked races are split, and marked ones are deleted
 * or unmarked. The result tells the caller separately whether the work was done and whether the
 * tree has to be read again.
 */
#include "model/races/ChallengeNat.h"

#include "core/ErrorHandler.h"
#include "core/Names.h"
#include "core/StatusMessage.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "model/races/ScinderCourse.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "reference/ListFillers.h"

namespace qp::races
{

using competition::cCompetition;
using competition::WorkspaceState;

ConformiteChallenge IsCoursesConformesChallengeNat(Database &db, qint32 noCompetition)
{
    ConformiteChallenge out;
    try {
        const OrderedDict avecType = reference::GetListeCategClassementEquipe(db);
        // By event and race name, in French order.
        const QList<QVariantMap> rows = db.rows(
            QStringLiteral("SELECT c.NomCourse, c.Categorie, c.TypeCross, "
                           "e.NomEpreuve FROM tEpreuveCompetitionInd e JOIN tCourse c"
                           " ON e.NoEpreuveCompetition = c.NoEpreuveCompetitionInd"
                           " WHERE e.NoCompetition = ? ORDER BY e.NomEpreuve") +
                names::kCollate + QStringLiteral(", c.NomCourse") + names::kCollate + QStringLiteral(", c.NoCourse"),
            {noCompetition});
        for (const QVariantMap &r : rows) {
            const QString categorie = nzText(r.value(QStringLiteral("categorie")));
            // Each line carries its own leading line break, so the caller can join the list with
            // an empty separator.
            const QString debut = QStringLiteral("\r\n") + nzText(r.value(QStringLiteral("nomepreuve"))) +
                                  QStringLiteral("->") + nzText(r.value(QStringLiteral("nomcourse"))) +
                                  QStringLiteral(" - ");
            // At most one line per race: a missing category hides the cross type test, which
            // applies only to categories whose reference criteria depend on that type. The lookup
            // is in upper case, as the keys are.
            if (categorie.isEmpty())
                out.lignes << debut + GetLibErreur(customError(653));
            else if (avecType.contains(categorie.toUpper()) && nzText(r.value(QStringLiteral("typecross"))).isEmpty())
                out.lignes << debut + GetLibErreur(customError(655));
        }
    } catch (const Error &e) {
        out.echec = e;
    }
    return out;
}

IssueChallenge ScinderCoursesChallengeNat(cCompetition &competition, bool suppression, Interaction &ui)
{
    IssueChallenge out;
    ui.setPointer(Pointer::Busy);
    AfficheMessageStatut(ui, QStringLiteral("Découpage des courses pour le Challenge national des cross"), true);
    // Puts the progress bar, pointer and status text back; every return after this point has to
    // call it first.
    const auto fin = [&ui] {
        ui.hideProgress();
        ui.setPointer(Pointer::Default);
        AfficheMessageStatut(ui, pret(), false);
    };
    events::cEpreuves *epreuves = competition.epreuvesIfCreated();
    std::vector<cCourse *> courses;
    if (epreuves)
        for (events::cEpreuve *e : epreuves->items())
            for (cCourse *c : e->courses().items())
                courses.push_back(c);
    if (courses.empty()) {
        // Nothing to split or delete counts as done, without a question. Leaving here also keeps
        // the division by the number of races below from dividing by zero.
        fin();
        out.fait = true;
        return out;
    }
    const QString question =
        suppression ? QStringLiteral("Les courses scindées de la compétition vont être supprimées.")
                    : QStringLiteral("Les courses de la compétition vont être scindées en courses homologuées pour "
                                     "le Challenge National des Cross.");
    if (ui.message(question + QStringLiteral("\r\nVoulez-vous continuer ?"), Buttons::YesNo, Icon::Question,
                   DefaultButton::First) != Answer::Yes) {
        fin();
        return out;
    }
    Database &db = competition.state().db();
    // Whole-number share of the bar after the initial 10: 7 races give steps of 12 and end at 94,
    // while more than 90 races give 0 and the bar stays at 10.
    const int pas = 90 / static_cast<int>(courses.size());
    int progression = 10;
    ui.showProgress(100);
    ui.setProgress(progression);
    try {
        // One transaction: a race split half-way would keep sub-races
        // without all the results they copy.
        Transaction t(db);
        // By number: a deletion takes sub-races out of the collections walked.
        QList<QPair<events::cEpreuve *, QString>> cles;
        for (cCourse *c : courses)
            cles.append({&c->epreuve(), c->key});
        for (const auto &[epreuve, key] : cles) {
            // Looked up again on each turn, because an earlier deletion may have taken this race
            // out; its old pointer must not be used.
            cCourse *c = epreuve->courses().find(key);
            if (!c)
                continue;
            const std::optional<qint32> marque = c->CourseScinder();
            if (suppression) {
                if (marque) {
                    // A mark equal to the race's own number means the race that was split; another
                    // number means a sub-race. With race 12 marked 12 and race 13 marked 12, 13 is
                    // deleted and 12 only loses its mark.
                    if (*marque != c->NoCourse()) {
                        c->Delete();
                    } else {
                        db.exec(QStringLiteral("UPDATE tCourse SET CourseScinder = NULL WHERE NoCourse = ?"),
                                {c->NoCourse()});
                        // The loaded race must follow the row, or it would still read as split. A
                        // rollback does not restore this field, hence the reload requested on
                        // failure.
                        c->param().courseScinder.reset();
                        epreuve->courses().UpdateImgNode(c->key);
                    }
                }
                progression += pas;
                ui.setProgress(progression);
            } else if (!marque) {
                // Only a race that really was split calls for a reload; other outcomes still
                // advance the bar.
                if (ScinderCourse(*c).voie == VoieScission::Scindee)
                    out.refresh = true;
                progression += pas;
                ui.setProgress(progression);
            }
        }
        t.commit();
        out.fait = true;
    } catch (const Error &e) {
        // The rows are back as they were; the tree is read again from them.
        out.refresh = true;
        // Restores the display before the error is reported, so the message does not appear under
        // a busy pointer.
        fin();
        TraiteErreur(ui, e);
        return out;
    }
    fin();
    return out;
}

} // namespace qp::races
