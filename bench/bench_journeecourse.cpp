// A road race's day end to end through the program's own functions, with no
// window: 300,000 licensees imported, the competition with its event and race
// created, the entry file imported, bibs assigned, the finish read as a bib
// list with times, places numbered, teams ranked, the results print prepared
// and laid out to PDF. Each step works on what the one before wrote, at 1,500
// at 20,000 and at 50,000 entries. Beside each step, in the same run, its
// reference: the plain SQLite (or plain Qt painting) work for the same rows,
// run on a copy of the database as it stood before the step, and the
// process's peak memory while the program did the step (the input files are
// on disk before the first step and the generated data gone, so that the peak
// is the program's). The table of steps goes to the standard output; the
// benchmark's time is the program's total.

#include "DonneesLicencies.h"
#include "MemoireProcessus.h"
#include "NullInteraction.h"
#include "ReferencesSql.h"
#include "RunBenchmarks.h"
#include "core/Clock.h"
#include "core/Names.h"
#include "core/Performance.h"
#include "database/NewDatabase.h"
#include "exchange/ChronoFile.h"
#include "exchange/ImportDriver.h"
#include "model/athletes/Contextes.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/events/EntryImport.h"
#include "model/events/cEpreuve.h"
#include "model/events/cEpreuves.h"
#include "model/races/ParamCourse.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "model/results/ListesChrono.h"
#include "platform/Database.h"
#include "printing/Impression.h"
#include "printing/ImpressionResultatsInd.h"
#include "printing/PrintRequest.h"
#include "printing/reports/ReportData.h"
#include "printing/reports/ReportDesign.h"
#include "printing/reports/ReportLayout.h"
#include "printing/reports/ReportPainter.h"
#include "reference_import/LicenceFile.h"
#include "rules/AffectationDossards.h"
#include "rules/ClassementEquipe.h"
#include "rules/ContexteCourse.h"
#include "rules/Numerotation.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <map>
#include <numeric>
#include <random>

namespace
{

using namespace qp;

constexpr int kLicencies = 300'000;
constexpr int kParEquipe = 15;

constexpr int kTailles[] = {1'500, 20'000, 50'000};

// The input files, written once for the run: the licensee file, and for each
// size the entry file (licensees drawn at random, fifteen to a team). The
// generated licensees are dropped once written, so that the memory the steps
// measure is the program's, not the benchmark's data.
struct Fichiers {
    QTemporaryDir dir;
    QString licencies;
    std::map<int, QString> engagements;

    Fichiers()
    {
        licencies = dir.filePath(QStringLiteral("LICENCE.txt"));
        const std::vector<bench::Licencie> personnes = bench::ecrireFichierLicencies(licencies, kLicencies);
        std::vector<std::size_t> choix(personnes.size());
        std::iota(choix.begin(), choix.end(), 0);
        std::shuffle(choix.begin(), choix.end(), std::mt19937(20250412));
        for (const int n : kTailles) {
            const int equipes = std::max(1, n / kParEquipe);
            QString engages = QStringLiteral(
                "Engagés\r\ndossard\tnolicence\tnom\tprenom\tsexe\tanneenaissance\tnomequipe\tindiceequipe\r\n");
            for (int i = 0; i < n; ++i) {
                const bench::Licencie &l = personnes[choix[static_cast<std::size_t>(i)]];
                engages += QStringLiteral("\t%1\t%2\t%3\t%4\t%5\tAC Ville %6\t\r\n")
                               .arg(l.licence, l.nom, l.prenom, l.sexe)
                               .arg(l.annee)
                               .arg(i % equipes + 1);
            }
            engagements[n] = dir.filePath(QStringLiteral("engages%1.txt").arg(n));
            QFile f(engagements[n]);
            f.open(QIODevice::WriteOnly);
            f.write(toWindows1252(engages));
        }
    }
};

Fichiers &fichiers()
{
    static Fichiers f;
    return f;
}

struct Etape {
    const char *nom;
    double programme = 0; // seconds
    double reference = 0;
    double pic = 0;    // the process's peak resident memory while the program did the step, in MB
    double hausse = 0; // that peak less the memory in use when the step began, in MB
};

double chronometrer(const std::function<void()> &travail)
{
    QElapsedTimer t;
    t.start();
    travail();
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

// The program's part of a step: its time, and its memory into `e`.
double mesurer(Etape &e, const std::function<void()> &travail)
{
    bench::repartirPic();
    const double debut = bench::memoireMo("VmRSS:");
    const double secondes = chronometrer(travail);
    e.pic = bench::memoireMo("VmHWM:");
    e.hausse = std::max(0.0, e.pic - debut);
    return secondes;
}

void verifier(bool condition, const char *quoi)
{
    if (!condition)
        throw std::runtime_error(quoi);
}

// One race day of `n` entries in its own folder and database.
class JourneeCourse
{
public:
    explicit JourneeCourse(int n) : m_n(n)
    {
        m_base = m_dir.filePath(QStringLiteral("Vindar.db"));
        schema::createDatabase(m_base);
        m_db.open(m_base);
        ecrireFichiers();
    }

    std::vector<Etape> courir()
    {
        std::vector<Etape> etapes;
        etapes.push_back(licencies());
        etapes.push_back(competition());
        etapes.push_back(engagements());
        etapes.push_back(dossards());
        etapes.push_back(arrivee());
        etapes.push_back(places());
        etapes.push_back(equipes());
        etapes.push_back(preparationImpression());
        etapes.push_back(pdf());
        return etapes;
    }

private:
    // The finish as a bib list: every bib, in a shuffled order, with rising
    // times.
    void ecrireFichiers()
    {
        m_engagements = fichiers().engagements.at(m_n);
        std::vector<int> ordre(static_cast<std::size_t>(m_n));
        std::iota(ordre.begin(), ordre.end(), 1);
        std::shuffle(ordre.begin(), ordre.end(), std::mt19937(7));
        QByteArray arrivee = "Arrivée\r\ndossard\tperformancen\r\n";
        for (int i = 0; i < m_n; ++i) {
            const int s = 1800 + i * 7200 / m_n;
            arrivee += QByteArray::number(ordre[static_cast<std::size_t>(i)]) + '\t' +
                       QByteArray::number(s / 3600 * 10000 + s % 3600 / 60 * 100 + s % 60) + "\r\n";
        }
        m_arrivee = m_dir.filePath(QStringLiteral("arrivee.txt"));
        ecrire(m_arrivee, arrivee);
    }

    static void ecrire(const QString &chemin, const QByteArray &contenu)
    {
        QFile f(chemin);
        f.open(QIODevice::WriteOnly);
        f.write(contenu);
    }

    // A copy of the database as it stands, for a step's reference.
    QString copie()
    {
        const QString chemin = m_dir.filePath(QStringLiteral("reference.db"));
        QFile::remove(chemin);
        QFile::copy(m_base, chemin);
        return chemin;
    }

    // The reference of a step on a copy of the database, opened by the plain
    // QtSql connection of the program (its name collation registered).
    double reference(const std::function<void(Database &)> &travail)
    {
        Database db;
        db.open(copie());
        return chronometrer([&] { travail(db); });
    }

    Etape licencies()
    {
        Etape e{"Licenciés (300 000)"};
        const QByteArray fichier = QFile::encodeName(fichiers().licencies);
        const QByteArray base = QFile::encodeName(copie());
        e.reference = chronometrer([&] {
            verifier(bench::importerEnC(base.constData(), fichier.constData(),
                                        {.cacheKio = 65536, .commeImport = true}) == kLicencies,
                     "reference licensees");
        });
        e.programme = mesurer(e, [&] {
            const auto r = reference_import::ImporterLicencies(m_db, m_ui, fichiers().licencies, false, {},
                                                               m_dir.filePath(QStringLiteral("ErrImport.log")));
            verifier(r.outcome.result == reference_import::ImportResult::AllImported, "licensees");
        });
        return e;
    }

    Etape competition()
    {
        Etape e{"Compétition, épreuve, course"};
        e.reference = reference([](Database &db) {
            Transaction t(db);
            const QVariant c =
                db.query(QStringLiteral("INSERT INTO tCompetition (nomcompetition, notypecompet) VALUES ('10 km', 3)"))
                    .lastInsertId();
            const QVariant ep = db.query(QStringLiteral("INSERT INTO tEpreuveCompetitionInd (nocompetition, "
                                                        "nomepreuve) VALUES (?, '10 km')"),
                                         {c})
                                    .lastInsertId();
            db.exec(QStringLiteral("INSERT INTO tCourse (noepreuvecompetitionind, nomcourse, distancecourse, "
                                   "nbathleteind, nbathleteeq) VALUES (?, 'Toutes', 10000, 6, 4)"),
                    {ep});
            t.commit();
        });
        e.programme = mesurer(e, [&] {
            competition::ModelServices s;
            s.db = &m_db;
            s.ui = &m_ui;
            s.clock = &m_horloge;
            s.ekidenLegs = [] { return QList<competition::EkidenLeg>{}; };
            m_etat = std::make_unique<competition::WorkspaceState>(s);
            m_etat->typeGestion = competition::TypeGestion::Individuel;
            m_competitions = std::make_unique<competition::cCompetitions>(*m_etat);
            m_competition = &m_competitions->Item(m_competitions->AddNew(competition::TypeCompetition::HorsStade));
            const events::NouvelleEpreuve n = m_competition->epreuves().AddNew(QStringLiteral("10 km"));
            verifier(n.refus.isEmpty(), "event");
            m_epreuve = &m_competition->epreuves().Item(n.key);
            races::cCourse &course = m_epreuve->courses().Item(m_epreuve->courses().AddNew());
            m_noCourse = course.NoCourse();
            races::SaisieCourse saisie{.nomCourse = QStringLiteral("Toutes"), .distance = QStringLiteral("10000")};
            saisie.nbAthleteInd = QStringLiteral("6");
            saisie.nbAthleteEq = QStringLiteral("4");
            verifier(!races::ControleParamCourse(m_db, saisie), "race check");
            verifier(races::EnregistrerCourse(m_db, m_noCourse, saisie, false).etat ==
                         races::EnregistrementCourse::Enregistree,
                     "race");
        });
        return e;
    }

    // The reference: the athletes, teams and entries of the file inserted
    // by prepared statements in one transaction, without any check, each
    // line's licensee row read by its licence, each row as the import leaves
    // it (the athlete's name keys and the defaults of a new athlete and entry).
    Etape engagements()
    {
        Etape e{"Engagements (import)"};
        const qint32 noEpreuve = m_epreuve->NoEpreuveCompetition();
        const qint32 noCompetition = m_competition->NoCompetition();
        e.reference = reference([&](Database &db) {
            QFile f(m_engagements);
            f.open(QIODevice::ReadOnly);
            const QStringList lignes = fromWindows1252(f.readAll()).split(QStringLiteral("\r\n"));
            Transaction t(db);
            QHash<QString, qint64> equipes;
            Statement equipe(db, QStringLiteral("INSERT INTO tEquipe (nocompetition, nomequipe) VALUES (?, ?)"));
            Statement licencie(db, QStringLiteral("SELECT nolicence, nom, prenom, noclub, datenaissance, categorie, "
                                                  "sexe, anpremlicence, datevalidlicence, datemutation, codemute, "
                                                  "niveauclassean_1, nationalite, codeetranger, datecartesejour, "
                                                  "datepremlicenceclub, datemaj, officiel, entraineur, adresse1, "
                                                  "adresse2, codepostal, ville, pratiquant, typelicence FROM "
                                                  "tLicencie WHERE nolicence = ?"));
            qsizetype lu = 0;
            Statement athlete(db, QStringLiteral("INSERT INTO tAthlete (nocompetition, nolicence, nom, prenom, sexe, "
                                                 "anneenaissance, codemute, pratiquant, nationalite, categorie, "
                                                 "nomrecherche, prenomrecherche) VALUES (?, ?, ?, ?, ?, ?, 0, -1, "
                                                 "'?', '?', ?, ?)"));
            Statement entree(db, QStringLiteral("INSERT INTO tEngagement_Individuel (noepreuvecompetition, "
                                                "noathlete, noequipe, typeengagement, cotisationpaye, "
                                                "certifmedicalfourni, invite, hc) VALUES (?, ?, ?, 'E', 0, 0, 0, 0)"));
            for (qsizetype i = 2; i < lignes.size(); ++i) {
                const QStringList c = lignes[i].split(QLatin1Char('\t'));
                if (c.size() < 6)
                    continue;
                auto eq = equipes.constFind(c[5]);
                if (eq == equipes.cend())
                    eq = equipes.insert(c[5], equipe.insert({noCompetition, c[5]}));
                // The licensee's row, each of its values read.
                licencie.select({c[0]});
                if (licencie.next())
                    for (int k = 0; k < licencie.columnCount(); ++k)
                        lu += licencie.value(k).toString().size();
                const qint64 no =
                    athlete.insert({noCompetition, c[0], c[1], c[2], c[3], c[4], names::fold(c[1]), names::fold(c[2])});
                entree.exec({noEpreuve, no, *eq});
            }
            t.commit();
            benchmark::DoNotOptimize(lu);
        });
        e.programme = mesurer(e, [&] {
            events::ImportEngagements importer({m_db, m_ui, athletes::reglesCompetition(*m_competition)}, noEpreuve);
            exchange::ContexteFichier contexte;
            contexte.Fichier = m_engagements;
            exchange::ImporterFichierTexte(m_db, m_ui, contexte, importer,
                                           {.fichierLog = m_dir.filePath(QStringLiteral("ErrImport.log"))});
            verifier(contexte.NbValides == m_n && contexte.NbInvalides == 0, "entries");
        });
        return e;
    }

    Etape dossards()
    {
        Etape e{"Dossards"};
        const qint32 noEpreuve = m_epreuve->NoEpreuveCompetition();
        e.reference = reference([&](Database &db) {
            Transaction t(db);
            db.exec(QStringLiteral("UPDATE tEngagement_Individuel SET dossard = n.rang FROM (SELECT e.noengagement "
                                   "AS no, ROW_NUMBER() OVER (ORDER BY a.nom, a.prenom, e.noengagement) AS rang FROM "
                                   "tEngagement_Individuel e JOIN tAthlete a ON a.noathlete = e.noathlete WHERE "
                                   "e.noepreuvecompetition = ?) n WHERE tEngagement_Individuel.noengagement = n.no"),
                    {noEpreuve});
            t.commit();
        });
        e.programme = mesurer(e, [&] {
            rules::OptionsAffectation options;
            options.affectation = true;
            options.dossFirst = 1;
            options.tri = rules::TriAffectation::NomPrenom;
            const rules::ResultatAffectation r =
                rules::AffecterDossards(m_db, rules::DemandeAffectation{noEpreuve, 0, false}, options);
            verifier(r.nbDossards == m_n, "bibs");
        });
        return e;
    }

    // The reference: the file read and cut, the event's entries by bib read
    // into a hash, one prepared INSERT a line.
    Etape arrivee()
    {
        Etape e{"Arrivée (liste de dossards)"};
        const qint32 noEpreuve = m_epreuve->NoEpreuveCompetition();
        e.reference = reference([&](Database &db) {
            QFile f(m_arrivee);
            f.open(QIODevice::ReadOnly);
            const QList<QByteArray> lignes = f.readAll().split('\n');
            Transaction t(db);
            QHash<qint64, qint64> parDossard;
            Statement lecture(db, QStringLiteral("SELECT dossard, noengagement FROM tEngagement_Individuel WHERE "
                                                 "noepreuvecompetition = ?"));
            lecture.select({noEpreuve});
            while (lecture.next())
                parDossard.insert(lecture.integer(0), lecture.integer(1));
            Statement insert(db, QStringLiteral("INSERT INTO tResultat (nocourse, place, noengagement, performancen, "
                                                "performance, tpsofficiel, tpsofficielformate) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?)"));
            int place = 0;
            for (qsizetype i = 2; i < lignes.size(); ++i) {
                const QList<QByteArray> c = lignes[i].trimmed().split('\t');
                if (c.size() < 2)
                    continue;
                const qint64 perf = c[1].toLongLong();
                const QString texte = FormaterPerformance(kMasqueTemps, QString::number(perf)).texte;
                insert.exec({m_noCourse, ++place, parDossard.value(c[0].toLongLong()), perf, texte, perf, texte});
            }
            t.commit();
        });
        e.programme = mesurer(e, [&] {
            // As the results page reads a list: the file through the import,
            // the lines applied by the race's results with the race's event.
            class Liste : public exchange::TextImporter
            {
            public:
                Liste(JourneeCourse &j) : m_j(j) {}
                exchange::ResultatImporteur importer(exchange::ImportRun &run) override
                {
                    const exchange::ResultatImporteur r = m_lecture.importer(run);
                    m_bilan = results::ImportDossard(m_j.m_db, rules::chargerContexte(m_j.m_db, m_j.m_noCourse),
                                                     m_lecture.lignes(), {}, m_j.m_epreuve);
                    return r;
                }
                results::BilanDossards m_bilan;

            private:
                JourneeCourse &m_j;
                exchange::ImportDossardsTemps m_lecture{true};
            } liste(*this);
            exchange::ContexteFichier contexte;
            contexte.Fichier = m_arrivee;
            exchange::ImporterFichierTexte(m_db, m_ui, contexte, liste,
                                           {.fichierLog = m_dir.filePath(QStringLiteral("ErrImport.log"))});
            verifier(liste.m_bilan.ajoutes == m_n && liste.m_bilan.engagementsCrees == 0, "finish");
        });
        return e;
    }

    Etape places()
    {
        Etape e{"Places"};
        e.reference = reference([&](Database &db) {
            Transaction t(db);
            db.exec(QStringLiteral("UPDATE tResultat SET place = n.rang FROM (SELECT noresultat AS no, ROW_NUMBER() "
                                   "OVER (ORDER BY performancen, noresultat) AS rang FROM tResultat WHERE nocourse "
                                   "= ?) n WHERE tResultat.noresultat = n.no"),
                    {m_noCourse});
            t.commit();
        });
        e.programme = mesurer(e, [&] { rules::CalculerPlace(m_db, m_noCourse); });
        return e;
    }

    // The reference: the members of each team chosen by a window function,
    // the complete teams' totals by one grouped insert, the members marked
    // and the teams ranked by RANK() OVER, the joins on indexed keys.
    Etape equipes()
    {
        Etape e{"Équipes"};
        e.reference = reference([&](Database &db) { bench::classementEquipesSql(db, m_noCourse, 6, 4); });
        e.programme = mesurer(e, [&] {
            const rules::BilanClassementEquipe b = rules::ClasserEquipes(m_db, m_noCourse);
            verifier(b.equipesClassees > 0, "teams");
        });
        return e;
    }

    // The reference: the rows of the results query copied by one
    // INSERT ... SELECT into a database of their own.
    Etape preparationImpression()
    {
        Etape e{"Impression : préparation"};
        m_moteur = std::make_unique<printing::cImpression>(m_ui, m_dir.filePath(QStringLiteral("base/posteImpr.db")));
        m_moteur->base().setAttenteEssai(0);
        m_resultats = std::make_unique<printing::ImpressionResultatsInd>(m_db, m_ui);
        m_demande = printing::PrintRequest::of(printing::TypeImpression::ResultatIndCourse);
        m_demande.noCompetition = m_competition->NoCompetition();
        m_demande.noEpreuve = m_epreuve->NoEpreuveCompetition();
        m_demande.noCourse = m_noCourse;
        m_demande.tri = printing::TriImpression::CoursePlace;
        e.reference = reference([&](Database &db) {
            bench::copieSql(db, m_resultats->GetReqRes(0, 0, m_noCourse, {}, printing::TriImpression::CoursePlace),
                            m_dir.filePath(QStringLiteral("copie.db")));
        });
        e.programme = mesurer(e, [&] {
            m_etatImprime = m_resultats->Imprime(*m_moteur, m_demande);
            verifier(m_etatImprime, "print");
        });
        return e;
    }

    // The reference: the printed rows read and drawn with plain Qt painting,
    // eight texts a line, sixty lines a page.
    Etape pdf()
    {
        Etape e{"Impression : mise en page et PDF"};
        e.reference = chronometrer([&] {
            QPdfWriter writer(m_dir.filePath(QStringLiteral("reference.pdf")));
            QPainter p(&writer);
            p.setFont(QFont(QStringLiteral("Helvetica"), 8));
            const int ligne = writer.height() / 64;
            int y = 0;
            QSqlQuery q = m_moteur->base().bdd().query(
                QStringLiteral("SELECT place, dossard, nomprenom, nomequipe, categoriesexe, performance, allure, "
                               "placecateg FROM tImprime1 ORDER BY rowid"));
            while (q.next()) {
                if (y >= 60) {
                    writer.newPage();
                    y = 0;
                }
                const int largeur = writer.width() / 8;
                for (int c = 0; c < 8; ++c)
                    p.drawText(c * largeur, (y + 2) * ligne, q.value(c).toString());
                ++y;
            }
        });
        e.programme = mesurer(e, [&] {
            reports::ReportDesign &etat = *m_etatImprime;
            const reports::ReportData donnees = reports::ReportData::load(m_moteur->base().bdd(), etat.tablesRead());
            const std::optional<reports::PageModel> mise = reports::layoutReport(etat, donnees);
            verifier(mise && mise->pageCount() > 0, "layout");
            reports::ReportPainter(*mise).writePdf(m_dir.filePath(QStringLiteral("resultats.pdf")));
        });
        return e;
    }

    int m_n;
    QTemporaryDir m_dir;
    QString m_base;
    QString m_engagements;
    QString m_arrivee;
    Database m_db;
    bench::NullInteraction m_ui;
    Clock m_horloge{[] { return QDateTime(QDate(2025, 4, 12), QTime(9, 0)); }};
    std::unique_ptr<competition::WorkspaceState> m_etat;
    std::unique_ptr<competition::cCompetitions> m_competitions;
    competition::cCompetition *m_competition = nullptr;
    events::cEpreuve *m_epreuve = nullptr;
    qint32 m_noCourse = 0;
    std::unique_ptr<printing::cImpression> m_moteur;
    std::unique_ptr<printing::ImpressionResultatsInd> m_resultats;
    printing::PrintRequest m_demande;
    reports::ReportDesign *m_etatImprime = nullptr;
};

// One line of the table, padded by characters (the names have accents).
void ligne(const QString &nom, const QString &programme, const QString &reference, const QString &rapport,
           const QString &pic, const QString &hausse)
{
    const QString texte = nom.leftJustified(34) + programme.rightJustified(13) + reference.rightJustified(13) +
                          rapport.rightJustified(9) + pic.rightJustified(9) + hausse.rightJustified(9);
    std::printf("%s\n", texte.toUtf8().constData());
}

void imprimer(int n, const std::vector<Etape> &etapes)
{
    std::printf("\nJournée de course, %d engagés\n", n);
    ligne(QStringLiteral("Étape"), QStringLiteral("Programme s"), QStringLiteral("Référence s"),
          QStringLiteral("Rapport"), QStringLiteral("Pic Mo"), QStringLiteral("+Mo"));
    double programme = 0;
    double reference = 0;
    const auto nombre = [](double v, int decimales) { return QString::number(v, 'f', decimales); };
    double pic = 0;
    for (const Etape &e : etapes) {
        ligne(QString::fromUtf8(e.nom), nombre(e.programme, 3), nombre(e.reference, 3),
              nombre(e.reference > 0 ? e.programme / e.reference : 0.0, 2), nombre(e.pic, 0), nombre(e.hausse, 0));
        programme += e.programme;
        reference += e.reference;
        pic = std::max(pic, e.pic);
    }
    ligne(QStringLiteral("Total"), nombre(programme, 3), nombre(reference, 3), nombre(programme / reference, 2),
          nombre(pic, 0), QString());
    std::printf("\n");
    std::fflush(stdout);
}

void BM_JourneeCourse(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    fichiers();
    for (auto _ : state) {
        try {
            JourneeCourse journee(n);
            const std::vector<Etape> etapes = journee.courir();
            double programme = 0;
            double reference = 0;
            for (const Etape &e : etapes) {
                programme += e.programme;
                reference += e.reference;
            }
            state.SetIterationTime(programme);
            state.counters["reference_s"] = reference;
            state.counters["rapport"] = programme / reference;
            imprimer(n, etapes);
        } catch (const std::exception &e) {
            // qp::Error among them: its description.
            state.SkipWithError(e.what());
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_JourneeCourse)
    ->Arg(kTailles[0])
    ->Arg(kTailles[1])
    ->Arg(kTailles[2])
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

int main(int argc, char **argv)
{
    return qp::bench::runBenchmarks(argc, argv, {.application = qp::bench::Application::Gui});
}
