/*
 * Decides which structure steps run on a database, and in what order, from its stored version up
 * to a target. etapesTransaction1 comes first: it handles 2.2 and 3.2 and moves the stored version
 * itself. etapesTransaction2 then walks the table in etapes2 against a version read once, and
 * leaves storing the new version to its caller. questionsEtapes repeats the tests of two steps
 * without running them, so a change to when those steps ask must be made there too.
 */
#include "database/upgrade/UpgradeSequence.h"

#include "core/ErrorHandler.h"
#include "core/StatusMessage.h"
#include "database/Catalogue.h"
#include "database/Properties.h"
#include "database/SchemaChange.h"
#include "database/upgrade/PrenomF.h"
#include "database/upgrade/StepHelpers.h"
#include "database/upgrade/UpgradeDriver.h"
#include "database/upgrade/UpgradeSteps.h"
#include "database/upgrade/VersionCheck.h"

namespace qp::upgrade
{

namespace
{

using Lanceur = void (*)(UpgradeContext &);

struct Etape {
    QString version;
    Lanceur lancer;
};

bool existe(UpgradeContext &c, const char *table)
{
    return schema::tableExists(c.db, QString::fromLatin1(table));
}

// The hook is optional. It is called before the step starts, so when a step fails, its version is
// the last one the hook received.
void signaler(UpgradeContext &c, const QString &version)
{
    if (c.services.etapeLancee)
        c.services.etapeLancee(version);
}

// --- Transaction 1 ------------------------------------------------------------

void etape_2_2(UpgradeContext &c)
{
    Database &db = c.db;
    MajStructure_2_2_Competition(db);
    if (existe(c, "tEpreuve"))
        MajStructure_2_2_Epreuve(db);
    // Both tables get the licence change, but tel and email are dropped from tLicencie alone,
    // after that change has run on it.
    MajStructure_2_2_Licence(db, schema::table(QStringLiteral("tAthlete")));
    if (existe(c, "tLicencie")) {
        MajStructure_2_2_Licence(db, schema::table(QStringLiteral("tLicencie")));
        schema::dropField(db, QStringLiteral("tLicencie"), QStringLiteral("tel"));
        schema::dropField(db, QStringLiteral("tLicencie"), QStringLiteral("email"));
    }
}

void etape_3_2(UpgradeContext &c)
{
    Database &db = c.db;
    MajStructure_3_2_DetectionRecord(db, schema::table(QStringLiteral("tCourse")));
    MajStructure_3_2_DetectionRecord(db, schema::table(QStringLiteral("tEpreuveCompetitionEk")));
    MajStructure_3_2_Record(db, schema::table(QStringLiteral("tResultat")));
    MajStructure_3_2_Record(db, schema::table(QStringLiteral("tEngagementEkiden")));
    MajStructure_3_2_TableRecord(db);
    MajStructure_3_2_RecordAthlete(db);
    // The category code AT becomes EA, whatever its letter case.
    struct Table {
        const char *nom;
        // True for a table that a database may lack, which is then skipped; the others are updated
        // without a test and are expected to exist.
        bool siPresente;
    };
    for (const Table t : {Table{"tCategorie", false}, Table{"tAthlete", false}, Table{"tLicencie", true},
                          Table{"tClassementQualif", true}, Table{"tClassementEquipe", true},
                          Table{"tQualifiable", true}, Table{"tCourse", false}, Table{"tEquipe", false}}) {
        if (t.siPresente && !existe(c, t.nom))
            continue;
        // A row whose new code would break a unique key keeps its old code instead of stopping the
        // step, so an AT can remain beside an EA that was already there.
        executer(db, QStringLiteral("UPDATE OR IGNORE %1 SET Categorie = 'EA' WHERE upper(Categorie) = 'AT'")
                         .arg(QString::fromLatin1(t.nom)));
    }
    // Every Ekiden event is the official Ekiden.
    executer(db, QStringLiteral("UPDATE OR IGNORE tEpreuveCompetitionEk SET CodeAppel = ?"), {QStringLiteral("296")});
}

// --- Transaction 2 ------------------------------------------------------------

void etape_3_3(UpgradeContext &c)
{
    if (!existe(c, "tLicencie"))
        return;
    MajStructure_3_3_Podium(c.db);
}

void etape_3_4(UpgradeContext &c)
{
    MajStructure_3_4_DEO(c.db);
    MajStructure_3_4_JuryQualif(c.db);
}

void etape_3_5(UpgradeContext &c)
{
    if (existe(c, "tLicencie")) {
        MajStructure_3_5_TypeLicence(c.db);
        MajStructure_3_5_Nationalite(c.db);
    }
    MajStructure_3_5_Competition(c.db);
}

void etape_3_6(UpgradeContext &c)
{
    if (existe(c, "tLicencie"))
        MajStructure_3_6(c.db, c.interactif ? &c.ui : nullptr);
}

void etape_3_7(UpgradeContext &c)
{
    MajStructure_3_7_Course(c.db);
    if (!existe(c, "tLicencie"))
        return;
    MajStructure_3_7_PrenomF(c.db);
    // The fill asks first; whatever it does, the upgrade goes on.
    if (c.services.importerPrenomF)
        c.services.importerPrenomF(c.working, false);
    else {
        // A failed fill leaves the table as it was; the upgrade is not told.
        try {
            ImporterPrenomF(c.working, c.ui, false);
        } catch (const Error &) {
        }
    }
    // Puts the upgrade's status text back in case the fill showed one of its own; a silent run
    // shows none.
    if (c.interactif)
        AfficheMessageStatut(c.ui, kMessageMiseAJour, true);
}

void etape_3_8(UpgradeContext &c)
{
    Database &db = c.db;
    MajStructure_3_8_Competition(db);
    MajStructure_3_8_ResultatEquipe(db);
    MajStructure_3_8_Resultat(db);
    MajStructure_3_8_FiltreIndiv(db);
    MajStructure_3_8_FiltreEquipe(db);
}

void etape_3_9(UpgradeContext &c)
{
    Database &db = c.db;
    if (existe(c, "tLigue")) {
        // The WAL row is renamed rather than deleted, so rows that use its code still find a
        // league; the plain name goes to the new W-F row.
        executer(
            db, QStringLiteral("UPDATE OR IGNORE tLigue SET NomLigue = 'Walis et Futuna (Old)' WHERE NoLigue = 'WAL'"));
        insererSiPossible(db, schema::table(QStringLiteral("tLigue")),
                          {QStringLiteral("NoLigue"), QStringLiteral("NomLigue"), QStringLiteral("NoInterRegion")},
                          {QStringLiteral("W-F"), QStringLiteral("Walis et Futuna"), QStringLiteral("O-M")});
    }
    MajStructure_3_9_Competition(db);
    if (existe(c, "tDept"))
        MajStructure_3_9_HorsFrance(db);
}

void etape_3_10(UpgradeContext &c)
{
    if (existe(c, "tDept"))
        MajStructure_3_10_Mayotte(c.db);
}

// Built in one place because both questionsEtapes and etape_3_11 use it: the question asked ahead
// and the one the step asks stay identical.
MessageBox questionClassementEquipe()
{
    return {.text = QStringLiteral("Le passage à la version 3.11 nécessite la suppression du référentiel "
                                   "Classement par équipe.\r\n"
                                   "Vous devrez importer le nouveau référentiel avant de gérer les résultats "
                                   "par équipe.\r\n"
                                   "Voulez-vous continuer ?"),
            .buttons = Buttons::YesNo,
            .icon = Icon::Information,
            .defaultButton = DefaultButton::First};
}

void etape_3_11(UpgradeContext &c)
{
    Database &db = c.db;
    MajStructure_3_11_Competition(db);
    MajStructure_3_11_Course(db);
    if (existe(c, "tClassementQualif"))
        MajStructure_3_11_ClassementQualif(db);
    if (existe(c, "tClassementEquipe")) {
        // Asked in silent mode too.
        if (c.ui.message(questionClassementEquipe()) != Answer::Yes)
            raiseMessage(894, QStringLiteral("MiseAJourStructureBdd"));
        MajStructure_3_11_ClassementEquipe(db);
    }
    MajStructure_3_11_Categorie(db);
}

void etape_3_13(UpgradeContext &c)
{
    MajStructure_3_13(c.db);
    MajStructure_3_13_Jury(c.db);
}

// Gives a step that needs just the database the signature of Lanceur. The step is a template
// argument, so each use yields a plain function that fits in the table.
template <void (*F)(Database &)> void simple(UpgradeContext &c)
{
    F(c.db);
}

template <void (*F)(UpgradeContext &)> void avecContexte(UpgradeContext &c)
{
    F(c);
}

// The order of the entries is the order of execution: nothing sorts them, so they must stay
// ascending by number, with 3.10 after 3.9. A later step takes effect only once it is entered
// here, and versionsEtapes picks it up from the same table.
const QList<Etape> &etapes2()
{
    static const QList<Etape> liste = {
        {QStringLiteral("3.3"), etape_3_3},
        {QStringLiteral("3.4"), etape_3_4},
        {QStringLiteral("3.5"), etape_3_5},
        {QStringLiteral("3.6"), etape_3_6},
        {QStringLiteral("3.7"), etape_3_7},
        {QStringLiteral("3.8"), etape_3_8},
        {QStringLiteral("3.9"), etape_3_9},
        {QStringLiteral("3.10"), etape_3_10},
        {QStringLiteral("3.11"), etape_3_11},
        {QStringLiteral("3.12"), simple<MajStructure_3_12>},
        {QStringLiteral("3.13"), etape_3_13},
        {QStringLiteral("3.14"), simple<MajStructure_3_14>},
        {QStringLiteral("3.15"), simple<MajStructure_3_15>},
        {QStringLiteral("3.16"), simple<MajStructure_3_16>},
        {QStringLiteral("3.17"), simple<MajStructure_3_17>},
        {QStringLiteral("3.18"), simple<MajStructure_3_18>},
        {QStringLiteral("3.19"), simple<MajStructure_3_19>},
        {QStringLiteral("3.20"), avecContexte<MajStructure_3_20>},
        {QStringLiteral("3.21"), avecContexte<MajStructure_3_21>},
        {QStringLiteral("3.22"), simple<MajStructure_3_22>},
        {QStringLiteral("3.23"), avecContexte<MajStructure_3_23>},
        {QStringLiteral("3.24"), simple<MajStructure_3_24>},
        {QStringLiteral("3.25"), simple<MajStructure_3_25>},
        {QStringLiteral("3.26"), simple<MajStructure_3_26>},
        {QStringLiteral("3.27"), simple<MajStructure_3_27>},
        {QStringLiteral("3.28"), simple<MajStructure_3_28>},
        {QStringLiteral("3.29"), simple<MajStructure_3_29>},
        {QStringLiteral("3.30"), avecContexte<MajStructure_3_30>},
        {QStringLiteral("3.31"), simple<MajStructure_3_31>},
        {QStringLiteral("3.32"), simple<MajStructure_3_32>},
        {QStringLiteral("3.33"), simple<MajStructure_3_33>},
    };
    return liste;
}

} // namespace

const QStringList &versionsEtapes()
{
    static const QStringList versions = [] {
        // These two are not in etapes2 because etapesTransaction1 runs them under conditions of
        // its own; the full list goes 2.2, 3.2, 3.3 and on to 3.33.
        QStringList v{QStringLiteral("2.2"), QStringLiteral("3.2")};
        for (const Etape &e : etapes2())
            v << e.version;
        return v;
    }();
    return versions;
}

void etapesTransaction1(UpgradeContext &ctx, const QString &cible)
{
    const QString v22 = QStringLiteral("2.2");
    const QString v32 = QStringLiteral("3.2");
    // A database marked 2.2 still has step 2.2 run on it, so the mark is what lets an older one
    // in: 1.1 becomes 2.2 and passes the equality test below.
    if (version::plusAncienne(GetVersionStructure(ctx.db), v22))
        CreerVersionStructure(ctx.db, v22);
    // Read again because the mark may just have changed it. A version between the two steps, such
    // as 2.5, fails the equality test and goes straight to step 3.2.
    const QString v = GetVersionStructure(ctx.db);
    if (version::comparer(v, v22) == version::Comparaison::Egale && !version::plusAncienne(cible, v22)) {
        signaler(ctx, v22);
        etape_2_2(ctx);
    }
    if (version::plusAncienne(v, v32) && !version::plusAncienne(cible, v32)) {
        signaler(ctx, v32);
        etape_3_2(ctx);
        // Once this mark is committed, a failure in transaction 2 leaves a database at 3.2, which
        // does not go through steps 2.2 and 3.2 again.
        CreerVersionStructure(ctx.db, v32);
    }
}

QList<MessageBox> questionsEtapes(Database &db, const UpgradeServices &services, const QString &cible)
{
    // The version transaction 2 will read (read only: a database without one
    // counts as the first version); transaction 1 marks "3.2" on an older one.
    const QString v32 = QStringLiteral("3.2");
    QString v = schema::structureVersion(db).value_or(kVersionInitiale);
    if (version::plusAncienne(v, v32) && !version::plusAncienne(cible, v32))
        v = v32;
    // Same test as in etapesTransaction2, and the two must agree. With v at 3.9 and a target of
    // 3.33, step 3.7 is out and step 3.11 is in.
    const auto lancee = [&](const char *etape) {
        const QString e = QString::fromLatin1(etape);
        return version::plusAncienne(v, e) && !version::plusAncienne(cible, e);
    };
    const auto presente = [&](const char *table) { return schema::tableExists(db, QString::fromLatin1(table)); };
    QList<MessageBox> questions;
    // With an importer supplied in the services, step 3.7 does not call ImporterPrenomF, so the
    // question is not listed.
    if (lancee("3.7") && presente("tLicencie") && !services.importerPrenomF)
        questions << questionPrenomF();
    if (lancee("3.11") && presente("tClassementEquipe"))
        questions << questionClassementEquipe();
    return questions;
}

void etapesTransaction2(UpgradeContext &ctx, const QString &cible)
{
    // Read once: the version does not move between these steps.
    const QString v = GetVersionStructure(ctx.db);
    for (const Etape &e : etapes2()) {
        // For a stored 3.9 and a target of 3.11, entry 3.9 is skipped as not newer, 3.10 and 3.11
        // run, and 3.12 onwards are skipped because the target is older.
        if (!version::plusAncienne(v, e.version) || version::plusAncienne(cible, e.version))
            continue;
        signaler(ctx, e.version);
        e.lancer(ctx);
    }
}

} // namespace qp::upgrade
