/*
 * Creates the tables behind the team results print and fills tImprime2 from the stored team
 * ranking. PrepareImpressionResultatEq has to run first, since RemplirSimple only appends rows to
 * the table it creates. The caller owns the writer, so it can call RemplirSimple once per race and
 * filter and commit all the rows together. Row keys must match the column names of champsImprime2.
 */
#include "printing/ImpressionResultatsEquipe.h"

#include "core/Performance.h"
#include "database/SchemaTypes.h"
#include "platform/Database.h"
#include "printing/Impression.h"
#include "printing/reports/ReportDesign.h"

namespace qp::printing::resultatsequipe
{

namespace
{
using schema::FieldDef;
using schema::FieldType;

// RemplirSimple leaves the athlete columns (nomprenom, categorie, dossard and the like) unset, and
// indiceequipe too, because it joins the index to nomequipe.
QList<FieldDef> champsImprime2()
{
    return {FieldDef::of(QStringLiteral("Place"), FieldType::Long),
            FieldDef::text(QStringLiteral("DetailC"), 255),
            FieldDef::text(QStringLiteral("DetailNc"), 255),
            FieldDef::text(QStringLiteral("LigueDept"), 255),
            FieldDef::text(QStringLiteral("nomfiltre"), 255),
            FieldDef::text(QStringLiteral("nomequipe"), 255),
            FieldDef::of(QStringLiteral("dossard"), FieldType::Long),
            FieldDef::text(QStringLiteral("typeparticipant"), 255),
            FieldDef::text(QStringLiteral("noclub"), 6),
            FieldDef::text(QStringLiteral("cumul"), 12),
            FieldDef::text(QStringLiteral("nomprenom"), 255),
            FieldDef::text(QStringLiteral("categorie"), 5),
            FieldDef::text(QStringLiteral("sexe"), 1),
            FieldDef::of(QStringLiteral("anneenaissance"), FieldType::Long),
            FieldDef::text(QStringLiteral("placedetail"), 12),
            FieldDef::of(QStringLiteral("placecompte"), FieldType::Boolean),
            FieldDef::of(QStringLiteral("nocourse"), FieldType::Long),
            FieldDef::of(QStringLiteral("noepreuvecompetition"), FieldType::Long),
            FieldDef::text(QStringLiteral("libPerfcumul"), 20),
            FieldDef::of(QStringLiteral("indiceequipe"), FieldType::Integer),
            FieldDef::text(QStringLiteral("qualif"), 10),
            FieldDef::text(QStringLiteral("nomfiltreselected"), 255),
            FieldDef::of(QStringLiteral("PlaceRupture"), FieldType::Long)};
}
} // namespace

QString texteFiltre(const QString &categories, const QString &sexe)
{
    // The leading space lets the text be appended straight after the race name in the title.
    const QString texte = categories + sexe;
    return texte.isEmpty() ? QString() : QStringLiteral(" (") + texte + QLatin1Char(')');
}

void PrepareImpressionResultatEq(cImpression &moteur, reports::ReportDesign *etat, const EnteteCompetition &entete,
                                 const CourseImpression &course, const QString &filtre, bool detail,
                                 bool sousImpression)
{
    // Under the individual results, the print database already holds their title and tImprime1,
    // which a rebuild here would discard.
    if (!sousImpression)
        moteur.CreerBaseImpression();
    moteur.base().CreerTableTitre(TableImpression::tTitre2, entete,
                                  {QStringLiteral("Résultats par équipe : ") + course.nomCourse + filtre,
                                   course.commentaire, course.heure, course.texteDistance()});
    // As a subreport there is no design to set: the individual results hide or show the Subreport1
    // captions themselves.
    if (etat) {
        etat->setSuppress(QStringLiteral("Texte5"), detail);
        etat->setSuppress(QStringLiteral("Texte6"), detail);
        etat->setSuppress(QStringLiteral("Texte8"), !detail);
        etat->setSuppress(QStringLiteral("Texte9"), !detail);
        etat->setSuppress(QStringLiteral("Section11"), true);
        etat->setSuppress(QStringLiteral("Section14"), false);
    }
    moteur.base().CreerTableImpression(TableImpression::tImprime2, {}, champsImprime2());
}

bool RemplirSimple(Database &db, EcritureImpression &ecriture, const CourseImpression &course,
                   std::optional<qint32> noFiltre, const QString &nomFiltre, const QString &nomFiltreSelected)
{
    // The values are read by position below, so a change in this column list must be carried into
    // every q.value(). Teams without a place are left out.
    QString sql = QStringLiteral("SELECT place, detailc, detailnc, liguedept, qualif, nomequipe, indiceequipe, "
                                 "placecumul, performancecumuln FROM tResultatEquipe "
                                 "WHERE nocourse = ? AND place IS NOT NULL AND ");
    QVariantList params{course.noCourse};
    // The unfiltered ranking is stored with a null nofiltre, which "= ?" would never match, hence
    // the separate IS NULL branch.
    if (noFiltre && *noFiltre != 0) {
        sql += QStringLiteral("nofiltre = ?");
        params << *noFiltre;
    } else {
        sql += QStringLiteral("nofiltre IS NULL");
    }
    // Tied teams share a place; the second key keeps their order the same from one print to the
    // next.
    sql += QStringLiteral(" ORDER BY place, noresultatequipe");
    QSqlQuery q = db.query(sql, params);
    const QString libelle = course.classementPlace
                                ? (course.epAdapteJeune ? course.uniteResEquipe : QStringLiteral("Nb points"))
                                : QStringLiteral("Temps");
    qint32 position = 0;
    bool ecrit = false;
    while (q.next()) {
        const QVariant place = q.value(0);
        QString cumul;
        if (course.classementPlace) {
            const QVariant placeCumul = q.value(7);
            // A null sum leaves the cell empty, whereas a missing performance below prints "Nc".
            if (!placeCumul.isNull()) {
                cumul = placeCumul.toString();
                // The sum may be the text "Nc", which takes no unit: 42 becomes "42 pt", "Nc"
                // stays as it is.
                if (cumul != QLatin1String("Nc"))
                    cumul += course.epAdapteJeune ? course.uniteResEquipe : QStringLiteral(" pt");
            }
        } else {
            // A fixed-duration race totals distances: they read in kilometres,
            // and a team short of a runner totals 0, as on the team print.
            const QVariant perf = q.value(8);
            const qint64 vide = course.epreuveDuree ? 0 : kPerformanceVide;
            if (perf.isNull() || perf.toLongLong() == vide)
                cumul = QStringLiteral("Nc");
            else
                cumul = FormaterPerformance(course.epreuveDuree ? kMasqueDistance : course.formatPerf, perf.toString())
                            .texte;
        }
        QVariantMap ligne;
        ligne.insert(QStringLiteral("Place"), place);
        ligne.insert(QStringLiteral("DetailC"), q.value(1));
        ligne.insert(QStringLiteral("DetailNc"), q.value(2));
        ligne.insert(QStringLiteral("LigueDept"), q.value(3));
        ligne.insert(QStringLiteral("qualif"), q.value(4));
        ligne.insert(QStringLiteral("nomequipe"),
                     q.value(5).toString().trimmed() + QLatin1Char(' ') + q.value(6).toString());
        // Cut to the declared width of the column: a three-digit sum leaves nine characters for
        // the unit.
        ligne.insert(QStringLiteral("cumul"), cumul.left(12));
        ligne.insert(QStringLiteral("libPerfcumul"), libelle.left(20));
        ligne.insert(QStringLiteral("nocourse"), course.noCourse);
        ligne.insert(QStringLiteral("noepreuvecompetition"), course.noEpreuve);
        ligne.insert(QStringLiteral("nomfiltre"), nomFiltre);
        ligne.insert(QStringLiteral("nomfiltreselected"), nomFiltreSelected);
        // With epAdapteJeune the row's running number replaces the place, so tied teams get
        // distinct values: places 1, 1, 3 give 0, 1, 2. The count restarts at 0 on each call, so
        // the rows of two filters can carry the same numbers.
        ligne.insert(QStringLiteral("PlaceRupture"), course.epAdapteJeune ? QVariant(position) : place);
        ecriture.ajouter(ligne);
        ++position;
        ecrit = true;
    }
    // False when the race has no placed team for this filter; the individual print passes the
    // result on when it fills its own rows.
    return ecrit;
}

} // namespace qp::printing::resultatsequipe
