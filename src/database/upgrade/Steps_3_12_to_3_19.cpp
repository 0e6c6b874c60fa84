// Upgrade steps 3.12 to 3.19: wider club names, jury members' own fields,
// competition flags, birth years as text, category rows, multi-station
// ranges and licence-type authorisations.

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

// Applies steps 3.12 to 3.19 as schema changes mixed with data statements. Categories and the new
// competition type go through insererSiPossible, so a row already present is left as it is, while
// the authorisations use insererEnregistrement, where a refused row fails the step. Later steps
// build on earlier ones: 3.18 extends the tGestionReseau table that 3.17 creates, and 3.19 reads
// the competition types to which 3.17 may have added one. Some steps test for a table first and
// leave out the work on it when it is absent.
const QStringList kChampsCategorie = {"Categorie", "Sexe",  "NomCategorie", "CategOfficiel", "Vx",
                                      "Mx",        "Ordre", "AgeDebut",     "AgeFin"};

// One official category row (label Null). A category the table already holds
// is left out.
void ajouterCategorie(Database &db, const QString &categorie, const QString &sexe, bool vx, bool mx, int ordre,
                      int ageDebut, int ageFin)
{
    // The values match kChampsCategorie position by position, so both must be changed together.
    // F85, for example, is stored as "F85", "F", Null, true, false, true, 40, 85, 89; the first
    // true is CategOfficiel, which is set for each row added here.
    insererSiPossible(db, schema::table(QStringLiteral("tCategorie")), kChampsCategorie,
                      {categorie, sexe, QVariant(), Database::toStored(true), Database::toStored(vx),
                       Database::toStored(mx), ordre, ageDebut, ageFin});
}

} // namespace

// --- Step 3.12 ----------------------------------------------------------------

void MajStructure_3_12(Database &db)
{
    // Only size and zero-length flag are given besides the type, so the field keeps its name and
    // its values.
    modifierChamp(db, QStringLiteral("tClub"), QStringLiteral("NOMCLUB"), {FieldType::Text, 100, true});
}

// --- Step 3.13 ----------------------------------------------------------------

void MajStructure_3_13(Database &db)
{
    ajouterFin(db, QStringLiteral("tCompetition"), booleen(QStringLiteral("ekidenofficiel")));
    ajouterFin(db, QStringLiteral("tCompetition"), booleen(QStringLiteral("saisietempsparcours")));
}

// Renames nomPrenom to NOM and adds prenom as a separate field. Nothing here divides the old
// content: it stays in NOM, and no first name is moved to prenom.
void MajStructure_3_13_Jury(Database &db)
{
    // The former combined name becomes the surname.
    modifierChamp(db, QStringLiteral("tJury"), QStringLiteral("nomPrenom"),
                  {FieldType::Text, 20, true, QStringLiteral("NOM")});
    ajouterFin(db, QStringLiteral("tJury"), texte(QStringLiteral("noligue"), 3, false));
    ajouterFin(db, QStringLiteral("tJury"), champ(QStringLiteral("datejury"), FieldType::Date));
    ajouterFin(db, QStringLiteral("tJury"), texte(QStringLiteral("prenom"), 15, true));
    // Comes last because the list has to name every field, including the renamed one and the three
    // just added. It moves noligue behind noclub and prenom behind nom, while datejury stays at
    // the end.
    ordonner(db, QStringLiteral("tJury"),
             {"nojury", "nocompetition", "nolicence", "noclub", "noligue", "nom", "prenom", "fonction", "sousdomaine",
              "qualite", "ordreeditfonction", "ordreeditsousdomaine", "datejury"});
}

// --- Step 3.14 ----------------------------------------------------------------

void MajStructure_3_14(Database &db)
{
    ajouterFin(db, QStringLiteral("tCompetition"), booleen(QStringLiteral("memoriserinfoengage")));
}

// --- Step 3.15 ----------------------------------------------------------------

void MajStructure_3_15(Database &db)
{
    // Existing birth years are kept through the change of type; the empty text is refused.
    modifierChamp(db, QStringLiteral("tAthlete"), QStringLiteral("anneenaissance"), {FieldType::Text, 10, false});
    // tQualifiable may be absent, and then only tAthlete is converted.
    if (schema::tableExists(db, QStringLiteral("tQualifiable")))
        modifierChamp(db, QStringLiteral("tQualifiable"), QStringLiteral("anneenaissance"),
                      {FieldType::Text, 10, false});
}

// --- Step 3.16 ----------------------------------------------------------------

void MajStructure_3_16(Database &db)
{
    // Ends the official 80 categories at 84 to make room for the 85 rows: age 85 then falls in F85
    // and no longer in F80. Rows whose CategOfficiel is 0 keep their range, and OR IGNORE skips a
    // row that a key refuses.
    executer(db, QStringLiteral("UPDATE OR IGNORE tCategorie SET AgeFin = 84 "
                                "WHERE (Categorie = 'F80' OR Categorie = 'M80') AND CategOfficiel <> 0"));
    // The two flags are Vx, then Mx; the numbers are the order, the first age and the last age.
    ajouterCategorie(db, QStringLiteral("F85"), QStringLiteral("F"), false, true, 40, 85, 89);
    // The oldest category runs to 120, so no further row is needed above it.
    ajouterCategorie(db, QStringLiteral("F90"), QStringLiteral("F"), false, true, 41, 90, 120);
    // When the table already holds M35, that row stays untouched, including its order and ages.
    ajouterCategorie(db, QStringLiteral("M35"), QStringLiteral("M"), false, true, 49, 35, 39);
    ajouterCategorie(db, QStringLiteral("M85"), QStringLiteral("M"), false, true, 59, 85, 89);
    ajouterCategorie(db, QStringLiteral("M90"), QStringLiteral("M"), false, true, 60, 90, 120);
}

// --- Step 3.17 ----------------------------------------------------------------

void MajStructure_3_17(Database &db)
{
    // Unlike the rows of step 3.16, this one sets Vx and not Mx.
    ajouterCategorie(db, QStringLiteral("V4"), QStringLiteral("F"), true, false, 24, 70, 120);
    // Together with the row above, this splits the women's range at 70: age 69 is in V3, age 70 in
    // V4. The men's V3 is not touched.
    executer(db, QStringLiteral("UPDATE OR IGNORE tCategorie SET AgeFin = 69 WHERE Categorie = 'V3' AND Sexe = 'F'"));
    // Without this table the new type is skipped, but the rest of the step still runs.
    if (schema::tableExists(db, QStringLiteral("tTypeCompetition")))
        insererSiPossible(
            db, schema::table(QStringLiteral("tTypeCompetition")),
            {QStringLiteral("NoTypeCompet"), QStringLiteral("NomTypeCompet"), QStringLiteral("TypeGestion")},
            {5, QStringLiteral("Trail"), 1});
    ajouterFin(db, QStringLiteral("tCompetition"), booleen(QStringLiteral("utilisationreseau")));

    TableDef t;
    t.name = QStringLiteral("tGESTIONRESEAU");
    // plageinf and plagesup are the bounds of a range. Three Long fields can link it to an
    // individual event, an Ekiden event or a race; step 3.18 tells race ranges by nocourse being
    // set.
    t.fields = {compteur(QStringLiteral("nogestionreseau")),
                entierLong(QStringLiteral("noepreuvecompetitionind")),
                entierLong(QStringLiteral("noepreuvecompetitionek")),
                entierLong(QStringLiteral("nocourse")),
                texte(QStringLiteral("poste"), 255, true),
                entierLong(QStringLiteral("plageinf")),
                entierLong(QStringLiteral("plagesup"))};
    t.indexes = {indexPrimaire(QStringLiteral("nogestionreseau"), {QStringLiteral("nogestionreseau")})};
    // The three related tables must exist beforehand. Each RelationDef names the table and field
    // referred to first, then the field of tGestionReseau that holds the value.
    schema::createTable(
        db, t,
        {schema::RelationDef{QStringLiteral("RltEpreuveCompetitionInd_tGestionReseau"),
                             QStringLiteral("tEpreuveCompetitionIND"), QStringLiteral("noepreuvecompetition"),
                             QStringLiteral("tGestionReseau"), QStringLiteral("noepreuvecompetitionind")},
         schema::RelationDef{QStringLiteral("RltEpreuveCompetitionEk_tGestionReseau"),
                             QStringLiteral("tEpreuveCompetitionEK"), QStringLiteral("noepreuvecompetition"),
                             QStringLiteral("tGestionReseau"), QStringLiteral("noepreuvecompetitionek")},
         schema::RelationDef{QStringLiteral("RltCourse_tGestionReseau"), QStringLiteral("tCourse"),
                             QStringLiteral("nocourse"), QStringLiteral("tGestionReseau"),
                             QStringLiteral("nocourse")}});
}

// --- Step 3.18 ----------------------------------------------------------------

void MajStructure_3_18(Database &db)
{
    // Needs the table from step 3.17. The deletion further down takes the rows whose nocourse
    // holds a value, whatever that value is, so the filter carries none.
    ajouterFin(db, QStringLiteral("tGestionReseau"), champ(QStringLiteral("noplageresultat"), FieldType::Integer));
    ajouterFin(db, QStringLiteral("tGestionReseau"), booleen(QStringLiteral("plageresultatcloture")));
    // Race ranges are dropped; event ranges stay.
    supprimer(db, schema::table(QStringLiteral("tGestionReseau")),
              Filtre{QStringLiteral("nocourse"), Filtre::Test::Renseigne});
    // Same name and type as the field added to tGestionReseau, so a result can carry the number of
    // its range.
    ajouterFin(db, QStringLiteral("tResultat"), champ(QStringLiteral("noplageresultat"), FieldType::Integer));
    ajouterFin(db, QStringLiteral("tResultat"), entierLong(QStringLiteral("placeplage")));
}

// --- Step 3.19 ----------------------------------------------------------------

void MajStructure_3_19_TypeLicence(Database &db)
{
    ajouterFin(db, QStringLiteral("tTypeLicence"), booleen(QStringLiteral("typelicenceobsolete")));
    // Has the type and size of typelicence, so it can hold any code of that field; the empty text
    // is refused.
    ajouterFin(db, QStringLiteral("tTypeLicence"), texte(QStringLiteral("typelicenceremplace"), 10, false));
    ordonner(db, QStringLiteral("tTypeLicence"),
             {"typelicence", "libtypelicence", "valtypelicence", "typelicenceobsolete", "typelicenceremplace"});
}

void MajStructure_3_19(Database &db)
{
    // Without licence types the step ends here without an error, and tAUTORISATIONLICENCE is not
    // created either.
    if (!schema::tableExists(db, QStringLiteral("tTypeLicence")))
        return;
    MajStructure_3_19_TypeLicence(db);

    TableDef t;
    t.name = QStringLiteral("tAUTORISATIONLICENCE");
    t.fields = {champ(QStringLiteral("valtypelicence"), FieldType::Byte),
                champ(QStringLiteral("typecompetition"), FieldType::Byte), booleen(QStringLiteral("autoriser")),
                booleen(QStringLiteral("bloquant"))};
    // The key is the pair, so a licence type has at most one row per competition type.
    t.indexes = {indexPrimaire(QStringLiteral("PrimaryKey"),
                               {QStringLiteral("valtypelicence"), QStringLiteral("typecompetition")})};
    // Only valtypelicence is tied to another table here; typecompetition gets no relation.
    schema::createTable(db, t,
                        {schema::RelationDef{QStringLiteral("ValTypeLic"), QStringLiteral("tTypeLicence"),
                                             QStringLiteral("valtypelicence"), QStringLiteral("tAutorisationLicence"),
                                             QStringLiteral("valtypelicence")}});

    // Licence type 0 is allowed, without blocking, in every competition type.
    const QList<QVariantMap> types =
        db.rows(QStringLiteral("SELECT NoTypeCompet FROM tTypeCompetition ORDER BY NoTypeCompet"));
    // Competition types 1, 2 and 5 would give the rows (0, 1), (0, 2) and (0, 5), and an empty
    // list gives none. The other licence types receive no row. The lookup name is in lower case
    // although the query writes NoTypeCompet; QVariantMap keys are case-sensitive, so it has to
    // match the spelling that db.rows returns.
    for (const QVariantMap &type : types)
        insererEnregistrement(
            db, schema::table(QStringLiteral("tAutorisationLicence")),
            {QStringLiteral("valtypelicence"), QStringLiteral("typecompetition"), QStringLiteral("autoriser"),
             QStringLiteral("bloquant")},
            {0, type.value(QStringLiteral("notypecompet")), Database::toStored(true), Database::toStored(false)});
}

} // namespace qp::upgrade
