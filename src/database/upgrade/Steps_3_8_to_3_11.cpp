// Upgrade steps 3.8 to 3.11: saved result filters, the licence-type control
// of competitions, league and department rows, race splitting, the cross
// type and the rebuilt team-ranking criteria.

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

const QStringList &ordreCompetition311()
{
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
                                      "cpteinchallengenat"};
    return ordre;
}

const QStringList &ordreCourse311()
{
    static const QStringList ordre = {"nocourse",
                                      "noepreuvecompetitionind",
                                      "noepreuvecompetitionek",
                                      "coursescinder",
                                      "codeappel",
                                      "categorie",
                                      "sexe",
                                      "categorieaut",
                                      "nomcourse",
                                      "distancecourse",
                                      "controlecateg",
                                      "commentaire",
                                      "heurecourse",
                                      "jourcourse",
                                      "modifiable",
                                      "duree",
                                      "distancedepart",
                                      "distancetour",
                                      "epreuveduree",
                                      "ordretri",
                                      "ordreedit",
                                      "classementpt",
                                      "nbathleteind",
                                      "nbhind",
                                      "nbfind",
                                      "nbathleteeq",
                                      "nbetrangeraut",
                                      "nbmuteaut",
                                      "codeetranger",
                                      "codemute",
                                      "nbqeq",
                                      "detectionrecord",
                                      "typecross"};
    return ordre;
}

const QStringList &ordreClassementQualif311()
{
    static const QStringList ordre = {"notypecompet", "codeappel",  "categorie",      "sexe",    "niveaucompet",
                                      "typecross",    "codecommun", "nbathleteqind",  "perfmin", "perfminn",
                                      "nbqeq",        "conditionq", "uniteconditionq"};
    return ordre;
}

const QStringList &ordreClassementEquipe311()
{
    static const QStringList ordre = {"categorie", "sexe",         "notypecompet", "niveaucompet",
                                      "typecross", "codeappel",    "classementpt", "nbathleteind",
                                      "nbhind",    "nbfind",       "nbathleteeq",  "nbetrangeraut",
                                      "nbmuteaut", "codeetranger", "codemute",     "categorieaut"};
    return ordre;
}

} // namespace

// --- Step 3.8 -----------------------------------------------------------------

qint32 MajStructure_3_8_Competition(Database &db, Error *erreur)
{
    return etape(erreur, [&] {
        ajouterApres(db, QStringLiteral("tCompetition"), booleen(QStringLiteral("compositionautoequipe")),
                     QStringLiteral("methodecompositionequipe"));
    });
}

qint32 MajStructure_3_8_ResultatEquipe(Database &db, Error *erreur)
{
    return etape(erreur, [&] {
        ajouterApres(db, QStringLiteral("tResultatEquipe"), entierLong(QStringLiteral("nofiltre")),
                     QStringLiteral("noequipe"));
    });
}

qint32 MajStructure_3_8_Resultat(Database &db, Error *erreur)
{
    return etape(erreur, [&] {
        ajouterApres(db, QStringLiteral("tResultat"), entierLong(QStringLiteral("noresultatequipe")),
                     QStringLiteral("nocompositionrelais"));
    });
}

qint32 MajStructure_3_8_FiltreIndiv(Database &db, Error *erreur)
{
    return etape(erreur, [&] {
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
        schema::createTable(
            db, t,
            {relation(QStringLiteral("FiltreindivNocourse"), QStringLiteral("tCourse"), QStringLiteral("nocourse"),
                      QStringLiteral("tFiltreIndiv"), QStringLiteral("nocourse"))});
    });
}

qint32 MajStructure_3_8_FiltreEquipe(Database &db, Error *erreur)
{
    return etape(erreur, [&] {
        TableDef t;
        t.name = QStringLiteral("TFILTREEQUIPE");
        t.fields = {
            compteur(QStringLiteral("nofiltre")),           entierLong(QStringLiteral("nocourse")),
            texte(QStringLiteral("nomfiltre"), 255, true),  champ(QStringLiteral("categories"), FieldType::Memo),
            texte(QStringLiteral("sexe"), 1, false),        texte(QStringLiteral("typeparticipant"), 5, true),
            texte(QStringLiteral("commentaire"), 80, true), booleen(QStringLiteral("equipetouteclasse"))};
        t.indexes = {indexPrimaire(QStringLiteral("nofiltre"), {QStringLiteral("nofiltre")})};
        schema::createTable(
            db, t,
            {relation(QStringLiteral("FiltreEqNocourse"), QStringLiteral("tCourse"), QStringLiteral("nocourse"),
                      QStringLiteral("tFiltreEquipe"), QStringLiteral("nocourse"))});
        // Deleting a team filter deletes the team results computed for it.
        schema::createRelation(db, relation(QStringLiteral("FiltreResEq"), QStringLiteral("tFiltreEquipe"),
                                            QStringLiteral("nofiltre"), QStringLiteral("tResultatEquipe"),
                                            QStringLiteral("nofiltre")));
    });
}

// --- Step 3.9 -----------------------------------------------------------------

qint32 MajStructure_3_9_Competition(Database &db, Error *erreur)
{
    return etape(erreur, [&] {
        ajouterApres(db, QStringLiteral("tCompetition"), booleen(QStringLiteral("controlelicenceaut")),
                     QStringLiteral("compositionautoequipe"));
        // Every existing competition controls the licence types of its athletes.
        executer(db, QStringLiteral("UPDATE tCompetition SET controlelicenceaut = -1"));
    });
}

qint32 MajStructure_3_9_HorsFrance(Database &db, Error *erreur)
{
    return etape(erreur, [&] {
        // The old code of the league outside France is a blank followed by "IN".
        majCle(db, QStringLiteral("tLigue"), QStringLiteral("NoLigue"), QStringLiteral(" IN"), QStringLiteral("_HF"),
               {QStringLiteral("NomLigue"), QStringLiteral("NoInterRegion")},
               {QStringLiteral("Hors France"), QStringLiteral("_HF")});
        insererSiPossible(db, QStringLiteral("tDept"),
                          {QStringLiteral("NoDept"), QStringLiteral("NomDept"), QStringLiteral("NoLigue")},
                          {QStringLiteral("000"), QStringLiteral("Hors France"), QStringLiteral("_HF")});
    });
}

// --- Step 3.10 ----------------------------------------------------------------

qint32 MajStructure_3_10_Mayotte(Database &db, Error *erreur)
{
    return etape(erreur, [&] {
        insererSiPossible(db, QStringLiteral("tDept"),
                          {QStringLiteral("NoDept"), QStringLiteral("NomDept"), QStringLiteral("NoLigue")},
                          {QStringLiteral("976"), QStringLiteral("Mayotte"), QStringLiteral("MAY")});
        executer(db, QStringLiteral("UPDATE OR IGNORE tDept SET NomDept = 'Mayotte_Ancien' WHERE NoDept = '983'"));
    });
}

// --- Step 3.11 ----------------------------------------------------------------

qint32 MajStructure_3_11_Competition(Database &db, Error *erreur)
{
    return etape(erreur, [&] {
        ajouterFin(db, QStringLiteral("tCompetition"), booleen(QStringLiteral("cpteinchallengenat")));
        ordonner(db, QStringLiteral("tCompetition"), ordreCompetition311());
    });
}

qint32 MajStructure_3_11_Course(Database &db, Error *erreur)
{
    return etape(erreur, [&] {
        ajouterFin(db, QStringLiteral("tCourse"), entierLong(QStringLiteral("coursescinder")));
        ajouterFin(db, QStringLiteral("tCourse"), texte(QStringLiteral("typecross"), 2, true));
        ordonner(db, QStringLiteral("tCourse"), ordreCourse311());
    });
}

qint32 MajStructure_3_11_ClassementQualif(Database &db, Error *erreur)
{
    return etape(erreur, [&] {
        ajouterFin(db, QStringLiteral("tClassementQualif"), texte(QStringLiteral("typecross"), 2, true));
        ordonner(db, QStringLiteral("tClassementQualif"), ordreClassementQualif311());
    });
}

qint32 MajStructure_3_11_ClassementEquipe(Database &db, Error *erreur)
{
    return etape(erreur, [&] {
        supprimer(db, QStringLiteral("tClassementEquipe"));
        schema::dropIndex(db, QStringLiteral("tClassementEquipe"), QStringLiteral("PrimaryKey"));
        ajouterFin(db, QStringLiteral("tClassementEquipe"), texte(QStringLiteral("typecross"), 2, true));
        ajouterFin(db, QStringLiteral("tClassementEquipe"), texte(QStringLiteral("categorieaut"), 255, false));
        ordonner(db, QStringLiteral("tClassementEquipe"), ordreClassementEquipe311());
        schema::createIndex(
            db, QStringLiteral("tClassementEquipe"),
            indexPrimaire(QStringLiteral("PrimaryKey"),
                          {QStringLiteral("categorie"), QStringLiteral("sexe"), QStringLiteral("notypecompet"),
                           QStringLiteral("niveaucompet"), QStringLiteral("typecross")}));
    });
}

qint32 MajStructure_3_11_Categorie(Database &db, Error *erreur)
{
    return etape(erreur, [&] { supprimer(db, QStringLiteral("tCategorie"), QStringLiteral("Categorie = 'CC'")); });
}

} // namespace qp::upgrade
