#include "workspace/ui/PageResultatsIndBase.h"

#include "core/ErrorHandler.h"
#include "grid/ui/GridView.h"
#include "reference/ui/FlowLayout.h"
#include "workspace/LecteurCodeBarre.h"
#include "workspace/ui/GridBinding.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace qp::workspace
{

using results::BoutonRes;
using results::ColRes;

PageResultatsIndBase::PageResultatsIndBase(results::PageResultatsInd &saisie, Interaction &ui, QWidget *parent)
    : PageResultatsIndBase(ui, parent)
{
    setSaisie(&saisie);
}

PageResultatsIndBase::PageResultatsIndBase(Interaction &ui, QWidget *parent) : QWidget(parent), m_ui(ui)
{
    setObjectName(QStringLiteral("fraPropriete(6)"));
    auto *layout = new QVBoxLayout(this);
    m_titre = new QLabel(this);
    m_titre->setObjectName(QStringLiteral("lblTitrePropriete(6)"));
    layout->addWidget(m_titre);
    m_grille = new grid::ui::GridView(ui, this);
    m_grille->setObjectName(QStringLiteral("dbgDonnee(6)"));
    m_grille->setGrille(grid::Grille::Resultats);
    m_grille->setKeyHandler([this](grid::ui::GridView &v, QKeyEvent &e) { return touche(v, e); });
    connect(m_grille, &grid::ui::GridView::editEnded, this, &PageResultatsIndBase::celluleQuittee);
    layout->addWidget(m_grille, 1);
    // As many on a line as the window holds.
    auto *buttons = new reference::ui::FlowLayout;
    const QStringList captions{QStringLiteral("Nouveau"),
                               QStringLiteral("Imprimer..."),
                               QStringLiteral("Supprimer"),
                               QStringLiteral("Imprimer détail..."),
                               QStringLiteral("Calcul place"),
                               QStringLiteral("Calcul qualif."),
                               QStringLiteral("Filtre impression..."),
                               QStringLiteral("Calcul niveau")};
    for (int i = 0; i < 8; ++i) {
        auto *b = new QPushButton(captions[i], this);
        b->setObjectName(QStringLiteral("cmdActionResInd(%1)").arg(i));
        connect(b, &QPushButton::clicked, this, [this, i] { clic(static_cast<BoutonRes>(i)); });
        buttons->addWidget(b);
        m_boutons[static_cast<std::size_t>(i)] = b;
    }
    // A read while the grid has no row lands here; it does not show.
    m_lecteur = boiteLecteurCachee(this);
    connect(m_lecteur, &QLineEdit::returnPressed, this, [this] {
        QString text = m_lecteur->text();
        // The start "*" that moved the focus here is not in the box; one
        // typed while the box already had the focus is. A lone "*" is the
        // stop of an empty read ("**").
        if (text.size() < 2 || !text.startsWith(QLatin1Char('*')))
            text.prepend(QLatin1Char('*'));
        // Emptied after each read, so that the next read starts clean: a
        // read that left no row, kept in front of the next one, made one
        // wrong bib of both ("*12*13*").
        m_lecteur->clear();
        lire(text);
    });
    buttons->addWidget(m_lecteur);
    layout->addLayout(buttons);
    actualiser();
}

void PageResultatsIndBase::setSaisie(results::PageResultatsInd *saisie)
{
    if (m_saisie) {
        disconnect(m_saisie, nullptr, this, nullptr);
        disconnect(&m_saisie->grille(), nullptr, this, nullptr);
        m_saisie->setSaisieApresDossard({});
    }
    // Keys waiting for a bib of other rows have lost their row.
    if (saisie != m_saisie)
        m_grille->dropHeldKeys();
    m_saisie = saisie;
    m_grille->setGridModel(saisie ? &saisie->grille() : nullptr);
    m_titre->setText(saisie ? saisie->titre() : QString());
    if (saisie) {
        // Rows read again: the first one is current (a command that shows
        // another row moves there next), in the column the cursor was in.
        connect(&saisie->grille(), &QAbstractItemModel::modelAboutToBeReset, this,
                [this] { m_colonneAvantRelecture = m_grille->currentColumn(); });
        connect(&saisie->grille(), &QAbstractItemModel::modelReset, this, [this] {
            if (m_saisie && m_grille->currentRow() < 0 && m_saisie->grille().rowCount() > 0)
                m_grille->setCurrentCell(0, std::max(m_colonneAvantRelecture, 0));
        });
    }
    if (saisie) {
        // The keys typed after a bib (its time, the next bib) wait until the
        // bib has found its entry: typed ahead, they would go into a row
        // still without entry, whose time the bib's handling then drops.
        connect(saisie, &results::PageResultatsInd::dossardEnAttente, this, [this] { m_grille->holdKeys(); });
        // Asked as a refusal's box is about to open: the keys typed during a
        // long wait on the base, not read yet, count too (the box would
        // drop them unseen).
        saisie->setSaisieApresDossard(
            [grille = QPointer<grid::ui::GridView>(m_grille)] { return grille && grille->keysTypedAhead(true) > 0; });
        connect(saisie, &results::PageResultatsInd::dossardSaisi, this, [this](int row, const QVariant &dossard) {
            // A bib not taken, whatever refused it (already placed, no entry
            // made, a category refused, a busy base, a failure), drops the
            // keys typed after it: they were its time or the next bib, and
            // would go into the bib's cell the cursor goes back to, where a
            // time becomes a bib. Its box has said so.
            bool pris = false;
            const auto liberer = qScopeGuard([this, &pris] {
                m_grille->releaseKeys(pris ? grid::ui::GridView::HeldKeys::GoOn
                                           : grid::ui::GridView::HeldKeys::Dropped);
            });
            // The cursor stays in the column that Tab or Enter took it to:
            // the time is typed next. A bib that was not taken is corrected
            // first: the cursor goes back to it.
            const int colonne = m_grille->currentColumn();
            if (!m_saisie)
                return;
            const results::PageResultatsInd::DossardSaisi d = m_saisie->SaisieDossardResultat(row, dossard);
            pris = d.pris;
            montrer(d.ligne, d.pris ? colonne : static_cast<int>(ColRes::dossard));
        });
    }
    actualiser();
}

void PageResultatsIndBase::actualiser()
{
    for (int i = 0; i < 8; ++i) {
        const auto b = static_cast<BoutonRes>(i);
        m_boutons[static_cast<std::size_t>(i)]->setVisible(m_saisie && m_saisie->boutonVisible(b));
        m_boutons[static_cast<std::size_t>(i)]->setEnabled(m_saisie && m_saisie->boutonActif(b));
    }
    m_grille->setLocked(!m_saisie || !m_saisie->saisieActive());
    // The race's stored print filters, counted.
    bouton(BoutonRes::Filtre)
        .setText(QStringLiteral("Filtre(s) impression (%1)...").arg(m_saisie ? m_saisie->nbFiltres() : 0));
}

namespace
{
// The columns a time is typed in, each checked against the row above.
bool champTempsResultat(const QString &champ)
{
    return champ == QLatin1String("performance") || champ == QLatin1String("performanceind") ||
           champ == QLatin1String("tpsreelformate");
}
} // namespace

void PageResultatsIndBase::lire(const QString &lecture)
{
    if (!m_saisie)
        return;
    // The next read, typed while this one is handled (a box of its refusal
    // opening among them), waits and then goes on into the grid: it is
    // another finisher, never an answer to that box nor dropped with it.
    m_grille->holdKeys();
    // Those already typed are taken in now: a box opened before they are
    // read would drop them unseen, its window blocking this one.
    m_grille->keysTypedAhead(true);
    const auto lacher = qScopeGuard([this] { m_grille->releaseKeys(); });
    if (m_saisie->TraiterLectureCodeBarre(lecture))
        montrer(m_saisie->grille().rowCount() - 1);
}

void PageResultatsIndBase::celluleQuittee(const QModelIndex &index)
{
    if (!m_saisie || !index.isValid())
        return;
    grid::GridModel &m = m_saisie->grille();
    const QString champ = m.columnDef(index.column()).field;
    // A time below the row above's (or the team's previous leg) is told as
    // it is typed, not when the row is left: the keys typed next go on in
    // the grid.
    if (champTempsResultat(champ)) {
        if (const std::optional<Finding> avertissement = m.takeWarning())
            m_grille->reportWarning(*avertissement);
    }
    // A time typed on a row without athlete is written at once. Left with
    // Tab, the next cell of the row is open with nothing typed in it yet:
    // the row is written all the same, that cell left as current.
    const int row = index.row();
    if ((champ == QLatin1String("performance") || champ == QLatin1String("qualif")) && m.pendingRow() == row &&
        m.recordValue(row, m.column(ColRes::noathlete)).isNull())
        QMetaObject::invokeMethod(
            this,
            [this, row] {
                if (!m_saisie || m_saisie->grille().pendingRow() != row)
                    return;
                const QLineEdit *ouverte = m_grille->cellEditor();
                if (!ouverte || (m_grille->currentRow() == row && !ouverte->isModified()))
                    m_grille->leaveRow();
            },
            Qt::QueuedConnection);
}

void PageResultatsIndBase::montrer(std::optional<int> row, int colonne)
{
    m_grille->applyColumns();
    if (row && *row >= 0)
        m_grille->setCurrentCell(*row, colonne >= 0 ? colonne : static_cast<int>(ColRes::dossard));
    if (m_grille->isVisible())
        m_grille->setFocus();
}

QList<int> PageResultatsIndBase::lignesChoisies() const
{
    QList<int> rows;
    for (const QModelIndex &i : m_grille->selectionModel()->selectedRows())
        rows << i.row();
    if (rows.isEmpty() && m_grille->currentRow() >= 0)
        rows << m_grille->currentRow();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void PageResultatsIndBase::clic(BoutonRes b)
{
    // The row being typed is written first, never lost by the new row, the
    // numbering or the levels, which read the rows again.
    if (!m_saisie || ((b == BoutonRes::Nouveau || b == BoutonRes::CalculPlace || b == BoutonRes::CalculNiveau) &&
                      !m_grille->leaveRow()))
        return;
    switch (b) {
    case BoutonRes::Nouveau:
        try {
            montrer(m_saisie->Nouveau());
        } catch (const Error &e) {
            m_saisie->signaler(e);
        }
        break;
    case BoutonRes::Supprimer: {
        // Back to the position the grid stood on, when the rows left reach it.
        const int avant = m_grille->currentRow();
        if (m_saisie->Supprimer(lignesChoisies()))
            montrer(avant >= 0 && avant < m_saisie->grille().rowCount() ? std::optional<int>(avant) : std::nullopt);
        break;
    }
    case BoutonRes::CalculPlace:
        montrer(m_saisie->CalculPlace(m_grille->currentRow()), m_grille->currentColumn());
        break;
    case BoutonRes::CalculNiveau:
        montrer(m_saisie->CalculNiveau());
        break;
    default:
        // Printing, the print filters and the qualification belong to
        // their own windows and commands.
        break;
    }
}

void PageResultatsIndBase::hcModifie(qint64 noResultat)
{
    montrer(m_saisie->RenumeroterApresHc(noResultat));
}

bool PageResultatsIndBase::touche(grid::ui::GridView &view, QKeyEvent &e)
{
    if (!m_saisie)
        return false;
    const bool ctrl = e.modifiers().testFlag(Qt::ControlModifier);
    if (e.key() == Qt::Key_Insert && !ctrl) {
        // The row being typed is written first, as for a new row: a time
        // typed on it would otherwise be lost with the insertion.
        if (!view.leaveRow())
            return true;
        try {
            montrer(m_saisie->Inserer(view.currentRow()));
        } catch (const Error &e) {
            TraiteErreur(m_ui, e);
        }
        return true;
    }
    // O or N on the hors-concours column: the flag of the row's entry, then
    // the places that follow from it; the cursor stays on the column.
    // Ctrl+O answers as O does; Ctrl+N is the new row's, never a No (the
    // flag of the current row would change while a row is asked for).
    const bool ouiNon = e.key() == Qt::Key_O || (e.key() == Qt::Key_N && !ctrl);
    if (ouiNon && !e.modifiers().testFlag(Qt::AltModifier) && !view.cellEditor() &&
        view.currentField() == QLatin1String("hc")) {
        const int row = view.currentRow();
        // A time typed on the row is written before the places are read
        // again, never dropped with them.
        if (row >= 0 && m_saisie->saisieActive() && view.leaveRow()) {
            const qint64 no = m_saisie->noResultat(row);
            try {
                if (m_saisie->ModifierHc(row, e.key() == Qt::Key_O))
                    hcModifie(no);
            } catch (const Error &err) {
                TraiteErreur(m_ui, err);
            }
        }
        if (view.currentRow() >= 0)
            view.setCurrentCell(view.currentRow(), static_cast<int>(ColRes::hc));
        return true;
    }
    if (ctrl && e.key() == Qt::Key_R) {
        // The row being typed is written first, and numbered with the others.
        if (!view.leaveRow())
            return true;
        const int colonne = view.currentColumn();
        if (const std::optional<int> row = m_saisie->Renumeroter(view.currentRow()))
            montrer(row, colonne);
        return true;
    }
    // Ctrl+N asks for a new row, Ctrl+S deletes the selected rows.
    if (ctrl && e.key() == Qt::Key_N) {
        clic(BoutonRes::Nouveau);
        return true;
    }
    if (ctrl && e.key() == Qt::Key_S) {
        clic(BoutonRes::Supprimer);
        return true;
    }
    // Ctrl+O off the flag types nothing into a cell.
    if (ctrl && e.key() == Qt::Key_O)
        return true;
    const QString champ = view.currentField();
    const int row = view.currentRow();
    // Delete on the bib: the row loses its entry or leg (the bib shown is
    // theirs, never the result's).
    // The bib being typed goes with it.
    if (e.key() == Qt::Key_Delete && champ == QLatin1String("dossard") && row >= 0) {
        if (m_saisie->saisieActive() && !view.isLocked()) {
            view.cancelEdit();
            const grid::RowCommit c = m_saisie->DelierEngagement(row);
            if (c.finding)
                view.report(*c.finding);
            if (c.error)
                view.report(*c.error);
        }
        return true;
    }
    // Delete on the team's cells: the entry's team, never a renamed team.
    if (e.key() == Qt::Key_Delete && (champ == QLatin1String("nomequipe") || champ == QLatin1String("indiceequipe")) &&
        !view.cellEditor() && row >= 0) {
        if (m_saisie->saisieActive() && !view.isLocked() && !m_saisie->grille().columnDef(view.currentColumn()).locked)
            effacerEquipe(row, champ);
        return true;
    }
    // A read typed into a cell (once the race has rows the reader types into
    // the current cell): Enter hands it to the reader's handling, the cell's
    // edit dropped, and the cursor goes to the rows' end, ready for the next
    // read. Left to the cell's check, the bib cell stayed open with the read
    // and vanished with the focus as the new row came: the next reads were
    // lost without a word.
    if ((e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) && !view.isLocked()) {
        if (const QLineEdit *ed = view.cellEditor(); ed && IsLectureCode(ed->text())) {
            const QString lecture = ed->text();
            view.cancelEdit();
            lire(lecture);
            return true;
        }
    }
    // Enter on the time of the last row, its bib in: the next finisher's
    // row, on its bib. The last row is the last finisher's: DNF, DQ, DNS or
    // NM rows after it are no finishers to wait for (the grid's last row
    // alone would leave Enter dead until "Nouveau"). With the reader on, the
    // bibs come from it: the row is only saved.
    if ((e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) && champ == QLatin1String("performance") && row >= 0 &&
        !view.isLocked()) {
        if (view.cellEditor() && !view.commitEditor())
            return true;
        if (lecteurActif()) {
            view.leaveRow();
            return false;
        }
        if (m_saisie->dernierArrivant(row)) {
            clic(BoutonRes::Nouveau);
            return true;
        }
        return false;
    }
    // Down from the last row, once its bib is in: the next finisher's row
    // (with Ctrl as without: Ctrl+Down is no shortcut of the workspace).
    // While the typing-help list shows, Down goes into it.
    if (e.key() != Qt::Key_Down || view.isHelpShown() || row < 0 || row != m_saisie->grille().rowCount() - 1 ||
        (champ != QLatin1String("dossard") && champ != QLatin1String("performance")))
        return false;
    if (view.cellEditor()) {
        // Typed with the cell still open ("3210↓"): the value is sent first
        // (refused, it stays to be mended). A bib just typed has yet to find
        // its entry: that row is the next finisher's, no other is added.
        if (!view.commitEditor() ||
            m_saisie->grille().recordValue(row, m_saisie->grille().column(ColRes::dossard)).isNull())
            return true;
    } else if (m_saisie->grille().value(row, ColRes::dossard).isNull()) {
        return false;
    }
    clic(BoutonRes::Nouveau);
    return true;
}

} // namespace qp::workspace
