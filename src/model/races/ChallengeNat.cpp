#include "model/races/ChallengeNat.h"

#include "core/ErrorHandler.h"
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

QStringList IsCoursesConformesChallengeNat(Database &db, qint32 noCompetition)
{
    const OrderedDict avecType = reference::GetListeCategClassementEquipe(db);
    const QList<QVariantMap> rows =
        db.rows(QStringLiteral("SELECT c.NomCourse, c.Categorie, c.TypeCross, e.NomEpreuve"
                               " FROM tEpreuveCompetitionInd e JOIN tCourse c"
                               " ON e.NoEpreuveCompetition = c.NoEpreuveCompetitionInd"
                               " WHERE e.NoCompetition = ? ORDER BY e.NomEpreuve, c.NomCourse, c.NoCourse"),
                {noCompetition});
    QStringList lignes;
    for (const QVariantMap &r : rows) {
        const QString categorie = nzText(r.value(QStringLiteral("categorie")));
        const QString debut = QStringLiteral("\r\n") + nzText(r.value(QStringLiteral("nomepreuve"))) +
                              QStringLiteral("->") + nzText(r.value(QStringLiteral("nomcourse"))) +
                              QStringLiteral(" - ");
        if (categorie.isEmpty())
            lignes << debut + GetLibErreur(customError(653));
        else if (avecType.contains(categorie.toUpper()) && nzText(r.value(QStringLiteral("typecross"))).isEmpty())
            lignes << debut + GetLibErreur(customError(655));
    }
    return lignes;
}

IssueChallenge ScinderCoursesChallengeNat(cCompetition &competition, bool suppression, Interaction &ui)
{
    IssueChallenge out;
    events::cEpreuves *epreuves = competition.epreuvesIfCreated();
    std::vector<cCourse *> courses;
    if (epreuves)
        for (events::cEpreuve *e : epreuves->items())
            for (cCourse *c : e->courses().items())
                courses.push_back(c);
    AfficheMessageStatut(ui, QStringLiteral("Découpage des courses pour le Challenge national des cross"), true);
    if (courses.empty()) {
        AfficheMessageStatut(ui, pret(), false);
        out.fait = true;
        return out;
    }
    const QString question =
        suppression ? QStringLiteral("Les courses scindées de la compétition vont être supprimées.")
                    : QStringLiteral("Les courses de la compétition vont être scindées en courses homologuées pour "
                                     "le Challenge National des Cross.");
    if (ui.message(question + QStringLiteral("\r\nVoulez-vous continuer ?"), Buttons::YesNo, Icon::Question,
                   DefaultButton::First) != Answer::Yes) {
        AfficheMessageStatut(ui, pret(), false);
        return out;
    }
    Database &db = competition.state().db();
    const int pas = 90 / static_cast<int>(courses.size());
    int progression = 10;
    // Cancel or Escape between two races undoes the races already done.
    ui.resetEscape();
    ui.showProgress(100);
    ui.setProgress(progression);
    bool annule = false;
    try {
        Transaction t(db);
        // By number: a deletion takes sub-races out of the collections walked.
        QList<QPair<events::cEpreuve *, QString>> cles;
        for (cCourse *c : courses)
            cles.append({&c->epreuve(), c->key});
        for (const auto &[epreuve, key] : cles) {
            if (ui.escapePressed()) {
                annule = true;
                break;
            }
            cCourse *c = epreuve->courses().find(key);
            if (!c)
                continue;
            const std::optional<qint32> marque = c->CourseScinder();
            if (suppression) {
                if (marque) {
                    if (*marque != c->NoCourse()) {
                        c->Delete();
                    } else {
                        db.exec(QStringLiteral("UPDATE tCourse SET CourseScinder = NULL WHERE NoCourse = ?"),
                                {c->NoCourse()});
                        c->param().courseScinder.reset();
                        epreuve->courses().UpdateImgNode(c->key);
                    }
                }
                progression += pas;
                ui.setProgress(progression);
            } else if (!marque) {
                if (ScinderCourse(*c).voie == VoieScission::Scindee)
                    out.refresh = true;
                progression += pas;
                ui.setProgress(progression);
            }
        }
        if (!annule) {
            t.commit();
            out.fait = true;
        }
    } catch (const Error &e) {
        // The rows are back as they were; the tree is read again from them.
        out.refresh = true;
        ui.hideProgress();
        AfficheMessageStatut(ui, pret(), false);
        TraiteErreur(ui, e);
        return out;
    }
    ui.hideProgress();
    AfficheMessageStatut(ui, pret(), false);
    if (annule) {
        // The races done before the cancel were rolled back: the tree is
        // read again from the rows.
        out.refresh = true;
        ui.message(suppression ? kSuppressionAnnulee : kDecoupageAnnule, Buttons::Ok, Icon::Information);
    }
    return out;
}

} // namespace qp::races
