#include "printing/ImpressionResultatsInd.h"

#include "core/Performance.h"
#include "core/Runtime.h"
#include "core/TimeArithmetic.h"
#include "database/SchemaTypes.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "printing/AttenteImpression.h"
#include "printing/FiltresResultat.h"
#include "printing/Impression.h"
#include "printing/ImpressionResultatsEquipe.h"
#include "printing/RemplissageResultatsInd.h"
#include "printing/reports/ReportDesign.h"
#include "reference/CategoryList.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace qp::printing
{

namespace
{
using schema::FieldDef;
using schema::FieldType;

QList<FieldDef> champsImprime1()
{
    auto t = [](const char *nom, int taille = 255, bool vide = true) {
        return FieldDef::text(QLatin1String(nom), taille, vide);
    };
    auto n = [](const char *nom, FieldType type = FieldType::Long) { return FieldDef::of(QLatin1String(nom), type); };
    return {t("CategorieSexe"),
            t("NomEpreuve"),
            t("NomCourse"),
            t("commentaire"),
            t("Performance"),
            n("PerformanceN"),
            t("Qualif"),
            t("NomPrenom"),
            t("Nationalite"),
            t("NomEquipe"),
            t("AnneeNaissance"),
            t("NoLigue"),
            t("NoDept"),
            t("TypeEngagement"),
            t("NoLicence"),
            n("Dossard"),
            n("NOCOURSE"),
            n("Ordre"),
            t("EpreuveDuree", 3),
            n("OrdreEdit"),
            t("HeureCourse"),
            t("nomfiltre"),
            t("place", 20),
            n("placen"),
            t("placecateg", 20, false),
            t("allure"),
            t("distance", 20),
            n("imprimeeq", FieldType::Boolean),
            t("nomfiltreselected")};
}

// The team column: the club's print label when the competition prints
// club labels and the club has one, else the team's name.
const QString kColonneEquipe =
    QStringLiteral("CASE WHEN COALESCE(tCompetition.implibclubmsl, 0) <> 0 AND COALESCE(tClub.libimpclubmsl, '') <> '' "
                   "THEN tClub.libimpclubmsl ELSE tEquipe.nomequipe END");

} // namespace

ImpressionResultatsInd::ImpressionResultatsInd(Database &db, Interaction &ui, qint32 noCourse)
    : m_db(db), m_ui(ui), m_noCourse(noCourse)
{
}

ImpressionResultatsInd::~ImpressionResultatsInd() = default;

void ImpressionResultatsInd::DemandeImpression(cImpression &moteur, TypeImpression code)
{
    switch (code) {
    case TypeImpression::ResultatIndCourse:
        m_cadre = CadreImpression::ResultatsCourse;
        break;
    case TypeImpression::ResultatIndCompetition:
    case TypeImpression::ResultatIndEpreuve:
        m_cadre = CadreImpression::Resultats;
        break;
    case TypeImpression::ResultatPresse:
        m_cadre = CadreImpression::Presse;
        break;
    default:
        break;
    }
    m_code = code;
    const CourseImpression course = CourseImpression::lire(m_db, m_noCourse);
    m_scopeCompet = 0;
    m_scopeEpreuve = 0;
    if (code == TypeImpression::ResultatIndEpreuve)
        m_scopeEpreuve = course.noEpreuve;
    else if (code == TypeImpression::ResultatIndCompetition || code == TypeImpression::ResultatPresse)
        m_scopeCompet = course.noCompetition;
    moteur.Imprime(*this);
}

void ImpressionResultatsInd::AffecterOptionsImpression(const OptionsImpression &options)
{
    if (options.resultats)
        m_options = *options.resultats;
}

reports::ReportDesign *ImpressionResultatsInd::etatNomme(const QString &nom)
{
    auto &etat = m_etats[nom];
    if (!etat)
        etat = reports::ReportDesign::loadNamed(nom);
    return etat.get();
}

bool ImpressionResultatsInd::Imprime(cImpression &moteur)
{
    m_etat = etatNomme(m_options.triImpressionCateg || m_options.triImpressionEquipe
                           ? QStringLiteral("crptResultat_Ind_Categ")
                           : QStringLiteral("crptResultat_Ind"));
    switch (m_code) {
    case TypeImpression::ResultatIndCourse:
        return PreparerImpressionResultat(moteur, 0, 0);
    case TypeImpression::ResultatIndEpreuve:
        return PreparerImpressionResultat(moteur, 0, m_scopeEpreuve);
    case TypeImpression::ResultatIndCompetition:
    case TypeImpression::ResultatPresse:
        return PreparerImpressionResultat(moteur, m_scopeCompet, 0);
    default:
        return false;
    }
}

QString ImpressionResultatsInd::scopeCondition(qint32 noCompet, qint32 noEp, qint32 noCourse,
                                               QVariantList &params) const
{
    if (noCompet != 0) {
        params << noCompet;
        return QStringLiteral("tEpreuveCompetitionInd.nocompetition = ?");
    }
    if (noEp != 0) {
        params << noEp;
        return QStringLiteral("tEpreuveCompetitionInd.noepreuvecompetition = ?");
    }
    params << noCourse;
    return QStringLiteral("tResultat.nocourse = ?");
}

SqlStatement ImpressionResultatsInd::GetReqRes(qint32 noCompet, qint32 noEp, qint32 noCourse,
                                               const SqlStatement &condition, TriImpression tri) const
{
    SqlStatement s;
    s.sql =
        QStringLiteral("SELECT tAthlete.categorie AS categorie, tAthlete.sexe AS sexe, "
                       "tEpreuveCompetitionInd.nomepreuve AS nomepreuve, tCourse.nomcourse AS nomcourse, "
                       "tCourse.commentaire AS commentaire, tResultat.performance AS performance, "
                       "tResultat.performancen AS performancen, tResultat.performanceind AS performanceind, "
                       "tResultat.performanceindn AS performanceindn, tResultat.qualif AS qualif, tAthlete.nom AS nom, "
                       "tAthlete.prenom AS prenom, tAthlete.nationalite AS nationalite, ") +
        kColonneEquipe +
        QStringLiteral(
            " AS nomequipe, tEquipe.indiceequipe AS indiceequipe, tAthlete.anneenaissance AS anneenaissance, "
            "tAthlete.noligue AS noligue, tAthlete.nodept AS nodept, "
            "tEngagement_Individuel.typeengagement AS typeengagement, tAthlete.nolicence AS nolicence, "
            "tResultat.tpsreelformate AS tpsreelformate, tEngagement_Individuel.dossard AS dossard, "
            "tResultat.nocourse AS nocourse, tCourse.ordreedit AS ordreedit, tCourse.heurecourse AS heurecourse, "
            "tCourse.epreuveduree AS epreuveduree, tCourse.duree AS duree, "
            "tCourse.distancecourse AS distancecourse, tCourse.epadaptejeune AS epadaptejeune, "
            "tResultat.place AS place, tEngagement_Individuel.hc AS hc "
            "FROM tResultat INNER JOIN tCourse ON tCourse.nocourse = tResultat.nocourse "
            "INNER JOIN tEpreuveCompetitionInd ON tEpreuveCompetitionInd.noepreuvecompetition = "
            "tCourse.noepreuvecompetitionind "
            "INNER JOIN tCompetition ON tCompetition.nocompetition = tEpreuveCompetitionInd.nocompetition "
            "LEFT JOIN tEngagement_Individuel ON tEngagement_Individuel.noengagement = tResultat.noengagement "
            "LEFT JOIN tAthlete ON tAthlete.noathlete = tEngagement_Individuel.noathlete "
            "LEFT JOIN tEquipe ON tEquipe.noequipe = tEngagement_Individuel.noequipe "
            "LEFT JOIN tClub ON tClub.noclub = tEquipe.noclub WHERE ");
    s.sql += scopeCondition(noCompet, noEp, noCourse, s.params);
    if (plageResultat) {
        s.sql += QStringLiteral(" AND (tResultat.nocourse <> ? OR tResultat.noplageresultat = ?)");
        s.params << m_noCourse << *plageResultat;
    }
    if (!condition.sql.trimmed().isEmpty()) {
        s.sql += QStringLiteral(" AND (") + condition.sql + QLatin1Char(')');
        s.params += condition.params;
    }
    const QString ordre = clauseTri(tri);
    // Equal keys keep the order of entry.
    s.sql +=
        (ordre.isEmpty() ? QStringLiteral(" ORDER BY tCourse.ordreedit, tResultat.nocourse, tResultat.place") : ordre) +
        QStringLiteral(", tResultat.noresultat");
    return s;
}

qint32 ImpressionResultatsInd::GetBestPerfN(qint32 noCourse) const
{
    const bool duree = CourseImpression::lire(m_db, noCourse).epreuveDuree;
    return m_db
        .scalar(QStringLiteral("SELECT %1(performancen) FROM tResultat WHERE nocourse = ? AND performancen IS NOT NULL")
                    .arg(duree ? QStringLiteral("MAX") : QStringLiteral("MIN")),
                {noCourse})
        .toInt();
}

SqlStatement ImpressionResultatsInd::GetCodeFiltreLimitation(const QString &typeLimitation,
                                                             const QString &limitation) const
{
    return GetCodeFiltreLimitation(typeLimitation, limitation, 0);
}

SqlStatement ImpressionResultatsInd::GetCodeFiltreLimitation(const QString &typeLimitation, const QString &limitation,
                                                             qint32 noCourseBest) const
{
    if (limitation.isEmpty())
        return {};
    // The kind of the printed race chooses the rule and the direction.
    const bool duree = EpreuveDuree();
    qint64 n = 0;
    if (typeLimitation == kUniteTempsMaxi) {
        n = ExtraireNombre(limitation);
    } else if (typeLimitation == kUnitePourcent) {
        const double p = val(limitation);
        const qint32 best = GetBestPerfN(noCourseBest != 0 ? noCourseBest : m_noCourse);
        n = duree ? qint64(roundHalfEven(p / 100.0 * best)) : MultiplierTemps(QString::number(best), p / 100.0);
    }
    return {duree ? QStringLiteral("PerformanceN>=?") : QStringLiteral("PerformanceN<=?"), {n}};
}

SqlStatement ImpressionResultatsInd::conditionFiltre(const FiltreIndiv &filtre, qint32 noCourseFiltre) const
{
    SqlStatement s{QStringLiteral("TRUE"), {}};
    const SqlInList in = reference::GetSqlInCategorie(m_db, filtre.categories);
    if (!in.isEmpty()) {
        s.sql += QStringLiteral("  AND tAthlete.Categorie IN") + in.placeholders;
        s.params += in.values;
    }
    if (!filtre.sexe.isNull()) {
        s.sql += QStringLiteral(" AND tAthlete.Sexe = ?");
        s.params << filtre.sexe.toString();
    }
    if (!filtre.typeparticipant.toString().isEmpty()) {
        s.sql += QStringLiteral(" AND TypeParticipant = ?");
        s.params << filtre.typeparticipant.toString();
    }
    if (!filtre.performancen.isNull()) {
        // A limit without its text adds nothing: the condition stays whole.
        const SqlStatement limite =
            GetCodeFiltreLimitation(filtre.unitelimitation.toString(), filtre.performance.toString(), noCourseFiltre);
        if (!limite.sql.isEmpty()) {
            s.sql += QStringLiteral(" AND ") + limite.sql;
            s.params += limite.params;
        }
    }
    return s;
}

void ImpressionResultatsInd::PrepareImpressionResultatInd(cImpression &moteur, const CourseImpression &course,
                                                          qint32 noCompet, qint32 noEp)
{
    reports::ReportDesign &etat = *m_etat;
    const bool groupe = m_options.triImpressionCateg || m_options.triImpressionEquipe;
    const QString licence = m_options.tempsReel ? QStringLiteral("Tps réel") : QStringLiteral("Licence");
    etat.SetText(QStringLiteral("Texte29"), licence);
    etat.SetText(QStringLiteral("TextePr1"),
                 m_options.filtreImp ? QStringLiteral("Pl. réelle") : QStringLiteral("Pl/cat"));
    const QString unite = course.uniteAllure.trimmed();
    const int mode = unite.isEmpty() ? -1 : int(val(unite));
    etat.SetText(QStringLiteral("TexteTp1"), mode == 0   ? QStringLiteral("km/h")
                                             : mode == 1 ? QStringLiteral("tp/1000")
                                                         : QString());
    const QString equipe = course.impLibClubMSL ? QStringLiteral("Club / Equipe") : QStringLiteral("Equipe");
    if (groupe) {
        etat.setSuppress(QStringLiteral("Section9"), !m_options.affichClEqImp);
        etat.setSuppress(QStringLiteral("Section3"), false);
        etat.SetText(QStringLiteral("TexteEquipe"), equipe);
        etat.setFormula(QStringLiteral("Rupture"), m_options.triImpressionCateg
                                                       ? QStringLiteral("{tImprime1.CategorieSexe} ")
                                                       : QStringLiteral("{tImprime1.NomEquipe}"));
        reports::ReportObject *champ6 = etat.object(QStringLiteral("Champ6"));
        etat.setWidth(QStringLiteral("Champ6"), m_options.triImpressionCateg ? 1000 : 4000);
        etat.setLeft(QStringLiteral("Champ28"), 2 * champ6->left + champ6->width + 60);
    } else {
        const bool uneCourse = noCompet == 0 && noEp == 0;
        for (const char *s : {"Section3", "Section12", "Section15"})
            etat.setSuppress(QLatin1String(s), uneCourse);
        etat.setSuppress(QStringLiteral("Section11"), !uneCourse);
        etat.setSuppress(QStringLiteral("Section4"), !m_options.affichClEqImp);
        etat.setSuppress(QStringLiteral("Section2"), !m_options.affichClEqImp);
        etat.SetText(QStringLiteral("TextePr2"), etat.Text(QStringLiteral("TextePr1")));
        etat.SetText(QStringLiteral("TexteTp2"), etat.Text(QStringLiteral("TexteTp1")));
        etat.SetText(QStringLiteral("TexteEquipe1"), equipe);
        etat.SetText(QStringLiteral("TexteEquipe2"), equipe);
        if (!uneCourse)
            etat.SetText(QStringLiteral("Texte8"), licence);
    }
    if (m_options.affichClEqImp) {
        etat.setSuppress(QStringLiteral("Subreport1_Texte5"), false);
        etat.setSuppress(QStringLiteral("Subreport1_Texte6"), false);
        for (const char *s : {"Subreport1_Texte8", "Subreport1_Texte9", "Subreport1_Section8", "Subreport1_Section5",
                              "Subreport1_Section14"})
            etat.setSuppress(QLatin1String(s), true);
    }

    moteur.CreerBaseImpression();
    QString titre;
    if (noCompet != 0)
        titre = m_options.impNbAthlete >= 0 ? QStringLiteral("Résultats presse")
                                            : QStringLiteral("Résultats individuels : sur la compétition");
    else if (noEp != 0)
        titre = QStringLiteral("Résultats individuels : ") + course.nomEpreuve;
    else if (typeGestion == 2)
        titre = QStringLiteral("Résultats : ") + course.nomEpreuve + QStringLiteral(" - Parcours ") +
                QString::number(course.ordreEdit) + QStringLiteral(" (") + course.nomCourse + QLatin1Char(')');
    else
        titre = QStringLiteral("Résultats individuels : ") + course.nomCourse;
    moteur.CreerTableTitre(TableImpression::tTitre, true,
                           groupe ? QStringList{titre, course.heure, course.texteDistance()} : QStringList{titre});
    moteur.base().CreerTableImpression(TableImpression::tImprime1, {}, champsImprime1());
}

bool ImpressionResultatsInd::RemplirClassementEquipe(EcritureImpression &table, qint32 noCourse)
{
    const CourseImpression course = CourseImpression::lire(m_db, noCourse);
    const QList<FiltreNomme> filtres = [&] {
        QList<FiltreNomme> out;
        for (const QVariantMap &r : m_db.rows(QStringLiteral("SELECT nofiltre, nomfiltre FROM tFiltreEquipe WHERE "
                                                             "nocourse = ? ORDER BY nomfiltre, nofiltre"),
                                              {noCourse}))
            out << FiltreNomme{r.value(QStringLiteral("nofiltre")).toInt(),
                               r.value(QStringLiteral("nomfiltre")).toString()};
        return out;
    }();
    if (filtres.isEmpty())
        return resultatsequipe::RemplirSimple(m_db, table, course, m_options.impNoFiltreEq, QString(""));
    if (m_options.impFiltreEnreg) {
        bool ecrit = false;
        for (const FiltreNomme &f : filtres)
            ecrit = resultatsequipe::RemplirSimple(m_db, table, course, f.nofiltre, f.nomfiltre) || ecrit;
        return ecrit;
    }
    const qint32 choisi = m_options.impNoFiltreEq.value_or(0);
    QString nom("");
    for (const FiltreNomme &f : filtres)
        if (f.nofiltre == choisi)
            nom = f.nomfiltre;
    return resultatsequipe::RemplirSimple(m_db, table, course, m_options.impNoFiltreEq, nom);
}

bool ImpressionResultatsInd::PreparerImpressionResultat(cImpression &moteur, qint32 noCompet, qint32 noEp)
{
    const TriImpression tri = moteur.Tri;
    const SqlStatement scope = GetReqRes(noCompet, noEp, m_noCourse, moteur.Filtre, tri);
    // The races of the scope in print order, each once.
    QList<qint32> courses;
    {
        QSqlQuery q = m_db.query(scope.sql, scope.params);
        const int colonne = q.record().indexOf(QStringLiteral("nocourse"));
        while (q.next()) {
            const qint32 r = q.value(colonne).toInt();
            if (!courses.contains(r))
                courses << r;
        }
    }
    if (courses.isEmpty()) {
        m_ui.message(kAucuneDonnee, Buttons::Ok, Icon::Information);
        return false;
    }
    AttenteImpression attente(m_ui, m_options.impNbAthlete >= 0
                                        ? QStringLiteral("Préparation de l'impression des résultats pour la presse.")
                                        : QStringLiteral("Préparation de l'impression des résultats individuels."));
    const CourseImpression course = CourseImpression::lire(m_db, m_noCourse);
    PrepareImpressionResultatInd(moteur, course, noCompet, noEp);
    resultatsequipe::PrepareImpressionResultatEq(moteur, nullptr, course, QString(), false, true);

    BaseImpression &base = moteur.base();
    RemplissageResultatsInd remplissage(m_db, {.triImpressionCateg = m_options.triImpressionCateg,
                                               .triImpressionEquipe = m_options.triImpressionEquipe,
                                               .filtreImp = m_options.filtreImp,
                                               .impFiltreEnreg = m_options.impFiltreEnreg,
                                               .impPlaceMax = m_options.impPlaceMax,
                                               .impNomFiltreSelected = m_options.impNomFiltreSelected,
                                               .uniteAllure = course.uniteAllure,
                                               .formatPerf = course.formatPerf});
    {
        Transaction ecriture(base.bdd());
        auto imprime1 = base.ecrire(TableImpression::tImprime1);
        auto imprime2 = base.ecrire(TableImpression::tImprime2);
        qsizetype fait = 0;
        for (const qint32 r : courses) {
            const bool equipes = m_options.affichClEqImp && RemplirClassementEquipe(*imprime2, r);
            auto lot = [&](const SqlStatement &condition, const QString &nomFiltre) {
                const SqlStatement req = GetReqRes(0, 0, r, condition, tri);
                QSqlQuery q = m_db.query(req.sql, req.params);
                remplissage.RemplirTableImpressionInd(*imprime1, q, equipes, nomFiltre, m_options.tempsReel);
            };
            const QList<FiltreIndiv> filtres =
                m_options.impFiltreEnreg ? cFiltreRes::filtresCourse(m_db, r) : QList<FiltreIndiv>{};
            if (!m_options.impFiltreEnreg)
                lot(moteur.Filtre, QStringLiteral(" "));
            else if (filtres.isEmpty())
                lot({}, QStringLiteral(" "));
            else
                for (const FiltreIndiv &f : filtres)
                    lot(conditionFiltre(f, r), f.nomfiltre.toString());
            attente.avancer(++fait, courses.size());
        }
        ecriture.commit();
    }

    // The press keeps the first teams, then the first athletes.
    if (m_options.impNbEquipe >= 0) {
        Transaction t(base.bdd());
        base.bdd().exec(QStringLiteral("DELETE FROM tImprime2 WHERE Place IS NULL OR Place > ?"),
                        {m_options.impNbEquipe});
        t.commit();
    }
    if (m_options.triImpressionCateg)
        base.retrierImprime1({{QStringLiteral("Ordre")},
                              {QStringLiteral("CategorieSexe")},
                              {QStringLiteral("placen")},
                              {QStringLiteral("PerformanceN"), EpreuveDuree()}});
    else if (m_options.triImpressionEquipe)
        base.retrierImprime1({{QStringLiteral("Ordre")},
                              {QStringLiteral("NomEquipe")},
                              {QStringLiteral("placen")},
                              {QStringLiteral("PerformanceN"), EpreuveDuree()}});
    else if (m_code == TypeImpression::ResultatIndCompetition)
        base.retrierImprime1({{QStringLiteral("OrdreEdit")},
                              {QStringLiteral("NomEpreuve")},
                              {QStringLiteral("NOCOURSE")},
                              {QStringLiteral("nomfiltre")},
                              {QStringLiteral("placen")},
                              {QStringLiteral("PerformanceN")},
                              {QStringLiteral("CategorieSexe")}});
    if (m_options.impNbAthlete >= 0) {
        Transaction t(base.bdd());
        base.bdd().exec(QStringLiteral("DELETE FROM tImprime1 WHERE place IS NULL OR place = '' OR place = 'HC' OR "
                                       "CAST(place AS INTEGER) > ?"),
                        {m_options.impNbAthlete});
        t.commit();
    }
    return true;
}

qint32 ImpressionResultatsInd::GetMaxPlace() const
{
    QVariantList params;
    const QString scope = scopeCondition(m_scopeCompet, m_scopeEpreuve, m_noCourse, params);
    params << kPlaceMaxi;
    return m_db
        .scalar(QStringLiteral("SELECT MAX(tResultat.place) FROM tResultat INNER JOIN tCourse ON tCourse.nocourse = "
                               "tResultat.nocourse INNER JOIN tEpreuveCompetitionInd ON "
                               "tEpreuveCompetitionInd.noepreuvecompetition = tCourse.noepreuvecompetitionind WHERE ") +
                    scope + QStringLiteral(" AND tResultat.place < ?"),
                params)
        .toInt();
}

bool ImpressionResultatsInd::EpreuveDuree() const
{
    return Database::fromStored(
        m_db.scalar(QStringLiteral("SELECT epreuveduree FROM tCourse WHERE nocourse = ?"), {m_noCourse}));
}

QList<FiltreIndiv> ImpressionResultatsInd::GetFiltre() const
{
    return cFiltreRes::filtresCourse(m_db, m_noCourse);
}

QList<FiltreNomme> ImpressionResultatsInd::GetFiltreEquipe() const
{
    QList<FiltreNomme> out;
    for (const QVariantMap &r :
         m_db.rows(QStringLiteral(
                       "SELECT nofiltre, nomfiltre FROM tFiltreEquipe WHERE nocourse = ? ORDER BY nomfiltre, nofiltre"),
                   {m_noCourse}))
        out << FiltreNomme{r.value(QStringLiteral("nofiltre")).toInt(),
                           r.value(QStringLiteral("nomfiltre")).toString()};
    return out;
}

QVariant ImpressionResultatsInd::GetMinDossard() const
{
    QVariantList params;
    const QString scope = scopeCondition(m_scopeCompet, m_scopeEpreuve, m_noCourse, params);
    return m_db.scalar(QStringLiteral("SELECT MIN(tEngagement_Individuel.dossard) FROM tResultat INNER JOIN tCourse ON "
                                      "tCourse.nocourse = tResultat.nocourse INNER JOIN tEpreuveCompetitionInd ON "
                                      "tEpreuveCompetitionInd.noepreuvecompetition = tCourse.noepreuvecompetitionind "
                                      "LEFT JOIN tEngagement_Individuel ON tEngagement_Individuel.noengagement = "
                                      "tResultat.noengagement WHERE ") +
                           scope,
                       params);
}

QVariant ImpressionResultatsInd::GetMaxDossard() const
{
    QVariantList params;
    const QString scope = scopeCondition(m_scopeCompet, m_scopeEpreuve, m_noCourse, params);
    return m_db.scalar(QStringLiteral("SELECT MAX(tEngagement_Individuel.dossard) FROM tResultat INNER JOIN tCourse ON "
                                      "tCourse.nocourse = tResultat.nocourse INNER JOIN tEpreuveCompetitionInd ON "
                                      "tEpreuveCompetitionInd.noepreuvecompetition = tCourse.noepreuvecompetitionind "
                                      "LEFT JOIN tEngagement_Individuel ON tEngagement_Individuel.noengagement = "
                                      "tResultat.noengagement WHERE ") +
                           scope,
                       params);
}

QString ImpressionResultatsInd::CleListeEquipes() const
{
    if (m_scopeCompet != 0)
        return QString::number(m_scopeCompet) + QStringLiteral("_1");
    if (m_scopeEpreuve != 0)
        return QString::number(m_scopeEpreuve) + QStringLiteral("_2");
    return QString::number(m_noCourse) + QStringLiteral("_6");
}

} // namespace qp::printing
