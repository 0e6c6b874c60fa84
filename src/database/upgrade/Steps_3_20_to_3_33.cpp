// Upgrade steps 3.20 to 3.33: the performance-level grid and the official
// reference files, new competition, race, athlete, club and result fields,
// complete field orders, competition types, categories, league and
// department rows, the file-version table and the Ekiden "official" flag.

#include "core/ErrorHandler.h"
#include "database/Catalogue.h"
#include "database/SchemaChange.h"
#include "database/SchemaReader.h"
#include "database/upgrade/ClubLabels.h"
#include "database/upgrade/StepHelpers.h"
#include "database/upgrade/UpgradeSteps.h"

namespace qp::upgrade
{
using schema::IndexDef;
using schema::TableDef;

namespace
{

// Loads one member file of the official reference package into the working
// database: a missing package or member stops the upgrade, so does the
// user's refusal of a partly rejected file.
void importerReferentiel(UpgradeContext &ctx, FichierReferentiel fichier)
{
    // No value and an empty path are treated alike: either one raises message 10723 before the
    // import is called, so ImporterFichierReferentiel gets a non-empty path.
    const std::optional<QString> chemin = ctx.package.ExtraireReferentielOfficiel(fichier, ctx.ui);
    if (!chemin || chemin->isEmpty())
        throw messageError(10723, QStringLiteral("MiseAJourStructureBdd"));
    ResultatImportReferentiel r;
    try {
        r = ctx.package.ImporterFichierReferentiel(fichier, *chemin, ctx.ui);
    } catch (const ErreurImportReferentiel &) {
        // Passed on unchanged so that the message it may carry survives. This handler has to stand
        // before the one for Error, which would otherwise wrap the exception a second time.
        throw;
    } catch (const Error &e) {
        // Wrapping gives each import failure the type that MiseAJourStructureBdd looks for with
        // its dynamic_cast. That is how the user hears of it even when the upgrade is not
        // interactive; a plain Error is reported in interactive mode only.
        throw ErreurImportReferentiel(e);
    }
    // The user's own refusal leaves as a plain message error, not as an ErreurImportReferentiel,
    // so the driver shows no separate import message for it.
    if (r.issue == IssueImportReferentiel::Refuse)
        throw messageError(894, QStringLiteral("MiseAJourStructureBdd"));
    // A file the import refused stops the upgrade as a refusal does; the
    // user is told which file and why before the upgrade's own report.
    if (r.issue == IssueImportReferentiel::FichierRefuse)
        throw ErreurImportReferentiel(messageError(894, QStringLiteral("MiseAJourStructureBdd")), r.message);
}

// Loads the member file of `type` when the upgraded database holds `table`.
void importerSiPresente(UpgradeContext &ctx, const QString &table, FichierReferentiel fichier)
{
    // The test looks at the database being upgraded, but the load is not handed ctx.db: it goes to
    // the working database, which may be another file.
    if (schema::tableExists(ctx.db, table))
        importerReferentiel(ctx, fichier);
}

// The official events, the licence types and their authorisations, each when
// its table is in the upgraded database.
void importerEpreuvesEtLicences(UpgradeContext &ctx)
{
    // The three tables are tested one by one, so a missing table skips its own file and no other.
    // A load that throws ends the sequence, and the files after it are not tried.
    importerSiPresente(ctx, QStringLiteral("tEpreuve"), FichierReferentiel::EpreuveOff);
    importerSiPresente(ctx, QStringLiteral("tTypeLicence"), FichierReferentiel::TypeLicence);
    importerSiPresente(ctx, QStringLiteral("tAutorisationLicence"), FichierReferentiel::AutorisationLicence);
}

// Shared by step 3.21, which creates the grid, and step 3.23, which drops its indexes and builds
// this one again. Keeping the definition in one place gives the grid the same key after both
// steps.
IndexDef indexNiveau()
{
    return indexPrimaire(QStringLiteral("niveau"),
                         {QStringLiteral("codeappel"), QStringLiteral("sexe"), QStringLiteral("categaut")});
}

// Written out: it holds ekidenofficiel, which step 3.33 moves to the Ekiden
// events, so the catalogue's order is not this one.
const QStringList &ordreCompetition323()
{
    // The list has to name the fields added just before it is applied: codefederation comes from
    // step 3.22 and implibclubmsl from step 3.23, so they close the list. PRENOMFEMININ is absent
    // because step 3.33 adds it later. A field added to tCompetition by an earlier step would need
    // a place here too.
    static const QStringList ordre = {"nocompetition",
                                      "notypecompet",
                                      "nodept",
                                      "nomcompetition",
                                      "titrecompetition",
                                      "organisateur",
                                      "debutcompetition",
                                      "nbjour",
                                      "lieucompetition",
                                      "niveaucompet",
                                      "categorievx",
                                      "categoriemx",
                                      "affectdossardauto",
                                      "uniteallure",
                                      "gestioneiresequipe",
                                      "methodecompositionequipe",
                                      "compositionautoequipe",
                                      "multicourse",
                                      "calculcategnoff",
                                      "controlelicenceaut",
                                      "blocageaffectdossauto",
                                      "formatperf",
                                      "dossardunique",
                                      "clubmaitre",
                                      "multiposte",
                                      "typelicenceaut",
                                      "cpteinchallengenat",
                                      "ekidenofficiel",
                                      "saisietempsparcours",
                                      "memoriserinfoengage",
                                      "utilisationreseau",
                                      "codefederation",
                                      "implibclubmsl"};
    return ordre;
}

// Adds the category V5 for one sex, ages 80 to 120, with Vx set and Mx clear. The sex is part of
// the row, so the caller runs this once for each value.
void insererCategorieV5(Database &db, const QString &sexe)
{
    insererSiPossible(db, schema::table(QStringLiteral("tCategorie")),
                      {"Categorie", "Sexe", "CategOfficiel", "Vx", "Mx", "Ordre", "AgeDebut", "AgeFin"},
                      {QStringLiteral("V5"), sexe, Database::toStored(true), Database::toStored(true),
                       Database::toStored(false), 25, 80, 120});
}

} // namespace

// --- Step 3.20 ----------------------------------------------------------------

void MajStructure_3_20(UpgradeContext &ctx)
{
    Database &db = ctx.db;
    // OR IGNORE makes SQLite skip a row whose change would break a uniqueness rule instead of
    // failing the statement. The new name is short-lived in a longer upgrade: step 3.29 deletes
    // the types above 3, this one included.
    if (schema::tableExists(db, QStringLiteral("tTypeCompetition")))
        executer(db, QStringLiteral("UPDATE OR IGNORE tTypeCompetition SET NomTypeCompet = 'Trail - Course nature' "
                                    "WHERE NoTypeCompet = 5"));
    // If a load throws, the exception reaches executerMiseAJour, which rolls the open transaction
    // back, so the new type name does not stay behind without the reference data.
    importerEpreuvesEtLicences(ctx);
}

// --- Step 3.21 ----------------------------------------------------------------

void MajStructure_3_21_Niveau2010(Database &db)
{
    // The grid holds four descriptive fields followed by one whole-number column for each of the
    // 24 level codes, 28 fields in all. CATEGAUT takes 50 characters here and is widened to 255 by
    // step 3.23.
    TableDef t;
    t.name = QStringLiteral("tNIVEAU2010");
    t.fields = {texte(QStringLiteral("CODEAPPEL"), 3, false), texte(QStringLiteral("SEXE"), 1, false),
                texte(QStringLiteral("CATEGAUT"), 50, false), texte(QStringLiteral("CHRONO"), 1, false)};
    for (const char *niveau : {"IA", "IB", "N1", "N2", "N3", "N4", "IR1", "IR2", "IR3", "IR4", "R1", "R2",
                               "R3", "R4", "R5", "R6", "D1", "D2", "D3",  "D4",  "D5",  "D6",  "D7", "D8"})
        t.fields << entierLong(QString::fromLatin1(niveau));
    t.indexes = {indexNiveau()};
    schema::createTable(db, t);
}

void MajStructure_3_21(UpgradeContext &ctx)
{
    Database &db = ctx.db;
    // The grid has to exist before the load at the end of this step, which is skipped when its
    // table is missing. It is created as tNIVEAU2010 and looked up as tNiveau2010, names that
    // SQLite treats as the same table.
    MajStructure_3_21_Niveau2010(db);
    // Level codes become text; the index over each field follows it.
    if (schema::tableExists(db, QStringLiteral("tResultat")))
        modifierChamp(db, QStringLiteral("tResultat"), QStringLiteral("NIVEAURES"), {FieldType::Text, 4, false});
    // Four characters are enough for the level codes used as grid columns, the longest of which,
    // such as IR4, have three.
    if (schema::tableExists(db, QStringLiteral("tNiveauPoint")))
        modifierChamp(db, QStringLiteral("tNiveauPoint"), QStringLiteral("NIVEAU"), {FieldType::Text, 4, false});
    importerSiPresente(ctx, QStringLiteral("tNiveau2010"), FichierReferentiel::Niveau2010);
}

// --- Step 3.22 ----------------------------------------------------------------

void MajStructure_3_22(Database &db)
{
    // The field is only appended here. Its lasting place, just before implibclubmsl, is set by
    // ordreCompetition323 in step 3.23.
    ajouterFin(db, QStringLiteral("tCompetition"), texte(QStringLiteral("CODEFEDERATION"), 10, false));
}

// --- Step 3.23 ----------------------------------------------------------------

void MajStructure_3_23_Niveau2010(Database &db)
{
    // Drops the indexes one at a time and reads the table again after each drop, so the name taken
    // is that of an index still there. With the single index niveau, the first pass drops it and
    // the second finds an empty list and stops. The loop relies on dropIndex either removing the
    // index or throwing.
    for (;;) {
        const TableDef t = schema::readTable(db, QStringLiteral("tNiveau2010"));
        if (t.indexes.isEmpty())
            break;
        schema::dropIndex(db, QStringLiteral("tNiveau2010"), t.indexes.first().name);
    }
    // categaut is part of the niveau index, which is why the indexes are gone before the field
    // changes and the key is built again after it.
    modifierChamp(db, QStringLiteral("tNiveau2010"), QStringLiteral("categaut"), {FieldType::Text, 255, true});
    // Only the niveau index is restored; another index that the loop dropped does not come back.
    schema::createIndex(db, QStringLiteral("tNiveau2010"), indexNiveau());
}

void MajStructure_3_23(UpgradeContext &ctx)
{
    Database &db = ctx.db;
    if (schema::tableExists(db, QStringLiteral("tNiveau2010"))) {
        MajStructure_3_23_Niveau2010(db);
        // The file is loaded after the change so that its categories go into the 255-character
        // field. The table test above already covers this call, so importerSiPresente is not
        // needed.
        importerReferentiel(ctx, FichierReferentiel::Niveau2010);
    }
    // Only appended here; step 3.25 puts the fields of tCourse in order with this one included.
    ajouterFin(db, QStringLiteral("tCourse"), booleen(QStringLiteral("EPADAPTEJEUNE")));
    ajouterFin(db, QStringLiteral("tCompetition"), booleen(QStringLiteral("IMPLIBCLUBMSL")));
    // Runs after IMPLIBCLUBMSL is added, because the list names that field.
    ordonner(db, QStringLiteral("tCompetition"), ordreCompetition323());
    ajouterFin(db, QStringLiteral("tAthlete"), texte(QStringLiteral("NOCLUBREEL"), 6, false));
    ordonner(db, QStringLiteral("tAthlete"),
             ordreDuCatalogue(QStringLiteral("tAthlete"), QStringLiteral("noclubreel")));
    if (schema::tableExists(db, QStringLiteral("tClub"))) {
        // The field must be there before the print labels are computed at the end of this step,
        // since the working database may be the very one being upgraded.
        ajouterFin(db, QStringLiteral("tClub"), texte(QStringLiteral("LIBIMPCLUBMSL"), 43, true));
        ordonner(db, QStringLiteral("tClub"),
                 ordreDuCatalogue(QStringLiteral("tClub"), QStringLiteral("libimpclubmsl")));
    }
    // The labels of the working database; a failure there is reported and
    // does not stop the step.
    try {
        // The injected service wins when there is one. The test is needed because calling an empty
        // std::function throws std::bad_function_call, which the handler for Error below would not
        // catch.
        if (ctx.services.majLibelleClubMaitre)
            ctx.services.majLibelleClubMaitre(ctx.working);
        else
            MajLibelleClubMaitre(ctx.working);
    } catch (const Error &e) {
        // ctx.ui is the driver's deferred interaction, so this report is kept back and shown once
        // the file is shared again. If the upgrade fails later, the driver forgets it.
        TraiteErreur(ctx.ui, e);
    }
}

// --- Steps 3.24 to 3.28 -------------------------------------------------------

void MajStructure_3_24(Database &db)
{
    // Adds no field. Step 3.29 orders this table again once the four time fields have joined it.
    ordonner(db, QStringLiteral("tResultat"),
             ordreDuCatalogue(QStringLiteral("tResultat"), QStringLiteral("placeplage")));
}

void MajStructure_3_25(Database &db)
{
    ordonner(db, QStringLiteral("tCourse"),
             ordreDuCatalogue(QStringLiteral("tCourse"), QStringLiteral("epadaptejeune")));
    // The league changes its key from POL to P-F. It goes through majCle because the driver keeps
    // foreign keys off during the upgrade, so SQLite would not carry a new key to the rows that
    // refer to it. Step 3.27 attaches department 987 to P-F and therefore has to come later.
    if (schema::tableExists(db, QStringLiteral("tLigue")))
        majCle(db, schema::table(QStringLiteral("tLigue")),
               {QStringLiteral("NoLigue"), QStringLiteral("POL"), QStringLiteral("P-F")});
}

void MajStructure_3_26(Database &db)
{
    if (schema::tableExists(db, QStringLiteral("tDEO")))
        modifierChamp(db, QStringLiteral("tDEO"), QStringLiteral("libqualifreduit"), {FieldType::Text, 4, true});
    modifierChamp(db, QStringLiteral("tJury"), QStringLiteral("qualite"), {FieldType::Text, 4, true});
}

void MajStructure_3_27(Database &db)
{
    if (schema::tableExists(db, QStringLiteral("tDept")))
        insererSiPossible(db, schema::table(QStringLiteral("tDept")),
                          {QStringLiteral("NoDept"), QStringLiteral("NomDept"), QStringLiteral("NoLigue")},
                          {QStringLiteral("987"), QStringLiteral("Polynésie"), QStringLiteral("P-F")});
    // The department row comes before this early return, so it is added even when there are no
    // team filters to change.
    if (!schema::tableExists(db, QStringLiteral("tFiltreEquipe")))
        return;
    ajouterFin(db, QStringLiteral("tFiltreEquipe"), champ(QStringLiteral("TYPELICENCES"), FieldType::Memo));
    // The new order does more than place the new field: step 3.8 created the table with
    // typeparticipant before commentaire, and here commentaire comes first.
    ordonner(db, QStringLiteral("tFiltreEquipe"),
             {"nofiltre", "nocourse", "nomfiltre", "categories", "sexe", "commentaire", "typeparticipant",
              "equipetouteclasse", "typelicences"});
}

void MajStructure_3_28(Database &db)
{
    if (!schema::tableExists(db, QStringLiteral("tResultatEquipe")))
        return;
    // The type changes before the fields are ordered. The order below keeps nofiltre right behind
    // noequipe, where step 3.8 inserted it.
    modifierChamp(db, QStringLiteral("tResultatEquipe"), QStringLiteral("PLACECUMULN"), {FieldType::Double, 0, false});
    ordonner(db, QStringLiteral("tResultatEquipe"),
             {"noresultatequipe", "nocourse", "noequipe", "nofiltre", "nomequipe", "indiceequipe", "liguedept", "place",
              "detailc", "detailnc", "performancecumul", "performancecumuln", "placecumul", "placecumuln", "lastplace",
              "lastperfn", "qualif"});
}

// --- Step 3.29 ----------------------------------------------------------------

void MajStructure_3_29(Database &db)
{
    if (schema::tableExists(db, QStringLiteral("tResultat"))) {
        // Two times are added, each as a whole number and as a text of up to 12 characters. One
        // ordering after the four additions places them all.
        ajouterFin(db, QStringLiteral("tResultat"), entierLong(QStringLiteral("TPSOFFICIEL")));
        ajouterFin(db, QStringLiteral("tResultat"), texte(QStringLiteral("TPSOFFICIELFORMATE"), 12, true));
        ajouterFin(db, QStringLiteral("tResultat"), entierLong(QStringLiteral("TPSREEL")));
        ajouterFin(db, QStringLiteral("tResultat"), texte(QStringLiteral("TPSREELFORMATE"), 12, true));
        ordonner(db, QStringLiteral("tResultat"),
                 ordreDuCatalogue(QStringLiteral("tResultat"), QStringLiteral("tpsreelformate")));
    }
    // Competitions and criteria move to type 3 before the types above 3 go.
    executer(db, QStringLiteral("UPDATE OR IGNORE tCompetition SET NoTypeCompet = 3 WHERE NoTypeCompet > 3"));
    // The competition type is a text in the criteria tables.
    if (schema::tableExists(db, QStringLiteral("tClassementQualif")))
        executer(db, QStringLiteral("UPDATE OR IGNORE tClassementQualif SET NoTypeCompet = '3' "
                                    "WHERE NoTypeCompet > '3'"));
    // These values are texts and compare character by character: '4' and '5' sort after '3', which
    // holds for one-digit codes. The type is part of this table's primary key since step 3.11, so
    // OR IGNORE matters: if a '3' row and a '5' row agree on the other key fields, the '5' row is
    // left as it is.
    if (schema::tableExists(db, QStringLiteral("tClassementEquipe")))
        executer(db, QStringLiteral("UPDATE OR IGNORE tClassementEquipe SET NoTypeCompet = '3' "
                                    "WHERE NoTypeCompet > '3'"));
    if (schema::tableExists(db, QStringLiteral("tTypeCompetition"))) {
        executer(db, QStringLiteral("UPDATE OR IGNORE tTypeCompetition SET NomTypeCompet = 'Hors Stade' "
                                    "WHERE NoTypeCompet = 3"));
        // The test is strictly greater, so type 3, just renamed, stays while 4, 5 and higher go.
        supprimer(db, schema::table(QStringLiteral("tTypeCompetition")),
                  Filtre{QStringLiteral("notypecompet"), Filtre::Test::Superieur, 3});
    }
}

// --- Step 3.30 ----------------------------------------------------------------

void MajStructure_3_30(UpgradeContext &ctx)
{
    Database &db = ctx.db;
    if (schema::tableExists(db, QStringLiteral("tCategorie"))) {
        // V4 has to end at 79 because V5 starts at 80; otherwise an 80-year-old would fit both.
        // The update filters on the category alone and so covers its rows for both sexes.
        executer(db, QStringLiteral("UPDATE OR IGNORE tCategorie SET AgeFin = 79 WHERE Categorie = 'V4'"));
        insererCategorieV5(db, QStringLiteral("M"));
        insererCategorieV5(db, QStringLiteral("F"));
    }
    if (schema::tableExists(db, QStringLiteral("tCourse"))) {
        ajouterFin(db, QStringLiteral("tCourse"), texte(QStringLiteral("UNITERESEQUIPE"), 5, true));
        ordonner(db, QStringLiteral("tCourse"),
                 ordreDuCatalogue(QStringLiteral("tCourse"), QStringLiteral("uniteresequipe")));
    }
    // These files were already loaded by earlier steps. An upgrade that passes through all of them
    // loads the events and licences a second time here, and the level grid a third time after
    // steps 3.21 and 3.23.
    importerEpreuvesEtLicences(ctx);
    importerSiPresente(ctx, QStringLiteral("tNiveau2010"), FichierReferentiel::Niveau2010);
}

// --- Steps 3.31 and 3.32 ------------------------------------------------------

void MajStructure_3_31(Database &db)
{
    // The filter is on the category alone, so the EA rows of either sex get the new starting age.
    if (schema::tableExists(db, QStringLiteral("tCategorie")))
        executer(db, QStringLiteral("UPDATE OR IGNORE tCategorie SET AgeDebut = 7 WHERE Categorie = 'EA'"));
}

void MajStructure_3_32_Version(Database &db)
{
    TableDef t;
    t.name = QStringLiteral("TVERSION");
    t.fields = {entierLong(QStringLiteral("IDVERSION")), texte(QStringLiteral("DESCRIPTION"), 100, true),
                champ(QStringLiteral("VALEUR"), FieldType::Double)};
    t.indexes = {indexPrimaire(QStringLiteral("IDVERSION"), {QStringLiteral("IDVERSION")})};
    schema::createTable(db, t);
}

void MajStructure_3_32(Database &db)
{
    // An existing table is left untouched, so the version values it already holds are not put back
    // to -1.
    if (schema::tableExists(db, QStringLiteral("tVersion")))
        return;
    MajStructure_3_32_Version(db);
    const QStringList champs = {QStringLiteral("IDVERSION"), QStringLiteral("DESCRIPTION"), QStringLiteral("VALEUR")};
    // IDVERSION is a plain whole number and not a counter, so the rows give it themselves: 1 for
    // the league file and 2 for the department file. Both values start at -1.
    insererSiPossible(db, schema::table(QStringLiteral("TVERSION")), champs,
                      {1, QStringLiteral("N° version fichier ligue"), -1});
    insererSiPossible(db, schema::table(QStringLiteral("TVERSION")), champs,
                      {2, QStringLiteral("N° version fichier departement"), -1});
}

// --- Step 3.33 ----------------------------------------------------------------

void MajStructure_3_33(Database &db)
{
    modifierChamp(db, QStringLiteral("TEPREUVECOMPETITIONEK"), QStringLiteral("COMMENTAIRE"),
                  {FieldType::Text, 150, true});
    modifierChamp(db, QStringLiteral("TEPREUVECOMPETITIONIND"), QStringLiteral("COMMENTAIRE"),
                  {FieldType::Text, 150, true});
    // The new field must exist before the update below can fill it from the competitions. That
    // update accepts any non-zero value as set and writes -1: a competition marked 1 or -1 gives
    // -1 to its Ekiden events.
    ajouterFin(db, QStringLiteral("TEPREUVECOMPETITIONEK"), booleen(QStringLiteral("EKIDENOFFICIEL")));
    // The flag moves from the competition to its Ekiden events.
    db.exec(QStringLiteral("UPDATE TEPREUVECOMPETITIONEK SET ekidenofficiel = -1 WHERE NOCOMPETITION IN "
                           "(SELECT NOCOMPETITION FROM TCOMPETITION WHERE ekidenofficiel <> 0)"));
    // Must follow the update, whose subquery reads this field. With the field already gone, SQLite
    // would not report an error: it would take the name ekidenofficiel from the outer table, the
    // event's own new field, and the flags would be lost.
    schema::dropField(db, QStringLiteral("TCOMPETITION"), QStringLiteral("ekidenofficiel"));
    // Team names that hold a department code, then a league code, get its name.
    if (schema::tableExists(db, QStringLiteral("TDEPT")))
        db.exec(QStringLiteral(
            "UPDATE TRESULTATEQUIPE SET NOMEQUIPE = (SELECT TDEPT.NOMDEPT FROM TDEPT "
            "WHERE TDEPT.NODEPT = TRESULTATEQUIPE.NOMEQUIPE COLLATE NOCASE) "
            "WHERE EXISTS (SELECT 1 FROM TDEPT WHERE TDEPT.NODEPT = TRESULTATEQUIPE.NOMEQUIPE COLLATE NOCASE)"));
    // Works as the department pass above, which runs first: a team named "987" becomes "Polynésie"
    // there, and one named "_hf" becomes "Hors France" here, since NOCASE ignores the case of
    // ASCII letters. The EXISTS test is essential in both: without it, a name that matches no code
    // would be set to NULL by the empty subquery.
    if (schema::tableExists(db, QStringLiteral("TLIGUE")))
        db.exec(QStringLiteral(
            "UPDATE TRESULTATEQUIPE SET NOMEQUIPE = (SELECT TLIGUE.NOMLIGUE FROM TLIGUE "
            "WHERE TLIGUE.NOLIGUE = TRESULTATEQUIPE.NOMEQUIPE COLLATE NOCASE) "
            "WHERE EXISTS (SELECT 1 FROM TLIGUE WHERE TLIGUE.NOLIGUE = TRESULTATEQUIPE.NOMEQUIPE COLLATE NOCASE)"));
    // No ordering follows, so the field stays where ajouterFin puts it.
    ajouterFin(db, QStringLiteral("tCompetition"), booleen(QStringLiteral("PRENOMFEMININ")));
}

} // namespace qp::upgrade
