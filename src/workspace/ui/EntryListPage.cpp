#include "workspace/ui/EntryListPage.h"

#include "core/ErrorHandler.h"
#include "grid/GridModel.h"
#include "grid/TypingHelp.h"
#include "grid/ui/GridView.h"
#include "grid/ui/TypingHelpList.h"
#include "model/athletes/cInfoAthEng.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "reference/ui/FlowLayout.h"
#include "workspace/LecteurCodeBarre.h"
#include "workspace/SaisieDonnee.h"
#include "workspace/Workspace.h"
#include "workspace/ui/BoutonSuppression.h"
#include "workspace/ui/GridBinding.h"
#include "workspace/ui/InterrupteurPlage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace qp::workspace
{

namespace
{

constexpr grid::Grille kGrilleListe = grid::Grille::EngagementListe;

} // namespace

EntryListPage::EntryListPage(Workspace &workspace, QWidget *parent) : QWidget(parent), m_ws(workspace)
{
    competition::WorkspaceState &s = m_ws.state();
    auto *layout = pageFrame(*this, QStringLiteral("Engagement par liste"));
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblTitrePropriete(0)"));
    layout->addWidget(m_caption);

    // The buttons wrap onto a second line in a narrow window.
    auto *buttons = new reference::ui::FlowLayout;
    const QStringList captions = {QStringLiteral("Nouvel engagement"), QStringLiteral("Mode engagement par fiche"),
                                  QStringLiteral("Imprimer ..."), QStringLiteral("Supprimer"), QString()};
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QPushButton(captions[i], this);
        b->setObjectName(QStringLiteral("cmdActionEngagement(%1)").arg(i));
        if (i == 4) {
            b->setText(QStringLiteral("↻"));
            b->setToolTip(QStringLiteral("Rafraîchir la liste d'engagés"));
        }
        connect(b, &QPushButton::clicked, this, [this, i] { action(i); });
        buttons->addWidget(b);
        m_buttons << b;
    }
    marquerSuppression(*m_buttons[3], QStringLiteral("DeleteEngagement"));
    m_saisieAuto = new QCheckBox(QStringLiteral("activer la recherche automatique des noms"), this);
    m_saisieAuto->setObjectName(QStringLiteral("chkSaisieAuto(0)"));
    m_saisieAuto->setChecked(s.typingHelp().autoSearch());
    connect(m_saisieAuto, &QCheckBox::toggled, this, [this](bool on) { m_ws.state().typingHelp().setAutoSearch(on); });
    buttons->addWidget(m_saisieAuto);
    m_plage = new InterrupteurPlage(competition::Page::EntryList, this);
    m_plage->placer(*buttons);
    connect(m_plage, &InterrupteurPlage::demande, this, &EntryListPage::plageDemandee);
    buttons->addWidget(countLabel(s.pages(), competition::Page::EntryList, this));
    // A read while the list is empty lands here; it does not show.
    m_lecteur = boiteLecteurCachee(this);
    connect(m_lecteur, &QLineEdit::returnPressed, this, &EntryListPage::lectureBoite);
    buttons->addWidget(m_lecteur);
    layout->addLayout(buttons);

    m_grid = new grid::ui::GridView(m_ws.ui(), this);
    m_grid->setObjectName(QStringLiteral("dbgDonnee(0)"));
    layout->addWidget(m_grid, 1);
    // The grid knows its place before the typing-help list serves it.
    new GridBinding(s.donnees(), *m_grid, kGrilleListe);
    m_help = typingHelpList(m_ws, *m_grid, this);
    // An athlete picked by name fills the row, a team its name and index
    // before the team fill-in, a challenge is the team's; other picks go
    // into the cell.
    m_grid->setPickHandler([this](grid::ui::GridView &view, const reference::PickItem &item) {
        if (view.currentField() == QLatin1String("nomequipe") && item.itemData && m_model && view.currentRow() >= 0) {
            const auto [nom, indice] = equipeChoisie(item);
            reference::PickItem choisi = item;
            choisi.text = nom;
            {
                // The fill-in waits for the index: a typed name empties it.
                const QScopedValueRollback choix(m_choixEquipe, true);
                view.pickIntoCell(choisi);
            }
            m_model->setValue(view.currentRow(), m_model->column(QStringLiteral("indiceequipe")),
                              indice.isEmpty() ? QVariant() : QVariant(indice));
            m_valueWritten = false;
            m_ws.raise(Evenement::SaisieDonneeAffecteValeur,
                       {.grille = kGrilleListe, .champ = QStringLiteral("nomequipe")});
            return true;
        }
        if (choisirChallenge(m_ws, view, item, m_choixEquipe)) {
            m_valueWritten = false;
            return true;
        }
        if (view.currentField() != QLatin1String("nom") || !item.itemData)
            return false;
        m_ws.raise(Evenement::SaiseDonneeAffecteValeurListe, {.grille = kGrilleListe, .valeur = *item.itemData});
        return true;
    });
    connect(&s.donnees(), &competition::DataControls::bound, this, [this](grid::Grille g) {
        if (g == kGrilleListe)
            modelBound();
    });
    connect(m_grid, &grid::ui::GridView::editEnded, this, &EntryListPage::editEnded);
    m_grid->setKeyHandler([this](grid::ui::GridView &view, QKeyEvent &e) { return touche(view, e); });
    keepEntriesSort(m_ws, *m_grid);
    modelBound();
    // Each showing of the entries starts the hidden box afresh.
    connect(&s.pages(), &competition::Pages::visibleChanged, this, [this] {
        if (m_ws.state().pages().isVisible(competition::Page::EntryList))
            m_lecteur->clear();
    });

    connect(&s.pages(), &competition::Pages::captionChanged, this, [this](competition::Page p) {
        if (p == competition::Page::EntryList)
            m_caption->setText(m_ws.state().pages().caption(p));
    });
    connect(&s.pages(), &competition::Pages::inputEnabledChanged, this, [this](const QString &name) {
        if (name == QLatin1String("saisieEngagement"))
            saisieActivee(m_ws.state().pages().inputEnabled(name));
    });
    saisieActivee(s.pages().inputEnabled(QStringLiteral("saisieEngagement")));
}

void EntryListPage::saisieActivee(bool enabled)
{
    // Outside this workstation's range switched on, nothing is added,
    // changed or deleted here.
    m_grid->setLocked(!enabled);
    m_buttons[0]->setEnabled(enabled);
    m_buttons[3]->setEnabled(enabled);
}

void EntryListPage::plageDemandee(bool active)
{
    events::cEpreuve *e = m_ws.epreuve();
    if (!e || !m_grid->leaveRow()) {
        m_plage->afficher(e ? e->etatPlageSaisie() : events::EtatPlageSaisie{});
        return;
    }
    e->UsePlageSaisie(active);
    // The entries again, within the range now in force, from the first one.
    e->AfficheEngagement(0);
}

QPushButton *EntryListPage::button(int index) const
{
    return m_buttons.value(index);
}

void EntryListPage::modelBound()
{
    // Each showing of the entries says how the event's range stands.
    const events::cEpreuve *e = m_ws.epreuve();
    m_plage->afficher(e ? e->etatPlageSaisie() : events::EtatPlageSaisie{});
    grid::GridModel *m = m_ws.state().donnees().model(kGrilleListe);
    if (m == m_model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = m;
    if (m)
        connect(m, &grid::GridModel::valueWritten, this, [this] { m_valueWritten = true; });
}

void EntryListPage::editEnded(const QModelIndex &index)
{
    // A value typed into a cell: the data entry decides what it means, by
    // the cell typed into (Tab has already moved the cursor on).
    if (m_choixEquipe || !std::exchange(m_valueWritten, false) || !m_model)
        return;
    m_ws.raise(Evenement::SaisieDonneeAffecteValeur,
               {.grille = kGrilleListe, .champ = m_model->columnDef(index.column()).field});
}

bool EntryListPage::touche(grid::ui::GridView &view, QKeyEvent &e)
{
    grid::GridModel *m = view.gridModel();
    // Outside this workstation's range in force nothing is typed here; the
    // typing-help list takes Down and Enter while it shows.
    if (!m || view.isLocked() || view.isHelpShown())
        return false;
    const int row = view.currentRow();
    switch (e.key()) {
    case Qt::Key_Delete: {
        // The team cells name the entry's team, never rename it: Delete on
        // the name takes the entry out of its team, on the index links it
        // to the team of that name without index. A part of the cell's text
        // selected is the editor's to delete.
        const QString champ = view.currentField();
        const bool nom = champ == QLatin1String("nomequipe");
        if (row < 0 || (!nom && champ != QLatin1String("indiceequipe")) || !view.deleteClearsCell())
            return false;
        view.cancelEdit();
        m->clearCell(row, view.currentColumn());
        if (nom) {
            m_ws.raise(Evenement::SaisieDonneeAffecteValeur, {.grille = kGrilleListe, .champ = champ});
            return true;
        }
        try {
            m_ws.saisieDonnee().AffecteEquipeLigne(kGrilleListe);
        } catch (const Error &err) {
            TraiteErreur(m_ws.ui(), err);
        }
        return true;
    }
    case Qt::Key_Down:
        // Below the last entry, a new one; the row being typed is written
        // first (a refused row keeps the cursor). The cell being typed is
        // sent as any key leaving it sends it: a text refused again is told
        // again, as Enter or Tab tell it.
        if (view.isEditing() && !view.commitEditor())
            return true;
        if (m->hasPending() && !view.leaveRow())
            return true;
        if (!m->isLastFilledRow(view.currentRow(), QStringLiteral("noengagement")))
            return false;
        m_ws.raise(Evenement::AddEngagement, {.grille = kGrilleListe});
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // A barcode read typed into a cell is a licence, not the cell's value.
        const QLineEdit *editor = view.cellEditor();
        if (!editor || !IsLectureCode(editor->text()))
            return false;
        const QString lecture = editor->text();
        view.cancelEdit();
        lire(lecture);
        return true;
    }
    default:
        return false;
    }
}

void EntryListPage::lectureBoite()
{
    if (m_ws.state().lecteurCbActivate != 2)
        return;
    QString lecture = m_lecteur->text();
    // The start "*" that moved the focus here is not in the box; one typed
    // while the box already had the focus is. A lone "*" is the stop of
    // an empty read ("**").
    if (lecture.size() < 2 || !lecture.startsWith(QLatin1Char('*')))
        lecture.prepend(QLatin1Char('*'));
    // Emptied after each read: a read that added no entry leaves nothing
    // in front of the next one (both made one wrong licence).
    m_lecteur->clear();
    lire(lecture);
}

void EntryListPage::lire(const QString &lecture)
{
    // The next read, typed while this one is handled (a box of its refusal
    // opening among them), waits and then goes on into the grid: it is
    // another athlete, never an answer to that box nor dropped with it.
    m_grid->holdKeys();
    // Those already typed are taken in now: a box opened before they are
    // read would drop them unseen, its window blocking this one.
    m_grid->keysTypedAhead(true);
    const auto lacher = qScopeGuard([this] { m_grid->releaseKeys(); });
    m_ws.saisieDonnee().TraiterLectureCodeBarre(lecture);
}

qint32 EntryListPage::currentEntry() const
{
    const grid::GridModel *m = m_ws.state().donnees().model(kGrilleListe);
    const int row = m_ws.state().donnees().currentRow(kGrilleListe);
    if (!m || row < 0 || row >= m->rowCount())
        return 0;
    return m->value(row, QStringLiteral("noengagement")).toInt();
}

void EntryListPage::action(int index)
{
    events::cEpreuve *e = m_ws.epreuve();
    if (!e)
        return;
    switch (index) {
    case 0:
        if (!m_grid->leaveRow())
            return;
        m_ws.raise(Evenement::AddEngagement, {.grille = kGrilleListe});
        break;
    case 1: {
        const qint32 n = currentEntry();
        m_ws.raise(Evenement::ModeSaisieChanged, {.pageEngagement = competition::Page::EntryForm, .noEngagement = n});
        // No entry to show: the form opens cleared.
        if (n == 0)
            if (athletes::cInfoAthEng *info = m_ws.saisieDonnee().infoAthEng())
                info->AfficheParam(true);
        break;
    }
    case 2:
        m_ws.commandes().run(QStringLiteral("ImprimeEngagementEp"));
        break;
    case 3:
        m_ws.commandes().run(QStringLiteral("DeleteEngagement"));
        break;
    case 4:
        // The list read again keeps the row being typed: written first.
        if (!m_grid->leaveRow())
            return;
        e->AfficheEngagement(currentEntry());
        break;
    default:
        break;
    }
}

} // namespace qp::workspace
