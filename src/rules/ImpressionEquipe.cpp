#include "rules/ImpressionEquipe.h"

#include "core/Performance.h"
#include "platform/Database.h"
#include "rules/ScoreEquipe.h"
#include "rules/StoredValues.h"

#include <QHash>
#include <QSet>

namespace qp::rules
{

namespace
{

using stored::text;

// The last four characters of a birth year; empty stays as it is.
QVariant annee(const QVariant &v)
{
    const QString s = text(v);
    return s.isEmpty() ? v : QVariant(s.right(4));
}

void poserMembre(QVariantMap &ligne, const ReglesEquipe &regles, const MembreEquipe &m, QList<Finding> *findings)
{
    if (!regles.epAdapteJeune)
        ligne.insert(QStringLiteral("placedetail"),
                     regles.classementPlace ? QString::number(m.place)
                                            : FormaterPerformanceEquipe(regles.masque(), m.performanceN, findings));
    ligne.insert(QStringLiteral("nomprenom"), m.nomPrenom);
    ligne.insert(QStringLiteral("dossard"), m.dossard);
    ligne.insert(QStringLiteral("placecompte"), m.comptant ? -1 : 0);
    ligne.insert(QStringLiteral("categorie"), m.categorie);
    ligne.insert(QStringLiteral("sexe"), m.sexe);
    ligne.insert(QStringLiteral("anneenaissance"), annee(m.anneeNaissance));
}

} // namespace

QList<QVariantMap> LignesResultatsEquipe(Database &db, const ReglesEquipe &regles, const CoucheEquipe &couche,
                                         const CriteresFiltreEquipe &criteres, const OptionsImpressionEquipe &options,
                                         QList<Finding> *findings)
{
    // The placed teams; with "classer toutes les équipes" every team the
    // page lists, those not yet placed too: the page shows them once the
    // filter is applied, and a print that left them out until the next
    // "Calcul place" would print another list than the one shown.
    const QList<ResultatEquipeRow> source = LireResultatsEquipe(db, regles, couche, criteres,
                                                                {.filtreUtilisateur = true,
                                                                 .ordre = OrdreResEq::Tri,
                                                                 .champTri = options.champTri,
                                                                 .triDecroissant = options.triDecroissant,
                                                                 .placeesSeulement = !criteres.equipeTouteClasse});

    // The members as the ranking took them: every row of the ranking in its
    // scoring order, one team per athlete. Taken in the print's order (by
    // place), a club's team 2 placed ahead of its team 1 would list team 1's
    // runners under its own name, beside totals made of other runners.
    QHash<qint32, QList<MembreEquipe>> membres;
    if (options.detail && !source.isEmpty()) {
        CandidatsCourse candidats(db, regles, criteres);
        const auto placesFiltre = GetPlaceFiltre(db, regles, criteres);
        QSet<qint32> pris;
        for (const ResultatEquipeRow &row :
             LireResultatsEquipe(db, regles, couche, criteres, {.ordre = OrdreResEq::Scoring}))
            membres.insert(row.noResultatEquipe,
                           CalculerCumulEquipe(regles, candidats, row, pris, placesFiltre, findings).membres);
    }

    QList<QVariantMap> lignes;
    qint32 position = 0;
    for (const ResultatEquipeRow &row : source) {
        QVariantMap l;
        // The team's line: the name, a blank and the index (none for a team
        // without index); its members' lines: the name, and the index when
        // there is one.
        l.insert(QStringLiteral("nocourse"), regles.noCourse);
        l.insert(QStringLiteral("noepreuvecompetition"), regles.noEpreuve);
        l.insert(QStringLiteral("nomequipe"), row.nomEquipe.trimmed() + QLatin1Char(' ') + text(row.indiceEquipe));
        const QString nomEquipeMembre =
            row.indiceEquipe.isNull() ? row.nomEquipe : row.nomEquipe + QLatin1Char(' ') + text(row.indiceEquipe);
        const bool totalManquant =
            row.performanceCumulN.isNull() || row.performanceCumulN.toLongLong() == regles.performanceVide();
        QString cumulMembre;
        if (regles.classementPlace) {
            const QString points = text(row.placeCumul);
            QString cumul = points;
            if (points != QLatin1String("Nc"))
                cumul += regles.epAdapteJeune ? regles.uniteResEquipe : QStringLiteral(" pt");
            l.insert(QStringLiteral("cumul"), cumul);
            l.insert(QStringLiteral("libperfcumul"),
                     regles.epAdapteJeune ? regles.uniteResEquipe : QStringLiteral("Nb points"));
            cumulMembre = points;
        } else {
            cumulMembre =
                totalManquant ? QString() : FormaterPerformanceEquipe(regles.masque(), row.performanceCumulN, findings);
            l.insert(QStringLiteral("cumul"), totalManquant ? QStringLiteral("Nc") : cumulMembre);
            l.insert(QStringLiteral("libperfcumul"), QStringLiteral("Temps"));
        }
        if (options.detail) {
            l.insert(QStringLiteral("typeparticipant"), row.typeParticipant);
            l.insert(QStringLiteral("noclub"), row.noClub);
        } else {
            l.insert(QStringLiteral("detailc"), row.detailC);
            l.insert(QStringLiteral("detailnc"), row.detailNc);
        }
        l.insert(QStringLiteral("place"), row.place);
        l.insert(QStringLiteral("liguedept"), row.ligueDept);
        l.insert(QStringLiteral("qualif"), row.qualif);
        l.insert(QStringLiteral("nomfiltre"), options.nomFiltre);
        l.insert(QStringLiteral("nomfiltreselected"), options.nomFiltreSelected);
        const QVariant rupture = regles.epAdapteJeune ? QVariant(position) : row.place;
        l.insert(QStringLiteral("placerupture"), rupture);
        ++position;

        const QList<MembreEquipe> equipe = membres.value(row.noResultatEquipe);
        if (!equipe.isEmpty())
            poserMembre(l, regles, equipe.first(), findings);
        lignes << l;
        for (qsizetype i = 1; i < equipe.size(); ++i) {
            QVariantMap m;
            if (!regles.epAdapteJeune)
                m.insert(QStringLiteral("place"), row.place);
            m.insert(QStringLiteral("nomequipe"), nomEquipeMembre);
            m.insert(QStringLiteral("cumul"), cumulMembre);
            poserMembre(m, regles, equipe[i], findings);
            m.insert(QStringLiteral("nomfiltre"), options.nomFiltre);
            m.insert(QStringLiteral("nomfiltreselected"), options.nomFiltreSelected);
            m.insert(QStringLiteral("placerupture"), rupture);
            lignes << m;
        }
    }
    return lignes;
}

QList<QVariantMap> LignesListeEquipes(Database &db, qint32 noCompetition)
{
    QList<QVariantMap> lignes =
        db.rows(QStringLiteral("SELECT * FROM tEquipe WHERE NoCompetition = ? ORDER BY NoEquipe"), {noCompetition});
    for (QVariantMap &l : lignes)
        l.insert(QStringLiteral("classementeq"),
                 Database::fromStored(l.value(QStringLiteral("classementeq"))) ? QStringLiteral("Oui") : QString(""));
    return lignes;
}

} // namespace qp::rules
