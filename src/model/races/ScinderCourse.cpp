/*
 * Splits a race into sub-races by the category and sex of its athletes, following the reference
 * rows of the team ranking. A race already split is left alone; one whose results all fit its own
 * reference row is only marked as its own sub-race; otherwise each result is copied into a
 * sub-race made when first needed, then places and teams are computed. Database work of the last
 * two ways is in one transaction, and the race objects made on the way are removed if it fails.
 * The answer tells which way was taken and the keys of the sub-races.
 */
#include "model/races/ScinderCourse.h"

#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "model/competition/TreeKey.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "platform/Database.h"
#include "reference/CategoryList.h"
#include "rules/ClassementEquipe.h"
#include "rules/CriteresEquipe.h"
#include "rules/CriteresQualif.h"
#include "rules/Numerotation.h"

#include <QHash>

namespace qp::races
{

namespace
{

// The codes of a category list text, "VE" followed by every veteran code.
QStringList codesCategories(Database &db, const QVariant &liste)
{
    // Stays empty when no category dictionary comes back for the list; callers must cope with
    // that.
    QStringList out;
    if (const std::optional<reference::CategoryDict> d = reference::GetDicoCategorie(db, liste))
        for (const auto &[code, _] : *d)
            out << code;
    return out;
}

// The number of the race's results whose athlete the row does not fit: of
// another sex or of a category the row does not list (an athlete whose sex
// or category is unknown is not counted).
qint64 resultatsHorsCritere(Database &db, qint32 noCourse, const rules::ClassementEquipeRow &row,
                            const QStringList &categories)
{
    // The inner joins leave out a result that has no individual entry or no athlete.
    QString sql = QStringLiteral("SELECT COUNT(r.NoResultat) FROM tResultat r"
                                 " JOIN tEngagement_Individuel e ON e.NoEngagement = r.NoEngagement"
                                 " JOIN tAthlete a ON a.NoAthlete = e.NoAthlete"
                                 " WHERE r.NoCourse = ? AND (a.Sexe <> ?");
    QVariantList params{noCourse, row.sexe};
    // A list holding "TC" takes all categories, so only the sex can then put a result outside the
    // row.
    if (!categories.contains(QStringLiteral("TC"), Qt::CaseInsensitive)) {
        QStringList marks;
        // One mark for each category, and at least one, because "NOT IN ()" is not standard SQL.
        // Three categories give "NOT IN (?,?,?)" and five parameters: the race, the sex, then the
        // three codes in upper case to match upper().
        for (qsizetype i = 0; i < std::max<qsizetype>(categories.size(), 1); ++i)
            marks << QStringLiteral("?");
        sql += QStringLiteral(" OR upper(a.Categorie) NOT IN (%1)").arg(marks.join(u','));
        if (categories.isEmpty())
            params << QString();
        for (const QString &c : categories)
            params << c.toUpper();
    }
    // Closes the bracket around the sex and category tests. Without it the OR would escape the
    // race condition and count results of other races.
    sql += u')';
    return db.scalar(sql, params).toLongLong();
}

// The fields every sub-race takes from the split race. `coursescinder` holds the number of that
// race: it is the link by which a later call of ScinderCourse finds that the race has sub-races.
OrderedDict champsCommuns(const cCourse &course)
{
    const rules::CourseRow &p = course.param();
    OrderedDict f(KeyMode::LowerCase);
    f.insert(QStringLiteral("controlecateg"), true);
    f.insert(QStringLiteral("distancecourse"), p.distance);
    // An empty time is stored as Null, not as an empty text.
    f.insert(QStringLiteral("heurecourse"), p.heure.isEmpty() ? QVariant() : QVariant(p.heure));
    f.insert(QStringLiteral("duree"), p.duree);
    f.insert(QStringLiteral("ordretri"), p.ordreTri);
    f.insert(QStringLiteral("coursescinder"), p.noCourse);
    return f;
}

// A minimum of the reference row: -1 (no minimum) unless above 0.
qint32 minimumSousCourse(const std::optional<qint32> &n)
{
    return n && *n > 0 ? *n : -1;
}

// The common fields completed from the reference row: name, categories, sex, cross type and team
// criteria. Codes are put in upper case, as are the keys that ScinderCourse looks sub-races up by.
OrderedDict champsSousCourse(const cCourse &course, const rules::ClassementEquipeRow &row,
                             const QStringList &categories)
{
    OrderedDict f = champsCommuns(course);
    f.insert(QStringLiteral("nomcourse"),
             nomSousCourse(categories, row.sexe, course.param().distance, row.typeCross.toUpper()));
    f.insert(QStringLiteral("categorie"), row.categorie.toUpper());
    f.insert(QStringLiteral("categorieaut"), row.criteres.categorieAut.toString().toUpper());
    f.insert(QStringLiteral("sexe"), row.sexe.toUpper());
    f.insert(QStringLiteral("typecross"), row.typeCross.toUpper());
    const rules::CriteresEquipe &c = row.criteres;
    // A criterion the row does not give is left out of the insert, unlike the four limits below,
    // which are always written, with -1 for none.
    if (c.nbAthleteComposant)
        f.insert(QStringLiteral("nbathleteind"), *c.nbAthleteComposant);
    if (c.nbAthleteComptant)
        f.insert(QStringLiteral("nbathleteeq"), *c.nbAthleteComptant);
    if (c.codeEtranger)
        f.insert(QStringLiteral("codeetranger"), *c.codeEtranger);
    if (c.codeMute)
        f.insert(QStringLiteral("codemute"), *c.codeMute);
    f.insert(QStringLiteral("nbhind"), minimumSousCourse(c.nbHommeMin));
    f.insert(QStringLiteral("nbfind"), minimumSousCourse(c.nbFemmeMin));
    f.insert(QStringLiteral("nbetrangeraut"), minimumSousCourse(c.nbEtrangerAut));
    f.insert(QStringLiteral("nbmuteaut"), minimumSousCourse(c.nbMuteAut));
    return f;
}

OrderedDict champsSousCourseTC(const cCourse &course)
{
    OrderedDict f = champsCommuns(course);
    // The suffix is added before the cut to 40 characters, so a race name of up to 37 keeps it
    // whole.
    f.insert(QStringLiteral("nomcourse"), (course.NomCourse() + QStringLiteral(" TC")).left(40));
    f.insert(QStringLiteral("categorie"), QStringLiteral("TC"));
    f.insert(QStringLiteral("categorieaut"), QStringLiteral("TC") + QChar(5));
    return f;
}

// Copies a result into a sub-race, every field by name but its number, its
// race, its team result, its qualification and its record.
void copierResultat(Database &db, qint32 noResultat, qint32 noSousCourse)
{
    // Built once, at the first call, from the catalogue's field names, so a field added to the
    // table's catalogue entry is copied with no change here. The same list serves the INSERT and
    // the SELECT, which keeps the columns paired.
    static const QString sql = [] {
        const QStringList exclus{QStringLiteral("noresultat"), QStringLiteral("nocourse"),
                                 QStringLiteral("noresultatequipe"), QStringLiteral("qualif"),
                                 QStringLiteral("record")};
        QStringList champs;
        for (const QString &f : schema::table(QStringLiteral("tResultat")).fieldNames())
            if (!exclus.contains(f, Qt::CaseInsensitive))
                champs << f;
        const QString liste = champs.join(QStringLiteral(", "));
        return QStringLiteral("INSERT INTO tResultat (NoCourse, %1) SELECT ?, %1 FROM tResultat WHERE NoResultat = ?")
            .arg(liste);
    }();
    // The sub-race comes first, as the SELECT's first column, then the result to copy. The
    // original row stays in the split race.
    db.exec(sql, {noSousCourse, noResultat});
}

} // namespace

// Builds the name from the parts that are present. Categories CA and JU, sex F, distance 4000 and
// type COURT give "Cross CA-JU /F - 4000m COURT". The cut to 40 characters takes from the end, so
// a long category list costs the cross type first, then the distance.
QString nomSousCourse(const QStringList &categories, const QString &sexe, qint32 distance, const QString &typeCross)
{
    QString libelle = categories.join(u'-');
    if (!sexe.isEmpty())
        libelle += QStringLiteral(" /") + sexe;
    if (distance != 0)
        libelle += QStringLiteral(" - %1m").arg(distance);
    QString nom = QStringLiteral("Cross ") + libelle;
    if (!typeCross.isEmpty())
        nom += u' ' + typeCross;
    return nom.left(40);
}

ResultatScission ScinderCourse(cCourse &course)
{
    Database &db = course.state().db();
    const competition::cCompetition &compet = course.competition();
    const rules::CourseRow &p = course.param();
    // The teams are ranked on the times the workstation ranks on.
    const rules::OptionsClassementEquipe classement{.modeTempsReel = course.state().modeTempsReel()};
    const QString noType = QString::number(compet.NoTypeCompetition());
    const QString niveau = compet.param().niveauCompet;
    ResultatScission out;

    // A race that keeps sub-races from an earlier split (a switch-off that
    // failed half-way) is not split again: its results would be copied a
    // second time, each athlete ranked twice.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tCourse WHERE CourseScinder = ? AND NoCourse <> ?"),
                  {p.noCourse, p.noCourse})
            .toLongLong() > 0) {
        // Only other races are counted: a race recognised as its own sub-race holds its own number
        // in CourseScinder and does not end here.
        out.voie = VoieScission::DejaScindee;
        return out;
    }

    cCourses &courses = course.container();
    try {
        // Declared inside the try, so an exception destroys it, and undoes its uncommitted work,
        // before the catch block runs.
        Transaction t(db);
        const QList<rules::ClassementEquipeRow> propres = rules::GetReqClassementEquipe(db, {.noTypeCompet = noType,
                                                                                             .niveauCompet = niveau,
                                                                                             .categorie = p.categorie,
                                                                                             .sexe = p.sexe,
                                                                                             .codeAppel = p.codeAppel,
                                                                                             .typeCross = p.typeCross});
        // Only the first row matching the race's own criteria is considered. Without one, or when
        // its category list is Null, the race goes on to be split.
        if (!propres.isEmpty() && !propres.first().criteres.categorieAut.isNull()) {
            const rules::ClassementEquipeRow &row = propres.first();
            // Zero means that no result falls outside the row: the race can be ranked as it
            // stands, without copies.
            if (resultatsHorsCritere(db, p.noCourse, row, codesCategories(db, row.criteres.categorieAut)) == 0) {
                const QString aut = row.criteres.categorieAut.toString();
                db.exec(QStringLiteral("UPDATE tCourse SET CourseScinder = ?, ControleCateg = -1, CategorieAut = ?"
                                       " WHERE NoCourse = ?"),
                        {p.noCourse, aut, p.noCourse});
                rules::ClasserEquipes(db, p.noCourse, classement);
                t.commit();
                // The object in memory follows only after the commit, so a failure before it
                // leaves the object as it was, in step with the rolled-back row.
                rules::CourseRow &m = course.param();
                m.courseScinder = p.noCourse;
                m.controleCategorie = true;
                m.categorieAut = aut;
                courses.UpdateImgNode(course.key);
                out.voie = VoieScission::Reconnue;
                return out;
            }
        }

        out.voie = VoieScission::Scindee;
        // An unknown category or sex is read as an empty text, so that athlete still gets a key
        // and a sub-race. The order by result number fixes the order in which the sub-races are
        // created.
        const QList<QVariantMap> resultats = db.rows(
            QStringLiteral("SELECT r.NoResultat, upper(COALESCE(a.Categorie, '')) AS categorie,"
                           " upper(COALESCE(a.Sexe, '')) AS sexe FROM tResultat r"
                           " JOIN tEngagement_Individuel e ON e.NoEngagement = r.NoEngagement"
                           " JOIN tAthlete a ON a.NoAthlete = e.NoAthlete WHERE r.NoCourse = ? ORDER BY r.NoResultat"),
            {p.noCourse});
        // (category + sex) or "TC" -> number of the sub-race.
        QHash<QString, qint32> cibles;
        // Several keys of `cibles` can lead to the same sub-race; `ordre` holds each sub-race
        // once, in order of creation, for the ranking at the end.
        QList<qint32> ordre;
        auto creer = [&](const OrderedDict &champs) {
            const QString key = courses.AddNew(champs);
            // Noted as soon as the race exists, so that the catch block can remove its object if a
            // later step fails.
            out.sousCourses << key;
            const qint32 no = competition::keyNumber(key);
            ordre << no;
            return no;
        };
        for (const QVariantMap &r : resultats) {
            const QString categorie = r.value(QStringLiteral("categorie")).toString();
            const QString sexe = r.value(QStringLiteral("sexe")).toString();
            const QString cle = categorie + sexe;
            // An absent key gives 0, which is read as no sub-race yet.
            qint32 cible = cibles.value(cle);
            if (cible == 0) {
                // Looks for the rows of this sex whose category list contains the athlete's
                // category. The race's own category and cross type are not part of the search.
                const QList<rules::ClassementEquipeRow> rows = rules::GetReqClassementEquipe(
                    db, {.noTypeCompet = noType, .niveauCompet = niveau, .sexe = sexe, .categInCategAut = categorie});
                if (rows.isEmpty()) {
                    // Athletes without a reference row share a single "TC" sub-race. Their own key
                    // is not stored, so the next one of the same category and sex repeats the
                    // search and comes back here.
                    cible = cibles.value(QStringLiteral("TC"));
                    if (cible == 0) {
                        cible = creer(champsSousCourseTC(course));
                        cibles.insert(QStringLiteral("TC"), cible);
                    }
                } else {
                    const rules::ClassementEquipeRow *row = &rows.first();
                    // With several rows, the one of the race's cross type is preferred; the first
                    // row stays the choice when none has that type. For a race of type COURT and
                    // rows LONG then COURT, the second is taken.
                    if (rows.size() > 1 && !p.typeCross.isEmpty())
                        for (const rules::ClassementEquipeRow &candidat : rows)
                            if (candidat.typeCross.compare(p.typeCross, Qt::CaseInsensitive) == 0) {
                                row = &candidat;
                                break;
                            }
                    const QStringList categories = codesCategories(db, row->criteres.categorieAut);
                    const OrderedDict champs = champsSousCourse(course, *row, categories);
                    cible = creer(champs);
                    // Registers every category of the row at once. A row for CA and JU, sex F,
                    // stores "CAF" and "JUF", so a JU athlete met later joins the sub-race made
                    // for a CA one. A key already present keeps its first sub-race, so that
                    // athletes of one key are not spread over two.
                    for (const QString &c : categories)
                        if (!cibles.contains(c + row->sexe.toUpper()))
                            cibles.insert(c + row->sexe.toUpper(), cible);
                    // An athlete the row names under another spelling still goes there.
                    if (!cibles.contains(cle))
                        cibles.insert(cle, cible);
                    // The qualification criteria proposed for a criteria row's
                    // sub-race (the all-categories one gets none).
                    rules::UpdateQualif(db, cible,
                                        {.categorie = champs.value(QStringLiteral("categorie")).toString(),
                                         .sexe = champs.value(QStringLiteral("sexe")).toString(),
                                         .noTypeCompet = noType,
                                         .niveauCompet = niveau,
                                         .codeAppel = QString(),
                                         .typeCross = champs.value(QStringLiteral("typecross")).toString()});
                }
            }
            copierResultat(db, r.value(QStringLiteral("noresultat")).toInt(), cible);
        }
        // The copies are numbered from 1 in the order of their places in the
        // split race (status places kept); each sub-race ranks its teams.
        for (const qint32 no : ordre) {
            // Done after the last copy, because results of different sub-races come mixed and a
            // sub-race is complete only when the loop above has ended.
            rules::CalculerPlace(db, no, {.mode = rules::ModeNumerotation::OrdreAffiche});
            rules::ClasserEquipes(db, no, classement);
        }
        // The split race keeps all its results, so its own teams are ranked as well, in the same
        // transaction.
        rules::ClasserEquipes(db, p.noCourse, classement);
        t.commit();
    } catch (...) {
        // The rows went with the rollback; the race objects made for them go too.
        for (const QString &key : out.sousCourses)
            if (cCourse *c = courses.find(key))
                courses.Remove(*c);
        // The caller receives the original exception, with neither rows nor race objects left from
        // the attempt.
        throw;
    }
    return out;
}

} // namespace qp::races
