/*
 * Searches athletes by licence, name or number, with small helpers for combo entries, event masks
 * and typed text. Both athlete searches build their SQL in pieces and gather the bound values in
 * the order of the question marks, so a condition and its value must be added together. One search
 * answers a single number, falling back from licence to names; the other answers whole rows from
 * the first source that has some, and records that source.
 */
#include "reference/AthleteLookup.h"

#include "core/HelpersGrille.h"
#include "core/Names.h"
#include "core/Runtime.h"
#include "platform/Database.h"

namespace qp::reference
{

std::optional<qint32> RechercherAthleteCompetition(Database &db, const AthleteCherche &a)
{
    // Ends on WHERE or AND, so whatever is appended must begin with a condition; both searches
    // below extend it, with the same leading parameter.
    QString base = QStringLiteral("SELECT NoAthlete FROM tAthlete WHERE ");
    QVariantList params;
    if (a.noCompetition != 0) {
        base += QStringLiteral("NoCompetition = ? AND ");
        params << a.noCompetition;
    }
    if (!a.noLicence.isNull() && a.noLicence.isValid()) {
        const QVariant v = db.scalar(base + QStringLiteral("NoLicence = ? ORDER BY NoAthlete"),
                                     QVariantList(params) << nzText(a.noLicence));
        // A licence that matches nobody does not end the search: the names are tried next, and the
        // licence is no longer compared.
        if (v.isValid())
            return v.toInt();
    }
    // The same person whatever the accents and case of the names.
    const SqlStatement memeNom = names::sameAs(names::folded(u"Nom"), a.nom);
    const SqlStatement memePrenom = names::sameAs(names::folded(u"Prenom"), a.prenom);
    // Category and sex are compared even when empty; club and birth text narrow the match only
    // when given.
    QString sql = base + memeNom.sql + QStringLiteral(" AND ") + memePrenom.sql +
                  QStringLiteral(" AND Categorie = ? AND Sexe = ?");
    params << memeNom.params << memePrenom.params << a.categorie << a.sexe;
    if (!a.noClub.isNull() && a.noClub.isValid()) {
        sql += QStringLiteral(" AND NoClub = ?");
        params << nzText(a.noClub);
    }
    if (!a.anneeNaissance.isNull() && a.anneeNaissance.isValid()) {
        sql += QStringLiteral(" AND AnneeNaissance = ?");
        params << nzText(a.anneeNaissance);
    }
    const QVariant v = db.scalar(sql + QStringLiteral(" ORDER BY NoAthlete"), params);
    if (!v.isValid())
        return std::nullopt;
    return v.toInt();
}

AthletesTrouves RechercherAthlete(Database &db, ModeRecherche mode, const QVariant &valeur,
                                  const OptionsRechercheAthlete &options)
{
    QString condition;
    QString ordre;
    QVariantList params;
    switch (mode) {
    case ModeRecherche::Licence:
        condition = QStringLiteral("NoLicence = ?");
        ordre = QStringLiteral(" ORDER BY NoLicence");
        params << nzText(valeur);
        break;
    case ModeRecherche::NomPrenom: {
        // The same name whatever its accents, case and the blanks around
        // each name ("ELODIE" is "Élodie"; "DUPONT" the athlete without
        // first name).
        const QString nomPrenom = QStringLiteral("(COALESCE(Nom, '') || ' ' || COALESCE(Prenom, ''))");
        const SqlStatement meme = names::sameAs(names::foldedFullName(u"Nom", u"Prenom"), nzText(valeur));
        condition = meme.sql;
        ordre = QStringLiteral(" ORDER BY ") + nomPrenom + names::kCollate;
        params += meme.params;
        break;
    }
    case ModeRecherche::NoAthlete:
        condition = QStringLiteral("NoAthlete = ?");
        params << (isNullOrBlank(valeur) ? 0 : static_cast<qint32>(val(nzText(valeur))));
        break;
    case ModeRecherche::LicenceNomPrenom: {
        // "123__DUPONT__Jean" gives licence 123, name DUPONT, first name Jean; a fourth piece
        // would be ignored, fewer than three raise the subscript error.
        const QStringList parts = nzText(valeur).split(QStringLiteral("__"));
        if (parts.size() < 3)
            rt::raise(rt::kSubscript);
        // The names as names, as in mode 1.
        const SqlStatement nom = names::sameAs(names::folded(u"Nom"), parts[1]);
        const SqlStatement prenom = names::sameAs(names::folded(u"Prenom"), parts[2]);
        condition = QStringLiteral("NoLicence = ? AND ") + nom.sql + QStringLiteral(" AND ") + prenom.sql;
        params << parts[0] << nom.params << prenom.params;
        break;
    }
    // Reached by a number cast to the enum without being one of its modes, such as 3.
    default:
        rt::raise(rt::kInvalidCall);
    }

    // Each search below reuses the same condition and parameters; the competition number is bound
    // last because its question mark follows the condition.
    AthletesTrouves trouves;
    if (options.dansCompetition) {
        // By licence, the licence's index finds the row ("+" keeps SQLite
        // from walking the competition's athletes instead).
        const bool parLicence = mode == ModeRecherche::Licence || mode == ModeRecherche::LicenceNomPrenom;
        trouves.lignes = db.rows(
            QStringLiteral("SELECT * FROM tAthlete WHERE ") + condition +
                (parLicence ? QStringLiteral(" AND +NoCompetition = ?") : QStringLiteral(" AND NoCompetition = ?")) +
                ordre,
            QVariantList(params) << options.noCompetition);
        if (!trouves.lignes.isEmpty()) {
            trouves.origine = OrigineAthlete::Competition;
            return trouves;
        }
    }
    if (options.dansLicencies && mode != ModeRecherche::NoAthlete) {
        const QString tete = options.naissanceLicencie
                                 ? QStringLiteral("SELECT *, DateNaissance AS anneenaissance FROM tLicencie WHERE ")
                                 : QStringLiteral("SELECT * FROM tLicencie WHERE ");
        trouves.lignes = db.rows(tete + condition + ordre, params);
        if (!trouves.lignes.isEmpty()) {
            trouves.origine = OrigineAthlete::Licencies;
            return trouves;
        }
    }
    // Without the competition search, finding no licensee ends here: no rows, and the origin still
    // Aucune.
    if (!options.dansCompetition)
        return trouves;
    // The competition searched first is excluded, so a row found here belongs to another one.
    trouves.lignes = db.rows(QStringLiteral("SELECT * FROM tAthlete WHERE ") + condition +
                                 QStringLiteral(" AND NoCompetition <> ?") + ordre,
                             QVariantList(params) << options.noCompetition);
    if (!trouves.lignes.isEmpty())
        trouves.origine = OrigineAthlete::AutreCompetition;
    return trouves;
}

std::optional<int> RechercherIndexListe(const PickList &combo, const QVariant &valeur, bool parItemData, int n,
                                        bool saufDerniers)
{
    if (parItemData) {
        // Entries without item data are passed over, and a Null value matches none.
        for (int i = 0; i < combo.size(); ++i)
            if (combo[i].itemData && !valeur.isNull() && *combo[i].itemData == valeur.toInt())
                return i;
        return std::nullopt;
    }
    QStringList textes = combo.texts();
    // With n = 5, "DUPONT (12)" becomes "DUPONT". The shortened copies keep their positions, so
    // the index found holds for the combo too, and n returns to 0 because the cut is already made.
    if (saufDerniers) {
        for (QString &t : textes)
            t.chop(n); // a negative n chops nothing
        n = 0;
    }
    return IndexItemPremiersCaracteres(textes, nzText(valeur), n);
}

QString GetFormatPerfEpreuve(Database &db, const QString &codeAppel)
{
    return nzText(db.scalar(QStringLiteral("SELECT FormatPerf FROM tEpreuve WHERE CodeAppel = ?"), {codeAppel}));
}

bool VerifierSaisieTexte(const QString &texte, int maxLongueur)
{
    // The limit is inclusive and counts UTF-16 units, so a character outside the basic plane takes
    // two.
    return texte.size() <= maxLongueur && !texte.contains(QLatin1Char('\'')) && !texte.contains(QLatin1Char('"'));
}

} // namespace qp::reference
