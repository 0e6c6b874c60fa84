#include "model/athletes/PanneauLicence.h"

#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "model/athletes/Athlete.h"
#include "model/athletes/ChampsAthlete.h"
#include "model/athletes/cInfoAthlete.h"
#include "model/competition/FormState.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "reference/Clubs.h"
#include "reference/ReferenceAdapter.h"

namespace qp::athletes
{

using competition::FieldKind;

void RemplirChampsAthlete(competition::FormState &p, Database &db, const reference::AthletesTrouves &trouves,
                          bool clubMaitre, ListesCodes listes)
{
    const bool trouve = trouves.trouve();
    const QVariantMap ligne = trouves.premiere();
    const schema::TableDef &athletes = schema::table(QStringLiteral("tAthlete"));
    for (const QString &tag : p.tags()) {
        if (tag == QLatin1String("nolicence") || (trouve ? !ligne.contains(tag) : !athletes.hasField(tag)))
            continue;
        const QVariant v = ligne.value(tag);
        switch (p.kind(tag)) {
        case FieldKind::Text: {
            const schema::FieldDef *def = athletes.field(tag);
            const QDate date = def && def->type == schema::FieldType::Date ? dateStockee(v) : QDate();
            p.setText(tag, tag == QLatin1String("anneenaissance") ? nzText(texteNaissance(v))
                           : date.isValid()                       ? formatDate(date)
                                                                  : nzText(v));
            break;
        }
        case FieldKind::Combo:
            // The club and league items read "code - name": matched whole
            // against the stored code they would find none and empty the
            // box, and the save would lose the athlete's club and league.
            // So the club is shown by its row, the league by its code.
            if (tag == QLatin1String("noclub")) {
                // Shown as the club's number and name.
                const std::optional<reference::Club> club =
                    nzText(v).isEmpty() ? std::nullopt : reference::GetClubAvecMaitre(db, v, true, clubMaitre);
                p.setText(tag, club ? club->noClub + QStringLiteral(" - ") + club->nomClub : QString());
            } else if (tag == QLatin1String("nationalite") ||
                       (listes == ListesCodes::CodeEtNom && tag == QLatin1String("noligue"))) {
                // The item that begins with the code, letter case aside; none
                // matching selects none.
                p.select(tag, nzText(v).isEmpty() ? std::nullopt
                                                  : reference::RechercherIndexListe(p.items(tag), v, false, 3));
            } else if (tag == QLatin1String("noligue") || tag == QLatin1String("nodept")) {
                // These boxes show the code.
                p.setText(tag, nzText(v));
            } else if (tag == QLatin1String("codeetranger") || tag == QLatin1String("codemute")) {
                p.select(tag, v.isNull() ? std::nullopt : reference::RechercherIndexListe(p.items(tag), v, true));
            } else {
                p.select(tag,
                         nzText(v).isEmpty() ? std::nullopt : reference::RechercherIndexListe(p.items(tag), v, false));
            }
            break;
        default: // the practising box keeps its tick
            break;
        }
    }
}

void RemplirInfoAthleteDepuisLicence(cInfoAthlete &info, const QString &licence)
{
    competition::cCompetition &c = info.Parent();
    competition::WorkspaceState &s = c.state();
    competition::FormState &p = info.panneau();
    const reference::AthletesTrouves trouves = reference::RechercherLicencePanneau(s.db(), licence, c.NoCompetition());
    RemplirChampsAthlete(p, s.db(), trouves, c.param().clubMaitre, ListesCodes::Codes);
    // As the birth box is left: written in full, with its category (a birth
    // that cannot be read takes the focus back).
    quitterNaissance(p, s, &c);
    // As the nationality box is left: its code, or nothing.
    quitterNationalite(p);
}

} // namespace qp::athletes
