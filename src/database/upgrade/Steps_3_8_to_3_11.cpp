// Upgrade steps 3.8 to 3.11: saved result filters, the licence-type control
// of competitions, league and department rows, race splitting, the cross
// type and the rebuilt team-ranking criteria.

#include "database/Catalogue.h"
#include "database/SchemaChange.h"
#include "database/upgrade/StepHelpers.h"
#include "database/upgrade/UpgradeSteps.h"

namespace qp::upgrade
{
using schema::IndexDef;
using schema::RelationDef;
using schema::TableDef;

namespace
{

} // namespace

// --- Step 3.8 -----------------------------------------------------------------

void MajStructure_3_8_Competition(Database &db)
{
    // Step 3.9 places controlelicenceaut behind this field, so it has to be added first.
    ajouterApres(db, QStringLiteral("tCompetition"), booleen(QStringLiteral("compositionautoequipe")),
                 QStringLiteral("methodecompositionequipe"));
}

void MajStructure_3_8_ResultatEquipe(Database &db)
{
    // The relation FiltreResEq, made in MajStructure_3_8_FiltreEquipe, points from this field to
    // the team filters, so the field has to be added before that function runs.
    ajouterApres(db, QStringLiteral("tResultatEquipe"), entierLong(QStringLiteral("nofiltre")),
                 QStringLiteral("noequipe"));
}

void MajStructure_3_8_Resultat(Database &db)
{
    // Has the same name as the field that identifies a row of tResultatEquipe; no relation is
    // created for it here.
    ajouterApres(db, QStringLiteral("tResultat"), entierLong(QStringLiteral("noresultatequipe")),
                 QStringLiteral("nocompositionrelais"));
}

// Creates the table of individual filters, each tied to a race. The performance limit is kept
// twice, as the text performance and as the number performancen.
void MajStructure_3_8_FiltreIndiv(Database &db)
{
    TableDef t;
    t.name = QStringLiteral("TFILTREINDIV");
    t.fields = {compteur(QStringLiteral("nofiltre")),
                entierLong(QStringLiteral("nocourse")),
                texte(QStringLiteral("nomfiltre"), 255, true),
                champ(QStringLiteral("categories"), FieldType::Memo),
                texte(QStringLiteral("sexe"), 1, false),
                texte(QStringLiteral("typeparticipant"), 5, true),
                texte(QStringLiteral("performance"), 12, true),
                entierLong(QStringLiteral("performancen")),
                texte(QStringLiteral("unitelimitation"), 20, true)};
    t.indexes = {indexPrimaire(QStringLiteral("nofiltre"), {QStringLiteral("nofiltre")})};
    // The relation is given along with the table because SQLite cannot add a foreign key to an
    // existing table without rebuilding it. It names the parent table and field first, then the
    // child's, so nocourse of a filter refers to a row of tCourse.
    schema::createTable(
        db, t,
        {schema::RelationDef{QStringLiteral("FiltreindivNocourse"), QStringLiteral("tCourse"),
                             QStringLiteral("nocourse"), QStringLiteral("tFiltreIndiv"), QStringLiteral("nocourse")}});
}

// Team filters number themselves independently of the individual ones, so the same nofiltre can
// occur in both tables. The number stored in tResultatEquipe refers to this table alone.
void MajStructure_3_8_FiltreEquipe(Database &db)
{
    TableDef t;
    t.name = QStringLiteral("TFILTREEQUIPE");
    t.fields = {compteur(QStringLiteral("nofiltre")),           entierLong(QStringLiteral("nocourse")),
                texte(QStringLiteral("nomfiltre"), 255, true),  champ(QStringLiteral("categories"), FieldType::Memo),
                texte(QStringLiteral("sexe"), 1, false),        texte(QStringLiteral("typeparticipant"), 5, true),
                texte(QStringLiteral("commentaire"), 80, true), booleen(QStringLiteral("equipetouteclasse"))};
    // The relation FiltreResEq below needs this index: SQLite requires the parent field of a
    // foreign key to be unique.
    t.indexes = {indexPrimaire(QStringLiteral("nofiltre"), {QStringLiteral("nofiltre")})};
    schema::createTable(
        db, t,
        {schema::RelationDef{QStringLiteral("FiltreEqNocourse"), QStringLiteral("tCourse"), QStringLiteral("nocourse"),
                             QStringLiteral("tFiltreEquipe"), QStringLiteral("nocourse")}});
    // Deleting a team filter deletes the team results computed for it.
    schema::createRelation(db, schema::RelationDef{QStringLiteral("FiltreResEq"), QStringLiteral("tFiltreEquipe"),
                                                   QStringLiteral("nofiltre"), QStringLiteral("tResultatEquipe"),
                                                   QStringLiteral("nofiltre")});
}

// --- Step 3.9 -----------------------------------------------------------------

void MajStructure_3_9_Competition(Database &db)
{
    // Goes behind the field added by step 3.8, which must therefore have run. The update below has
    // no condition and writes -1, the stored form of true, to the competitions present at that
    // moment; those created later are not affected by it.
    ajouterApres(db, QStringLiteral("tCompetition"), booleen(QStringLiteral("controlelicenceaut")),
                 QStringLiteral("compositionautoequipe"));
    // Every existing competition controls the licence types of its athletes.
    executer(db, QStringLiteral("UPDATE tCompetition SET controlelicenceaut = -1"));
}

// Gives the league its new key, name and inter-region in one change. It goes through majCle
// because foreign keys are off during the upgrade and SQLite would not pass the new key on to the
// rows that refer to the league.
void MajStructure_3_9_HorsFrance(Database &db)
{
    // The old code of the league outside France is a blank followed by "IN".
    majCle(db, schema::table(QStringLiteral("tLigue")),
           {QStringLiteral("NoLigue"),
            QStringLiteral(" IN"),
            QStringLiteral("_HF"),
            {QStringLiteral("NomLigue"), QStringLiteral("NoInterRegion")},
            {QStringLiteral("Hors France"), QStringLiteral("_HF")}});
    // Comes after the key change because department 000 is attached to the league under its new
    // code, _HF.
    insererSiPossible(db, schema::table(QStringLiteral("tDept")),
                      {QStringLiteral("NoDept"), QStringLiteral("NomDept"), QStringLiteral("NoLigue")},
                      {QStringLiteral("000"), QStringLiteral("Hors France"), QStringLiteral("_HF")});
}

// --- Step 3.10 ----------------------------------------------------------------

void MajStructure_3_10_Mayotte(Database &db)
{
    insererSiPossible(db, schema::table(QStringLiteral("tDept")),
                      {QStringLiteral("NoDept"), QStringLiteral("NomDept"), QStringLiteral("NoLigue")},
                      {QStringLiteral("976"), QStringLiteral("Mayotte"), QStringLiteral("MAY")});
    // Department 983 is renamed and not deleted, so records that still hold that code keep a
    // department, and its name can be told from that of the new 976.
    executer(db, QStringLiteral("UPDATE OR IGNORE tDept SET NomDept = 'Mayotte_Ancien' WHERE NoDept = '983'"));
}

// --- Step 3.11 ----------------------------------------------------------------

void MajStructure_3_11_Competition(Database &db)
{
    ajouterFin(db, QStringLiteral("tCompetition"), booleen(QStringLiteral("cpteinchallengenat")));
    // The field has to be added first, since the order is requested by its name.
    ordonner(db, QStringLiteral("tCompetition"),
             ordreDuCatalogue(QStringLiteral("tCompetition"), QStringLiteral("cpteinchallengenat")));
}

void MajStructure_3_11_Course(Database &db)
{
    // Both fields are appended before the single ordering below, which places them together.
    ajouterFin(db, QStringLiteral("tCourse"), entierLong(QStringLiteral("coursescinder")));
    ajouterFin(db, QStringLiteral("tCourse"), texte(QStringLiteral("typecross"), 2, true));
    ordonner(db, QStringLiteral("tCourse"), ordreDuCatalogue(QStringLiteral("tCourse"), QStringLiteral("typecross")));
}

void MajStructure_3_11_ClassementQualif(Database &db)
{
    // Two characters, as in tCourse and tClassementEquipe, so the same cross type fits in all
    // three tables.
    ajouterFin(db, QStringLiteral("tClassementQualif"), texte(QStringLiteral("typecross"), 2, true));
    ordonner(db, QStringLiteral("tClassementQualif"),
             ordreDuCatalogue(QStringLiteral("tClassementQualif"), QStringLiteral("uniteconditionq")));
}

void MajStructure_3_11_ClassementEquipe(Database &db)
{
    // Without a filter this empties the table. The old criteria have no typecross, which becomes
    // part of the key below, so the table is left empty for new ones to be loaded.
    supprimer(db, schema::table(QStringLiteral("tClassementEquipe")));
    // The old primary key goes before the fields change, and its name is then free for the new
    // index.
    schema::dropIndex(db, QStringLiteral("tClassementEquipe"), QStringLiteral("PrimaryKey"));
    ajouterFin(db, QStringLiteral("tClassementEquipe"), texte(QStringLiteral("typecross"), 2, true));
    ajouterFin(db, QStringLiteral("tClassementEquipe"), texte(QStringLiteral("categorieaut"), 255, false));
    ordonner(db, QStringLiteral("tClassementEquipe"),
             ordreDuCatalogue(QStringLiteral("tClassementEquipe"), QStringLiteral("categorieaut")));
    // With typecross in the key, two criteria with the same category, sex, competition type and
    // level can stand side by side if their cross types differ. categorieaut is not part of the
    // key. The index comes last because it needs the new field.
    schema::createIndex(
        db, QStringLiteral("tClassementEquipe"),
        indexPrimaire(QStringLiteral("PrimaryKey"),
                      {QStringLiteral("categorie"), QStringLiteral("sexe"), QStringLiteral("notypecompet"),
                       QStringLiteral("niveaucompet"), QStringLiteral("typecross")}));
}

void MajStructure_3_11_Categorie(Database &db)
{
    // Removes the rows whose category is exactly CC, whatever their sex.
    supprimer(db, schema::table(QStringLiteral("tCategorie")),
              Filtre{QStringLiteral("categorie"), Filtre::Test::Egal, QStringLiteral("CC")});
}

} // namespace qp::upgrade
