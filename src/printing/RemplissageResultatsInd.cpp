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
#include "rules/LignesClassees.h"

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
    sPerformanceInd,
    sPerformanceIndN,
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
    sCategorieSexe,
    sNomPrenom,
    sNomEquipeIndice,
    sNombre
};

const char *const kSources[sNombre] = {
    "performance", "performancen", "performanceind", "performanceindn", "nolicence", "tpsreelformate", "qualif",
    "nocourse",    "noligue",      "nodept",         "typeengagement",  "dossard",   "nomcourse",      "commentaire",
    "ordreedit",   "heurecourse",  "nomepreuve",     "epreuveduree",    "duree",     "distancecourse", "anneenaissance",
    "categorie",   "sexe",         "nomequipe",      "indiceequipe",    "nom",       "prenom",         "nationalite",
    "place",       "hc",           "epadaptejeune",  "categoriesexe",   "nomprenom", "nomequipeindice"};

QString texte(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return *static_cast<const QString *>(v.constData());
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
    // The columns printed as they are stored go straight from the query to
    // the print table, without being read.
    const auto copierTel = [&](Col c, Src s) {
        if (cible[c] >= 0)
            table.copier(cible[c], source, src[s]);
    };
    bool copieSeulement[sNombre] = {};
    for (const Src s :
         {sNoLicence, sTpsReelFormate, sQualif, sNoLigue, sNoDept, sTypeEngagement, sDossard, sCommentaire, sOrdreEdit})
        copieSeulement[s] = true;
    // A leg's own time is copied; read, with its number, on a leg only (its
    // pace, its rank).
    copieSeulement[sPerformanceInd] = !m_options.relais;
    copieSeulement[sPerformanceIndN] = !m_options.relais;
    // Labels the query gives whole go to the print table as they are; their
    // parts are not read, nor the labels themselves unless a count follows
    // them (a team's or a category's places).
    const bool compterFiltre = m_options.filtreImp || m_options.impFiltreEnreg;
    const bool libelles = src[sCategorieSexe] >= 0 && src[sNomPrenom] >= 0 && src[sNomEquipeIndice] >= 0;
    for (const Src s : {sCategorieSexe, sNomPrenom, sNomEquipeIndice})
        copieSeulement[s] = true;
    if (libelles) {
        for (const Src s : {sSexe, sNom, sPrenom, sNomEquipe, sIndiceEquipe})
            copieSeulement[s] = true;
        copieSeulement[sCategorie] = !m_options.triImpressionCateg;
        copieSeulement[sCategorieSexe] = compterFiltre && !m_options.triImpressionCateg;
        copieSeulement[sNomEquipeIndice] = !(compterFiltre && m_options.triImpressionEquipe);
    }
    // The race's own columns, read again only when the race changes.
    bool deLaCourse[sNombre] = {};
    for (const Src s : {sNomCourse, sNomEpreuve, sHeureCourse, sEpreuveDuree, sDuree, sDistanceCourse, sEpAdapteJeune})
        deLaCourse[s] = true;

    const int modeAllure = m_options.uniteAllure.trimmed().isEmpty() ? -1 : int(val(m_options.uniteAllure));
    QHash<QString, qint32> parCategorie;
    // The group, race and event of the previous row: the counts start again
    // when one changes.
    struct CleRupture {
        QString groupe;
        QString course;
        QString epreuve;
        bool operator==(const CleRupture &) const = default;
    };
    CleRupture clePrecedente;
    bool premiere = true;
    qint32 compteur = 0;
    qint32 classesParcours = 0; // the batch's runners ranked on their leg time
    qint32 lignesParcours = 0;  // the batch's rows of a leg, in the order printed
    qint32 ecrites = 0;
    const bool relais = m_options.relais;
    auto poser = [&table, &cible](Col c, const QVariant &v) {
        if (cible[c] >= 0)
            table.poser(cible[c], v);
    };

    QHash<qint64, QString> allures;
    std::optional<qint64> courseLiee;
    // The values of the whole run, given once.
    table.viderLigne();
    poser(cNomFiltre, nomFiltre);
    poser(cImprimeEq, Database::toStored(imprimeEq));
    poser(cNomFiltreSelected, m_options.impNomFiltreSelected);

    while (source.next()) {
        const bool memeCourse = courseLiee && src[sNoCourse] >= 0 && *courseLiee == source.integer(src[sNoCourse]);
        for (int s = 0; s < sNombre; ++s) {
            if (copieSeulement[s] || (memeCourse && deLaCourse[s]))
                continue;
            if (src[s] < 0) {
                lus[s] = QVariant();
                continue;
            }
            QVariant v = source.value(src[s]);
            lus[s] = v.isValid() ? std::move(v) : nul;
        }
        const bool duree = Database::fromStored(lire(sEpreuveDuree));
        const QVariant noCourse = lire(sNoCourse);
        const QString nomEpreuveLu = texte(lire(sNomEpreuve));
        const QString noCourseTexte = texte(noCourse);

        // A leg prints its own time; the team's cumulative one is not the
        // runner's. A runner who did not finish has no leg time: his status
        // (DNF...) prints in its place.
        const QString performance = texte(lire(sPerformance));
        const QString performanceInd = relais ? texte(lire(sPerformanceInd)) : QString();
        const std::optional<qint32> statutParcours =
            relais ? rules::statutParcours(performanceInd, performance) : std::nullopt;
        if (statutParcours && !GetCodeStatutPerf(performanceInd))
            poser(cPerformance, performance);
        else
            copierTel(cPerformance, relais ? sPerformanceInd : sPerformance);
        // A leg ranks its runners on their own time alone: a runner without
        // one (a DNF, no time yet) takes no number, after them.
        const bool classeParcours = relais && !statutParcours && rules::avecTempsParcours(lire(sPerformanceIndN));
        if (classeParcours)
            ++classesParcours;
        const QVariant perfN = lire(sPerformanceN);
        if (relais)
            poser(cPerformanceN, QVariant());
        else
            poser(cPerformanceN, perfN.isNull() ? perfN : QVariant(duree ? -perfN.toLongLong() : perfN.toLongLong()));
        copierTel(cNoLicence, tempsReel ? sTpsReelFormate : sNoLicence);
        copierTel(cQualif, sQualif);
        copierTel(cNoCourse, sNoCourse);
        copierTel(cNoLigue, sNoLigue);
        copierTel(cNoDept, sNoDept);
        copierTel(cTypeEngagement, sTypeEngagement);
        copierTel(cDossard, sDossard);
        // The race's own columns stay bound from its previous row.
        const qint64 noCourseLu = noCourse.toLongLong();
        if (!courseLiee || *courseLiee != noCourseLu) {
            courseLiee = noCourseLu;
            copierTel(cNomCourse, sNomCourse);
            copierTel(cCommentaire, sCommentaire);
            copierTel(cOrdreEdit, sOrdreEdit);
            poser(cHeureCourse, texteHeure(lire(sHeureCourse)));
            poser(cNomEpreuve,
                  nomEpreuveLu.left(qMax(0, m_largeurEpreuve - int(noCourseTexte.size()))) + noCourseTexte);
            poser(cEpreuveDuree, duree ? QStringLiteral("Oui") : QString(""));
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
        QString categorieSexe;
        QString nomEquipe;
        if (libelles) {
            copierTel(cCategorieSexe, sCategorieSexe);
            copierTel(cNomEquipe, sNomEquipeIndice);
            copierTel(cNomPrenom, sNomPrenom);
            categorieSexe = texte(lire(sCategorieSexe));
            nomEquipe = texte(lire(sNomEquipeIndice));
        } else {
            categorieSexe = categorie + texte(lire(sSexe));
            poser(cCategorieSexe, categorieSexe);
            nomEquipe = texte(lire(sNomEquipe)) + QLatin1Char(' ') + texte(lire(sIndiceEquipe));
            poser(cNomEquipe, nomEquipe);
            poser(cNomPrenom, texte(lire(sNom)) + QLatin1Char(' ') + texte(lire(sPrenom)));
        }
        if (m_options.triImpressionCateg)
            poser(cOrdre, GetOrdreCategorie(categorie));
        poser(cNationalite, reference::GetLibNationalite(lire(sNationalite)));

        const bool hc = Database::fromStored(lire(sHc));
        const QVariant placeCourse = lire(sPlace);
        const bool placeStatut = !placeCourse.isNull() && placeCourse.toLongLong() >= kCodeDNF;
        // A leg's numeric place: the runner's rank on his leg time, his
        // status code, or none.
        const QVariant placeParcours = classeParcours   ? QVariant(classesParcours)
                                       : statutParcours ? QVariant(*statutParcours)
                                                        : QVariant();
        QVariant place;
        QVariant placeN;
        QVariant placeCateg;
        if (compterFiltre) {
            const QString groupe = m_options.triImpressionCateg    ? categorieSexe
                                   : m_options.triImpressionEquipe ? nomEquipe
                                                                   : QString();
            const CleRupture cle{groupe, texte(lire(sNomCourse)), nomEpreuveLu};
            // A result without a place (its place erased) is ranked
            // nowhere: it takes no number of the count, as it takes none in
            // the race. A leg's runner is ranked on his leg time.
            const bool compte = !hc && (relais ? classeParcours : !placeCourse.isNull());
            if (premiere || cle != clePrecedente) {
                compteur = compte ? 1 : 0;
                clePrecedente = cle;
                premiere = false;
            } else if (compte) {
                ++compteur;
            }
            qint64 shown = compteur;
            if (const auto statut = GetCodeStatutPerf(performance))
                shown = *statut;
            place = hc               ? QVariant(QStringLiteral("HC"))
                    : compte         ? QVariant(QString::number(shown))
                    : statutParcours ? QVariant(QString(""))
                                     : QVariant();
            // The race place as stored, a status place included (the sheet
            // does not print a status code). A leg's runner without a time
            // has no place: the one his row was typed at is none.
            if (hc)
                placeCateg = QStringLiteral("HC");
            else if (!placeCourse.isNull() && (!relais || classeParcours || statutParcours))
                placeCateg = placeCourse.toString();
            // A leg is numbered on its runners' times, the team's place is
            // not the runner's.
            placeN = relais ? placeParcours : placeCourse;
        } else {
            const CleRupture cle{QString(), texte(lire(sNomCourse)), nomEpreuveLu};
            if (premiere || cle != clePrecedente) {
                parCategorie.clear();
                clePrecedente = cle;
                premiere = false;
            }
            // A status row (DNF, DQ...) was ranked nowhere: it has no place
            // in its category and takes none; nor has a leg's runner without
            // a time (his row holds the place it was typed at).
            if (!hc && (relais ? classeParcours : !placeCourse.isNull() && !placeStatut)) {
                const qint32 n = ++parCategorie[categorieSexe.trimmed()];
                placeCateg = QString::number(n);
            }
            if (relais) {
                place = classeParcours ? QVariant(QString::number(classesParcours)) : QVariant(QString(""));
                placeN = placeParcours;
            } else {
                place =
                    hc ? QVariant(QStringLiteral("HC")) : (placeCourse.isNull() ? QVariant() : placeCourse.toString());
                placeN = placeCourse;
            }
        }
        if (!hc && !place.isNull() && place.toString() != QLatin1String("HC") && place.toLongLong() >= kCodeDNF)
            place = QString("");
        // A race adapted to young athletes prints no race place; its numeric
        // place and its place in category are those of any race.
        if (Database::fromStored(lire(sEpAdapteJeune)))
            place = QString("");
        poser(cPlace, place);
        poser(cPlaceN, placeN);
        // Never the empty text: a place in category is a number, "HC" or nothing.
        poser(cPlaceCateg, placeCateg);

        // Pace: the race's duration and the metres run, or the time (a leg's
        // own) and the race's distance.
        const QVariant temps = relais ? lire(sPerformanceIndN) : duree ? lire(sDuree) : perfN;
        const QVariant distance = duree && !relais ? perfN : lire(sDistanceCourse);
        const std::optional<qint64> allure =
            modeAllure == 0 || modeAllure == 1 ? ValeurAllureVitesse(temps, modeAllure, distance) : std::nullopt;
        if (allure) {
            // Paces repeat from one runner to the next: each is written once.
            auto texteAllure = allures.constFind(*allure);
            if (texteAllure == allures.cend())
                texteAllure = allures.insert(*allure, TexteAllureVitesse(*allure, modeAllure, m_options.formatPerf));
            poser(cAllure, *texteAllure);
        } else {
            poser(cAllure, QString(""));
        }

        // Under a place limit, a row without place or beyond it (a status
        // code above it too) is left out. A leg's limit is a count of rows,
        // as its proposed range is: its rows are taken by their running
        // number, a DNF and a runner without a leg time yet included (by
        // their place, they had none below the limit and never printed).
        const bool dansLaLimite = relais ? ++lignesParcours <= m_options.impPlaceMax
                                         : !placeN.isNull() && placeN.toLongLong() <= m_options.impPlaceMax;
        if (m_options.impPlaceMax == 0 || dansLaLimite) {
            table.ecrireLigne();
            ++ecrites;
        }
    }
    // The copied columns point into the source's row, which ends here.
    table.viderLigne();
    return ecrites;
}

} // namespace qp::printing
