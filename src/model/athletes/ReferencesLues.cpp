#include "model/athletes/ReferencesLues.h"

#include "core/ErrorHandler.h"
#include "reference/Clubs.h"
#include "reference/ReferenceAdapter.h"

namespace qp::athletes
{

const reference::Club *ReferencesLues::club(const QVariant &noClub)
{
    const QString cle = nzText(noClub);
    auto it = m_clubs.constFind(cle);
    if (it == m_clubs.cend()) {
        const std::optional<reference::Club> club =
            reference::GetClubAvecMaitre(m_db, noClub, std::nullopt, m_clubMaitre);
        it = m_clubs.insert(cle, club ? std::make_shared<const reference::Club>(*club) : nullptr);
    }
    return it->get();
}

std::optional<QString> ReferencesLues::ligueDepartement(const QString &noDept)
{
    auto it = m_departements.constFind(noDept);
    if (it == m_departements.cend())
        it = m_departements.insert(noDept, reference::GetLigueDepartement(m_db, noDept));
    return *it;
}

const reference::TableCategories &ReferencesLues::categories()
{
    if (!m_categories)
        m_categories = reference::TableCategories::lire(m_db);
    return *m_categories;
}

std::optional<QString> ReferencesLues::categorie(const QString &naissance, const QString &sexe,
                                                 const reference::OptionsCategorieCalcul &regles)
{
    // The rules' dates and calendar are the competition's for the references'
    // life; the flags are in the key.
    const QString cle =
        naissance + QChar(0x1f) + sexe + QChar(0x1f) +
        QChar(u'0' + (regles.nonOfficielPrioritaire ? 1 : 0) + (regles.vx ? 2 : 0) + (regles.mx ? 4 : 0));
    auto it = m_parNaissance.constFind(cle);
    if (it == m_parNaissance.cend()) {
        Categorie c;
        reference::OptionsCategorieCalcul avecTable = regles;
        avecTable.table = &categories();
        try {
            c.code = reference::CategorieCalcul(m_db, naissance, sexe, avecTable);
        } catch (const Error &e) {
            if (e.number() != customError(628))
                throw;
            c.illisible = true;
        }
        it = m_parNaissance.insert(cle, c);
    }
    if (it->illisible)
        raiseMessage(628);
    return it->code;
}

std::optional<QString> categorieCalculee(const AthleteContext &context, const QString &naissance, const QString &sexe,
                                         const reference::OptionsCategorieCalcul &regles)
{
    if (context.references)
        return context.references->categorie(naissance, sexe, regles);
    return reference::CategorieCalcul(context.db, naissance, sexe, regles);
}

std::optional<reference::Club> clubAvecMaitre(const AthleteContext &context, const QVariant &noClub)
{
    if (context.references) {
        const reference::Club *club = context.references->club(noClub);
        return club ? std::optional<reference::Club>(*club) : std::nullopt;
    }
    return reference::GetClubAvecMaitre(context.db, noClub, std::nullopt, context.rules.clubMaitre);
}

std::optional<QString> ligueDepartement(const AthleteContext &context, const QString &noDept)
{
    if (context.references)
        return context.references->ligueDepartement(noDept);
    return reference::GetLigueDepartement(context.db, noDept);
}

reference::OptionsCategorieCalcul reglesCategorie(const AthleteContext &context)
{
    reference::OptionsCategorieCalcul regles = context.rules.reglesCategorie();
    if (context.references)
        regles.table = &context.references->categories();
    return regles;
}

} // namespace qp::athletes
