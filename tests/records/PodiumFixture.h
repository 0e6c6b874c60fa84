/*
 * Builds competition data for tests by inserting rows through a qp::Database, with fixed values
 * for columns the tests do not vary. create() has to run first: it stores the competition and
 * event numbers that the later inserts use as links. A test then adds races, and gives the
 * returned race number to the calls that add individual results, team results or filters. The
 * inserts share one helper that builds the SQL from a map, and a running number keeps athletes and
 * teams apart. The podiums themselves are only read back here, from tPodium.
 */
#pragma once

// A small competition for the podiums: races of an individual event whose
// results are written in a short notation, team results, and the podiums
// they hold.

#include "platform/Database.h"
#include "testsupport/TestFiles.h"

#include <QStringList>
#include <QVariantMap>

namespace podiumtest
{

class Competition
{
public:
    // Only a reference is kept, so the database must outlive this object.
    explicit Competition(qp::Database &db) : m_db(db) {}

    // A competition of level `niveau` (3: national) with one event.
    void create(const QString &niveau = QStringLiteral("3"), const QVariantMap &extra = {})
    {
        QVariantMap c{{"notypecompet", 1},
                      {"nomcompetition", "Cross test"},
                      {"niveaucompet", niveau},
                      {"methodecompositionequipe", 0}};
        // Inserting an existing key replaces its value, so `extra` can override the defaults above
        // as well as add columns.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            c.insert(it.key(), it.value());
        compet = insertRow("tCompetition", c);
        epreuve = event("Cross");
    }

    qint32 event(const QString &name)
    {
        return insertRow("tEpreuveCompetitionInd", {{"nocompetition", compet}, {"nomepreuve", name}});
    }

    qint32 race(const QString &name, qint32 noEpreuve = 0, const QString &categorie = "SE", const QString &sexe = "M")
    {
        // An event number of 0 falls back to the event made by create(). The edit order grows by
        // one per race, starting at 1, so races keep their order of creation.
        return insertRow("tCourse", {{"noepreuvecompetitionind", noEpreuve ? noEpreuve : epreuve},
                                     {"nomcourse", name},
                                     {"categorie", categorie},
                                     {"sexe", sexe},
                                     {"ordreedit", ++m_ordre},
                                     {"classementpt", "P"}});
    }

    qint32 insertRow(const QString &table, const QVariantMap &fields)
    {
        QStringList marks;
        for (int i = 0; i < fields.size(); ++i)
            marks << "?";
        // A QVariantMap is sorted by key and gives keys() and values() in the same order, so each
        // name lines up with its bound value. Table and column names go into the SQL text itself;
        // only the values are bound.
        return qint32(m_db.insert(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, fields.keys().join(","), marks.join(",")),
            fields.values()));
    }

    // "1", "2:Esp", "3:Fra:VEF", "9999991": place, nationality, category
    // and sex (two letters of category then the sex). Answers the result
    // numbers in order.
    QList<qint32> results(qint32 course, const QString &list)
    {
        QList<qint32> nos;
        for (const QString &item : list.split(' ', Qt::SkipEmptyParts)) {
            const QStringList p = item.split(':');
            ++m_bib;
            // "VEF" splits into category "VE" and sex "F". An item without a third part is treated
            // as "SEM", and one without a second part as "Fra".
            const QString cs = p.value(2, "SEM");
            const qint32 athlete = insertRow("tAthlete", {{"nocompetition", compet},
                                                          {"nom", QStringLiteral("NOM%1").arg(m_bib)},
                                                          {"prenom", QStringLiteral("P%1").arg(m_bib)},
                                                          {"categorie", cs.left(cs.size() - 1)},
                                                          {"sexe", cs.right(1)},
                                                          {"nationalite", p.value(1, "Fra")},
                                                          {"noligue", "IF"},
                                                          {"nodept", "075"}});
            // The entry is attached to the default event, even when the race was created under
            // another one.
            const qint32 entry =
                insertRow("tEngagement_Individuel",
                          {{"noepreuvecompetition", epreuve}, {"noathlete", athlete}, {"dossard", m_bib}});
            // The performance is derived from the place, so a better place has a smaller value:
            // place 2 gives 200. "9999991" gives 999999100, which still fits in 32 bits.
            const qint32 place = p.value(0).toInt();
            nos << insertRow("tResultat", {{"noengagement", entry},
                                           {"nocourse", course},
                                           {"place", place},
                                           {"performancen", place * 100},
                                           {"performance", QString::number(place * 100)}});
        }
        return nos;
    }

    // A team result of the race: place, filter (0: none), excluded flag
    // (Null keeps the team).
    qint32 teamResult(qint32 course, qint32 place, qint32 filtre, const QVariant &classementEq = 0)
    {
        // The counter is shared with the athletes, so a team created after athlete 101 becomes
        // "EQ102".
        ++m_bib;
        const qint32 team = insertRow("tEquipe", {{"nocompetition", compet},
                                                  {"nomequipe", QStringLiteral("EQ%1").arg(m_bib)},
                                                  {"indiceequipe", 1},
                                                  {"classementeq", classementEq}});
        QVariantMap r{{"nocourse", course},
                      {"noequipe", team},
                      {"place", place},
                      {"nomequipe", QStringLiteral("EQ%1").arg(m_bib)},
                      {"indiceequipe", 1},
                      {"placecumuln", place * 10},
                      {"placecumul", QString::number(place * 10)}};
        // Without a filter the column is left out of the insert, rather than written as 0.
        if (filtre != 0)
            r.insert("nofiltre", filtre);
        return insertRow("tResultatEquipe", r);
    }

    qint32 filter(qint32 course, const QString &name)
    {
        return insertRow("tFiltreEquipe", {{"nocourse", course}, {"nomfiltre", name}});
    }

    // Podium places of the race's results, in result order (0: none).
    QList<int> places(const QList<qint32> &results)
    {
        QList<int> out;
        // MIN gives the best place when a result has several podium rows, and COALESCE turns the
        // null of no row into 0. Only noresultat1 is matched.
        for (qint32 r : results)
            out << m_db.scalar("SELECT COALESCE(MIN(placepodium), 0) FROM tPodium WHERE noresultat1 = ?", {r}).toInt();
        return out;
    }

    qint32 compet = 0;
    qint32 epreuve = 0;

private:
    qp::Database &m_db;
    int m_bib = 100;
    int m_ordre = 0;
};

} // namespace podiumtest
