#include "exchange/FichierCompetition.h"
#include "exchange/FichierCompetitionTables.h"

#include "database/Catalogue.h"
#include "database/NewDatabase.h"
#include "database/Properties.h"
#include "database/SchemaSql.h"
#include "database/maintenance/PresenceMarker.h"
#include "exchange/Leftovers.h"
#include "platform/DetailedError.h"
#include "platform/FileReplace.h"
#include "platform/PrivateFolder.h"
#include "platform/TextFile.h"
#include "rules/LignesClassees.h"

#include <QDir>

namespace qp::exchange
{

namespace
{

const QString kSourceExport = QStringLiteral("ExporterFichierCompetition");

// The rows of each table that belong to the competition, as a condition
// over the working database attached as `travail`; every "?" is the
// competition's number.
QString conditionExport(const QString &table)
{
    const QString ind =
        QStringLiteral("SELECT noepreuvecompetition FROM travail.tEpreuveCompetitionInd WHERE nocompetition = ?");
    const QString ek =
        QStringLiteral("SELECT noepreuvecompetition FROM travail.tEpreuveCompetitionEk WHERE nocompetition = ?");
    const QString coursesInd =
        QStringLiteral("SELECT nocourse FROM travail.tCourse WHERE noepreuvecompetitionind IN (%1)").arg(ind);
    const QString courses = QStringLiteral("SELECT nocourse FROM travail.tCourse WHERE noepreuvecompetitionind IN "
                                           "(%1) OR noepreuvecompetitionek IN (%2)")
                                .arg(ind, ek);
    // A result row nobody typed (no runner, no time) is no result: the
    // other installation would count and print it.
    const QString saisie = rules::conditionLigneSaisie(QString());
    const QString resultatsInd =
        QStringLiteral("SELECT noresultat FROM travail.tResultat WHERE nocourse IN (%1) AND %2")
            .arg(coursesInd, saisie);
    const QString engagementsEk =
        QStringLiteral("SELECT noengagement FROM travail.tEngagementEkiden WHERE noepreuvecompetition IN (%1)").arg(ek);
    const QString athletes = QStringLiteral("SELECT noclub FROM travail.tAthlete WHERE nocompetition = ?");
    const QString t = table.toLower();
    if (t == u"tcompetition" || t == u"tjury" || t == u"tepreuvecompetitionind" || t == u"tepreuvecompetitionek" ||
        t == u"tathlete" || t == u"tequipe")
        return QStringLiteral("nocompetition = ?");
    if (t == u"tcategorie")
        return {};
    if (t == u"tclub" || t == u"tclubinfo")
        return QStringLiteral("noclub IN (%1)").arg(athletes);
    if (t == u"tcourse")
        return QStringLiteral("noepreuvecompetitionind IN (%1) OR noepreuvecompetitionek IN (%2)").arg(ind, ek);
    if (t == u"tqualifcourse")
        return QStringLiteral("nocourse IN (%1) OR noepreuvecompetition IN (%2)").arg(coursesInd, ek);
    if (t == u"tengagement_individuel")
        return QStringLiteral("noepreuvecompetition IN (%1)").arg(ind);
    if (t == u"tengagementekiden")
        return QStringLiteral("noepreuvecompetition IN (%1)").arg(ek);
    if (t == u"tcompositionrelais")
        return QStringLiteral("noengagement IN (%1)").arg(engagementsEk);
    if (t == u"tresultat")
        return QStringLiteral("nocourse IN (%1) AND %2").arg(courses, saisie);
    if (t == u"tresultatequipe")
        return QStringLiteral("nocourse IN (%1)").arg(courses);
    if (t == u"tfiltreequipe" || t == u"tfiltreindiv")
        return QStringLiteral("nocourse IN (%1)").arg(coursesInd);
    if (t == u"tresultatdetailindcrduree")
        return QStringLiteral("noresultat IN (SELECT noresultat FROM travail.tResultat WHERE nocourse IN (%1) AND %2)")
            .arg(courses, saisie);
    if (t == u"trecordathlete")
        return QStringLiteral("noresultat1 IN (%1) OR noresultat2 IN (%2)").arg(resultatsInd, engagementsEk);
    if (t == u"tpodium")
        return QStringLiteral("noresultat1 IN (%1) OR noresultat2 IN (%2) OR noresultat3 IN (SELECT "
                              "noresultatequipe FROM travail.tResultatEquipe WHERE nocourse IN (%3))")
            .arg(resultatsInd, engagementsEk, coursesInd);
    if (t == u"tgestionreseau")
        return QStringLiteral("nocourse IN (%1) OR noepreuvecompetitionind IN (%2) OR noepreuvecompetitionek IN (%3)")
            .arg(courses, ind, ek);
    throw Error(kDatabaseErrorNumber, QStringLiteral("Table inconnue du fichier de compétition : %1").arg(table),
                kSourceExport);
}

// The file's structure: the catalogue's tables with their fields, one
// primary key on each keyed table, and the relations between the
// competition's tables, without cascade.
schema::SchemaDef structureFichier()
{
    schema::SchemaDef s;
    for (const QString &nom : tablesFichierCompetition()) {
        schema::TableDef t = schema::table(nom);
        t.indexes.clear();
        const int j = tablesCles().indexOf(nom);
        for (schema::FieldDef &f : t.fields)
            f.autoIncrement = false;
        if (j >= 0) {
            schema::IndexDef pk;
            pk.name = QStringLiteral("PK%1").arg(j);
            pk.fields = {t.fields.first().name};
            pk.primary = true;
            t.indexes << pk;
        }
        s.tables << t;
    }
    for (const RelationFichier &r : relationsFichier()) {
        schema::RelationDef d;
        d.name = r.nom;
        d.table = r.table;
        d.field = schema::table(r.table).fields.first().name;
        d.foreignTable = r.tableFille;
        d.foreignField = r.champFille;
        d.attributes = 0;
        s.relations << d;
    }
    return s;
}

} // namespace

void ExporterFichierCompetition(Database &db, Interaction &ui, const QString &fichier, qint32 noCompetition)
{
    BusyProgress attente(ui, 100);
    ui.setProgress(0);
    ui.processEvents();
    // The file is made in a folder of the program's own (a killed export
    // leaves nothing beside the user's file, and its folder goes at the next
    // start), then copied into the user's place whole, keeping the mode the
    // user gave the file there.
    const PrivateFolder dossier(QDir::tempPath(), kPrefixeExportCompetition);
    if (!dossier.isValid())
        throw Error(kFileAccessNumber,
                    QStringLiteral("Le fichier %1 ne peut pas être écrit : le dossier temporaire %2 ne peut pas "
                                   "recevoir sa copie de travail.")
                        .arg(QDir::toNativeSeparators(fichier), QDir::toNativeSeparators(QDir::tempPath())),
                    kSourceExport);
    const QString temporaire = dossier.filePath(QStringLiteral("competition.kzbt"));
    try {
        {
            Database sortie;
            sortie.open(temporaire, true);
            schema::createTables(sortie, structureFichier());
            // The rows are the working database's as they stand, links included;
            // the file's relations are not checked while they are written.
            sortie.query(QStringLiteral("PRAGMA foreign_keys = OFF"));
            sortie.query(QStringLiteral("ATTACH DATABASE ? AS travail"), {db.path()});
            Transaction t(sortie);
            const QStringList &tables = tablesFichierCompetition();
            // The copies take the bar to 88, by steps of 80/22 rounded.
            double avance = 0;
            for (int i = 0; i < tables.size(); ++i) {
                const schema::TableDef &def = schema::table(tables[i]);
                const QString colonnes = schema::sql::quoteIds(def.fieldNames());
                const QString condition = conditionExport(def.name);
                QString sql = QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM travail.%1")
                                  .arg(schema::nomSql(def), colonnes);
                if (!condition.isEmpty())
                    sql += QStringLiteral(" WHERE ") + condition;
                sortie.exec(sql, QVariantList(sql.count(QLatin1Char('?')), noCompetition));
                avance = qRound(avance + 80.0 / 22);
                ui.setProgress(int(avance));
            }
            schema::setStructureVersion(sortie, QString::fromLatin1(schema::kStructureVersion));
            t.commit();
            sortie.query(QStringLiteral("DETACH DATABASE travail"));
            sortie.close();
        }
        ui.setProgress(90);
        {
            // The user may name a database another workstation works in:
            // it is not replaced under it.
            maintenance::PresenceMarker enPlace;
            enPlace.acquireExclusive(fichier);
            remplacerParCopie(temporaire, fichier);
        }
        ui.setProgress(100);
    } catch (const Error &e) {
        // The engine's failures are told in French.
        if (!e.fromDatabase() || e.number() == kDatabaseBusyNumber)
            throw;
        throw DetailedError(Error(kFileAccessNumber,
                                  QStringLiteral("Le fichier %1 ne peut pas être écrit : %2.")
                                      .arg(QDir::toNativeSeparators(fichier), raisonMoteur(e.databaseText())),
                                  e.source()),
                            e.databaseText());
    }
}

} // namespace qp::exchange
