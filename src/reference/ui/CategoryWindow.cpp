/*
 * Shows the age categories in a sortable list beside a frame where the current one is edited, and
 * lets the user add, save and delete them. Reads and writes go through m_editeur; the window keeps
 * the row being edited in m_courant and finds its list item again by key. Changes of the count, of
 * the category shown and of the typed values are emitted as signals, which the constructor
 * connects to GestionMyEvent_Categ(). InitForm() has to be called to fill and show the window.
 * When the editor reports that a row was changed or deleted elsewhere, the list and m_courant are
 * brought into line with what it returns.
 */
#include "reference/ui/CategoryWindow.h"

#include "core/ErrorHandler.h"
#include "core/ListColumns.h"
#include "core/Runtime.h"
#include "core/TexteSaisi.h"
#include "platform/Interaction.h"
#include "reference/ui/FrenchOrderItem.h"
#include "reference/ui/PickListWidgets.h"
#include "reference/ui/SaisieAvantBouton.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qp::reference
{

namespace
{

// An item's key and tag sit in the roles every pick list uses.
constexpr int kRoleSexe = Qt::UserRole + 2;
// Holds kSecure or kNoSecure beside the drawn icon, because the menu and the deletion have to test
// whether a row is protected and cannot do so from a QIcon.
constexpr int kRoleIcone = Qt::UserRole + 3;
const QString kSecure = QStringLiteral("Secure");
const QString kNoSecure = QStringLiteral("NoSecure");

// A padlock for protected categories, a pencil-green square for editable ones.
QIcon icone(bool protege)
{
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    if (protege) {
        p.setPen(QPen(QColor(120, 120, 120), 2));
        // Angles are in sixteenths of a degree, so 180 * 16 is the upper half circle. The body is
        // drawn afterwards and covers the ends of the arc.
        p.drawArc(QRectF(4, 1, 8, 10), 0, 180 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 150, 30));
        p.drawRoundedRect(QRectF(2, 7, 12, 8), 2, 2);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 160, 60));
        p.drawRoundedRect(QRectF(2, 2, 12, 12), 3, 3);
    }
    return QIcon(pix);
}

QString texte(const QVariant &v)
{
    // A Null number gives an empty text, so that an age or order not filled in is not shown as a
    // figure.
    return v.isNull() ? QString() : v.toString();
}

QString sixChiffres(const QVariant &v)
{
    if (v.isNull())
        return QString();
    // As text "10" sorts before "9"; padded, "000009" comes before "000010". The order holds up to
    // 999999, since a longer number is not cut and would compare wrongly with six digits.
    return QStringLiteral("%1").arg(v.toLongLong(), 6, 10, QLatin1Char('0'));
}

// A number of a category as shown, and as its twin that sorts.
template <auto Member> QString nombre(const CategorieLigne &l)
{
    return texte(l.*Member);
}
template <auto Member> QString nombreTri(const CategorieLigne &l)
{
    return sixChiffres(l.*Member);
}

QString sexe(const CategorieLigne &l)
{
    // The sex "T" is shown as a blank, in the list here and in the frame by AfficherProprietes().
    // The item's kRoleSexe keeps the real "T", which the lookups need.
    return l.sexe == QLatin1String("T") ? QString() : l.sexe;
}

// The category list; the numbers sort on their hidden zero-padded twins.
#define QP_CATEGORY_COLUMNS(X)                                                                                         \
    X(categorie, .caption = "Catégorie", .width = 70, .text = member<&CategorieLigne::categorie>)                      \
    X(sexe, .caption = "Sexe", .width = 40, .text = sexe)                                                              \
    X(nom, .caption = "Libellé catégorie", .width = 170, .text = nombre<&CategorieLigne::nomCategorie>)                \
    X(ordre, .caption = "Ordre", .width = 50, .text = nombre<&CategorieLigne::ordre>)                                  \
    X(ageDebut, .caption = "Age début", .width = 65, .text = nombre<&CategorieLigne::ageDebut>)                        \
    X(ageFin, .caption = "Age fin", .width = 55, .text = nombre<&CategorieLigne::ageFin>)                              \
    X(ordreN, .caption = "_ordren", .hidden = true, .text = nombreTri<&CategorieLigne::ordre>)                         \
    X(ageDebutN, .caption = "_agedebutn", .hidden = true, .text = nombreTri<&CategorieLigne::ageDebut>)                \
    X(ageFinN, .caption = "_agefinn", .hidden = true, .text = nombreTri<&CategorieLigne::ageFin>)
QP_LIST_COLUMNS(Colonne, CategorieLigne, QP_CATEGORY_COLUMNS)

constexpr int col(Colonne c)
{
    return static_cast<int>(c);
}

// The hidden zero-padded twin that a numeric column sorts on.
int colonneTri(int colonne)
{
    // Takes and returns column numbers: a click on "Ordre" sorts on the hidden "_ordren", while a
    // text column such as "Sexe" sorts on itself.
    switch (static_cast<Colonne>(colonne)) {
    case Colonne::ordre:
        return col(Colonne::ordreN);
    case Colonne::ageDebut:
        return col(Colonne::ageDebutN);
    case Colonne::ageFin:
        return col(Colonne::ageFinN);
    default:
        return colonne;
    }
}

} // namespace

CategoryWindow::CategoryWindow(Database &db, Interaction &ui, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_editeur(db, ui), m_ui(ui)
{
    setObjectName(QStringLiteral("fCategorie"));
    setWindowTitle(QStringLiteral("Gestion des catégories"));
    setWindowIcon(icone(false));
    // Only builds the widgets; the list stays empty until InitForm().
    construire();
    // The relay: each event reaches the dispatcher under its number.
    connect(this, &CategoryWindow::EVENTCategorieCountChanged, this, [this] { GestionMyEvent_Categ(CountChanged); });
    connect(this, &CategoryWindow::EVENTAfficheCategorie, this,
            [this](QTreeWidgetItem *item) { GestionMyEvent_Categ(AfficheCategorie, item); });
    connect(this, &CategoryWindow::EVENTPropCategorieChanged, this,
            [this] { GestionMyEvent_Categ(PropCategorieChanged); });
}

// Builds the list, the frame and the context menu. Every input of the frame reports its changes to
// proprieteModifiee(), which is how the save button learns that there is something to save.
void CategoryWindow::construire()
{
    m_liste = new QTreeWidget(this);
    m_liste->setObjectName(QStringLiteral("lvwCategorie"));
    m_liste->setRootIsDecorated(false);
    m_liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
    setListColumns(*m_liste, listColumns(Colonne{}));
    m_liste->header()->setSectionsClickable(true);
    m_liste->header()->setSortIndicatorShown(false);
    // Mouse events of a header arrive at its viewport, so the filter that notes the Shift key has
    // to sit there and not on the header itself.
    m_liste->header()->viewport()->installEventFilter(this);
    m_liste->setContextMenuPolicy(Qt::CustomContextMenu);
    m_liste->setMinimumSize(480, 260);

    m_nombre = new QLabel(this);
    m_nombre->setObjectName(QStringLiteral("lblNbCategorie"));
    m_nombre->setAlignment(Qt::AlignRight);

    m_cadre = new QGroupBox(QStringLiteral("Propriétés de la catégorie"), this);
    m_cadre->setObjectName(QStringLiteral("fraPropriete"));
    auto *form = new QFormLayout(m_cadre);
    // Creates a text box, adds its row to the form and connects it, so the order of the calls
    // below is the order of the rows on screen.
    auto champ = [this, form](const QString &nom, const QString &libelle) {
        auto *e = new QLineEdit(m_cadre);
        e->setObjectName(nom);
        form->addRow(libelle, e);
        connect(e, &QLineEdit::textChanged, this, &CategoryWindow::proprieteModifiee);
        return e;
    };
    m_code = champ(QStringLiteral("txtCategorie"), QStringLiteral("catégorie"));
    m_sexe = new QComboBox(m_cadre);
    m_sexe->setObjectName(QStringLiteral("cboSexe"));
    m_sexe->setEditable(true);
    // Enter keeps what was typed for the completion on leaving: inserted
    // into the list, "x" became a sex of its own and was stored.
    m_sexe->setInsertPolicy(QComboBox::NoInsert);
    // The blank entry comes first: it is the one a category of sex "T" shows, and the one an empty
    // text completes to in eventFilter().
    m_sexe->addItems({QString(""), QStringLiteral("M"), QStringLiteral("F")});
    m_sexe->installEventFilter(this);
    form->addRow(QStringLiteral("sexe"), m_sexe);
    connect(m_sexe, &QComboBox::editTextChanged, this, &CategoryWindow::proprieteModifiee);
    // Picking the entry already displayed changes no text, but activated is still sent and counts
    // as an edit.
    connect(m_sexe, &QComboBox::activated, this, &CategoryWindow::proprieteModifiee);
    m_nom = champ(QStringLiteral("txtNomCategorie"), QStringLiteral("libellé"));
    m_ordre = champ(QStringLiteral("txtOrdre"), QStringLiteral("ordre"));
    m_ordre->setToolTip(QStringLiteral("(ordre d'affichage et priorité lors de l'affectation automatique de la "
                                       "catégorie. >100 pour les catégories non officielles)"));
    m_ageDebut = champ(QStringLiteral("txtAgeDebut"), QStringLiteral("age début"));
    m_ageFin = champ(QStringLiteral("txtAgeFin"), QStringLiteral("age fin"));
    m_enregistrer = new QPushButton(QStringLiteral("Enregistrer"), m_cadre);
    m_enregistrer->setObjectName(QStringLiteral("cmdActionCateg_0"));
    // Hidden until a value is modified; AfficherProprietes() hides it again each time it fills the
    // frame.
    m_enregistrer->hide();
    form->addRow(QString(), m_enregistrer);
    connect(m_enregistrer, &QPushButton::clicked, this, &CategoryWindow::EnregistrerCategorie);
    ui::quitterSaisieAvantBoutons(*this);

    m_menu = new QMenu(QStringLiteral("ActionCateg"), this);
    m_menu->setObjectName(QStringLiteral("mnuLvwSaisieCateg"));
    m_ajouter = m_menu->addAction(QStringLiteral("Ajouter"));
    m_ajouter->setObjectName(QStringLiteral("mnuLvwSaisieCateg_sm1_0"));
    m_supprimer = m_menu->addAction(QStringLiteral("Supprimer"));
    m_supprimer->setObjectName(QStringLiteral("mnuLvwSaisieCateg_sm1_1"));
    connect(m_ajouter, &QAction::triggered, this, &CategoryWindow::AjouterCategorie);
    connect(m_supprimer, &QAction::triggered, this, &CategoryWindow::SupprimerCategories);
    connect(m_liste, &QWidget::customContextMenuRequested, this, &CategoryWindow::ouvrirMenu);

    connect(m_liste, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { afficherItem(item); });
    // The arrow keys and a right click move the current row too: the frame
    // always shows the row that "Enregistrer" will write.
    connect(m_liste, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *courant) { montrerLigne(courant); });
    connect(m_liste->header(), &QHeaderView::sectionClicked, this, [this](int colonne) {
        // Shift on the click asks for descending order. Either source is enough: the state noted
        // by eventFilter() at the mouse event, or the keyboard at this moment. The note is then
        // cleared so that it cannot affect a later click.
        const bool shift = m_shiftAuClic || (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
        m_shiftAuClic = false;
        TrierListe(colonne, shift);
    });

    auto *haut = new QVBoxLayout;
    haut->addWidget(m_liste);
    haut->addWidget(m_nombre);
    auto *principal = new QHBoxLayout(this);
    principal->addLayout(haut, 1);
    principal->addWidget(m_cadre);
}

void CategoryWindow::InitForm()
{
    // Sets the order that TrierListe() will restore after a save or a reload. Nothing is sorted
    // here: the rows first appear in the order m_editeur.lignes() gives them.
    m_colonneTri = col(Colonne::ordre);
    m_descendant = false;
    RemplirListe();
    adjustSize();
    // The size is frozen only after the list is filled and the layout adjusted, and before the
    // centring below, which uses the final width and height.
    setFixedSize(sizeHint());
    if (const QScreen *ecran = screen()) {
        const QRect r = ecran->availableGeometry();
        // Centred only when the screen's free area is larger in both directions; otherwise the
        // position is left as it is, so the title bar is not pushed off the screen.
        if (r.width() > width() && r.height() > height())
            move(r.center() - rect().center());
    }
    show();
}

// Receives the window's three signals under their numbers. The connections are direct within the
// window's thread, so the work here is finished when the emitting line returns; several callers
// count on that.
void CategoryWindow::GestionMyEvent_Categ(int evenement, QTreeWidgetItem *item)
{
    switch (evenement) {
    case CountChanged:
        // Counts the rows present now, so the signal has to be emitted after rows are added or
        // removed.
        m_nombre->setText(CategoryEditor::libelleNombre(m_liste->topLevelItemCount()));
        break;
    case AfficheCategorie:
        if (!item)
            return;
        // Leaves the shown row as the only one selected, so that "Supprimer" does not act on rows
        // left over from an earlier selection.
        m_liste->clearSelection();
        // This triggers montrerLigne() through currentItemChanged. It finds the same key in
        // m_courant and returns, because afficherItem() has set m_courant beforehand.
        m_liste->setCurrentItem(item);
        item->setSelected(true);
        m_liste->scrollToItem(item);
        AfficherProprietes();
        break;
    case PropCategorieChanged:
        m_enregistrer->show();
        break;
    default:
        break;
    }
}

void CategoryWindow::RemplirListe()
{
    m_liste->clear();
    // A column sorts in French order ("élite" between "Ecole" and "Zèbre"),
    // as the list of any other names.
    for (const CategorieLigne &ligne : m_editeur.lignes())
        RemplirItem(new ui::FrenchOrderItem(m_liste), ligne);
    // Emitted once after the loop, not for each row, so the label is set a single time with the
    // full number.
    Q_EMIT EVENTCategorieCountChanged();
}

// Rewrites everything the item carries: key, code, sex, protection mark, icon and column texts. It
// serves new and existing items alike, and has to run whenever a row is re-keyed, since the
// lookups read these roles.
void CategoryWindow::RemplirItem(QTreeWidgetItem *item, const CategorieLigne &ligne)
{
    item->setData(0, kRoleCle, ligne.cle());
    item->setData(0, kRoleTag, ligne.categorie);
    item->setData(0, kRoleSexe, ligne.sexe);
    item->setData(0, kRoleIcone, ligne.officiel ? kSecure : kNoSecure);
    item->setIcon(0, icone(ligne.officiel));
    setListTexts(*item, listColumns(Colonne{}), ligne);
}

QTreeWidgetItem *CategoryWindow::itemDeCle(const QString &cle) const
{
    // A plain scan of the list. The result is null when the key is not listed, for instance for a
    // category created elsewhere since the last RemplirListe(), and callers have to test for it.
    for (int i = 0; i < m_liste->topLevelItemCount(); ++i)
        if (m_liste->topLevelItem(i)->data(0, kRoleCle).toString() == cle)
            return m_liste->topLevelItem(i);
    return nullptr;
}

void CategoryWindow::afficherItem(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // The row is asked from m_editeur by code and sex, not rebuilt from the list texts. It must be
    // in m_courant before the signal, because the handler fills the frame from m_courant.
    m_courant = m_editeur.ligne(item->data(0, kRoleTag).toString(), item->data(0, kRoleSexe).toString());
    Q_EMIT EVENTAfficheCategorie(item);
}

void CategoryWindow::montrerLigne(QTreeWidgetItem *item)
{
    // Null arrives when no row is current any more. An unchanged key means the row is already in
    // the frame, and filling it again would wipe values being typed.
    if (!item || (m_courant && m_courant->cle() == item->data(0, kRoleCle).toString()))
        return;
    m_courant = m_editeur.ligne(item->data(0, kRoleTag).toString(), item->data(0, kRoleSexe).toString());
    AfficherProprietes();
}

void CategoryWindow::AfficherProprietes()
{
    // Each setText() below sends textChanged. The flag makes proprieteModifiee() ignore them,
    // otherwise merely showing a category would bring up "Enregistrer".
    m_chargement = true;
    if (!m_courant) {
        EffacerProprietes();
    } else {
        const CategorieLigne &l = *m_courant;
        m_code->setText(l.categorie);
        m_ordre->setText(texte(l.ordre));
        m_ageDebut->setText(texte(l.ageDebut));
        m_ageFin->setText(texte(l.ageFin));
        m_nom->setText(texte(l.nomCategorie));
        m_sexe->setCurrentText(l.sexe == QLatin1String("T") ? QString() : l.sexe);
        // An official category is shown but its whole frame is disabled, so its values can be read
        // and not typed over.
        m_cadre->setEnabled(!l.officiel);
    }
    // The frame now equals the row just loaded, so nothing is left to save. Callers that want the
    // button visible have to modify a box after this call.
    m_enregistrer->hide();
    m_chargement = false;
}

void CategoryWindow::EffacerProprietes()
{
    for (QLineEdit *e : {m_code, m_nom, m_ordre, m_ageDebut, m_ageFin})
        e->clear();
    m_sexe->setCurrentText(QString());
}

void CategoryWindow::proprieteModifiee()
{
    if (!m_chargement)
        Q_EMIT EVENTPropCategorieChanged();
}

// Saves the typed values over the row in m_courant. There are three outcomes: a collision with a
// change made elsewhere, a refusal that leaves the frame untouched, or a row written and shown
// again.
void CategoryWindow::EnregistrerCategorie()
{
    if (!m_courant)
        return;
    // The list row of the category being edited, wherever the current row is.
    QTreeWidgetItem *item = itemDeCle(m_courant->cle());
    if (!item)
        return;
    const CategorieSaisie saisie{texteSaisi(m_code->text()),     texteSaisi(m_sexe->currentText()),
                                 texteSaisi(m_nom->text()),      texteSaisi(m_ordre->text()),
                                 texteSaisi(m_ageDebut->text()), texteSaisi(m_ageFin->text())};
    // The former code and sex identify the row, since both can be retyped in the frame. m_courant
    // goes along as the state the user started from, against which a change made elsewhere is
    // noticed.
    const CategoryEditor::Enregistrement fait =
        m_editeur.enregistrer(m_courant->categorie, m_courant->sexe, saisie, m_courant);
    if (fait.collision) {
        // Changed elsewhere: the list shows the row as it now stands, the
        // typed values stay in their boxes for the next save, which compares
        // with the row as it now stands. Deleted: the list read again.
        if (!fait.relue) {
            // Destroying the item also takes it out of the tree, so the count signal below already
            // sees one row fewer.
            delete item;
            m_courant.reset();
            Q_EMIT EVENTCategorieCountChanged();
            if (m_liste->topLevelItemCount() > 0)
                afficherItem(m_liste->topLevelItem(0));
            return;
        }
        // The item and m_courant take the new row together: the next save finds the item by the
        // key of m_courant, and would find none if only one of them had changed.
        RemplirItem(item, *fait.relue);
        m_courant = fait.relue;
        return;
    }
    const std::optional<CategorieLigne> &ecrite = fait.ecrite;
    if (!ecrite)
        return; // the typed values stay and "Enregistrer" stays visible
    // Must come before afficherItem(), which looks the category up by the code and sex stored in
    // the item. After a change of code from the old one, the lookup would otherwise use a key that
    // is no longer valid.
    RemplirItem(item, *ecrite);
    afficherItem(item);
    // A new order, age or name can move the row, so the sort last chosen is applied again.
    TrierListe(m_colonneTri, m_descendant);
}

void CategoryWindow::AjouterCategorie()
{
    const auto ajout = m_editeur.ajouter();
    if (!ajout)
        return;
    if (!ajout->nouvelle) {
        // The pending category is shown, then the user is told to finish it.
        // Made on another workstation, it joins the list read again.
        QTreeWidgetItem *item = itemDeCle(ajout->ligne.cle());
        // Not listed yet, so the list is read again and sorted as before, then searched a second
        // time. Pointers to former items are invalid after RemplirListe(), hence the new lookup.
        if (!item) {
            RemplirListe();
            TrierListe(m_colonneTri, m_descendant);
            item = itemDeCle(ajout->ligne.cle());
        }
        if (item)
            afficherItem(item);
        TraiteErreur(m_ui, messageError(640));
        return;
    }
    // Built on the list, the item goes to its end and stays there while it is being filled in; the
    // sort comes with the save.
    auto *item = new ui::FrenchOrderItem(m_liste);
    RemplirItem(item, ajout->ligne);
    afficherItem(item);
    Q_EMIT EVENTCategorieCountChanged();
    // Has to follow afficherItem(), which ends by hiding the button and during which changes are
    // ignored.
    m_code->clear(); // shows "Enregistrer": the user types the code and saves
}

// Deletes the selected categories that are not protected, after a confirmation. The editor answers
// either with the list of those deleted, whose items are removed one by one, or with a request to
// read the whole list again.
void CategoryWindow::SupprimerCategories()
{
    const Answer r = m_ui.message(QStringLiteral("Vous allez supprimer les catégories sélectionnées.\r\n"
                                                 "Voulez-vous continuer ?"),
                                  Buttons::YesNo, Icon::Question);
    if (r != Answer::Yes)
        return;
    QList<std::pair<QString, QString>> choisies;
    // Protected rows may be part of the selection; they are passed over without a message. Codes
    // and sexes are copied out, so nothing here depends on the items once the list is rebuilt.
    for (QTreeWidgetItem *item : m_liste->selectedItems())
        if (item->data(0, kRoleIcone).toString() == kNoSecure)
            choisies.append({item->data(0, kRoleTag).toString(), item->data(0, kRoleSexe).toString()});
    const CategoryEditor::Suppression fait = m_editeur.supprimer(choisies, m_courant);
    if (fait.relire) {
        // A category changed or deleted elsewhere: the list as it now
        // stands (one deleted stayed listed, one re-keyed was missing), the
        // one kept shown as it now stands.
        RemplirListe();
        TrierListe(m_colonneTri, m_descendant);
        // The category kept is looked up in the rebuilt list; when there is none, the first row
        // takes its place.
        QTreeWidgetItem *montree = fait.gardee ? itemDeCle(fait.gardee->cle()) : nullptr;
        if (!montree && m_liste->topLevelItemCount() > 0)
            montree = m_liste->topLevelItem(0);
        // Emptied first, so that with an empty list AfficherProprietes() clears the frame instead
        // of showing a category that is gone.
        m_courant.reset();
        if (montree)
            afficherItem(montree);
        else
            AfficherProprietes();
        return;
    }
    // The key is put together as CategorieLigne::cle() forms it: code "CA" and sex "M" give
    // "CAM_C". Should no item have that key, deleting the null pointer does nothing.
    for (const auto &c : fait.supprimees)
        delete itemDeCle(c.first + c.second + QStringLiteral("_C"));
    Q_EMIT EVENTCategorieCountChanged();
    if (m_liste->topLevelItemCount() > 0)
        afficherItem(m_liste->topLevelItem(0));
}

void CategoryWindow::TrierListe(int colonne, bool descendant)
{
    // The visible column is remembered, not its hidden twin; colonneTri() translates it at each
    // sort, so the pair can be passed back here unchanged.
    m_colonneTri = colonne;
    m_descendant = descendant;
    m_liste->sortItems(colonneTri(colonne), descendant ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void CategoryWindow::ouvrirMenu(const QPoint &pos)
{
    // A right click on a row makes it the row shown, unless it is part of a
    // selection of several rows (the menu then acts on them all).
    if (QTreeWidgetItem *item = m_liste->itemAt(pos);
        item && item != m_liste->currentItem() && (!item->isSelected() || m_liste->selectedItems().size() < 2))
        afficherItem(item);
    bool modifiable = false;
    // One editable row in the selection is enough to offer "Supprimer", since
    // SupprimerCategories() leaves the protected ones out. "Ajouter" is offered in all cases.
    for (QTreeWidgetItem *item : m_liste->selectedItems())
        modifiable = modifiable || item->data(0, kRoleIcone).toString() == kNoSecure;
    m_supprimer->setVisible(modifiable);
    m_menu->popup(m_liste->viewport()->mapToGlobal(pos));
}

bool CategoryWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_liste->header()->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        // The filter runs before the header handles the event, so the state is already noted when
        // the release leads to sectionClicked.
        m_shiftAuClic = static_cast<QMouseEvent *>(event)->modifiers().testFlag(Qt::ShiftModifier);
    } else if (watched == m_sexe && event->type() == QEvent::FocusOut &&
               !ui::focusStaysWithTheBox(static_cast<QFocusEvent *>(event)->reason())) {
        // Completed to the first entry that begins with the typed text, or
        // emptied; not for its own list, a message or another window.
        const QString saisi = m_sexe->currentText();
        QString choisi;
        for (int i = 0; i < m_sexe->count(); ++i) {
            // Typing "f" gives "F" and an empty text gives the blank entry at once. "x" matches no
            // entry, so choisi stays empty and the box is emptied.
            if (saisi.isEmpty() || m_sexe->itemText(i).startsWith(saisi, Qt::CaseInsensitive)) {
                choisi = m_sexe->itemText(i);
                break;
            }
        }
        if (choisi != saisi)
            m_sexe->setCurrentText(choisi);
    }
    // The events are only observed: passing them on lets the header still handle its click and the
    // combo box its loss of focus.
    return QWidget::eventFilter(watched, event);
}

} // namespace qp::reference
