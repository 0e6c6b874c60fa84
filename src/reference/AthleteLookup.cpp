#include "reference/AthleteLookup.h"

#include "core/HelpersGrille.h"
#include "core/Names.h"
#include "core/Runtime.h"
#include "platform/Database.h"

namespace qp::reference
{

qint32 RechercherAthleteCompetition(const QString &nom, const QString &prenom, const QVariant &noLicence,
                                    const QVariant &anneeNaissance, const QString &categorie, const QString &sexe,
                                    const QVariant &noClub, qint32 noCompetition, Database &db)
{
    QString base = QStringLiteral("SELECT NoAthlete FROM tAthlete WHERE ");
    QVariantList params;
    if (noCompetition != 0) {
        base += QStringLiteral("NoCompetition = ? AND ");
        params << noCompetition;
    }
    if (!noLicence.isNull() && noLicence.isValid()) {
        const QVariant v = db.scalar(base + QStringLiteral("NoLicence = ? ORDER BY NoAthlete"),
                                     QVariantList(params) << nzText(noLicence));
        if (v.isValid())
            return v.toInt();
    }
    // The same person whatever the accents and case of the names.
    const SqlStatement memeNom = names::sameAs(names::folded(u"Nom"), nom);
    const SqlStatement memePrenom = names::sameAs(names::folded(u"Prenom"), prenom);
    QString sql = base + memeNom.sql + QStringLiteral(" AND ") + memePrenom.sql +
                  QStringLiteral(" AND Categorie = ? AND Sexe = ?");
    params << memeNom.params << memePrenom.params << categorie << sexe;
    if (!noClub.isNull() && noClub.isValid()) {
        sql += QStringLiteral(" AND NoClub = ?");
        params << nzText(noClub);
    }
    if (!anneeNaissance.isNull() && anneeNaissance.isValid()) {
        sql += QStringLiteral(" AND AnneeNaissance = ?");
        params << nzText(anneeNaissance);
    }
    const QVariant v = db.scalar(sql + QStringLiteral(" ORDER BY NoAthlete"), params);
    return v.isValid() ? v.toInt() : 0;
}

qint32 RechercherAthlete(Database &db, ModeRecherche mode, const QVariant &valeur, bool dansCompetition,
                         bool dansLicencies, QList<QVariantMap> &lignes, qint32 noCompetition,
                         const QString &teteLicencie)
{
    try {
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
            // The same name whatever its accents and case ("ELODIE" is "Élodie").
            const QString nomPrenom = QStringLiteral("(COALESCE(Nom, '') || ' ' || COALESCE(Prenom, ''))");
            const SqlStatement meme = names::sameAs(names::folded(nomPrenom), nzText(valeur));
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
            const QStringList parts = nzText(valeur).split(QStringLiteral("__"));
            if (parts.size() < 3)
                return rt::kSubscript;
            condition = QStringLiteral("NoLicence = ? AND Nom = ? AND Prenom = ?");
            params << parts[0] << parts[1] << parts[2];
            break;
        }
        default:
            return rt::kInvalidCall;
        }

        lignes.clear();
        if (dansCompetition) {
            lignes = db.rows(QStringLiteral("SELECT * FROM tAthlete WHERE ") + condition +
                                 QStringLiteral(" AND NoCompetition = ?") + ordre,
                             QVariantList(params) << noCompetition);
            if (!lignes.isEmpty())
                return kAthleteDansCompetition;
        }
        if (dansLicencies && mode != ModeRecherche::NoAthlete) {
            const QString tete = teteLicencie.isEmpty() ? kTeteRechercheLicencie : teteLicencie;
            lignes = db.rows(tete + condition + ordre, params);
            if (!lignes.isEmpty())
                return kAthleteLicencie;
        }
        if (!dansCompetition)
            return 0;
        lignes = db.rows(QStringLiteral("SELECT * FROM tAthlete WHERE ") + condition +
                             QStringLiteral(" AND NoCompetition <> ?") + ordre,
                         QVariantList(params) << noCompetition);
        return lignes.isEmpty() ? 0 : kAthleteAutreCompetition;
    } catch (const Error &e) {
        return e.number();
    }
}

int RechercherIndexListe(const PickList &combo, const QVariant &valeur, bool parItemData, int n, bool saufDerniers)
{
    if (parItemData) {
        for (int i = 0; i < combo.size(); ++i)
            if (combo[i].itemData && !valeur.isNull() && *combo[i].itemData == valeur.toInt())
                return i;
        return -1;
    }
    QStringList textes = combo.texts();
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

int VerifierSaisieTexte(const QString &texte, int maxLongueur)
{
    if (texte.size() > maxLongueur || texte.contains(QLatin1Char('\'')) || texte.contains(QLatin1Char('"')))
        return 0;
    return -1;
}

} // namespace qp::reference
