#include "printing/RemplissageResultatsInd.h"

#include "core/Performance.h"
#include "core/Runtime.h"
#include "core/TimeArithmetic.h"
#include "database/Catalogue.h"
#include "platform/Database.h"
#include "printing/BaseImpression.h"
#include "printing/CourseImpression.h"
#include "printing/Impression.h"
#include "reference/CategoryList.h"

namespace qp::printing
{

namespace
{

// The print table's columns written here, in their order of the enum.
enum Col {
    cCategorieSexe,
    cNomEpreuve,
    cNomCourse,
    cCommentaire,
    cPerformance,
    cPerformanceN,
    cQualif,
    cNomPrenom,
    cNationalite,
    cNomEquipe,
    cAnneeNaissance,
    cNoLigue,
    cNoDept,
    cTypeEngagement,
    cNoLicence,
    cDossard,
    cNoCourse,
    cOrdre,
    cEpreuveDuree,
    cOrdreEdit,
    cHeureCourse,
    cNomFiltre,
    cPlace,
    cPlaceN,
    cPlaceCateg,
    cAllure,
    cDistance,
    cImprimeEq,
    cNomFiltreSelected,
    cNombre
};

const char *const kNoms[cNombre] = {"categoriesexe",  "nomepreuve", "nomcourse", "commentaire",      "performance",
                                    "performancen",   "qualif",     "nomprenom", "nationalite",      "nomequipe",
                                    "anneenaissance", "noligue",    "nodept",    "typeengagement",   "nolicence",
                                    "dossard",        "nocourse",   "ordre",     "epreuveduree",     "ordreedit",
                                    "heurecourse",    "nomfiltre",  "place",     "placen",           "placecateg",
                                    "allure",         "distance",   "imprimeeq", "nomfiltreselected"};

// Source columns read.
enum Src {
    sPerformance,
    sPerformanceN,
    sNoLicence,
    sTpsReelFormate,
    sQualif,
    sNoCourse,
    sNoLigue,
    sNoDept,
    sTypeEngagement,
    sDossard,
    sNomCourse,
    sCommentaire,
    sOrdreEdit,
    sHeureCourse,
    sNomEpreuve,
    sEpreuveDuree,
    sDuree,
    sDistanceCourse,
    sAnneeNaissance,
    sCategorie,
    sSexe,
    sNomEquipe,
    sIndiceEquipe,
    sNom,
    sPrenom,
    sNationalite,
    sPlace,
    sHc,
    sEpAdapteJeune,
    sNombre
};

const char *const kSources[sNombre] = {
    "performance",  "performancen",   "nolicence", "tpsreelformate", "qualif",         "nocourse",  "noligue",
    "nodept",       "typeengagement", "dossard",   "nomcourse",      "commentaire",    "ordreedit", "heurecourse",
    "nomepreuve",   "epreuveduree",   "duree",     "distancecourse", "anneenaissance", "categorie", "sexe",
    "nomequipe",    "indiceequipe",   "nom",       "prenom",         "nationalite",    "place",     "hc",
    "epadaptejeune"};

QString texte(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

RemplissageResultatsInd::RemplissageResultatsInd(Database &db, OptionsRemplissage options)
    : m_db(db), m_options(std::move(options)),
      m_largeurEpreuve(schema::fieldSize(QStringLiteral("tEpreuveCompetitionInd"), QStringLiteral("nomepreuve")))
{
}

QVariant RemplissageResultatsInd::GetOrdreCategorie(const QString &categorie)
{
    auto it = m_ordres.constFind(categorie);
    if (it != m_ordres.cend())
        return *it;
    const QVariant ordre = m_db.scalar(
        QStringLiteral("SELECT ordre FROM tCategorie WHERE categorie = ? ORDER BY ordre, sexe LIMIT 1"), {categorie});
    m_ordres.insert(categorie, ordre);
    return ordre;
}

qint32 RemplissageResultatsInd::RemplirTableImpressionInd(EcritureImpression &table, Statement &source, bool imprimeEq,
                                                          const QString &nomFiltre, bool tempsReel)
{
    // Where each column of ours sits in the print table, and each source column in the query.
    int cible[cNombre];
    {
        QHash<QString, int> index;
        for (qsizetype i = 0; i < table.colonnes().size(); ++i)
            index.insert(table.colonnes().at(i).toLower(), int(i));
        for (int c = 0; c < cNombre; ++c)
            cible[c] = index.value(QLatin1String(kNoms[c]), -1);
    }
    // Each source column read, by its name (any case, after its last dot).
    int src[sNombre];
    for (int s = 0; s < sNombre; ++s) {
        src[s] = -1;
        for (int i = 0; i < source.columnCount() && src[s] < 0; ++i) {
            const QString nom = source.columnName(i);
            if (nom.mid(nom.lastIndexOf(QLatin1Char('.')) + 1)
                    .compare(QLatin1String(kSources[s]), Qt::CaseInsensitive) == 0)
                src[s] = i;
        }
    }
    // Each source column read once a row; a Null column reads as a Null
    // text, as the queries of the program read it.
    const QVariant nul(QMetaType::fromType<QString>());
    QVariant lus[sNombre];
    auto lire = [&lus](Src s) -> const QVariant & { return lus[s]; };

    const bool compterFiltre = m_options.filtreImp || m_options.impFiltreEnreg;
    const int modeAllure = m_options.uniteAllure.trimmed().isEmpty() ? -1 : int(val(m_options.uniteAllure));
    QHash<QString, qint32> parCategorie;
    QString clePrecedente;
    bool premiere = true;
    qint32 compteur = 0;
    qint32 ecrites = 0;
    QVariantList ligne(table.colonnes().size());
    auto poser = [&ligne, &cible](Col c, const QVariant &v) {
        if (cible[c] >= 0)
            ligne[cible[c]] = v;
    };

    while (source.next()) {
        for (QVariant &v : ligne)
            v = QVariant();
        for (int s = 0; s < sNombre; ++s)
            lus[s] = src[s] < 0 ? QVariant() : source.isNull(src[s]) ? nul : source.value(src[s]);
        const bool duree = Database::fromStored(lire(sEpreuveDuree));
        const QVariant noCourse = lire(sNoCourse);
        const QString nomEpreuveLu = texte(lire(sNomEpreuve));
        const QString noCourseTexte = texte(noCourse);

        poser(cPerformance, lire(sPerformance));
        const QVariant perfN = lire(sPerformanceN);
        poser(cPerformanceN, perfN.isNull() ? perfN : QVariant(duree ? -perfN.toLongLong() : perfN.toLongLong()));
        poser(cNoLicence, tempsReel ? lire(sTpsReelFormate) : lire(sNoLicence));
        poser(cQualif, lire(sQualif));
        poser(cNoCourse, noCourse);
        poser(cNoLigue, lire(sNoLigue));
        poser(cNoDept, lire(sNoDept));
        poser(cTypeEngagement, lire(sTypeEngagement));
        poser(cDossard, lire(sDossard));
        poser(cNomCourse, lire(sNomCourse));
        poser(cCommentaire, lire(sCommentaire));
        poser(cOrdreEdit, lire(sOrdreEdit));
        poser(cHeureCourse, texteHeure(lire(sHeureCourse)));
        poser(cNomEpreuve, nomEpreuveLu.left(qMax(0, m_largeurEpreuve - int(noCourseTexte.size()))) + noCourseTexte);
        poser(cEpreuveDuree, duree ? QStringLiteral("Oui") : QString(""));
        {
            const QString valeur = texte(duree ? lire(sDuree) : lire(sDistanceCourse));
            const QString cle = (duree ? QStringLiteral("h") : QStringLiteral("d")) + valeur;
            auto distance = m_distances.constFind(cle);
            if (distance == m_distances.cend())
                distance =
                    m_distances.insert(cle, FormaterPerformance(duree ? kMasqueHeure : kMasqueDistance, valeur).texte);
            poser(cDistance, *distance);
        }
        poser(cAnneeNaissance, cImpression::ImpAnneeNaissance(lire(sAnneeNaissance), 2));
        const QString categorie = texte(lire(sCategorie));
        const QString categorieSexe = categorie + texte(lire(sSexe));
        poser(cCategorieSexe, categorieSexe);
        if (m_options.triImpressionCateg)
            poser(cOrdre, GetOrdreCategorie(categorie));
        const QString nomEquipe = texte(lire(sNomEquipe)) + QLatin1Char(' ') + texte(lire(sIndiceEquipe));
        poser(cNomEquipe, nomEquipe);
        poser(cNomPrenom, texte(lire(sNom)) + QLatin1Char(' ') + texte(lire(sPrenom)));
        poser(cNationalite, reference::GetLibNationalite(lire(sNationalite)));
        poser(cNomFiltre, nomFiltre);
        poser(cImprimeEq, Database::toStored(imprimeEq));
        poser(cNomFiltreSelected, m_options.impNomFiltreSelected);

        const bool hc = Database::fromStored(lire(sHc));
        const QVariant placeCourse = lire(sPlace);
        const QString performance = texte(lire(sPerformance));
        QVariant place;
        QVariant placeN;
        QVariant placeCateg;
        if (compterFiltre) {
            const QString groupe = m_options.triImpressionCateg    ? categorieSexe
                                   : m_options.triImpressionEquipe ? nomEquipe
                                                                   : QString();
            const QString cle = groupe + QChar(5) + texte(lire(sNomCourse)) + QChar(5) + nomEpreuveLu;
            if (premiere || cle != clePrecedente) {
                compteur = hc ? 0 : 1;
                clePrecedente = cle;
                premiere = false;
            } else if (!hc) {
                ++compteur;
            }
            qint64 shown = compteur;
            if (const auto statut = GetCodeStatutPerf(performance))
                shown = *statut;
            place = hc ? QVariant(QStringLiteral("HC")) : QVariant(QString::number(shown));
            // The race place as stored, a status place included (the sheet
            // does not print a status code).
            if (hc)
                placeCateg = QStringLiteral("HC");
            else if (!placeCourse.isNull())
                placeCateg = placeCourse.toString();
            placeN = placeCourse;
        } else {
            const QString cle = texte(lire(sNomCourse)) + QChar(5) + nomEpreuveLu;
            if (premiere || cle != clePrecedente) {
                parCategorie.clear();
                clePrecedente = cle;
                premiere = false;
            }
            if (!placeCourse.isNull() && !hc) {
                const qint32 n = ++parCategorie[categorieSexe.trimmed()];
                placeCateg = QString::number(n);
            }
            place = hc ? QVariant(QStringLiteral("HC")) : (placeCourse.isNull() ? QVariant() : placeCourse.toString());
            placeN = placeCourse;
        }
        if (!hc && !place.isNull() && place.toString() != QLatin1String("HC") && place.toLongLong() >= kCodeDNF)
            place = QString("");
        if (Database::fromStored(lire(sEpAdapteJeune)))
            place = QString("");
        poser(cPlace, place);
        poser(cPlaceN, placeN);
        // Never the empty text: a place in category is a number, "HC" or nothing.
        poser(cPlaceCateg, placeCateg);

        // Pace: the race's duration and the metres run, or the time and the race's distance.
        const QVariant temps = duree ? lire(sDuree) : perfN;
        const QVariant distance = duree ? perfN : lire(sDistanceCourse);
        if (modeAllure == 0 || modeAllure == 1)
            poser(cAllure, CalculAllureVitesse(temps, modeAllure, distance, m_options.formatPerf));
        else
            poser(cAllure, QString(""));

        if (m_options.impPlaceMax == 0 || (!placeN.isNull() && placeN.toLongLong() <= m_options.impPlaceMax)) {
            table.ajouterLigne(ligne);
            ++ecrites;
        }
    }
    return ecrites;
}

} // namespace qp::printing
