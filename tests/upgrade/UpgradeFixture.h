#pragma once

// Test fixtures of the structure upgrade: a database of the oldest structure
// the steps start from (the catalogue without everything a step adds, the
// fields that steps re-type under their former types), an exchange file of
// that structure, and a fake official reference package.

#include "database/Catalogue.h"
#include "database/NewDatabase.h"
#include "database/SchemaChange.h"
#include "database/SchemaReader.h"
#include "database/upgrade/ReferencePackage.h"
#include "platform/Database.h"
#include "testsupport/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryFile>

namespace qp::test::upgrade
{

using namespace qp::upgrade;
using schema::FieldDef;
using schema::FieldType;
using schema::RelationDef;
using schema::SchemaDef;
using schema::TableDef;

// Tables that the steps create.
inline const QStringList kTablesDesEtapes = {"tRecord",      "tRecordAthlete", "tPodium",        "tDEO",
                                             "tJuryQualif",  "tTypeLicence",   "tNationalite",   "tPrenomF",
                                             "tFiltreIndiv", "tFiltreEquipe",  "tGestionReseau", "tAutorisationLicence",
                                             "tNiveau2010",  "tVersion",       "tChronoEtat"};

// Fields that the steps add to the delivered tables.
inline const QMap<QString, QStringList> &champsDesEtapes()
{
    static const QMap<QString, QStringList> m = {
        {"tCompetition",
         {"multiposte", "typelicenceaut", "compositionautoequipe", "controlelicenceaut", "cpteinchallengenat",
          "saisietempsparcours", "memoriserinfoengage", "utilisationreseau", "codefederation", "implibclubmsl",
          "prenomfeminin"}},
        {"tEpreuveCompetitionEk", {"detectionrecord", "ekidenofficiel"}},
        {"tCourse",
         {"coursescinder", "categorieaut", "typecross", "epadaptejeune", "uniteresequipe", "detectionrecord"}},
        {"tAthlete", {"pratiquant", "typelicence", "noclubreel", "nomrecherche", "prenomrecherche"}},
        {"tEngagementEkiden", {"record"}},
        {"tResultat",
         {"noresultatequipe", "record", "noplageresultat", "placeplage", "tpsofficiel", "tpsofficielformate", "tpsreel",
          "tpsreelformate"}},
        {"tResultatEquipe", {"nofiltre"}},
        {"tJury", {"noligue", "datejury", "prenom"}},
        {"tLicencie", {"pratiquant", "typelicence", "nomrecherche", "prenomrecherche"}},
        {"tClub", {"libimpclubmsl"}},
        {"tEpreuve", {"distance", "typerecord"}},
        {"tClassementQualif", {"typecross"}},
        {"tClassementEquipe", {"typecross", "categorieaut"}},
        {"tChrono", {"poste"}},
    };
    return m;
}

inline FieldDef ancienChamp(const QString &nom, FieldType type, int taille = 0, bool zeroLength = true)
{
    FieldDef f = FieldDef::of(nom, type);
    f.size = type == FieldType::Text ? taille : 0;
    f.allowZeroLength = type == FieldType::Text && zeroLength;
    return f;
}

inline void remplacer(TableDef &t, const QString &champ, const FieldDef &ancien)
{
    const std::optional<int> i = t.fieldIndex(champ);
    Q_ASSERT(i);
    t.fields[*i] = ancien;
}

// The oldest structure: the catalogue without the tables, fields, indexes and
// relations that the steps add, with the re-typed fields under their former
// definitions and the fields that step 2.2 drops.
inline SchemaDef structureInitiale()
{
    SchemaDef s = schema::catalogue();
    SchemaDef out;
    for (TableDef t : s.tables) {
        if (kTablesDesEtapes.contains(t.name, Qt::CaseInsensitive))
            continue;
        for (const QString &f : champsDesEtapes().value(t.name))
            t.fields.removeAt(*t.fieldIndex(f));
        for (schema::IndexDef &i : t.indexes) {
            QStringList gardes;
            for (const QString &f : i.fields)
                if (t.hasField(f))
                    gardes << f;
            i.fields = gardes;
        }
        t.indexes.removeIf([](const schema::IndexDef &i) { return i.fields.isEmpty(); });
        const QString n = t.name;
        // The workstation's index comes with its field.
        if (n == "tChrono")
            t.indexes.removeIf([](const schema::IndexDef &i) { return i.name == "poste"; });
        if (n == "tAthlete" || n == "tQualifiable") {
            remplacer(t, "nolicence", ancienChamp("nolicence", FieldType::Long));
            remplacer(t, "anneenaissance", ancienChamp("anneenaissance", FieldType::Integer));
            if (n == "tAthlete") {
                remplacer(t, "nom", ancienChamp("nom", FieldType::Text, 20));
                remplacer(t, "prenom", ancienChamp("prenom", FieldType::Text, 15));
            }
        } else if (n == "tEquipe") {
            remplacer(t, "nomequipe", ancienChamp("nomequipe", FieldType::Text, 30));
        } else if (n == "tJury") {
            remplacer(t, "nolicence", ancienChamp("nolicence", FieldType::Long));
            remplacer(t, "nom", ancienChamp("nomPrenom", FieldType::Text, 50));
            remplacer(t, "qualite", ancienChamp("qualite", FieldType::Text, 3));
        } else if (n == "tLicencie") {
            remplacer(t, "nolicence", ancienChamp("nolicence", FieldType::Long));
            t.fields << ancienChamp("tel", FieldType::Text, 20) << ancienChamp("email", FieldType::Text, 100);
        } else if (n == "tClub") {
            remplacer(t, "nomclub", ancienChamp("nomclub", FieldType::Text, 50));
        } else if (n == "tResultat") {
            remplacer(t, "niveaures", ancienChamp("niveaures", FieldType::Integer));
        } else if (n == "tNiveauPoint") {
            remplacer(t, "niveau", ancienChamp("niveau", FieldType::Integer));
        } else if (n == "tResultatEquipe") {
            remplacer(t, "placecumuln", ancienChamp("placecumuln", FieldType::Long));
        } else if (n == "tEpreuveCompetitionEk" || n == "tEpreuveCompetitionInd") {
            remplacer(t, "commentaire", ancienChamp("commentaire", FieldType::Text, 80));
        }
        out.tables << t;
    }
    for (const RelationDef &r : s.relations)
        if (out.table(r.table) && out.table(r.foreignTable))
            out.relations << r;
    return out;
}

// The structure of this version as the steps leave it: the catalogue
// without the program's own additions (database/OwnAdditions.h), which come
// in when a database is opened.
inline SchemaDef structureDesEtapes()
{
    SchemaDef s = schema::catalogue();
    s.tables.removeIf([](const TableDef &t) { return t.name == "tChronoEtat"; });
    const auto retirer = [](TableDef &t, const QStringList &champs) {
        for (const QString &c : champs) {
            t.fields.removeAt(*t.fieldIndex(c));
            t.indexes.removeIf([&c](const schema::IndexDef &i) { return i.name == c; });
        }
    };
    for (TableDef &t : s.tables) {
        if (t.name == "tChrono")
            retirer(t, {"poste"});
        if (t.name == "tLicencie" || t.name == "tAthlete")
            retirer(t, {"nomrecherche", "prenomrecherche"});
        if (t.name == "tAthlete" || t.name == "tJury") {
            t.field("nom")->size = 20;
            t.field("prenom")->size = 15;
        }
        if (t.name == "tEquipe")
            t.field("nomequipe")->size = 30;
    }
    s.relations.removeIf(
        [](const RelationDef &r) { return r.table == "tChronoEtat" || r.foreignTable == "tChronoEtat"; });
    return s;
}

// Tables of a competition exchange file: the competition tables with the
// categories and the clubs; no reference table of leagues, departments,
// licensees, events, criteria, types or qualifiable athletes.
inline const QStringList kTablesEchange = {"tCompetition",
                                           "tEpreuveCompetitionInd",
                                           "tEpreuveCompetitionEk",
                                           "tCourse",
                                           "tAthlete",
                                           "tEquipe",
                                           "tEngagement_Individuel",
                                           "tEngagementEkiden",
                                           "tCompositionRelais",
                                           "tResultat",
                                           "tResultatEquipe",
                                           "tResultatDetailIndCrDuree",
                                           "tQualifCourse",
                                           "tJury",
                                           "tCategorie",
                                           "tClub",
                                           "tClubInfo"};

inline SchemaDef structureEchangeInitiale()
{
    const SchemaDef s = structureInitiale();
    SchemaDef out;
    for (const TableDef &t : s.tables)
        if (kTablesEchange.contains(t.name, Qt::CaseInsensitive))
            out.tables << t;
    for (const RelationDef &r : s.relations)
        if (out.table(r.table) && out.table(r.foreignTable))
            out.relations << r;
    return out;
}

// Runs the statements of a fixture file of tests/data/upgrade (one per line,
// "--" comments).
inline void executerScript(Database &db, const QString &fichier)
{
    QFile f(dataPath(QStringLiteral("upgrade/") + fichier));
    if (!f.open(QIODevice::ReadOnly))
        throw Error(53, QStringLiteral("Fixture introuvable : %1").arg(f.fileName()));
    Transaction t(db);
    for (const QString &ligne : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString l = ligne.trimmed();
        if (l.isEmpty() || l.startsWith(QLatin1String("--")))
            continue;
        db.exec(l);
    }
    t.commit();
}

// A working database of the oldest structure (no VersionStructure: it reads
// as "1.1"), with the rows of old_rows.sql when `avecDonnees`.
inline void creerBaseInitiale(const QString &chemin, bool avecDonnees = true)
{
    Database db;
    db.open(chemin, true);
    schema::createTables(db, structureInitiale());
    if (avecDonnees)
        executerScript(db, QStringLiteral("old_rows.sql"));
}

// An exchange file of the oldest structure, with the rows of old_exchange_rows.sql.
inline void creerEchangeInitial(const QString &chemin)
{
    Database db;
    db.open(chemin, true);
    schema::createTables(db, structureEchangeInitiale());
    executerScript(db, QStringLiteral("old_exchange_rows.sql"));
}

// The official reference package, faked: each import writes one known row
// into the working database in a transaction of its own (replacing what an
// earlier import of that kind wrote), deletes the extracted file and returns
// the result scripted for its kind.
class FakePackage : public ReferencePackage
{
public:
    explicit FakePackage(Database &working) : m_working(working) {}

    QList<int> imports;                       // files imported, in order
    QList<int> absents;                       // files missing from the package
    QMap<int, IssueImportReferentiel> issues; // how each import ends (default: complete)
    QMap<int, qint32> echecs;                 // imports that fail with that number
    QStringList fichiersExtraits;

    std::optional<QString> ExtraireReferentielOfficiel(FichierReferentiel fichier, Interaction &) override
    {
        if (absents.contains(int(fichier)))
            return std::nullopt;
        QTemporaryFile f(QDir::tempPath() + QStringLiteral("/refoff_XXXXXX.txt"));
        f.setAutoRemove(false);
        if (!f.open())
            return std::nullopt;
        f.write("fake\r\n");
        fichiersExtraits << f.fileName();
        return f.fileName();
    }

    ResultatImportReferentiel ImporterFichierReferentiel(FichierReferentiel fichier, const QString &chemin,
                                                         Interaction &) override
    {
        imports << int(fichier);
        QFile::remove(chemin);
        if (echecs.contains(int(fichier)))
            throw Error(echecs.value(int(fichier)), QStringLiteral("Import en erreur"),
                        QStringLiteral("ImporterFichierReferentiel"));
        const IssueImportReferentiel issue = issues.value(int(fichier), IssueImportReferentiel::Complet);
        if (issue == IssueImportReferentiel::Refuse)
            return {issue, {}, {}};
        Transaction t(m_working);
        switch (fichier) {
        case FichierReferentiel::EpreuveOff:
            m_working.exec("DELETE FROM tEpreuve WHERE codeappel = '990'");
            m_working.exec(
                "INSERT INTO tEpreuve (noepreuve, codeappel, nomepreuve) VALUES (990, '990', 'Épreuve importée')");
            break;
        case FichierReferentiel::TypeLicence:
            m_working.exec("DELETE FROM tTypeLicence WHERE valtypelicence = 7");
            m_working.exec("INSERT INTO tTypeLicence (typelicence, libtypelicence, valtypelicence) VALUES ('FAKE', "
                           "'Importée', 7)");
            break;
        case FichierReferentiel::AutorisationLicence:
            m_working.exec("DELETE FROM tAutorisationLicence WHERE valtypelicence = 7");
            m_working.exec("INSERT INTO tAutorisationLicence (valtypelicence, typecompetition, autoriser, bloquant) "
                           "VALUES (7, 1, -1, 0)");
            break;
        case FichierReferentiel::Niveau2010:
            m_working.exec("DELETE FROM tNiveau2010 WHERE codeappel = '990'");
            m_working.exec(
                "INSERT INTO tNiveau2010 (codeappel, sexe, categaut, chrono, IA) VALUES ('990', 'M', 'SE', 'E', 100)");
            m_working.exec("DELETE FROM tNiveauPoint WHERE niveau = 'IA'");
            m_working.exec("INSERT INTO tNiveauPoint (point, niveau) VALUES (1000, 'IA')");
            break;
        }
        t.commit();
        return {issue, {}, {}};
    }

private:
    Database &m_working;
};

} // namespace qp::test::upgrade
