#pragma once

// A small competition for the team rankings: one race whose rules a test
// sets, teams, and finishers written in a short notation.

#include "ModelFixture.h"

#include <QHash>
#include <QStringList>

namespace teamtest
{

// A finisher: team name, sex, place (0: none), performance (0: the place
// times 100), and marks: "I" entered as an individual, "E" foreigner (code
// 2), "H" hors concours, "T<n>" official time n.
struct Finisher {
    QString team;
    QString sexe = QStringLiteral("M");
    qint32 place = 0;
    qint32 perf = 0;
    QString marks{};
    QString categorie = QStringLiteral("SE");
};

class Race
{
public:
    explicit Race(modeltest::Base &b) : base(b) {}

    // A competition, an event and a race; the race fields as given
    // (lower-case names), the others at the values of a club ranking on
    // places of 4 runners, 3 scoring, with no constraint.
    void create(const QVariantMap &raceFields = {}, const QVariantMap &competFields = {})
    {
        QVariantMap c{{"notypecompet", 1},          {"nomcompetition", "Cross test"}, {"methodecompositionequipe", 0},
                      {"compositionautoequipe", 0}, {"gestioneiresequipe", 0},        {"formatperf", "xxhxx'xx''"}};
        for (auto it = competFields.begin(); it != competFields.end(); ++it)
            c.insert(it.key(), it.value());
        compet = insertRow("tCompetition", c);
        epreuve = insertRow("tEpreuveCompetitionInd", {{"nocompetition", compet}, {"nomepreuve", "Cross"}});
        QVariantMap r{{"noepreuvecompetitionind", epreuve},
                      {"nomcourse", "Seniors"},
                      {"classementpt", "P"},
                      {"nbathleteind", 4},
                      {"nbathleteeq", 3},
                      {"nbhind", -1},
                      {"nbfind", -1},
                      {"nbetrangeraut", -1},
                      {"nbqeq", 0},
                      {"epreuveduree", 0},
                      {"epadaptejeune", 0}};
        for (auto it = raceFields.begin(); it != raceFields.end(); ++it)
            r.insert(it.key(), it.value());
        course = insertRow("tCourse", r);
    }

    qint32 insertRow(const QString &table, const QVariantMap &fields)
    {
        QStringList marks;
        for (int i = 0; i < fields.size(); ++i)
            marks << "?";
        return qint32(base.insert(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, fields.keys().join(","), marks.join(",")),
            fields.values()));
    }

    // The team of that name (created once, index 1), or another field set.
    qint32 team(const QString &name, const QVariantMap &extra = {})
    {
        if (m_teams.contains(name) && extra.isEmpty())
            return m_teams.value(name);
        QVariantMap f{{"nocompetition", compet}, {"nomequipe", name}, {"indiceequipe", 1}, {"classementeq", 0}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            f.insert(it.key(), it.value());
        const qint32 no = insertRow("tEquipe", f);
        if (!m_teams.contains(name))
            m_teams.insert(name, no);
        return no;
    }

    // Adds the finisher; answers his result number. Bibs follow the order
    // of addition from 101.
    qint32 add(const Finisher &f, const QVariantMap &athleteExtra = {}, const QVariantMap &entryExtra = {})
    {
        ++m_bib;
        QVariantMap a{{"nocompetition", compet},
                      {"nom", QStringLiteral("NOM%1").arg(m_bib)},
                      {"prenom", QStringLiteral("P%1").arg(m_bib)},
                      {"sexe", f.sexe},
                      {"categorie", f.categorie},
                      {"codeetranger", f.marks.contains('E') ? 2 : 0}};
        for (auto it = athleteExtra.begin(); it != athleteExtra.end(); ++it)
            a.insert(it.key(), it.value());
        const qint32 athlete = insertRow("tAthlete", a);
        QVariantMap e{{"noepreuvecompetition", epreuve},
                      {"noathlete", athlete},
                      {"dossard", m_bib},
                      {"typeengagement", f.marks.contains('I') ? QVariant("I") : QVariant("E")},
                      {"hc", f.marks.contains('H') ? -1 : 0}};
        if (!f.team.isEmpty())
            e.insert("noequipe", team(f.team));
        for (auto it = entryExtra.begin(); it != entryExtra.end(); ++it)
            e.insert(it.key(), it.value());
        const qint32 entry = insertRow("tEngagement_Individuel", e);
        QVariantMap r{{"noengagement", entry},
                      {"nocourse", course},
                      {"place", f.place == 0 ? QVariant() : QVariant(f.place)},
                      {"performancen", f.perf != 0 ? f.perf : f.place * 100}};
        const qsizetype t = f.marks.indexOf('T');
        if (t >= 0)
            r.insert("tpsofficiel", f.marks.mid(t + 1).toInt());
        return insertRow("tResultat", r);
    }

    // "A:M:1", "B:F:2:3512:E": team, sex, place, performance, marks.
    void addAll(const QString &list)
    {
        for (const QString &item : list.split(';', Qt::SkipEmptyParts)) {
            const QStringList p = item.trimmed().split(':');
            Finisher f{p.value(0), p.value(1, "M"), p.value(2).toInt(), p.value(3).toInt(), p.value(4)};
            add(f);
        }
    }

    // The plain ranking as "name#index place total; ...", placed rows in
    // place order then the others by name; total is PlaceCumul on places
    // and PerformanceCumulN on performances.
    QString summary(const QVariant &noFiltre = {}, bool onPlaces = true)
    {
        const QString layer = noFiltre.isNull() ? "NoFiltre IS NULL" : "NoFiltre = " + noFiltre.toString();
        QStringList out;
        for (const QVariantMap &r : base.db.rows("SELECT * FROM tResultatEquipe WHERE NoCourse = ? AND " + layer +
                                                     " ORDER BY Place IS NULL, Place, NomEquipe, IndiceEquipe",
                                                 {course})) {
            QString s = r.value("nomequipe").toString();
            if (r.value("indiceequipe").toInt() > 1)
                s += "#" + r.value("indiceequipe").toString();
            s += " " + (r.value("place").isNull() ? QString("-") : r.value("place").toString());
            s += " " + (onPlaces ? r.value("placecumul").toString() : r.value("performancecumuln").toString());
            out << s;
        }
        return out.join("; ");
    }

    modeltest::Base &base;
    qint32 compet = 0;
    qint32 epreuve = 0;
    qint32 course = 0;

private:
    QHash<QString, qint32> m_teams;
    qint32 m_bib = 100;
};

} // namespace teamtest
