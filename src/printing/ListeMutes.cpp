#include "printing/ListeMutes.h"

#include "core/Names.h"
#include "core/Runtime.h"
#include "database/SchemaTypes.h"
#include "platform/Database.h"
#include "printing/Impression.h"

#include <algorithm>

namespace qp::printing
{

namespace
{

using schema::FieldDef;
using schema::FieldType;

QList<FieldDef> champsStat()
{
    auto t = [](const char *nom, int taille) { return FieldDef::text(QLatin1String(nom), taille); };
    auto n = [](const char *nom, FieldType type) { return FieldDef::of(QLatin1String(nom), type); };
    return {t("NomCompetition", 50),
            t("Ville", 80),
            t("Jour", 20),
            t("NoClub", 50),
            t("NomClub", 255),
            t("NoLicence", 50),
            t("Athlete", 30),
            t("NoCategorie", 4),
            n("DateMutation", FieldType::Date),
            n("CodeEtranger", FieldType::Integer),
            n("DateCarteSejour", FieldType::Date),
            t("nationalite", 3),
            n("Rupture", FieldType::Integer),
            t("LibRupture", 100),
            t("LibCodeEtanger", 100)};
}

// A value printed as text: Null is the empty text.
QString texteMute(const QVariant &v)
{
    const QString s = v.toString();
    return s.isNull() ? QStringLiteral("") : s;
}

} // namespace

BlocMute blocMute(const QVariant &codeEtranger)
{
    const qint64 code = codeEtranger.isNull() ? 0 : codeEtranger.toLongLong();
    switch (code) {
    case 3:
        return {1, QStringLiteral("Français mutés"), QStringLiteral("")};
    case 4:
    case 5:
        return {2, QStringLiteral("Etrangers mutés"), QStringLiteral("")};
    case 1:
        return {3, QStringLiteral("Etrangers non mutés"), QStringLiteral("")};
    case 2:
        return {3, QStringLiteral("Etrangers ou français mutés"), QStringLiteral("Etrangers non mutés")};
    default:
        return {QVariant(), QStringLiteral(""), QStringLiteral("")};
    }
}

QString libelleAthleteMute(const QVariant &nom, const QVariant &prenom, const QVariant &nationalite)
{
    const QString nomPrenom = texteMute(nom) + QLatin1Char(' ') + names::cased(texteMute(prenom));
    if (nationalite.isNull() || nationalite.toString().compare(QLatin1String("FRA"), Qt::CaseInsensitive) == 0)
        return nomPrenom.left(30);
    return nomPrenom.left(24) + QStringLiteral(" (") + nationalite.toString() + QLatin1Char(')');
}

bool PrepareListeMutes(Database &db, cImpression &moteur, const PrintRequest &demande, reports::ReportDesign &etat)
{
    (void)etat;
    const EnteteCompetition competition = EnteteCompetition::lire(db, demande.noCompetition);
    const QString jour = competition.debutCompetition.isValid()
                             ? competition.debutCompetition.toString(QStringLiteral("dd/MM/yyyy"))
                             : QStringLiteral("");
    const bool libelleClub = Database::fromStored(db.scalar(
        QStringLiteral("SELECT implibclubmsl FROM tCompetition WHERE nocompetition = ?"), {demande.noCompetition}));
    // The club of the licence under its print label, or the club the athlete
    // runs for under its name.
    const QString sql =
        QStringLiteral("SELECT DISTINCT tClub.noclub, %1, tAthlete.nolicence, tAthlete.nom, tAthlete.prenom, "
                       "tAthlete.nationalite, COALESCE(tAthlete.categorie, '') || COALESCE(tAthlete.sexe, ''), "
                       "tAthlete.datemutation, tAthlete.codeetranger, tAthlete.datecartesejour "
                       "FROM tAthlete LEFT JOIN tClub ON tClub.noclub = tAthlete.%2 "
                       "WHERE tAthlete.nocompetition = ? AND tAthlete.codeetranger > 0 "
                       "AND tAthlete.nolicence IS NOT NULL "
                       // Entered: in an individual event, or on a relay leg
                       // of an Ekiden competition (whose athletes have no
                       // individual entry: the list would always be empty).
                       "AND (EXISTS (SELECT 1 FROM tEngagement_Individuel e WHERE e.noathlete = tAthlete.noathlete) "
                       "OR EXISTS (SELECT 1 FROM tCompositionRelais r WHERE r.noathlete = tAthlete.noathlete)) "
                       "ORDER BY tAthlete.codeetranger, tAthlete.nolicence, tAthlete.datemutation, tClub.noclub")
            .arg(libelleClub ? QStringLiteral("tClub.libimpclubmsl") : QStringLiteral("tClub.nomclub"),
                 libelleClub ? QStringLiteral("noclubreel") : QStringLiteral("noclub"));

    moteur.CreerBaseImpression();
    BaseImpression &base = moteur.base();
    base.CreerTableImpression(TableImpression::tStat, {}, champsStat());
    // Not unique: a licence met twice (two clubs, two categories) prints twice;
    // a unique key would make the whole list fail on one such licensee.
    base.bdd().exec(QStringLiteral("CREATE INDEX NoLicence ON tStat (NoLicence)"));
    Transaction t(base.bdd());
    const std::unique_ptr<EcritureImpression> ecriture = base.ecrire(TableImpression::tStat);
    Statement q(db, sql);
    q.select({demande.noCompetition});
    QList<QVariantList> lignes;
    while (q.next()) {
        const BlocMute bloc = blocMute(q.value(8));
        lignes.append({texteMute(competition.nomCompetition), texteMute(competition.lieuCompetition), jour,
                       texteMute(q.value(0)), texteMute(q.value(1)), texteMute(q.value(2)),
                       libelleAthleteMute(q.value(3), q.value(4), q.value(5)), texteMute(q.value(6)), q.value(7),
                       q.value(8), q.value(9), q.value(5), bloc.rupture, bloc.libRupture, bloc.libCodeEtranger});
    }
    // The list prints block after block (French transferred, foreigners
    // transferred, foreigners not transferred), the rows of a block in the
    // query's order; a row of no block first, as a Null sorts.
    constexpr qsizetype iRupture = 12;
    std::stable_sort(lignes.begin(), lignes.end(), [](const QVariantList &a, const QVariantList &b) {
        const auto rang = [](const QVariant &v) { return v.isNull() ? -1 : v.toInt(); };
        return rang(a.at(iRupture)) < rang(b.at(iRupture));
    });
    for (const QVariantList &l : lignes)
        ecriture->ajouterLigne(l);
    t.commit();
    return true;
}

} // namespace qp::printing
