#pragma once

#include "core/HelpersListe.h"
#include "core/HelpersSql.h"
#include "core/Runtime.h"
#include "reference/PickList.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace qp
{
class Database;
} // namespace qp

namespace qp::reference
{

// Key of the all-categories item of a category list view.
inline const QString kCleToutesCategories = QStringLiteral("TC_C");

// A set of category codes, upper case, in the order read.
using CategoryDict = OrderedMap<QString>;

// The stored list text of the ticked items of a category list view (the
// all-categories item alone gives "TC"), or of the dictionary's keys when no
// list view is given; Null when nothing is ticked or given.
QVariant GetListeCategorieTexte(const PickList *listView, const CategoryDict *dico = nullptr);

// The set held by a list text; "VE" brings in every veteran code of
// tCategorie. No dictionary for a Null or empty text. Database failures are
// thrown.
std::optional<CategoryDict> GetDicoCategorie(Database &db, const QVariant &liste);

// Whether a category belongs to a list text: "TC" holds every one, "VE" every
// veteran one; a Null or empty list none (compared without regard to case).
bool IsCategorieInListe(Database &db, const QString &categorie, const QVariant &liste);
// The same test on a set read once by GetDicoCategorie (the rows of an import).
bool IsCategorieInDico(const std::optional<CategoryDict> &dico, const QString &categorie);

// "SE-EA-M35", "TC", or "".
QString GetLibListeCategorie(Database &db, const QVariant &liste);

// The SQL IN list of the set to bind: "(?,?,?)" and the codes, the first one
// empty; an empty list for no set or all categories (no condition).
SqlInList GetSqlInCategorie(Database &db, const QVariant &liste);

// Applies a tick of the all-categories item: the other items are greyed and
// ticked while it is ticked, ungreyed (ticks kept) when it is unticked.
void GererCocheToutesCategories(PickList &listView, qsizetype itemIndex);

// The user ticked or unticked an item: an item greyed by the all-categories
// item stays ticked (answers false, nothing changed); otherwise the tick is
// taken and the all-categories rule applied.
bool CocherCategorie(PickList &listView, qsizetype itemIndex, bool coche);

// Ticks or unticks every item and lets the owner apply its own rule to each.
void CocherToutesCategories(PickList &listView, const std::function<void(PickList &, qsizetype)> &gestionCategAut,
                            bool coche);

// "ABC De Fg (Esp)": last name in upper case, first name in proper case and
// the nationality suffix.
QString GetNomAffiche(const QString &nom, const QString &prenom, const QVariant &nationalite);

// "(Esp)", or "" for no nationality or "Fra".
QString GetLibNationalite(const QVariant &nationalite);

// True when the text (trimmed, upper case) is a non-empty run of the 20
// two-letter category-and-sex codes of the official events (SM, SF, VM...).
bool IsListeCategorieValide(const QString &codes);

// Bit mask of a text of category-and-sex codes (SM = 32768, TF = 1048576...),
// trimmed; unknown pieces add nothing, a code given twice adds twice.
qint32 GetMasqueCategorie(const QString &codes);

} // namespace qp::reference
