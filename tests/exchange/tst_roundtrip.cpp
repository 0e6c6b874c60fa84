// Every file the program writes, read back whole: a rich competition of each
// management (RoundTripFixture.h) is exported in each format of the export
// table, and each file is read by each import that the table says reads it,
// into an empty competition, then into the first one again. What the read
// competition holds, seen through the same format, has every carried column
// of every row the first one had: the same values, no row more, no row less;
// and the first one, after its own file was read into it, is as it was, no
// runner finishing twice.

#include "CompetitionFileFixture.h"
#include "ImportFixture.h"
#include "RoundTripFixture.h"

#include "core/Names.h"
#include "core/ProgramSettings.h"
#include "database/Catalogue.h"
#include "exchange/ChronoFile.h"
#include "exchange/ExchangeText.h"
#include "exchange/FichierCompetition.h"
#include "exchange/FormatsRelus.h"
#include "exchange/PerformanceExport.h"
#include "exchange/Qualifiables.h"
#include "exchange/TextExport.h"
#include "jury/FichierJury.h"
#include "model/ekiden/ImportEkiden.h"
#include "model/events/EntryImport.h"
#include "model/results/PageResultatsInd.h"
#include "model/results/ResultImport.h"
#include "model/teams/RecalculImport.h"
#include "qualification/EchangeQualifiables.h"
#include "workspace/ExchangeCommands.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace qp;
using namespace qp::exchange;

namespace
{

using importtest::Fixture;

// A file as its reader sees it: the column names of its second line and
// its records, each value under its column.
struct Vue {
    QStringList colonnes;
    QList<QMap<QString, QString>> lignes;
};

Vue lireFichier(const QString &chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder decodeur("windows-1252");
    QStringList lignes = QString(decodeur(f.readAll())).split(QStringLiteral("\r\n"));
    if (!lignes.isEmpty() && lignes.last().isEmpty())
        lignes.removeLast();
    Vue v;
    if (lignes.size() < 2)
        return v;
    v.colonnes = lignes.at(1).split(u'\t');
    for (qsizetype i = 2; i < lignes.size(); ++i) {
        const QStringList valeurs = lignes.at(i).split(u'\t');
        QMap<QString, QString> ligne;
        for (qsizetype c = 0; c < v.colonnes.size(); ++c)
            ligne.insert(v.colonnes.at(c), valeurs.value(c));
        v.lignes << ligne;
    }
    return v;
}

// Names are compared as the program compares them: accents, case and
// blanks around them aside.
const QStringList kColonnesNom{"nom", "prenom", "nomequipe"};

// The rows of a view on the columns it carries, one text each, sorted.
QStringList portees(const Vue &v, const QStringList &nonPortees)
{
    QStringList out;
    for (const auto &ligne : v.lignes) {
        QStringList champs;
        for (auto it = ligne.cbegin(); it != ligne.cend(); ++it) {
            if (nonPortees.contains(it.key()))
                continue;
            const QString valeur = kColonnesNom.contains(it.key()) ? names::fold(it.value().trimmed()) : it.value();
            champs << it.key() + QLatin1Char('=') + valeur;
        }
        out << champs.join(QLatin1Char('|'));
    }
    out.sort();
    return out;
}

// The difference of two lists of rows, for a failure: each row missing
// beside the row more that is most like it, by the columns that differ.
QString difference(const QStringList &attendu, const QStringList &lu)
{
    QStringList manque = attendu, enTrop = lu;
    for (const QString &l : lu)
        manque.removeOne(l);
    for (const QString &l : attendu)
        enTrop.removeOne(l);
    const auto champs = [](const QString &ligne) {
        QMap<QString, QString> m;
        for (const QString &c : ligne.split(u'|')) {
            const qsizetype egal = c.indexOf(u'=');
            m.insert(c.left(egal), c.mid(egal + 1));
        }
        return m;
    };
    QStringList out;
    for (const QString &m : manque) {
        const auto a = champs(m);
        qsizetype meilleur = -1;
        int communs = -1;
        for (qsizetype i = 0; i < enTrop.size(); ++i) {
            const auto b = champs(enTrop.at(i));
            int n = 0;
            for (auto it = a.cbegin(); it != a.cend(); ++it)
                n += b.value(it.key()) == it.value() ? 1 : 0;
            if (n > communs) {
                communs = n;
                meilleur = i;
            }
        }
        if (meilleur < 0) {
            out << QStringLiteral("missing: ") + m;
            continue;
        }
        const auto b = champs(enTrop.takeAt(meilleur));
        QStringList ecarts;
        for (auto it = a.cbegin(); it != a.cend(); ++it)
            if (b.value(it.key()) != it.value())
                ecarts << QStringLiteral("%1 \"%2\" read \"%3\"").arg(it.key(), it.value(), b.value(it.key()));
        out << QStringLiteral("row %1: %2").arg(m.left(120), ecarts.join(QStringLiteral(", ")));
    }
    for (const QString &e : enTrop)
        out << QStringLiteral("more: ") + e;
    return out.join(u'\n');
}

// The rows of a competition and of the tables no competition owns: what a
// file read into it must leave as it was.
QMap<QString, qint64> comptes(Database &db, qint32 competition)
{
    const QList<std::pair<QString, QString>> requetes{
        {"tAthlete", "SELECT COUNT(*) FROM tAthlete WHERE nocompetition = ?"},
        {"tEquipe", "SELECT COUNT(*) FROM tEquipe WHERE nocompetition = ?"},
        {"tJury", "SELECT COUNT(*) FROM tJury WHERE nocompetition = ?"},
        {"tEngagement_Individuel", "SELECT COUNT(*) FROM tEngagement_Individuel e JOIN tEpreuveCompetitionInd p ON "
                                   "p.noepreuvecompetition = e.noepreuvecompetition WHERE p.nocompetition = ?"},
        {"tEngagementEkiden", "SELECT COUNT(*) FROM tEngagementEkiden e JOIN tEpreuveCompetitionEk p ON "
                              "p.noepreuvecompetition = e.noepreuvecompetition WHERE p.nocompetition = ?"},
        {"tCompositionRelais",
         "SELECT COUNT(*) FROM tCompositionRelais r JOIN tEngagementEkiden e ON e.noengagement = r.noengagement JOIN "
         "tEpreuveCompetitionEk p ON p.noepreuvecompetition = e.noepreuvecompetition WHERE p.nocompetition = ?"},
        {"tCourse", "SELECT COUNT(*) FROM tCourse c LEFT JOIN tEpreuveCompetitionInd i ON i.noepreuvecompetition = "
                    "c.noepreuvecompetitionind LEFT JOIN tEpreuveCompetitionEk k ON k.noepreuvecompetition = "
                    "c.noepreuvecompetitionek WHERE COALESCE(i.nocompetition, k.nocompetition) = ?"},
        {"tResultat", "SELECT COUNT(*) FROM tResultat r JOIN tCourse c ON c.nocourse = r.nocourse LEFT JOIN "
                      "tEpreuveCompetitionInd i ON i.noepreuvecompetition = c.noepreuvecompetitionind LEFT JOIN "
                      "tEpreuveCompetitionEk k ON k.noepreuvecompetition = c.noepreuvecompetitionek WHERE "
                      "COALESCE(i.nocompetition, k.nocompetition) = ?"},
        {"tChrono", "SELECT COUNT(*) FROM tChrono WHERE ? IS NOT NULL"},
        {"tQualifiable", "SELECT COUNT(*) FROM tQualifiable WHERE ? IS NOT NULL"},
    };
    QMap<QString, qint64> n;
    for (const auto &[table, sql] : requetes)
        n.insert(table, db.scalar(sql, {competition}).toLongLong());
    return n;
}

// Runners with two finishes in one race, anywhere in the base.
QStringList arriveesEnDouble(Database &db)
{
    QStringList out;
    for (const QVariantMap &r :
         db.rows("SELECT nocourse, noengagement, nocompositionrelais, COUNT(*) AS n FROM tResultat WHERE "
                 "COALESCE(noengagement, nocompositionrelais) IS NOT NULL GROUP BY nocourse, noengagement, "
                 "nocompositionrelais HAVING COUNT(*) > 1"))
        out << QStringLiteral("race %1, entry %2, leg %3: %4 finishes")
                   .arg(r.value("nocourse").toString(), r.value("noengagement").toString(),
                        r.value("nocompositionrelais").toString(), r.value("n").toString());
    return out;
}

// A copy of a competition's frame: its row, its events and their races
// with their qualification criteria, without athletes, teams, entries, results or officials.
qint32 competitionVide(Database &db, qint32 source)
{
    const auto copier = [&db](const QString &table, const QString &cle, const QVariant &no,
                              const QVariantMap &remplace) {
        QVariantMap ligne = db.rows(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(table, cle), {no}).first();
        ligne.remove(cle);
        for (auto it = remplace.cbegin(); it != remplace.cend(); ++it)
            ligne.insert(it.key(), it.value());
        return roundtrip::inserer(db, table, ligne);
    };
    const qint64 c = copier("tCompetition", "nocompetition", source, {});
    for (const QString &t : {QStringLiteral("tEpreuveCompetitionInd"), QStringLiteral("tEpreuveCompetitionEk")}) {
        const QString lien =
            t.endsWith(u"Ind") ? QStringLiteral("noepreuvecompetitionind") : QStringLiteral("noepreuvecompetitionek");
        for (const QVariantMap &e :
             db.rows(QStringLiteral("SELECT noepreuvecompetition FROM %1 WHERE nocompetition = ?").arg(t), {source})) {
            const qint64 epreuve =
                copier(t, "noepreuvecompetition", e.value("noepreuvecompetition"), {{"nocompetition", c}});
            for (const QVariantMap &r : db.rows(QStringLiteral("SELECT nocourse FROM tCourse WHERE %1 = ? ORDER BY "
                                                               "nocourse")
                                                    .arg(lien),
                                                {e.value("noepreuvecompetition")})) {
                const qint64 course = copier("tCourse", "nocourse", r.value("nocourse"),
                                             {{lien, epreuve}, {"coursescinder", QVariant()}});
                for (const QVariantMap &q :
                     db.rows("SELECT noqualifcourse FROM tQualifCourse WHERE nocourse = ?", {r.value("nocourse")}))
                    copier("tQualifCourse", "noqualifcourse", q.value("noqualifcourse"), {{"nocourse", course}});
            }
            if (t.endsWith(u"Ek"))
                for (const QVariantMap &q : db.rows("SELECT noqualifcourse FROM tQualifCourse WHERE "
                                                    "noepreuvecompetition = ?",
                                                    {e.value("noepreuvecompetition")}))
                    copier("tQualifCourse", "noqualifcourse", q.value("noqualifcourse"),
                           {{"noepreuvecompetition", epreuve}});
        }
    }
    return qint32(c);
}

// The same race or Ekiden event in another competition (by names).
qint32 memeCourse(Database &db, qint32 course, qint32 competition)
{
    return db
        .scalar("SELECT c2.nocourse FROM tCourse c JOIN tEpreuveCompetitionInd p ON p.noepreuvecompetition = "
                "c.noepreuvecompetitionind JOIN tEpreuveCompetitionInd p2 ON p2.nomepreuve = p.nomepreuve AND "
                "p2.nocompetition = ? JOIN tCourse c2 ON c2.noepreuvecompetitionind = p2.noepreuvecompetition AND "
                "c2.nomcourse = c.nomcourse WHERE c.nocourse = ?",
                {competition, course})
        .toInt();
}
qint32 memeEpreuveEkiden(Database &db, qint32 epreuve, qint32 competition)
{
    return db
        .scalar("SELECT p2.noepreuvecompetition FROM tEpreuveCompetitionEk p JOIN tEpreuveCompetitionEk p2 ON "
                "p2.nomepreuve = p.nomepreuve AND p2.nocompetition = ? WHERE p.noepreuvecompetition = ?",
                {competition, epreuve})
        .toInt();
}
QList<qint32> numeros(Database &db, const QString &sql, qint32 competition)
{
    QList<qint32> out;
    for (const QVariantMap &r : db.rows(sql, {competition}))
        out << r.first().toInt();
    return out;
}
QList<qint32> coursesIndividuelles(Database &db, qint32 competition)
{
    return numeros(db,
                   "SELECT c.nocourse FROM tCourse c JOIN tEpreuveCompetitionInd p ON p.noepreuvecompetition = "
                   "c.noepreuvecompetitionind WHERE p.nocompetition = ? ORDER BY c.nocourse",
                   competition);
}
QList<qint32> epreuvesEkiden(Database &db, qint32 competition)
{
    return numeros(db, "SELECT noepreuvecompetition FROM tEpreuveCompetitionEk WHERE nocompetition = ?", competition);
}

// The port of one installation: every question answered Yes (a time
// list's missing bib inserted), every other box OK, every file chooser
// given the next path queued.
struct Poste : qp::test::ScriptedInteraction {
    // A merge keeps the Ekiden entry lists the competition already has.
    bool garderListes = false;
    using ScriptedInteraction::message;
    Answer message(const MessageBox &box) override
    {
        if (hasPendingAnswers())
            return ScriptedInteraction::message(box);
        ScriptedInteraction::message(box);
        if (garderListes && box.text.startsWith(QStringLiteral("La liste d'engagé(e)s suivante est déjà présente")))
            return Answer::No;
        switch (box.buttons) {
        case Buttons::YesNo:
        case Buttons::YesNoCancel:
            return Answer::Yes;
        case Buttons::OkCancel:
        case Buttons::Ok:
            return Answer::Ok;
        default:
            return Answer::Retry;
        }
    }
};

// What one round trip works with.
struct Banc {
    Database &db;
    Poste &ui;
    qp::test::TempInstall &install;
    roundtrip::Riche riche;
    int fichiers = 0;
    // The reads whose closing box did not count the refusals the log tells.
    QStringList refusTus;

    QString fichier(const QString &nom) { return install.path(QStringLiteral("%1-%2").arg(++fichiers).arg(nom)); }
    QString journal() const { return install.path(QStringLiteral("ErrImport.log")); }
    QString texteJournal() const
    {
        QFile f(journal());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringDecoder d("windows-1252");
        return d(f.readAll());
    }
    athletes::AthleteContext contexte(qint32 competition)
    {
        athletes::CompetitionRules r;
        r.noCompetition = competition;
        r.debutCompetition =
            db.scalar("SELECT debutcompetition FROM tCompetition WHERE nocompetition = ?", {competition}).toDate();
        r.categories.aujourdhui = r.debutCompetition;
        return {db, ui, r};
    }
    IssueImport importer(TextImporter &importeur, const QString &chemin, const OptionsImport &options = {})
    {
        ContexteFichier c;
        c.Fichier = chemin;
        c.MsgFin = QStringLiteral("Importation terminée.");
        OptionsImport o = options;
        o.fichierLog = journal();
        const qsizetype boites = ui.messages.size();
        const IssueImport issue = ImporterFichierTexte(db, ui, c, importeur, o);
        // Each refusal the log tells (a block ending with the refused line's
        // values) is counted once in the closing box: a line the Ekiden
        // entries refuse for its team and for its bib counts twice (the
        // lists, whose refusals are ordinary, show no count).
        if (!o.rejetsNormaux && !texteJournal().trimmed().isEmpty()) {
            qsizetype lignes = 0;
            for (const QString &l : texteJournal().split(QStringLiteral("\r\n")))
                if (l.contains(u'\t'))
                    ++lignes;
            static const QRegularExpression invalides(QStringLiteral("Nombre d'enreg\\. invalides\\s*:\\s*(\\d+)"));
            QString compte = QStringLiteral("no count");
            for (qsizetype i = boites; i < ui.messages.size(); ++i)
                if (const auto m = invalides.match(ui.messages.at(i).text); m.hasMatch())
                    compte = m.captured(1);
            if (compte != QString::number(lignes))
                refusTus
                    << QStringLiteral("%1: %2 refusals in the log, counted: %3").arg(chemin).arg(lignes).arg(compte);
        }
        return issue;
    }
    workspace::DossiersEchange dossiers()
    {
        return {.importExport = install.path(QStringLiteral("ImportExport")),
                .fichierLog = journal(),
                .dossierBase = install.baseFolder(),
                .aujourdhui = QDate(2026, 5, 1)};
    }
};

// A text export of a competition, an event or a race, read as a view; the
// bibs are exported, a custom export takes every field.
Vue vueTexte(Banc &b, TypeExportation type, const PorteeExport &portee, QString *chemin = nullptr)
{
    const bool ekiden =
        b.db.scalar("SELECT notypecompet FROM tCompetition WHERE nocompetition = ?", {portee.noCompetition}).toInt() ==
        2;
    ExportIndividuel individuel(b.db, portee);
    ExportEkiden relais(b.db, portee);
    ExportSource &source = ekiden ? static_cast<ExportSource &>(relais) : individuel;
    const QString f = b.fichier(QStringLiteral("export.txt"));
    DemandeExport demande{.fichier = f, .type = type};
    if (type == TypeExportation::Personnalise)
        demande.personnalise = [] { return ColonnesPersonnalisees{GetLibelleChampExport(), TriExport::Aucun}; };
    ExporterTexte(b.ui, demande, source);
    if (chemin)
        *chemin = f;
    return lireFichier(f);
}

// Views of several files, one after the other.
Vue ajouter(Vue a, const Vue &b)
{
    if (a.colonnes.isEmpty())
        a.colonnes = b.colonnes;
    a.lignes += b.lignes;
    return a;
}

// One format read back by one import: how the first competition's file is
// written and read into a target, and how a competition is seen through
// the format.
struct Lecture {
    // The view of the competition whose file is read.
    std::function<Vue(Banc &, qint32)> vueSource;
    // The view of a competition the file was read into (none: vueSource).
    std::function<Vue(Banc &, qint32)> vueLue{};
    // Writes the file of `source` and reads it into `cible`, or into a new
    // empty competition (0); answers the competition that received it.
    std::function<qint32(Banc &, qint32 source, qint32 cible)> relire;
    // The columns of the file the import does not read or the program does
    // not keep from it: not expected back.
    QStringList nonPortees;
    // What a row of the written competition is, seen through the read
    // format, where that format shows a value under another column (none:
    // the row as written).
    std::function<void(Banc &, QMap<QString, QString> &)> commeLue{};
    // The rows live outside competitions (captures, qualifiable athletes):
    // an empty target is the emptied table, the first is the table again.
    bool horsCompetition = false;
    // The rows that the import takes again, as new rows, when the file is
    // read into the competition that wrote it: those it has no key to find
    // (no bib nor licence), which it enters anew; the tables that count one
    // row more for each, and whether the format's view shows them twice.
    std::function<bool(const QMap<QString, QString> &)> relueEnDouble{};
    QStringList tablesEnDouble{};
    bool doubleVisible = false;
    // The columns the import empties in a row it takes again (a bib another
    // entry wears).
    QStringList videesEnDouble{};
};

// A row that names its runner by neither bib nor licence.
bool sansCle(const QMap<QString, QString> &ligne)
{
    return ligne.value("dossard").isEmpty() && ligne.value("nolicence").isEmpty();
}

// Columns that the entries and results files write and that no entries
// import reads: the race's and the competition's (the target's own), the
// result columns and times the entries import leaves.
const QStringList kCourseEtCompetition{"nomcourse",       "codeappel",      "distancecourse",  "duree",
                                       "lieucompetition", "nomcompetition", "debutcompetition"};
const QStringList kResultats{"place",       "performancen",      "qualif",
                             "niveaures",   "tpsofficiel",       "tpsreel",
                             "placeekiden", "performancecumuln", "performanceindn"};

// The entries import of a competition of either management.
qint32 lireEngagements(Banc &b, const QString &chemin, qint32 cible)
{
    const bool ekiden =
        b.db.scalar("SELECT notypecompet FROM tCompetition WHERE nocompetition = ?", {cible}).toInt() == 2;
    if (ekiden) {
        ekiden::ImportEngagementsEkiden importeur(b.contexte(cible), 0);
        b.importer(importeur, chemin, {.partielGarde = true});
    } else {
        events::ImportEngagements importeur(b.contexte(cible), std::nullopt);
        b.importer(importeur, chemin, {.partielGarde = true});
    }
    return cible;
}

Lecture entrees(TypeExportation type, Gestion gestion)
{
    Lecture l;
    l.vueSource = [type](Banc &b, qint32 c) { return vueTexte(b, type, {.noCompetition = c}); };
    if (type == TypeExportation::Qualifies)
        // The qualified read back are entries: seen as entries.
        l.vueLue = [](Banc &b, qint32 c) { return vueTexte(b, TypeExportation::Engages, {.noCompetition = c}); };
    l.relire = [type](Banc &b, qint32 source, qint32 cible) {
        if (!cible)
            cible = competitionVide(b.db, source);
        QString chemin;
        vueTexte(b, type, {.noCompetition = source}, &chemin);
        return lireEngagements(b, chemin, cible);
    };
    l.nonPortees = kCourseEtCompetition + kResultats;
    if (gestion == Gestion::Ekiden) {
        // Read into the event that wrote it, a leg without bib nor licence
        // is added again to its team (nothing finds it); every other leg is
        // refused as already entered.
        l.relueEnDouble = sansCle;
        l.tablesEnDouble = {"tAthlete", "tCompositionRelais"};
        l.doubleVisible = true;
        return l;
    }
    // Read into the competition that wrote it, a row without licence names
    // nobody: it is entered again as a new athlete, without the bib its
    // first entry wears; a licensed row is refused as already entered. The
    // qualified list does not show the new entry, which has no result.
    l.relueEnDouble = [](const QMap<QString, QString> &ligne) { return ligne.value("nolicence").isEmpty(); };
    l.tablesEnDouble = {"tAthlete", "tEngagement_Individuel"};
    l.doubleVisible = type != TypeExportation::Qualifies;
    l.videesEnDouble = {"dossard"};
    return l;
}

// A results file of each part of a competition (its races, its Ekiden
// events), each read by `lire` into the same part of the target.
Lecture resultats(QList<qint32> (*parties)(Database &, qint32), PorteeExport (*portee)(qint32, qint32),
                  std::function<void(Banc &, const QString &, qint32 partie, qint32 cible)> lire)
{
    Lecture l;
    l.vueSource = [parties, portee](Banc &b, qint32 c) {
        Vue v;
        for (const qint32 partie : parties(b.db, c))
            v = ajouter(v, vueTexte(b, TypeExportation::Resultats, portee(c, partie)));
        return v;
    };
    l.relire = [parties, portee, lire](Banc &b, qint32 source, qint32 cible) {
        if (!cible)
            cible = competitionVide(b.db, source);
        for (const qint32 partie : parties(b.db, source)) {
            QString chemin;
            vueTexte(b, TypeExportation::Resultats, portee(source, partie), &chemin);
            lire(b, chemin, partie, cible);
        }
        return cible;
    };
    // The competition is the target's; the level is computed again.
    l.nonPortees = {"lieucompetition", "nomcompetition", "debutcompetition", "niveaures"};
    return l;
}

Lecture resultatsIndividuels()
{
    Lecture l = resultats(
        coursesIndividuelles,
        [](qint32 c, qint32 course) { return PorteeExport{.noCompetition = c, .noCourse = course}; },
        [](Banc &b, const QString &chemin, qint32 course, qint32 cible) {
            teams::RecalculCourseImportee recalcul(false);
            results::ImportResultatsInd importeur(b.contexte(cible),
                                                  {.noCourse = memeCourse(b.db, course, cible), .recalcul = &recalcul});
            b.importer(importeur, chemin, {.partielGarde = true});
        });
    // Its finish goes to the new entry: the race shows it once.
    l.relueEnDouble = sansCle;
    l.tablesEnDouble = {"tAthlete", "tEngagement_Individuel"};
    return l;
}

Lecture resultatsEkiden()
{
    return resultats(
        epreuvesEkiden, [](qint32 c, qint32 e) { return PorteeExport{.noCompetition = c, .noEpreuve = e}; },
        [](Banc &b, const QString &chemin, qint32 e, qint32 cible) {
            ekiden::EpreuveEkidenImport epreuve(b.contexte(cible), memeEpreuveEkiden(b.db, e, cible));
            ImportResultatsEkiden importeur(epreuve);
            b.importer(importeur, chemin, {.partielGarde = true});
        });
}

// The competition exchange file, as a new competition or merged.
Lecture fichierCompetition(bool fusion)
{
    Lecture l;
    l.vueSource = [](Banc &b, qint32 c) {
        const QString chemin = b.fichier(QStringLiteral("vue.kzbt"));
        ExporterFichierCompetition(b.db, b.ui, chemin, c);
        // Each row of each table, its keys and links as ranks.
        Vue v;
        for (const QString &ligne : kzbttest::vueFichier(chemin)) {
            const qsizetype deuxPoints = ligne.indexOf(QStringLiteral(": "));
            QMap<QString, QString> champs{{"table", ligne.left(deuxPoints)}};
            for (const QString &champ : ligne.mid(deuxPoints + 2).split(QStringLiteral(", "))) {
                const qsizetype egal = champ.indexOf(u'=');
                champs.insert(champ.left(egal), champ.mid(egal + 1));
            }
            v.lignes << champs;
        }
        return v;
    };
    l.relire = [fusion](Banc &b, qint32 source, qint32 cible) {
        const QString chemin = b.fichier(QStringLiteral("competition.kzbt"));
        ExporterFichierCompetition(b.db, b.ui, chemin, source);
        if (!cible && fusion)
            cible = competitionVide(b.db, source);
        const IssueImportCompetition issue =
            ImporterFichierCompetition(b.db, b.ui, chemin,
                                       {.mode = cible ? ModeImportCompetition::Fusion : ModeImportCompetition::Nouvelle,
                                        .noCompetitionCible = cible,
                                        .dossierTemporaire = b.install.baseFolder(),
                                        .aujourdhui = QDate(2026, 5, 1)});
        return issue.noCompetition;
    };
    return l;
}

// The chronometer's own captures, exported and read back for correction
// (the window's commands: its captures replaced by the file's).
struct Chrono : workspace::FenetreChrono {
    bool enDuree() const override { return false; }
    QString poste() const override { return {}; }
    QString dossierExport() const override { return {}; }
    void setDossierExport(const QString &) override {}
    void arreter() override {}
    void recharger() override {}
};

Vue vueChrono(Banc &b)
{
    const QString chemin = b.fichier(QStringLiteral("Chrono.txt"));
    ExporterChrono(b.db, b.ui, chemin, false, QString());
    return lireFichier(chemin);
}

Lecture fichierChrono()
{
    Lecture l;
    l.horsCompetition = true;
    l.vueSource = [](Banc &b, qint32) { return vueChrono(b); };
    l.relire = [](Banc &b, qint32 source, qint32 cible) {
        const QString chemin = b.fichier(QStringLiteral("Chrono.txt"));
        ExporterChrono(b.db, b.ui, chemin, false, QString());
        if (!cible)
            b.db.exec("DELETE FROM tChrono");
        Chrono fenetre;
        b.ui.answerFile(chemin);
        workspace::ImporterFichierTemps(b.db, b.ui, b.dossiers(), fenetre);
        return source;
    };
    return l;
}

// The captures read as a race's bibs or times: the race whose bibs they
// are, emptied, then as it was.
Lecture listeCourse(bool dossards)
{
    Lecture l;
    // The file's rows in arrival order: their places, the runner after a
    // hors-concours one sharing his.
    l.vueSource = [](Banc &b, qint32) {
        Vue v = vueChrono(b);
        v.colonnes << "place";
        int place = 0;
        bool apresHc = false;
        for (auto &ligne : v.lignes) {
            if (!apresHc)
                ++place;
            ligne.insert("place", QString::number(place));
            apresHc = b.db.scalar("SELECT e.hc FROM tEngagement_Individuel e JOIN tCourse c ON "
                                  "c.noepreuvecompetitionind = e.noepreuvecompetition WHERE c.nocourse = ? AND "
                                  "e.dossard = ?",
                                  {b.riche.courseChrono, ligne.value("dossard").toInt()})
                          .toInt() != 0;
        }
        return v;
    };
    l.vueLue = [](Banc &b, qint32 c) {
        const qint32 course = b.riche.courseChrono;
        Vue v = vueTexte(b, TypeExportation::Resultats, {.noCompetition = c, .noCourse = course});
        Vue lue;
        lue.colonnes = {"dossard", "performancen", "place"};
        for (const auto &ligne : v.lignes)
            lue.lignes << QMap<QString, QString>{{"dossard", ligne.value("dossard")},
                                                 {"performancen", ligne.value("performancen")},
                                                 {"place", ligne.value("place")}};
        return lue;
    };
    l.relire = [dossards](Banc &b, qint32 source, qint32 cible) {
        const qint32 course = b.riche.courseChrono;
        const QString chemin = b.fichier(QStringLiteral("Chrono.txt"));
        ExporterChrono(b.db, b.ui, chemin, false, QString());
        // The race emptied first: the list fills it.
        if (!cible)
            b.db.exec("DELETE FROM tResultat WHERE nocourse = ?", {course});
        results::PageResultatsInd saisie(b.db, b.ui, course);
        struct Liste : TextImporter {
            Liste(results::PageResultatsInd &s, bool d) : saisie(s), lecture(d), dossards(d) {}
            results::PageResultatsInd &saisie;
            ImportDossardsTemps lecture;
            bool dossards;
            results::PageResultatsInd::BilanListe bilan;
            bool verifierFichier(const QString &f, Interaction &ui, ImportLog *log) override
            {
                return lecture.verifierFichier(f, ui, log);
            }
            ResultatImporteur importer(ImportRun &run) override
            {
                const ResultatImporteur r = lecture.importer(run);
                const auto demander = [&run](const MessageBox &box) { return run.demander(box); };
                bilan = dossards ? saisie.ImportDossard(lecture.lignes(), demander)
                                 : saisie.ImportTemps(lecture.sequence(), demander);
                return r;
            }
            void signaler(Interaction &) override { saisie.AfficherBilanListe(bilan); }
        } liste(saisie, dossards);
        b.importer(liste, chemin, {.rejetsNormaux = true});
        return source;
    };
    // A list carries no comment into a race's results.
    l.nonPortees = {"commentaire"};
    return l;
}

// The captures of an Ekiden leg (its finishes' bibs and cumulated times, in
// arrival order) read as the leg's bibs or times: the leg emptied of its
// finishes (a bib list) or of their times (a time list), then as it was.
Lecture listeRelais(bool dossards)
{
    const auto captures = [](Banc &b) {
        b.db.exec("DELETE FROM tChrono");
        b.db.exec("INSERT INTO tChrono (dossard, performancen, performance, poste) SELECT cr.dossard, "
                  "r.performancen, r.performance, '' FROM tResultat r JOIN tCompositionRelais cr ON "
                  "cr.nocompositionrelais = r.nocompositionrelais WHERE r.nocourse = ? ORDER BY r.place",
                  {b.riche.relaisPartage});
    };
    Lecture l;
    l.vueSource = [captures](Banc &b, qint32) {
        captures(b);
        Vue v = vueChrono(b);
        v.colonnes << "place";
        for (qsizetype i = 0; i < v.lignes.size(); ++i)
            v.lignes[i].insert("place", QString::number(i + 1));
        return v;
    };
    l.vueLue = [](Banc &b, qint32 c) {
        const QString etape =
            b.db.scalar("SELECT nomcourse FROM tCourse WHERE nocourse = ?", {b.riche.relaisPartage}).toString();
        Vue lue;
        lue.colonnes = {"dossard", "performancen", "place"};
        for (const qint32 e : epreuvesEkiden(b.db, c))
            for (const auto &ligne :
                 vueTexte(b, TypeExportation::Resultats, {.noCompetition = c, .noEpreuve = e}).lignes)
                if (ligne.value("nomcourse") == etape)
                    lue.lignes << QMap<QString, QString>{{"dossard", ligne.value("dossard")},
                                                         {"performancen", ligne.value("performancen")},
                                                         {"place", ligne.value("place")}};
        return lue;
    };
    l.relire = [captures, dossards](Banc &b, qint32 source, qint32 cible) {
        captures(b);
        const QString chemin = b.fichier(QStringLiteral("Chrono.txt"));
        ExporterChrono(b.db, b.ui, chemin, false, QString());
        if (!cible && dossards)
            b.db.exec("DELETE FROM tResultat WHERE nocourse = ?", {b.riche.relaisPartage});
        if (!cible && !dossards)
            b.db.exec("UPDATE tResultat SET performancen = NULL, performance = NULL, performanceindn = NULL, "
                      "performanceind = NULL WHERE nocourse = ?",
                      {b.riche.relaisPartage});
        ekiden::ImportListeRelais liste(b.riche.relaisPartage, dossards);
        b.importer(liste, chemin, {.rejetsNormaux = true});
        return source;
    };
    l.nonPortees = {"commentaire"};
    return l;
}

// The qualifiables window's rows, as its export writes them: under its
// filter of each person its name list offers, so that every row is found
// by the name the window shows for it.
struct Qualifiables {
    explicit Qualifiables(Database &db, const qualification::FiltreQualifiables &filtre = {})
        : echange(
              db, [filtre] { return qualification::EtatQualifiables{.filtre = filtre}; },
              [] { return qualification::OptionsCompletion{}; })
    {
    }
    qualification::EchangeQualifiables echange;
};

QString exporterQualifiables(Banc &b, const qualification::FiltreQualifiables &filtre = {})
{
    Qualifiables q(b.db, filtre);
    const QString chemin = b.fichier(QStringLiteral("qualifiables.txt"));
    b.ui.answerFile(chemin);
    workspace::ExporterQualifiables(b.ui, b.dossiers(), q.echange);
    return chemin;
}

Vue vueQualifiables(Banc &b)
{
    Vue v;
    for (const QString &personne : qualification::valeursFiltre(b.db, qualification::ValeursFiltre::NomPrenom))
        v = ajouter(v, lireFichier(exporterQualifiables(b, {.nom = personne})));
    return v;
}

// A qualifiable row is found again by its licence and performance: one
// without either is added at each reading.
bool sansLicenceOuPerformance(const QMap<QString, QString> &ligne)
{
    return ligne.value("nolicence").isEmpty() || ligne.value("performancen").isEmpty();
}

Lecture qualifiables()
{
    Lecture l;
    l.horsCompetition = true;
    l.vueSource = [](Banc &b, qint32) { return vueQualifiables(b); };
    l.relire = [](Banc &b, qint32 source, qint32 cible) {
        const QString chemin = exporterQualifiables(b);
        if (!cible)
            b.db.exec("DELETE FROM tQualifiable");
        Qualifiables q(b.db);
        b.ui.answerFile(chemin);
        workspace::ImporterQualifiables(b.db, b.ui, b.dossiers(), q.echange, FormatQualifiables::TexteEchange);
        return source;
    };
    // The validity code is the window's, computed on the rows it reads.
    l.nonPortees = {"criterevalid"};
    l.relueEnDouble = sansLicenceOuPerformance;
    l.tablesEnDouble = {"tQualifiable"};
    l.doubleVisible = true;
    return l;
}

// The performance archive read by the qualifiables window: each result of
// each athlete a qualifiable row.
Lecture performances()
{
    Lecture l;
    l.horsCompetition = true;
    // The results of the competition, with every field.
    l.vueSource = [](Banc &b, qint32 c) {
        Vue v = vueTexte(b, TypeExportation::Personnalise, {.noCompetition = c});
        Vue resultats;
        resultats.colonnes = v.colonnes;
        for (const auto &ligne : v.lignes)
            if (!ligne.value("place").isEmpty())
                resultats.lignes << ligne;
        return resultats;
    };
    l.vueLue = [](Banc &b, qint32) { return vueQualifiables(b); };
    l.relire = [](Banc &b, qint32 source, qint32 cible) {
        const QString archive = b.fichier(QStringLiteral("performances.zip"));
        ExporterPerformance(b.ui, b.db,
                            {.portee = {source, 0, 0},
                             .options = {.aujourdhui = QDate(2026, 5, 1)},
                             .cheminArchive = archive,
                             .motDePasse = qp::kMotDePasseExportPerfDefaut,
                             .fichierLog = b.journal()});
        if (!cible)
            b.db.exec("DELETE FROM tQualifiable");
        Qualifiables q(b.db);
        b.ui.answerFile(archive);
        workspace::ImporterQualifiables(b.db, b.ui, b.dossiers(), q.echange, FormatQualifiables::FichierExportPerf);
        return source;
    };
    // A qualifiable row shows the athlete's own club under the team's
    // columns, its performance as the entry's, and the official name of its
    // event's call code as the race's name.
    l.commeLue = [](Banc &b, QMap<QString, QString> &ligne) {
        ligne.insert(
            "nomcourse",
            b.db.scalar("SELECT nomepreuve FROM tEpreuve WHERE codeappel = ?", {ligne.value("codeappel")}).toString());
        ligne.insert("noclubequipe", ligne.value("noclub"));
        ligne.insert("nomequipe",
                     b.db.scalar("SELECT nomclub FROM tClub WHERE noclub = ?", {ligne.value("noclub")}).toString());
        ligne.insert("nodeptequipe", ligne.value("nodept"));
        ligne.insert("ligueequipe", ligne.value("noligue"));
        ligne.insert("perfengagementn", ligne.value("performancen"));
    };
    // The columns that cannot come back: the qualifiable row keeps no field
    // for them, and its file writes them empty.
    const QMap<QString, QString> sansChamp{
        {"dossard", "a performance is an athlete's, not a bib's"},
        {"indiceequipe", "the team columns hold the athlete's club, which has no index"},
        {"typeengagement", "no entry: the kind of entry is not kept"},
        {"commentaireengagement", "no entry: its comment is not kept"},
        {"typeparticipant", "no team: the challenge is not kept"},
        {"commentaire", "no entry: its comment is not kept"},
        {"nomepreuve", "the event is named by the official name of its call code (nomcourse)"},
        {"distancecourse", "the race's distance is not kept"},
        {"adresse1", "the athlete's address is not kept"},
        {"adresse2", "the athlete's address is not kept"},
        {"codepostal", "the athlete's address is not kept"},
        {"ville", "the athlete's address is not kept"},
        {"tel", "the athlete's telephone is not kept"},
        {"email", "the athlete's e-mail is not kept"},
        {"cotisationpaye", "no entry: its fee is not kept"},
        {"certifmedicalfourni", "no entry: its certificate is not kept"},
        {"hc", "no entry: hors-concours is not kept"},
        {"invite", "no entry: an invitation is not kept"},
        {"ordreathlete", "an individual result: no leg"},
        {"categorieekiden", "an individual result: no Ekiden team"},
        {"sexeekiden", "an individual result: no Ekiden team"},
        {"placeekiden", "an individual result: no Ekiden team"},
        {"performancecumuln", "an individual result: no Ekiden team"},
        {"performanceindn", "an individual result: no leg"},
        {"pratiquant", "the athlete's practising flag is not kept"},
        {"typelicence", "the athlete's licence type is not kept"},
        {"niveaures", "the result's level is not kept"},
        {"tpsofficiel", "one performance is kept: the ranking one (performancen)"},
        {"tpsreel", "one performance is kept: the ranking one (performancen)"},
    };
    l.nonPortees = sansChamp.keys();
    l.relueEnDouble = sansLicenceOuPerformance;
    l.tablesEnDouble = {"tQualifiable"};
    l.doubleVisible = true;
    return l;
}

Lecture fichierJury()
{
    Lecture l;
    l.vueSource = [](Banc &b, qint32 c) {
        const QString chemin = b.fichier(QStringLiteral("jury.txt"));
        try {
            jury::EcrireFichierJury(b.db, c, chemin);
        } catch (const Error &) {
            return Vue{}; // no official
        }
        return lireFichier(chemin);
    };
    l.relire = [](Banc &b, qint32 source, qint32 cible) {
        const QString chemin = b.fichier(QStringLiteral("jury.txt"));
        jury::EcrireFichierJury(b.db, source, chemin);
        if (!cible)
            cible = competitionVide(b.db, source);
        b.ui.answerFile(chemin);
        jury::ImporterJury(b.db, b.ui, cible, false,
                           {.dossier = b.install.path(QStringLiteral("ImportExport")), .fichierLog = b.journal()});
        return cible;
    };
    return l;
}

// The drivers of the reads the export table names.
std::optional<Lecture> lecture(const Relecture &r)
{
    using I = TypeImportation;
    using E = TypeExportation;
    switch (r.importation) {
    case I::Engagements:
        if (r.exportation == E::Engages || r.exportation == E::Qualifies || r.exportation == E::Personnalise)
            return entrees(r.exportation, r.gestion);
        break;
    case I::ResultatsInd:
        if (r.exportation == E::Resultats)
            return resultatsIndividuels();
        break;
    case I::ResultatsEkiden:
        if (r.exportation == E::Resultats)
            return resultatsEkiden();
        break;
    case I::Competition:
    case I::FusionCompetition:
        if (r.exportation == E::Competition)
            return fichierCompetition(r.importation == I::FusionCompetition);
        break;
    case I::FichierChrono:
        if (r.exportation == E::FichierChrono)
            return fichierChrono();
        break;
    case I::ListeDossards:
    case I::ListeTemps:
        if (r.exportation == E::FichierChrono)
            return r.gestion == Gestion::Ekiden ? listeRelais(r.importation == I::ListeDossards)
                                                : listeCourse(r.importation == I::ListeDossards);
        break;
    case I::Qualifiables:
        if (r.exportation == E::Qualifiables)
            return qualifiables();
        if (r.exportation == E::Performance)
            return performances();
        break;
    case I::Jury:
        if (r.exportation == E::Jury)
            return fichierJury();
        break;
    default:
        break;
    }
    return std::nullopt;
}

QString nom(TypeExportation t)
{
    static const QMap<TypeExportation, QString> noms{{TypeExportation::Competition, "competition file"},
                                                     {TypeExportation::FichierChrono, "chronometer file"},
                                                     {TypeExportation::Engages, "entries"},
                                                     {TypeExportation::Qualifies, "qualified"},
                                                     {TypeExportation::Resultats, "results"},
                                                     {TypeExportation::Personnalise, "custom export"},
                                                     {TypeExportation::Qualifiables, "qualifiables"},
                                                     {TypeExportation::Performance, "performance archive"},
                                                     {TypeExportation::Jury, "jury file"}};
    return noms.value(t, QStringLiteral("export %1").arg(int(t)));
}
QString nom(TypeImportation t)
{
    static const QMap<TypeImportation, QString> noms{{TypeImportation::Competition, "a new competition"},
                                                     {TypeImportation::FusionCompetition, "a merge"},
                                                     {TypeImportation::FichierChrono, "the chronometer"},
                                                     {TypeImportation::ListeDossards, "a bib list"},
                                                     {TypeImportation::ListeTemps, "a time list"},
                                                     {TypeImportation::Engagements, "the entries import"},
                                                     {TypeImportation::ResultatsInd, "the results import"},
                                                     {TypeImportation::ResultatsEkiden, "the Ekiden results import"},
                                                     {TypeImportation::Qualifiables, "the qualifiables window"},
                                                     {TypeImportation::Jury, "the jury window"}};
    return noms.value(t, QStringLiteral("import %1").arg(int(t)));
}

} // namespace

Q_DECLARE_METATYPE(Relecture)

class TestRoundTrip : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void everyExportIsReadBack_data();
    void everyExportIsReadBack();

private:
    qp::test::DatabaseCopies m_copies;
    qp::test::TempInstall m_modele;
    QString m_riche;
    roundtrip::Riche m_numeros;
    std::unique_ptr<qp::test::TempInstall> m_install;
    Database m_db;
    Poste m_ui;
};

void TestRoundTrip::initTestCase()
{
    m_copies.create();
    m_riche = m_modele.path(QStringLiteral("riche.db"));
    QVERIFY(QFile::copy(m_copies.copy(), m_riche));
    Database db;
    db.open(m_riche);
    Poste ui;
    m_numeros = roundtrip::construire(db, ui);
    db.close();
}

void TestRoundTrip::init()
{
    m_install = std::make_unique<qp::test::TempInstall>();
    const QString copie = m_install->path(QStringLiteral("base/Vindar.db"));
    QDir().mkpath(m_install->baseFolder());
    QVERIFY(QFile::copy(m_riche, copie));
    m_db.open(copie);
    m_ui = Poste();
}

void TestRoundTrip::cleanup()
{
    m_db.close();
}

void TestRoundTrip::everyExportIsReadBack_data()
{
    QTest::addColumn<Relecture>("relecture");
    for (const TypeExportation t : typesExportation()) {
        const QList<Relecture> lues = relectures(t);
        if (lues.isEmpty())
            QTest::addRow("%s: not read back", qPrintable(nom(t)))
                << Relecture{t, TypeImportation::Licencies, Gestion::Toutes};
        for (const Relecture &r : lues)
            QTest::addRow("%s read by %s, %s", qPrintable(nom(t)), qPrintable(nom(r.importation)),
                          r.gestion == Gestion::Ekiden ? "Ekiden" : "individual")
                << r;
    }
}

void TestRoundTrip::everyExportIsReadBack()
{
    QFETCH(Relecture, relecture);
    if (relectures(relecture.exportation).isEmpty())
        QFAIL(qPrintable(QStringLiteral("not read back: %1").arg(nom(relecture.exportation))));
    const std::optional<Lecture> l = lecture(relecture);
    if (!l)
        QFAIL(qPrintable(
            QStringLiteral("not driven: %1 read by %2").arg(nom(relecture.exportation), nom(relecture.importation))));
    Banc b{m_db, m_ui, *m_install, m_numeros};
    const qint32 premiere = relecture.gestion == Gestion::Ekiden ? m_numeros.ekiden : m_numeros.individuelle;
    const auto vueLue = l->vueLue ? l->vueLue : l->vueSource;

    Vue source = l->vueSource(b, premiere);
    QVERIFY2(!source.lignes.isEmpty(), "the rich competition gives this format no row");
    if (l->commeLue)
        for (auto &ligne : source.lignes)
            l->commeLue(b, ligne);
    const QStringList attendu = portees(source, l->nonPortees);

    // Read into an empty competition: every carried column of every row.
    const qsizetype boites = m_ui.messages.size();
    const qint32 lue = l->relire(b, premiere, 0);
    const QString journal = b.texteJournal();
    QStringList dit;
    for (qsizetype i = boites; i < m_ui.messages.size(); ++i)
        dit << m_ui.messages.at(i).text;
    const QStringList relu = portees(vueLue(b, lue), l->nonPortees);
    if (relu != attendu) {
        qWarning().noquote() << difference(attendu, relu) << "\nlog:\n" << journal << "\nboxes:\n" << dit.join(u'\n');
        QFAIL("read into an empty competition, the rows differ");
    }
    QVERIFY2(journal.trimmed().isEmpty(), qPrintable(journal));
    QVERIFY2(b.refusTus.isEmpty(), qPrintable(b.refusTus.join(u'\n')));
    QVERIFY2(arriveesEnDouble(m_db).isEmpty(), qPrintable(arriveesEnDouble(m_db).join(u'\n')));

    // The competition that read the file, as its installation sends it back
    // (its exchange file merged into the first): the first is as it was.
    if (!l->horsCompetition && lue != premiere) {
        const Lecture fusion = fichierCompetition(true);
        const QStringList premiereAvant = portees(fusion.vueSource(b, premiere), {});
        const QString envoi = b.fichier(QStringLiteral("envoi.kzbt"));
        ExporterFichierCompetition(m_db, m_ui, envoi, lue);
        // Its Ekiden lists are the first's, read again: kept as they are.
        m_ui.garderListes = true;
        ImporterFichierCompetition(m_db, m_ui, envoi,
                                   {.mode = ModeImportCompetition::Fusion,
                                    .noCompetitionCible = premiere,
                                    .dossierTemporaire = m_install->baseFolder(),
                                    .aujourdhui = QDate(2026, 5, 1)});
        m_ui.garderListes = false;
        const QStringList premiereApres = portees(fusion.vueSource(b, premiere), {});
        if (premiereApres != premiereAvant) {
            qWarning().noquote() << difference(premiereAvant, premiereApres);
            QFAIL("the competition that read the file, merged into the first, changed it");
        }
        QVERIFY2(arriveesEnDouble(m_db).isEmpty(), qPrintable(arriveesEnDouble(m_db).join(u'\n')));
    }

    // The file read into the first: nothing more, nothing less, but the rows
    // the import has no key to find.
    const qint32 cible = l->horsCompetition ? lue : premiere;
    const auto vueCible = [&] { return l->horsCompetition ? vueLue(b, lue) : l->vueSource(b, premiere); };
    QMap<QString, qint64> comptesAttendus = comptes(m_db, cible);
    Vue avant = vueCible();
    if (l->relueEnDouble) {
        const qsizetype lignes = avant.lignes.size();
        for (qsizetype i = 0; i < lignes; ++i) {
            if (!l->relueEnDouble(avant.lignes.at(i)))
                continue;
            for (const QString &t : l->tablesEnDouble)
                ++comptesAttendus[t];
            if (!l->doubleVisible)
                continue;
            QMap<QString, QString> relue = avant.lignes.at(i);
            for (const QString &c : l->videesEnDouble)
                relue.insert(c, QString());
            avant.lignes << relue;
        }
    }
    const QStringList attenduApres = portees(avant, l->nonPortees);
    l->relire(b, premiere, cible);
    const QStringList apres = portees(vueCible(), l->nonPortees);
    if (apres != attenduApres) {
        qWarning().noquote() << difference(attenduApres, apres) << "\nlog:\n" << b.texteJournal();
        QFAIL("read into the first competition, its rows changed");
    }
    QCOMPARE(comptes(m_db, cible), comptesAttendus);
    QVERIFY2(b.refusTus.isEmpty(), qPrintable(b.refusTus.join(u'\n')));
    QVERIFY2(arriveesEnDouble(m_db).isEmpty(), qPrintable(arriveesEnDouble(m_db).join(u'\n')));
}

QTEST_GUILESS_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
