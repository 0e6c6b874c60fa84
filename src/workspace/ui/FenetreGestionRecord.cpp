/*
 * Shows the record candidates of a competition or race in an editable grid and writes each change
 * of a claim straight to the database. An opening goes through InitForm, which stores the
 * competition and race numbers that ChargerRecords then uses for every later reload. A change of
 * level, category or kind comes back from the model to suiteRevendication, which refreshes the
 * reference record and the label and commits the row. The menu commands act on rows by their
 * record key and hand over the values read earlier, then reload after a copy or a deletion.
 * Anything that reloads or leaves the grid first has to settle the row being typed, through
 * leaveRow or dropRowChanges.
 */
#include "workspace/ui/FenetreGestionRecord.h"

#include "core/ErrorHandler.h"
#include "core/Layout.h"
#include "core/Runtime.h"
#include "grid/ui/GridView.h"
#include "grid/ui/TypingHelpList.h"
#include "model/athletes/TypingHelpLists.h"
#include "model/races/RequetesRecordObjet.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "records/RecordLabels.h"
#include "rules/CandidatsRecord.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qp::workspace
{

namespace
{

// The grid's rows join several sources; this name picks out the part of a row that is handed to
// the copy and delete rules.
const QString kTable = QStringLiteral("tRecordAthlete");

// Rows are identified by norecordathlete, so every key passed to ChargerRecords or read with key()
// is a value of that column.
grid::Declaration declarationCandidats()
{
    grid::Declaration d;
    grid::setColumns<ColCandidat>(d);
    d.base = {QStringLiteral("tRecordAthlete"), QStringLiteral("norecordathlete")};
    d.defaultSort = {QStringLiteral("nomepreuve"), false};
    // The level and the record category are codes: upper case.
    d.cellCheck = [](grid::RowEdit &row, grid::CellEdit &cell) {
        // Typing "ab" stores "AB". A null value is left as it is, so an emptied cell does not turn
        // into an empty string, and typerecord keeps the case it was typed in.
        if (cell.field == QLatin1String("record") || cell.field == QLatin1String("categorierecord"))
            if (!cell.typed.isNull())
                row.setValue(cell.column, cell.typed.toString().toUpper());
        return grid::CellVerdict::accept();
    };
    return d;
}

} // namespace

// The competitions are taken as a function and asked for at each load, so no pointer to them is
// kept between openings. The model is built in the initialiser list because the view is attached
// to it in the body.
FenetreGestionRecord::FenetreGestionRecord(Database &db, Interaction &ui,
                                           std::function<const competition::cCompetitions *()> competitions,
                                           QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_db(db), m_ui(ui),
      m_competitions(std::move(competitions)), m_modele(std::make_unique<grid::GridModel>(db, declarationCandidats()))
{
    setObjectName(QStringLiteral("fGestionRecord"));
    setWindowTitle(QStringLiteral("Gestion des records"));
    setModal(false);

    m_vue = new grid::ui::GridView(ui, this);
    m_vue->setObjectName(QStringLiteral("dbgDonnee(0)"));
    m_vue->setGridModel(m_modele.get());
    m_vue->setGrille(grid::Grille::Editeur);
    m_vue->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_vue->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The callback holds db and ui by reference, so both must outlive this window.
    m_liste = new grid::ui::TypingHelpList(
        m_aide,
        [&db, &ui](grid::HelpKind kind, const QString &tape) {
            return athletes::RemplirAideSaisie(db, ui, kind, tape, {});
        },
        this);
    m_liste->setObjectName(QStringLiteral("lstAideSaisie"));
    m_liste->addGrid(m_vue);
    // Up on its first line goes back into the cell with its whole text selected.
    m_liste->setUpSelectsWholeText(true);

    // A coded item gives its code, the text before " -"; a category the item.
    m_vue->setPickHandler([this](grid::ui::GridView &vue, const reference::PickItem &choix) {
        // The cut is made at the first " -": "AB - Some text" gives "AB", and an item without that
        // separator goes in whole. The choice is const, hence the copy.
        reference::PickItem item = choix;
        const QString champ = vue.currentField();
        if (champ == QLatin1String("record") || champ == QLatin1String("typerecord")) {
            const qsizetype tiret = item.text.indexOf(QStringLiteral(" -"));
            if (tiret >= 0)
                item.text = item.text.left(tiret);
        } else if (champ != QLatin1String("categorierecord")) {
            // Any other column ends here with its cell untouched.
            return true;
        }
        vue.pickIntoCell(item);
        vue.setFocus();
        return true;
    });
    // Delete clears no cell of a candidate (a level or a kind is chosen, not
    // emptied); in a cell being typed it deletes text as any editor does.
    m_vue->setKeyHandler([](grid::ui::GridView &vue, QKeyEvent &e) {
        if (e.key() != Qt::Key_Delete)
            return false;
        // Outside editing the pointer is null and the key is simply swallowed.
        if (QLineEdit *editeur = vue.isEditing() ? vue.cellEditor() : nullptr)
            editeur->del();
        return true;
    });
    connect(m_modele.get(), &grid::GridModel::valueWritten, this, &FenetreGestionRecord::suiteRevendication);
    // The counter includes the number of rows whose homologation flag is set, so a flag typed in
    // the grid changes its text.
    connect(m_vue, &grid::ui::GridView::yesNoWritten, this, [this](int, int) { AfficheNbRecord(); });
    // Only the direction is remembered, not the column: InitForm sorts by nomepreuve again at the
    // next opening.
    connect(m_vue, &grid::ui::GridView::sorted, this,
            [this](const grid::Sort &tri) { m_triDecroissant = tri.descending; });

    m_menu = new QMenu(QStringLiteral("_mnuRecord"), this);
    m_menu->setObjectName(QStringLiteral("mnuRecord"));
    QAction *dupliquer = m_menu->addAction(QStringLiteral("Dupliquer"));
    QAction *valider = m_menu->addAction(QStringLiteral("Valider"));
    QAction *supprimer = m_menu->addAction(QStringLiteral("Supprimer..."));
    dupliquer->setObjectName(QStringLiteral("mnuRecord1(0)"));
    valider->setObjectName(QStringLiteral("mnuRecord1(1)"));
    supprimer->setObjectName(QStringLiteral("mnuRecord1(2)"));
    connect(dupliquer, &QAction::triggered, this, &FenetreGestionRecord::DupliquerRecord);
    connect(valider, &QAction::triggered, this, &FenetreGestionRecord::ValiderRecord);
    connect(supprimer, &QAction::triggered, this, &FenetreGestionRecord::SupprimerRecords);
    // Shown while the grid has a current row; its commands act on the current
    // row, "Supprimer..." on the selected rows (the current one when none is).
    m_vue->setMenuProvider([this](grid::ui::GridView &) { return m_menu; }, grid::ui::GridView::MenuWhen::CurrentRow);

    m_compteur = new QLabel(QStringLiteral("nbre record"), this);
    m_compteur->setObjectName(QStringLiteral("lblNbRecord"));
    m_compteur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *fermer = new QPushButton(QStringLiteral("Fermer"), this);
    fermer->setObjectName(QStringLiteral("cmdAction(0)"));
    // Buttons in a QDialog are auto-default, so without this Enter could press "Fermer" while the
    // user is working in the grid.
    fermer->setAutoDefault(false);
    connect(fermer, &QPushButton::clicked, this, &QDialog::close);

    auto *bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(fermer);
    auto *corps = new QVBoxLayout(this);
    corps->addWidget(m_vue, 1);
    corps->addWidget(m_compteur);
    corps->addLayout(bas);
    // The screen's width, two thirds of its height, as designed.
    const QRect ecran = screen()->availableGeometry();
    resize(layout::enPixels(layout::fenetreGestion(layout::Metrics::forScreen(ecran.width(), ecran.height()))));
}

// Left to Qt, these children would be deleted by the base class destructor, after m_modele and
// m_aide are already gone. Deleting a child here also detaches it from its parent, so it is not
// deleted twice. The list goes first because it was attached to the view.
FenetreGestionRecord::~FenetreGestionRecord()
{
    // The view and its list go before the model and the typing help they use.
    delete m_liste;
    delete m_vue;
}

bool FenetreGestionRecord::InitForm(const Ouverture &o)
{
    // Must come before the numbers below change: a row still being typed belongs to the previous
    // opening. If it cannot be left, the window stays as it was.
    if (!m_vue->leaveRow())
        return false;
    m_noCompetition = o.noCompetition;
    m_noEpreuve = o.noEpreuve;
    m_modele->setSort({QStringLiteral("nomepreuve"), m_triDecroissant});
    m_vue->setColumnHidden(static_cast<int>(ColCandidat::vitessevent), !o.vent);
    if (!ChargerRecords({})) {
        close();
        return false;
    }
    // The list is already loaded, so an Error here is reported and the window still opens. When a
    // candidate key comes back, a second load brings in its row and makes it current; with no key,
    // the first load stands.
    if (o.noResultat != 0 || o.noEngagement != 0)
        reporter([&] {
            if (const std::optional<qint32> cle = rules::AjouterCandidatResultat(m_db, o.noResultat, o.noEngagement))
                ChargerRecords(*cle);
        });
    AfficheNbRecord();
    setWindowTitle(QStringLiteral("Gestion des records sur ") + o.titre);
    show();
    raise();
    activateWindow();
    return true;
}

// Loads the rows for the stored competition and race and puts the current row on the given key.
// Returns false when no query can be built or the reload fails, each already told to the user. An
// empty result still counts as success.
bool FenetreGestionRecord::ChargerRecords(const QVariant &cle)
{
    // An unset function, a null pointer from it and a competition without a query all end in the
    // same message.
    const competition::cCompetitions *competitions = m_competitions ? m_competitions() : nullptr;
    const std::optional<SqlStatement> requete =
        competitions ? races::GetRequeteGestionRecord(*competitions, m_noCompetition, m_noEpreuve) : std::nullopt;
    if (!requete) {
        m_ui.message(QStringLiteral("Aucune épreuve sur la compétition !"), Buttons::Ok, Icon::Information);
        return false;
    }
    m_modele->setQuery({requete->sql, requete->params});
    int ligne = -1;
    try {
        ligne = m_modele->reload(cle);
    } catch (const Error &e) {
        m_vue->report(e);
        return false;
    }
    if (m_modele->rowCount() > 0) {
        // A key that is not found gives a negative row and falls back to the first one: 4 selects
        // row 4, -1 selects row 0. Clearing before selecting leaves that single row selected,
        // whatever was selected before the reload.
        m_vue->setCurrentCell(ligne < 0 ? 0 : ligne, 0);
        m_vue->clearSelection();
        m_vue->selectRow(ligne < 0 ? 0 : ligne);
    }
    AfficheNbRecord();
    return true;
}

// Counts over the rows in the model without a query: five rows, two of them flagged, give
// TexteNbRecord(5, 2).
void FenetreGestionRecord::AfficheNbRecord()
{
    const int n = m_modele->rowCount();
    int enInstance = 0;
    for (int i = 0; i < n; ++i)
        if (Database::fromStored(m_modele->value(i, ColCandidat::statutih)))
            ++enInstance;
    m_compteur->setText(rules::TexteNbRecord(n, enInstance));
}

// Turns a thrown Error into a message on the grid and returns normally, so the statements after
// the call still run. Other exceptions pass through.
void FenetreGestionRecord::reporter(const std::function<void()> &travail)
{
    try {
        travail();
    } catch (const Error &e) {
        m_vue->report(e);
    }
}

// Runs after a value is written in the model. The new values are set on the same row and committed
// at once, so claim, reference and label are saved together.
void FenetreGestionRecord::suiteRevendication(int ligne, int colonne)
{
    const auto col = static_cast<ColCandidat>(colonne);
    // The writes below go through the same model that triggers this method; the flag keeps them
    // from starting the work again.
    if (m_suiteEnCours ||
        (col != ColCandidat::record && col != ColCandidat::categorierecord && col != ColCandidat::typerecord))
        return;
    m_suiteEnCours = true;
    const auto texte = [this, ligne](ColCandidat c) { return nzText(m_modele->value(ligne, c)); };
    reporter([&] {
        // The kind plays no part in the search for the current record, so changing it only
        // rebuilds the label.
        if (col != ColCandidat::typerecord) {
            const std::optional<rules::RecordActuel> actuel = rules::RechercherRecordActuel(
                m_db, {texte(ColCandidat::codeappel), texte(ColCandidat::categorierecord), texte(ColCandidat::sexe),
                       texte(ColCandidat::record), texte(ColCandidat::noligue), texte(ColCandidat::nodept)});
            // When no current record is found, null values clear all four reference fields, so
            // those of the previous claim do not remain.
            m_modele->setValue(ligne, static_cast<int>(ColCandidat::performanceref),
                               actuel ? actuel->performance : QVariant());
            m_modele->setValue(ligne, static_cast<int>(ColCandidat::performancerefn),
                               actuel ? actuel->performanceN : QVariant());
            m_modele->setValue(ligne, static_cast<int>(ColCandidat::nomref), actuel ? actuel->nom : QVariant());
            m_modele->setValue(ligne, static_cast<int>(ColCandidat::prenomref), actuel ? actuel->prenom : QVariant());
        }
        m_modele->setValue(ligne, static_cast<int>(ColCandidat::librecord),
                           records::GetLibelleRecord({.codeAppel = texte(ColCandidat::codeappel),
                                                      .nomEpreuve = texte(ColCandidat::nomepreuveref),
                                                      .categorie = texte(ColCandidat::categorierecord),
                                                      .sexe = texte(ColCandidat::sexe),
                                                      .niveau = texte(ColCandidat::record),
                                                      .typeRecord = texte(ColCandidat::typerecord),
                                                      .noLigue = texte(ColCandidat::noligue),
                                                      .noDept = texte(ColCandidat::nodept)}));
        // A refused commit comes back in the result rather than as an exception, so it needs its
        // own report beside the one in reporter.
        const grid::RowCommit ecrit = m_modele->commitRow();
        if (ecrit.error)
            m_vue->report(*ecrit.error);
    });
    // Placed after reporter, not inside the work: an Error thrown there would skip the reset, and
    // every later change of a claim would be ignored.
    m_suiteEnCours = false;
}

// The row is left first, so what was typed is written before the copy is made from it.
void FenetreGestionRecord::DupliquerRecord()
{
    const int ligne = m_vue->currentRow();
    if (ligne < 0 || !m_vue->leaveRow())
        return;
    const QVariant cle = m_modele->key(ligne);
    // A row without a key has no stored record to copy.
    if (cle.isNull())
        return;
    try {
        // DupliquerCandidat's result is the key for the reload, which makes that row current.
        ChargerRecords(rules::DupliquerCandidat(m_db, cle.toInt(), m_modele->recordOf(ligne, kTable)));
    } catch (const Error &e) {
        // Changed or deleted elsewhere: nothing copied, the rows shown as
        // they now stand, then told.
        ChargerRecords(cle);
        m_vue->report(e);
    }
}

// Sets the homologation flag on the current row only, even when several are selected, and commits
// it immediately. The flag is not one of the claim's columns, so no reference search follows.
void FenetreGestionRecord::ValiderRecord()
{
    const int ligne = m_vue->currentRow();
    if (ligne < 0 || !m_vue->leaveRow())
        return;
    reporter([&] {
        m_modele->setValue(ligne, static_cast<int>(ColCandidat::statutih), Database::toStored(true));
        const grid::RowCommit ecrit = m_modele->commitRow();
        if (ecrit.error)
            m_vue->report(*ecrit.error);
    });
    AfficheNbRecord();
}

void FenetreGestionRecord::SupprimerRecords()
{
    if (m_modele->rowCount() == 0)
        return;
    QList<int> lignes = m_vue->selectedRowNumbers();
    if (lignes.isEmpty() && m_vue->currentRow() >= 0)
        lignes = {m_vue->currentRow()};
    if (lignes.isEmpty())
        return;
    // The row being typed, among those deleted, goes with what was typed
    // once the question is answered Yes; another one is written first.
    const int tapee = m_vue->typedRow();
    // With rows 2 and 3 selected and row 3 being typed, this is true and the typing is kept until
    // the answer. If row 5 is being typed, it must be left successfully or nothing is deleted.
    const bool prise = tapee >= 0 && lignes.contains(tapee);
    if (!prise && !m_vue->leaveRow())
        return;
    // When the deletion falls back to the current row, that row is highlighted so the user sees
    // what the question is about.
    if (m_vue->selectedRowNumbers().isEmpty())
        m_vue->selectRow(lignes.front());
    // Asked before anything is written.
    if (m_ui.message(QStringLiteral("Vous allez supprimer les records sélectionnés.\r\nVoulez-vous continuer ?"),
                     Buttons::YesNo, Icon::Question) != Answer::Yes)
        return;
    // Keys and read values are gathered before the typing is dropped and the grid reloaded, since
    // row numbers mean nothing afterwards. Rows without a key are skipped, so the list can be
    // empty, which the error path below allows for.
    QList<std::pair<qint32, schema::FieldValues>> candidats;
    for (int l : lignes)
        if (const QVariant cle = m_modele->key(l); !cle.isNull())
            candidats.append({cle.toInt(), m_modele->recordOf(l, kTable)});
    // Done only after Yes, so that answering No leaves the typed text in place.
    if (prise)
        m_vue->dropRowChanges();
    try {
        rules::SupprimerCandidats(m_db, candidats);
        ChargerRecords({});
    } catch (const Error &e) {
        // Nothing deleted: the rows shown as they now stand, then told.
        ChargerRecords(candidats.isEmpty() ? QVariant() : QVariant(candidats.front().first));
        m_vue->report(e);
    }
}

void FenetreGestionRecord::keyPressEvent(QKeyEvent *event)
{
    // Escape belongs to the grid and its list; it never closes the window.
    if (event->key() == Qt::Key_Escape) {
        // QDialog's own handler would reject the dialog on this key, so the event stops here.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Reached from "Fermer", the title bar and the failed load in InitForm. The base handler runs only
// once the grid's row could be left.
void FenetreGestionRecord::closeEvent(QCloseEvent *event)
{
    if (grid::ui::leaveRowsBeforeClosing(*event, {m_vue}))
        QDialog::closeEvent(event);
}

} // namespace qp::workspace
