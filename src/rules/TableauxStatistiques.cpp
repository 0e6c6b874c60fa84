#include "rules/TableauxStatistiques.h"

#include "core/Runtime.h"
#include "platform/Database.h"

#include <QHash>
#include <cmath>

namespace qp::rules
{

namespace
{

// A column of the statistics by category (or level) and sex: what it
// counts. An empty key counts any category or level, an empty sex any sex:
// the total of a sex, then the grand total.
struct ColonneStat {
    QString entete;
    QString cle;
    QString sexe;
    double points = 0; // per athlete, level columns only
    bool total() const { return cle.isEmpty(); }
};

// Counts and points as they print: whole numbers as they are, a fraction
// with the workstation's decimal separator.
QString texteNombreStat(double v)
{
    if (std::abs(v - std::round(v)) < 1e-9)
        return QString::number(qint64(std::llround(v)));
    return localDecimal(v);
}

// The columns of the (key, sex) pairs in their order: a total after the
// last pair of each sex, the grand total last. With a last column, no pair
// is taken once the next free column is past it, and the grand total takes
// the next free one.
QList<ColonneStat> colonnesAvecTotaux(const QList<ColonneStat> &paires, std::optional<qsizetype> derniere)
{
    QList<ColonneStat> colonnes;
    for (qsizetype i = 0; i < paires.size(); ++i) {
        colonnes << paires[i];
        const QString &sexe = paires[i].sexe;
        if (i + 1 == paires.size() || paires[i + 1].sexe != sexe)
            colonnes << ColonneStat{QStringLiteral("Tot. ") + sexe, QString(), sexe};
        if (derniere && colonnes.size() > *derniere)
            break;
    }
    if (derniere && colonnes.size() > *derniere + 1)
        colonnes.resize(*derniere + 1);
    colonnes << ColonneStat{QStringLiteral("Tot."), QString(), QString()};
    return colonnes;
}

QList<ColonneStat> colonnesParSexe(const QList<ColonneStat> &paires)
{
    return colonnesAvecTotaux(paires, std::nullopt);
}

// The columns of the levels, which the print holds on 32 columns: as by
// sex, but no level is taken once the next free column is past 30. A level
// cut there leaves its sex without a total; a sex whose last level falls on
// column 30 has no room for its total either, the grand total taking
// column 31.
QList<ColonneStat> colonnesNiveaux(const QList<ColonneStat> &paires)
{
    return colonnesAvecTotaux(paires, 30);
}

QStringList entetesDe(const QList<ColonneStat> &colonnes)
{
    QStringList out;
    for (const ColonneStat &c : colonnes)
        out << c.entete;
    return out;
}

bool aDesEpreuvesIndividuelles(Database &db, qint32 noCompetition)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM tEpreuveCompetitionInd WHERE nocompetition = ?"),
                     {noCompetition})
               .toInt() > 0;
}

// A competition holding Ekiden events and no individual one counts its team
// entries: told from its events, not from its type (`competitionEkiden`).
bool seulementDesEpreuvesEkiden(Database &db, qint32 noCompetition)
{
    return !aDesEpreuvesIndividuelles(db, noCompetition) &&
           db.scalar(QStringLiteral("SELECT COUNT(*) FROM tEpreuveCompetitionEk WHERE nocompetition = ?"),
                     {noCompetition})
                   .toInt() > 0;
}

} // namespace

std::optional<TableauStat> TableauStatCategorie(Database &db, qint32 noCompetition, StatCategorie sorte)
{
    const StatistiquesEngagement stat(db, noCompetition);
    // An Ekiden competition has its entries per event only.
    const bool ekiden = seulementDesEpreuvesEkiden(db, noCompetition);
    if (ekiden && sorte != StatCategorie::EngageEpreuve)
        return std::nullopt;
    QList<ColonneStat> paires;
    for (const QVariantMap &r : ekiden ? stat.GetReqEnteteCategorieSexeEkiden() : stat.GetReqEnteteCategorieSexe()) {
        const QString categorie = r.value(QStringLiteral("categorie")).toString();
        const QString sexe = r.value(QStringLiteral("sexe")).toString();
        paires << ColonneStat{categorie + sexe, categorie, sexe};
    }
    if (paires.isEmpty())
        return std::nullopt;
    const QList<ColonneStat> colonnes = colonnesParSexe(paires);

    // Each row's key: an event or race number, or a team name; the total
    // row covers the whole competition (every event or race, or every entry
    // or finisher with a team, in a team without name too).
    QList<QVariantMap> lignes;
    QString champCle;
    ComptesCategorieSexe comptes;
    QString libelleTotal;
    switch (sorte) {
    case StatCategorie::EngageEpreuve:
        lignes = ekiden ? stat.GetReqStatEngageEpreuveEkiden() : stat.GetReqStatEngageEpreuve();
        champCle = QStringLiteral("noepreuvecompetition");
        comptes = ekiden ? stat.GetComptesEngageEpreuveEkiden() : stat.GetComptesEngageEpreuve();
        libelleTotal = QStringLiteral("Total ttes épreuves");
        break;
    case StatCategorie::EngageEquipe:
        lignes = stat.GetReqStatEngageEquipe();
        champCle = QStringLiteral("nomequipe");
        comptes = stat.GetComptesEngageEquipe();
        libelleTotal = QStringLiteral("Total ttes équipes");
        break;
    case StatCategorie::ArrivantCourse:
        lignes = stat.GetReqStatArrivantCourse();
        champCle = QStringLiteral("nocourse");
        comptes = stat.GetComptesArrivantCourse();
        libelleTotal = QStringLiteral("Total ttes courses");
        break;
    case StatCategorie::ArrivantEquipe:
        lignes = stat.GetReqStatArrivantEquipe();
        champCle = QStringLiteral("nomequipe");
        comptes = stat.GetComptesArrivantEquipe();
        libelleTotal = QStringLiteral("Total ttes équipes");
        break;
    }

    TableauStat t;
    t.entetes = entetesDe(colonnes);
    auto ligne = [&](const QString &rupture, const std::optional<QString> &cle) {
        TableauStat::Ligne l{rupture, {}, !cle};
        for (const ColonneStat &c : colonnes)
            l.valeurs << QString::number(comptes.compte(cle, c.cle, c.sexe));
        t.lignes << l;
    };
    // The label is the row's first column: the event, team or race name.
    const QString champLibelle = sorte == StatCategorie::EngageEpreuve    ? QStringLiteral("nomepreuve")
                                 : sorte == StatCategorie::ArrivantCourse ? QStringLiteral("nomcourse")
                                                                          : QStringLiteral("nomequipe");
    for (const QVariantMap &r : lignes)
        ligne(r.value(champLibelle).toString(), cleSansCasse(r.value(champCle).toString()));
    ligne(libelleTotal, std::nullopt);
    return t;
}

std::optional<TableauStat> TableauStatTypePart(Database &db, qint32 noCompetition, StatTypePart sorte)
{
    // An Ekiden competition has its counts per team only.
    const bool ekiden = seulementDesEpreuvesEkiden(db, noCompetition);
    if (!ekiden ? !aDesEpreuvesIndividuelles(db, noCompetition) : sorte != StatTypePart::Equipe)
        return std::nullopt;
    const StatistiquesEngagement stat(db, noCompetition);
    QStringList types;
    for (const QVariantMap &r : ekiden ? stat.GetReqEnteteTypeParticipantEkiden() : stat.GetReqEnteteTypeParticipant())
        types << r.value(QStringLiteral("typeparticipant")).toString();

    TableauStat t;
    t.entetes =
        QStringList{QStringLiteral("Etr. AELE"), QStringLiteral("Etr. hors AELE"), QStringLiteral("Muté"),
                    QStringLiteral("Etr. AELE muté ou nv. club"), QStringLiteral("Etr. hors AELE muté ou nv. club")} +
        types;
    const bool parCourse = sorte == StatTypePart::Course;
    const ComptesParValeur etrangers = parCourse ? stat.GetComptesEtrangerCourse()
                                       : ekiden  ? stat.GetComptesEtrangerEquipeEkiden()
                                                 : stat.GetComptesEtrangerEquipe();
    const ComptesParValeur typesPart = parCourse ? stat.GetComptesTypePartCourse()
                                       : ekiden  ? stat.GetComptesTypePartEquipeEkiden()
                                                 : stat.GetComptesTypePartEquipe();
    auto ligne = [&](const QString &rupture, qint32 no) {
        TableauStat::Ligne l{rupture, {}, no == 0};
        const std::optional<QString> cle = no == 0 ? std::nullopt : std::optional(QString::number(no));
        // The nationality status codes 1 to 5, in the order of the headings.
        for (qint32 code = 1; code <= 5; ++code)
            l.valeurs << QString::number(etrangers.compte(cle, QString::number(code)));
        for (const QString &type : types)
            l.valeurs << QString::number(typesPart.compte(cle, type));
        t.lignes << l;
    };
    const QList<QVariantMap> lignes = parCourse ? stat.GetReqStatTypePartCourse()
                                      : ekiden  ? stat.GetReqStatTypePartEquipeEkiden()
                                                : stat.GetReqStatTypePartEquipe();
    for (const QVariantMap &r : lignes)
        ligne(r.value(parCourse ? QStringLiteral("nomcourse") : QStringLiteral("nomequipe")).toString(),
              r.value(parCourse ? QStringLiteral("nocourse") : QStringLiteral("noequipe")).toInt());
    ligne(parCourse ? QStringLiteral("Total ttes courses") : QStringLiteral("Total ttes équipes"), 0);
    return t;
}

std::optional<TableauStat> TableauStatNiveau(Database &db, qint32 noCompetition, const FiltreStat &filtre)
{
    const StatistiquesEngagement stat(db, noCompetition);
    QList<ColonneStat> paires;
    for (const QVariantMap &r : stat.GetReqEnteteNiveau(filtre)) {
        const QString niveau = r.value(QStringLiteral("niveaures")).toString();
        const QString sexe = r.value(QStringLiteral("sexe")).toString();
        // A result without an athlete's sex has no level column of its own;
        // the grand total counts it.
        if (sexe.isEmpty())
            continue;
        const QVariant point = r.value(QStringLiteral("point"));
        // The level's code and the sex it counts, then its points; a level
        // without points is worth none and shows no points.
        const QString entete = point.isNull()
                                   ? niveau + sexe
                                   : niveau + sexe + u'\r' + texteNombreStat(point.toDouble()) + QStringLiteral("pt");
        paires << ColonneStat{entete, niveau, sexe, point.toDouble()};
    }
    if (paires.isEmpty())
        return std::nullopt;
    const QList<ColonneStat> colonnes = colonnesNiveaux(paires);

    TableauStat t;
    t.entetes = entetesDe(colonnes);
    const QString marge(15, u' ');
    const ComptesCategorieSexe niveaux = stat.GetComptesNiveau(filtre);
    auto paire = [&](const QString &rupture, const QString &rupturePoints, qint32 noCourse) {
        TableauStat::Ligne nombres{rupture, {}, noCourse == 0};
        TableauStat::Ligne points{rupturePoints, {}, noCourse == 0};
        QHash<QString, double> sommes; // per sex
        double somme = 0;
        for (const ColonneStat &c : colonnes) {
            const qint64 n =
                niveaux.compte(noCourse == 0 ? std::nullopt : std::optional(QString::number(noCourse)), c.cle, c.sexe);
            nombres.valeurs << QString::number(n);
            if (!c.total()) {
                const double p = double(n) * c.points;
                sommes[c.sexe] += p;
                somme += p;
                points.valeurs << texteNombreStat(p);
            } else {
                points.valeurs << texteNombreStat(c.sexe.isEmpty() ? somme : sommes.value(c.sexe));
            }
        }
        t.lignes << nombres << points;
    };
    for (const QVariantMap &r : stat.GetReqStatNiveau())
        paire(r.value(QStringLiteral("nomcourse")).toString(), marge + QStringLiteral("Nbre points"),
              r.value(QStringLiteral("nocourse")).toInt());
    paire(QStringLiteral("Total athlètes"), marge + QStringLiteral("Total pt compétition"), 0);
    return t;
}

QString EnteteCourseQualifiable(const QString &nomCourse)
{
    // The heading field holds 11 characters: beyond, 10 and "."; the 11th
    // of a name that fits keeps its case.
    if (nomCourse.size() > 11)
        return nomCourse.left(10).toLower() + u'.';
    return nomCourse.left(10).toLower() + nomCourse.mid(10);
}

std::optional<TableauQualifiable>
TableauStatQualifiable(Database &db, qint32 noCompetition, const FiltreStat &filtre,
                       const std::function<void(qsizetype fait, qsizetype total)> &avancer)
{
    if (!aDesEpreuvesIndividuelles(db, noCompetition))
        return std::nullopt;
    constexpr qsizetype kCoursesMax = 16;
    const StatistiquesEngagement stat(db, noCompetition);
    TableauQualifiable t;
    QList<qint32> courses;
    for (const QVariantMap &r : stat.GetReqEnteteCourse()) {
        if (courses.size() == kCoursesMax)
            break;
        courses << r.value(QStringLiteral("nocourse")).toInt();
        t.entetes << EnteteCourseQualifiable(r.value(QStringLiteral("nomcourse")).toString());
    }
    courses << 0; // every race
    t.entetes << QStringLiteral("Total");

    const ComptesQualifiable comptes = stat.GetComptesQualifiable(filtre);
    using Niveau = TableauQualifiable::Niveau;
    auto remplir = [&](TableauQualifiable::Ligne &l, const QString &ligue, const QString &dept, qint32 equipe) {
        for (qint32 course : courses) {
            const qint64 qi = comptes.compte(course, ligue, dept, equipe, ComptesQualifiable::Qi);
            const qint64 qe = comptes.compte(course, ligue, dept, equipe, ComptesQualifiable::Qe);
            const qint64 nq = comptes.compte(course, ligue, dept, equipe, ComptesQualifiable::SansMarque);
            QString q;
            if (qi > 0)
                q += QStringLiteral("I:%1 ").arg(qi);
            if (qe > 0)
                q += QStringLiteral("E:%1").arg(qe);
            l.qualifies << q;
            l.nonQualifies << (nq > 0 ? QStringLiteral("NQ:%1").arg(nq) : QString());
        }
        t.lignes << l;
    };

    const QList<QVariantMap> equipes = stat.GetReqStatQualifiable(filtre);
    std::optional<QString> ligue, dept;
    for (qsizetype i = 0; i < equipes.size();) {
        const QVariantMap &e = equipes[i];
        const QString noLigue = e.value(QStringLiteral("noligue")).toString();
        const QString noDept = e.value(QStringLiteral("nodept")).toString();
        TableauQualifiable::Ligne l;
        l.noLigue = noLigue;
        if (ligue != noLigue) {
            // The team that starts a league starts its department too: it is
            // taken again for each level.
            ligue = noLigue;
            dept.reset();
            l.niveau = Niveau::Ligue;
            remplir(l, noLigue, QString(), 0);
        } else if (dept != noDept) {
            dept = noDept;
            l.niveau = Niveau::Departement;
            l.noDept = noDept;
            remplir(l, QString(), noDept, 0);
        } else {
            l.niveau = Niveau::Equipe;
            l.noDept = noDept;
            l.noEquipe = e.value(QStringLiteral("noequipe"));
            l.nomEquipe = e.value(QStringLiteral("nomequipe"));
            l.indiceEquipe = e.value(QStringLiteral("indiceequipe"));
            remplir(l, QString(), QString(), l.noEquipe.toInt());
            ++i;
        }
        if (avancer)
            avancer(i, equipes.size());
    }
    TableauQualifiable::Ligne total;
    total.noLigue = QStringLiteral("Total");
    remplir(total, QString(), QString(), 0);
    return t;
}

} // namespace qp::rules
