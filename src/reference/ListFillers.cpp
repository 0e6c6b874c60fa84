/*
 * Builds the pick lists for categories, teams, participant types, comments, events, races, levels,
 * cross types and workstations, some from the database, others from values passed in or fixed
 * tables. The fillers with optional filters append clauses to an SQL text and values to a
 * parameter list side by side, so both must grow in the same order. Rows then become PickList
 * entries, after the blank choice when one is asked. The cross type functions share one constant
 * table, and the workstation combo takes its labels from ChargerListePoste. Nothing is remembered
 * between calls.
 */
#include "reference/ListFillers.h"

#include "core/Names.h"
#include "platform/Database.h"
#include "reference/FillerSteps.h"

#include <QSqlQuery>

namespace qp::reference
{

namespace
{

// The blank first choice of the category list: a dictionary entry keyed "".
void addBlank(PickList &o)
{
    if (o.isDictionary()) {
        PickItem item;
        item.key = QString("");
        item.text = QString("");
        o.add(item);
    } else {
        o.addText(QString(""));
    }
}

// The cross types: stored code and label, in the combo's order.
struct TypeCross {
    const char *code;
    const char *libelle;
};
// The combo and both lookups read this table, so a type added here reaches all three. Labels must
// stay unique, because GetCodeTypeCross finds the code from the label.
constexpr TypeCross kTypesCross[] = {{"CC", "Cross Court"}, {"CL", "Cross Long"}};

} // namespace

PickList RemplirListeCategorie(Database &db, PickListKind kind, const OptionsListeCategorie &options)
{
    QList<CategorieListee> categories;
    // A list handed in replaces the query even when it is empty: the test is for presence, not
    // content, so an empty one leaves at most the blank choice.
    if (options.categoriesEpreuve) {
        categories = *options.categoriesEpreuve;
    } else {
        // DISTINCT covers all four columns, so a code comes back on several rows when its flags or
        // Ordre differ. The list view and dictionary branches below merge such rows by code.
        QSqlQuery q = db.query(
            QStringLiteral("SELECT DISTINCT Categorie, Vx, Mx, Ordre FROM tCategorie ORDER BY Ordre, Categorie"));
        while (q.next())
            categories.append({nzText(q.value(0)), Database::fromStored(q.value(1)), Database::fromStored(q.value(2))});
    }
    PickList o(kind);
    if (options.choixVide)
        addBlank(o);
    for (const CategorieListee &c : categories) {
        const QString &code = c.categorie;
        // With vx or mx set, "VE" survives only in a list view that has garderVE; a combo drops it
        // whatever garderVE says.
        if (code == QLatin1String("VE") && (options.vx || options.mx) && !(o.isListView() && options.garderVE))
            continue;
        // A row flagged both vx and mx has to pass this test and the next one, so it shows only
        // when both options are set.
        if (c.vx && !options.vx)
            continue;
        if (c.mx && !options.mx)
            continue;
        switch (o.kind()) {
        case PickListKind::ListView: {
            std::optional<qsizetype> at = o.indexOfTag(code);
            if (!at) {
                PickItem item;
                item.key = code + QStringLiteral("_C");
                item.text = code;
                o.add(item);
                // The tag is set further down, so searching for it again would miss the new item;
                // its place is simply the last one.
                at = o.size() - 1;
            }
            PickItem &item = o[*at];
            item.tag = code;
            if (options.icone)
                item.icon = QStringLiteral("Fleche");
            if (options.coches && options.coches->contains(code))
                item.checked = true;
            break;
        }
        case PickListKind::Combo:
            o.addText(code);
            break;
        case PickListKind::Dictionary: {
            const QString key = code + QStringLiteral("_C");
            // PickList::add does not check keys, so this test is what keeps the dictionary's keys
            // unique.
            if (!o.containsKey(key)) {
                PickItem item;
                item.key = key;
                item.text = code;
                o.add(item);
            }
            break;
        }
        }
    }
    return o;
}

// Assembles the query from scope, name prefix and order, then walks the rows in name order, which
// the one-entry-per-name option relies on.
PickList RemplirListeEquipe(Database &db, const OptionsListeEquipe &options, PickListKind kind)
{
    const QString &cleScope = options.cleScope;
    const QString &prefixeNom = options.prefixeNom;
    QString sql = QStringLiteral("SELECT DISTINCT tEquipe.NoEquipe, tEquipe.NomEquipe, tEquipe.IndiceEquipe");
    QVariantList params;
    const bool ekiden = options.typeGestion == TypeGestion::Ekiden;
    if (cleScope.isEmpty()) {
        sql += QStringLiteral(" FROM tEquipe");
    } else {
        // The key holds a number and, as its last character, the scope: 1 for a competition, 2 for
        // an event, 6 for a race. Any other ending raises an error before a query is run.
        const qint32 numero = static_cast<qint32>(val(cleScope));
        const QChar type = cleScope.back();
        if (type == QLatin1Char('1')) {
            sql += QStringLiteral(" FROM tEquipe WHERE tEquipe.NoCompetition = ?");
        } else if (type == QLatin1Char('2')) {
            // A team with several entries comes out of the join several times; DISTINCT on its
            // number, name and index brings it back to one row.
            sql += ekiden
                       ? QStringLiteral(" FROM tEquipe INNER JOIN tEngagementEkiden e ON tEquipe.NoEquipe = e.NoEquipe")
                       : QStringLiteral(
                             " FROM tEquipe INNER JOIN tEngagement_Individuel e ON tEquipe.NoEquipe = e.NoEquipe");
            sql += QStringLiteral(" WHERE e.NoEpreuveCompetition = ?");
        } else if (type == QLatin1Char('6')) {
            sql += ekiden
                       ? QStringLiteral(" FROM tEquipe INNER JOIN tEngagementEkiden e ON tEquipe.NoEquipe = e.NoEquipe"
                                        " INNER JOIN tCompositionRelais c ON e.NoEngagement = c.NoEngagement"
                                        " INNER JOIN tResultat r ON c.NoCompositionRelais = r.NoCompositionRelais")
                       : QStringLiteral(
                             " FROM tEquipe INNER JOIN tEngagement_Individuel e ON tEquipe.NoEquipe = e.NoEquipe"
                             " INNER JOIN tResultat r ON e.NoEngagement = r.NoEngagement");
            sql += QStringLiteral(" WHERE r.NoCourse = ?");
        } else {
            rt::raise(rt::kInvalidCall);
        }
        // Added before the prefix values because its placeholder comes first in the text and
        // binding goes by position.
        params << numero;
    }
    if (!prefixeNom.isEmpty()) {
        const SqlStatement prefixe = names::startsWith(names::folded(u"tEquipe.NomEquipe"), prefixeNom);
        // Without a scope no WHERE has been written yet, so the prefix condition must open it.
        sql += cleScope.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        sql += prefixe.sql;
        params += prefixe.params;
    }
    // Name comes first so that equal names sit side by side for the comparison in the loop; index
    // and number settle the order among them.
    sql += QStringLiteral(" ORDER BY tEquipe.NomEquipe") + names::kCollate +
           QStringLiteral(", tEquipe.IndiceEquipe, tEquipe.NoEquipe");

    QSqlQuery q = db.query(sql, params);
    PickList o(kind);
    if (options.choixVide) {
        if (o.isListView())
            o.add(PickItem{});
        else
            o.addText(QString(""), 0);
    }
    QVariant precedent;
    bool first = true;
    while (q.next()) {
        const QString nom = nzText(q.value(1));
        // The same name as the row before, accents, case and the blanks
        // around it aside, as a team typed is found.
        const bool memeNom =
            !first && !precedent.isNull() && !q.value(1).isNull() && names::same(nzText(precedent), nom);
        // Updated before the skip, so each row is compared with its direct neighbour even if that
        // one was left out. With unParNom, rows Lyon, Lyon, Nice give Lyon and Nice. Null names
        // never count as the same, so each keeps its entry.
        precedent = q.value(1);
        first = false;
        if (options.unParNom && memeNom)
            continue;
        QString texte = nom;
        if (options.avecIndice)
            texte += QLatin1Char(' ') + nzText(q.value(2));
        if (o.isListView()) {
            PickItem item;
            item.key = nzText(q.value(0)) + QStringLiteral("_8");
            item.text = texte;
            o.add(item);
        } else {
            // The item data lets a reader cut the name out of the shown text: "Lyon 2" carries 4,
            // the length of "Lyon". The blank choice carries 0 for the same reason.
            o.addText(texte, static_cast<int>(nom.size()));
        }
    }
    return o;
}

PickList RemplirListeTypeParticipant(Database &db, qint32 noCompetition, const QString &prefixe, bool choixVide)
{
    QString sql = QStringLiteral(
        "SELECT DISTINCT TypeParticipant FROM tEquipe WHERE TypeParticipant <> '' AND TypeParticipant IS NOT NULL");
    QVariantList params;
    // Number 0 lifts the filter and lists the types of every competition. The base text already
    // has its WHERE, so the added conditions start with AND.
    if (noCompetition != 0) {
        sql += QStringLiteral(" AND NoCompetition = ?");
        params << noCompetition;
    }
    if (!prefixe.isEmpty()) {
        sql += QStringLiteral(" AND ") + likePrefixCondition(QStringLiteral("TypeParticipant"));
        params << likePrefix(prefixe);
    }
    sql += QStringLiteral(" ORDER BY TypeParticipant") + names::kCollate;
    QSqlQuery q = db.query(sql, params);
    PickList o;
    remplirDepuisRequete(o, q, choixVide, std::nullopt, [](const QSqlQuery &r) {
        return EntreeListe{nzText(r.value(0)), std::nullopt};
    });
    return o;
}

PickList RemplirListeCommentaire(Database &db, qint32 noEpreuve, qint32 noCompetition, const QString &prefixe,
                                 bool choixVide)
{
    QString sql = QStringLiteral(
        "SELECT DISTINCT E.Commentaire FROM tEpreuveCompetitionInd P INNER JOIN tEngagement_Individuel E ON "
        "P.NoEpreuveCompetition = E.NoEpreuveCompetition WHERE E.Commentaire <> '' AND E.Commentaire IS NOT NULL");
    QVariantList params;
    // A non-zero event decides alone and noCompetition is then ignored; exactly one of the two
    // numbers is bound.
    if (noEpreuve != 0) {
        sql += QStringLiteral(" AND E.NoEpreuveCompetition = ?");
        params << noEpreuve;
    } else {
        sql += QStringLiteral(" AND P.NoCompetition = ?");
        params << noCompetition;
    }
    if (!prefixe.isEmpty()) {
        sql += QStringLiteral(" AND ") + likePrefixCondition(QStringLiteral("E.Commentaire"));
        params << likePrefix(prefixe);
    }
    sql += QStringLiteral(" ORDER BY E.Commentaire") + names::kCollate;
    QSqlQuery q = db.query(sql, params);
    PickList o;
    remplirDepuisRequete(o, q, choixVide, std::nullopt, [](const QSqlQuery &r) {
        return EntreeListe{nzText(r.value(0)), std::nullopt};
    });
    return o;
}

PickList RemplirComboEpreuve(Database &db, qint32 noCompetition, const QString &prefixe, bool choixVide)
{
    QString sql =
        QStringLiteral("SELECT NoEpreuveCompetition, NomEpreuve FROM tEpreuveCompetitionInd WHERE NoCompetition = ?");
    QVariantList params{noCompetition};
    if (!prefixe.isEmpty()) {
        sql += QStringLiteral(" AND ") + likePrefixCondition(QStringLiteral("NomEpreuve"));
        params << likePrefix(prefixe);
    }
    // Events may share a name, so the number makes their order definite, and as item data it tells
    // them apart.
    sql += QStringLiteral(" ORDER BY NomEpreuve") + names::kCollate + QStringLiteral(", NoEpreuveCompetition");
    QSqlQuery q = db.query(sql, params);
    PickList o;
    remplirDepuisRequete(o, q, choixVide, 0, [](const QSqlQuery &r) {
        return EntreeListe{nzText(r.value(1)), r.value(0).toInt()};
    });
    return o;
}

PickList RemplirComboCourse(const QList<CourseListee> &courses, bool choixVide)
{
    PickList o;
    if (choixVide)
        o.addText(QString(""), 0);
    for (const CourseListee &c : courses)
        o.addText(c.nomCourse, c.ordreEdit);
    return o;
}

PickList RemplirComboCommentaire(const QStringList &commentaires, bool choixVide)
{
    PickList o;
    if (choixVide)
        o.addText(QString(""));
    for (const QString &c : commentaires)
        o.addText(c);
    return o;
}

PickList RemplirComboNiveauCompet(std::optional<int> index, const QStringList &niveaux)
{
    PickList o;
    for (int i = 0; i < niveaux.size(); ++i)
        o.addText(niveaux[i], i);
    // An index outside the list, such as 6 with the six default levels, leaves the selection at
    // -1.
    if (index && *index >= 0 && *index < o.size())
        o.selected = *index;
    return o;
}

PickList RemplirComboTypeCross()
{
    PickList o;
    for (const TypeCross &t : kTypesCross)
        o.addText(QString::fromLatin1(t.libelle));
    return o;
}

// The match is exact, letter case included: "Cross Long" gives "CL", while "cross long" gives an
// empty text.
QString GetCodeTypeCross(const QString &libelle)
{
    for (const TypeCross &t : kTypesCross)
        if (libelle == QLatin1String(t.libelle))
            return QString::fromLatin1(t.code);
    return QString("");
}

QString GetLibTypeCross(const QString &code)
{
    for (const TypeCross &t : kTypesCross)
        if (code == QLatin1String(t.code))
            return QString::fromLatin1(t.libelle);
    return QString("");
}

PickList RemplirComboDictionnaire()
{
    PickList o;
    // Only the labels are taken over; the dictionary's keys are dropped and no item data replaces
    // them.
    for (const auto &entry : ChargerListePoste())
        o.addText(entry.second.toString());
    return o;
}

OrderedDict GetListeCategClassementEquipe(Database &db)
{
    OrderedDict out;
    // Rows whose TypeCross is null are left out as well, since comparing null with '' is not true
    // in SQL.
    QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT Categorie FROM tClassementEquipe WHERE TypeCross <> ''"));
    while (q.next())
        out.add(nzText(q.value(0)).toUpper(), QString(""));
    return out;
}

OrderedDict ChargerListePoste()
{
    OrderedDict dico;
    dico.insert(QStringLiteral("0_K"), QStringLiteral("Monoposte"));
    // The first pass stores "1_K" with "Poste1" and the last "30_K" with "Poste30", which makes 31
    // entries with the one above.
    for (int n = 1; n <= 30; ++n)
        dico.insert(QString::number(n) + QStringLiteral("_K"), QStringLiteral("Poste") + QString::number(n));
    return dico;
}

} // namespace qp::reference
