#include "qualification/RequeteQualifiables.h"

#include "core/Names.h"
#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "platform/Database.h"

#include <QStringList>

namespace qp::qualification
{

bool estChampTri(const QString &champ)
{
    return champ.compare(QLatin1String("nomclub"), Qt::CaseInsensitive) == 0 ||
           schema::table(QStringLiteral("tQualifiable")).hasField(champ);
}

namespace
{
// The columns that hold names (people, clubs, races, competitions, places):
// sorted in French order.
bool estNom(const QString &champ)
{
    static const QStringList noms{
        QStringLiteral("nom"),       QStringLiteral("prenom"),         QStringLiteral("nomclub"),
        QStringLiteral("nomcourse"), QStringLiteral("nomcompetition"), QStringLiteral("lieucompetition")};
    return noms.contains(champ);
}
} // namespace

SqlStatement selectQualifiables(const FiltreQualifiables *filtre)
{
    SqlStatement s{QStringLiteral("SELECT q.*, c.nomclub AS nomclub FROM tQualifiable q "
                                  "LEFT JOIN tClub c ON c.noclub = q.noclub WHERE 1 = 1"),
                   {}};
    if (!filtre)
        return s;
    if (filtre->dateIllisible)
        throw rt::error(rt::kTypeMismatch, QStringLiteral("GetReqQualifiable"));
    const auto condition = [&s](const QString &valeur, const char *terme) {
        if (valeur.isEmpty())
            return;
        s.sql += QLatin1String(terme);
        s.params << valeur;
    };
    condition(filtre->categorie, " AND q.categorie = ?");
    condition(filtre->club, " AND q.noclub = ?");
    condition(filtre->course, " AND q.nomcourse = ?");
    condition(filtre->critere, " AND q.criterevalid = ?");
    if (filtre->date.isValid()) {
        // A stored date may carry a time of day: the day alone is compared.
        s.sql += QStringLiteral(" AND date(q.debutcompetition) = ?");
        s.params << filtre->date.toString(Qt::ISODate);
    }
    condition(filtre->dept, " AND q.nodept = ?");
    condition(filtre->ligue, " AND q.noligue = ?");
    // The name as a name is found, accents, case and surrounding blanks
    // aside: the joined text has no collation of its own, and compared as
    // it stands "dupont jean" typed would find no row of "DUPONT Jean". Both
    // sides lose their blanks: the list shows a row without first name
    // "DUPONT " and one without name " Jean", and the chosen item, trimmed
    // alone, found neither.
    if (!filtre->nom.isEmpty()) {
        const SqlStatement nom = names::sameAs(names::foldedFullName(u"q.nom", u"q.prenom"), filtre->nom);
        s.sql += QStringLiteral(" AND ") + nom.sql;
        s.params << nom.params;
    }
    condition(filtre->sexe, " AND q.sexe = ?");
    condition(filtre->lieu, " AND q.lieucompetition = ?");
    return s;
}

SqlStatement GetReqQualifiable(const FiltreQualifiables *filtre, const TriQualifiables &tri, TriPrealable prealable)
{
    SqlStatement s = selectQualifiables(filtre);
    s.sql = QStringLiteral("SELECT * FROM (") + s.sql + QStringLiteral(") AS l ORDER BY ");
    switch (prealable) {
    case TriPrealable::Aucun:
        break;
    case TriPrealable::CodeCategorieSexe:
        s.sql += QStringLiteral("codeappel, categorie, sexe, ");
        break;
    case TriPrealable::CourseCritere:
        // Races by name in French order, the rows of one name written alike
        // together.
        s.sql += QStringLiteral("nomcourse") + names::kCollate + QStringLiteral(", nomcourse, criterevalid DESC, ");
        break;
    }
    if (estChampTri(tri.champ)) {
        const QString champ = tri.champ.toLower();
        s.sql += QStringLiteral("\"%1\"").arg(champ);
        if (estNom(champ))
            s.sql += names::kCollate;
        s.sql += tri.decroissant ? QStringLiteral(" DESC, ") : QStringLiteral(", ");
    }
    s.sql += QStringLiteral("noqualifiable");
    return s;
}

QStringList valeursFiltre(Database &db, ValeursFiltre quoi)
{
    QString sql;
    switch (quoi) {
    case ValeursFiltre::Course:
        // Names, in French order.
        sql = QStringLiteral("SELECT DISTINCT nomcourse FROM tQualifiable WHERE nomcourse IS NOT NULL AND "
                             "nomcourse <> '' ORDER BY 1") +
              names::kCollate;
        break;
    case ValeursFiltre::Lieu:
        sql = QStringLiteral("SELECT DISTINCT lieucompetition FROM tQualifiable WHERE lieucompetition IS NOT NULL "
                             "AND lieucompetition <> '' ORDER BY 1") +
              names::kCollate;
        break;
    case ValeursFiltre::Date:
        sql = QStringLiteral("SELECT DISTINCT date(debutcompetition) FROM tQualifiable WHERE debutcompetition IS "
                             "NOT NULL ORDER BY 1");
        break;
    case ValeursFiltre::NomPrenom:
        // People's names, in French order.
        sql = QStringLiteral("SELECT DISTINCT COALESCE(nom, '') || ' ' || COALESCE(prenom, '') AS nomprenom FROM "
                             "tQualifiable ORDER BY 1") +
              names::kCollate;
        break;
    }
    QStringList r;
    for (const QVariantMap &l : db.rows(sql)) {
        const QVariant v = l.first();
        if (v.isNull())
            continue;
        if (quoi == ValeursFiltre::Date) {
            const QDate d = QDate::fromString(v.toString(), Qt::ISODate);
            if (d.isValid())
                r << formatDate(d);
        } else {
            r << v.toString();
        }
    }
    return r;
}

int PremierNiveauQualifiables(Database &db)
{
    return db
        .scalar(QStringLiteral("SELECT niveaucompet FROM tQualifiable GROUP BY niveaucompet ORDER BY niveaucompet "
                               "LIMIT 1"))
        .toInt();
}

} // namespace qp::qualification
