/*
 * Answers the club, league and category questions asked for many athletes from memory instead of
 * one query each. The clubs and the category table are read whole at the first need, while leagues
 * and computed categories are kept as they are asked for; nothing here reads them again, so a
 * later change in the database is not seen. The free functions at the end use these references
 * when the context carries them and otherwise ask the database, so callers need not know which.
 */
#include "model/athletes/ReferencesLues.h"

#include "core/ErrorHandler.h"
#include "reference/Clubs.h"
#include "reference/ReferenceAdapter.h"

#include <algorithm>

namespace qp::athletes
{

// Only a to z are raised, so "75ab" gives "75AB" while "é" and "É" stay different keys. Storing
// and looking up must both use this key, or a club would be missed.
QString cleSansCasse(const QString &texte)
{
    const auto minuscule = [](QChar c) { return c.unicode() >= u'a' && c.unicode() <= u'z'; };
    // Most keys (licence and club numbers) hold no such letter: the text
    // itself is the key, shared rather than copied.
    qsizetype i = std::find_if(texte.cbegin(), texte.cend(), minuscule) - texte.cbegin();
    if (i == texte.size())
        return texte;
    // The letters before `i` need no change, so the loop goes on from there.
    QString k = texte;
    QChar *c = k.data();
    for (; i < k.size(); ++i)
        if (minuscule(c[i]))
            c[i] = QChar(c[i].unicode() - (u'a' - u'A'));
    return k;
}

void ReferencesLues::lireClubs()
{
    // The whole club table at once (a few thousand rows): the rows of a big
    // race name nearly as many clubs as lines, each read by itself otherwise.
    m_tableClubs.emplace();
    for (const QVariantMap &ligne : m_db.rows(QStringLiteral("SELECT * FROM tClub"))) {
        const reference::Club club = reference::Club::depuisLigne(ligne);
        const QString cle = cleSansCasse(club.noClub);
        // Of two numbers that differ only in letter case, the first row read is kept.
        if (!m_tableClubs->contains(cle))
            m_tableClubs->insert(cle, std::make_shared<const reference::Club>(club));
    }
}

// The club returned belongs to the table held here, so the pointer must not be used after these
// references are gone. Null when the number is unknown.
const reference::Club *ReferencesLues::club(const QVariant &noClub)
{
    if (!m_tableClubs)
        lireClubs();
    // As reference::GetClubAvecMaitre reads it: the club itself, or its
    // master club when the competition attaches athletes to master clubs
    // (the club itself when its master is not in the table).
    const reference::Club *club = m_tableClubs->value(cleSansCasse(nzText(noClub))).get();
    // One step only: club 12 attached to 7 gives 7, even if 7 names a master of its own.
    if (club && m_clubMaitre && !nzText(club->noClubMaitre).isEmpty())
        if (const reference::Club *maitre = m_tableClubs->value(cleSansCasse(nzText(club->noClubMaitre))).get())
            club = maitre;
    return club;
}

std::optional<QString> ReferencesLues::ligueDepartement(const QString &noDept)
{
    auto it = m_departements.constFind(noDept);
    // A department without a league is remembered too, and not asked for again. The key is the
    // text as given, letter case included.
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

// Looks first in the few latest answers, which needs no key to be built, then in the map of all
// answers, and computes only when both miss.
std::optional<QString> ReferencesLues::categorie(const QString &naissance, const QString &sexe,
                                                 const reference::OptionsCategorieCalcul &regles)
{
    // The rules' dates and calendar are the competition's for the references'
    // life; the flags are in the key.
    const int drapeaux = (regles.nonOfficielPrioritaire ? 1 : 0) + (regles.vx ? 2 : 0) + (regles.mx ? 4 : 0);
    // An unreadable birth is remembered like a category, and raises message 628 again at each ask
    // without a new computation.
    const auto repondre = [](const Categorie &c) {
        if (c.illisible)
            raiseMessage(628);
        return c.code;
    };
    for (const Derniere &d : m_dernieres)
        if (d.regles == drapeaux && d.naissance == naissance && d.sexe == sexe)
            return repondre(d.categorie);
    // Written in one allocation.
    QString cle;
    // Two separators and one digit make the 3. The separators keep apart pairs that would join
    // into the same text, and the flags, 0 to 7, fit one digit: the first and third set give 5.
    cle.reserve(naissance.size() + sexe.size() + 3);
    cle += naissance;
    cle += QChar(0x1f);
    cle += sexe;
    cle += QChar(0x1f);
    cle += QChar(u'0' + drapeaux);
    auto it = m_parNaissance.constFind(cle);
    if (it == m_parNaissance.cend()) {
        Categorie c;
        // The caller's rules are const, so a copy takes the category table.
        reference::OptionsCategorieCalcul avecTable = regles;
        avecTable.table = &categories();
        try {
            c.code = reference::CategorieCalcul(m_db, naissance, sexe, avecTable);
        } catch (const Error &e) {
            // Any other failure, such as a database one, is not remembered: the next ask computes
            // again.
            if (e.number() != customError(628))
                throw;
            c.illisible = true;
        }
        it = m_parNaissance.insert(cle, c);
    }
    // The entries are filled in turn, the new one replacing the one entered longest ago; answers
    // found in the map enter here as well.
    m_dernieres[m_prochaineDerniere] = Derniere{naissance, sexe, drapeaux, *it};
    m_prochaineDerniere = (m_prochaineDerniere + 1) % m_dernieres.size();
    return repondre(*it);
}

std::optional<QString> categorieCalculee(const AthleteContext &context, const QString &naissance, const QString &sexe,
                                         const reference::OptionsCategorieCalcul &regles)
{
    // On this path the references' own category table is used, whatever table `regles` names.
    if (context.references)
        return context.references->categorie(naissance, sexe, regles);
    return reference::CategorieCalcul(context.db, naissance, sexe, regles);
}

// Gives a copy, which may outlive the references. With them their own master club setting decides,
// not the context's rules.
std::optional<reference::Club> clubAvecMaitre(const AthleteContext &context, const QVariant &noClub)
{
    if (context.references) {
        const reference::Club *club = context.references->club(noClub);
        return club ? std::optional<reference::Club>(*club) : std::nullopt;
    }
    return reference::GetClubAvecMaitre(context.db, noClub, std::nullopt, context.rules.clubMaitre);
}

std::optional<QString> noClubAvecMaitre(const AthleteContext &context, const QVariant &noClub)
{
    // Takes the number straight from the held club, without copying the whole club.
    if (context.references) {
        const reference::Club *club = context.references->club(noClub);
        return club ? std::optional<QString>(club->noClub) : std::nullopt;
    }
    const std::optional<reference::Club> club = clubAvecMaitre(context, noClub);
    return club ? std::optional<QString>(club->noClub) : std::nullopt;
}

std::optional<QString> ligueDepartement(const AthleteContext &context, const QString &noDept)
{
    if (context.references)
        return context.references->ligueDepartement(noDept);
    return reference::GetLigueDepartement(context.db, noDept);
}

// With references, the result points to their category table, read now if it was not yet, and must
// not outlive them.
reference::OptionsCategorieCalcul reglesCategorie(const AthleteContext &context)
{
    reference::OptionsCategorieCalcul regles = context.rules.reglesCategorie();
    if (context.references)
        regles.table = &context.references->categories();
    return regles;
}

} // namespace qp::athletes
