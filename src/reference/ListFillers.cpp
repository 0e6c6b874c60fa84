#include "reference/ListFillers.h"

#include "core/Names.h"
#include "platform/Database.h"
#include "reference/FillerSteps.h"

#include <QSqlQuery>
#include <QSqlRecord>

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
constexpr TypeCross kTypesCross[] = {{"CC", "Cross Court"}, {"CL", "Cross Long"}};

} // namespace

void RemplirListeCategorie(Database &db, PickList &o, bool vx, bool mx, bool choixVide, int &maxLongueur,
                           const std::optional<SqlStatement> &requeteEpreuve, bool garderVE, const CategoryDict *coches,
                           bool icone)
{
    const SqlStatement req = requeteEpreuve.value_or(SqlStatement{
        QStringLiteral("SELECT DISTINCT Categorie, Vx, Mx, Ordre FROM tCategorie ORDER BY Ordre, Categorie"), {}});
    QSqlQuery q = db.query(req.sql, req.params);
    o.clear();
    if (choixVide)
        addBlank(o);
    while (q.next()) {
        const QString code = nzText(q.value(0));
        const bool rowVx = Database::fromStored(q.value(1));
        const bool rowMx = Database::fromStored(q.value(2));
        if (code == QLatin1String("VE") && (vx || mx) && !(o.isListView() && garderVE))
            continue;
        if (rowVx && !vx)
            continue;
        if (rowMx && !mx)
            continue;
        switch (o.kind()) {
        case PickListKind::ListView: {
            etendreLongueur(maxLongueur, code);
            qsizetype at = o.indexOfTag(code);
            if (at < 0) {
                PickItem item;
                item.key = code + QStringLiteral("_C");
                item.text = code;
                o.add(item);
                at = o.size() - 1;
            }
            PickItem &item = o[at];
            item.tag = code;
            if (icone)
                item.icon = QStringLiteral("Fleche");
            if (coches && coches->contains(code))
                item.checked = true;
            break;
        }
        case PickListKind::Combo:
            etendreLongueur(maxLongueur, code);
            o.addText(code);
            break;
        case PickListKind::Dictionary: {
            const QString key = code + QStringLiteral("_C");
            if (!o.containsKey(key)) {
                etendreLongueur(maxLongueur, code);
                PickItem item;
                item.key = key;
                item.text = code;
                o.add(item);
            }
            break;
        }
        }
    }
}

void RemplirListeEquipe(Database &db, PickList &o, const QString &cleScope, const QString &prefixeNom, bool choixVide,
                        bool avecIndice, bool unParNom, int &maxLongueur, TypeGestion typeGestion)
{
    QString sql = QStringLiteral("SELECT DISTINCT tEquipe.NoEquipe, tEquipe.NomEquipe, tEquipe.IndiceEquipe");
    QVariantList params;
    const bool ekiden = typeGestion == TypeGestion::Ekiden;
    if (cleScope.isEmpty()) {
        sql += QStringLiteral(" FROM tEquipe");
    } else {
        const qint32 numero = static_cast<qint32>(val(cleScope));
        const QChar type = cleScope.back();
        if (type == QLatin1Char('1')) {
            sql += QStringLiteral(" FROM tEquipe WHERE tEquipe.NoCompetition = ?");
        } else if (type == QLatin1Char('2')) {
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
        params << numero;
    }
    if (!prefixeNom.isEmpty()) {
        const SqlStatement prefixe = names::startsWith(names::folded(u"tEquipe.NomEquipe"), prefixeNom);
        sql += cleScope.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        sql += prefixe.sql;
        params += prefixe.params;
    }
    sql += QStringLiteral(" ORDER BY tEquipe.NomEquipe") + names::kCollate +
           QStringLiteral(", tEquipe.IndiceEquipe, tEquipe.NoEquipe");

    QSqlQuery q = db.query(sql, params);
    o.clear();
    if (choixVide) {
        if (o.isListView())
            o.add(PickItem{});
        else
            o.addText(QString(""), 0);
    }
    QVariant precedent;
    bool first = true;
    while (q.next()) {
        const QString nom = nzText(q.value(1));
        const bool memeNom = !first && !precedent.isNull() && !q.value(1).isNull() && nzText(precedent) == nom;
        precedent = q.value(1);
        first = false;
        if (unParNom && memeNom)
            continue;
        QString texte = nom;
        if (avecIndice)
            texte += QLatin1Char(' ') + nzText(q.value(2));
        etendreLongueur(maxLongueur, texte);
        if (o.isListView()) {
            PickItem item;
            item.key = nzText(q.value(0)) + QStringLiteral("_8");
            item.text = texte;
            o.add(item);
        } else {
            o.addText(texte, static_cast<int>(nom.size()));
        }
    }
}

void RemplirListeTypeParticipant(Database &db, PickList &o, qint32 noCompetition, const QString &prefixe,
                                 bool choixVide, int &maxLongueur)
{
    QString sql = QStringLiteral(
        "SELECT DISTINCT TypeParticipant FROM tEquipe WHERE TypeParticipant <> '' AND TypeParticipant IS NOT NULL");
    QVariantList params;
    if (noCompetition != 0) {
        sql += QStringLiteral(" AND NoCompetition = ?");
        params << noCompetition;
    }
    if (!prefixe.isEmpty()) {
        sql += QStringLiteral(" AND ") + likePrefixCondition(QStringLiteral("TypeParticipant"));
        params << likePrefix(prefixe);
    }
    sql += QStringLiteral(" ORDER BY TypeParticipant");
    QSqlQuery q = db.query(sql, params);
    remplirDepuisRequete(o, q, choixVide, std::nullopt, maxLongueur, [](const QSqlQuery &r) {
        return EntreeListe{nzText(r.value(0)), std::nullopt};
    });
}

void RemplirComboEpreuve(Database &db, PickList &o, qint32 noCompetition, const QString &prefixe, bool choixVide,
                         int &maxLongueur)
{
    QString sql =
        QStringLiteral("SELECT NoEpreuveCompetition, NomEpreuve FROM tEpreuveCompetitionInd WHERE NoCompetition = ?");
    QVariantList params{noCompetition};
    if (!prefixe.isEmpty()) {
        sql += QStringLiteral(" AND ") + likePrefixCondition(QStringLiteral("NomEpreuve"));
        params << likePrefix(prefixe);
    }
    sql += QStringLiteral(" ORDER BY NomEpreuve");
    QSqlQuery q = db.query(sql, params);
    remplirDepuisRequete(o, q, choixVide, 0, maxLongueur, [](const QSqlQuery &r) {
        return EntreeListe{nzText(r.value(1)), r.value(0).toInt()};
    });
}

void RemplirComboCourse(Database &db, PickList &o, const SqlStatement &requete, bool choixVide, int &maxLongueur)
{
    QSqlQuery q = db.query(requete.sql, requete.params);
    const QSqlRecord rec = q.record();
    const int nomCourse = rec.indexOf(QStringLiteral("NomCourse"));
    const int ordreEdit = rec.indexOf(QStringLiteral("OrdreEdit"));
    remplirDepuisRequete(o, q, choixVide, 0, maxLongueur, [nomCourse, ordreEdit](const QSqlQuery &r) {
        return EntreeListe{nzText(r.value(nomCourse)), r.value(ordreEdit).toInt()};
    });
}

void RemplirComboCommentaire(Database &db, PickList &o, const SqlStatement &requete, bool choixVide, int &maxLongueur)
{
    QSqlQuery q = db.query(requete.sql, requete.params);
    const int col = q.record().indexOf(QStringLiteral("Commentaire"));
    remplirDepuisRequete(o, q, choixVide, std::nullopt, maxLongueur, [col](const QSqlQuery &r) {
        return EntreeListe{nzText(r.value(col)), std::nullopt};
    });
}

void RemplirComboNiveauCompet(PickList &o, int index, const QStringList &niveaux)
{
    o.clear();
    for (int i = 0; i < niveaux.size(); ++i)
        o.addText(niveaux[i], i);
    if (index >= 0 && index < o.size())
        o.selected = index;
}

void RemplirComboTypeCross(PickList &o)
{
    o.clear();
    for (const TypeCross &t : kTypesCross)
        o.addText(QString::fromLatin1(t.libelle));
}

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

void RemplirComboDictionnaire(PickList &o)
{
    OrderedDict postes;
    ChargerListePoste(postes);
    o.clear();
    for (const auto &entry : postes)
        o.addText(entry.second.toString());
}

OrderedDict GetListeCategClassementEquipe(Database &db)
{
    OrderedDict out;
    QSqlQuery q = db.query(QStringLiteral("SELECT DISTINCT Categorie FROM tClassementEquipe WHERE TypeCross <> ''"));
    while (q.next())
        out.add(nzText(q.value(0)).toUpper(), QString(""));
    return out;
}

void ChargerListePoste(OrderedDict &dico)
{
    dico.insert(QStringLiteral("0_K"), QStringLiteral("Monoposte"));
    for (int n = 1; n <= 30; ++n)
        dico.insert(QString::number(n) + QStringLiteral("_K"), QStringLiteral("Poste") + QString::number(n));
}

} // namespace qp::reference
