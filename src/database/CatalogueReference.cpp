/*
 * Describes the reference tables and the relations as plain values; no database is touched here.
 * createTables turns each TableDef into a table, writing the enforced relations that point to it
 * into the same statement, then adds its non-primary indexes; createSchema afterwards records the
 * relations that are not enforced. Seeding and ensureOwnAdditions find fields by name in these
 * same definitions, so renaming a field also means changing the seed headers and the code that
 * names it.
 */
#include "database/CatalogueTables.h"

// Reference and module tables, and every relation of the catalogue.
namespace qp::schema::detail
{

// Appends one definition after another; the order of the fields is the order of the columns. T
// accepts the empty text unless its third argument is false, so nolicence refuses "" while nom
// takes it.
QList<TableDef> referenceTables()
{
    QList<TableDef> t;

    // Field order of the licensee file, which the licensee import writes by position.
    t << table("tLicencie",
               QList<FieldDef>{T("nolicence", 10, false), T("nom", 50), T("prenom", 50), T("noclub", 6),
                               DT("datenaissance"), T("categorie", 2), T("sexe", 1)} +
                   champsLicence() + champsTypeLicence() +
                   // Our own: the names without accents and case, kept by the
                   // program for the prefix lookups (database/SearchKeys.h).
                   QList<FieldDef>{T("nomrecherche", 100), T("prenomrecherche", 100)},
               {PK("PrimaryKey", {"nolicence"}), IX("nom", {"nom", "prenom"}), IX("noclub", {"noclub"}),
                IX("nomrecherche", {"nomrecherche", "prenomrecherche"}), IX("prenomrecherche", {"prenomrecherche"})});

    // The width of nomclub matters beyond this table: a team takes its club's name, so widening it
    // here calls for the same change to tEquipe.nomequipe, which ensureOwnAdditions then widens in
    // existing files.
    t << table("tClub",
               {T("noclub", 6), T("sigleclub", 10), T("nomclub", 100), T("interregion", 10), T("noligue", 3),
                T("nature", 1), T("noclubmaitre", 6), B("clubactif"), DT("dateradie"), B("clubetranger"),
                T("libimpclubmsl", 43)},
               {PK("PrimaryKey", {"noclub"}), IX("noligue", {"noligue"})});

    // Shares its key with tClub, hence at most one row per club. No relation joins the two, so
    // neither a deletion nor an insertion in one is carried to the other.
    t << table("tClubInfo",
               {T("noclub", 6), T("correspondant", 50), T("adresse1", 35), T("adresse2", 35), T("codepostal", 10),
                T("ville", 30), T("tel", 10), T("fax", 10), T("email", 40), T("nodept", 3)},
               {PK("PrimaryKey", {"noclub"})});

    // Top of a cascade: tDept refers to noligue and tCompetition to nodept, so deleting a league
    // takes its departments and their competitions with it. Code that replaces the leagues has to
    // reckon with that.
    t << table("tLigue", {T("noligue", 3), T("nomligue", 100), T("nointerregion", 3)}, {PK("PrimaryKey", {"noligue"})});

    // The seeding fills tLigue first, because noligue here must name an existing league once
    // foreign keys are checked. The index serves the search for a league's departments, which a
    // cascade also makes.
    t << table("tDept", {T("nodept", 3), T("nomdept", 100), T("noligue", 3)},
               {PK("PrimaryKey", {"nodept"}), IX("noligue", {"noligue"})});

    // The key is the pair: the same category code can stand once for each value of sexe, and a
    // lookup by categorie alone may give several rows.
    t << table("tCategorie",
               {T("categorie", 5), T("sexe", 1), T("nomcategorie", 50), B("categofficiel"), B("vx"), B("mx"),
                L("ordre"), L("agedebut"), L("agefin")},
               {PK("PrimaryKey", {"categorie", "sexe"})});

    // Rows are identified by codeappel; noepreuve is a plain number that no key or index here
    // covers.
    t << table("tEpreuve",
               {L("noepreuve"), T("codeappel", 3), T("nomepreuve", 100), T("nomreduit", 50), T("codefamille", 10),
                L("codecategorie"), T("ordretri", 1), T("formatperf", 20), T("chrono", 1), L("vent"), B("toutecateg"),
                L("nbperfclassante"), D("ajustement"), L("ordreedit"), B("modifiable"), T("listeepreuve", 255),
                L("distance"), T("typerecord", 5)},
               {PK("PrimaryKey", {"codeappel"})});

    // The key is a Long here, whereas tClassementQualif and tClassementEquipe hold notypecompet as
    // text of 5, so a comparison between them crosses types.
    t << table("tTypeCompetition", {L("notypecompet"), T("nomtypecompet", 50), L("typegestion")},
               {PK("PrimaryKey", {"notypecompet"})});

    // Keyed by the byte valtypelicence, not by the text typelicence that licensees and athletes
    // carry. The primary index bears the field's name, which matters to code that finds an index
    // by name.
    t << table("tTypeLicence",
               {T("typelicence", 10, false), T("libtypelicence", 100), Y("valtypelicence"), B("typelicenceobsolete"),
                T("typelicenceremplace", 10, false)},
               {PK("valtypelicence", {"valtypelicence"})});

    // One row per pair of licence type and competition type. Deleting a licence type removes its
    // rows here through the relation ValTypeLic.
    t << table("tAutorisationLicence", {Y("valtypelicence"), Y("typecompetition"), B("autoriser"), B("bloquant")},
               {PK("PrimaryKey", {"valtypelicence", "typecompetition"})});

    {
        // The first three fields form the key. chrono stands outside it, so two rows that differ
        // only in chrono collide.
        QList<FieldDef> f{T("codeappel", 3, false), T("sexe", 1, false), T("categaut", 255), T("chrono", 1, false)};
        // Each level code becomes a Long column of that name: 4 fields plus 24 levels give 28
        // columns. A level added to this list reaches new databases, but ensureOwnAdditions does
        // not add it to existing ones.
        for (const char *level : {"IA", "IB", "N1", "N2", "N3", "N4", "IR1", "IR2", "IR3", "IR4", "R1", "R2",
                                  "R3", "R4", "R5", "R6", "D1", "D2", "D3",  "D4",  "D5",  "D6",  "D7", "D8"})
            f << L(level);
        t << table("tNiveau2010", f, {PK("niveau", {"codeappel", "sexe", "categaut"})});
    }

    // Has an index but no primary key, so rows cannot be addressed by a key of their own.
    t << table("tNiveauPoint", {L("point"), T("niveau", 4, false)}, {IX("niveau", {"niveau"})});

    {
        // T has no argument for a required field, so the flag is set on the definition before it
        // is copied into the list. Null is then refused, while the empty text is still accepted.
        FieldDef rattachement = T("rattachement", 5);
        rattachement.required = true;
        // The counter is the only key: several records may share the same event, category, sex and
        // record value. The four indexes are separate, one field each.
        t << table("tRecord",
                   {AUTO("norecord"), T("codeappel", 3, false), T("categorie", 3, false), T("sexe", 1, false),
                    T("record", 1), rattachement, T("chrono", 1), T("performance", 12), L("performancen"), T("nom", 20),
                    T("prenom", 15), T("nomclub", 100), DT("daterecord")},
                   {PK("norecord", {"norecord"}), IX("codeappel", {"codeappel"}), IX("categorie", {"categorie"}),
                    IX("sexe", {"sexe"}), IX("record", {"record"})});
    }

    t << table(
        "tDEO",
        {AUTO("nodeo"), T("nolicence", 10, false), T("libqualif", 100), T("libqualifreduit", 4), B("modifiable")},
        {PK("nodeo", {"nodeo"})});

    // The relations from licensees and athletes to this table are not enforced, so a row there can
    // hold a code that is not listed here.
    t << table("tNationalite", {T("nationalite", 3, false), T("libnationalite", 100)},
               {PK("nationalite", {"nationalite"})});

    // The name is both the only column and the key, so the table is a plain set: a name is in it
    // or not.
    t << table("tPrenomF", {T("prenom", 15, false)}, {PK("prenom", {"prenom"})});

    // Distinct from the structure version, which setStructureVersion keeps in the property table.
    t << table("tVersion", {L("IDVERSION"), T("DESCRIPTION", 100), D("VALEUR")}, {PK("IDVERSION", {"IDVERSION"})});

    // Holds its own copies of the person, club and competition as text. No relation leads here, so
    // the rows outlive the deletion of the competition or licensee they were taken from.
    t << table("tQualifiable",
               {AUTO("noqualifiable"),
                T("codeappel", 3),
                T("nomcourse", 100),
                T("nolicence", 10, false),
                T("nom", 50),
                T("prenom", 50),
                T("sexe", 1),
                T("categorie", 5),
                T("anneenaissance", 10, false),
                T("nationalite", 3),
                T("noclub", 6),
                T("noligue", 3),
                T("nodept", 3),
                T("nomcompetition", 100),
                T("lieucompetition", 100),
                DT("debutcompetition"),
                T("performance", 12),
                L("performancen"),
                L("place"),
                T("qualif", 5),
                T("criterevalid", 255),
                T("niveaucompet", 20),
                B("epreuveduree"),
                L("duree")},
               {PK("PrimaryKey", {"noqualifiable"}), IX("nolicence", {"nolicence"})});

    // Neither key nor index: identical rows are accepted, and a row can only be found by its
    // values.
    t << table("tClassementQualif",
               {T("notypecompet", 5), T("codeappel", 3), T("categorie", 5), T("sexe", 1), T("niveaucompet", 20),
                T("typecross", 2), L("codecommun"), L("nbathleteqind"), T("perfmin", 12), L("perfminn"), L("nbqeq"),
                L("conditionq"), T("uniteconditionq", 20)},
               {});

    // codeappel is not among the five key fields, so two rows that differ only in it collide.
    // categorieaut refuses the empty text.
    t << table("tClassementEquipe",
               {T("categorie", 5), T("sexe", 1), T("notypecompet", 5), T("niveaucompet", 20), T("typecross", 2),
                T("codeappel", 3), T("classementpt", 1), L("nbathleteind"), L("nbhind"), L("nbfind"), L("nbathleteeq"),
                L("nbetrangeraut"), L("nbmuteaut"), L("codeetranger"), L("codemute"), T("categorieaut", 255, false)},
               {PK("PrimaryKey", {"categorie", "sexe", "notypecompet", "niveaucompet", "typecross"})});

    // The key joins both fields, so one label may occur again under another typedonnee.
    t << table("tJuryQualif", {Y("typedonnee"), T("libdonnee", 100), L("ordreedit"), B("modifiable")},
               {PK("tldonnee", {"typedonnee", "libdonnee"})});

    t << table("tFormatEtiquette",
               {AUTO("noetiquette"), T("nomformat", 50), Y("taillepolice"), T("libformat", 50), Y("tailleetiq")},
               {PK("PrimaryKey", {"noetiquette"})});

    return t;
}

namespace
{
RelationDef rel(const char *name, const char *table, const char *field, const char *foreignTable,
                const char *foreignField, int attributes = kRelationCascade)
{
    return {QString::fromLatin1(name),         QString::fromLatin1(table),        QString::fromLatin1(field),
            QString::fromLatin1(foreignTable), QString::fromLatin1(foreignField), attributes};
}
} // namespace

// Enforced relations chain their deletions: a competition takes its tEpreuveCompetitionInd rows,
// these their tCourse rows, then tResultat and tResultatDetailIndCrDuree. The last four are only
// recorded: many licensees share one typelicence or nationalite, and SQLite needs a unique column
// on the referenced side.
QList<RelationDef> catalogueRelations()
{
    // Some tables have several parents, such as tCourse with one field for each kind of event. A
    // null field satisfies its foreign key, so a row may hang from one parent only; deleting any
    // parent it does name deletes it.
    return {
        // The tree of the competition tables.
        rel("RltCompetition_tEpreuveCompetitionInd", "tCompetition", "nocompetition", "tEpreuveCompetitionInd",
            "nocompetition"),
        rel("RltCompetition_tEpreuveCompetitionEk", "tCompetition", "nocompetition", "tEpreuveCompetitionEk",
            "nocompetition"),
        rel("RltCompetition_tEquipe", "tCompetition", "nocompetition", "tEquipe", "nocompetition"),
        rel("RltCompetition_tAthlete", "tCompetition", "nocompetition", "tAthlete", "nocompetition"),
        rel("RltEpreuveCompetitionInd_tCourse", "tEpreuveCompetitionInd", "noepreuvecompetition", "tCourse",
            "noepreuvecompetitionind"),
        rel("RltEpreuveCompetitionInd_tEngagement_Individuel", "tEpreuveCompetitionInd", "noepreuvecompetition",
            "tEngagement_Individuel", "noepreuvecompetition"),
        rel("RltEpreuveCompetitionEk_tCourse", "tEpreuveCompetitionEk", "noepreuvecompetition", "tCourse",
            "noepreuvecompetitionek"),
        rel("RltEpreuveCompetitionEk_tEngagementEkiden", "tEpreuveCompetitionEk", "noepreuvecompetition",
            "tEngagementEkiden", "noepreuvecompetition"),
        rel("RltCourse_tResultat", "tCourse", "nocourse", "tResultat", "nocourse"),
        rel("RltCourse_tResultatEquipe", "tCourse", "nocourse", "tResultatEquipe", "nocourse"),
        rel("RltEngagementEkiden_tCompositionRelais", "tEngagementEkiden", "noengagement", "tCompositionRelais",
            "noengagement"),
        // Dependent rows that would otherwise be left behind by a deletion.
        rel("RltResultat_tResultatDetailIndCrDuree", "tResultat", "noresultat", "tResultatDetailIndCrDuree",
            "noresultat"),
        rel("RltCourse_tQualifCourse", "tCourse", "nocourse", "tQualifCourse", "nocourse"),
        rel("RltEpreuveCompetitionEk_tQualifCourse", "tEpreuveCompetitionEk", "noepreuvecompetition", "tQualifCourse",
            "noepreuvecompetition"),
        rel("RltCompetition_tJury", "tCompetition", "nocompetition", "tJury", "nocompetition"),
        // Relations the structure upgrade creates.
        rel("FiltreindivNocourse", "tCourse", "nocourse", "tFiltreIndiv", "nocourse"),
        rel("FiltreEqNocourse", "tCourse", "nocourse", "tFiltreEquipe", "nocourse"),
        rel("FiltreResEq", "tFiltreEquipe", "nofiltre", "tResultatEquipe", "nofiltre"),
        rel("RltEpreuveCompetitionInd_tGestionReseau", "tEpreuveCompetitionInd", "noepreuvecompetition",
            "tGestionReseau", "noepreuvecompetitionind"),
        rel("RltEpreuveCompetitionEk_tGestionReseau", "tEpreuveCompetitionEk", "noepreuvecompetition", "tGestionReseau",
            "noepreuvecompetitionek"),
        rel("RltCourse_tGestionReseau", "tCourse", "nocourse", "tGestionReseau", "nocourse"),
        rel("RecRes1", "tResultat", "noresultat", "tRecordAthlete", "noresultat1"),
        rel("RecRes2", "tEngagementEkiden", "noengagement", "tRecordAthlete", "noresultat2"),
        rel("PodRes1", "tResultat", "noresultat", "tPodium", "noresultat1"),
        rel("PodRes2", "tEngagementEkiden", "noengagement", "tPodium", "noresultat2"),
        rel("PodRes3", "tResultatEquipe", "noresultatequipe", "tPodium", "noresultat3"),
        // Reference tables.
        rel("RltLigue_tDept", "tLigue", "noligue", "tDept", "noligue"),
        rel("RltDept_tCompetition", "tDept", "nodept", "tCompetition", "nodept"),
        rel("ValTypeLic", "tTypeLicence", "valtypelicence", "tAutorisationLicence", "valtypelicence"),
        rel("TypeLicLicence", "tLicencie", "typelicence", "tTypeLicence", "typelicence", kRelationNotEnforced),
        rel("TypeLicAthlete", "tAthlete", "typelicence", "tTypeLicence", "typelicence", kRelationNotEnforced),
        rel("NatLicence", "tLicencie", "nationalite", "tNationalite", "nationalite", kRelationNotEnforced),
        rel("NatAthlete", "tAthlete", "nationalite", "tNationalite", "nationalite", kRelationNotEnforced),
    };
}

} // namespace qp::schema::detail
