#include "printing/ui/GrilleEditeur.h"

#include "database/RowWriter.h"
#include "grid/ui/GridView.h"
#include "grid/ui/TypingHelpList.h"
#include "model/athletes/TypingHelpLists.h"
#include "platform/Error.h"

#include <QPushButton>

namespace qp::printing
{

GrilleEditeur::GrilleEditeur(Database &db, Interaction &ui, grid::Declaration declaration, QWidget *fenetre,
                             std::function<qint32()> competition)
    : m_db(db), m_modele(std::make_unique<grid::GridModel>(db, std::move(declaration)))
{
    m_vue = new grid::ui::GridView(ui, fenetre);
    m_vue->setObjectName(QStringLiteral("dbgDonnee(0)"));
    m_vue->setGridModel(m_modele.get());
    m_vue->setGrille(grid::Grille::Editeur);
    m_liste = new grid::ui::TypingHelpList(
        m_aide,
        [&db, &ui, competition = std::move(competition)](grid::HelpKind kind, const QString &tape) {
            athletes::TypingHelpScope portee;
            if (competition)
                portee.noCompetition = competition();
            return athletes::RemplirAideSaisie(db, ui, kind, tape, portee);
        },
        fenetre);
    m_liste->addGrid(m_vue);
}

GrilleEditeur::~GrilleEditeur()
{
    // The view and its list go before the model and the typing help they use.
    delete m_liste;
    delete m_vue;
}

bool GrilleEditeur::charger(const grid::Query &requete, const QVariant &cle)
{
    m_modele->setQuery(requete);
    int ligne = m_modele->reload(cle);
    if (m_modele->rowCount() == 0)
        return false;
    if (ligne < 0)
        ligne = 0;
    // The first visible column, as the grid shows a row it moves to.
    m_vue->setCurrentCell(ligne, 0);
    return true;
}

void GrilleEditeur::ajouter(const std::function<QVariant()> &inserer, const grid::Query &requete)
{
    if (!m_vue->leaveRow())
        return;
    try {
        charger(requete, inserer());
    } catch (const Error &e) {
        m_vue->report(e);
    }
    m_vue->setFocus();
}

bool GrilleEditeur::fermeturePermise(QCloseEvent *event)
{
    return grid::ui::leaveRowsBeforeClosing(*event, {m_vue});
}

QVariant GrilleEditeur::cleCourante() const
{
    const int ligne = m_vue->currentRow();
    return ligne >= 0 ? m_modele->key(ligne) : QVariant();
}

bool GrilleEditeur::courantePresente(const grid::Query &requete)
{
    const QVariant cle = cleCourante();
    if (cle.isNull())
        return true;
    try {
        if (schema::readRow(m_db, m_modele->declaration().base.table, cle.toLongLong()))
            return true;
        m_vue->report(schema::rowDeleted(m_modele->declaration().base.table));
    } catch (const Error &e) {
        m_vue->report(e);
        return false;
    }
    // The rows as they now stand, the cursor where the row was.
    const int ligne = m_vue->currentRow();
    const QVariant voisine = ligne + 1 < m_modele->rowCount() ? m_modele->key(ligne + 1)
                             : ligne > 0                      ? m_modele->key(ligne - 1)
                                                              : QVariant();
    try {
        charger(requete, voisine);
    } catch (const Error &e) {
        m_vue->report(e);
    }
    return false;
}

void GrilleEditeur::supprimerCourante(const grid::Query &requete)
{
    // The cell being typed first: a refused value stops the deletion, told once.
    if (m_vue->isEditing() && !m_vue->commitEditor())
        return;
    const int ligne = m_vue->currentRow();
    if (ligne < 0 || ligne >= m_modele->rowCount())
        return;
    // A row another workstation deleted is told so, not deleted again unseen.
    if (!courantePresente(requete))
        return;
    try {
        m_modele->deleteRows({ligne});
    } catch (const Error &e) {
        m_vue->report(e);
    }
}

QPushButton *boutonAction(QWidget *parent, int index, const QString &libelle)
{
    auto *bouton = new QPushButton(libelle, parent);
    bouton->setObjectName(QStringLiteral("cmdAction(%1)").arg(index));
    bouton->setAutoDefault(false);
    // Sent by the focus leaving it, a refused cell was told and the command
    // then ran beside it (a filter added, a row deleted).
    bouton->setProperty(grid::ui::kLaisseLaCellule, true);
    return bouton;
}

} // namespace qp::printing
