/*
 * Lists the definitions of the competition tables, which catalogue() puts ahead of the reference
 * tables. Rows hang together by numbers: a table's counter, such as nocompetition, reappears as a
 * Long column in the tables below it, from competition to event, race, entry and result. The links
 * themselves are not declared here; the catalogue takes them from catalogueRelations(). The sizes
 * written here are the limits valueFits() applies, so changing one changes which values are
 * accepted.
 */
#include "database/CatalogueTables.h"

// Tables that hold the competitions and everything entered for them.
// Where the size of a text is not imposed, names get 100 characters, free
// texts 255, performances in their mask 12 and codes the width of their code.
namespace qp::schema::detail
{

namespace
{
// Takes the field by value and returns the changed copy, so it can wrap a builder in the middle of
// a list. The default is not measured against the field: keep it within the size by hand, as "001"
// is for the 3 characters of nodept.
FieldDef withDefault(FieldDef f, const QVariant &value)
{
    f.defaultValue = value;
    return f;
}
} // namespace

// Each call builds the whole list anew. Code that needs a definition should ask catalogue(), whose
// single copy is shared and outlives the call.
QList<TableDef> competitionTables()
{
    QList<TableDef> t;

    // The default of nodept is a text, so its leading zeros survive; as a number, "001" would
    // become 1. The default mask of formatperf takes 10 of its 20 characters, and a performance
    // written with it, such as 01h23'45'', takes 10 of the 12 that the performance columns allow.
    t << table("tCompetition",
               {AUTO("nocompetition"),
                L("notypecompet"),
                withDefault(T("nodept", 3), QStringLiteral("001")),
                T("nomcompetition", 100),
                T("titrecompetition", 255),
                T("organisateur", 100),
                DT("debutcompetition"),
                withDefault(L("nbjour"), 1),
                T("lieucompetition", 100),
                T("niveaucompet", 20),
                B("categorievx"),
                B("categoriemx"),
                B("affectdossardauto"),
                T("uniteallure", 20),
                B("gestioneiresequipe"),
                L("methodecompositionequipe"),
                B("compositionautoequipe"),
                B("multicourse"),
                B("calculcategnoff"),
                B("controlelicenceaut"),
                B("blocageaffectdossauto"),
                withDefault(T("formatperf", 20), QStringLiteral("xxhxx'xx''")),
                B("dossardunique"),
                B("clubmaitre"),
                T("multiposte", 20),
                L("typelicenceaut"),
                B("cpteinchallengenat"),
                B("saisietempsparcours"),
                B("memoriserinfoengage"),
                B("utilisationreseau"),
                T("codefederation", 10, false),
                B("implibclubmsl"),
                B("prenomfeminin")},
               {PK("PrimaryKey", {"nocompetition"}), IX("nodept", {"nodept"})});

    t << table("tEpreuveCompetitionInd",
               {AUTO("noepreuvecompetition"), L("nocompetition"), T("nomepreuve", 100), T("commentaire", 150)},
               {PK("PrimaryKey", {"noepreuvecompetition"}), IX("nocompetition", {"nocompetition"})});

    // This table and tEpreuveCompetitionInd name their counter alike but count separately, so
    // number 7 may exist in both. A noepreuvecompetition value means something only together with
    // the table it belongs to.
    t << table("tEpreuveCompetitionEk",
               {AUTO("noepreuvecompetition"), L("nocompetition"), T("nomepreuve", 100), T("commentaire", 150),
                T("codeappel", 3), B("detectionrecord"), B("ekidenofficiel")},
               {PK("PrimaryKey", {"noepreuvecompetition"}), IX("nocompetition", {"nocompetition"})});

    // A race has one column for each of the two event tables, because their numbers can coincide
    // and a single column could not tell them apart. Both are indexed, so the races of an event
    // are found quickly from either side. categorie holds one code of at most 5 characters, while
    // categorieaut is a memo without a size limit. Distances are Long, hence whole numbers.
    t << table("tCourse",
               {AUTO("nocourse"),
                L("noepreuvecompetitionind"),
                L("noepreuvecompetitionek"),
                L("coursescinder"),
                T("codeappel", 3),
                T("categorie", 5),
                T("sexe", 1),
                M("categorieaut", false),
                T("nomcourse", 100),
                L("distancecourse"),
                B("controlecateg"),
                T("commentaire", 80),
                DT("heurecourse"),
                L("jourcourse"),
                B("modifiable"),
                L("duree"),
                L("distancedepart"),
                L("distancetour"),
                B("epreuveduree"),
                T("ordretri", 1),
                L("ordreedit"),
                T("classementpt", 1),
                L("nbathleteind"),
                L("nbhind"),
                L("nbfind"),
                L("nbathleteeq"),
                L("nbetrangeraut"),
                L("nbmuteaut"),
                L("codeetranger"),
                L("codemute"),
                L("nbqeq"),
                B("detectionrecord"),
                T("typecross", 2),
                B("epadaptejeune"),
                T("uniteresequipe", 5)},
               {PK("PrimaryKey", {"nocourse"}), IX("noepreuvecompetitionind", {"noepreuvecompetitionind"}),
                IX("noepreuvecompetitionek", {"noepreuvecompetitionek"})});

    // The first part is spelled out as a QList because a bare braced list cannot be an operand of
    // +. The order of the parts is the order of the columns: 11 + 16 + 2 + 2 + 1 + 2, 34 in all.
    // The key is noathlete, not nolicence, and each row carries its nocompetition. The index on
    // nomrecherche and prenomrecherche serves a search that starts with the name; one on the first
    // name alone cannot use it, hence the second index.
    t << table("tAthlete",
               QList<FieldDef>{AUTO("noathlete"), L("nocompetition"), T("nolicence", 10, false), T("noclub", 6),
                               T("nodept", 3), T("noligue", 3), T("categorie", 5), T("sexe", 1), T("nom", 50),
                               T("prenom", 50), T("anneenaissance", 10, false)} +
                   champsLicence() + QList<FieldDef>{T("tel", 20), T("email", 100)} + champsTypeLicence() +
                   QList<FieldDef>{T("noclubreel", 6, false)} +
                   // Our own: the names without accents and case, kept by the
                   // program for the prefix lookups (database/SearchKeys.h).
                   QList<FieldDef>{T("nomrecherche", 100), T("prenomrecherche", 100)},
               {PK("PrimaryKey", {"noathlete"}), IX("nocompetition", {"nocompetition"}), IX("nolicence", {"nolicence"}),
                IX("nomrecherche", {"nomrecherche", "prenomrecherche"}), IX("prenomrecherche", {"prenomrecherche"})});

    // nomequipe and indiceequipe have the same type and size in tResultatEquipe, so a value that
    // fits here fits there. Change both together.
    t << table("tEquipe",
               {AUTO("noequipe"), L("nocompetition"), T("nodept", 3), T("noligue", 3), T("noclub", 6),
                T("nomequipe", 100), L("indiceequipe"), T("typeparticipant", 5), B("classementeq"), T("categorie", 5),
                T("sexe", 1)},
               {PK("PrimaryKey", {"noequipe"}), IX("nocompetition", {"nocompetition"})});

    // A performance is held twice, as a text of up to 12 characters and as a Long whose name ends
    // in n. Texts compare character by character, which puts "9" after "10"; the number compares
    // by value. Writing one without the other leaves the pair in disagreement.
    t << table("tEngagement_Individuel",
               {AUTO("noengagement"), L("noepreuvecompetition"), L("noathlete"), L("noequipe"), L("dossard"),
                withDefault(T("typeengagement", 1), QStringLiteral("E")), B("hc"), T("perfengagement", 12),
                L("perfengagementn"), T("commentaire", 80), B("cotisationpaye"), B("certifmedicalfourni"), B("invite")},
               {PK("PrimaryKey", {"noengagement"}), IX("noepreuvecompetition", {"noepreuvecompetition"}),
                IX("noathlete", {"noathlete"}), IX("noequipe", {"noequipe"})});

    // A team's entry names no athlete and has no dossard; the rows of tCompositionRelais hold
    // both, joined by noengagement. Its counter has the same name as the one in
    // tEngagement_Individuel, so an entry number also needs its table to be understood.
    t << table("tEngagementEkiden",
               {AUTO("noengagement"), L("noepreuvecompetition"), L("noequipe"), T("performancecumul", 12),
                L("performancecumuln"), T("commentaire", 255), L("place"), T("detailc", 255), T("qualif", 5),
                T("record", 3)},
               {PK("PrimaryKey", {"noengagement"}), IX("noepreuvecompetition", {"noepreuvecompetition"}),
                IX("noequipe", {"noequipe"})});

    t << table("tCompositionRelais",
               {AUTO("nocompositionrelais"), L("noengagement"), L("noathlete"), L("ordreathlete"), L("dossard")},
               {PK("PrimaryKey", {"nocompositionrelais"}), IX("noengagement", {"noengagement"}),
                IX("noathlete", {"noathlete"})});

    // The naming of the pairs turns round within this table: performance is the text and
    // performancen the number, but tpsofficiel and tpsreel are the numbers and their "formate"
    // columns the texts. noplageresultat is an Integer here and in tGestionReseau; keep the two
    // types alike.
    t << table("tResultat",
               {AUTO("noresultat"), L("noengagement"), L("nocourse"), L("nocompositionrelais"), L("noresultatequipe"),
                T("performance", 12), L("performancen"), T("performanceind", 12), L("performanceindn"),
                T("niveaures", 4, false), L("place"), T("qualif", 5), T("record", 3), I("noplageresultat"),
                L("placeplage"), L("tpsofficiel"), T("tpsofficielformate", 12), L("tpsreel"), T("tpsreelformate", 12)},
               {PK("PrimaryKey", {"noresultat"}), IX("nocourse", {"nocourse"}), IX("noengagement", {"noengagement"}),
                IX("nocompositionrelais", {"nocompositionrelais"}), IX("niveaures", {"niveaures"})});

    // placecumuln is a Double, unlike the Long columns beside the other texts, so it can hold a
    // fraction such as 12.5.
    t << table("tResultatEquipe",
               {AUTO("noresultatequipe"), L("nocourse"), L("noequipe"), L("nofiltre"), T("nomequipe", 100),
                L("indiceequipe"), T("liguedept", 10), L("place"), T("detailc", 255), T("detailnc", 255),
                T("performancecumul", 12), L("performancecumuln"), T("placecumul", 12), D("placecumuln"),
                L("lastplace"), L("lastperfn"), T("qualif", 5)},
               {PK("PrimaryKey", {"noresultatequipe"}), IX("nocourse", {"nocourse"})});

    // The lap, performance, alluretemps and comment columns have the types and sizes of those in
    // tChrono, so a value that fits one table fits the other. allurevitesse has no number beside
    // it.
    t << table("tResultatDetailIndCrDuree",
               {AUTO("noresultatdetail"), L("noresultat"), T("performance", 12), L("performancen"),
                T("allurevitesse", 20), T("alluretemps", 20), L("alluretempsn"), L("notour"), L("typetour"),
                T("commentaire", 255)},
               {PK("PrimaryKey", {"noresultatdetail"}), IX("noresultat", {"noresultat"})});

    // Each workstation keeps its own records and its own clock: rows carry the
    // workstation's name, so that one chronometer's clearing never erases the
    // times another workstation took on the same file, and tChronoEtat holds
    // one clock per workstation so that a restart mid-race resumes it.
    t << table("tChrono",
               {AUTO("nochrono"), L("dossard"), L("notour"), L("typetour"), T("performance", 12), L("performancen"),
                T("alluretemps", 20), L("alluretempsn"), T("commentaire", 255), T("poste", 255)},
               {PK("PrimaryKey", {"nochrono"}), IX("poste", {"poste", "dossard", "notour"})});

    // datedepart and datetop are texts, not Date fields: checkedValue() measures them against 30
    // characters but does not convert them, and an empty one stays empty instead of becoming Null.
    // The two distances are texts as well, where tCourse holds Long values.
    t << table("tChronoEtat",
               {AUTO("nochronoetat"), T("poste", 255), Y("modechrono"), T("datedepart", 30), T("datetop", 30),
                B("enmarche"), L("nbsaisie"), L("tempscommun"), T("repertoireexport", 255), T("distancedepart", 20),
                T("distancetour", 20)},
               {PK("PrimaryKey", {"nochronoetat"}), IX("poste", {"poste"})});

    // The primary index bears its field's name here, as in the filter, record and podium tables,
    // and not "PrimaryKey". Code looking for a table's primary index must go by the `primary`
    // flag, not by the name.
    t << table("tGestionReseau",
               {AUTO("nogestionreseau"), L("noepreuvecompetitionind"), L("noepreuvecompetitionek"), L("nocourse"),
                T("poste", 255), L("plageinf"), L("plagesup"), I("noplageresultat"), B("plageresultatcloture")},
               {PK("nogestionreseau", {"nogestionreseau"})});

    t << table("tQualifCourse",
               {AUTO("noqualifcourse"), L("nocourse"), L("noepreuvecompetition"), T("categorie", 5), T("sexe", 1),
                L("nbathleteqind"), T("perfmin", 12), L("perfminn"), L("conditionq"), T("uniteconditionq", 20),
                L("nbqeq")},
               {PK("PrimaryKey", {"noqualifcourse"}), IX("nocourse", {"nocourse"}),
                IX("noepreuvecompetition", {"noepreuvecompetition"})});

    // categories is a memo, so a list of codes is not cut short by a size. tFiltreEquipe also
    // calls its counter nofiltre; the same number can stand for a different filter there.
    t << table("tFiltreIndiv",
               {AUTO("nofiltre"), L("nocourse"), T("nomfiltre", 255), M("categories", false), T("sexe", 1, false),
                T("typeparticipant", 5), T("performance", 12), L("performancen"), T("unitelimitation", 20)},
               {PK("nofiltre", {"nofiltre"})});

    t << table("tFiltreEquipe",
               {AUTO("nofiltre"), L("nocourse"), T("nomfiltre", 255), M("categories", false), T("sexe", 1, false),
                T("commentaire", 80), T("typeparticipant", 5), B("equipetouteclasse"), M("typelicences", false)},
               {PK("nofiltre", {"nofiltre"})});

    // The name columns are narrower than those of tAthlete: a name of 30 characters fits nom (50)
    // but not nomref (20), and checkValueLength() refuses it. Likewise record takes 2 characters
    // here and 3 in tResultat.
    t << table("tRecordAthlete",
               {AUTO("norecordathlete"), L("noresultat1"), L("noresultat2"), T("performanceref", 12),
                L("performancerefn"), T("record", 2), T("categorierecord", 5), T("nomref", 20), T("prenomref", 15),
                T("typerecord", 5), B("statutih"), T("librecord", 60)},
               {PK("norecordathlete", {"norecordathlete"})});

    t << table("tPodium",
               {AUTO("nopodium"), L("noresultat1"), L("noresultat2"), L("noresultat3"), T("niveaupodium", 1),
                T("categoriepodium", 5), T("sexepodium", 1), L("placepodium"), T("rattachement", 3), B("statutvalid"),
                T("libpodium", 60)},
               {PK("nopodium", {"nopodium"})});

    // A jury member has a licence number and names of its own and no noathlete, so the row stands
    // without an athlete's. The club, licence and name columns are as wide as those of tAthlete.
    t << table("tJury",
               {AUTO("nojury"), L("nocompetition"), T("nolicence", 10, false), T("noclub", 6), T("noligue", 3, false),
                T("nom", 50), T("prenom", 50), T("fonction", 100), T("sousdomaine", 100), T("qualite", 4),
                L("ordreeditfonction"), L("ordreeditsousdomaine"), DT("datejury")},
               {PK("PrimaryKey", {"nojury"}), IX("nocompetition", {"nocompetition"}), IX("nolicence", {"nolicence"})});

    return t;
}

} // namespace qp::schema::detail
