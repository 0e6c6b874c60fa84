/*
 * Handles the focus changes of the athlete boxes of a form, and keeps or removes stored athlete
 * names. The box handlers read and write texts through FormState by tag. The birth and sex
 * handlers both end by setting "categorie" from the two boxes together, so either may be left
 * first. The name functions work without the form, on the values about to be saved and on
 * tAthlete.
 */
#include "model/athletes/ChampsAthlete.h"

#include "core/DatesNaissance.h"
#include "core/HelpersGrille.h"
#include "core/Names.h"
#include "model/athletes/Contextes.h"
#include "model/competition/FormState.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "platform/Database.h"
#include "reference/ReferenceAdapter.h"

namespace qp::athletes
{

using competition::FormState;

// The text is validated first, then written back in its normalised form, and the category is
// computed from that form rather than from what was typed.
bool quitterNaissance(FormState &p, competition::WorkspaceState &state, const competition::cCompetition *c)
{
    const QString tag = QStringLiteral("anneenaissance");
    const QString texte = p.text(tag);
    const std::optional<DateNaissance> naissance = IsDateNaissanceValide(texte, state.today());
    if (!naissance) {
        if (!texte.isEmpty())
            p.focus(tag);
        return false;
    }
    // An empty text that passed the validation ends here, with the category left as it is.
    if (texte.isEmpty())
        return true;
    p.setText(tag, naissance->texte);
    if (!c)
        return true;
    // When the computation gives no category the box is emptied, so that it never keeps the
    // category of the previous birth date.
    const std::optional<QString> categorie =
        reference::GetCategorieCalcul(state.db(), state.ui(), naissance->texte, p.text(QStringLiteral("sexe")),
                                      reglesCompetition(*c).reglesCategorie());
    p.setText(QStringLiteral("categorie"), categorie.value_or(QString()));
    return true;
}

void quitterSexe(FormState &p, competition::WorkspaceState &state, const competition::cCompetition *c)
{
    std::optional<QString> categorie;
    if (c)
        categorie =
            reference::GetCategorieCalcul(state.db(), state.ui(), p.text(QStringLiteral("anneenaissance")),
                                          p.text(QStringLiteral("sexe")), reglesCompetition(*c).reglesCategorie());
    p.setText(QStringLiteral("categorie"), categorie.value_or(QString()));
}

void entrerNationalite(FormState &p)
{
    const QString tag = QStringLiteral("nationalite");
    const QString texte = p.text(tag);
    // Only three characters are compared, so a longer text is searched by its beginning.
    const QString code = texte.isEmpty() ? QStringLiteral("Fra") : texte.left(3);
    p.select(tag, IndexItemPremiersCaracteres(p.items(tag).texts(), code, 3));
}

void quitterNationalite(FormState &p)
{
    const QString tag = QStringLiteral("nationalite");
    // A typed beginning chooses the first item it begins, as the list's
    // type-ahead does.
    qsizetype i = p.selected(tag);
    const QString typed = p.text(tag);
    const QStringList items = p.items(tag).texts();
    // The search runs only when no item is selected, and stops at the first match because i is
    // then no longer negative. With the items "ALL" and "BEL", a typed "b" gives "BEL".
    for (qsizetype k = 0; i < 0 && !typed.isEmpty() && k < items.size(); ++k) {
        if (items[k].startsWith(typed, Qt::CaseInsensitive))
            i = k;
    }
    const QString texte = i < 0 ? QString() : items.value(i).left(3);
    if (typed != texte)
        p.setText(tag, texte);
}

void quitterListe(FormState &p, const QString &tag)
{
    if (p.selected(tag) < 0 && !p.text(tag).isEmpty())
        p.setText(tag, QString());
}

void garderNomsStockes(Database &db, const QVariant &noAthlete, OrderedDict &values)
{
    if (noAthlete.isNull())
        return;
    const QList<QVariantMap> lu =
        db.rows(QStringLiteral("SELECT nom, prenom FROM tAthlete WHERE noathlete = ?"), {noAthlete});
    if (lu.isEmpty())
        return;
    const QVariantMap &stocke = lu.first();
    // Only names already in the values are replaced; a missing one is not added, so a partial save
    // stays partial.
    for (const QString &champ : {QStringLiteral("nom"), QStringLiteral("prenom")})
        if (values.contains(champ))
            values.insert(champ, names::typedOver(values.value(champ), stocke.value(champ)));
}

bool nomDUnAutre(const QVariant &licenceStockee, const QVariant &nomStocke, const QVariant &nomSaisi)
{
    // A licence without a name (typed unknown) has no holder's name to keep:
    // the name typed is its athlete's own.
    return !nzText(licenceStockee).trimmed().isEmpty() && !nzText(nomStocke).trimmed().isEmpty() &&
           !nzText(nomSaisi).trimmed().isEmpty() && !names::same(nzText(nomSaisi), nzText(nomStocke));
}

bool RetirerAthleteSansNomDelaisse(Database &db, const QVariant &noAthlete)
{
    if (noAthlete.isNull())
        return false;
    // The conditions stand in the DELETE itself, so the test and the removal are one statement. A
    // name of blanks counts as none.
    return db.exec(QStringLiteral("DELETE FROM tAthlete WHERE noathlete = ? AND COALESCE(trim(nom), '') = '' "
                                  "AND NOT EXISTS (SELECT 1 FROM tEngagement_Individuel WHERE noathlete = ?) "
                                  "AND NOT EXISTS (SELECT 1 FROM tCompositionRelais WHERE noathlete = ?)"),
                   {noAthlete, noAthlete, noAthlete}) > 0;
}

} // namespace qp::athletes
