#pragma once

// The list fillers and lookups of the reference services as the program calls
// them: on its working database, with its fixed options.

#include "reference/PickList.h"

#include <QString>
#include <QVariant>

namespace qp
{

struct AppContext;

namespace mSpecifique
{

void RemplirListeDepartement(AppContext &ctx, PickList &o, const QString &noLigue, bool choixVide, int &maxLongueur);
void RemplirListeLigue(AppContext &ctx, PickList &o, bool avecNoms, bool choixVide, int &maxLongueur);
void RemplirListeClub(AppContext &ctx, PickList &o, bool maitresSeuls, bool avecNumeros, const QString &noLigue,
                      const QString &noDept, bool avecNoms, bool choixVide, const QString &prefixeNoClub,
                      int &maxLongueur);

// Index of the first item matching the value: by item data, by whole text
// (n = 0) or by the first n characters of its text, letter case ignored;
// -1 when none.
int RechercherIndexListe(const PickList &o, const QVariant &valeur, bool parItemData, int n);

// The event's performance mask, "" when the call code is not in tEpreuve.
QString GetFormatPerfEpreuve(AppContext &ctx, const QString &codeAppel);

} // namespace mSpecifique
} // namespace qp
