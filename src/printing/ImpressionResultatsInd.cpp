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
#include "printing/ImpressionEngagements.h"
#include "printing/ImpressionResultatsEquipe.h"
#include "printing/RemplissageResultatsInd.h"
#include "printing/reports/ReportDesign.h"
#include "reference/CategoryList.h"
#include "rules/Dossards.h"
#include "rules/FiltresEquipe.h"
#include "rules/LignesClassees.h"
#include "rules/RequeteResultats.h"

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

// The team column: the print label of the athlete's own club (its real
// club, with or without a team) when the competition prints club labels and
// that club has one, else the team's name.
const QString kColonneEquipe = colonneEquipeResultats();

// The values of a query read straight from the engine, bound as the
// program's queries bind them: an absent text is Null.
QVariantList valeursLiees(const QVariantList &valeurs)
{
    QVariantList out = valeurs;
    for (QVariant &v : out)
        if (v.typeId() == QMetaType::QString && static_cast<const QString *>(v.constData())->isNull())
            v = QVariant();
    return out;
}

// The column of that name (any case), -1 when the statement has none.
int colonne(const Statement &q, const QString &nom)
{
    for (int i = 0; i < q.columnCount(); ++i)
        if (q.columnName(i).compare(nom, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The race's stored team filters, in name order as the team results page lists them.
QList<FiltreNomme> filtresEquipe(Database &db, qint32 noCourse)
{
    QList<FiltreNomme> out;
    for (const rules::FiltreEquipeRow &f : rules::GetFiltres(db, noCourse))
        out << FiltreNomme{f.noFiltre, f.nomFiltre};
    return out;
}

} // namespace

ImpressionResultatsInd::ImpressionResultatsInd(Database &db, Interaction &ui) : m_db(db), m_ui(ui) {}

ImpressionResultatsInd::~ImpressionResultatsInd() = default;

reports::ReportDesign *ImpressionResultatsInd::etatNomme(const QString &nom)
{
    auto &etat = m_etats[nom];
    if (!etat)
        etat = reports::ReportDesign::loadNamed(nom);
    return etat.get();
}

namespace
{

// The numbers of the request's scope, as the results query takes them.
qint32 competitionDe(const PrintRequest &demande)
{
    return demande.portee == Portee::Competition ? demande.noCompetition : 0;
}

qint32 epreuveDe(const PrintRequest &demande)
{
    return demande.portee == Portee::Epreuve ? demande.noEpreuve : 0;
}

std::optional<PlageCourse> plageDe(const PrintRequest &demande)
{
    if (!demande.plageResultat)
        return std::nullopt;
    return PlageCourse{demande.noCourse, *demande.plageResultat};
}

// The scope of the rows: the competition, the event or the race.
SqlStatement scopeCondition(qint32 noCompet, qint32 noEp, qint32 noCourse)
{
    if (noCompet != 0)
        return {QStringLiteral("tEpreuveCompetitionInd.nocompetition = ?"), {noCompet}};
    if (noEp != 0)
        return {QStringLiteral("tEpreuveCompetitionInd.noepreuvecompetition = ?"), {noEp}};
    return {QStringLiteral("tResultat.nocourse = ?"), {noCourse}};
}

// The scope of the rows printed: the results of an Ekiden competition are
// asked of its first leg, and are every leg's of the competition.
SqlStatement scopeCondition(const PrintRequest &demande)
{
    return scopeCondition(competitionDe(demande), epreuveDe(demande), demande.noCourse);
}

// Whether the race is a leg of an Ekiden event.
bool estRelais(Database &db, qint32 noCourse)
{
    return db
        .scalar(QStringLiteral("SELECT COALESCE(noepreuvecompetitionind, 0) = 0 AND "
                               "COALESCE(noepreuvecompetitionek, 0) <> 0 FROM tCourse WHERE nocourse = ?"),
                {noCourse})
        .toBool();
}

// Whether the rows of the request are legs': those of an Ekiden
// competition, asked of its first leg, are.
bool estRelais(Database &db, const PrintRequest &demande)
{
    return estRelais(db, demande.noCourse);
}

// The results with their race, event and entry. A leg's results take the
// leg's runners as their entries and the Ekiden event as their event, under
// the individual tables' names, so that every condition reads both alike,
// the scope of a competition's too.
QString sourcesResultats(bool relais)
{
    if (relais)
        return QStringLiteral("FROM tResultat INNER JOIN tCourse ON tCourse.nocourse = tResultat.nocourse "
                              "INNER JOIN tEpreuveCompetitionEk AS tEpreuveCompetitionInd ON "
                              "tEpreuveCompetitionInd.noepreuvecompetition = tCourse.noepreuvecompetitionek "
                              "LEFT JOIN (") +
               rules::sqlRelayeurs() +
               QStringLiteral(") AS tEngagement_Individuel ON tEngagement_Individuel.nocompositionrelais = "
                              "tResultat.nocompositionrelais ");
    return QStringLiteral("FROM tResultat INNER JOIN tCourse ON tCourse.nocourse = tResultat.nocourse "
                          "INNER JOIN tEpreuveCompetitionInd ON tEpreuveCompetitionInd.noepreuvecompetition = "
                          "tCourse.noepreuvecompetitionind "
                          "LEFT JOIN tEngagement_Individuel ON tEngagement_Individuel.noengagement = "
                          "tResultat.noengagement ");
}

} // namespace

reports::ReportDesign *ImpressionResultatsInd::Imprime(cImpression &moteur, const PrintRequest &demande)
{
    switch (demande.code) {
    case TypeImpression::ResultatIndCourse:
    case TypeImpression::ResultatIndEpreuve:
    case TypeImpression::ResultatIndCompetition:
    case TypeImpression::ResultatPresse:
        break;
    default:
        return nullptr;
    }
    const OptionsResultats &options = demande.resultats;
    reports::ReportDesign *etat =
        etatNomme(options.triImpressionCateg || options.triImpressionEquipe ? QStringLiteral("crptResultat_Ind_Categ")
                                                                            : QStringLiteral("crptResultat_Ind"));
    return PreparerImpressionResultat(moteur, demande, *etat) ? etat : nullptr;
}

namespace
{

// The printed labels made whole by the query, so that no row's texts are
// read to be put together: category and sex, name and first name, team and
// its index (a missing part is empty; both parts of the category missing,
// no category).
const QString kLibelles = QStringLiteral(
    ", CASE WHEN tAthlete.categorie IS NULL AND tAthlete.sexe IS NULL THEN NULL ELSE COALESCE(tAthlete.categorie, '') "
    "|| COALESCE(tAthlete.sexe, '') END AS categoriesexe, COALESCE(tAthlete.nom, '') || ' ' || "
    "COALESCE(tAthlete.prenom, '') AS nomprenom, COALESCE(%1, '') || ' ' || COALESCE(tEquipe.indiceequipe, '') AS "
    "nomequipeindice ");

// The rows of the results print, in no order; with the printed labels
// when asked.
SqlStatement requeteResultatsSansTri(Database &db, qint32 noCompet, qint32 noEp, qint32 noCourse,
                                     const SqlStatement &condition, std::optional<PlageCourse> plage,
                                     bool libelles = false)
{
    // Asked of the first leg, a competition's rows are legs' too.
    const bool relais = estRelais(db, noCourse);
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
            "tResultat.place AS place, tEngagement_Individuel.hc AS hc ") +
        (libelles ? kLibelles.arg(kColonneEquipe) : QString()) + sourcesResultats(relais) +
        QStringLiteral("INNER JOIN tCompetition ON tCompetition.nocompetition = tEpreuveCompetitionInd.nocompetition "
                       "LEFT JOIN tAthlete ON tAthlete.noathlete = tEngagement_Individuel.noathlete "
                       "LEFT JOIN tEquipe ON tEquipe.noequipe = tEngagement_Individuel.noequipe "
                       "LEFT JOIN tClub ON tClub.noclub = tAthlete.noclubreel WHERE ");
    s += scopeCondition(noCompet, noEp, noCourse);
    // A row nobody typed prints nowhere: a line without a name, counted in
    // the sheet's lines.
    s.sql += QStringLiteral(" AND ") + rules::conditionLigneSaisie(QStringLiteral("tResultat"));
    if (plage) {
        s.sql += QStringLiteral(" AND (tResultat.nocourse <> ? OR tResultat.noplageresultat = ?)");
        s.params << plage->noCourse << plage->plage;
    }
    if (!condition.sql.trimmed().isEmpty()) {
        s.sql += QStringLiteral(" AND (") + condition.sql + QLatin1Char(')');
        s.params += condition.params;
    }
    return s;
}

// The order of one race's rows: a leg's by its runners' leg times where
// the race's own print orders by place. The competition's and the press
// prints keep their order, by the leg's places (the teams' at the
// changeover), as the individual ones.
TriImpression triDeLaCourse(TriImpression tri, bool relais)
{
    if (!relais)
        return tri;
    switch (tri) {
    case TriImpression::CoursePlace:
    case TriImpression::CoursePlaceDuree:
        return TriImpression::CourseEkiden;
    default:
        return tri;
    }
}

SqlStatement trier(SqlStatement s, TriImpression tri)
{
    const QString ordre = clauseTri(tri);
    // Equal keys keep the order of entry.
    s.sql += (ordre.isEmpty() ? QStringLiteral(" ORDER BY tCourse.ordreedit, tResultat.nocourse, ") +
                                    rules::ordrePlaces(QStringLiteral("tResultat"))
                              : ordre) +
             QStringLiteral(", tResultat.noresultat");
    return s;
}

} // namespace

SqlStatement ImpressionResultatsInd::GetReqRes(qint32 noCompet, qint32 noEp, qint32 noCourse,
                                               const SqlStatement &condition, TriImpression tri,
                                               std::optional<PlageCourse> plage) const
{
    return trier(requeteResultatsSansTri(m_db, noCompet, noEp, noCourse, condition, plage), tri);
}

qint32 ImpressionResultatsInd::GetBestPerfN(qint32 noCourse, std::optional<PlageCourse> plage) const
{
    const bool duree = CourseImpression::lire(m_db, noCourse).epreuveDuree;
    // Only a performance given: the empty marks of a row without one (the
    // open row, a bib typed without its time) would be the longest distance
    // or the shortest time, and the limit would keep nobody.
    SqlStatement q{
        QStringLiteral("SELECT %1(tResultat.performancen) FROM tResultat WHERE tResultat.nocourse = ? AND %2")
            .arg(duree ? QStringLiteral("MAX") : QStringLiteral("MIN"),
                 conditionPerformanceDonnee(QStringLiteral("tResultat.performancen"))),
        {noCourse}};
    // Only this workstation's range while it is in force, as every read of
    // the results.
    if (plage) {
        q.sql += QStringLiteral(" AND (tResultat.nocourse <> ? OR tResultat.noplageresultat = ?)");
        q.params << plage->noCourse << plage->plage;
    }
    return m_db.scalar(q.sql, q.params).toInt();
}

SqlStatement ImpressionResultatsInd::GetCodeFiltreLimitation(const PrintRequest &demande, const QString &typeLimitation,
                                                             const QString &limitation) const
{
    return GetCodeFiltreLimitation(typeLimitation, limitation, demande.noCourse, plageDe(demande));
}

SqlStatement ImpressionResultatsInd::GetCodeFiltreLimitation(const QString &typeLimitation, const QString &limitation,
                                                             qint32 noCourse, std::optional<PlageCourse> plage) const
{
    if (limitation.isEmpty())
        return {};
    // The kind of the filtered race chooses the rule and the direction, not
    // that of the race the print was asked from: a competition print holds
    // timed and fixed-duration races, and a distance kept "at most" (or a
    // time "at least") would print the wrong runners of that race.
    const bool duree = CourseImpression::lire(m_db, noCourse).epreuveDuree;
    qint64 n = 0;
    if (typeLimitation == kUniteTempsMaxi) {
        n = ExtraireNombre(limitation);
    } else if (typeLimitation == kUnitePourcent) {
        const double p = val(limitation);
        const qint32 best = GetBestPerfN(noCourse, plage);
        n = duree ? qint64(roundHalfEven(p / 100.0 * best)) : MultiplierTemps(QString::number(best), p / 100.0);
    }
    // A row without a performance is neither under the time nor beyond the
    // distance: its empty mark (0, or 99999999 beyond every distance) is
    // not a performance.
    return {(duree ? QStringLiteral("PerformanceN>=?") : QStringLiteral("PerformanceN<=?")) +
                QStringLiteral(" AND PerformanceN NOT IN (0, %1)").arg(kPerformanceVide),
            {n}};
}

SqlStatement ImpressionResultatsInd::conditionFiltre(const FiltreIndiv &filtre, qint32 noCourse,
                                                     std::optional<PlageCourse> plage) const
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
            GetCodeFiltreLimitation(filtre.unitelimitation.toString(), filtre.performance.toString(), noCourse, plage);
        if (!limite.sql.isEmpty()) {
            s.sql += QStringLiteral(" AND ") + limite.sql;
            s.params += limite.params;
        }
    }
    return s;
}

void ImpressionResultatsInd::PrepareImpressionResultatInd(cImpression &moteur, const PrintRequest &demande,
                                                          reports::ReportDesign &etat, const CourseImpression &course)
{
    const OptionsResultats &options = demande.resultats;
    const qint32 noCompet = competitionDe(demande);
    const qint32 noEp = epreuveDe(demande);
    const bool groupe = options.triImpressionCateg || options.triImpressionEquipe;
    const QString licence = options.tempsReel ? QStringLiteral("Tps réel") : QStringLiteral("Licence");
    etat.SetText(QStringLiteral("Texte29"), licence);
    etat.SetText(QStringLiteral("TextePr1"),
                 options.filtreImp ? QStringLiteral("Pl. réelle") : QStringLiteral("Pl/cat"));
    const QString unite = course.uniteAllure.trimmed();
    const int mode = unite.isEmpty() ? -1 : int(val(unite));
    etat.SetText(QStringLiteral("TexteTp1"), mode == 0   ? QStringLiteral("km/h")
                                             : mode == 1 ? QStringLiteral("tp/1000")
                                                         : QString());
    const QString equipe = course.impLibClubMSL ? QStringLiteral("Club / Equipe") : QStringLiteral("Equipe");
    if (groupe) {
        etat.setSuppress(QStringLiteral("Section9"), !options.affichClEqImp);
        etat.setSuppress(QStringLiteral("Section3"), false);
        etat.SetText(QStringLiteral("TexteEquipe"), equipe);
        etat.setFormula(QStringLiteral("Rupture"), options.triImpressionCateg
                                                       ? QStringLiteral("{tImprime1.CategorieSexe} ")
                                                       : QStringLiteral("{tImprime1.NomEquipe}"));
        reports::ReportObject *champ6 = etat.object(QStringLiteral("Champ6"));
        etat.setWidth(QStringLiteral("Champ6"), options.triImpressionCateg ? 1000 : 4000);
        etat.setLeft(QStringLiteral("Champ28"), 2 * champ6->left + champ6->width + 60);
    } else {
        const bool uneCourse = noCompet == 0 && noEp == 0;
        for (const char *s : {"Section3", "Section17", "Section12", "Section15"})
            etat.setSuppress(QLatin1String(s), uneCourse);
        etat.setSuppress(QStringLiteral("Section11"), !uneCourse);
        etat.setSuppress(QStringLiteral("Section4"), !options.affichClEqImp);
        etat.setSuppress(QStringLiteral("Section2"), !options.affichClEqImp);
        etat.SetText(QStringLiteral("TextePr2"), etat.Text(QStringLiteral("TextePr1")));
        etat.SetText(QStringLiteral("TexteTp2"), etat.Text(QStringLiteral("TexteTp1")));
        etat.SetText(QStringLiteral("TexteEquipe1"), equipe);
        etat.SetText(QStringLiteral("TexteEquipe2"), equipe);
        if (!uneCourse)
            etat.SetText(QStringLiteral("Texte8"), licence);
    }
    if (options.affichClEqImp) {
        etat.setSuppress(QStringLiteral("Subreport1_Texte5"), false);
        etat.setSuppress(QStringLiteral("Subreport1_Texte6"), false);
        for (const char *s : {"Subreport1_Texte8", "Subreport1_Texte9", "Subreport1_Section8", "Subreport1_Section5",
                              "Subreport1_Section14"})
            etat.setSuppress(QLatin1String(s), true);
    }

    moteur.CreerBaseImpression();
    QString titre;
    if (noCompet != 0)
        titre = options.impNbAthlete >= 0 ? QStringLiteral("Résultats presse")
                                          : QStringLiteral("Résultats individuels : sur la compétition");
    else if (noEp != 0)
        titre = QStringLiteral("Résultats individuels : ") + course.nomEpreuve;
    else if (demande.ekiden())
        titre = QStringLiteral("Résultats : ") + course.nomEpreuve + QStringLiteral(" - Parcours ") +
                QString::number(course.ordreEdit) + QStringLiteral(" (") + course.nomCourse + QLatin1Char(')');
    else
        titre = QStringLiteral("Résultats individuels : ") + course.nomCourse;
    moteur.base().CreerTableTitre(TableImpression::tTitre, EnteteCompetition::lire(m_db, demande.noCompetition),
                                  groupe ? QStringList{titre, course.heure, course.texteDistance()}
                                         : QStringList{titre});
    moteur.base().CreerTableImpression(TableImpression::tImprime1, {}, champsImprime1());
}

bool ImpressionResultatsInd::RemplirClassementEquipe(EcritureImpression &table, const OptionsResultats &options,
                                                     qint32 noCourse)
{
    const CourseImpression course = CourseImpression::lire(m_db, noCourse);
    const QList<FiltreNomme> filtres = filtresEquipe(m_db, noCourse);
    if (filtres.isEmpty())
        return resultatsequipe::RemplirSimple(m_db, table, course, options.impNoFiltreEq, QString(""));
    if (options.impFiltreEnreg) {
        bool ecrit = false;
        for (const FiltreNomme &f : filtres)
            ecrit = resultatsequipe::RemplirSimple(m_db, table, course, f.nofiltre, f.nomfiltre) || ecrit;
        return ecrit;
    }
    const qint32 choisi = options.impNoFiltreEq.value_or(0);
    QString nom("");
    for (const FiltreNomme &f : filtres)
        if (f.nofiltre == choisi)
            nom = f.nomfiltre;
    return resultatsequipe::RemplirSimple(m_db, table, course, options.impNoFiltreEq, nom);
}

bool ImpressionResultatsInd::PreparerImpressionResultat(cImpression &moteur, const PrintRequest &demande,
                                                        reports::ReportDesign &etat)
{
    const OptionsResultats &options = demande.resultats;
    const TriImpression tri = demande.tri;
    const std::optional<PlageCourse> plage = plageDe(demande);
    const SqlStatement scope =
        GetReqRes(competitionDe(demande), epreuveDe(demande), demande.noCourse, demande.filtre, tri, plage);
    // The races of the scope in print order, each once.
    QList<qint32> courses;
    if (competitionDe(demande) == 0 && epreuveDe(demande) == 0) {
        // One race: that it has a row to print is enough (unsorted: sorting
        // every row to find the first costs as much as the print).
        const SqlStatement existe = requeteResultatsSansTri(m_db, 0, 0, demande.noCourse, demande.filtre, plage);
        if (!m_db.scalar(QStringLiteral("SELECT 1 FROM (") + existe.sql + QStringLiteral(") LIMIT 1"), existe.params)
                 .isNull())
            courses << demande.noCourse;
    } else {
        Statement q(m_db, scope.sql);
        q.select(valeursLiees(scope.params));
        const int noCourse = colonne(q, QStringLiteral("nocourse"));
        while (q.next()) {
            const auto r = static_cast<qint32>(noCourse >= 0 ? q.integer(noCourse) : 0);
            if (!courses.contains(r))
                courses << r;
        }
    }
    if (courses.isEmpty()) {
        m_ui.message(kAucuneDonnee, Buttons::Ok, Icon::Information);
        return false;
    }
    AttenteImpression attente(m_ui, options.impNbAthlete >= 0
                                        ? QStringLiteral("Préparation de l'impression des résultats pour la presse.")
                                        : QStringLiteral("Préparation de l'impression des résultats individuels."));
    const CourseImpression course = CourseImpression::lire(m_db, demande.noCourse);
    PrepareImpressionResultatInd(moteur, demande, etat, course);
    resultatsequipe::PrepareImpressionResultatEq(moteur, nullptr, EnteteCompetition::lire(m_db, demande.noCompetition),
                                                 course, QString(), false, true);

    BaseImpression &base = moteur.base();
    RemplissageResultatsInd remplissage(m_db, {.triImpressionCateg = options.triImpressionCateg,
                                               .triImpressionEquipe = options.triImpressionEquipe,
                                               .filtreImp = options.filtreImp,
                                               .impFiltreEnreg = options.impFiltreEnreg,
                                               .impPlaceMax = options.impPlaceMax,
                                               .impNomFiltreSelected = options.impNomFiltreSelected,
                                               .uniteAllure = course.uniteAllure,
                                               .formatPerf = course.formatPerf,
                                               .relais = estRelais(m_db, demande.noCourse)});
    {
        Transaction ecriture(base.bdd());
        auto imprime1 = base.ecrire(TableImpression::tImprime1);
        auto imprime2 = base.ecrire(TableImpression::tImprime2);
        qsizetype fait = 0;
        for (const qint32 r : courses) {
            const bool equipes = options.affichClEqImp && RemplirClassementEquipe(*imprime2, options, r);
            auto lot = [&](const SqlStatement &condition, const QString &nomFiltre) {
                const SqlStatement req = trier(requeteResultatsSansTri(m_db, 0, 0, r, condition, plage, true),
                                               triDeLaCourse(tri, estRelais(m_db, r)));
                Statement q(m_db, req.sql);
                q.select(valeursLiees(req.params));
                remplissage.RemplirTableImpressionInd(*imprime1, q, equipes, nomFiltre, options.tempsReel);
            };
            const QList<FiltreIndiv> filtres =
                options.impFiltreEnreg ? cFiltreRes::filtresCourse(m_db, r) : QList<FiltreIndiv>{};
            if (!options.impFiltreEnreg)
                lot(demande.filtre, QStringLiteral(" "));
            else if (filtres.isEmpty())
                lot({}, QStringLiteral(" "));
            else
                for (const FiltreIndiv &f : filtres)
                    lot(conditionFiltre(f, r, plage), f.nomfiltre.toString());
            attente.avancer(++fait, courses.size());
        }
        ecriture.commit();
    }

    // The press keeps the first teams, then the first athletes.
    if (options.impNbEquipe >= 0) {
        Transaction t(base.bdd());
        base.bdd().exec(QStringLiteral("DELETE FROM tImprime2 WHERE Place IS NULL OR Place > ?"),
                        {options.impNbEquipe});
        t.commit();
    }
    if (options.triImpressionCateg)
        base.retrierImprime1({{QStringLiteral("Ordre")},
                              {QStringLiteral("CategorieSexe")},
                              {.colonne = QStringLiteral("placen"), .videsEnDernier = true},
                              {QStringLiteral("PerformanceN"), EpreuveDuree(demande)}});
    else if (options.triImpressionEquipe)
        base.retrierImprime1({{QStringLiteral("Ordre")},
                              {.colonne = QStringLiteral("NomEquipe"), .nom = true},
                              {.colonne = QStringLiteral("placen"), .videsEnDernier = true},
                              {QStringLiteral("PerformanceN"), EpreuveDuree(demande)}});
    else if (demande.code == TypeImpression::ResultatIndCompetition)
        base.retrierImprime1({{QStringLiteral("OrdreEdit")},
                              {.colonne = QStringLiteral("NomEpreuve"), .nom = true},
                              {QStringLiteral("NOCOURSE")},
                              {.colonne = QStringLiteral("nomfiltre"), .nom = true},
                              {.colonne = QStringLiteral("placen"), .videsEnDernier = true},
                              {QStringLiteral("PerformanceN")},
                              {QStringLiteral("CategorieSexe")}});
    if (options.impNbAthlete >= 0) {
        Transaction t(base.bdd());
        base.bdd().exec(QStringLiteral("DELETE FROM tImprime1 WHERE place IS NULL OR place = '' OR place = 'HC' OR "
                                       "CAST(place AS INTEGER) > ?"),
                        {options.impNbAthlete});
        t.commit();
    }
    return true;
}

namespace
{
// Only the rows of this workstation's range while it is in force, as every
// read of the results.
void restreindrePlage(SqlStatement &q, const PrintRequest &demande)
{
    if (const std::optional<PlageCourse> plage = plageDe(demande)) {
        q.sql += QStringLiteral(" AND (tResultat.nocourse <> ? OR tResultat.noplageresultat = ?)");
        q.params << plage->noCourse << plage->plage;
    }
}
} // namespace

// The dialog's place range ends at the last place of the scope, a DNF, DQ,
// DNS or NM code included, so that the range proposed prints every row. A
// leg's is a count of rows, not the highest place: its rows are printed by
// their running number, and every row of the leg counts, of every
// workstation's range (a DNF, a runner without a leg time yet); an Ekiden
// competition's, the count of its longest leg. A row nobody typed holds no
// place to print.
qint32 ImpressionResultatsInd::GetMaxPlace(const PrintRequest &demande) const
{
    if (estRelais(m_db, demande.noCourse)) {
        if (competitionDe(demande) == 0 && epreuveDe(demande) == 0)
            return rules::NbResultatsSaisis(m_db, demande.noCourse);
        SqlStatement q{QStringLiteral("SELECT MAX(n) FROM (SELECT COUNT(*) AS n ") + sourcesResultats(true) +
                           QStringLiteral("WHERE ") + rules::conditionLigneSaisie(QStringLiteral("tResultat")) +
                           QStringLiteral(" AND "),
                       {}};
        q += scopeCondition(demande);
        q.sql += QStringLiteral(" GROUP BY tResultat.nocourse)");
        return m_db.scalar(q.sql, q.params).toInt();
    }
    SqlStatement q{QStringLiteral("SELECT MAX(tResultat.place) ") + sourcesResultats(estRelais(m_db, demande)) +
                       QStringLiteral("WHERE ") + rules::conditionLigneSaisie(QStringLiteral("tResultat")) +
                       QStringLiteral(" AND "),
                   {}};
    q += scopeCondition(demande);
    restreindrePlage(q, demande);
    return m_db.scalar(q.sql, q.params).toInt();
}

bool ImpressionResultatsInd::EpreuveDuree(const PrintRequest &demande) const
{
    return Database::fromStored(
        m_db.scalar(QStringLiteral("SELECT epreuveduree FROM tCourse WHERE nocourse = ?"), {demande.noCourse}));
}

QList<FiltreIndiv> ImpressionResultatsInd::GetFiltre(const PrintRequest &demande) const
{
    return cFiltreRes::filtresCourse(m_db, demande.noCourse);
}

QList<FiltreNomme> ImpressionResultatsInd::GetFiltreEquipe(const PrintRequest &demande) const
{
    return filtresEquipe(m_db, demande.noCourse);
}

namespace
{
// The lowest or highest bib among the results of the request's scope.
QVariant dossardExtremeResultats(Database &db, const PrintRequest &demande, rules::Extremum sens)
{
    SqlStatement q{QStringLiteral("SELECT %1(tEngagement_Individuel.dossard) ")
                           .arg(sens == rules::Extremum::Max ? QStringLiteral("MAX") : QStringLiteral("MIN")) +
                       sourcesResultats(estRelais(db, demande)) + QStringLiteral("WHERE "),
                   {}};
    q += scopeCondition(demande);
    restreindrePlage(q, demande);
    return db.scalar(q.sql, q.params);
}
} // namespace

QVariant ImpressionResultatsInd::GetMinDossard(const PrintRequest &demande) const
{
    return dossardExtremeResultats(m_db, demande, rules::Extremum::Min);
}

QVariant ImpressionResultatsInd::GetMaxDossard(const PrintRequest &demande) const
{
    return dossardExtremeResultats(m_db, demande, rules::Extremum::Max);
}

std::optional<QList<reference::CategorieListee>>
ImpressionResultatsInd::GetCategoriesEpreuve(const PrintRequest &demande) const
{
    return CategoriesEngagees(m_db, demande.noEpreuve, demande.classe == ClasseImprimable::cResultatEk);
}

} // namespace qp::printing
