/*
 * Keeps the workspace's barcode mode in step with the selected node, and checks that reads arrive
 * framed by asterisks. The wish lives in m_souhait, the resulting mode in the workspace's state.
 * ActivateLecteurCB changes both, whereas a new selection or entry page only recomputes the mode
 * from the wish, through SetModeLecteurCB.
 */
#include "workspace/LecteurCodeBarre.h"

#include "model/competition/TreeKey.h"
#include "model/competition/cCompetitions.h"
#include "platform/Interaction.h"
#include "workspace/Workspace.h"

namespace qp::workspace
{

using competition::NodeType;

LecteurCodeBarre::LecteurCodeBarre(Workspace &workspace) : QObject(&workspace), m_ws(workspace)
{
    m_ws.addEtapeSelection(EtapeSelection::Fin,
                           [this](const QString &, const QString &) { SetModeLecteurCB(m_souhait); });
    // The entry list takes licence reads, the entry form none.
    connect(&m_ws, &Workspace::pageEngagementChanged, this, [this] { SetModeLecteurCB(m_souhait); });
}

int LecteurCodeBarre::SetModeLecteurCB(bool activer)
{
    const QString key = m_ws.state().tree().selected();
    int mode = 0;
    if (activer && competition::isNodeType(key, NodeType::IndividualResults))
        mode = 1;
    else if (activer && competition::isNodeType(key, NodeType::Entries) && m_ws.competitions() &&
             m_ws.competitions()->PageEngagement() == competition::Page::EntryList)
        mode = 2;
    // The reference writes straight into the shared state, so the old mode is compared before it
    // is overwritten; the signal goes out last, when listeners already find the new mode there.
    int &courant = m_ws.state().lecteurCbActivate;
    const bool change = courant != mode;
    courant = mode;
    if (change)
        Q_EMIT modeChanged(mode);
    return mode;
}

int LecteurCodeBarre::ActivateLecteurCB(bool activer)
{
    const int mode = SetModeLecteurCB(activer);
    // Asking for the reader on a node that gives mode 0 leaves the wish false, so a later move to
    // a results page does not switch it on.
    m_souhait = mode != 0;
    return mode;
}

bool IsLectureCodeBarreCorrecte(const QString &lecture)
{
    return lecture.startsWith(QLatin1Char('*')) && lecture.endsWith(QLatin1Char('*'));
}

bool IsLectureCode(const QString &texte)
{
    // Without the length test a single "*" would pass, being both the first and the last
    // character.
    return texte.size() >= 2 && IsLectureCodeBarreCorrecte(texte);
}

void TestConfigLcb(Interaction &ui)
{
    const std::optional<QString> lecture = ui.input(
        QStringLiteral("Le lecteur de code à barre doit être configuré en CODE 39 avec caractères de début et "
                       "de fin transmis.\r\nAprès avoir imprimé une étiquette dossard, scanner le code à barre."),
        QString());
    if (!lecture || lecture->isEmpty())
        return;
    const QString resultat = QStringLiteral("Résultat : ") + *lecture + QStringLiteral("\r\n");
    if (IsLectureCodeBarreCorrecte(*lecture))
        ui.message(resultat + QStringLiteral("Le lecteur de code à barre est configuré correctement."), Buttons::Ok,
                   Icon::Information);
    else
        ui.message(resultat + QStringLiteral("Le lecteur de code à barre n'est pas configuré correctement.Le résultat "
                                             "devrait être : *n°_dossard*"),
                   Buttons::Ok, Icon::Exclamation);
}

} // namespace qp::workspace
