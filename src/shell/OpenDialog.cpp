/*
 * Lets the user filter the competitions, move some from the available list to the selected one,
 * and open or delete them. A change of filter leads to RemplirListeCompetition, which reads the
 * controls through filtre(), empties both lists and refills the first from the database. Rows then
 * travel between the lists as whole items and carry their competition key with them, so opening
 * and deleting read the numbers back from the rows. InitForm must run before the dialog is of use:
 * it loads the combos, the period and the stored filters, which cmdOuvrir writes back.
 */
#include "shell/OpenDialog.h"

#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "core/ProgramSettings.h"
#include "core/Session.h"
#include "core/StatusMessage.h"
#include "model/competition/TreeKey.h"
#include "shell/LayoutWidgets.h"
#include "shell/WidgetHelpers.h"
#include "workspace/Commandes.h"
#include "workspace/Workspace.h"
#include "workspace/ui/PopupMenuWidgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qp::shell
{

namespace
{
enum Colonne { ColNom = 0, ColDate = 1, ColLieu = 2, ColDateInv = 3 };

// Stored in place of a criterion that was not chosen. absent() trims before testing, so this
// single blank reads back as no value in InitForm.
const QString kAbsent = QStringLiteral(" ");

bool absent(const QString &value)
{
    return value.trimmed().isEmpty();
}

// Selects the item equal to `value` (letter case ignored), else the first.
void choisir(QComboBox *combo, const QString &value)
{
    const int i = combo->findText(value.trimmed(), Qt::MatchFixedString);
    // Falls back to the first item when nothing matches. An empty combo has no item 0 and gets -1,
    // which means no current item.
    combo->setCurrentIndex(i >= 0 ? i : (combo->count() > 0 ? 0 : -1));
}

// The year box's year: its digits alone, blanks around them aside.
std::optional<qint64> anneeSaisie(const QString &texte)
{
    const NombreCellule lu = lireEntierCellule(texte);
    return lu.lue() ? std::optional<qint64>(lu.entier) : std::nullopt;
}
} // namespace

OpenDialog::OpenDialog(Session &session, ProgramSettings &settings, Interaction &ui, workspace::Workspace &workspace,
                       workspace::PopupMenuWidgets &popups, std::function<void(const QList<qint32> &)> ouvrir,
                       QWidget *parent)
    : QDialog(parent), m_session(session), m_settings(settings), m_ui(ui), m_ws(workspace), m_popups(popups),
      m_ouvrirCompetitions(std::move(ouvrir))
{
    setObjectName(QStringLiteral("fOuvrir"));
    setWindowTitle(QStringLiteral("Ouverture des compétitions"));
    setModal(false);
    build();
    // The command stays registered in the workspace's table and may be called after the dialog is
    // destroyed. The QPointer is null by then and the call does nothing.
    QPointer<OpenDialog> self(this);
    m_ws.commandes().add(QStringLiteral("fOuvrir.DeleteCompetition"), [self](const QVariantList &) {
        if (self)
            self->DeleteCompetition();
    });
    m_popups.refreshEnabled();
}

OpenDialog::~OpenDialog() = default;

// Creates the controls and connects them, without reading the database or the settings; InitForm
// does that. Widgets and inner layouts are made without a parent and become owned by the dialog
// once their layout is added to the main one.
void OpenDialog::build()
{
    auto *layout = new QVBoxLayout(this);
    m_criteres = new QGroupBox(QStringLiteral("Critères de sélection"));
    m_criteres->setObjectName(QStringLiteral("fraP(0)"));
    auto *grille = new QGridLayout(m_criteres);

    // The radio buttons for year, type and zone sit in the same group box, where Qt would treat
    // them as one exclusive set. A button group for each criterion keeps the three choices
    // independent.
    auto *groupeAn = new QButtonGroup(this);
    m_optAn[0] = new QRadioButton(QStringLiteral("Année"));
    m_optAn[1] = new QRadioButton(QStringLiteral("Toutes"));
    m_annee = new QLineEdit;
    m_annee->setObjectName(QStringLiteral("txtAn"));
    // Any text is typed: Enter tells one that is no year (583).
    m_annee->installEventFilter(this);
    auto *groupeIC = new QButtonGroup(this);
    m_optIC[0] = new QRadioButton(QStringLiteral("Cross - Hors stade"));
    m_optIC[1] = new QRadioButton(QStringLiteral("Ekiden"));
    auto *groupeLigue = new QButtonGroup(this);
    m_optLigue[0] = new QRadioButton(QStringLiteral("Ligue"));
    m_optLigue[1] = new QRadioButton(QStringLiteral("Toutes"));
    m_optLigue[2] = new QRadioButton(QStringLiteral("Inter-régions"));
    m_lblInterRegion = new QLabel(QStringLiteral("Ligue"));
    m_lblInterRegion->setObjectName(QStringLiteral("lblInterRegion"));
    m_ligue = new QComboBox;
    m_ligue->setObjectName(QStringLiteral("cboLigue"));
    m_interReg = new QComboBox;
    m_interReg->setObjectName(QStringLiteral("cboInterReg"));
    for (QComboBox *c : {m_ligue, m_interReg}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        // The type-ahead below completes the code; the toolkit's own
        // completion would already have filled the box as the key went down.
        c->setCompleter(nullptr);
        // With an editable combo the keys are typed in its inner line edit, so the filter is
        // installed there as well as on the combo itself.
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
        // textActivated comes only from a choice by the user, not from the setCurrentIndex calls
        // made while InitForm fills the combo.
        connect(c, &QComboBox::textActivated, this, [this] { RemplirListeCompetition(); });
    }
    for (int i = 0; i < 2; ++i) {
        // The group id equals the array index. The handler for the year group relies on it: id 0
        // is "Année", id 1 is "Toutes".
        m_optAn[static_cast<size_t>(i)]->setObjectName(QStringLiteral("optAn(%1)").arg(i));
        groupeAn->addButton(m_optAn[static_cast<size_t>(i)], i);
        m_optIC[static_cast<size_t>(i)]->setObjectName(QStringLiteral("optIC(%1)").arg(i));
        groupeIC->addButton(m_optIC[static_cast<size_t>(i)], i);
    }
    for (int i = 0; i < 3; ++i) {
        m_optLigue[static_cast<size_t>(i)]->setObjectName(QStringLiteral("optLigue(%1)").arg(i));
        groupeLigue->addButton(m_optLigue[static_cast<size_t>(i)], i);
    }
    m_optIC[0]->setChecked(true);
    m_optLigue[0]->setChecked(true);
    m_interReg->hide();

    grille->addWidget(m_optAn[0], 0, 0);
    grille->addWidget(m_annee, 0, 1);
    grille->addWidget(m_optAn[1], 0, 2);
    grille->addWidget(m_optIC[0], 1, 0);
    grille->addWidget(m_optIC[1], 1, 1);
    grille->addWidget(m_optLigue[0], 2, 0);
    grille->addWidget(m_optLigue[1], 2, 1);
    grille->addWidget(m_optLigue[2], 2, 2);
    grille->addWidget(m_lblInterRegion, 3, 0);
    grille->addWidget(m_ligue, 3, 1);
    grille->addWidget(m_interReg, 3, 2);
    layout->addWidget(m_criteres);

    // "Toutes" refills the lists at once. "Année" only shows the box and gives it the focus, since
    // the lists wait for Enter there. idClicked is not emitted by setChecked, so InitForm has to
    // set the visibility of the box itself.
    connect(groupeAn, &QButtonGroup::idClicked, this, [this](int id) {
        m_annee->setVisible(id == 0);
        if (id == 0)
            m_annee->setFocus();
        else
            RemplirListeCompetition();
    });
    connect(groupeIC, &QButtonGroup::idClicked, this, [this] { RemplirListeCompetition(); });
    connect(groupeLigue, &QButtonGroup::idClicked, this, [this] { choixLigue(); });

    auto *listes = new QHBoxLayout;
    auto *boutons = new QVBoxLayout;
    // The index is the button number transferer expects: 0 moves the selected rows to the right, 1
    // moves every row to the right, 2 and 3 do the same to the left.
    static const char *const fleches[] = {">", ">>", "<", "<<"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QPushButton(QLatin1String(fleches[i]));
        b->setObjectName(QStringLiteral("cmdSelection(%1)").arg(i));
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        // In a dialog an auto-default button becomes the default one when it has the focus.
        // Turning this off keeps "Ouvrir" as the button that Enter presses.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] { transferer(i); });
        m_transferts[static_cast<size_t>(i)] = b;
        boutons->addWidget(b);
    }
    for (int i = 0; i < 2; ++i) {
        auto *l = new QTreeWidget;
        l->setObjectName(QStringLiteral("lvwCompet(%1)").arg(i));
        l->setColumnCount(4);
        // One heading for both lists: the count under each tells them apart.
        l->setHeaderLabels({QStringLiteral("Compétitions disponibles"), QStringLiteral("Date"), QStringLiteral("Lieu"),
                            QStringLiteral("DateInv")});
        // Holds the date in the form trier() sorts on; the visible date column is only for
        // reading.
        l->setColumnHidden(ColDateInv, true);
        l->setRootIsDecorated(false);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->header()->setSectionsClickable(true);
        l->header()->setSortIndicatorShown(false);
        l->installEventFilter(this);
        // Focus events reach the tree widget but mouse events reach its viewport, so eventFilter
        // needs both.
        l->viewport()->installEventFilter(this);
        connect(l->header(), &QHeaderView::sectionClicked, this, [this, i](int col) { trier(i, col); });
        // A double-click acts as the single-arrow button of that list: 0 from the available list,
        // 2 from the selected one.
        connect(l, &QTreeWidget::itemDoubleClicked, this, [this, i] { transferer(i == 0 ? 0 : 2); });
        auto *c = new QLabel;
        c->setObjectName(QStringLiteral("lblNbCompet(%1)").arg(i));
        m_listes[static_cast<size_t>(i)] = l;
        m_comptes[static_cast<size_t>(i)] = c;
        auto *col = new QVBoxLayout;
        col->addWidget(l);
        col->addWidget(c);
        listes->addLayout(col, 1);
        if (i == 0)
            listes->addLayout(boutons);
    }
    layout->addLayout(listes, 1);

    auto *bas = new QHBoxLayout;
    m_ouvrir = new QPushButton(QStringLiteral("Ouvrir"));
    m_ouvrir->setObjectName(QStringLiteral("cmdOuvrir"));
    m_ouvrir->setDefault(true);
    // Nothing is selected yet; majBoutons enables it once the right-hand list holds a row.
    m_ouvrir->setEnabled(false);
    m_fermer = new QPushButton(QStringLiteral("Fermer"));
    m_fermer->setObjectName(QStringLiteral("cmdFermer"));
    m_fermer->setAutoDefault(false);
    bas->addStretch();
    bas->addWidget(m_ouvrir);
    bas->addWidget(m_fermer);
    layout->addLayout(bas);
    connect(m_ouvrir, &QPushButton::clicked, this, &OpenDialog::cmdOuvrir);
    connect(m_fermer, &QPushButton::clicked, this, [this] {
        AfficheMessageStatut(m_ui, {}, false);
        close();
    });
    // Comes last because the size is computed from the finished layout.
    adapterEcran(screen()->size());
}

void OpenDialog::adapterEcran(const QSize &ecran)
{
    // The lists take the size the screen gives them and the dialog fits
    // them; the user may make it smaller afterwards.
    const QSize liste = tailleListesOuvrir(ecran);
    for (QTreeWidget *l : m_listes)
        l->setMinimumSize(liste);
    adjustSize();
    // The minimum sizes are what makes adjustSize() choose a dialog this large. The result is
    // noted before they are removed and set again after, so the dialog keeps the size but can be
    // shrunk.
    const QSize taille = size();
    for (QTreeWidget *l : m_listes)
        l->setMinimumSize(0, 0);
    resize(taille);
}

// Can be called again for another opening: the combos are emptied before they are filled, and the
// criteria are set again from the settings.
bool OpenDialog::InitForm()
{
    Database &db = m_session.database;
    if (competition::NbCompetitions(db) == 0) {
        m_ui.message(QStringLiteral("Il n'y a pas de compétition dans la base de données."), Buttons::Ok,
                     Icon::Information);
        return false;
    }
    const QStringList ligues = competition::GetListeLigue(db);
    const QStringList interRegions = competition::GetListeInterRegion(db);
    m_periode = competition::GetPeriode(db);

    // While this is set RemplirListeCompetition returns at once, so no query runs on half-set
    // criteria. It must be cleared before choixLigue() below, which does the one real fill.
    m_remplissage = true;
    const bool annee = !absent(m_settings.startup.ouvrirAnnee);
    m_optAn[annee ? 0 : 1]->setChecked(true);
    m_annee->setVisible(annee);
    if (annee)
        m_annee->setText(m_settings.startup.ouvrirAnnee);
    m_ligue->clear();
    m_ligue->addItems(ligues);
    choisir(m_ligue, m_settings.startup.ouvrirLigue);
    m_interReg->clear();
    m_interReg->addItems(interRegions);
    choisir(m_interReg, m_settings.startup.ouvrirInterReg);
    // Gives the index in m_optLigue. A stored league wins and gives 0; without one a stored
    // inter-region gives 2; with neither the result is 1, "Toutes".
    const int zone = !absent(m_settings.startup.ouvrirLigue) ? 0 : (!absent(m_settings.startup.ouvrirInterReg) ? 2 : 1);
    m_optLigue[static_cast<size_t>(zone)]->setChecked(true);
    const QString type = m_settings.startup.ouvrirTypeCompet.trimmed();
    // Blank or "1" selects "Cross - Hors stade"; another value selects "Ekiden". cmdOuvrir writes
    // "1" or "2".
    m_optIC[type.isEmpty() || type == QLatin1String("1") ? 0 : 1]->setChecked(true);
    m_remplissage = false;
    choixLigue();
    show();
    raise();
    activateWindow();
    return true;
}

// Turns the state of the controls into the query's criteria. With "Toutes" for the year or the
// zone, the matching fields keep the defaults of FiltreCompetitions.
competition::FiltreCompetitions OpenDialog::filtre() const
{
    competition::FiltreCompetitions f;
    f.typeGestion = m_optIC[0]->isChecked() ? reference::TypeGestion::Individuel : reference::TypeGestion::Ekiden;
    // A year is its digits alone; a box that holds none lists nothing
    // ("2010b" or "2e3" is no year to list).
    if (m_optAn[0]->isChecked())
        f.annee = static_cast<int>(anneeSaisie(m_annee->text()).value_or(0));
    if (m_optLigue[0]->isChecked()) {
        f.zone = competition::ZoneFiltre::Ligue;
        f.code = m_ligue->currentText();
    } else if (m_optLigue[2]->isChecked()) {
        f.zone = competition::ZoneFiltre::InterRegion;
        f.code = m_interReg->currentText();
    }
    return f;
}

// Both lists are emptied, so changing a criterion also drops the competitions already moved to the
// selected list.
void OpenDialog::RemplirListeCompetition()
{
    if (m_remplissage)
        return;
    for (QTreeWidget *l : m_listes)
        l->clear();
    const competition::FiltreCompetitions choix = filtre();
    // Noted before the query and even if it fails, so that eventFilter does not run the same query
    // again at the next key that leaves the code unchanged.
    m_codeListes = choix.code;
    try {
        for (const competition::LigneCompetition &c : competition::ListeCompetitions(m_session.database, choix)) {
            auto *item = new QTreeWidgetItem;
            item->setText(ColNom, c.nom);
            item->setText(ColDate, c.date());
            item->setText(ColLieu, c.lieu);
            item->setText(ColDateInv, c.dateInv());
            // The key stays with the item when it changes list; cmdOuvrir and DeleteCompetition
            // get the competition number from it.
            item->setData(ColNom, Qt::UserRole, c.key());
            m_listes[0]->addTopLevelItem(item);
        }
    } catch (const Error &e) {
        // The error is shown and the method goes on, so the counts still agree with the rows the
        // lists hold.
        TraiteErreur(m_ui, e);
    }
    for (int i = 0; i < 2; ++i) {
        if (m_listes[static_cast<size_t>(i)]->isSortingEnabled())
            m_listes[static_cast<size_t>(i)]->sortItems(m_listes[static_cast<size_t>(i)]->sortColumn(),
                                                        m_descendant[static_cast<size_t>(i)] ? Qt::DescendingOrder
                                                                                             : Qt::AscendingOrder);
        ajusterColonnes(m_listes[static_cast<size_t>(i)]);
    }
    majBoutons(true);
    majComptes();
}

void OpenDialog::ajusterColonnes(QTreeWidget *liste)
{
    shell::ajusterColonnesListView(liste, true);
}

// Runs on Enter in the year box. Text that is no year is reported and the lists stay as they are.
// A year outside the period is replaced by the last one: with a period of 2005 - 2012, typing 2013
// shows the message, puts 2012 in the box and lists 2012.
void OpenDialog::appliquerAnnee()
{
    Interaction &ui = m_ui;
    const std::optional<qint64> an = anneeSaisie(m_annee->text());
    if (!an) {
        TraiteErreur(ui, messageError(583));
        return;
    }
    if (m_periode && (*an < m_periode->premiere || *an > m_periode->derniere)) {
        ui.message(QStringLiteral("Il n'y a pas de compétition en dehors de la période: %1 - %2")
                       .arg(m_periode->premiere)
                       .arg(m_periode->derniere),
                   Buttons::Ok, Icon::Information);
        m_annee->setText(QString::number(m_periode->derniere));
        m_annee->selectAll();
        m_annee->setFocus();
    }
    RemplirListeCompetition();
}

// Shows the combo that belongs to the chosen zone, or neither for "Toutes", then refills the
// lists. InitForm calls it too, since checking a radio button in code does not trigger the click
// handler.
void OpenDialog::choixLigue()
{
    for (QTreeWidget *l : m_listes)
        l->clear();
    if (m_optLigue[0]->isChecked()) {
        m_interReg->hide();
        m_ligue->show();
        m_lblInterRegion->setText(QStringLiteral("Ligue"));
        m_lblInterRegion->show();
        m_ligue->setFocus();
    } else if (m_optLigue[2]->isChecked()) {
        m_ligue->hide();
        m_interReg->show();
        m_lblInterRegion->setText(QStringLiteral("Inter-régions"));
        m_lblInterRegion->show();
        m_interReg->setFocus();
    } else {
        m_ligue->hide();
        m_interReg->hide();
        m_lblInterRegion->hide();
    }
    RemplirListeCompetition();
}

// Buttons 0 and 1 move from the available list to the selected one, 2 and 3 move back. The odd
// ones take the whole list, the even ones only the selected rows.
void OpenDialog::transferer(int bouton)
{
    QTreeWidget *source = m_listes[bouton < 2 ? 0 : 1];
    QTreeWidget *cible = m_listes[bouton < 2 ? 1 : 0];
    const bool tout = bouton == 1 || bouton == 3;
    // Goes from the last row to the first because taking a row out shifts those after it: going
    // upwards, the row that follows a taken one would be skipped.
    for (int i = source->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *item = source->topLevelItem(i);
        if (!tout && !item->isSelected())
            continue;
        // Taking the item out gives up the list's ownership without deleting it; adding it to the
        // other list hands it over, with its key.
        source->takeTopLevelItem(i);
        item->setSelected(false);
        cible->addTopLevelItem(item);
    }
    const int c = cible == m_listes[0] ? 0 : 1;
    if (cible->isSortingEnabled())
        cible->sortItems(cible->sortColumn(),
                         m_descendant[static_cast<size_t>(c)] ? Qt::DescendingOrder : Qt::AscendingOrder);
    ajusterColonnes(m_listes[1]);
    majBoutons(false);
    majComptes();
}

// The direction flag belongs to the list, not to the column, and is flipped before it is used. The
// first click on "Date" therefore turns false into true and sorts column 3 descending; a click on
// "Lieu" after that sorts ascending.
void OpenDialog::trier(int liste, int colonne)
{
    QTreeWidget *l = m_listes[static_cast<size_t>(liste)];
    const int col = colonne == ColDate ? ColDateInv : colonne;
    bool &descendant = m_descendant[static_cast<size_t>(liste)];
    descendant = !descendant;
    // Sorting stays on: items added later take their place. The header's own
    // sorting is not used, so that "Date" sorts on the hidden date column.
    l->setSortingEnabled(true);
    l->header()->setSortIndicatorShown(false);
    l->sortItems(col, descendant ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// After a fill the selected list has just been emptied, so "Ouvrir" and the two left arrows go
// off, while the right arrows go on without looking at the number of rows. After a transfer both
// sides depend on what the lists really hold.
void OpenDialog::majBoutons(bool apresRemplissage)
{
    const bool selection = !apresRemplissage && m_listes[1]->topLevelItemCount() > 0;
    const bool disponibles = apresRemplissage || m_listes[0]->topLevelItemCount() > 0;
    m_ouvrir->setEnabled(selection);
    m_transferts[2]->setEnabled(selection);
    m_transferts[3]->setEnabled(selection);
    m_transferts[0]->setEnabled(disponibles);
    m_transferts[1]->setEnabled(disponibles);
}

void OpenDialog::majComptes()
{
    for (int i = 0; i < 2; ++i)
        m_comptes[static_cast<size_t>(i)]->setText(
            competition::LibelleNbCompet(m_listes[static_cast<size_t>(i)]->topLevelItemCount(), i == 1));
}

// Opens the rows of the selected list, highlighted or not, in the order shown. The criteria are
// saved only here, so closing the dialog with "Fermer" leaves the stored ones as they were.
void OpenDialog::cmdOuvrir()
{
    if (m_listes[1]->topLevelItemCount() == 0)
        return;
    AfficheMessageStatut(m_ui, {}, false);
    QList<qint32> numbers;
    for (int i = 0; i < m_listes[1]->topLevelItemCount(); ++i)
        numbers << competition::keyNumber(m_listes[1]->topLevelItem(i)->data(ColNom, Qt::UserRole).toString());

    // Each value is written, then read back into startup, which is where InitForm takes it from
    // the next time. League and inter-region are written in both cases, a blank for the one not
    // chosen, so an older choice cannot come back.
    m_settings.SetOuvrirAnnee(m_ui, m_optAn[0]->isChecked() ? m_annee->text() : kAbsent);
    m_settings.startup.ouvrirAnnee = m_settings.GetOuvrirAnnee();
    m_settings.SetOuvrirInterReg(m_ui, m_optLigue[2]->isChecked() ? m_interReg->currentText() : kAbsent);
    m_settings.startup.ouvrirInterReg = m_settings.GetOuvrirInterReg();
    m_settings.SetOuvrirLigue(m_ui, m_optLigue[0]->isChecked() ? m_ligue->currentText() : kAbsent);
    m_settings.startup.ouvrirLigue = m_settings.GetOuvrirLigue();
    m_settings.SetOuvrirTypeCompet(m_ui, m_optIC[0]->isChecked() ? QStringLiteral("1") : QStringLiteral("2"));
    m_settings.startup.ouvrirTypeCompet = m_settings.GetOuvrirTypeCompet();

    hide();
    // A local copy, like the numbers: nothing after close() then reads a member of the dialog.
    const auto ouvrir = m_ouvrirCompetitions;
    close();
    if (ouvrir)
        ouvrir(numbers);
}

// Works on the highlighted rows of the available list only; competitions in the selected list are
// not touched. Both questions must be answered with yes before anything is closed or deleted.
void OpenDialog::DeleteCompetition()
{
    Interaction &ui = m_ui;
    QTreeWidget *liste = m_listes[0];
    if (liste->selectedItems().isEmpty())
        return;
    if (ui.message(QStringLiteral("Vous allez supprimer les compétitions sélectionnées.\r\nTous les éléments liés à la "
                                  "compétition (épreuves, résultats, athlètes créés sur la compétition) seront "
                                  "effacés !\r\nVoulez-vous continuer ?"),
                   Buttons::YesNo, Icon::Question, DefaultButton::First) != Answer::Yes)
        return;
    if (ui.message(QStringLiteral("ATTENTION, TOUTES LES COMPETITIONS SELECTIONNEES VONT ETRE SUPPRIMEES !\r\n"
                                  "CONFIRMATION ?"),
                   Buttons::YesNo, Icon::Question, DefaultButton::First) != Answer::Yes)
        return;
    QList<qint32> numbers;
    QList<QTreeWidgetItem *> items;
    // The current row goes first if it is selected, then the others in list order. With rows A, B,
    // C selected and C current, the order is C, A, B; the contains() test below keeps C from being
    // added twice.
    if (QTreeWidgetItem *courant = liste->currentItem(); courant && courant->isSelected())
        items << courant;
    for (int i = 0; i < liste->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = liste->topLevelItem(i);
        if (item->isSelected() && !items.contains(item))
            items << item;
    }
    for (const QTreeWidgetItem *item : items)
        numbers << competition::keyNumber(item->data(ColNom, Qt::UserRole).toString());
    // A competition open in the workspace leaves it before its rows go.
    m_ws.FermerCompetitions(numbers);
    try {
        competition::DeleteCompetitions(m_session.database, numbers);
    } catch (const Error &e) {
        // Nothing was deleted: the list keeps them all.
        TraiteErreur(ui, e);
        // The workspace has already closed the competitions at this point and they are not opened
        // again here.
        return;
    }
    // Rows are removed only after the database deletion succeeded. The index is looked up for each
    // item because earlier removals shift the rows, and the item taken out no longer has an owner,
    // hence the delete.
    for (QTreeWidgetItem *item : items)
        delete liste->takeTopLevelItem(liste->indexOfTopLevelItem(item));
    majComptes();
}

void OpenDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Qt sends this event when the window loses activation too; isActiveWindow() keeps only the
    // gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && onActivation)
        onActivation();
}

// Handles keys, focus and mouse for the controls that build() registered. Returning true stops the
// event there; what is not consumed goes on to QDialog, so the controls keep their normal
// behaviour.
bool OpenDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Events that come while the window is being built.
    if (!m_listes[1] || !m_interReg)
        return QDialog::eventFilter(watched, event);
    if (watched == m_annee) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Enter in the year box applies the year, not the default button.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                appliquerAnnee();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn && m_periode) {
            // Needs the period read by InitForm; without it no hint is shown. Leaving the box
            // clears the status line again.
            AfficheMessageStatut(m_ui,
                                 QStringLiteral("Entrez une année comprise dans la période: %1 - %2")
                                     .arg(m_periode->premiere)
                                     .arg(m_periode->derniere),
                                 false);
        } else if (event->type() == QEvent::FocusOut) {
            AfficheMessageStatut(m_ui, {}, false);
        }
    }
    for (QComboBox *c : {m_ligue, m_interReg}) {
        // Reacts to the release of the key, when the line edit already holds the typed text.
        if ((watched == c || watched == c->lineEdit()) && event->type() == QEvent::KeyRelease &&
            reference::toucheQuiComplete(c)) {
            // After every key, whichever it was: End or Backspace complete
            // the code again.
            rechercheAutoCombo(c);
            // A code the type-ahead picks refills the lists as a click does:
            // they always list the competitions of the code "Ouvrir" keeps.
            if (filtre().code != m_codeListes)
                RemplirListeCompetition();
        }
    }
    for (int i = 0; i < 2; ++i) {
        QTreeWidget *l = m_listes[static_cast<size_t>(i)];
        if (watched == l && event->type() == QEvent::FocusIn)
            AfficheMessageStatut(
                m_ui, QStringLiteral("Un double-clic transfère la compétition sélectionnée dans l'autre liste."),
                false);
        if (watched == l->viewport() && event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The menu opens on the available list alone, and only with a row selected, which is
            // what DeleteCompetition works on. The release is consumed once the menu has been
            // shown.
            if (i == 0 && mouse->button() == Qt::RightButton && !l->selectedItems().isEmpty()) {
                m_popups.popup(QStringLiteral("mnuLvwCompetition"), mouse->globalPosition().toPoint());
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qp::shell
