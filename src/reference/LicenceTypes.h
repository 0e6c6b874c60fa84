#pragma once

#include "core/Runtime.h"
#include "reference/PickList.h"

#include <QString>
#include <optional>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::reference
{

// A competition's authorised licence types are a 32-bit mask: bit n stands
// for the type whose ValTypeLicence is n. In memory the set bits are a bit
// dictionary: keys "K0", "K2"..., items the bit numbers.

// Licence types by ValTypeLicence, obsolete ones on request. A list view gets
// key TypeLicence, tag ValTypeLicence, text the label (with " (code)" when
// asked); a combo the codes; a dictionary upper-cased code -> ValTypeLicence.
PickList RemplirListeTypeLicence(Database &db, PickListKind kind, bool avecCode, bool avecObsoletes);

// The competition's mask as a bit dictionary (Null or no competition: empty).
OrderedDict CocherTypeLicenceAut(Database &db, qint32 noCompetition);
// Ticks the items of a list view filled by RemplirListeTypeLicence whose tag
// is a set bit of the competition's mask; every other item is unticked.
void CocherTypeLicenceAut(Database &db, qint32 noCompetition, PickList &listView);

// Mask of the ticked items of such a list view.
qint32 GetMasqueTypeLicenceAut(const PickList &listView);

// Upper-cased codes of the mask's types in ValTypeLicence order, joined by ";".
QString GetListeTypeLicenceAut(Database &db, qint32 masque);

// True when the type exists and its bit is set in the mask.
bool IsTypeLicenceAutorise(Database &db, const QString &typeLicence, qint32 masque);

// Sum of 2 to the power of each item; a bit above 30 overflows (runtime
// error 6, thrown).
qint32 CalculerMasque(const OrderedDict &bits);
OrderedDict DecomposerMasque(qint32 masque);

// The licence types by code (obsolete included) as a list view, key and text
// the code, ticked when `coches` holds the code. Nothing after the error
// dialog ("GetListeTypeLicence") was shown.
std::optional<PickList> GetListeTypeLicence(Database &db, Interaction &ui, const OrderedDict *coches = nullptr);

} // namespace qp::reference
