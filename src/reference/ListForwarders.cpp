/*
 * Hands each call to the mCommun function of the same name, adding the database held by the
 * context where one is needed. Results come back unchanged and nothing is caught here, so an error
 * raised below reaches the caller.
 */
#include "reference/ListForwarders.h"

#include "core/AppContext.h"
#include "reference/AthleteLookup.h"
#include "reference/Clubs.h"

namespace qp::mSpecifique
{

// maxLongueur goes through by reference, so what the caller reads afterwards is whatever mCommun
// leaves in it; the same holds for the two fillers below.
void RemplirListeDepartement(AppContext &ctx, PickList &o, const QString &noLigue, bool choixVide, int &maxLongueur)
{
    mCommun::RemplirListeDepartement(ctx.database, o, noLigue, choixVide, maxLongueur);
}

void RemplirListeLigue(AppContext &ctx, PickList &o, bool avecNoms, bool choixVide, int &maxLongueur)
{
    mCommun::RemplirListeLigue(ctx.database, o, avecNoms, choixVide, maxLongueur);
}

void RemplirListeClub(AppContext &ctx, PickList &o, bool maitresSeuls, bool avecNumeros, const QString &noLigue,
                      const QString &noDept, bool avecNoms, bool choixVide, const QString &prefixeNoClub,
                      int &maxLongueur)
{
    mCommun::RemplirListeClub(ctx.database, o, maitresSeuls, avecNumeros, noLigue, noDept, avecNoms, choixVide,
                              prefixeNoClub, maxLongueur);
}

int RechercherIndexListe(const PickList &o, const QVariant &valeur, bool parItemData, int n)
{
    // A non-zero n always compares the first n characters of each text.
    return mCommun::RechercherIndexListe(o, valeur, parItemData, n, false);
}

QString GetFormatPerfEpreuve(AppContext &ctx, const QString &codeAppel)
{
    return mCommun::GetFormatPerfEpreuve(ctx.database, codeAppel);
}

} // namespace qp::mSpecifique
