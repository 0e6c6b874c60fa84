#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

// What selects the proposed criteria. A value left out is taken from the race
// page (category, sex, official code of a codified event, cross type while it
// is shown) or from the competition (type, level).
struct SelecteursQualif {
    std::optional<QString> categorie{};
    std::optional<QString> sexe{};
    std::optional<QString> noTypeCompet{};
    std::optional<QString> niveauCompet{};
    std::optional<QString> codeAppel{};
    std::optional<QString> typeCross{};
};

// The selectors with every value known: an empty sex matches only criteria
// without a sex, an empty official code only criteria without a code, the
// cross type is compared as text ("" matches "" only).
struct CleQualif {
    QString categorie;
    QString sexe;
    QString noTypeCompet;
    QString niveauCompet;
    QString codeAppel;
    QString typeCross;
};

// The selectors completed by `defauts` where they leave a value out.
CleQualif resoudre(const SelecteursQualif &selecteurs, const CleQualif &defauts);

// One qualification criterion of a race (tQualifCourse), as stored.
struct QualifCourseRow {
    qint32 noQualifCourse = 0;
    qint32 noCourse = 0;
    QString categorie;
    QString sexe;
    QVariant nbAthleteQInd;
    QString perfMin;
    bool perfMinNull = true; // no minimum performance stored (Null, not an empty text)
    QVariant perfMinN;
    QVariant conditionQ;
    QString uniteConditionQ;

    static QualifCourseRow fromFields(const QVariantMap &fields);
};

// The grid fields the criteria may be sorted on (the column a header click
// chose), or their key (the order they were entered in, as the qualified
// list prints them): one of them, or nothing.
std::optional<QString> champTriQualif(const QString &champ);

// The order of the criteria grid, which an import follows too.
struct TriQualif {
    QString champ = QStringLiteral("categorie"); // a field champTriQualif accepts; another sorts by category
    bool decroissant = false;
};

// GetReqQualif, mode 0: the race's own criteria in the grid's order.
QList<QualifCourseRow> LireCriteresCourse(Database &db, qint32 noCourse, const TriQualif &tri = {});
// GetReqQualif, mode 1: the proposed criteria (tClassementQualif rows) of
// every row grouped under one common code with a row matching the key, in
// the grid's order; each row keyed by lower-case field name.
QList<QVariantMap> LireCriteresProposes(Database &db, const CleQualif &cle, const TriQualif &tri = {});

struct BilanImportQualif {
    qsizetype proposes = 0;
    qsizetype remplaces = 0; // own rows overwritten, in the grid's order
    qsizetype ajoutes = 0;
    qsizetype supprimes = 0; // own rows left over, deleted
    // The race's number of qualified teams once imported: the first
    // proposal's, a Null one counting 0 (the row keeps it Null); none
    // without proposal.
    std::optional<qint32> nbEquipeQ{};
};

// UpdateQualif: the race's criteria replaced by the proposed ones, in one
// transaction: the own rows overwritten in order (keeping their keys), rows
// added or left-over rows deleted; the race's number of qualified teams
// becomes the first proposal's. No proposal: every criterion of the race
// goes and the number of qualified teams stays. The Ekiden key of the rows
// stays Null.
BilanImportQualif UpdateQualif(Database &db, qint32 noCourse, const CleQualif &cle, const TriQualif &tri = {});

// The criteria of an Ekiden event belong to the whole event: rows keyed by
// the event, their race left Null, shown on the page of every leg.
QList<QualifCourseRow> LireCriteresEpreuveEkiden(Database &db, qint32 noEpreuveEk, const TriQualif &tri = {});
// The official code of the proposals of an Ekiden event.
inline const QString kCodeAppelEkiden = QStringLiteral("296");
// UpdateQualif from the page of a leg (`noCourse`): the event's criteria
// replaced as UpdateQualif replaces a race's, by the proposals of the
// official Ekiden code for the key's category, sex, type and level; the
// leg's number of qualified teams becomes the first proposal's.
BilanImportQualif UpdateQualifEkiden(Database &db, qint32 noCourse, const CleQualif &cle, const TriQualif &tri = {});
// AddCritereQualif of an Ekiden event; its key.
qint32 AddCritereQualifEkiden(Database &db, qint32 noEpreuveEk);
// DeleteAllCritereQualif of an Ekiden event.
void DeleteAllCritereQualifEkiden(Database &db, qint32 noEpreuveEk);

// AddCritereQualif: a new criterion of the race, stored at once; its key.
qint32 AddCritereQualif(Database &db, qint32 noCourse);
// DeleteCritereQualif: the criteria chosen in the grid (none: nothing).
void DeleteCritereQualif(Database &db, const QList<qint32> &noQualifCourses);
// DeleteAllCritereQualif: every criterion of the race.
void DeleteAllCritereQualif(Database &db, qint32 noCourse);

} // namespace qp::rules
