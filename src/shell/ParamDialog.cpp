/*
 * Builds a settings dialog, fills it from the settings object and hands the edited values back for
 * saving. While the dialog is open its state lives in the widgets and in m_images; parametres()
 * gathers it and enregistrer() passes it on, keeping the dialog open on a refusal. The selected
 * list row and the two Ekiden boxes mirror each other: selecting a row fills the boxes, typing in
 * a box writes to the row. Leg order is held as text in column 2, so code that changes it must
 * sort the list again afterwards. charger() has to run before the values mean anything.
 */
#include "shell/ParamDialog.h"

#include "core/ErrorHandler.h"
#include "platform/Interaction.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace qp::shell
{

namespace
{

// The box has no parent here; the layout it is added to gives it one, which then owns it.
QLineEdit *boite(const QString &name, int maxLength)
{
    auto *e = new QLineEdit;
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

QPushButton *bouton(const QString &caption, int index)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QStringLiteral("cmdAction(%1)").arg(index));
    return b;
}

// Pads to two digits because column 2 is sorted as text: "02" comes before "10", where "2" would
// come after it. This holds for orders 1 to 99.
QString ordre(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The legs list: a leg is moved by dragging it onto another one. The row
// pressed last is the drag source; the dialog renumbers the legs on the drop.
// The chosen row is the selected one, which the boxes show and edit; the
// drag only marks the row under the pointer (the current row), so a drag
// that ends elsewhere leaves the chosen row as it was.
class ListeEkiden : public QTreeWidget
{
public:
    using Depot = std::function<void(QTreeWidgetItem *source, QTreeWidgetItem *cible)>;

    explicit ListeEkiden(Depot depot) : m_depot(std::move(depot))
    {
        setDragEnabled(true);
        setAcceptDrops(true);
        viewport()->setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DragDrop);
        setDefaultDropAction(Qt::CopyAction);
        setDropIndicatorShown(false);
    }

    // Seven legs in view: the dialog, of a fixed size, fits an 800x600 screen.
    QSize sizeHint() const override
    {
        // With no rows sizeHintForRow gives -1, so the font height decides. With a font of 14 and
        // a row hint of 17, a row counts 18 and the seven take 126 pixels.
        const int lignes = 7 * std::max(sizeHintForRow(0), fontMetrics().height() + 4);
        return {QTreeWidget::sizeHint().width(), header()->sizeHint().height() + lignes + 2 * frameWidth()};
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // A press outside the rows keeps the former source.
        if (const QModelIndex at = indexAt(event->position().toPoint()); at.isValid())
            m_source = at.siblingAtColumn(0);
        QTreeWidget::mousePressEvent(event);
    }
    // Accepting the entry is what lets the move and drop events follow.
    void dragEnterEvent(QDragEnterEvent *event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        // The row under the pointer is the one the leg would take the place
        // of; over empty space there is none.
        const QModelIndex sous = indexAt(event->position().toPoint());
        // NoUpdate leaves the selection alone, so itemSelectionChanged is not emitted and the
        // boxes keep their text during the drag.
        selectionModel()->setCurrentIndex(sous.isValid() ? sous.siblingAtColumn(0) : QModelIndex(),
                                          QItemSelectionModel::NoUpdate);
        event->acceptProposedAction();
    }
    void dropEvent(QDropEvent *event) override
    {
        QTreeWidgetItem *cible = itemAt(event->position().toPoint());
        // The dialog moves the leg: the drag itself neither copies nor removes a row.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        // A leg removed since it was pressed is no source.
        if (QTreeWidgetItem *source = m_source.isValid() ? itemFromIndex(m_source) : nullptr; source && cible)
            m_depot(source, cible);
    }

private:
    // Called with two non-null items, which may be the same row; deplacerCourse then does nothing,
    // the names being equal.
    Depot m_depot;
    // Persistent, so it follows its row through a sort and turns invalid when the row is deleted,
    // where a plain item pointer would dangle.
    QPersistentModelIndex m_source;
};

} // namespace

// Only builds and connects the widgets; no setting is read here. The settings and the interaction
// are kept by reference and must outlive the dialog.
ParamDialog::ParamDialog(ProgramSettings &settings, Interaction &ui, QDate today, QWidget *parent)
    : QDialog(parent), m_settings(settings), m_ui(ui), m_today(today)
{
    setWindowTitle(QStringLiteral("Paramètres"));
    setObjectName(QStringLiteral("fParam"));
    // A fixed border, without minimise and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    auto *page = new QVBoxLayout(this);
    page->setSizeConstraint(QLayout::SetFixedSize);

    auto *entete = new QGroupBox(QStringLiteral("Entête des états"));
    entete->setObjectName(QStringLiteral("fraParam(0)"));
    auto *images = new QGridLayout(entete);
    const std::array<const char *, 3> legendes{"image gauche", "image droite", "image pied"};
    // Button numbers by picture row, used for the object names only: row 2 gets cmdAction(10) and
    // cmdAction(9). The clicks are wired by the row index i.
    const std::array<int, 3> choisir{0, 1, 10};
    const std::array<int, 3> aucune{4, 5, 9};
    for (int i = 0; i < 3; ++i) {
        auto *l = new QLabel;
        l->setObjectName(QStringLiteral("imgEtat(%1)").arg(i));
        m_imageLabels[static_cast<size_t>(i)] = l;
        images->addWidget(new QLabel(QString::fromUtf8(legendes[static_cast<size_t>(i)])), i, 0);
        images->addWidget(l, i, 1);
        QPushButton *c = bouton(QStringLiteral("..."), choisir[static_cast<size_t>(i)]);
        QPushButton *a = bouton(QStringLiteral("Aucune"), aucune[static_cast<size_t>(i)]);
        images->addWidget(c, i, 2);
        images->addWidget(a, i, 3);
        connect(c, &QPushButton::clicked, this, [this, i] { choisirImage(i); });
        connect(a, &QPushButton::clicked, this, [this, i] { afficherImage(i, QString()); });
    }
    page->addWidget(entete);

    // Creates a day box and a month box of two characters and stores them through the reference,
    // day at 0 and month at 1. charger() and parametres() rely on that order.
    const auto jourMois = [](const QString &titre, const QString &cadre, const QString &nom,
                             std::array<QLineEdit *, 2> &boites) {
        auto *g = new QGroupBox(titre);
        g->setObjectName(cadre);
        auto *l = new QHBoxLayout(g);
        boites = {boite(nom + QStringLiteral("(0)"), 2), boite(nom + QStringLiteral("(1)"), 2)};
        l->addWidget(new QLabel(QStringLiteral("jour")));
        l->addWidget(boites[0]);
        l->addWidget(new QLabel(QStringLiteral("/")));
        l->addWidget(boites[1]);
        l->addWidget(new QLabel(QStringLiteral("mois")));
        return g;
    };
    page->addWidget(jourMois(QStringLiteral("Début de saison"), QStringLiteral("fraParam(1)"),
                             QStringLiteral("txtSaison"), m_saison));
    page->addWidget(jourMois(QStringLiteral("Changement de catégorie"), QStringLiteral("fraParam(4)"),
                             QStringLiteral("txtChgtCateg"), m_chgtCateg));

    auto *ekiden = new QGroupBox(QStringLiteral("Course Ekiden"));
    ekiden->setObjectName(QStringLiteral("fraParam(2)"));
    auto *ek = new QGridLayout(ekiden);
    m_liste =
        new ListeEkiden([this](QTreeWidgetItem *source, QTreeWidgetItem *cible) { deplacerCourse(source, cible); });
    m_liste->setObjectName(QStringLiteral("lvwEkiden"));
    m_liste->setRootIsDecorated(false);
    m_liste->setHeaderLabels({QStringLiteral("Nom"), QStringLiteral("Distance"), QStringLiteral("Ordre")});
    ek->addWidget(m_liste, 0, 0, 1, 4);
    // The index of a box is also the column it edits: 0 for the name, 1 for the distance.
    m_ekiden = {boite(QStringLiteral("txtEkiden(0)"), 30), boite(QStringLiteral("txtEkiden(1)"), 5)};
    ek->addWidget(new QLabel(QStringLiteral("nom de la course")), 1, 0);
    ek->addWidget(m_ekiden[0], 1, 1);
    ek->addWidget(new QLabel(QStringLiteral("distance")), 1, 2);
    ek->addWidget(m_ekiden[1], 1, 3);
    QPushButton *ajouter = bouton(QStringLiteral("Ajouter"), 6);
    QPushButton *supprimer = bouton(QStringLiteral("Supprimer"), 7);
    ek->addWidget(ajouter, 2, 2);
    ek->addWidget(supprimer, 2, 3);
    page->addWidget(ekiden);

    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    QPushButton *enregistrerBouton = bouton(QStringLiteral("Enregistrer"), 2);
    QPushButton *annuler = bouton(QStringLiteral("Annuler"), 3);
    boutons->addWidget(enregistrerBouton);
    boutons->addWidget(annuler);
    page->addLayout(boutons);

    connect(m_liste, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { cliquerLigne(item); });
    // A row chosen otherwise (pressed to be dragged, the arrow keys) shows in
    // the boxes too: they always edit the row they show.
    connect(m_liste, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (QTreeWidgetItem *item = ligneChoisie())
            afficherLigne(item);
    });
    // textEdited comes from the user's typing and not from setText, so filling the boxes from a
    // row does not write back into the list.
    for (int col = 0; col < 2; ++col)
        connect(m_ekiden[static_cast<size_t>(col)], &QLineEdit::textEdited, this, [this, col](const QString &t) {
            if (QTreeWidgetItem *item = ligneChoisie())
                item->setText(col, t);
        });
    connect(ajouter, &QPushButton::clicked, this, &ParamDialog::ajouterCourse);
    connect(supprimer, &QPushButton::clicked, this, &ParamDialog::supprimerCourse);
    connect(enregistrerBouton, &QPushButton::clicked, this, [this] {
        if (enregistrer())
            accept();
    });
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
}

// Loading before exec() discards whatever a cancelled opening left in the widgets.
void ParamDialog::InitForm()
{
    charger();
    exec();
}

void ParamDialog::charger()
{
    const ParametresPoste p = ChargerParametres(m_settings);
    for (int i = 0; i < 3; ++i) {
        // Cleared first because afficherImage keeps the former picture when a file cannot be read;
        // a picture from an earlier opening would otherwise remain and be saved.
        m_images[static_cast<size_t>(i)].clear();
        m_imageLabels[static_cast<size_t>(i)]->clear();
        if (!p.images[static_cast<size_t>(i)].isEmpty())
            afficherImage(i, p.images[static_cast<size_t>(i)]);
    }
    m_saison[0]->setText(p.saisonJour);
    m_saison[1]->setText(p.saisonMois);
    m_chgtCateg[0]->setText(p.chgtCategJour);
    m_chgtCateg[1]->setText(p.chgtCategMois);
    m_liste->clear();
    // The order is not stored with a leg: it comes from its position, the first one getting "01".
    // The list passed as parent takes ownership of the item.
    for (int i = 0; i < p.courses.size(); ++i)
        new QTreeWidgetItem(m_liste, {p.courses[i].nom, p.courses[i].distance, ordre(i + 1)});
    m_liste->sortItems(2, Qt::AscendingOrder);
    // With no legs topLevelItem(0) is null, and the boxes are emptied.
    cliquerLigne(m_liste->topLevelItem(0));
}

// The path is recorded only once the image has been read, so a file that fails to load never
// reaches the saved values. An empty path removes the picture.
void ParamDialog::afficherImage(int index, const QString &path)
{
    QLabel *l = m_imageLabels[static_cast<size_t>(index)];
    if (path.isEmpty()) {
        l->clear();
        m_images[static_cast<size_t>(index)].clear();
        return;
    }
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        // The picture and its path stay as they were.
        TraiteErreur(m_ui, Error(customError(0), QStringLiteral("Impossible de charger l'image %1").arg(path)));
        return;
    }
    // Only the preview is reduced, keeping its proportions: 200x100 becomes 48x24. The path kept
    // is that of the full file.
    l->setPixmap(QPixmap::fromImage(image).scaled(48, 48, Qt::KeepAspectRatio));
    l->setToolTip(QFileInfo(path).fileName());
    m_images[static_cast<size_t>(index)] = path;
}

void ParamDialog::choisirImage(int index)
{
    const QString fichier = m_ui.chooseOpenFile({.title = QStringLiteral("Entete des états"),
                                                 .folder = QCoreApplication::applicationDirPath(),
                                                 .filter = QStringLiteral("Images (*.bmp *.gif *.jpg)")});
    // An empty name means the chooser was cancelled; passing it on would erase the current
    // picture.
    if (!fichier.isEmpty())
        afficherImage(index, fichier);
}

// Selecting a new row already fills the boxes through itemSelectionChanged. The explicit call
// covers a row that was selected before, where no signal comes, and a null item, which blanks the
// boxes.
void ParamDialog::cliquerLigne(QTreeWidgetItem *item)
{
    m_liste->setCurrentItem(item);
    afficherLigne(item);
}

void ParamDialog::afficherLigne(const QTreeWidgetItem *item)
{
    m_ekiden[0]->setText(item ? item->text(0) : QString());
    m_ekiden[1]->setText(item ? item->text(1) : QString());
}

// Reads the selection rather than the current item, since a drag moves the current item without
// choosing a row.
QTreeWidgetItem *ParamDialog::ligneChoisie() const
{
    const QList<QTreeWidgetItem *> choisies = m_liste->selectedItems();
    return choisies.isEmpty() ? nullptr : choisies.first();
}

void ParamDialog::ajouterCourse()
{
    const int n = m_liste->topLevelItemCount();
    // Counts on from the last row, not from the number of rows: with "01" and "03" left after a
    // removal the new leg gets "04", where the count plus one would give "03" twice.
    const int suivant = n == 0 ? 1 : m_liste->topLevelItem(n - 1)->text(2).toInt() + 1;
    auto *item = new QTreeWidgetItem(m_liste, {QStringLiteral("nom course"), QString(), ordre(suivant)});
    cliquerLigne(item);
    item->setText(1, QStringLiteral("0"));
}

// With A, B, C, D at 01 to 04, dropping D on B raises B and C to 03 and 04 and gives D 02: A, D,
// B, C. Dropping A on C lowers B and C to 01 and 02 and gives A 03: B, C, A, D.
void ParamDialog::deplacerCourse(QTreeWidgetItem *source, QTreeWidgetItem *cible)
{
    if (!source || !cible || source->text(0) == cible->text(0))
        return;
    const int de = m_liste->indexOfTopLevelItem(source);
    const int vers = m_liste->indexOfTopLevelItem(cible);
    if (de < 0 || vers < 0)
        return;
    // Copied before the shift, which changes the target's own order.
    const QString ordreCible = cible->text(2);
    const auto decaler = [this](int premier, int dernier, int pas) {
        // Automatic sorting is not switched on, so rows keep their indexes while their orders
        // change; the single sort comes after the source has its new order.
        for (int i = premier; i <= dernier; ++i) {
            QTreeWidgetItem *item = m_liste->topLevelItem(i);
            item->setText(2, ordre(item->text(2).toInt() + pas));
        }
    };
    if (vers < de)
        decaler(vers, de - 1, 1);
    else
        decaler(de + 1, vers, -1);
    source->setText(2, ordreCible);
    m_liste->sortItems(2, Qt::AscendingOrder);
    cliquerLigne(source);
}

void ParamDialog::supprimerCourse()
{
    QTreeWidgetItem *choisie = ligneChoisie();
    if (!choisie)
        return;
    // Deleting the item also takes it out of the list. The other orders keep their gap, which does
    // no harm as only their sequence counts.
    delete choisie;
    // The first leg left is clicked; with none left the boxes keep their text.
    if (m_liste->topLevelItemCount() > 0)
        cliquerLigne(m_liste->topLevelItem(0));
}

ParametresPoste ParamDialog::parametres() const
{
    ParametresPoste p;
    p.images = m_images;
    p.saisonJour = m_saison[0]->text();
    p.saisonMois = m_saison[1]->text();
    p.chgtCategJour = m_chgtCateg[0]->text();
    p.chgtCategMois = m_chgtCateg[1]->text();
    // Legs go out in row order without column 2, so a refusal's row number can be used directly as
    // a list index.
    for (int i = 0; i < m_liste->topLevelItemCount(); ++i)
        p.courses << CourseEkidenParam{m_liste->topLevelItem(i)->text(0), m_liste->topLevelItem(i)->text(1)};
    return p;
}

bool ParamDialog::enregistrer()
{
    const std::optional<Finding> refus = EnregistrerParametres(m_settings, m_ui, parametres(), m_today);
    if (!refus)
        return true;
    // A refusal takes one of three forms: a leg's distance, a numbered message about one of the
    // two dates, or message 0, whose text is in context and which points to a leg's name.
    if (refus->field == kChampDistanceEkiden) {
        TraiteErreur(m_ui, messageError(refus->message));
        cliquerLigne(m_liste->topLevelItem(refus->row));
        m_ekiden[1]->setFocus();
        m_ekiden[1]->selectAll();
    } else if (refus->message != 0) {
        TraiteErreur(m_ui, messageError(refus->message));
        (refus->message == kMessageSaison ? m_saison : m_chgtCateg)[0]->setFocus();
    } else {
        m_ui.message(refus->context, Buttons::Ok, Icon::Exclamation);
        cliquerLigne(m_liste->topLevelItem(refus->row));
        m_ekiden[0]->setFocus();
    }
    return false;
}

} // namespace qp::shell
