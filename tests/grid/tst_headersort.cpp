// A header click orders a grid's real rows by what the column shows:
// numbers numerically, times and distances by their value (10'05'' after
// 9'58'', 1h00'05'' after both), names in French order (Émile between Élodie
// and Eric), dates by date; the rows without a value together at one end.
// Every grid
// of the program's list, shown by its page or window over a cross and an
// Ekiden competition, and the chronometer's, which keeps an order of its
// own: nothing here names a grid or a column, so that one added later is
// swept as well. The order is read from the texts the grid shows, not from
// the field the program sorts on.

#include "database/Catalogue.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "model/competition/cCompetition.h"
#include "printing/FiltresResultat.h"
#include "printing/ui/FenetreFiltreResultat.h"
#include "printing/ui/FenetreFormatEtiquette.h"
#include "qualification/ui/FenetreQualifiable.h"
#include "shell/Application.h"
#include "shell/GrillesProgramme.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/BancSaisie.h"
#include "testsupport/ProgramRun.h"
#include "timing/SessionChrono.h"
#include "timing/ui/ChronoWindow.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/EntryListPage.h"
#include "workspace/ui/FenetreGestionRecord.h"
#include "workspace/ui/FenetrePodium.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>
#include <variant>

using namespace qp;
using namespace qp::test;

namespace
{

bool estNombre(schema::FieldType t)
{
    return t == schema::FieldType::Byte || t == schema::FieldType::Integer || t == schema::FieldType::Long ||
           t == schema::FieldType::Double;
}

// The numeric twin of a column shown as text: the number F + "n" beside the
// text F, or F beside its text F + "formate" (a time, a distance, points).
bool aUnJumeau(const grid::Column &c, const QList<grid::Column> &colonnes)
{
    QStringList candidats{c.field + QLatin1Char('n')};
    if (c.field.endsWith(QLatin1String("formate")))
        candidats << c.field.chopped(7);
    for (const QString &f : candidats) {
        if (std::ranges::any_of(colonnes, [&f](const grid::Column &o) { return o.field == f; }))
            return true;
        if (!c.table.isEmpty()) {
            const schema::FieldDef *twin = schema::table(c.table).field(f);
            if (twin && estNombre(twin->type))
                return true;
        }
    }
    return false;
}

// What a column's texts are ordered by.
enum class Ordre {
    Nombre, // a number as written (a place, a bib, a count)
    Valeur, // a time or a distance: its digits (1h02'03'' is 10203, 12km005 12005)
    Nom,    // a name or a code: French order, accents, case and blanks around aside
    Date,   // dd/mm/yyyy
    Tour,   // a lap's label: its start segment, its laps by number, the final lap
    Aucun,  // a Yes/No: its two values together
};

Ordre ordreDe(const grid::Column &c, const QList<grid::Column> &colonnes)
{
    if (c.format == grid::Format::YesNo)
        return Ordre::Aucun;
    if (c.format == grid::Format::ShortDate)
        return Ordre::Date;
    if (c.field == QLatin1String("libtour"))
        return Ordre::Tour;
    if (c.editDigits || aUnJumeau(c, colonnes))
        return Ordre::Valeur;
    if (!c.table.isEmpty())
        if (const schema::FieldDef *f = schema::table(c.table).field(c.field); f && estNombre(f->type))
            return Ordre::Nombre;
    return Ordre::Nom;
}

// A text's place in its column's order: none for a cell without a value.
using Cle = std::variant<double, QString>;

QString replie(const QString &texte)
{
    QString sans;
    for (const QChar ch : texte.trimmed().normalized(QString::NormalizationForm_D))
        if (ch.category() != QChar::Mark_NonSpacing)
            sans += ch;
    return sans.toCaseFolded();
}

std::optional<Cle> cleDe(Ordre ordre, const QString &texte)
{
    const QString t = texte.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    switch (ordre) {
    case Ordre::Nombre: {
        bool ok = false;
        const double v = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? std::optional<Cle>(v) : std::optional<Cle>(replie(t));
    }
    case Ordre::Valeur: {
        QString chiffres;
        for (const QChar ch : t)
            if (ch.isDigit())
                chiffres += ch;
        // A status ("DNF") counts as no time.
        if (chiffres.isEmpty())
            return std::nullopt;
        return Cle(chiffres.toDouble());
    }
    case Ordre::Date: {
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? std::optional<Cle>(double(d.toJulianDay())) : std::nullopt;
    }
    case Ordre::Tour: {
        if (t == QLatin1String("Final"))
            return Cle(1e9);
        static const QRegularExpression tour(QStringLiteral("^Tour n° (\\d+)$"));
        const QRegularExpressionMatch m = tour.match(t);
        return Cle(m.hasMatch() ? m.captured(1).toDouble() : 0.0);
    }
    case Ordre::Nom:
    case Ordre::Aucun:
        return Cle(replie(t));
    }
    return std::nullopt;
}

bool avant(const Cle &a, const Cle &b)
{
    if (a.index() != b.index())
        return a.index() < b.index(); // numbers before texts
    if (const auto *x = std::get_if<double>(&a))
        return *x < std::get<double>(b);
    return std::get<QString>(a) < std::get<QString>(b);
}

QString texteCle(const std::optional<Cle> &c)
{
    if (!c)
        return QStringLiteral("∅");
    if (const auto *x = std::get_if<double>(&*c))
        return QString::number(*x, 'g', 12);
    return std::get<QString>(*c);
}

// The column's keys in the rows' order; empty when they are in order: the
// keys ascending (a Yes/No: each value's rows together), the rows without
// a value together at one end.
QString horsOrdre(Ordre ordre, const QList<std::optional<Cle>> &cles)
{
    QStringList vues;
    for (const auto &c : cles)
        vues << texteCle(c);
    const auto faute = [&vues](const QString &pourquoi) { return pourquoi + QStringLiteral(" : ") + vues.join(" | "); };
    // The rows without a value: one block, at the start or the end.
    qsizetype premier = -1, dernier = -1;
    for (qsizetype i = 0; i < cles.size(); ++i)
        if (!cles[i]) {
            if (premier < 0)
                premier = i;
            dernier = i;
        }
    if (premier >= 0) {
        const bool bloc = std::all_of(cles.begin() + premier, cles.begin() + dernier + 1,
                                      [](const auto &c) { return !c.has_value(); });
        if (!bloc || (premier != 0 && dernier != cles.size() - 1))
            return faute(QStringLiteral("rows without a value among the others"));
    }
    QList<Cle> valeurs;
    for (const auto &c : cles)
        if (c)
            valeurs << *c;
    if (ordre == Ordre::Aucun) {
        for (qsizetype i = 1; i < valeurs.size(); ++i)
            for (qsizetype j = i + 1; j < valeurs.size(); ++j)
                if (valeurs[j] == valeurs[i - 1] && valeurs[i] != valeurs[i - 1])
                    return faute(QStringLiteral("one value's rows apart"));
        return {};
    }
    for (qsizetype i = 1; i < valeurs.size(); ++i)
        if (avant(valeurs[i], valeurs[i - 1]))
            return faute(QStringLiteral("not ascending"));
    return {};
}

// The column's header clicked as a user clicks it.
void cliquerEntete(QTableView &vue, int colonne)
{
    QHeaderView *entete = vue.horizontalHeader();
    vue.scrollTo(vue.model()->index(0, colonne));
    const int x = entete->sectionViewportPosition(colonne) + entete->sectionSize(colonne) / 2;
    QTest::mouseClick(entete->viewport(), Qt::LeftButton, {}, QPoint(x, entete->height() / 2));
}

// What one header click sorted, for the report of the grid's columns.
struct Tri {
    QString grille; // the owner of its column table, or "Chronomètre"
    QString colonne;
    QString champ; // the field it shows
    Ordre ordre = Ordre::Nom;
    int valeurs = 0; // distinct values in the column
    QString faute;   // empty when in order
};

// The program with a cross and an Ekiden, their rows made to tell a text's
// order from a value's: runners named ÉLIE, EMERY and ETANG (French order,
// not the characters' codes), bibs 9, 10 and 100, times 9'58'' and
// 1h00'05'' beside the 30'00'' ones, a fourth lap of 12'00'', points 6 and
// 12, qualifiables and filters and criteria of those times.
struct BancTri : BancCompetitions {
    std::unique_ptr<printing::cFiltreRes> filtreRes;
    std::unique_ptr<printing::FenetreFiltreResultat> filtres;
    std::unique_ptr<printing::FenetreFormatEtiquette> formats;
    QList<Tri> tris;

    ~BancTri()
    {
        formats.reset();
        filtres.reset();
        app.reset();
    }

    void preparer()
    {
        croisement();
        ekiden();
        const QVariant epreuve = scalar("SELECT noepreuvecompetitionind FROM tCourse WHERE nocourse = ?", {noCourse});
        const qint64 nantes = scalar("SELECT noequipe FROM tEquipe WHERE nomequipe = 'US NANTES'").toLongLong();
        struct Coureur {
            const char *nom, *prenom;
            int dossard;
            int perf;
            const char *texte;
        };
        int place = static_cast<int>(scalar("SELECT MAX(place) FROM tResultat WHERE nocourse = ?", {noCourse}).toInt());
        for (const Coureur &c :
             {Coureur{"ÉLIE", "Élodie", 10, 958, "9'58''"}, Coureur{"EMERY", "Emile", 9, 10005, "1h00'05''"},
              Coureur{"ETANG", "Eric", 100, 0, ""}}) {
            const qint64 athlete =
                insert("INSERT INTO tAthlete (nocompetition, nom, prenom, anneenaissance, categorie, "
                       "sexe, nationalite, nodept, noligue) VALUES (?, ?, ?, '1991', 'SE', 'M', "
                       "'FRA', '044', 'PDL')",
                       {cross, QString::fromUtf8(c.nom), QString::fromUtf8(c.prenom)});
            const qint64 engagement =
                insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, noequipe, dossard, hc, "
                       "typeengagement, perfengagement, perfengagementn) VALUES (?, ?, ?, ?, 0, 'E', ?, ?)",
                       {epreuve, athlete, nantes, c.dossard, QString::fromUtf8(c.texte), c.perf ? c.perf : 99999999});
            if (c.perf)
                insert("INSERT INTO tResultat (nocourse, noengagement, place, performance, performancen) VALUES (?, "
                       "?, ?, ?, ?)",
                       {noCourse, engagement, ++place, QString::fromUtf8(c.texte), c.perf});
        }
        insert("INSERT INTO tResultatDetailIndCrDuree (noresultat, notour, typetour, performance, performancen) "
               "SELECT noresultat, 4, 1, '12''00''''', 1200 FROM tResultatDetailIndCrDuree WHERE notour = 3");
        insert("INSERT INTO tResultatEquipe (nocourse, noequipe, nomequipe, place, placecumul, placecumuln) "
               "VALUES (?, ?, 'US NANTES', 2, '12', 12)",
               {noCourse, nantes});
        for (const auto &[categorie, texte, perf] : {std::tuple{"CA", "9'58''", 958}, {"JU", "1h00'05''", 10005}}) {
            insert("INSERT INTO tQualifCourse (nocourse, categorie, sexe, perfmin, perfminn) VALUES (?, ?, 'M', ?, ?)",
                   {noCourse, QString::fromLatin1(categorie), QString::fromUtf8(texte), perf});
            insert("INSERT INTO tFiltreIndiv (nocourse, nomfiltre, sexe, performance, performancen, unitelimitation) "
                   "VALUES (?, ?, 'M', ?, ?, 'temps maxi')",
                   {noCourse, QString::fromLatin1(categorie), QString::fromUtf8(texte), perf});
        }
        for (const auto &[nom, texte, perf] : {std::tuple{"ÉLIE", "9'58''", 958}, {"EMERY", "1h00'05''", 10005}})
            insert("INSERT INTO tQualifiable (nolicence, nom, prenom, sexe, categorie, codeappel, nomcourse, "
                   "performancen, performance, epreuveduree, lieucompetition, niveaucompet, debutcompetition) VALUES "
                   "(NULL, ?, 'Paul', 'M', 'SE', 'CRO', 'Cross long', ?, ?, 0, 'Lille', '0', '2025-01-12')",
                   {QString::fromUtf8(nom), perf, QString::fromUtf8(texte)});
        // A second team of the Ekiden, faster than the first: 58'30''
        // before 1h00'00''.
        const qint64 ekNantes = insert("INSERT INTO tEquipe (nocompetition, nomequipe, noligue, nodept) VALUES (?, "
                                       "'US NANTES', 'PDL', '044')",
                                       {ekidenNo});
        insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe, commentaire, place, performancecumul, "
               "performancecumuln) SELECT noepreuvecompetition, ?, 'Autre', 2, '58''30''''', 5830 FROM "
               "tEngagementEkiden WHERE noequipe <> ? LIMIT 1",
               {ekNantes, ekNantes});
        // The places 1 to 3 of the race on its podium.
        insert("INSERT INTO tPodium (noresultat1, niveaupodium, placepodium, categoriepodium, statutvalid, libpodium) "
               "SELECT noresultat, 'D', place, 'SE', 0, 'Podium' FROM tResultat WHERE nocourse = ? AND place IN (2, 3)",
               {noCourse});
    }

    // Every column of the grid's shown rows sorted by a click on its header.
    void trier(grid::ui::GridView &v)
    {
        grid::GridModel *m = v.gridModel();
        if (!m || m->rowCount() < 2)
            return;
        const QString grille = shell::proprietaireGrille(*m->declaration().columnEnum);
        const QList<grid::Column> colonnes = m->declaration().columns;
        v.window()->activateWindow();
        v.setFocus();
        for (int c = 0; c < colonnes.size(); ++c) {
            const grid::Column &col = colonnes[c];
            if (v.isColumnHidden(c) || col.caption.isEmpty() || !col.sortable)
                continue;
            cliquerEntete(v, c);
            ui.messages.clear();
            const Ordre ordre = ordreDe(col, colonnes);
            noter({grille, col.caption, col.field, ordre}, *v.model(), c);
        }
    }

    void noter(Tri t, const QAbstractItemModel &m, int c)
    {
        QList<std::optional<Cle>> cles;
        QSet<QString> distinctes;
        for (int r = 0; r < m.rowCount(); ++r) {
            cles << cleDe(t.ordre, m.index(r, c).data().toString());
            if (cles.last())
                distinctes.insert(texteCle(cles.last()));
        }
        t.valeurs = static_cast<int>(distinctes.size());
        t.faute = horsOrdre(t.ordre, cles);
        tris.append(t);
    }

    // The grids of every node of a competition's tree (the entries page in
    // both its modes).
    void arbre(qint32 competition)
    {
        ouvrirCompetition(competition);
        for (const QString &key : noeuds()) {
            cliquer(key);
            QWidget *page = compet()->currentPage();
            if (!page)
                continue;
            const auto grilles = [this](QWidget *p) {
                for (grid::ui::GridView *v : p->findChildren<grid::ui::GridView *>())
                    if (v->isVisibleTo(p))
                        trier(*v);
            };
            grilles(page);
            if (auto *liste = qobject_cast<workspace::EntryListPage *>(page)) {
                QTest::mouseClick(liste->button(1), Qt::LeftButton);
                grilles(compet()->currentPage());
                QTest::mouseClick(liste->button(1), Qt::LeftButton);
            }
        }
    }

    // The grids of the windows opened over the pages, as the user opens them.
    void fenetres()
    {
        ouvrirCompetition(cross);
        cliquer(cleCourse);
        QVERIFY(ws().commandes().run(QStringLiteral("GestionRecordCompet"), {true}));
        if (ws().commandes().run(QStringLiteral("GestionPodiumCourse"), {0}))
            if (auto *f = app->mainWindow().findChild<workspace::FenetrePodium *>())
                trier(f->grille());
        cliquer(cleCourse);
        if (ws().commandes().run(QStringLiteral("GestionRecordCompet"), {false}))
            if (auto *f = app->mainWindow().findChild<workspace::FenetreGestionRecord *>())
                trier(*f->grille());
        app->mainWindow().action(shell::menu::competition(6))->trigger();
        if (auto *f = app->mainWindow().findChild<qualification::FenetreQualifiable *>())
            trier(*f->vue());
        filtreRes = std::make_unique<printing::cFiltreRes>(db());
        filtres = std::make_unique<printing::FenetreFiltreResultat>(db(), ui, *filtreRes);
        filtres->Affiche({noCourse, QStringLiteral("Course"), cross});
        trier(*filtres->grille().vue());
        formats = std::make_unique<printing::FenetreFormatEtiquette>(db(), ui);
        formats->ChargerFormats();
        formats->show();
        trier(*formats->grille().vue());
    }

    // The chronometer's grid, its rows taken in race mode: bibs 100, 9 and
    // 10 at 50'00'', 1h00'05'' and 9'58'', one row without bib or time,
    // comments in French order; then in lap mode, laps of two bibs.
    void chronometre()
    {
        app->mainWindow().action(shell::menu::chronometre(0))->trigger();
        timing::ChronoWindow *f = app->chronoWindow();
        QVERIFY(f);
        timing::ChronoStore &store = f->session().store();
        struct Appui {
            const char *dossard;
            int temps;
            const char *commentaire;
        };
        qint32 nb = 0;
        for (const Appui &a :
             {Appui{"100", 5000, "Étoile"}, Appui{"9", 10005, "emile"}, Appui{"10", 958, "Elan"}, Appui{"", 0, ""}}) {
            timing::SaisieChrono s{.dossard = QString::fromLatin1(a.dossard), .nbSaisie = nb};
            if (a.temps)
                s.temps = a.temps;
            const timing::Enregistrement e = store.EnregistrerTemps(timing::ModeChrono::Course, s);
            nb = e.nbSaisie;
            store.modifierCommentaire(e.noChrono, QString::fromUtf8(a.commentaire));
        }
        f->recharger();
        trierChrono(*f);
        store.vider();
        for (const Appui &a : {Appui{"7", 500, ""}, Appui{"8", 510, ""}, Appui{"7", 1005, ""}, Appui{"8", 1020, ""},
                               Appui{"7", 1458, ""}})
            store.EnregistrerTemps(
                timing::ModeChrono::Duree,
                {.dossard = QString::fromLatin1(a.dossard), .temps = a.temps, .distances = {400, 1000}});
        f->InitForm(timing::ModeChrono::Duree);
        f->session().distanceDepart = QStringLiteral("400");
        f->session().distanceTour = QStringLiteral("1000");
        f->recharger();
        trierChrono(*f, {static_cast<int>(timing::ColonneChrono::Tour), static_cast<int>(timing::ColonneChrono::TpTour),
                         static_cast<int>(timing::ColonneChrono::Dossard)});
    }

    void trierChrono(timing::ChronoWindow &f, const QList<int> &seules = {})
    {
        QTableView &v = *f.grille();
        const auto ordreChrono = [](int c) {
            switch (static_cast<timing::ColonneChrono>(c)) {
            case timing::ColonneChrono::Dossard:
            case timing::ColonneChrono::NoSaisie:
                return Ordre::Nombre;
            case timing::ColonneChrono::Perf:
            case timing::ColonneChrono::TpTour:
                return Ordre::Valeur;
            case timing::ColonneChrono::Tour:
                return Ordre::Tour;
            default:
                return Ordre::Nom;
            }
        };
        for (int c = 0; c < v.model()->columnCount(); ++c) {
            if (v.isColumnHidden(c) || (!seules.isEmpty() && !seules.contains(c)))
                continue;
            cliquerEntete(v, c);
            const QString titre = v.model()->headerData(c, Qt::Horizontal).toString();
            noter({QStringLiteral("Chronomètre"), titre, titre, ordreChrono(c)}, *v.model(), c);
        }
    }
};

} // namespace

class TestHeaderSort : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void rowsInTheColumnsOrder_data();
    void rowsInTheColumnsOrder();
    void everyGridIsSorted();
    void textOrderAndValueOrderAreTold_data();
    void textOrderAndValueOrderAreTold();

private:
    std::unique_ptr<BancTri> m_banc;
};

void TestHeaderSort::initTestCase()
{
    m_banc = std::make_unique<BancTri>();
    m_banc->preparer();
    m_banc->arbre(m_banc->cross);
    m_banc->arbre(m_banc->ekidenNo);
    m_banc->fenetres();
    m_banc->chronometre();
    QVERIFY(!m_banc->tris.isEmpty());
}

void TestHeaderSort::cleanupTestCase()
{
    m_banc.reset();
}

void TestHeaderSort::rowsInTheColumnsOrder_data()
{
    QTest::addColumn<int>("tri");
    for (int i = 0; i < m_banc->tris.size(); ++i) {
        const Tri &t = m_banc->tris[i];
        QTest::newRow(qPrintable(QStringLiteral("%1 / %2 (#%3)").arg(t.grille, t.colonne).arg(i))) << i;
    }
}

// Each column's rows, once its header is clicked, in the order of what it
// shows.
void TestHeaderSort::rowsInTheColumnsOrder()
{
    QFETCH(int, tri);
    const Tri &t = m_banc->tris[tri];
    QVERIFY2(t.faute.isEmpty(), qPrintable(t.faute));
}

// Every grid of the program's list, and the chronometer's, had rows sorted
// by several of its columns with more than one value in them: a sweep that
// reached none would pass empty.
void TestHeaderSort::everyGridIsSorted()
{
    QStringList sansTri;
    QStringList grilles{QStringLiteral("Chronomètre")};
    for (const shell::GrilleProgramme &g : shell::grillesProgramme())
        grilles << g.proprietaire;
    for (const QString &g : grilles) {
        const bool trie =
            std::ranges::any_of(m_banc->tris, [&g](const Tri &t) { return t.grille == g && t.valeurs > 1; });
        if (!trie)
            sansTri << g;
    }
    QVERIFY2(sansTri.isEmpty(), qPrintable("no rows sorted: " + sansTri.join(", ")));
}

void TestHeaderSort::textOrderAndValueOrderAreTold_data()
{
    QTest::addColumn<QString>("grille");
    QTest::addColumn<QString>("champ");
    QTest::addColumn<int>("ordre");
    // Columns whose rows, as the fixture makes them, are in another order
    // as texts than as values: their check tells one from the other.
    const QString resultats("Résultats d'une course ou d'un relais Ekiden");
    const auto ligne = [](const char *nom, const QString &grille, const char *champ, Ordre ordre) {
        QTest::newRow(nom) << grille << QString::fromUtf8(champ) << static_cast<int>(ordre);
    };
    ligne("results, time", resultats, "performance", Ordre::Valeur);
    ligne("results, bib", resultats, "dossard", Ordre::Nombre);
    ligne("results, name", resultats, "nom", Ordre::Nom);
    ligne("entries, entry time", "Engagements (liste)", "perfengagement", Ordre::Valeur);
    ligne("entries, bib", "Engagements (liste)", "dossard", Ordre::Nombre);
    ligne("entries, first name", "Engagements (liste)", "prenom", Ordre::Nom);
    ligne("athletes, name", "Athlètes", "nom", Ordre::Nom);
    ligne("laps, lap time", "Détail des tours", "performance", Ordre::Valeur);
    ligne("team results, points", "Résultats par équipe", "placecumul", Ordre::Valeur);
    ligne("Ekiden team results, time", "Résultats par équipe Ekiden", "performancecumul", Ordre::Valeur);
    ligne("qualifiables, time", "Qualifiables", "performance", Ordre::Valeur);
    ligne("qualification criteria, minimum", "Critères de qualification d'une course", "perfmin", Ordre::Valeur);
    ligne("result filters, time", "Filtres de résultats", "performance", Ordre::Valeur);
    ligne("chronometer, time", "Chronomètre", "Perf.", Ordre::Valeur);
    ligne("chronometer, bib", "Chronomètre", "Dossard", Ordre::Nombre);
    ligne("chronometer, comment", "Chronomètre", "Commentaire", Ordre::Nom);
    ligne("chronometer, lap", "Chronomètre", "Tour", Ordre::Tour);
}

// The fixture's witnesses: these columns were sorted, read in the order the
// test names, with values that order otherwise as texts.
void TestHeaderSort::textOrderAndValueOrderAreTold()
{
    QFETCH(QString, grille);
    QFETCH(QString, champ);
    QFETCH(int, ordre);
    const auto t = std::ranges::find_if(
        m_banc->tris, [&](const Tri &x) { return x.grille == grille && x.champ == champ && x.valeurs > 1; });
    QVERIFY2(t != m_banc->tris.end(), "not sorted over several values");
    QCOMPARE(static_cast<int>(t->ordre), ordre);
    QVERIFY2(t->faute.isEmpty(), qPrintable(t->faute));
}

QP_PROGRAM_TEST_MAIN(TestHeaderSort)
#include "tst_headersort.moc"
