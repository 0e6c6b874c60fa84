/*
 * Lets the user tick the fields of an export, reorder them by dragging and choose a sort, then
 * returns the result. The model m_modele holds the state and the list is only a picture of it: a
 * tick goes from the row to the model, while a move or a tick of all rows changes the model first
 * and then rebuilds the list through remplir(). The drag is done by hand in an event filter on the
 * list's viewport, and a delegate paints its target. Rows and model fields share the same indexes,
 * so the list must not be sorted or changed on its own.
 */
#include "shell/FenetreExport.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qp::shell
{

using exchange::TriExport;

namespace
{

// Paints the drop target of a drag as a selected row, apart from the
// selection and the current row, which the drag leaves alone.
class DelegueCible : public QStyledItemDelegate
{
public:
    DelegueCible(const FenetreExport &fenetre, QTreeWidget *liste)
        : QStyledItemDelegate(liste), m_fenetre(fenetre), m_liste(liste)
    {
    }

protected:
    // Alters only the style option of the cell being painted, in both columns of the target row,
    // so the list's real selection is never touched.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QTreeWidgetItem *cible = m_fenetre.cibleDepot();
        if (cible && m_liste->itemFromIndex(index) == cible)
            option->state |= QStyle::State_Selected;
    }

private:
    const FenetreExport &m_fenetre;
    QTreeWidget *m_liste;
};

} // namespace

FenetreExport::FenetreExport(const OrderedMap<QString> &champs, bool individuel, QWidget *parent)
    : QDialog(parent), m_modele(champs)
{
    setObjectName(QStringLiteral("fExport"));
    setWindowTitle(QStringLiteral("Exportation personnalisée"));
    // A fixed border, a close box, no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    m_liste = new QTreeWidget(this);
    m_liste->setObjectName(QStringLiteral("lvwExport"));
    m_liste->setHeaderLabels({QStringLiteral("Champ"), QStringLiteral("Ordre")});
    m_liste->setRootIsDecorated(false);
    m_liste->setSelectionMode(QAbstractItemView::SingleSelection);
    m_liste->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Mouse events of an item view arrive at its viewport, so a filter on the list itself would
    // miss them.
    m_liste->viewport()->installEventFilter(this);
    m_liste->setMinimumSize(220, 420);
    m_liste->setItemDelegate(new DelegueCible(*this, m_liste));

    m_fraOption = new QGroupBox(QStringLiteral("Tri"), this);
    m_fraOption->setObjectName(QStringLiteral("fraOption"));
    auto *options = new QVBoxLayout(m_fraOption);
    // The position of a label is cast to TriExport below, so the labels must stay in the order of
    // that enum's values.
    const char *libelles[] = {"Aucun", "Course - Place", "Dossard", "Nom - Prénom"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(QString::fromUtf8(libelles[i]), m_fraOption);
        b->setObjectName(QStringLiteral("optTri%1").arg(i));
        options->addWidget(b);
        m_optTri[static_cast<size_t>(i)] = b;
        connect(b, &QRadioButton::toggled, this, [this, i](bool on) {
            // A change of option emits toggled twice, once for the button going off; only the one
            // going on sets the sort.
            if (on)
                m_modele.setTri(static_cast<TriExport>(i));
        });
    }
    // Checked after the connections, so the model receives the sort too. When the group is hidden,
    // this first choice stands.
    m_optTri[0]->setChecked(true);
    m_fraOption->setVisible(individuel);

    const char *boutons[] = {"Sélectionner tout", "Désélectionner tout", "Exporter", "Annuler"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QPushButton(QString::fromUtf8(boutons[i]), this);
        b->setObjectName(QStringLiteral("cmdAction%1").arg(i));
        // A push button in a dialog is auto-default unless told otherwise, and Enter could then
        // press one of these.
        b->setAutoDefault(false);
        m_cmdAction[static_cast<size_t>(i)] = b;
    }
    connect(m_cmdAction[0], &QPushButton::clicked, this, [this] { cocherTout(true); });
    connect(m_cmdAction[1], &QPushButton::clicked, this, [this] { cocherTout(false); });
    connect(m_cmdAction[2], &QPushButton::clicked, this, [this] {
        // Taken before accept(), which ends the exec() that InitForm() waits in. The cancel path
        // leaves m_choix empty.
        m_choix = m_modele.resultat();
        accept();
    });
    connect(m_cmdAction[3], &QPushButton::clicked, this, &QDialog::reject);
    connect(m_liste, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) {
        // Rows being filled also emit itemChanged. Without the flag, the setData() in remplir()
        // would report a row whose box is not set yet and untick its field in the model.
        if (!m_remplissage)
            m_modele.cocher(m_liste->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
    });

    auto *grille = new QGridLayout(this);
    grille->addWidget(m_liste, 0, 0, 2, 2);
    grille->addWidget(m_fraOption, 0, 2, Qt::AlignTop);
    grille->addWidget(m_cmdAction[0], 2, 0);
    grille->addWidget(m_cmdAction[1], 2, 1);
    auto *bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(m_cmdAction[3]);
    bas->addWidget(m_cmdAction[2]);
    grille->addLayout(bas, 3, 0, 1, 3);
    grille->setSizeConstraint(QLayout::SetFixedSize);
    remplir(-1);
}

// Clears the earlier choice first, so cancelling a second showing can't return the result of the
// first.
std::optional<exchange::ColonnesPersonnalisees> FenetreExport::InitForm()
{
    m_choix.reset();
    exec();
    return m_choix;
}

// Rebuilds every row from the model and makes the given row current; -1 leaves none current. All
// earlier item pointers are dead afterwards, so callers keep row indexes instead.
void FenetreExport::remplir(int selection)
{
    m_remplissage = true;
    // Must come before clear(), which deletes the items: m_cible would otherwise point to a
    // deleted row.
    marquerCible(nullptr);
    m_liste->clear();
    for (const exchange::ChampExport &c : m_modele.champs()) {
        auto *item = new QTreeWidgetItem(m_liste, {c.libelle, exchange::ChoixExport::texteOrdre(c.ordre)});
        item->setData(0, Qt::UserRole, c.champ);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, c.coche ? Qt::Checked : Qt::Unchecked);
    }
    if (selection >= 0)
        m_liste->setCurrentItem(m_liste->topLevelItem(selection));
    m_remplissage = false;
}

void FenetreExport::cocherTout(bool coche)
{
    m_modele.cocherTout(coche);
    // The index is read before the rows are deleted. With no current row it is -1, which remplir()
    // accepts.
    remplir(m_liste->indexOfTopLevelItem(m_liste->currentItem()));
}

QTreeWidgetItem *FenetreExport::ligneSous(QPoint point) const
{
    // Past the list's visible rows (over the buttons below it) the view
    // still names the row that would stand there, scrolled out of sight.
    if (!m_liste->viewport()->rect().contains(point))
        return nullptr;
    return m_liste->itemAt(point);
}

void FenetreExport::marquerCible(QTreeWidgetItem *cible)
{
    if (cible == m_cible)
        return;
    m_cible = cible;
    // The mark is no part of the list's data, so the view would not repaint by itself. The whole
    // viewport is redrawn, which covers both the old and the new target.
    m_liste->viewport()->update();
}

// A field is dragged from the row where the left button went down and dropped
// on the row where it comes up. While the button is held the row under the
// pointer is marked as the drop target (none over empty space); the drag
// leaves the selection and the current row as they were.
bool FenetreExport::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_liste->viewport())
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *e = static_cast<QMouseEvent *>(event);
        QTreeWidgetItem *item = m_liste->itemAt(e->position().toPoint());
        m_appui = e->button() == Qt::LeftButton;
        // A press on empty space still sets m_appui but leaves the source at -1, so its release
        // drops nothing. The press itself goes on to the view, which selects the row as usual.
        m_glisse = m_appui && item ? m_liste->indexOfTopLevelItem(item) : -1;
        marquerCible(nullptr);
    } else if (event->type() == QEvent::MouseMove && m_appui) {
        const auto *e = static_cast<QMouseEvent *>(event);
        if (e->buttons() & Qt::LeftButton) {
            m_liste->viewport()->setCursor(Qt::DragMoveCursor);
            marquerCible(ligneSous(e->position().toPoint()));
            // Kept from the view, which would otherwise move the selection along with the pointer.
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && m_appui) {
        const auto *e = static_cast<QMouseEvent *>(event);
        m_liste->viewport()->unsetCursor();
        QTreeWidgetItem *cible = ligneSous(e->position().toPoint());
        // The drag state is copied and reset before the drop, so it is cleared whether or not a
        // move follows.
        const int source = m_glisse;
        m_glisse = -1;
        m_appui = false;
        marquerCible(nullptr);
        if (cible && source >= 0) {
            // Read before remplir() deletes the target item. Row 5 dropped on row 2 asks the model
            // for deplacer(5, 2), and row 2 is then made current.
            const int position = m_liste->indexOfTopLevelItem(cible);
            if (m_modele.deplacer(source, position)) {
                remplir(position);
                // The view never sees the release that moved a field. If the model answers false,
                // the release goes on to the view as the end of a plain click.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qp::shell
