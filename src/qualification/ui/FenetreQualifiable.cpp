/*
 * Runs the window where qualifiables are listed, filtered, edited, imported, exported, printed and
 * given their validity code. m_etat holds the filter, sort and level in force; the list, the bulk
 * actions, the exchange and the print read it, not the combos. User actions pass through demarrer,
 * which writes the row being typed first. A cell edit goes through cellCheck, then apresValeur
 * completes the row, and a saved row reaches apresEnregistrement, which computes its code. Three
 * flags hold handlers back: m_chargement while InitForm fills the controls, m_occupe during a long
 * run, m_ecritureDirecte around a save that must not compute the code.
 */
#include "qualification/ui/FenetreQualifiable.h"

#include "core/AppContext.h"
#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "core/Names.h"
#include "core/Runtime.h"
#include "core/StatusMessage.h"
#include "database/Catalogue.h"
#include "database/RowWriter.h"
#include "grid/GridModel.h"
#include "grid/RowEdit.h"
#include "grid/TypingHelp.h"
#include "grid/ui/GridView.h"
#include "grid/ui/TypingHelpList.h"
#include "model/athletes/CellCheck.h"
#include "model/athletes/TypingHelpLists.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "printing/FenetresImpression.h"
#include "printing/Impression.h"
#include "qualification/CritereValid.h"
#include "qualification/MajQualifiables.h"
#include "reference/Clubs.h"
#include "reference/ListFillers.h"
#include "reference/ui/FlowLayout.h"
#include "reference/ui/PickListWidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace qp::qualification
{

namespace
{

// In the order of FiltreIndex: construire pairs label i with combo i, so a label added or moved
// needs the same change in the enumeration.
const char *const kLibellesFiltre[] = {
    "course", "lieu", "club", "nom", "ligue", "dép.", "catég.", "sexe", "date performance", "critère validation"};
// The position is the button's number: construire places button 0 beside the filters and the
// others under the grid, and connects each of them by that number.
const char *const kLibellesAction[] = {"Filtrer",        "Ajouter",     "Supprimer qualifiables filtrés",
                                       "Supprimer tout", "Imprimer...", "Maj des critères sur qualifiables filtrés",
                                       "Test doublon"};

enum FiltreIndex { FCourse, FLieu, FClub, FNom, FLigue, FDept, FCategorie, FSexe, FDate, FCritere };

// Only the texts are carried over, nothing else of the items: the filter is later read back from
// the text of the combo.
void remplir(QComboBox *combo, const reference::PickList &liste)
{
    combo->clear();
    for (const reference::PickItem &item : liste.items())
        combo->addItem(item.text);
}

} // namespace

FenetreQualifiable::FenetreQualifiable(AppContext &ctx, std::function<workspace::DossiersEchange()> dossiers,
                                       std::function<printing::cImpression *()> moteur, QWidget *parent)
    : QWidget(parent), m_ctx(ctx), m_dossiers(std::move(dossiers)), m_moteur(std::move(moteur))
{
    setObjectName(QStringLiteral("fQualifiable"));
    setWindowTitle(QStringLiteral("Gestion des qualifiables"));
    // Returns a copy of the state at each call, so the exchange and the print see the filter, sort
    // and level of that moment.
    const auto etat = [this] { return m_etat; };
    m_echange =
        std::make_unique<EchangeQualifiables>(m_ctx.session.database, etat, [this] { return optionsCompletion(); });
    m_impression = std::make_unique<ImpressionQualifiables>(m_ctx.session.database, m_ctx.ui(), etat);
    construire();
}

FenetreQualifiable::~FenetreQualifiable()
{
    // The print options dialog is not modal: left open on this window's
    // printed object, it would print through an object that no longer is.
    if (printing::cImpression *moteur = m_moteur ? m_moteur() : nullptr; moteur && m_impressionDemandee)
        if (printing::FenetresImpression *fenetres = moteur->fenetres())
            fenetres->fermerOptions();
    // The view and its list go before the model and the typing help they use.
    delete m_liste;
    // Left to Qt, the child widgets would be deleted by the QWidget destructor, which runs after
    // the members m_modele and m_aide have been destroyed.
    delete m_vue;
}

// Built anew at each call from the settings and the clock, so that a changed category type or club
// option applies to the next completion without anything to refresh.
OptionsCompletion FenetreQualifiable::optionsCompletion() const
{
    OptionsCompletion o;
    o.clubMaitre = m_ctx.settings.IsClubMaitre();
    o.categories.calendrier = reference::calendrierSaison(m_ctx.settings.startup);
    o.categories.aujourdhui = m_ctx.clock.today();
    o.categories.vx = m_ctx.settings.IsGestionCategVx();
    o.categories.mx = m_ctx.settings.IsGestionCategMx();
    return o;
}

grid::Declaration FenetreQualifiable::declaration()
{
    grid::Declaration d;
    grid::setColumns<QualifCol>(d);
    d.base = {QStringLiteral("tQualifiable"), QStringLiteral("noqualifiable")};
    d.defaultSort = {QStringLiteral("criterevalid"), false};
    // Decides from the row under the cursor whether its race has a fixed duration. The view is
    // tested because construire creates the model, and this declaration with it, before the view
    // exists.
    d.fixedDuration = [this] {
        const int ligne = m_vue ? m_vue->currentRow() : -1;
        return ligne >= 0 && Database::fromStored(m_modele->value(ligne, QualifCol::epreuveduree));
    };
    // Judges a typed cell in a set order: first the width the catalogue allows, then the fields
    // with a rule of their own, and last the check shared with the other athlete tables. A branch
    // that returns early skips that shared check; the date branch goes on to it once the text has
    // become a date.
    d.cellCheck = [this](grid::RowEdit &row, grid::CellEdit &cell) -> grid::CellVerdict {
        const grid::Column &c = row.columnDef(cell.column);
        // A column that names no table has no width in the catalogue to be held against.
        if (!c.table.isEmpty() && !schema::valueFits(c.table, cell.field, row.value(cell.column)))
            return grid::CellVerdict::restore(Finding{.message = schema::kMessageValueTooLong, .field = cell.field});
        // Accepted without further check here: the value is used by apresValeur, which looks up
        // the licensee or the event and fills the row from it.
        if (cell.field == u"nolicence" || cell.field == u"codeappel")
            return grid::CellVerdict::accept();
        if (cell.field == u"performance") {
            // Typed, a performance is its digits alone (hhmmss, or metres):
            // its digits taken out of any text, "1e3" was 13'' and "-1" 1''.
            // Refused and told, the cell keeps its performance.
            if (const QString tape = row.text(cell.column).trimmed();
                !tape.isEmpty() && !lireEntierCellule(tape, std::numeric_limits<qint64>::max()).lue())
                return grid::CellVerdict::refuse(Finding{1013, QStringLiteral("performance")});
            // The same digits read as a time or as a distance according to the row's
            // fixed-duration flag, so the flag is taken from the row as it now stands.
            const PerfGrille p =
                AffecterPerformance(row.text(cell.column), Database::fromStored(row.value(QualifCol::epreuveduree)));
            // The text and its numeric form are written together, for one without the other would
            // leave the row contradicting itself; an empty text is stored as null.
            row.setValue(QualifCol::performance, p.texte.isEmpty() ? QVariant() : QVariant(p.texte));
            row.setValue(QualifCol::performancen, p.numerique);
            return grid::CellVerdict::accept();
        }
        if (cell.field == u"debutcompetition") {
            // A text that reads as no date is refused and told, the cell
            // keeping its date: emptied in silence, a date stored was lost
            // to a mistyped key.
            const QVariant date = ConvertirDateSaisie(row.text(cell.column), m_ctx.clock.today());
            if (date.isNull())
                return grid::CellVerdict::restore(
                    Finding{.message = schema::kMessageValeurIncorrecte, .field = QStringLiteral("debutcompetition")});
            row.setValue(cell.column, date);
        }
        // The context takes the window's clock and category settings, so that the check and the
        // completion work from the same day and the same category type.
        athletes::CellContext contexte{.db = m_ctx.session.database, .ui = m_ctx.ui()};
        contexte.validation.today = m_ctx.clock.today();
        contexte.qualifiables = optionsCompletion().categories;
        return athletes::ControleSaisieCellule(contexte, row, cell,
                                               {.afterSexe = athletes::CategorySource::Qualifiables,
                                                .afterBirth = athletes::CategorySource::Qualifiables,
                                                .afterStartDate = athletes::CategorySource::Qualifiables});
    };
    return d;
}

// Creates the controls and connects them, without reading any row; InitForm fills them. The grid
// model comes before the view that points to it, and the typing help before its list.
void FenetreQualifiable::construire()
{
    auto *principal = new QVBoxLayout(this);
    auto *barre = new QMenuBar(this);
    // Keeps the menu inside the window on platforms that would move it to the system's menu bar.
    barre->setNativeMenuBar(false);
    QMenu *fichier = barre->addMenu(QStringLiteral("Fichier"));
    fichier->setObjectName(QStringLiteral("mnuFichier"));
    QMenu *sousMenu = fichier->addMenu(QStringLiteral("Importer un fichier"));
    sousMenu->setObjectName(QStringLiteral("mnuFichier_sm1(0)"));
    QAction *texte = sousMenu->addAction(QStringLiteral("Format Quorel pedral..."));
    texte->setObjectName(QStringLiteral("mnuFichier_sm11(0)"));
    connect(texte, &QAction::triggered, this, [this] { importer(exchange::FormatQualifiables::TexteEchange); });
    QAction *zip = sousMenu->addAction(QStringLiteral("Format Quorel2003..."));
    zip->setObjectName(QStringLiteral("mnuFichier_sm11(1)"));
    connect(zip, &QAction::triggered, this, [this] { importer(exchange::FormatQualifiables::FichierExportPerf); });
    QAction *exporterAction = fichier->addAction(QStringLiteral("Exporter les données..."));
    exporterAction->setObjectName(QStringLiteral("mnuFichier_sm1(1)"));
    connect(exporterAction, &QAction::triggered, this, &FenetreQualifiable::exporter);
    QAction *fermer = fichier->addAction(QStringLiteral("Fermer"));
    fermer->setObjectName(QStringLiteral("mnuFichier_sm1(2)"));
    connect(fermer, &QAction::triggered, this, [this] {
        // Inside an MDI area the subwindow is closed, frame included, and it asks this widget in
        // turn through closeEvent; standing alone, the widget closes itself.
        if (QWidget *w = parentWidget(); w && w->inherits("QMdiSubWindow"))
            w->close();
        else
            close();
    });
    principal->setMenuBar(barre);

    // Level and options; rows wrap on a narrow screen (800 pixels).
    auto *haut = new QWidget(this);
    auto *options = new reference::ui::FlowLayout(haut);
    m_cboNiveau = new QComboBox(haut);
    m_cboNiveau->setObjectName(QStringLiteral("cboNiveauCompet"));
    options->addPair(new QLabel(QStringLiteral("niveau de qualification"), haut), m_cboNiveau);
    auto *types = new QWidget(haut);
    auto *typesLigne = new QHBoxLayout(types);
    typesLigne->setContentsMargins(0, 0, 0, 0);
    typesLigne->addWidget(new QLabel(QStringLiteral("type de catégorie"), types));
    // The ids 0, 1 and 2 given to VE, VX and MX are the values that changerTypeCateg writes to the
    // settings.
    auto *groupe = new QButtonGroup(this);
    const char *const libellesTypes[] = {"VE", "VX", "MX"};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(QLatin1String(libellesTypes[i]), types);
        b->setObjectName(QStringLiteral("optTypeCateg(%1)").arg(i));
        groupe->addButton(b, i);
        typesLigne->addWidget(b);
        m_optTypeCateg[static_cast<std::size_t>(i)] = b;
    }
    options->addWidget(types);
    // idClicked, like clicked and activated below, is sent for a user's action and not for
    // setChecked or setCurrentIndex. The handlers can therefore put a control back to its former
    // value without being called again.
    connect(groupe, &QButtonGroup::idClicked, this, &FenetreQualifiable::changerTypeCateg);
    m_chkClubMaitre = new QCheckBox(QStringLiteral("utilisation des clubs maîtres"), haut);
    m_chkClubMaitre->setObjectName(QStringLiteral("chkClubMaitre"));
    connect(m_chkClubMaitre, &QCheckBox::clicked, this, &FenetreQualifiable::changerClubMaitre);
    options->addWidget(m_chkClubMaitre);
    principal->addWidget(haut);
    connect(m_cboNiveau, &QComboBox::activated, this, &FenetreQualifiable::changerNiveau);

    // Filters.
    auto *cadre = new QGroupBox(QStringLiteral("Critères de filtre"), this);
    cadre->setObjectName(QStringLiteral("fraCritere"));
    auto *filtres = new reference::ui::FlowLayout(cadre);
    for (int i = 0; i < 10; ++i) {
        auto *case_ = new QWidget(cadre);
        auto *pile = new QVBoxLayout(case_);
        pile->setContentsMargins(0, 0, 0, 0);
        pile->setSpacing(2);
        auto *label = new QLabel(QString::fromUtf8(kLibellesFiltre[i]), case_);
        label->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        auto *combo = new QComboBox(case_);
        combo->setObjectName(QStringLiteral("cboFiltre(%1)").arg(i));
        combo->setEditable(true);
        // A text typed by the user filters without being added to the values offered.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setMinimumContentsLength(i == FClub || i == FNom || i == FCritere ? 16 : 10);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        reference::completerEnTapant(*combo);
        pile->addWidget(label);
        pile->addWidget(combo);
        filtres->addWidget(case_);
        m_cboFiltre[static_cast<std::size_t>(i)] = combo;
    }
    // The sexes are the window's own list, filled once.
    m_cboFiltre[FSexe]->addItems({QString(), QStringLiteral("M"), QStringLiteral("F")});
    for (int i = 0; i < 7; ++i) {
        auto *b = new QPushButton(QString::fromUtf8(kLibellesAction[i]), this);
        b->setObjectName(QStringLiteral("cmdAction(%1)").arg(i));
        b->setAutoDefault(false);
        m_cmdAction[static_cast<std::size_t>(i)] = b;
    }
    filtres->addWidget(m_cmdAction[0]);
    principal->addWidget(cadre);

    // The grid.
    m_modele = std::make_unique<grid::GridModel>(m_ctx.session.database, declaration());
    m_aide = std::make_unique<grid::TypingHelp>();
    m_vue = new grid::ui::GridView(m_ctx.ui(), this);
    m_vue->setObjectName(QStringLiteral("dbgDonnee(31)"));
    m_vue->setGridModel(m_modele.get());
    m_vue->setGrille(grid::Grille::Editeur);
    m_liste = new grid::ui::TypingHelpList(
        *m_aide,
        [this](grid::HelpKind kind, const QString &tape) {
            // The validity codes come from their fixed list; the other kinds of help are looked up
            // in the database, with the settings read at the time of the request.
            if (kind == grid::HelpKind::ValidityCriteria) {
                reference::PickList l;
                for (const QString &t : GetListeCritereValid())
                    l.addText(t);
                return l;
            }
            const OptionsCompletion o = optionsCompletion();
            athletes::TypingHelpScope portee{.vx = o.categories.vx, .mx = o.categories.mx, .clubMaitre = o.clubMaitre};
            return athletes::RemplirAideSaisie(m_ctx.session.database, m_ctx.ui(), kind, tape, portee);
        },
        this);
    m_liste->setObjectName(QStringLiteral("lstAideSaisie"));
    m_liste->setKeepsFocus(true);
    m_liste->addGrid(m_vue);
    // Turns the item picked into what the cell holds. Under the name, the text up to the first
    // space is the licence number, and the whole row is completed from it; the club and the
    // validity code are cut to their stored length; for other fields the answer is false.
    m_vue->setPickHandler([this](grid::ui::GridView &vue, const reference::PickItem &item) {
        const QString champ = vue.currentField();
        if (champ == u"nom")
            return choixLicencie(item.text.section(u' ', 0, 0));
        if (champ == u"noclub" || champ == u"criterevalid") {
            // The item is constant and its text carries a label after the code, so a copy is
            // shortened: 6 characters for a club number, 1 for a validity code.
            reference::PickItem court = item;
            court.text = item.text.left(champ == u"noclub" ? 6 : 1);
            vue.pickIntoCell(court);
            vue.setFocus();
            return true;
        }
        return false;
    });
    // "Ep. durée" is set with O and N only: Delete leaves it.
    m_vue->setKeyHandler([this](grid::ui::GridView &vue, const QKeyEvent &touche) {
        if (vue.currentField() != u"epreuveduree")
            return false;
        if (touche.key() == Qt::Key_Delete)
            return true;
        // O and N count with or without Shift, but Ctrl+N or Alt+O stays a shortcut, and a letter
        // typed in an open editor goes to the editor.
        if ((touche.key() != Qt::Key_O && touche.key() != Qt::Key_N) ||
            (touche.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || vue.isEditing())
            return false;
        ecrireDuree(touche.key() == Qt::Key_O);
        return true;
    });
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("mnuSaisieQualif"));
    QAction *supprimer = m_popup->addAction(QStringLiteral("Supprimer"));
    supprimer->setObjectName(QStringLiteral("mnuSaisieQualif_sm1(0)"));
    connect(supprimer, &QAction::triggered, this, &FenetreQualifiable::supprimerSelection);
    // Shown while a row is current; "Supprimer" deletes the selected rows,
    // the current one when none is.
    m_vue->setMenuProvider([this](grid::ui::GridView &) { return m_popup; }, grid::ui::GridView::MenuWhen::CurrentRow);
    // These two signals carry the editing chain: a value written may complete its row from the
    // licence or the event, and a row written gets its validity code.
    connect(m_modele.get(), &grid::GridModel::valueWritten, this, &FenetreQualifiable::apresValeur);
    connect(m_modele.get(), &grid::GridModel::rowWritten, this, &FenetreQualifiable::apresEnregistrement);
    // Copies the order chosen in the grid into the state, so that the print, the export and the
    // calculation follow what the user sees.
    connect(m_vue, &grid::ui::GridView::sorted, this, [this](const grid::Sort &tri) {
        m_etat.tri = {tri.field, tri.descending};
    });
    principal->addWidget(m_vue, 1);

    // The buttons and the count.
    auto *bas = new QWidget(this);
    bas->setObjectName(QStringLiteral("fraBouton"));
    auto *boutons = new reference::ui::FlowLayout(bas);
    // Starts at 1 because button 0 already stands among the filters.
    for (int i = 1; i < 7; ++i)
        boutons->addWidget(m_cmdAction[static_cast<std::size_t>(i)]);
    m_lblNbQualif = new QLabel(bas);
    m_lblNbQualif->setObjectName(QStringLiteral("lblNbQualif"));
    m_lblNbQualif->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lblNbQualif->setMinimumWidth(120);
    boutons->addWidget(m_lblNbQualif);
    principal->addWidget(bas);

    connect(m_cmdAction[0], &QPushButton::clicked, this, &FenetreQualifiable::filtrer);
    connect(m_cmdAction[1], &QPushButton::clicked, this, &FenetreQualifiable::ajouter);
    connect(m_cmdAction[2], &QPushButton::clicked, this, &FenetreQualifiable::supprimerFiltres);
    connect(m_cmdAction[3], &QPushButton::clicked, this, &FenetreQualifiable::supprimerTout);
    connect(m_cmdAction[4], &QPushButton::clicked, this, &FenetreQualifiable::imprimer);
    // Both buttons start the same run over the filtered rows; the argument alone tells the
    // duplicate test from the plain update.
    connect(m_cmdAction[5], &QPushButton::clicked, this, [this] { majCriteres(false); });
    connect(m_cmdAction[6], &QPushButton::clicked, this, [this] { majCriteres(true); });
}

// Brings the window to its opening state from the settings and the table, and can be called again
// later. It does nothing during a long run, whose rows and controls it would replace.
void FenetreQualifiable::InitForm()
{
    if (m_occupe)
        return;
    Database &db = m_ctx.session.database;
    // Tells the handlers that the controls are being filled by the program, so that no setting is
    // taken for changed and no row is recalculated. An Error is caught below, and the flag is
    // lowered after it too.
    m_chargement = true;
    m_ctx.ui().setPointer(Pointer::Busy);
    try {
        // The sort starts again from the code; the filter in force stays
        // (it changes through "Filtrer" alone) and the list shows its rows.
        m_etat.tri = {};
        // A stored level that is no level (empty) opens on "Départemental".
        const int niveau = PremierNiveauQualifiables(db);
        // The level indexes the combo and nomsNiveaux: a value below 0 or past the last name falls
        // back to 0.
        m_etat.niveau = niveau >= 0 && niveau < nomsNiveaux().size() ? niveau : 0;
        m_cboNiveau->clear();
        m_cboNiveau->addItems(nomsNiveaux());
        m_cboNiveau->setCurrentIndex(m_etat.niveau);
        m_chkClubMaitre->setChecked(m_ctx.settings.IsClubMaitre());
        const int type = m_ctx.settings.GetTypeGestionCateg().toInt();
        // A setting outside 0 to 2 selects the first button; used as it stands it would index past
        // the array.
        m_optTypeCateg[static_cast<std::size_t>(type >= 0 && type <= 2 ? type : 0)]->setChecked(true);
        // The model keeps its own sort, since the query it receives carries none: it must be given
        // the reset order before the list is read.
        m_modele->setSort({m_etat.tri.champ, m_etat.tri.decroissant});
        afficherQualifiables();

        // The empty first entry lets the user choose no code, which filters nothing.
        QStringList codes{QString()};
        codes << GetListeCritereValid();
        m_cboFiltre[FCritere]->clear();
        m_cboFiltre[FCritere]->addItems(codes);
        remplir(m_cboFiltre[FCategorie],
                reference::RemplirListeCategorie(db, reference::PickListKind::Combo, {.choixVide = true}));
        remplir(m_cboFiltre[FClub],
                reference::RemplirListeClub(db, {.avecNumeros = true, .avecNoms = true, .choixVide = true}));
        remplir(m_cboFiltre[FDept], reference::RemplirListeDepartement(db, {}, true));
        remplir(m_cboFiltre[FLigue], reference::RemplirListeLigue(db, false, true));
        remplirFiltres(false);
    } catch (const Error &e) {
        TraiteErreur(m_ctx.ui(), e);
    }
    m_chargement = false;
    m_ctx.ui().setPointer(Pointer::Default);
    m_vue->setFocus();
}

// Reads the list again under the filter in force and puts the cursor on the row of `cle`. Database
// errors and the error of an unreadable filter date go through to the caller, which reports them.
void FenetreQualifiable::afficherQualifiables(const QVariant &cle)
{
    const SqlStatement s = selectQualifiables(&m_etat.filtre);
    m_modele->setQuery({s.sql, s.params});
    const int ligne = m_modele->reload(cle);
    // A negative answer, when no row was found for the key, becomes row 0; the column stays where
    // it was, or becomes the first when none was current.
    if (m_modele->rowCount() > 0)
        m_vue->setCurrentCell(std::max(ligne, 0), m_vue->currentColumn() >= 0 ? m_vue->currentColumn() : 0);
    afficherCompte();
}

// The plural starts at two: "0 qualifiable", "1 qualifiable", "2 qualifiables".
void FenetreQualifiable::afficherCompte()
{
    const int n = m_modele->rowCount();
    m_lblNbQualif->setText(QString::number(n) + QStringLiteral(" qualifiable") +
                           (n > 1 ? QStringLiteral("s") : QString()));
}

// Refills the four combos whose values come from the stored rows, which change with each edit,
// import or deletion. With `garderTexte` the user's text survives, even one not yet applied
// through "Filtrer".
void FenetreQualifiable::remplirFiltres(bool garderTexte)
{
    const struct {
        FiltreIndex index;
        ValeursFiltre quoi;
    } combos[] = {{FCourse, ValeursFiltre::Course},
                  {FDate, ValeursFiltre::Date},
                  {FLieu, ValeursFiltre::Lieu},
                  {FNom, ValeursFiltre::NomPrenom}};
    for (const auto &c : combos) {
        QComboBox *combo = m_cboFiltre[c.index];
        // Read before the clearing, which would empty the edit line as well.
        const QString texte = combo->currentText();
        combo->clear();
        combo->addItem(QString());
        combo->addItems(valeursFiltre(m_ctx.session.database, c.quoi));
        combo->setEditText(garderTexte ? texte : QString());
    }
}

// The gate in front of the actions that read or change rows: without it a query could miss what is
// still being typed, or a reload could replace it. Callers stop on false and put back the control
// that was clicked, if it has a state.
bool FenetreQualifiable::demarrer()
{
    if (m_occupe)
        return false;
    // The row being typed is written first; refused, nothing starts.
    return m_vue->leaveRow();
}

void FenetreQualifiable::filtrer()
{
    if (!demarrer())
        return;
    // The blanks around a value are no part of it, and blanks alone filter
    // nothing: taken as typed, " Lille" found no row of Lille, a blank in
    // the date gave a type error, and a blank elsewhere emptied the list.
    const auto texte = [this](FiltreIndex i) { return m_cboFiltre[i]->currentText().trimmed(); };
    FiltreQualifiables f;
    f.course = texte(FCourse);
    f.lieu = texte(FLieu);
    // The combo shows the number followed by the name: "012345 Club" gives "012345", which is what
    // noclub is compared with.
    f.club = texte(FClub).left(6);
    f.nom = texte(FNom);
    f.ligue = texte(FLigue);
    f.dept = texte(FDept);
    f.categorie = texte(FCategorie);
    f.sexe = texte(FSexe);
    f.date = parseDate(texte(FDate), m_ctx.clock.today());
    // An empty text means no date filter, a readable one filters on its day, and a text that
    // yields no date marks the filter unusable, so that selectQualifiables throws instead of
    // showing rows unfiltered by date.
    f.dateIllisible = !texte(FDate).isEmpty() && !f.date.isValid();
    f.critere = texte(FCritere).left(1);
    // Put in force before the list is read: if the reading fails, the deletion by filter, the
    // print and the calculation meet the same filter instead of quietly using the former one.
    m_etat.filtre = f;
    try {
        afficherQualifiables();
    } catch (const Error &e) {
        TraiteErreur(m_ctx.ui(), e);
    }
}

void FenetreQualifiable::ajouter()
{
    if (!demarrer())
        return;
    // A row holding only the level, at the end of the list whatever its
    // filter and sort, written at once without the check of a row saved from
    // the grid: it gets its code when it is next saved there.
    try {
        // The row exists only in the model at this point; without a row number there is nothing to
        // save.
        const std::optional<int> ligne =
            m_modele->appendRow({{QStringLiteral("niveaucompet"), QString::number(m_etat.niveau)}});
        if (ligne) {
            // Makes apresEnregistrement return at once, so that the empty row is not sent through
            // the calculation.
            m_ecritureDirecte = true;
            const grid::RowCommit c = m_modele->commitRow();
            m_ecritureDirecte = false;
            if (c.error) {
                // The row refused by the database is taken out of the list again before the reason
                // is shown.
                m_modele->revertRow();
                m_vue->report(*c.error);
            } else {
                m_vue->setCurrentCell(*ligne, m_modele->column(QualifCol::nolicence));
            }
        }
    } catch (const Error &e) {
        // Lowered here as well: a save that threw would leave it raised, and the rows saved
        // afterwards would no longer get their code.
        m_ecritureDirecte = false;
        TraiteErreur(m_ctx.ui(), e);
    }
    afficherCompte();
    m_vue->setFocus();
}

void FenetreQualifiable::supprimerFiltres()
{
    // Passes the filter in force, the one behind the rows on screen, not what the combos may have
    // been changed to since.
    supprimer(QStringLiteral("Vous allez supprimer les qualifiables filtrés (affichés à l'écran)."), &m_etat.filtre);
}

void FenetreQualifiable::supprimerTout()
{
    // A null filter stands for the whole table, whatever the list shows.
    supprimer(QStringLiteral("Vous allez supprimer tous les qualifiables de la base de données."), nullptr);
}

void FenetreQualifiable::supprimer(const QString &question, const FiltreQualifiables *filtre)
{
    if (!demarrer())
        return;
    if (m_ctx.ui().message(question + QStringLiteral("\r\nVoulez-vous continuer ?"), Buttons::YesNo, Icon::Question) !=
        Answer::Yes)
        return;
    // The deletion is committed before the list is read, so an error in the reading leaves the
    // rows deleted. The combos are refilled because a race, a place or a name may have gone with
    // its last row.
    try {
        SupprimerQualifiables(m_ctx.session.database, filtre);
        afficherQualifiables();
        remplirFiltres(true);
    } catch (const Error &e) {
        TraiteErreur(m_ctx.ui(), e);
    }
}

void FenetreQualifiable::supprimerSelection()
{
    if (m_occupe || m_modele->rowCount() == 0)
        return;
    // The selected rows count first; the current row stands in when none is selected.
    QList<int> lignes = m_vue->selectedRowNumbers();
    if (lignes.isEmpty() && m_vue->currentRow() >= 0)
        lignes << m_vue->currentRow();
    // Sorted so that the last number is the highest: with rows 5 and 2 selected, the cursor is to
    // land on what is now row 6, which cannot be among the deleted ones.
    std::sort(lignes.begin(), lignes.end());
    const int suivante = lignes.isEmpty() ? 0 : lignes.last() + 1;
    // The key is taken before the deletion, since row numbers shift afterwards; it stays null when
    // nothing follows the last selected row.
    const QVariant cleSuivante = suivante < m_modele->rowCount() ? m_modele->key(suivante) : QVariant();
    // The row being typed goes with what was typed when it is deleted; any
    // other is written first (it was dropped without a word), and refused,
    // nothing is deleted.
    if (const int tapee = m_vue->typedRow(); tapee >= 0 && lignes.contains(tapee))
        m_vue->dropRowChanges();
    else if (!m_vue->leaveRow())
        return;
    try {
        m_modele->discardChanges();
        // A row another workstation changed since the window read it is not
        // deleted unseen (nothing is: the rows show as they stand, and that
        // is told); one it deleted is gone as asked.
        m_modele->deleteRows(lignes);
        afficherQualifiables(cleSuivante);
        remplirFiltres(true);
    } catch (const Error &e) {
        TraiteErreur(m_ctx.ui(), e);
    }
}

void FenetreQualifiable::imprimer()
{
    if (!demarrer())
        return;
    // The engine may be absent, and then nothing is printed. The flag tells the destructor that
    // the engine may still hold this window's printed object.
    if (printing::cImpression *moteur = m_moteur ? m_moteur() : nullptr) {
        m_impressionDemandee = true;
        moteur->Imprime(*m_impression, ImpressionQualifiables::demande());
    }
}

// Runs the calculation of the validity codes behind a progress bar and puts the window back in
// order whatever the outcome. `options` chooses the rows: a filter, a set of row numbers or a
// single row. `recharger` is false for callers that refresh the list themselves.
void FenetreQualifiable::calculCritere(const OptionsCalculCritere &options, bool recharger)
{
    Interaction &ui = m_ctx.ui();
    // Window events run between rows while the transaction is open: the
    // window takes no input until the run ends.
    m_occupe = true;
    // Disabling the widget stops the mouse and keyboard; m_occupe stops what may still arrive
    // another way, such as a close request or a call to InitForm.
    setEnabled(false);
    ui.showProgress(100);
    AfficheMessageStatut(ui, QStringLiteral("Calcul des qualifications en cours."), true);
    ui.setPointer(Pointer::Busy);
    OptionsCalculCritere o = options;
    // The window's sort is added here for all callers, so they need not pass it.
    o.tri = m_etat.tri;
    o.progression = [&ui](int pourcent) {
        ui.setProgress(pourcent);
        ui.processEvents();
    };
    std::optional<Error> echec;
    try {
        CalculCritereValid(m_ctx.session.database, o);
    } catch (const Error &e) {
        // Kept rather than shown at once: the message opens after the progress bar is gone and the
        // window is enabled again.
        echec = e;
    }
    ui.hideProgress();
    AfficheMessageStatut(ui, QStringLiteral("Prêt"), false);
    ui.setPointer(Pointer::Default);
    setEnabled(true);
    m_occupe = false;
    if (echec) {
        TraiteErreur(ui, *echec);
        return;
    }
    if (recharger)
        afficherQualifiables();
}

void FenetreQualifiable::majCriteres(bool testDoublon)
{
    if (!demarrer())
        return;
    calculCritere({.niveau = m_etat.niveau, .filtre = &m_etat.filtre, .testDoublon = testDoublon}, true);
}

void FenetreQualifiable::changerNiveau(int index)
{
    // activated is also sent when the item already current is chosen again; the comparison spares
    // a full recalculation.
    if (m_chargement || index == m_etat.niveau || index < 0)
        return;
    if (!demarrer()) {
        // The combo already shows the new level, so it is put back to the one the rows were judged
        // by.
        m_cboNiveau->setCurrentIndex(m_etat.niveau);
        return;
    }
    m_etat.niveau = index;
    // No filter is passed, unlike in majCriteres: the level is the window's, and codes computed
    // for another one must not remain on rows that are filtered out.
    calculCritere({.niveau = m_etat.niveau}, true);
}

void FenetreQualifiable::changerTypeCateg(int index)
{
    // The row being typed is written before the setting: a refused cell
    // leaves the setting, the buttons and the rows as they were, so that
    // they never disagree.
    if (!m_chargement && !demarrer()) {
        // The clicked button is already checked; the stored setting, still unchanged, says which
        // one to check again.
        const int type = m_ctx.settings.GetTypeGestionCateg().toInt();
        m_optTypeCateg[static_cast<std::size_t>(type >= 0 && type <= 2 ? type : 0)]->setChecked(true);
        return;
    }
    m_ctx.settings.SetTypeGestionCateg(m_ctx.ui(), QString::number(index));
    if (m_chargement)
        return;
    majCategories(nullptr);
}

// Recomputes the categories under the type now in the settings, then reads the list again.
// `selection` holds row keys such as "125C" after an import and is null after a change of type.
void FenetreQualifiable::majCategories(const QSet<QString> *selection)
{
    reference::MajCategorieAthletes(m_ctx, reference::TableAthletes::Qualifiable, std::nullopt, std::nullopt,
                                    selection);
    try {
        afficherQualifiables();
    } catch (const Error &e) {
        TraiteErreur(m_ctx.ui(), e);
    }
}

void FenetreQualifiable::changerClubMaitre(bool coche)
{
    // As the category type: nothing of the option beside a refused cell.
    if (!m_chargement && !demarrer()) {
        m_chkClubMaitre->setChecked(m_ctx.settings.IsClubMaitre());
        return;
    }
    // Written before majClubs, which reads the option back from the settings to choose the
    // direction of the replacement.
    m_ctx.settings.SetClubMaitre(m_ctx.ui(), coche ? QStringLiteral("1") : QStringLiteral("0"));
    if (m_chargement)
        return;
    majClubs(nullptr);
}

// Replaces the clubs according to the option in force, then reads the list again. `lignes` limits
// the work to imported rows when master clubs are on; with them off the update covers the whole
// table.
void FenetreQualifiable::majClubs(const QSet<qint64> *lignes)
{
    Interaction &ui = m_ctx.ui();
    ui.setPointer(Pointer::Busy);
    AfficheMessageStatut(ui, QStringLiteral("Modification du club des athlètes (club maître ou sous-section)."), true);
    std::optional<Error> echec;
    try {
        MajClubQualifiables(m_ctx.session.database, m_ctx.settings.IsClubMaitre(), lignes);
    } catch (const Error &e) {
        echec = e;
    }
    ui.setPointer(Pointer::Default);
    AfficheMessageStatut(ui, QStringLiteral("Prêt"), false);
    // The update is one transaction, so after a failure the rows are as the list already shows
    // them and no reload is needed.
    if (echec) {
        TraiteErreur(ui, *echec);
        return;
    }
    try {
        afficherQualifiables();
    } catch (const Error &e) {
        TraiteErreur(ui, e);
    }
}

void FenetreQualifiable::importer(exchange::FormatQualifiables format)
{
    if (!demarrer())
        return;
    const std::optional<QStringList> cles =
        workspace::ImporterQualifiables(m_ctx.session.database, m_ctx.ui(), m_dossiers(), *m_echange, format);
    // The list is read again whether or not keys came back, so that it shows the table as the
    // import left it.
    try {
        afficherQualifiables();
    } catch (const Error &e) {
        TraiteErreur(m_ctx.ui(), e);
    }
    // No list of keys means there are no imported rows to follow up.
    if (!cles)
        return;
    // Turns "125C" back into 125. The set is passed by address even when empty, which is not the
    // same as the null that stands for no restriction.
    const QSet<qint64> lignes = lignesImportees(*cles);
    // No reload is asked for here, since majCategories and majClubs each read the list again.
    calculCritere({.niveau = m_etat.niveau, .lignes = &lignes}, false);
    QSet<QString> selection;
    // The category update takes its rows as keys, number then letter: 125 becomes "125C".
    for (const qint64 n : lignes)
        selection.insert(QString::number(n) + u'C');
    majCategories(&selection);
    majClubs(&lignes);
    remplirFiltres(true);
}

void FenetreQualifiable::exporter()
{
    if (!demarrer())
        return;
    // Window events run between the rows written: the window takes no input
    // until the file is closed.
    m_occupe = true;
    setEnabled(false);
    // Restores the window on every way out of the function, an exception included.
    const auto fin = qScopeGuard([this] {
        setEnabled(true);
        m_occupe = false;
    });
    workspace::ExporterQualifiables(m_ctx.ui(), m_dossiers(), *m_echange);
}

// Runs after a value has been written to the model: a licence fills the athlete's fields and a
// code those of the event; a change in another field needs no completion.
void FenetreQualifiable::apresValeur(int ligne, int colonne)
{
    const QString champ = m_modele->columnDef(colonne).field;
    // A licence or a code emptied (blanks alone, its text erased) is emptied
    // as Delete empties it, without a completion: completed from no licensee
    // the row lost its names, sex, birth year, club, league, nationality and
    // category; from no event its race's name, and a distance was rewritten
    // as a time.
    const QVariant valeur = m_modele->value(ligne, colonne);
    if (valeur.isNull() || valeur.toString().isEmpty())
        return;
    try {
        if (champ == u"nolicence")
            affecterLicencie(ligne);
        else if (champ == u"codeappel")
            affecterEpreuve(ligne);
    } catch (const Error &e) {
        // Said, not passed over: a completion or save that failed in silence
        // would leave the row looking filled and stored.
        TraiteErreur(m_ctx.ui(), e);
    }
}

void FenetreQualifiable::affecterLicencie(int ligne)
{
    // The lookup answers values by field name, which the loop copies into the columns; the
    // competition date of the row goes in with the licence.
    const QVariantMap valeurs =
        AffecterLicencie(m_ctx.session.database, m_ctx.ui(), m_modele->value(ligne, QualifCol::nolicence),
                         m_modele->value(ligne, QualifCol::debutcompetition), optionsCompletion());
    for (auto it = valeurs.cbegin(); it != valeurs.cend(); ++it)
        m_modele->setValue(ligne, m_modele->column(it.key()), it.value());
    // Saved at once, and m_ecritureDirecte is not raised here, so apresEnregistrement is free to
    // compute the code for the completed row.
    const grid::RowCommit c = m_modele->commitRow();
    if (c.error)
        m_vue->report(*c.error);
}

// Copies the event's name and duration flag into the row. Unlike affecterLicencie it does not
// save: the values stay with the row being typed until it is left.
void FenetreQualifiable::affecterEpreuve(int ligne)
{
    const EpreuveQualifiable e =
        AffecterEpreuve(m_ctx.session.database, m_modele->value(ligne, QualifCol::codeappel).toString());
    m_modele->setValue(ligne, m_modele->column(QualifCol::nomcourse), e.nomCourse);
    m_modele->setValue(ligne, m_modele->column(QualifCol::epreuveduree), Database::toStored(e.epreuveDuree));
    // The event may turn a timed race into a fixed-duration one or the reverse, so the performance
    // already present is read again under the new flag, in its text and its number.
    const PerfGrille p = AffecterPerformance(m_modele->value(ligne, QualifCol::performance).toString(), e.epreuveDuree);
    m_modele->setValue(ligne, m_modele->column(QualifCol::performance),
                       p.texte.isEmpty() ? QVariant() : QVariant(p.texte));
    m_modele->setValue(ligne, m_modele->column(QualifCol::performancen), p.numerique);
}

// Completes the current row from a licence number picked in the help list. The answer is true even
// when the completion failed, because the choice has been dealt with and the error shown; false
// means there was no row or no number.
bool FenetreQualifiable::choixLicencie(const QString &noLicence)
{
    const int ligne = m_vue->currentRow();
    if (ligne < 0 || noLicence.isEmpty())
        return false;
    m_ctx.ui().setPointer(Pointer::Busy);
    try {
        m_modele->setValue(ligne, m_modele->column(QualifCol::nolicence), noLicence);
        affecterLicencie(ligne);
    } catch (const Error &e) {
        TraiteErreur(m_ctx.ui(), e);
    }
    m_ctx.ui().setPointer(Pointer::Default);
    m_vue->setFocus();
    return true;
}

void FenetreQualifiable::ecrireDuree(bool duree)
{
    // Taken before the save, after which the cursor is put back on this cell.
    const int ligne = m_vue->currentRow();
    const int colonne = m_vue->currentColumn();
    if (m_occupe || m_vue->isLocked() || ligne < 0)
        return;
    // The flag and the performance it reformats are written to the row at
    // once, without the check of a row saved from the grid: the row gets its
    // code when it is next saved there, or from the window's actions.
    m_modele->setValue(ligne, m_modele->column(QualifCol::epreuveduree), Database::toStored(duree));
    const PerfGrille p = AffecterPerformance(m_modele->value(ligne, QualifCol::performance).toString(), duree);
    m_modele->setValue(ligne, m_modele->column(QualifCol::performance),
                       p.texte.isEmpty() ? QVariant() : QVariant(p.texte));
    m_modele->setValue(ligne, m_modele->column(QualifCol::performancen), p.numerique);
    m_ecritureDirecte = true;
    const grid::RowCommit c = m_modele->commitRow();
    m_ecritureDirecte = false;
    if (c.error)
        m_vue->report(*c.error);
    // A row that could not be saved is still pending, and the cursor goes to wherever the model
    // holds it; once saved, it returns to the row where the key was pressed.
    m_vue->setCurrentCell(m_modele->hasPending() ? m_modele->pendingRow() : ligne, colonne);
}

// Gives a row just saved from the grid its validity code. Saves made during a long run or marked
// as direct are left out, as is a row number no longer in the list.
void FenetreQualifiable::apresEnregistrement(int ligne)
{
    if (m_occupe || m_ecritureDirecte || ligne < 0 || ligne >= m_modele->rowCount())
        return;
    const QVariant cle = m_modele->key(ligne);
    if (cle.isNull())
        return;
    // Restricted to this one row and without a reload of the list, so the user's place in the grid
    // is kept; refreshRow then shows the code that was stored.
    calculCritere({.niveau = m_etat.niveau, .noQualifiable = cle.toLongLong()}, false);
    try {
        m_modele->refreshRow(cle);
        // The saved row may bring a race, place, date or name not yet offered; what the user typed
        // in the filters stays.
        remplirFiltres(true);
    } catch (const Error &e) {
        TraiteErreur(m_ctx.ui(), e);
    }
}

// Answers false during a long run or when the row being typed is refused; otherwise that row has
// been written.
bool FenetreQualifiable::preparerQuitter()
{
    return !m_occupe && m_vue->leaveRow();
}

void FenetreQualifiable::closeEvent(QCloseEvent *event)
{
    // A calculation may have its transaction open, or an export its file, while window events are
    // handled: closing would destroy the window beneath them.
    if (m_occupe) {
        event->ignore();
        return;
    }
    // The row being typed is dealt with before the window goes; the base class receives the event
    // only when leaving the row succeeded.
    if (grid::ui::leaveRowsBeforeClosing(*event, {m_vue}))
        QWidget::closeEvent(event);
}

} // namespace qp::qualification
