#include "workspace/ui/FenetrePodium.h"

#include "core/Layout.h"
#include "grid/ui/GridView.h"
#include "grid/ui/TypingHelpList.h"
#include "platform/Error.h"
#include "reference/ui/FlowLayout.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace qp::workspace
{

using races::PodiumCol;

namespace
{

QPushButton *boutonPodium(QWidget *parent, const QString &nom, const QString &texte)
{
    auto *b = new QPushButton(texte, parent);
    b->setObjectName(nom);
    return b;
}

// Every button reads, reloads, writes or deletes the group's rows, or closes
// the window: its press leaves the cell being typed as it is (leaving it
// there told the refusal, gave the old value back, then let the button run)
// and the window's filter sends the row first.
void laisserLaCellule(QPushButton &bouton, QObject &filtre)
{
    bouton.setProperty(grid::ui::kLaisseLaCellule, true);
    bouton.installEventFilter(&filtre);
}

bool colonneLibelle(int colonne)
{
    switch (static_cast<PodiumCol>(colonne)) {
    case PodiumCol::niveaupodium:
    case PodiumCol::placepodium:
    case PodiumCol::categoriepodium:
    case PodiumCol::sexepodium:
        return true;
    default:
        return false;
    }
}

} // namespace

FenetrePodium::FenetrePodium(Database &db, Interaction &ui, Impression imprimer, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_modele(db), m_ui(ui),
      m_imprimer(std::move(imprimer))
{
    setObjectName(QStringLiteral("fGestionPodium"));
    setWindowTitle(QStringLiteral("Podiums"));
    resize(918, 286);

    auto *nav = new QHBoxLayout;
    const char *fleches[] = {"<<", "<", ">", ">>"};
    for (int i = 0; i < 4; ++i) {
        m_nav[i] = boutonPodium(this, QStringLiteral("cmdActionNav(%1)").arg(i), QLatin1String(fleches[i]));
        m_nav[i]->setFixedWidth(31);
        laisserLaCellule(*m_nav[i], *this);
        connect(m_nav[i], &QPushButton::clicked, this, [this, i] { executer([this, i] { m_modele.naviguer(i); }); });
    }
    m_nav[0]->setToolTip(QStringLiteral("liste d'engagé(e)s précédente"));
    m_nav[1]->setToolTip(QStringLiteral("Course précédente"));
    m_nav[2]->setToolTip(QStringLiteral("Course suivante"));
    m_nav[3]->setToolTip(QStringLiteral("liste d'engagé(e)s suivante"));
    m_compteur = new QLabel(QStringLiteral("nn/nn"), this);
    m_compteur->setObjectName(QStringLiteral("lblCompteur"));
    m_compteur->setAlignment(Qt::AlignCenter);
    nav->addWidget(m_nav[0]);
    nav->addWidget(m_nav[1]);
    nav->addWidget(m_compteur);
    nav->addWidget(m_nav[2]);
    nav->addWidget(m_nav[3]);
    nav->addStretch();

    m_titre = new QLabel(this);
    m_titre->setObjectName(QStringLiteral("lblTitreRupt"));
    QFont gras = m_titre->font();
    gras.setBold(true);
    m_titre->setFont(gras);

    m_vue = new grid::ui::GridView(ui, this);
    m_vue->setObjectName(QStringLiteral("dbgDonnee(0)"));
    m_vue->setGridModel(&m_modele.grille());
    m_vue->setGrille(grid::Grille::Editeur);
    m_liste = new grid::ui::TypingHelpList(
        m_typingHelp, [this](grid::HelpKind kind, const QString &) { return m_modele.aideSaisie(kind); }, this);
    m_liste->setObjectName(QStringLiteral("lstAideSaisie"));
    m_liste->addGrid(m_vue);
    // Up on its first line goes back into the cell with its whole text selected.
    m_liste->setUpSelectsWholeText(true);
    m_vue->setPickHandler([this](grid::ui::GridView &vue, const reference::PickItem &item) {
        const int ligne = vue.currentRow();
        const grid::HelpKind kind = m_modele.grille().columnDef(vue.currentColumn()).help;
        if (ligne < 0 || kind == grid::HelpKind::None)
            return true;
        reference::PickItem choisi = item;
        choisi.text = races::GestionPodium::choix(kind, item.text);
        if (vue.pickIntoCell(choisi))
            apresSaisie(ligne);
        vue.setFocus();
        return true;
    });
    m_vue->setKeyHandler([this](grid::ui::GridView &vue, QKeyEvent &e) {
        const int ligne = vue.currentRow();
        const int colonne = vue.currentColumn();
        if (e.key() != Qt::Key_Delete || vue.isEditing() || ligne < 0 || colonne < 0 ||
            m_modele.grille().columnDef(colonne).locked)
            return false;
        // Delete clears the cell as an emptied cell is written (on a row
        // without podium there is nothing to clear: nothing is stored), and
        // the label follows.
        executer([&] {
            grid::GridModel &g = m_modele.grille();
            if (!g.setCell(ligne, colonne, QStringLiteral(""))) {
                if (const auto &refus = g.lastRefusal())
                    vue.reportRefusal(*refus);
                return;
            }
            m_modele.MajLibellePodium(ligne);
        });
        return true;
    });
    connect(m_vue, &grid::ui::GridView::editEnded, this, [this](const QModelIndex &index) {
        if (index.isValid() && colonneLibelle(index.column()) && m_modele.grille().hasPending())
            apresSaisie(index.row());
    });
    connect(m_vue, &grid::ui::GridView::yesNoWritten, this, [this](int, int) { afficherCompteur(); });
    // A row written when it is left (a value typed in a column without
    // label) may have made its podium: the counter says it at once.
    connect(&m_modele.grille(), &grid::GridModel::rowWritten, this, [this](int) { afficherCompteur(); });
    connect(m_vue, &grid::ui::GridView::sorted, this, [this](const grid::Sort &) { afficherCompteur(); });

    m_menu = new QMenu(QStringLiteral("_podium"), this);
    m_menu->setObjectName(QStringLiteral("mnuPodium"));
    const QStringList entrees = {QStringLiteral("Champion"),       QStringLiteral("Vice champion"),
                                 QStringLiteral("3ème"),           QString(),
                                 QStringLiteral("Effacer podium"), QStringLiteral("Dupliquer podium"),
                                 QStringLiteral("Valider podium")};
    for (int i = 0; i < entrees.size(); ++i) {
        QAction *a = entrees[i].isEmpty() ? m_menu->addSeparator() : m_menu->addAction(entrees[i]);
        a->setObjectName(QStringLiteral("mnuPodium1(%1)").arg(i));
        if (entrees[i].isEmpty())
            continue;
        connect(a, &QAction::triggered, this, [this, i] {
            // "Effacer podium" takes the podium with what was typed on its
            // row; the other items write into the row or copy it: the row
            // typed is written first, and refused, nothing runs.
            if (i == 4)
                m_vue->dropRowChanges();
            else if (!m_vue->leaveRow())
                return;
            const int ligne = m_vue->currentRow();
            if (ligne < 0)
                return;
            executer([&] {
                if (i <= 2) {
                    m_modele.placer(ligne, i + 1);
                } else if (i == 4) {
                    m_modele.effacerPodium(ligne);
                    m_vue->setCurrentCell(0, std::max(m_vue->currentColumn(), 0));
                } else if (i == 5) {
                    const int copie = m_modele.dupliquerPodium(ligne);
                    if (copie >= 0) {
                        m_vue->setCurrentCell(copie, std::max(m_vue->currentColumn(), 0));
                        m_vue->selectRow(copie);
                    }
                } else {
                    m_modele.validerPodium(ligne);
                }
            });
        });
    }
    m_vue->setMenuProvider([this](grid::ui::GridView &) { return menuPodium(); },
                           grid::ui::GridView::MenuWhen::CurrentRow);

    m_nbPodium = new QLabel(QStringLiteral("nbPod"), this);
    m_nbPodium->setObjectName(QStringLiteral("lblNbPodium"));
    m_nbPodium->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for its longest text: the buttons beside it keep their places
    // (they moved between one and two rows as the count changed).
    m_nbPodium->setMinimumWidth(
        m_nbPodium->fontMetrics().horizontalAdvance(QStringLiteral("999 podiums, seulement 999 validés")));

    // The buttons wrap onto a second line rather than widen the window past
    // a small screen.
    auto *boutons = new reference::ui::FlowLayout;
    const QList<std::pair<int, QString>> actions = {{0, QStringLiteral("Détecter les podiums")},
                                                    {3, QStringLiteral("Valider les podiums")},
                                                    {1, QStringLiteral("Effacer les podiums")},
                                                    {4, QStringLiteral("Imprimer les podiums")},
                                                    {2, QStringLiteral("Fermer")}};
    for (const auto &[index, texte] : actions) {
        QPushButton *b = boutonPodium(this, QStringLiteral("cmdAction(%1)").arg(index), texte);
        boutons->addWidget(b);
        laisserLaCellule(*b, *this);
        connect(b, &QPushButton::clicked, this, [this, index = index] {
            switch (index) {
            case 0:
                executer([this] { m_modele.DetecterPodiums(m_ui); });
                break;
            case 1:
                executer([this] { m_modele.EffacerPodiums(); });
                break;
            case 3: {
                int ligne = m_vue->currentRow();
                const int colonne = std::max(m_vue->currentColumn(), 0);
                executer([this, &ligne] { ligne = m_modele.ValiderPodiums(ligne); });
                if (ligne >= 0 && ligne < m_modele.grille().rowCount())
                    m_vue->setCurrentCell(ligne, colonne);
                break;
            }
            case 4:
                if (m_imprimer)
                    m_imprimer(m_modele.type(), m_modele.noCompetition(), m_modele.noCourse());
                break;
            default:
                close();
                break;
            }
        });
    }
    auto *bas = new QHBoxLayout;
    bas->addLayout(boutons, 1);
    bas->addWidget(m_nbPodium);

    auto *principal = new QVBoxLayout(this);
    principal->addLayout(nav);
    principal->addWidget(m_titre);
    principal->addWidget(m_vue, 1);
    principal->addLayout(bas);
}

FenetrePodium::~FenetrePodium()
{
    // The list and the view go before the model and the typing help they use.
    delete m_liste;
    delete m_vue;
}

void FenetrePodium::InitForm(const races::GestionPodium::Ouverture &ouverture)
{
    try {
        m_modele.InitForm(ouverture);
    } catch (const Error &e) {
        m_vue->report(e);
    }
    const bool sauts = m_modele.sautsVisibles();
    m_nav[0]->setVisible(sauts);
    m_nav[3]->setVisible(sauts);
    m_vue->applyColumns();
    setWindowTitle(m_modele.caption());
    afficherGroupe();
    if (!isVisible()) {
        // Nearly the screen's width and two thirds of its height, centred on
        // the main window, so that every podium column shows.
        const QRect ecran = screen()->availableGeometry();
        resize(layout::enPixels(layout::fenetreGestion(layout::Metrics::forScreen(ecran.width(), ecran.height()))));
        const QRect cadre = parentWidget() ? parentWidget()->window()->geometry() : ecran;
        move(cadre.center() - rect().center());
    }
    show();
    raise();
    activateWindow();
}

void FenetrePodium::afficherGroupe()
{
    m_nav[1]->setEnabled(m_modele.precedentActif());
    m_nav[0]->setEnabled(m_modele.precedentActif());
    m_nav[2]->setEnabled(m_modele.suivantActif());
    m_nav[3]->setEnabled(m_modele.suivantActif());
    m_compteur->setText(m_modele.compteurGroupes());
    m_titre->setText(m_modele.titreGroupe());
    // Rows read again: the first one current.
    if (m_vue->currentRow() < 0 && m_modele.grille().rowCount() > 0)
        m_vue->setCurrentCell(0, 0);
    afficherCompteur();
}

void FenetrePodium::afficherCompteur()
{
    m_nbPodium->setText(m_modele.compteurPodiums());
}

void FenetrePodium::executer(const std::function<void()> &commande)
{
    try {
        commande();
    } catch (const Error &e) {
        m_vue->report(e);
        try {
            m_modele.RafraichirPodiums();
        } catch (const Error &) {
        }
    }
    afficherGroupe();
}

void FenetrePodium::apresSaisie(int ligne)
{
    executer([this, ligne] { m_modele.MajLibellePodium(ligne); });
}

void FenetrePodium::closeEvent(QCloseEvent *event)
{
    // "Fermer" and unloading the window are one step: the close box writes
    // the cell being typed as "Fermer" does.
    if (grid::ui::leaveRowsBeforeClosing(*event, {m_vue}))
        QWidget::closeEvent(event);
}

bool FenetrePodium::eventFilter(QObject *watched, QEvent *event)
{
    // A button pressed: the row being typed is written first. Refused (told
    // once), the button is not pressed and the cell stays in edit.
    auto *bouton = qobject_cast<QPushButton *>(watched);
    if (!bouton || !bouton->isEnabled())
        return QWidget::eventFilter(watched, event);
    bool appui = false;
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        appui = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    else if (event->type() == QEvent::KeyPress)
        appui = static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space ||
                static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return ||
                static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter;
    if (appui && !m_vue->leaveRow())
        return true;
    return QWidget::eventFilter(watched, event);
}

QMenu *FenetrePodium::menuPodium()
{
    const int ligne = m_vue->currentRow();
    if (ligne < 0)
        return nullptr;
    if (m_vue->selectedRowNumbers().isEmpty())
        m_vue->selectRow(ligne);
    const bool podium = m_modele.aPodium(ligne);
    for (int i : {4, 5, 6})
        m_menu->findChild<QAction *>(QStringLiteral("mnuPodium1(%1)").arg(i))->setVisible(podium);
    return m_menu;
}

} // namespace qp::workspace
