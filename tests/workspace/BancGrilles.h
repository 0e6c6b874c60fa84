#pragma once

// Every grid of the program as the sweeps reach it: a cross, an Ekiden and a
// cross in network use, each grid of their pages and of the windows over
// them shown with a row, and the base as the fixture left it to put back
// after each case.

#include "database/Catalogue.h"
#include "database/SearchKeys.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"
#include "model/competition/DataControls.h"
#include "model/competition/TreeKey.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourse.h"
#include "model/races/cCourses.h"
#include "model/results/PageResultatsInd.h"
#include "model/results/cResultat.h"
#include "platform/Database.h"
#include "printing/FiltresResultat.h"
#include "printing/ui/FenetreFiltreResultat.h"
#include "printing/ui/FenetreFormatEtiquette.h"
#include "qualification/ui/FenetreQualifiable.h"
#include "shell/Application.h"
#include "shell/GrillesProgramme.h"
#include "shell/MainWindow.h"
#include "shell/MenuNames.h"
#include "testsupport/BancSaisie.h"
#include "testsupport/GridTyping.h"
#include "workspace/Workspace.h"
#include "workspace/ui/CompetitionWindow.h"
#include "workspace/ui/EntryListPage.h"
#include "workspace/ui/FenetreGestionRecord.h"
#include "workspace/ui/FenetrePodium.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <typeindex>

namespace qp::test::grilles
{

using grid::ui::GridView;

// --- The program and its fixture -------------------------------------------------

// A grid of the program as the sweep reaches it: shown by `ouvrir`, which
// answers its view with the row typed over current.
struct Surface {
    QString nom;
    std::type_index colonnes;
    std::function<GridView *()> ouvrir;
    // The only fields swept there, none for all (a grid swept elsewhere
    // shown again for a column of its own).
    QStringList seulement{};

    bool balayee(const QString &champ) const { return seulement.isEmpty() || seulement.contains(champ); }
};

struct Banc : BancCompetitions {
    // After a case: the grid's edit and row dropped, the boxes forgotten,
    // the base as the fixture made it.
    void remettre(GridView &v)
    {
        if (v.isEditing())
            v.cancelEdit();
        v.dropRowChanges();
        QCoreApplication::processEvents();
        ui.messages.clear();
        ui.errorDialogs.clear();
        instantane->restaurer();
    }

    // The surface shown again for the next case: the grid the last case
    // left, its rows read again when that case stored anything, while it is
    // shown in the order it opened with, nothing typed in it; else opened
    // afresh from its node or window.
    GridView *montrerDeNouveau(int s)
    {
        GridView *v = derniere;
        if (s != surfaceDerniere || !v || !v->isVisible() || v->isEditing() || v->gridModel()->hasPending() ||
            v->gridModel()->sort() != triDernier) {
            v = surfaces[s].ouvrir();
            surfaceDerniere = s;
            derniere = v;
            triDernier = v && v->gridModel() ? v->gridModel()->sort() : grid::Sort{};
            baseChangee = false;
            return v;
        }
        if (std::exchange(baseChangee, false))
            v->gridModel()->reload();
        QApplication::setActiveWindow(v->window());
        v->setFocus();
        v->setCurrentCell(0, 0);
        return v;
    }
    // After a case: the grid's edit and row dropped, the boxes forgotten, the
    // base as the fixture made it.
    void laisser(GridView *v)
    {
        if (v) {
            if (v->isEditing())
                v->cancelEdit();
            v->dropRowChanges();
        }
        QCoreApplication::processEvents();
        ui.messages.clear();
        ui.errorDialogs.clear();
        baseChangee = instantane->restaurer() || baseChangee;
    }
    QPointer<GridView> derniere;
    int surfaceDerniere = -1;
    grid::Sort triDernier;
    bool baseChangee = true;

    std::unique_ptr<Instantane> instantane;
    QStringList licencies0; // the athletes who hold a licence
    QList<Surface> surfaces;
    // The print dialog's editors, as it makes them.
    std::unique_ptr<printing::cFiltreRes> filtreRes;
    std::unique_ptr<printing::FenetreFiltreResultat> filtres;
    std::unique_ptr<printing::FenetreFormatEtiquette> formats;
    // The types of every cell over which a value was typed, for the report.
    QSet<std::type_index> balayees;

    ~Banc()
    {
        formats.reset();
        filtres.reset();
        app.reset();
    }

    // The name of each athlete who held a licence in the fixture (a licence
    // typed over his own on the entries list corrects it, as the athletes
    // list does).
    QStringList licencies()
    {
        QStringList out;
        QSqlQuery q = db().query(
            QStringLiteral("SELECT noathlete || ':' || COALESCE(nom, '') FROM tAthlete WHERE noathlete IN (%1) "
                           "ORDER BY noathlete")
                .arg(licencies0.join(QLatin1Char(','))));
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    // Every value the case stored (a row of a table it wrote that the
    // fixture did not hold) that does not read whole for its field; empty
    // when none.
    QString valeursIllisibles(const grid::Column &tapee)
    {
        QStringList fautes;
        for (const QString &t : instantane->modifiees()) {
            const schema::TableDef *td = schema::catalogue().table(t);
            if (!td)
                continue;
            const auto empreinte = [](const QVariantList &l) {
                QStringList s;
                for (const QVariant &x : l)
                    s << (x.isNull() ? QStringLiteral("\\N") : x.toString());
                return s.join(QChar(1));
            };
            QSet<QString> avant;
            for (const QVariantList &l : instantane->lignes(t))
                avant.insert(empreinte(l));
            QSqlQuery q = db().query(QStringLiteral("SELECT * FROM \"%1\"").arg(t));
            const QSqlRecord r = q.record();
            while (q.next()) {
                QVariantList l;
                for (int i = 0; i < r.count(); ++i)
                    l << q.value(i);
                if (avant.contains(empreinte(l)))
                    continue;
                for (int i = 0; i < r.count(); ++i) {
                    const schema::FieldDef *f = td->field(r.fieldName(i));
                    if (!f)
                        continue;
                    const bool typed = t == tapee.table && f->name.compare(tapee.field, Qt::CaseInsensitive) == 0;
                    if (const QString faute = valeurIllisible(*f, l[i], typed, typed && tapee.name); !faute.isEmpty())
                        fautes << QStringLiteral("%1.%2 : %3").arg(t, f->name, faute);
                }
            }
        }
        return fautes.join(QStringLiteral("; "));
    }

    // Every grid shown by a node of the tree: each node clicked, the grids
    // its page shows taken, the entries page in both its modes.
    void surfacesDeLArbre(const QString &competition, qint32 no)
    {
        ouvrirCompetition(no);
        for (const QString &key : noeuds()) {
            cliquer(key);
            QWidget *page = compet()->currentPage();
            if (!page)
                continue;
            const auto prendre = [&](QWidget *p, bool fiche) {
                for (GridView *v : p->findChildren<GridView *>()) {
                    if (!v->isVisibleTo(p) || !v->gridModel())
                        continue;
                    const std::type_index type = *v->gridModel()->declaration().columnEnum;
                    const QString nom = competition + QStringLiteral(" : ") + shell::proprietaireGrille(type);
                    // A grid shown on several nodes is typed into on the
                    // first that shows it with a row.
                    if (std::any_of(surfaces.begin(), surfaces.end(), [&](const Surface &s) { return s.nom == nom; }))
                        continue;
                    if (v->gridModel()->rowCount() == 0)
                        continue;
                    const QString objet = v->objectName();
                    surfaces.append({nom, type, [this, no, key, fiche, objet]() -> GridView * {
                                         return montrer(no, key, fiche, objet);
                                     }});
                }
            };
            prendre(page, false);
            if (auto *liste = qobject_cast<workspace::EntryListPage *>(page)) {
                QTest::mouseClick(liste->button(1), Qt::LeftButton);
                prendre(compet()->currentPage(), true);
                QTest::mouseClick(liste->button(1), Qt::LeftButton);
            }
        }
    }

    // Shows the grid of that name on the page of the node (the entries in
    // their form mode), its first row current.
    GridView *montrer(qint32 competition, const QString &key, bool fiche, const QString &objet)
    {
        ouvrirCompetition(competition);
        cliquer(key);
        QWidget *page = compet()->currentPage();
        if (auto *liste = qobject_cast<workspace::EntryListPage *>(page); liste && fiche) {
            QTest::mouseClick(liste->button(1), Qt::LeftButton);
            page = compet()->currentPage();
        }
        if (!page)
            return nullptr;
        for (GridView *v : page->findChildren<GridView *>(objet))
            if (v->isVisibleTo(page))
                return premiereLigne(v);
        return nullptr;
    }

    static GridView *premiereLigne(GridView *v)
    {
        if (!v || !v->gridModel() || v->gridModel()->rowCount() == 0)
            return nullptr;
        v->window()->activateWindow();
        v->setFocus();
        v->setCurrentCell(0, 0);
        return v;
    }

    // The grids of the windows the program opens over its pages, each
    // opened as the user opens it.
    void surfacesDesFenetres()
    {
        const auto fenetre = [this](const QString &nom, std::function<GridView *()> ouvrir) {
            GridView *v = ouvrir();
            surfaces.append(
                {nom, v && v->gridModel() ? *v->gridModel()->declaration().columnEnum : typeid(void), ouvrir});
        };
        // The podiums of the cross's race.
        fenetre(QStringLiteral("Cross : Podiums"), [this]() -> GridView * {
            ouvrirCompetition(cross);
            cliquer(cleCourse);
            if (!ws().commandes().run(QStringLiteral("GestionPodiumCourse"), {0}))
                return nullptr;
            auto *f = app->mainWindow().findChild<workspace::FenetrePodium *>();
            return f ? premiereLigne(&f->grille()) : nullptr;
        });
        // The records the cross's results beat, detected before.
        fenetre(QStringLiteral("Cross : Candidats aux records"), [this]() -> GridView * {
            ouvrirCompetition(cross);
            cliquer(cleCourse);
            if (!ws().commandes().run(QStringLiteral("GestionRecordCompet"), {false}))
                return nullptr;
            auto *f = app->mainWindow().findChild<workspace::FenetreGestionRecord *>();
            return f ? premiereLigne(f->grille()) : nullptr;
        });
        fenetre(QStringLiteral("Qualifiables"), [this]() -> GridView * {
            app->mainWindow().action(shell::menu::competition(6))->trigger();
            auto *f = app->mainWindow().findChild<qualification::FenetreQualifiable *>();
            return f ? premiereLigne(f->vue()) : nullptr;
        });
        // The print dialog's editors, over the cross's race.
        fenetre(QStringLiteral("Cross : Filtres de résultats"), [this]() -> GridView * {
            if (!filtres) {
                filtreRes = std::make_unique<printing::cFiltreRes>(db());
                filtres = std::make_unique<printing::FenetreFiltreResultat>(db(), ui, *filtreRes);
            }
            filtres->Affiche({noCourse, QStringLiteral("Course"), cross});
            return premiereLigne(filtres->grille().vue());
        });
        fenetre(QStringLiteral("Formats d'étiquettes"), [this]() -> GridView * {
            if (!formats)
                formats = std::make_unique<printing::FenetreFormatEtiquette>(db(), ui);
            formats->ChargerFormats();
            formats->show();
            return premiereLigne(formats->grille().vue());
        });
    }

    // A second row in every grid that had one, so that each has a row that
    // is not its last: a second team ranked (the race's teams and the
    // Ekiden's, each on the podium of its ranking), a second criterion, a
    // second Ekiden team with its first runner placed, a second qualifiable
    // athlete and a second stored filter.
    void secondesLignes()
    {
        const qint64 nantes =
            scalar("SELECT noequipe FROM tEquipe WHERE nocompetition = ? AND nomequipe = 'US NANTES'", {cross})
                .toLongLong();
        // The race's teams are ranked again as their page shows: MARTIN,
        // second, runs for the second one.
        db().exec("UPDATE tEngagement_Individuel SET noequipe = ? WHERE dossard = 2", {nantes});
        insert("INSERT INTO tResultatEquipe (nocourse, noequipe, nomequipe, place, placecumul, placecumuln) "
               "VALUES (?, ?, 'US NANTES', 2, '2', 2)",
               {noCourse, nantes});
        insert("INSERT INTO tPodium (noresultat3, niveaupodium, placepodium, categoriepodium, statutvalid, "
               "libpodium) SELECT noresultatequipe, 'D', 1, 'SE', 0, 'Podium équipes' FROM tResultatEquipe "
               "WHERE nocourse = ? AND place = 1",
               {noCourse});
        insert("INSERT INTO tQualifCourse (nocourse, categorie, sexe, perfmin, perfminn) "
               "VALUES (?, 'SE', 'F', '45''00''''', 4500)",
               {noCourse});
        insert("INSERT INTO tFiltreIndiv (nocourse, nomfiltre, sexe, performance, performancen, unitelimitation) "
               "VALUES (?, 'Dames', 'F', '50''00''''', 5000, 'temps maxi')",
               {noCourse});
        insert("INSERT INTO tQualifiable (nolicence, nom, prenom, sexe, categorie, codeappel, nomcourse, "
               "performancen, performance, epreuveduree, lieucompetition, niveaucompet, debutcompetition) VALUES "
               "('778899', 'MARTIN', 'Paul', 'M', 'SE', 'CRO', 'Cross long', 3100, '31''00''''', 0, 'Lille', '0', "
               "'2025-01-12')");
        const QVariant epreuveEk =
            scalar("SELECT noepreuvecompetition FROM tEngagementEkiden ORDER BY noengagement LIMIT 1");
        const qint64 equipeEk = insert("INSERT INTO tEquipe (nocompetition, nomequipe, noligue, nodept) "
                                       "VALUES (?, 'US NANTES', 'PDL', '044')",
                                       {ekidenNo});
        insert("INSERT INTO tPodium (noresultat2, niveaupodium, placepodium, categoriepodium, statutvalid, "
               "libpodium) SELECT noengagement, 'D', 1, 'SE', 0, 'Podium relais' FROM tEngagementEkiden "
               "WHERE noepreuvecompetition = ?",
               {epreuveEk});
        const qint64 entree = insert("INSERT INTO tEngagementEkiden (noepreuvecompetition, noequipe, commentaire, "
                                     "place, performancecumul, performancecumuln) VALUES (?, ?, 'Note', 2, "
                                     "'1h02''00''''', 6200)",
                                     {epreuveEk, equipeEk});
        const qint64 athlete =
            insert("INSERT INTO tAthlete (nocompetition, nom, prenom, anneenaissance, categorie, sexe, nationalite, "
                   "nodept, noligue) VALUES (?, 'BERNARD', 'Marc', '1991', 'SE', 'M', 'FRA', '044', 'PDL')",
                   {ekidenNo});
        const qint64 relais = insert("INSERT INTO tCompositionRelais (noengagement, noathlete, ordreathlete, "
                                     "dossard) VALUES (?, ?, 1, 21)",
                                     {entree, athlete});
        insert("INSERT INTO tResultat (nocourse, nocompositionrelais, place, performance, performancen, "
               "performanceind, performanceindn) SELECT nocourse, ?, 2, '31''00''''', 3100, '31''00''''', 3100 "
               "FROM tResultat WHERE nocompositionrelais = (SELECT nocompositionrelais FROM tCompositionRelais "
               "WHERE dossard = 11)",
               {relais});
    }

    // A cross in network use, whose results grid shows each finisher's
    // place in its range (no range of this workstation's in force: the
    // grid takes typing); only that column is swept there, the others being
    // the cross's own.
    void reseau()
    {
        app->mainWindow().action(shell::menu::nouvelleCompetition(0))->trigger();
        QVERIFY(ws().commandes().run("AddEpreuve"));
        QVERIFY(ws().commandes().run("AddCourse"));
        reseauNo = ws().competition()->NoCompetition();
        const qint32 course = ws().course()->NoCourse();
        cleResultatsReseau = ws().course()->resultat().key;
        const QVariant epreuve = scalar("SELECT noepreuvecompetitionind FROM tCourse WHERE nocourse = ?", {course});
        for (int dossard = 1; dossard <= 3; ++dossard) {
            const qint64 athlete =
                insert("INSERT INTO tAthlete (nocompetition, nom, prenom, anneenaissance, categorie, sexe, "
                       "nationalite) VALUES (?, ?, 'Jean', '1990', 'SE', 'M', 'FRA')",
                       {reseauNo, QStringLiteral("COUREUR%1").arg(dossard)});
            const qint64 engagement = insert("INSERT INTO tEngagement_Individuel (noepreuvecompetition, noathlete, "
                                             "dossard, hc, typeengagement) VALUES (?, ?, ?, 0, 'E')",
                                             {epreuve, athlete, dossard});
            insert(
                "INSERT INTO tResultat (nocourse, noengagement, place, noplageresultat, placeplage, performance, "
                "performancen) VALUES (?, ?, ?, 1, ?, ?, ?)",
                {course, engagement, dossard, dossard, QStringLiteral("3%1'00''").arg(dossard), 3000 + 100 * dossard});
        }
        db().exec("UPDATE tCompetition SET utilisationreseau = -1 WHERE nocompetition = ?", {reseauNo});
        ws().competition()->param().utilisationReseau = true;
    }
    qint32 reseauNo = 0;
    QString cleResultatsReseau;

    // The cross and Ekiden competitions made, every grid they and the
    // windows show taken, the base as it then is kept.
    void preparer()
    {
        // The sweeps write and put back the base at each case: the file is
        // not synced to the disk each time (a test's base, nobody else's).
        db().exec(QStringLiteral("PRAGMA synchronous = OFF"));
        croisement();
        ekiden();
        secondesLignes();
        reseau();
        surfacesDeLArbre(QStringLiteral("Cross"), cross);
        surfacesDeLArbre(QStringLiteral("Ekiden"), ekidenNo);
        ouvrirCompetition(cross);
        cliquer(cleCourse);
        QVERIFY(ws().commandes().run(QStringLiteral("GestionRecordCompet"), {true}));
        surfacesDesFenetres();
        surfaces.append(
            {QStringLiteral("Réseau : Résultats d'une course ou d'un relais Ekiden"),
             typeid(results::ColRes),
             [this] { return montrer(reseauNo, cleResultatsReseau, false, QStringLiteral("dbgDonnee(6)")); },
             {QStringLiteral("placeplage")}});
        // The athletes' and licensees' search keys, as the program brings them in step on
        // opening a base written by other means (the name lists read them).
        schema::refreshAthleteSearchKeys(db());
        schema::refreshLicenseeSearchKeys(db());
        QSqlQuery q = db().query(QStringLiteral("SELECT noathlete FROM tAthlete WHERE nolicence IS NOT NULL"));
        while (q.next())
            licencies0 << q.value(0).toString();
        instantane = std::make_unique<Instantane>(db());
        instantane->prendre();
    }
};

// --- Leaving a cell ---------------------------------------------------------------

// A visible editable cell of the row other than `colonne`, -1 when none.
inline int autreCellule(const GridView &v, int ligne, int colonne)
{
    const grid::GridModel &m = *v.gridModel();
    for (int c = 0; c < m.columnCount(); ++c)
        if (c != colonne && !v.isColumnHidden(c) && (m.flags(m.index(ligne, c)) & Qt::ItemIsEditable))
            return c;
    return -1;
}

// The ways the user leaves the cell he types in: the keys that go to another
// row (from any row), those that go to another cell, and the clicks.
enum class Voie {
    Bas,
    Haut,
    PageBas,
    PageHaut,
    CtrlDebut,
    CtrlFin,
    CtrlPageBas,
    CtrlPageHaut,
    Entree,
    Tab,
    MajTab,
    ClicCellule,
    ClicLigne,
    ClicEntete
};

struct VoieSortie {
    Voie voie;
    const char *nom;
    Qt::Key touche;
    Qt::KeyboardModifiers modifs;
};

inline const QList<VoieSortie> &voiesSortie()
{
    static const QList<VoieSortie> voies{
        {Voie::Bas, "Down", Qt::Key_Down, Qt::NoModifier},
        {Voie::Haut, "Up", Qt::Key_Up, Qt::NoModifier},
        {Voie::PageBas, "PageDown", Qt::Key_PageDown, Qt::NoModifier},
        {Voie::PageHaut, "PageUp", Qt::Key_PageUp, Qt::NoModifier},
        {Voie::CtrlDebut, "Ctrl+Home", Qt::Key_Home, Qt::ControlModifier},
        {Voie::CtrlFin, "Ctrl+End", Qt::Key_End, Qt::ControlModifier},
        {Voie::CtrlPageBas, "Ctrl+PageDown", Qt::Key_PageDown, Qt::ControlModifier},
        {Voie::CtrlPageHaut, "Ctrl+PageUp", Qt::Key_PageUp, Qt::ControlModifier},
        {Voie::Entree, "Enter", Qt::Key_Return, Qt::NoModifier},
        {Voie::Tab, "Tab", Qt::Key_Tab, Qt::NoModifier},
        {Voie::MajTab, "Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
        {Voie::ClicCellule, "a click on another cell of the row", Qt::Key_unknown, Qt::NoModifier},
        {Voie::ClicLigne, "a click on another row", Qt::Key_unknown, Qt::NoModifier},
        {Voie::ClicEntete, "a header click", Qt::Key_unknown, Qt::NoModifier},
    };
    return voies;
}

// Posted to the widget that has the focus, as typed while the program could
// not read it: read only when the events next turn.
inline void posterTouche(Qt::Key touche, Qt::KeyboardModifiers modifs, const QString &texte = {})
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, touche, modifs, texte));
    QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyRelease, touche, modifs, texte));
}

// Where a click of that way lands: a visible cell of the row other than
// `colonne`, the same cell on another row, the header of another column.
inline std::optional<std::pair<QWidget *, QPoint>> cibleClic(GridView &v, int ligne, int colonne, Voie voie)
{
    grid::GridModel &m = *v.gridModel();
    QModelIndex cible;
    if (voie == Voie::ClicCellule) {
        for (int c = 0; c < m.columnCount() && !cible.isValid(); ++c)
            if (c != colonne && !v.isColumnHidden(c))
                cible = m.index(ligne, c);
    } else {
        cible = m.index(ligne == 0 ? 1 : 0, colonne);
    }
    if (!cible.isValid())
        return std::nullopt;
    v.scrollTo(cible);
    if (voie != Voie::ClicEntete)
        return std::make_pair(static_cast<QWidget *>(v.viewport()), v.visualRect(cible).center());
    QHeaderView *entete = v.horizontalHeader();
    const int c = autreCellule(v, ligne, colonne) >= 0 ? autreCellule(v, ligne, colonne) : colonne;
    return std::make_pair(
        static_cast<QWidget *>(entete->viewport()),
        QPoint(entete->sectionViewportPosition(c) + entete->sectionSize(c) / 2, entete->height() / 2));
}

// The cell left that way. `avance`: what the user types next ("7") comes
// with no pause, before the program could read it (and so before any box
// it tells could be); else the way alone.
inline void sortirDeLaCellule(GridView &v, int ligne, int colonne, Voie voie, bool avance)
{
    const VoieSortie &s = voiesSortie().at(static_cast<int>(voie));
    // The key typed after the way waits to be read: the way is handled
    // first, as the window system hands them in.
    if (avance)
        posterTouche(Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    if (s.touche != Qt::Key_unknown) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, s.touche, s.modifs);
    } else {
        const auto cible = cibleClic(v, ligne, colonne, voie);
        QVERIFY2(cible, "nowhere to click");
        QTest::mouseClick(cible->first, Qt::LeftButton, {}, cible->second);
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// A value typed into a cell that its rule takes, and the text the cell then
// shows: one per grid, in a cell where the value starts nothing else (no
// fill-in, no question, no warning).
struct ValeurPrise {
    QString surface;
    QString champ;
    QString tape;
    QString montre;
};

inline QList<ValeurPrise> valeursPrises()
{
    return {
        {"Cross : Engagements (liste)", "commentaire", "Vu", "Vu"},
        {"Cross : Athlètes", "ville", "Lyon", "Lyon"},
        {"Cross : Equipes", "typeparticipant", "ENT", "ENT"},
        {"Cross : Résultats d'une course ou d'un relais Ekiden", "qualif", "q", "q"},
        {"Cross : Détail des tours", "commentaire", "Vu", "Vu"},
        {"Cross : Résultats par équipe", "placecumul", "7", "7"},
        {"Cross : Critères de qualification d'une course", "nbathleteqind", "3", "3"},
        {"Ekiden : Athlètes", "ville", "Lyon", "Lyon"},
        {"Ekiden : Equipes", "typeparticipant", "ENT", "ENT"},
        {"Ekiden : Engagements Ekiden", "commentaire", "Vu", "Vu"},
        {"Ekiden : Composition équipe Ekiden", "prenom", "Marc", "Marc"},
        {"Ekiden : Résultats d'une course ou d'un relais Ekiden", "record", "N", "N"},
        {"Ekiden : Résultats par équipe Ekiden", "place", "5", "5"},
        {"Cross : Podiums", "niveaupodium", "R", "R"},
        {"Cross : Candidats aux records", "record", "N", "N"},
        {"Qualifiables", "lieucompetition", "Metz", "Metz"},
        {"Cross : Filtres de résultats", "nomfiltre", "Dames", "Dames"},
        {"Formats d'étiquettes", "libformat", "Essai", "Essai"},
        {"Réseau : Résultats d'une course ou d'un relais Ekiden", "placeplage", "5", "5"},
    };
}

} // namespace qp::test::grilles
