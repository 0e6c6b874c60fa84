#include "printing/ui/GrilleEditeur.h"

#include "grid/ui/GridView.h"
#include "grid/ui/TypingHelpList.h"
#include "model/athletes/TypingHelpLists.h"
#include "platform/Error.h"

#include <QPushButton>

namespace qp::printing
{

GrilleEditeur::GrilleEditeur(Database &db, Interaction &ui, grid::Declaration declaration, QWidget *fenetre,
                             std::function<qint32()> competition)
    : m_modele(std::make_unique<grid::GridModel>(db, std::move(declaration)))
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

void GrilleEditeur::supprimerCourante()
{
    const int ligne = m_vue->currentRow();
    if (ligne < 0 || ligne >= m_modele->rowCount())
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
    return bouton;
}

} // namespace qp::printing
