#pragma once

// The validity code of each qualifiable row for a qualification level: the
// first reason the row cannot count (performance short of the minimum,
// licence missing, unknown or inconsistent, category not official, licence
// not a competition licence, duplicate of a better row), else "Q".

#include "core/HelpersPerfGrille.h"
#include "qualification/RequeteQualifiables.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::qualification
{

// The six level names, index = level (NiveauCompet).
const QStringList &nomsNiveaux();

// The nine codes with their labels ("Q qualifié valide" ... "_ non qualifié")
// then an empty tenth text; the typing-help list is kLongueurCritereValid
// characters wide.
QStringList GetListeCritereValid();
inline constexpr int kLongueurCritereValid = 17;

// A row of tQualifiable as the check reads it (missing values Null).
struct LigneCritere {
    qint64 noQualifiable = 0;
    QVariant codeAppel, categorie, sexe, performanceN, noLicence, nom, prenom, nomCourse, qualif;
    bool epreuveDuree = false;

    static LigneCritere depuisLigne(const QVariantMap &ligne);
};

// The minimum of an event, category and sex at a level, as stored
// (perfmin); empty when there is none or without event code.
QString GetPerfMinQualif(Database &db, const QVariant &codeAppel, const QVariant &categorie, const QVariant &sexe,
                         int niveau);

// The last minimum read, kept for one run of the check: consecutive rows of
// one event, category and sex read the criteria table once. A run starts
// with none: criteria imported since the last run would otherwise give a
// row the minimum they replaced.
class CacheMinimum
{
public:
    QString minimum(Database &db, const QVariant &codeAppel, const QVariant &categorie, const QVariant &sexe,
                    int niveau);

private:
    std::optional<QStringList> m_cle;
    QString m_minimum;
};

// Whether the performance reaches the level's minimum. Without event code,
// the result's own mark decides ("qi", "qe", "q"); without a minimum, never.
bool IsPerfQualifiante(Database &db, CacheMinimum &cache, int niveau, const LigneCritere &ligne);

// The code of one row, without the duplicate test. Database failures are
// thrown.
QString CodeValidite(Database &db, int niveau, const LigneCritere &ligne);

struct OptionsCalculCritere {
    int niveau = 0;
    std::optional<qint64> noQualifiable;        // this row alone
    const FiltreQualifiables *filtre = nullptr; // the filter in force, or every row
    TriQualifiables tri{};                      // the window's sort, after event, category and sex
    const QSet<qint64> *lignes = nullptr;       // only these rows (an import's)
    bool testDoublon = false;                   // the duplicate test
    std::function<void(int)> progression = {};  // percent done, after each row
};

// Gives every row its code and the level, in one transaction: on a failure
// nothing is kept and the failure is thrown. Rows are read in event,
// category, sex, sort and row-number order, so that reruns agree. Of two
// duplicates with equal performances the row processed last keeps its code.
void CalculCritereValid(Database &db, const OptionsCalculCritere &options);

// A typed performance of a grid row: its digits formatted with the time mask
// ("xxhxx'xx''"), or the distance mask ("xxxkmxxxm") for a fixed-duration
// race; no digits give the empty text and 99999999 (0 for a duration race).
PerfGrille AffecterPerformance(const QString &saisie, bool epreuveDuree);

// A date typed in "Date perf.": an empty text or a date stays as typed;
// eight digits (ddmmyyyy) become dd/MM/yyyy; anything else gives Null.
QVariant ConvertirDateSaisie(const QString &texte, const QDate &aujourdhui);

} // namespace qp::qualification
