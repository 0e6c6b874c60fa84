/*
 * Describes the competition exchange file as fixed data and turns database error text into a
 * French reason. One list names the file's tables, a second numbers those with a counter key, and
 * the relations are derived from a parent-to-children map whose names use positions in that second
 * list. Each list is built once, on first call, and handed out by const reference, so callers
 * share one copy that lasts until the program ends.
 */
#include "exchange/FichierCompetitionTables.h"
#include "exchange/FichierCompetition.h"

namespace qp::exchange
{

// The order puts the parent table of every relation in relationsFichier() before its children:
// tFiltreEquipe comes before tResultatEquipe, which comes before tPodium. Keep this when adding a
// table, so that a walk in list order meets a key before the rows that refer to it.
const QStringList &tablesFichierCompetition()
{
    static const QStringList tables = {QStringLiteral("tCompetition"),
                                       QStringLiteral("tJury"),
                                       QStringLiteral("tEpreuveCompetitionInd"),
                                       QStringLiteral("tEpreuveCompetitionEk"),
                                       QStringLiteral("tCategorie"),
                                       QStringLiteral("tClub"),
                                       QStringLiteral("tClubInfo"),
                                       QStringLiteral("tAthlete"),
                                       QStringLiteral("tEquipe"),
                                       QStringLiteral("tCourse"),
                                       QStringLiteral("tQualifCourse"),
                                       QStringLiteral("tEngagement_Individuel"),
                                       QStringLiteral("tEngagementEkiden"),
                                       QStringLiteral("tCompositionRelais"),
                                       QStringLiteral("tResultat"),
                                       QStringLiteral("tFiltreEquipe"),
                                       QStringLiteral("tFiltreIndiv"),
                                       QStringLiteral("tResultatEquipe"),
                                       QStringLiteral("tResultatDetailIndCrDuree"),
                                       QStringLiteral("tRecordAthlete"),
                                       QStringLiteral("tPodium"),
                                       QStringLiteral("tGestionReseau")};
    return tables;
}

// A table's position is its number, so inserting or moving an entry renames the relations of every
// parent table after it; add new tables at the end. Unlike tablesFichierCompetition(), this list
// is not in parent-first order.
const QStringList &tablesCles()
{
    static const QStringList tables = {QStringLiteral("tCompetition"),
                                       QStringLiteral("tEpreuveCompetitionInd"),
                                       QStringLiteral("tEpreuveCompetitionEk"),
                                       QStringLiteral("tCourse"),
                                       QStringLiteral("tAthlete"),
                                       QStringLiteral("tEquipe"),
                                       QStringLiteral("tEngagement_Individuel"),
                                       QStringLiteral("tEngagementEkiden"),
                                       QStringLiteral("tResultat"),
                                       QStringLiteral("tCompositionRelais"),
                                       QStringLiteral("tRecordAthlete"),
                                       QStringLiteral("tPodium"),
                                       QStringLiteral("tResultatEquipe"),
                                       QStringLiteral("tFiltreEquipe"),
                                       QStringLiteral("tFiltreIndiv"),
                                       QStringLiteral("tGestionReseau")};
    return tables;
}

// A child may appear under several parents, each through its own field: tPodium refers to
// tResultat by noresultat1, to tEngagementEkiden by noresultat2 and to tResultatEquipe by
// noresultat3.
const QList<RelationFichier> &relationsFichier()
{
    static const QList<RelationFichier> relations = [] {
        const struct {
            const char *table;
            QList<std::pair<const char *, const char *>> filles;
        } parTable[] = {
            {"tCompetition",
             {{"tEpreuveCompetitionInd", "nocompetition"},
              {"tEpreuveCompetitionEk", "nocompetition"},
              {"tEquipe", "nocompetition"},
              {"tAthlete", "nocompetition"}}},
            {"tEpreuveCompetitionInd",
             {{"tCourse", "noepreuvecompetitionind"},
              {"tEngagement_Individuel", "noepreuvecompetition"},
              {"tGestionReseau", "noepreuvecompetitionind"}}},
            {"tEpreuveCompetitionEk",
             {{"tCourse", "noepreuvecompetitionek"},
              {"tEngagementEkiden", "noepreuvecompetition"},
              {"tGestionReseau", "noepreuvecompetitionek"}}},
            {"tCourse",
             {{"tResultat", "nocourse"},
              {"tResultatEquipe", "nocourse"},
              {"tFiltreIndiv", "nocourse"},
              {"tFiltreEquipe", "nocourse"}}},
            {"tEngagementEkiden",
             {{"tCompositionRelais", "noengagement"}, {"tRecordAthlete", "noresultat2"}, {"tPodium", "noresultat2"}}},
            {"tResultat", {{"tRecordAthlete", "noresultat1"}, {"tPodium", "noresultat1"}}},
            {"tResultatEquipe", {{"tPodium", "noresultat3"}}},
            {"tFiltreEquipe", {{"tResultatEquipe", "nofiltre"}}},
        };
        QList<RelationFichier> r;
        for (const auto &p : parTable) {
            const QString table = QString::fromLatin1(p.table);
            // Every parent in the map must also be in tablesCles(): indexOf gives -1 for an absent
            // name, which would end up in the relation's name.
            const int k = tablesCles().indexOf(table);
            // The child counter restarts for each parent, and the two numbers are joined without a
            // separator. tCourse is number 3, so its children give RL30 to RL33, while
            // tResultatEquipe, number 12, gives RL120. Reordering the children of a parent changes
            // their names too.
            int l = 0;
            for (const auto &[fille, champ] : p.filles)
                r << RelationFichier{QStringLiteral("RL%1%2").arg(k).arg(l++), table, QString::fromLatin1(fille),
                                     QString::fromLatin1(champ)};
        }
        return r;
    }();
    return relations;
}

// Looks for known fragments in the text, ignoring case, and the first match decides. "database or
// disk is full" gives the disk space reason.
QString raisonMoteur(const QString &texteMoteur)
{
    const auto dit = [&texteMoteur](const char *mot) {
        return texteMoteur.contains(QLatin1String(mot), Qt::CaseInsensitive);
    };
    if (dit("full"))
        return QStringLiteral("l'espace disque manque");
    if (dit("malformed") || dit("not a database") || dit("corrupt"))
        return QStringLiteral("il est endommagé");
    if (dit("I/O error"))
        return QStringLiteral("le disque ne répond pas (erreur d'entrée-sortie)");
    if (dit("readonly") || dit("unable to open") || dit("permission"))
        return QStringLiteral("l'accès est refusé");
    // Reached by any text without a known fragment, an empty one included, so the caller always
    // gets a reason to show.
    return QStringLiteral("la base de données a refusé une opération");
}

} // namespace qp::exchange
