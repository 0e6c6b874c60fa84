// Upgrade steps 2.2 to 3.7: fields of the competition, event and licence
// tables, the record, podium, officials, jury, licence-type, nationality and
// female first-name tables, and licence numbers as text.

#include "core/Runtime.h"
#include "database/Catalogue.h"
#include "database/SchemaChange.h"
#include "database/SchemaReader.h"
#include "database/upgrade/StepHelpers.h"
#include "database/upgrade/UpgradeSteps.h"

#include <QScopeGuard>
#include <utility>

namespace qp::upgrade
{
using schema::IndexDef;
using schema::RelationDef;
using schema::TableDef;

namespace
{

// Adds the tables, fields and relations of steps 2.2 to 3.7 to an existing database and turns its
// licence numbers into text. A new table is first described in a local TableDef, then handed to
// schema::createTable, and only afterwards receives its rows; existing tables are changed through
// the StepHelpers functions. The steps share no state but the database itself, so they depend on
// their order: step 3.6 changes a field of the table that step 3.4 creates. None of the functions
// here tests whether its step has already run.
IndexDef indexSimple(const QString &champ)
{
    // The index takes the name of its field: "sexe" gives an index "sexe" over the field "sexe".
    // The other members keep the defaults of IndexDef.
    return IndexDef{.name = champ, .fields = {champ}};
}

// Functions and sub-domains of the jury, with their print order: key
// "<ordre>_K" and label.
const QList<std::pair<QString, QString>> &fonctionsJury()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The labels are stored as written and form part of the primary key of TJURYQUALIF: a
    // label entered twice in this list would be refused and make step 3.4 fail.
    static const QList<std::pair<QString, QString>> liste = {
        {"10_K", "Directeur de réunion"},
        {"11_K", "Directeur de compétition"},
        {"20_K", "Juge arbitre général"},
        {"21_K", "Juge arbitre Courses"},
        {"22_K", "Juge arbitre chambre d'appel"},
        {"23_K", "Délégué Contrôle anti dopage"},
        {"30_K", "Secrétariat"},
        {"31_K", "Animation"},
        {"32_K", "Service Médical"},
        {"40_K", "Chef Chrono"},
        {"41_K", "Chronometreur"},
        {"42_K", "Chrono electrique"},
        {"43_K", "Jury d 'arrivée"},
        {"44_K", "Starters"},
        {"45_K", "Anémometreur Course"},
        {"50_K", "Juge arbitre Sauts"},
        {"51_K", "Jury Hauteur"},
        {"52_K", "Jury Perche"},
        {"53_K", "Jury Longueur"},
        {"54_K", "Jury Triple saut"},
        {"60_K", "Juge arbitre Lancers"},
        {"61_K", "Jury Poids"},
        {"62_K", "Jury Disque"},
        {"63_K", "Jury Javelot"},
        {"64_K", "Jury Marteau"},
        {"70_K", "Jury Relais"},
        {"75_K", "Jury Marche"},
        {"76_K", "Juges Arbitre adjoint"},
        {"77_K", "Juge Arbitre Hors Stade"},
        {"78_K", "Jury Hors Stade"},
        {"80_K", "Responsable matériel"},
    };
    // Gives out the shared list itself, not a copy; it is const, so callers can only read it.
    return liste;
}

// Same layout as fonctionsJury(). The numbers overlap with that list ("10_K" and "11_K" occur in
// both), which does no harm because the "_K" key is not stored and each list is inserted under its
// own typedonnee.
const QList<std::pair<QString, QString>> &sousDomainesJury()
{
    static const QList<std::pair<QString, QString>> liste = {
        {"1_K", "Chef de jury"},
        {"2_K", "juges"},
        {"3_K", "juges de zone"},
        {"4_K", "Anémométreur"},
        {"5_K", "Commissaire de course"},
        {"6_K", "Assistant anti dopage"},
        {"7_K", "Lecteur de Film"},
        {"8_K", "Installateur Photo arrivée"},
        {"9_K", "Officiel Quorel"},
        {"10_K", "Signaleurs"},
        {"11_K", "Navettes"},
        {"12_K", "Cordes / Couloirs"},
    };
    // The order of the entries here does not matter to the stored rows, since each one carries its
    // own print order.
    return liste;
}

// Relations of the catalogue, by name.
QList<RelationDef> relationsDuCatalogue(std::initializer_list<const char *> noms)
{
    // The relations come out in the order of the names given.
    QList<RelationDef> out;
    // Each name must be one of the catalogue's relations, because the result of the lookup is
    // dereferenced directly.
    for (const char *nom : noms)
        out << *schema::catalogue().relation(QString::fromLatin1(nom));
    return out;
}

// Writes one TJURYQUALIF row per entry, with typeDonnee telling the lists apart: 0 for functions,
// 1 for sub-domains. The table must already exist in the database, as schema::table only supplies
// its catalogue definition. A refused row raises an error, so the remaining entries are not
// inserted. For example {"20_K", "Juge arbitre général"} with type 0 is stored as 0, that label,
// 20 and false.
void ajouterJuryQualif(Database &db, int typeDonnee, const QList<std::pair<QString, QString>> &liste)
{
    // The print order is the key's leading number ("10_K" -> 10).
    for (const auto &[cle, libelle] : liste)
        insererEnregistrement(db, schema::table(QStringLiteral("TJURYQUALIF")),
                              {QStringLiteral("typedonnee"), QStringLiteral("libdonnee"), QStringLiteral("ordreedit"),
                               QStringLiteral("modifiable")},
                              {typeDonnee, libelle, static_cast<int>(val(cle)), Database::toStored(false)});
}

} // namespace

// --- Step 2.2 -----------------------------------------------------------------

void MajStructure_2_2_Competition(Database &db)
{
    // The last argument of texte() decides about the empty text: true accepts it, false refuses
    // it.
    ajouterFin(db, QStringLiteral("tCompetition"), texte(QStringLiteral("multiposte"), 20, true));
}

void MajStructure_2_2_Epreuve(Database &db)
{
    // Each call appends, so the order of the calls is the order of the fields: distance comes
    // before typerecord.
    ajouterFin(db, QStringLiteral("tEpreuve"), entierLong(QStringLiteral("distance")));
    ajouterFin(db, QStringLiteral("tEpreuve"), texte(QStringLiteral("typerecord"), 5, true));
}

// The caller chooses the table; only its name is used, so the same two fields can be added to more
// than one table.
void MajStructure_2_2_Licence(Database &db, const schema::TableDef &table)
{
    ajouterFin(db, table.name, booleen(QStringLiteral("pratiquant")));
    ajouterFin(db, table.name, texte(QStringLiteral("typelicence"), 10, true));
}

// --- Step 3.2 -----------------------------------------------------------------

void MajStructure_3_2_DetectionRecord(Database &db, const schema::TableDef &table)
{
    ajouterFin(db, table.name, booleen(QStringLiteral("detectionrecord")));
}

// Like the detectionrecord step, this works on whichever table the caller passes.
void MajStructure_3_2_Record(Database &db, const schema::TableDef &table)
{
    ajouterFin(db, table.name, texte(QStringLiteral("record"), 3, true));
}

void MajStructure_3_2_TableRecord(Database &db)
{
    TableDef t;
    t.name = QStringLiteral("tRECORD");
    // Built apart because texte() has no argument for `required`. The flag must be set before the
    // field is copied into the list below. The field then demands a value but accepts the empty
    // text.
    FieldDef rattachement = texte(QStringLiteral("rattachement"), 5, true);
    rattachement.required = true;
    t.fields = {compteur(QStringLiteral("norecord")),
                texte(QStringLiteral("codeappel"), 3, false),
                texte(QStringLiteral("categorie"), 3, false),
                texte(QStringLiteral("sexe"), 1, false),
                texte(QStringLiteral("record"), 1, true),
                rattachement,
                texte(QStringLiteral("chrono"), 1, true),
                texte(QStringLiteral("performance"), 12, true),
                entierLong(QStringLiteral("performancen")),
                texte(QStringLiteral("nom"), 20, true),
                texte(QStringLiteral("prenom"), 15, true),
                texte(QStringLiteral("nomclub"), 100, true),
                champ(QStringLiteral("daterecord"), FieldType::Date)};
    // The automatic number is the key, so several records may share the same codeappel, categorie
    // and sexe as far as the primary index is concerned.
    t.indexes = {indexPrimaire(QStringLiteral("norecord"), {QStringLiteral("norecord")}),
                 indexSimple(QStringLiteral("codeappel")), indexSimple(QStringLiteral("categorie")),
                 indexSimple(QStringLiteral("sexe")), indexSimple(QStringLiteral("record"))};
    schema::createTable(db, t);
}

void MajStructure_3_2_RecordAthlete(Database &db)
{
    TableDef t;
    t.name = QStringLiteral("tRECORDATHLETE");
    // The reference performance is held twice, as text and as a Long, in the same way as
    // performance and performancen in tRECORD.
    t.fields = {compteur(QStringLiteral("norecordathlete")),
                entierLong(QStringLiteral("noresultat1")),
                entierLong(QStringLiteral("noresultat2")),
                texte(QStringLiteral("performanceref"), 12, true),
                entierLong(QStringLiteral("performancerefn")),
                texte(QStringLiteral("record"), 2, true),
                texte(QStringLiteral("categorierecord"), 5, true),
                texte(QStringLiteral("nomref"), 20, true),
                texte(QStringLiteral("prenomref"), 15, true),
                texte(QStringLiteral("typerecord"), 5, true),
                booleen(QStringLiteral("statutih")),
                texte(QStringLiteral("librecord"), 60, true)};
    t.indexes = {indexPrimaire(QStringLiteral("norecordathlete"), {QStringLiteral("norecordathlete")})};
    // Its relations into the results and the Ekiden entries, as the catalogue has them.
    schema::createTable(db, t, relationsDuCatalogue({"RecRes1", "RecRes2"}));
}

// --- Step 3.3 -----------------------------------------------------------------

void MajStructure_3_3_Podium(Database &db)
{
    TableDef t;
    t.name = QStringLiteral("tPODIUM");
    t.fields = {compteur(QStringLiteral("nopodium")),           entierLong(QStringLiteral("noresultat1")),
                entierLong(QStringLiteral("noresultat2")),      entierLong(QStringLiteral("noresultat3")),
                texte(QStringLiteral("niveaupodium"), 1, true), texte(QStringLiteral("categoriepodium"), 5, true),
                texte(QStringLiteral("sexepodium"), 1, true),   entierLong(QStringLiteral("placepodium")),
                texte(QStringLiteral("rattachement"), 3, true), booleen(QStringLiteral("statutvalid")),
                texte(QStringLiteral("libpodium"), 60, true)};
    t.indexes = {indexPrimaire(QStringLiteral("nopodium"), {QStringLiteral("nopodium")})};
    // The relations are created together with the table, so the tables they refer to must already
    // be there.
    schema::createTable(db, t, relationsDuCatalogue({"PodRes1", "PodRes2", "PodRes3"}));
}

// --- Step 3.4 -----------------------------------------------------------------

void MajStructure_3_4_DEO(Database &db)
{
    TableDef t;
    t.name = QStringLiteral("TDEO");
    // nolicence starts as a Long here; step 3.6 re-creates it as Text.
    t.fields = {compteur(QStringLiteral("nodeo")), entierLong(QStringLiteral("nolicence")),
                texte(QStringLiteral("libqualif"), 100, true), texte(QStringLiteral("libqualifreduit"), 3, true),
                booleen(QStringLiteral("modifiable"))};
    t.indexes = {indexPrimaire(QStringLiteral("nodeo"), {QStringLiteral("nodeo")})};
    schema::createTable(db, t);
}

void MajStructure_3_4_JuryQualif(Database &db)
{
    TableDef t;
    t.name = QStringLiteral("TJURYQUALIF");
    t.fields = {champ(QStringLiteral("typedonnee"), FieldType::Byte), texte(QStringLiteral("libdonnee"), 100, true),
                entierLong(QStringLiteral("ordreedit")), booleen(QStringLiteral("modifiable"))};
    // The key spans both fields, so a label may occur once among the functions and once again
    // among the sub-domains, but not twice under the same type.
    t.indexes = {
        indexPrimaire(QStringLiteral("tldonnee"), {QStringLiteral("typedonnee"), QStringLiteral("libdonnee")})};
    schema::createTable(db, t);
    // The rows can only follow once the table has been created.
    ajouterJuryQualif(db, 0, fonctionsJury());
    ajouterJuryQualif(db, 1, sousDomainesJury());
}

// --- Step 3.5 -----------------------------------------------------------------

void MajStructure_3_5_TypeLicence(Database &db)
{
    TableDef t;
    t.name = QStringLiteral("tTYPELICENCE");
    t.fields = {texte(QStringLiteral("typelicence"), 10, false), texte(QStringLiteral("libtypelicence"), 100, true),
                champ(QStringLiteral("valtypelicence"), FieldType::Byte)};
    // The key is the Byte value, not the code in typelicence, so this index does not stop two rows
    // from having the same code.
    t.indexes = {indexPrimaire(QStringLiteral("valtypelicence"), {QStringLiteral("valtypelicence")})};
    schema::createTable(db, t);
    // The licensee and athlete tables are the primary side: the links are
    // documented, not enforced.
    for (const RelationDef &r : relationsDuCatalogue({"TypeLicLicence", "TypeLicAthlete"}))
        schema::createRelation(db, r);
    // Shared by the four inserts below; their values must keep this order.
    const QStringList champs = {QStringLiteral("typelicence"), QStringLiteral("libtypelicence"),
                                QStringLiteral("valtypelicence")};
    // This is the table created above as tTYPELICENCE, since SQLite compares table names without
    // regard to case. Value 0 is the licence type that step 3.19 authorises for the competition
    // types.
    insererEnregistrement(db, schema::table(QStringLiteral("tTypeLicence")), champs, {"COMP", "Compétition", 0});
    insererEnregistrement(db, schema::table(QStringLiteral("tTypeLicence")), champs, {"LOIS", "Loisirs", 1});
    insererEnregistrement(db, schema::table(QStringLiteral("tTypeLicence")), champs,
                          {"TP365", "Titre participation 365", 2});
    // As with the three rows before it, a refusal raises an error instead of leaving the row out.
    insererEnregistrement(db, schema::table(QStringLiteral("tTypeLicence")), champs, {"ENCA", "Encadrement", 3});
}

void MajStructure_3_5_Nationalite(Database &db)
{
    TableDef t;
    t.name = QStringLiteral("tNATIONALITE");
    // The nationality code is itself the key, at most 3 characters and never the empty text. The
    // function creates the table without rows.
    t.fields = {texte(QStringLiteral("nationalite"), 3, false), texte(QStringLiteral("libnationalite"), 100, true)};
    t.indexes = {indexPrimaire(QStringLiteral("nationalite"), {QStringLiteral("nationalite")})};
    schema::createTable(db, t);
    // The licensee and athlete tables are the primary side, as for the licence types.
    for (const RelationDef &r : relationsDuCatalogue({"NatLicence", "NatAthlete"}))
        schema::createRelation(db, r);
}

void MajStructure_3_5_Competition(Database &db)
{
    ajouterFin(db, QStringLiteral("tCompetition"), entierLong(QStringLiteral("typelicenceaut")));
}

// --- Step 3.6 -----------------------------------------------------------------

void MajStructure_3_6_NoLicence(Database &db)
{
    // An index over the licence number follows the re-created field.
    for (const QString &table : {QStringLiteral("tQualifiable"), QStringLiteral("tJury"), QStringLiteral("tAthlete")})
        modifierChamp(db, table, QStringLiteral("nolicence"), {FieldType::Text, 10, false});
    // Same change for the table of step 3.4. With no new name given, the field remains nolicence;
    // 10 is its size, and false refuses the empty text.
    modifierChamp(db, QStringLiteral("tDEO"), QStringLiteral("nolicence"), {FieldType::Text, 10, false});
}

// Converts the licence number in the tables that carry it, then in tLicencie, where the primary
// index must be found first. That check reads the actual database rather than the catalogue.
void MajStructure_3_6(Database &db, Interaction *ui)
{
    // ui may be null, in which case the step runs without touching the pointer.
    if (ui)
        ui->setPointer(Pointer::Busy);
    // The pointer comes back whatever happens.
    const auto pointeur = qScopeGuard([ui] {
        // Runs when the function is left, also by an exception, so the error thrown below does not
        // leave the busy pointer behind. ui must therefore stay valid until then.
        if (ui)
            ui->setPointer(Pointer::Default);
    });
    // Four tables are converted here before tLicencie is checked, so they have already been
    // changed when the check throws.
    MajStructure_3_6_NoLicence(db);
    // The licensee table's key is re-made under its own name.
    if (!schema::readTable(db, QStringLiteral("tLicencie")).index(QStringLiteral("PrimaryKey")))
        throw Error(schema::kErrNoSuchTable, QStringLiteral("Élément non trouvé dans cette collection."),
                    QStringLiteral("MajStructure_3_6"));
    // Takes the same type and size as in the other tables, so that licence numbers remain
    // comparable between them.
    modifierChamp(db, QStringLiteral("tLicencie"), QStringLiteral("nolicence"), {FieldType::Text, 10, false});
}

// --- Step 3.7 -----------------------------------------------------------------

void MajStructure_3_7_Course(Database &db)
{
    // The new field goes next to sexe instead of to the end, so sexe must already be in the table.
    ajouterApres(db, QStringLiteral("tCourse"), champ(QStringLiteral("categorieaut"), FieldType::Memo),
                 QStringLiteral("sexe"));
}

void MajStructure_3_7_PrenomF(Database &db)
{
    TableDef t;
    t.name = QStringLiteral("TPRENOMF");
    // The only field is also the key: each first name can be present once, with at most 15
    // characters. No names are inserted here.
    t.fields = {texte(QStringLiteral("prenom"), 15, false)};
    t.indexes = {indexPrimaire(QStringLiteral("prenom"), {QStringLiteral("prenom")})};
    schema::createTable(db, t);
}

} // namespace qp::upgrade
