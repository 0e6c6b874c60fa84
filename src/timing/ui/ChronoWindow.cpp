#include "timing/ui/ChronoWindow.h"

#include "timing/ui/ChronoModel.h"

#include "core/ErrorHandler.h"
#include "core/StatusMessage.h"
#include "grid/ui/KeyHold.h"
#include "platform/Database.h"
#include "reference/ui/SaisieAvantBouton.h"
#include "workspace/CodeTouche.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace qp::timing
{

namespace
{

QString nomIndex(const char *nom, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(nom)).arg(i);
}

class VueChrono;

// The cell editor of the chronometer's grid. The window's keys reach the
// window there too: Enter ends the correction of the cell and records a time,
// as it does wherever the focus is. Delete with nothing or all of the text
// selected clears the whole cell.
class EditeurCelluleChrono : public QStyledItemDelegate
{
public:
    EditeurCelluleChrono(std::function<bool(const QKeyEvent &)> prise, std::function<void(const QKeyEvent &)> touche,
                         VueChrono *vue);

    // A cell left without typing keeps its value: a time without digits
    // ("DNF") is edited as 99999999 and must not become that.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const auto *editeur = qobject_cast<QLineEdit *>(editor);
        if (!editeur || !editeur->isModified())
            return;
        refus = !model->setData(index, editeur->text(), Qt::EditRole);
    }

    // The last value sent was refused (told by the list's check).
    mutable bool refus = false;

protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

private:
    std::function<bool(const QKeyEvent &)> m_prise;
    std::function<void(const QKeyEvent &)> m_touche;
    VueChrono *m_vue;
};

// The chronometer's grid: the cell being typed is sent before the cursor
// leaves it (a key to another row or cell, a click, a sort); refused, it is
// told once and the cursor stays in it, in edit with the text typed, as in
// the other grids.
class VueChrono : public QTableView
{
public:
    using QTableView::QTableView;

    EditeurCelluleChrono *delegue = nullptr;

    bool enEdition() const { return indexWidget(currentIndex()) != nullptr; }

    // Sends the cell being typed: false when it is refused (its editor
    // stays open, with the focus).
    bool envoyerCellule()
    {
        QWidget *editeur = indexWidget(currentIndex());
        if (!editeur || !delegue)
            return true;
        delegue->refus = false;
        commitData(editeur);
        if (delegue->refus) {
            editeur->setFocus();
            return false;
        }
        closeEditor(editeur, QAbstractItemDelegate::NoHint);
        return true;
    }
};

// The current cell of the chronometer's grid moves once the cell being
// typed is sent: keys, clicks and code all move it through here.
class SelectionChrono : public QItemSelectionModel
{
public:
    SelectionChrono(QAbstractItemModel *model, VueChrono *vue) : QItemSelectionModel(model, vue), m_vue(vue) {}

    void setCurrentIndex(const QModelIndex &index, QItemSelectionModel::SelectionFlags command) override
    {
        if (index != currentIndex() && m_vue->enEdition() && !m_vue->envoyerCellule())
            return;
        QItemSelectionModel::setCurrentIndex(index, command);
    }

private:
    VueChrono *m_vue;
};

EditeurCelluleChrono::EditeurCelluleChrono(std::function<bool(const QKeyEvent &)> prise,
                                           std::function<void(const QKeyEvent &)> touche, VueChrono *vue)
    : QStyledItemDelegate(vue), m_prise(std::move(prise)), m_touche(std::move(touche)), m_vue(vue)
{
}

bool EditeurCelluleChrono::eventFilter(QObject *objet, QEvent *event)
{
    auto *editeur = qobject_cast<QLineEdit *>(objet);
    if (editeur && event->type() == QEvent::FocusOut) {
        const auto raison = static_cast<QFocusEvent *>(event)->reason();
        QWidget *vers = QApplication::focusWidget();
        if (raison == Qt::ActiveWindowFocusReason || raison == Qt::PopupFocusReason ||
            QApplication::activeModalWidget())
            return QStyledItemDelegate::eventFilter(objet, event);
        // A click in the grid moves its cursor, which sends the cell (and
        // once only); the editor keeps the focus while it stays open.
        if (!(vers && (vers == m_vue || m_vue->isAncestorOf(vers))) && !m_vue->envoyerCellule()) {
            // Refused as another control takes the focus: it comes back.
        } else if (!m_vue->enEdition()) {
            return true;
        }
        QMetaObject::invokeMethod(
            editeur,
            [e = QPointer<QLineEdit>(editeur), vue = QPointer<VueChrono>(m_vue)] {
                if (e && vue && vue->enEdition() && vue->window()->isActiveWindow())
                    e->setFocus();
            },
            Qt::QueuedConnection);
        return true;
    }
    if (!editeur || event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(objet, event);
    auto *e = static_cast<QKeyEvent *>(event);
    const QString choisi = editeur->selectedText();
    const bool prise = m_prise && m_prise(*e);
    const bool toutEffacer =
        e->key() == Qt::Key_Delete && (choisi.isEmpty() || choisi.size() == editeur->text().size());
    const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
    switch (prise ? Qt::Key_unknown : e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // A key that leaves the cell sends it first: refused, it stays.
        if (m_vue->envoyerCellule())
            QCoreApplication::sendEvent(m_vue, e);
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!ctrl)
            break;
        if (m_vue->envoyerCellule())
            QCoreApplication::sendEvent(m_vue, e);
        return true;
    default:
        break;
    }
    if (!prise && !toutEffacer)
        return QStyledItemDelegate::eventFilter(objet, event);
    if (toutEffacer) {
        editeur->clear();
        editeur->setModified(true);
    }
    // The cell is written before the window acts on the key.
    if (toutEffacer || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        emit commitData(editeur);
        emit closeEditor(editeur, QAbstractItemDelegate::NoHint);
    }
    if (prise && m_touche)
        m_touche(*e);
    return true;
}

} // namespace

ChronoWindow::ChronoWindow(Database &db, const Clock &clock, Interaction &ui, const QString &poste,
                           std::function<workspace::DossiersEchange()> dossiers, const QString &dossierJournal,
                           QWidget *parent)
    : QWidget(parent), m_db(db), m_ui(ui), m_dossiers(std::move(dossiers)),
      m_session(std::make_unique<SessionChrono>(db, clock, ui, poste, dossierJournal)), m_instants(clock),
      m_touches(std::make_unique<grid::ui::KeyHold>(*this))
{
    setObjectName(QStringLiteral("fChrono"));
    setWindowTitle(QStringLiteral("Chronomètre"));
    construire();
}

ChronoWindow::~ChronoWindow()
{
    // A distance box that loses the focus as the window goes would hand its
    // text to a session already gone.
    for (QLineEdit *e : {m_txtDistanceDepart, m_txtDistanceTour})
        disconnect(e, nullptr, this, nullptr);
}

void ChronoWindow::construire()
{
    auto *racine = new QVBoxLayout(this);
    auto *menus = new QMenuBar(this);
    QMenu *fichier = menus->addMenu(QStringLiteral("Fichier"));
    fichier->setObjectName(QStringLiteral("mnuFichier"));
    const QStringList items{QStringLiteral("Exporter un fichier temps..."),
                            QStringLiteral("Importer un fichier temps..."), QStringLiteral("Fermer")};
    for (int i = 0; i < items.size(); ++i) {
        QAction *a = fichier->addAction(items[i]);
        a->setObjectName(nomIndex("mnuFichier_sm1", i));
        connect(a, &QAction::triggered, this, [this, i] {
            if (i == 0)
                reportFailure(m_ui, [this] { exporter(); });
            else if (i == 1)
                reportFailure(m_ui, [this] { importer(); });
            else if (parentWidget())
                parentWidget()->close();
            else
                close();
        });
    }
    racine->setMenuBar(menus);

    auto *haut = new QHBoxLayout;
    m_lblTemps = new QLabel(QStringLiteral("00:00:00"), this);
    m_lblTemps->setObjectName(QStringLiteral("lblTemps"));
    QFont police = m_lblTemps->font();
    police.setBold(true);
    police.setPointSize(18);
    m_lblTemps->setFont(police);
    m_lblTemps->setAlignment(Qt::AlignCenter);
    m_lblTempsSec = new QLabel(QStringLiteral("00:00:00"), this);
    m_lblTempsSec->setObjectName(QStringLiteral("lblTempsSec"));
    m_lblTempsSec->setAlignment(Qt::AlignCenter);
    m_lblTempsSec->hide();
    auto *horloge = new QVBoxLayout;
    horloge->addWidget(m_lblTemps);
    horloge->addWidget(m_lblTempsSec);
    haut->addLayout(horloge);

    const QStringList libelles{QStringLiteral("Départ (F8)"),       QStringLiteral("Remise à zéro (F10)"),
                               QStringLiteral("Nouvelle course"),   QStringLiteral("Top"),
                               QStringLiteral("Enregistrer temps"), QStringLiteral("Décalage"),
                               QStringLiteral("Ajouter"),           QStringLiteral("Supprimer"),
                               QStringLiteral("Maj allure"),        QStringLiteral("Exporter (F4)")};
    auto *boutons = new QGridLayout;
    for (int i = 0; i < 10; ++i) {
        auto *b = new QPushButton(libelles[i], this);
        b->setObjectName(nomIndex("cmdAction", i));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, i] {
            const std::optional<qint64> instant = std::exchange(m_instantClic, std::nullopt);
            action(i, instant);
        });
        boutons->addWidget(b, i / 5, i % 5);
        m_cmdAction[static_cast<std::size_t>(i)] = b;
    }
    m_cmdAction[7]->setEnabled(false);
    haut->addLayout(boutons, 1);
    racine->addLayout(haut);

    auto *saisie = new QHBoxLayout;
    saisie->addWidget(new QLabel(QStringLiteral("dossard"), this));
    m_txtDossard = new QLineEdit(this);
    m_txtDossard->setObjectName(QStringLiteral("txtDossard"));
    connect(m_txtDossard, &QLineEdit::textChanged, this, [this](const QString &t) { m_session->dossard = t; });
    saisie->addWidget(m_txtDossard);
    m_chkSaisieLastTour = new QCheckBox(QStringLiteral("Saisie dernier tour"), this);
    m_chkSaisieLastTour->setObjectName(QStringLiteral("chkSaisieLastTour"));
    // Ticked, the box gives the focus back to the bib box: the bib of the
    // final lap is typed next, then its distance.
    connect(m_chkSaisieLastTour, &QCheckBox::clicked, this, [this](bool c) {
        m_session->setDernierTour(c);
        m_txtDossard->setFocus();
    });
    saisie->addWidget(m_chkSaisieLastTour);
    m_chkTempsCommun = new QCheckBox(QStringLiteral("Affectation du 1er temps à tous les dossards"), this);
    m_chkTempsCommun->setObjectName(QStringLiteral("chkTempsCommun"));
    connect(m_chkTempsCommun, &QCheckBox::toggled, this, [this](bool c) { m_session->tempsCommunATous = c; });
    saisie->addWidget(m_chkTempsCommun);
    racine->addLayout(saisie);

    m_fraParamDuree = new QGroupBox(this);
    m_fraParamDuree->setObjectName(QStringLiteral("fraParamDuree"));
    auto *distances = new QHBoxLayout(m_fraParamDuree);
    distances->addWidget(new QLabel(QStringLiteral("distance du départ au 1er tour (m)"), m_fraParamDuree));
    m_txtDistanceDepart = new QLineEdit(m_fraParamDuree);
    m_txtDistanceDepart->setObjectName(QStringLiteral("txtDistanceDepart"));
    distances->addWidget(m_txtDistanceDepart);
    distances->addWidget(new QLabel(QStringLiteral("distance d'un tour (m)"), m_fraParamDuree));
    m_txtDistanceTour = new QLineEdit(m_fraParamDuree);
    m_txtDistanceTour->setObjectName(QStringLiteral("txtDistanceTour"));
    distances->addWidget(m_txtDistanceTour);
    // Left, a box is read by the window's filter; Enter reads it too.
    for (QLineEdit *e : {m_txtDistanceDepart, m_txtDistanceTour})
        connect(e, &QLineEdit::returnPressed, this, &ChronoWindow::distancesQuittees);
    racine->addWidget(m_fraParamDuree);

    m_modele = new ChronoModel(*m_session, this);
    connect(m_modele, &ChronoModel::modifiee, this, [this] { rafraichir(); });
    auto *vue = new VueChrono(this);
    m_grille = vue;
    m_grille->setObjectName(QStringLiteral("dbgDonnee(30)"));
    m_grille->setModel(m_modele);
    {
        QItemSelectionModel *faite = m_grille->selectionModel();
        m_grille->setSelectionModel(new SelectionChrono(m_modele, vue));
        delete faite;
    }
    m_grille->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grille->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grille->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    vue->delegue = new EditeurCelluleChrono(
        [this](const QKeyEvent &e) { return touchePrise(&e); },
        [this](const QKeyEvent &e) { GestionRaccourcis(e.key(), m_instants.instant(e.timestamp())); }, vue);
    m_grille->setItemDelegate(vue->delegue);
    m_grille->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grille->horizontalHeader()->setSectionsClickable(true);
    connect(m_grille->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, vue](int colonne) {
        // The cell being typed is sent first; refused, it stays.
        if (m_modele->rowCount() == 0 || !vue->envoyerCellule())
            return;
        switch (static_cast<ColonneChrono>(colonne)) {
        case ColonneChrono::Dossard:
            m_session->tri = TriChrono::Dossard;
            break;
        case ColonneChrono::Commentaire:
            m_session->tri = TriChrono::Commentaire;
            break;
        case ColonneChrono::Tour:
        case ColonneChrono::NoSaisie:
            m_session->tri = TriChrono::NoTour;
            break;
        case ColonneChrono::TpTour:
            m_session->tri = TriChrono::AllureTemps;
            break;
        default:
            m_session->tri = TriChrono::Performance;
        }
        m_session->decroissant = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
        rafraichir();
    });
    m_popup = new QMenu(this);
    m_popup->setObjectName(QStringLiteral("mnuSaisieTemps"));
    QAction *fin = m_popup->addAction(QStringLiteral("Décaler les temps vers la fin"));
    fin->setObjectName(QStringLiteral("mnuSaisieTemps_sm1(0)"));
    QAction *debut = m_popup->addAction(QStringLiteral("Décaler les temps vers le début"));
    debut->setObjectName(QStringLiteral("mnuSaisieTemps_sm1(1)"));
    for (QAction *a : {fin, debut})
        connect(a, &QAction::triggered, this, [this, versLaFin = a == fin] {
            const QModelIndex courant = m_grille->currentIndex();
            if (!courant.isValid())
                return;
            const qint64 no = m_modele->lignes().at(courant.row()).noChrono;
            qint64 nouveau = 0;
            reportFailure(m_ui, [&] { nouveau = m_session->DecalerTempsDossard(no, versLaFin); });
            rafraichir(nouveau != 0 ? std::optional<qint64>(nouveau) : std::nullopt);
            if (nouveau != 0) {
                const int ligne = m_modele->ligneDe(nouveau);
                m_grille->setCurrentIndex(m_modele->index(ligne, static_cast<int>(ColonneChrono::Perf)));
            }
            m_grille->setFocus();
        });
    connect(m_grille, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (m_session->mode() == ModeChrono::Duree && m_grille->currentIndex().isValid())
            m_popup->popup(m_grille->viewport()->mapToGlobal(pos));
    });
    racine->addWidget(m_grille, 1);

    m_timTemps = new QTimer(this);
    m_timTemps->setObjectName(QStringLiteral("timTemps"));
    m_timTemps->setInterval(1000);
    connect(m_timTemps, &QTimer::timeout, this, &ChronoWindow::tick);
    // Records that found the file held by another workstation are written
    // as soon as it is free, in their order, and the grid read again.
    m_reessai = new QTimer(this);
    m_reessai->setObjectName(QStringLiteral("timReessai"));
    m_reessai->setInterval(100);
    connect(m_reessai, &QTimer::timeout, this, &ChronoWindow::reessayer);

    // The window takes its keys before any of its controls.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

void ChronoWindow::setPanneauChrono(std::function<void(bool)> afficher)
{
    m_session->panneauChrono = std::move(afficher);
}

void ChronoWindow::InitForm(ModeChrono mode)
{
    // A cell being corrected is written first.
    if (QWidget *editeur = m_grille->indexWidget(m_grille->currentIndex()))
        editeur->clearFocus();
    m_session->InitForm(mode);
    m_txtDistanceDepart->setText(m_session->distanceDepart);
    m_txtDistanceTour->setText(m_session->distanceTour);
    afficherMode();
    rafraichir();
    tick();
    // Presses a stopped program left wait for the file too.
    suivreEcriture();
    m_txtDossard->setFocus();
}

void ChronoWindow::afficherMode()
{
    const bool duree = m_session->mode() == ModeChrono::Duree;
    m_grille->setColumnHidden(static_cast<int>(ColonneChrono::Tour), !duree);
    m_grille->setColumnHidden(static_cast<int>(ColonneChrono::TpTour), !duree);
    m_grille->setColumnHidden(static_cast<int>(ColonneChrono::NoSaisie), duree);
    m_fraParamDuree->setVisible(duree);
    m_chkSaisieLastTour->setVisible(duree);
    m_chkTempsCommun->setVisible(duree);
    m_cmdAction[8]->setVisible(duree);
}

void ChronoWindow::tick()
{
    m_lblTemps->setText(m_session->texteHorloge());
    const std::optional<QString> top = m_session->texteTop();
    m_lblTempsSec->setVisible(top.has_value());
    if (top)
        m_lblTempsSec->setText(*top);
    if (m_session->enMarche() != m_timTemps->isActive()) {
        if (m_session->enMarche())
            m_timTemps->start();
        else
            m_timTemps->stop();
    }
}

void ChronoWindow::rafraichir(std::optional<qint64> noChrono)
{
    const qint64 garde =
        noChrono.value_or(m_grille->currentIndex().isValid() && m_grille->currentIndex().row() < m_modele->rowCount()
                              ? m_modele->lignes().at(m_grille->currentIndex().row()).noChrono
                              : 0);
    if (const std::optional<Error> echec = m_modele->recharger()) {
        // Another workstation holds the file: the rows shown stay, and are
        // read again by the retry once it is free. Any other failure is told,
        // the rows shown staying as well.
        m_grillePerimee = echec->number() == kDatabaseBusyNumber;
        if (m_grillePerimee) {
            m_gardeGrille = garde;
            suivreEcriture();
        } else {
            TraiteErreur(m_ui, *echec);
        }
        return;
    }
    m_grillePerimee = false;
    int ligne = m_modele->ligneDe(garde);
    // Read again without the row asked for (none, or one gone): the first
    // row is the current one.
    if (ligne < 0 && m_modele->rowCount() > 0)
        ligne = 0;
    if (ligne >= 0)
        m_grille->setCurrentIndex(m_modele->index(ligne, 0));
    m_cmdAction[7]->setEnabled(m_modele->rowCount() > 0);
}

QList<qint64> ChronoWindow::selection() const
{
    QList<qint64> nos;
    for (const QModelIndex &i : m_grille->selectionModel()->selectedRows())
        nos << m_modele->lignes().at(i.row()).noChrono;
    if (nos.isEmpty() && m_grille->currentIndex().isValid())
        nos << m_modele->lignes().at(m_grille->currentIndex().row()).noChrono;
    return nos;
}

void ChronoWindow::action(int index, std::optional<qint64> instant)
{
    // The keys typed while the command runs (the next bib and its Enter,
    // while a refusal's box opens and is read) wait, and go on in their
    // order once it is done: none is lost, and each Enter takes the press
    // of the time it was pressed.
    m_touches->hold();
    const auto suite = qScopeGuard([this] { m_touches->release(); });
    // Nothing a command lets through (the file held by another workstation)
    // ends the program: it is told, and the window goes on.
    std::optional<qint64> choisi;
    reportFailure(m_ui, [&] { choisi = commande(index, instant); });
    if (m_txtDossard->text() != m_session->dossard)
        m_txtDossard->setText(m_session->dossard);
    rafraichir(choisi);
    tick();
    suivreEcriture();
    m_txtDossard->setFocus();
    if (std::exchange(m_session->dossardAChoisir, false))
        m_txtDossard->selectAll();
}

void ChronoWindow::distancesQuittees()
{
    if (!lireDistances())
        return;
    reportFailure(m_ui, [this] { m_session->MajAllure(); });
    rafraichir();
}

bool ChronoWindow::lireDistances()
{
    if (m_session->saisirDistances(m_txtDistanceDepart->text(), m_txtDistanceTour->text()))
        return true;
    m_txtDistanceDepart->setText(m_session->distanceDepart);
    m_txtDistanceTour->setText(m_session->distanceTour);
    return false;
}

std::optional<qint64> ChronoWindow::commande(int index, std::optional<qint64> instant)
{
    // An edit still open in the grid is written first.
    if (QWidget *editeur = m_grille->indexWidget(m_grille->currentIndex()))
        editeur->clearFocus();
    m_session->dossard = m_txtDossard->text();
    m_session->dossardAChoisir = false;
    lireDistances();
    std::optional<qint64> choisi;
    switch (index) {
    case 0:
        m_session->DemarrerChrono(instant);
        break;
    case 1:
        m_session->RemiseAZero();
        break;
    case 2:
        m_session->NouvelleCourse();
        break;
    case 3:
        m_session->MemoriserTop(instant);
        break;
    case 4:
        choisi = m_session->EnregistrerTemps(instant);
        break;
    case 5:
        m_session->DecalerChrono();
        break;
    case 6:
        choisi = m_session->Ajouter();
        break;
    case 7: {
        const QList<qint64> nos = selection();
        // The row before the current one is the current row after; the
        // first row when there is none or it went with the others.
        const int ligne = m_grille->currentIndex().row();
        const qint64 avant = ligne > 0 && ligne < m_modele->rowCount() ? m_modele->lignes().at(ligne - 1).noChrono : 0;
        if (m_session->SupprimerTemps(nos))
            choisi = nos.contains(avant) ? 0 : avant;
        break;
    }
    case 8:
        m_session->MajAllure();
        break;
    case 9:
        exporter();
        break;
    default:
        break;
    }
    return choisi;
}

void ChronoWindow::suivreEcriture()
{
    if (!m_session->enAttente() && !m_grillePerimee) {
        m_reessai->stop();
        return;
    }
    if (!m_reessai->isActive())
        m_reessai->start();
    if (m_session->appuisEnAttente() > 0)
        AfficheMessageStatut(m_ui, m_session->texteAttente(), false);
}

void ChronoWindow::reessayer()
{
    const bool attendait = m_session->appuisEnAttente() > 0;
    EcritureChrono e;
    reportFailure(m_ui, [&] { e = m_session->ecrireEnAttente(); });
    if (!e.lignes.isEmpty())
        rafraichir(e.lignes.last());
    else if (m_grillePerimee)
        rafraichir(m_gardeGrille);
    suivreEcriture();
    if (attendait && m_session->appuisEnAttente() == 0)
        AfficheMessageStatut(m_ui, pret(), false);
}

bool ChronoWindow::touchePrise(const QKeyEvent *e) const
{
    const int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return true;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F16)
        return true;
    // Ctrl+A selects the text of a box (a cell being typed too), as
    // everywhere on the desktop; no shortcut uses it.
    if (key == Qt::Key_A && qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        return false;
    // Ctrl alone with any key of code 65 or more, not only a letter: the
    // numeric keypad and the character keys too.
    return workspace::ctrlSeulTenu(*e) && workspace::codeTouche(*e) >= 65;
}

bool ChronoWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && (watched == m_txtDistanceDepart || watched == m_txtDistanceTour)) {
        // Not left when its own menu, a box opened meanwhile or another
        // window takes the focus, which comes back to it: the box a Tab had
        // just given the focus to was read as the other's refusal opened, and
        // told a second "Valeur incorrecte." for the same text; a refusal was
        // told as the user went to another window.
        if (!reference::ui::focusStaysWithTheBox(static_cast<QFocusEvent *>(event)->reason()))
            distancesQuittees();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // A button acts on its release: "Enregistrer temps" takes that time.
        m_instantClic.reset();
        if (qobject_cast<QPushButton *>(watched))
            m_instantClic = m_instants.instant(static_cast<QMouseEvent *>(event)->timestamp());
    } else if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *e = static_cast<QKeyEvent *>(event);
        const bool appui = event->type() == QEvent::KeyPress;
        // Every key teaches the window system's clock; a time is that of its
        // key (a button pressed with the keyboard takes the time it is handled).
        const qint64 instant = appui ? m_instants.instant(e->timestamp()) : 0;
        if (appui)
            m_instantClic.reset();
        if (touchePrise(e)) {
            if (appui)
                GestionRaccourcis(e->key(), instant);
            event->accept();
            return true;
        }
        if (appui && e->key() == Qt::Key_Delete && watched == m_grille && !enEdition()) {
            toucheSupprimer();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ChronoWindow::enEdition() const
{
    // The view's editor of a cell is the widget of its index while it is open.
    return m_grille->indexWidget(m_grille->currentIndex()) != nullptr;
}

void ChronoWindow::toucheSupprimer()
{
    const QModelIndex courant = m_grille->currentIndex();
    if (!courant.isValid() || !(m_modele->flags(courant) & Qt::ItemIsEditable))
        return; // a locked cell is never cleared
    const qint64 no = m_modele->lignes().at(courant.row()).noChrono;
    bool efface = false;
    reportFailure(m_ui, [&] { efface = m_session->effacer(no, static_cast<ColonneChrono>(courant.column())); });
    if (efface)
        rafraichir(no);
    m_grille->setCurrentIndex(m_modele->index(std::max(0, m_modele->ligneDe(no)), courant.column()));
}

void ChronoWindow::keyPressEvent(QKeyEvent *event)
{
    if (touchePrise(event)) {
        GestionRaccourcis(event->key(), m_instants.instant(event->timestamp()));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ChronoWindow::GestionRaccourcis(int key, std::optional<qint64> instant)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        action(4, instant);
        break;
    case Qt::Key_F4:
        action(9);
        break;
    case Qt::Key_F6:
        action(2);
        break;
    case Qt::Key_F8:
        action(0, instant);
        break;
    case Qt::Key_F10:
        action(1);
        break;
    default:
        break;
    }
}

void ChronoWindow::closeEvent(QCloseEvent *event)
{
    // Closing asks to clear the records, "Fermer" or the program's end (which
    // asked before any window closed); No keeps the window open.
    if (QWidget *editeur = m_grille->indexWidget(m_grille->currentIndex()))
        editeur->clearFocus();
    bool ferme = std::exchange(m_quitter, false);
    if (!ferme)
        reportFailure(m_ui, [&] { ferme = m_session->Fermer(); });
    if (!ferme) {
        event->ignore();
        return;
    }
    m_timTemps->stop();
    m_reessai->stop();
    event->accept();
}

bool ChronoWindow::preparerQuitter()
{
    if (QWidget *editeur = m_grille->indexWidget(m_grille->currentIndex()))
        editeur->clearFocus();
    m_quitter = false;
    reportFailure(m_ui, [this] { m_quitter = m_session->Fermer(); });
    return m_quitter;
}

void ChronoWindow::arreter()
{
    m_session->ArreterPourImport();
    tick();
}

bool ChronoWindow::enDuree() const
{
    return m_session->mode() == ModeChrono::Duree;
}

QString ChronoWindow::poste() const
{
    return m_session->poste();
}

QString ChronoWindow::dossierExport() const
{
    return m_session->etat().repertoireExport;
}

void ChronoWindow::setDossierExport(const QString &dossier)
{
    m_session->setRepertoireExport(dossier);
}

void ChronoWindow::recharger()
{
    reportFailure(m_ui, [this] { m_session->MajAllure(); });
    rafraichir();
    tick();
}

void ChronoWindow::exporter()
{
    if (!m_session->ecrireAvant())
        return;
    workspace::ExporterFichierTemps(m_db, m_ui, m_dossiers(), *this);
}

void ChronoWindow::importer()
{
    if (!m_session->ecrireAvant())
        return;
    workspace::ImporterFichierTemps(m_db, m_ui, m_dossiers(), *this);
}

} // namespace qp::timing
