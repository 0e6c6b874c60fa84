#include "model/events/cEpreuve.h"

#include "core/ErrorHandler.h"
#include "core/Runtime.h"
#include "database/RowWriter.h"
#include "grid/GridModel.h"
#include "model/athletes/AthleteSearch.h"
#include "model/competition/NodeTree.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"
#include "model/events/cEpreuves.h"
#include "platform/Database.h"

#include <algorithm>

namespace qp::events
{

cEpreuve::cEpreuve(cEpreuves &container) : NodeCounter(QStringLiteral("Engagement"), true), m_container(container) {}

cEpreuve::~cEpreuve() = default;

competition::cCompetition &cEpreuve::competition() const
{
    return m_container.Parent();
}

competition::WorkspaceState &cEpreuve::state() const
{
    return competition().state();
}

qint32 cEpreuve::GetNbEntiteEngage() const
{
    const TablesEpreuve &t = tables();
    return state()
        .db()
        .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE NoEpreuveCompetition = ?").arg(t.engagement),
                {NoEpreuveCompetition()})
        .toInt();
}

void cEpreuve::AfficheParam()
{
    state().pages().show(competition::Page::Event);
}

std::optional<cEpreuve::Lue> cEpreuve::Lire() const
{
    const std::optional<rules::EpreuveRow> row = container().GetParam(NoEpreuveCompetition());
    std::optional<schema::FieldValues> ligne = schema::readRow(
        state().db(), tables().epreuve, {{QStringLiteral("noepreuvecompetition"), NoEpreuveCompetition()}});
    if (!row || !ligne)
        return std::nullopt;
    return Lue{*row, std::move(*ligne)};
}

std::optional<qint32> cEpreuve::Update(const rules::EpreuveRow &saisie, const std::optional<Lue> &lue)
{
    // The boxes' texts as typed: an emptied box stores the empty text.
    const auto texte = [](const QString &t) { return QVariant(t.isNull() ? QStringLiteral("") : t); };
    const bool ekiden = typeGestion() == TypeGestion::Ekiden;
    const auto champs = [&](const rules::EpreuveRow &r) {
        schema::FieldValues v{{QStringLiteral("nomepreuve"), texte(r.nomEpreuve)},
                              {QStringLiteral("commentaire"), texte(r.commentaire)}};
        if (ekiden)
            v.append({QStringLiteral("ekidenofficiel"), Database::toStored(r.ekidenOfficiel)});
        return v;
    };
    const schema::RowKey cle{{QStringLiteral("noepreuvecompetition"), NoEpreuveCompetition()}};
    try {
        if (lue) {
            // What differs from the row read (an emptied box stores the empty
            // text over no value), only while the row still holds what was
            // read of it: another workstation's value is never written over.
            schema::writeChanged(state().db(), tables().epreuve, champs(saisie), cle, lue->ligne);
        } else {
            schema::writeRow(state().db(), tables().epreuve, champs(saisie), cle, {});
        }
    } catch (const Error &e) {
        const std::optional<schema::RowCollision> c = schema::collisionOf(e);
        if (!c || !c->deleted())
            throw;
        // Deleted by another workstation: a new row of the competition takes
        // what the page holds (its entries and races went with the row).
        schema::FieldValues v = champs(saisie);
        v.prepend({QStringLiteral("nocompetition"), competition().NoCompetition()});
        return static_cast<qint32>(schema::writeRow(state().db(), tables().epreuve, v, std::nullopt));
    }
    // The row as stored: another workstation's name or comment kept here
    // is the event's.
    const std::optional<rules::EpreuveRow> ecrite = container().GetParam(NoEpreuveCompetition());
    m_row.nomEpreuve = ecrite ? ecrite->nomEpreuve : saisie.nomEpreuve;
    m_row.commentaire = ecrite ? ecrite->commentaire : saisie.commentaire;
    competition::NodeTree &tree = state().tree();
    if (tree.contains(key))
        tree.setText(key, NomEpreuve());
    SetNomResultat();
    return std::nullopt;
}

void cEpreuve::AfficheEngagement(qint32)
{
    competition::Pages &pages = state().pages();
    pages.InitFramePropriete();
    if (const auto page = competition().container().PageEngagement())
        pages.show(*page);
}

void cEpreuve::Delete()
{
    state().db().exec(QStringLiteral("DELETE FROM %1 WHERE NoEpreuveCompetition = ?").arg(tables().epreuve),
                      {NoEpreuveCompetition()});
    m_container.Remove(key);
}

// The entries of an event are its variant's: an event that has none of its
// own answers as an empty list.
qint32 cEpreuve::AddEngagement(const QVariant &dossard, bool vide)
{
    try {
        return AjouterEngagement(dossard, vide);
    } catch (const Error &e) {
        // A bib refused (outside this workstation's range, or past the last
        // possible one) is told, and so is every other failure, the new row
        // not saved: a base another workstation holds past the wait in its
        // French words. Unsaid, the entry asked for was lost with no word
        // (and on a barcode read, the licence read with it).
        TraiteErreur(state().ui(), e);
        return 0;
    }
}

qint32 cEpreuve::AjouterEngagement(const QVariant &, bool)
{
    return 0;
}

void cEpreuve::DeleteEngagement(bool) {}

qint32 cEpreuve::engagementApresSuppression(const grid::GridModel &m, int row)
{
    const QVariant next = row + 1 < m.rowCount() ? m.key(row + 1) : QVariant();
    const QVariant previous = row > 0 ? m.key(row - 1) : QVariant();
    return !next.isNull() ? next.toInt() : previous.toInt();
}

bool cEpreuve::IsAthleteEngager(const QVariant &, const QVariant &) const
{
    return false;
}

qint32 cEpreuve::GetEngagement(const QVariant &, CleEngagement, qint32) const
{
    return 0;
}

qint32 cEpreuve::UpdateEngagement(const QVariant &, const QVariant &, const QVariant &)
{
    return 0;
}

qint32 cEpreuve::UpdateEngagementAth(const OrderedDict &, const QVariant &, const QVariant &, const QVariant &)
{
    return 0;
}

QVariant cEpreuve::GetFirstEquipeAthlete(qint32) const
{
    return {};
}

LigneResultatAthlete LigneResultatAthlete::fromRow(const QVariantMap &row)
{
    return {nzText(row.value(QStringLiteral("nomepreuve"))),
            nzText(row.value(QStringLiteral("nomcourse"))),
            row.value(QStringLiteral("nocoursec")).toInt(),
            row.value(QStringLiteral("nocourser")),
            row.value(QStringLiteral("place")),
            row.value(QStringLiteral("performance")),
            row.value(QStringLiteral("nomequipe")),
            row.value(QStringLiteral("indiceequipe"))};
}

QList<LigneResultatAthlete> LigneResultatAthlete::fromRows(const QList<QVariantMap> &rows)
{
    QList<LigneResultatAthlete> lignes;
    lignes.reserve(rows.size());
    for (const QVariantMap &r : rows)
        lignes << fromRow(r);
    return lignes;
}

QList<LigneResultatAthlete> cEpreuve::GetReqResFromAthlete(qint32) const
{
    return {};
}

void cEpreuve::RefreshEngagement(qint32, bool) {}

void cEpreuve::EngageAthleteFromListe(QList<athletes::AthleteTrouve> &, bool) {}

void cEpreuve::DeleteEngagementAthlete()
{
    grid::GridModel *m = engagements();
    if (!m)
        return;
    competition::DataControls &d = state().donnees();
    std::optional<grid::Grille> grille;
    for (const grid::Grille g :
         {grid::Grille::EngagementListe, grid::Grille::EngagementFiche, grid::Grille::EngagementEkiden})
        if (d.model(g) == m)
            grille = g;
    if (!grille || !d.leaveRow(*grille))
        return;
    const int row = d.currentRow(*grille);
    const QVariant key = m->key(row);
    if (key.isNull())
        return;
    // Only while the entry still holds the runner, team and bib this
    // workstation read: another runner put on it elsewhere meanwhile is never
    // taken off unseen. Refused, the entry is shown as it now stands.
    const schema::FieldValues effaces{{QStringLiteral("noathlete"), QVariant()},
                                      {QStringLiteral("noequipe"), QVariant()}};
    try {
        schema::writeRow(state().db(), tables().engagement, effaces, key.toLongLong(),
                         schema::asReadOf(effaces, m->recordOf(row, tables().engagement)));
    } catch (const Error &e) {
        if (schema::collisionOf(e))
            RefreshEngagement(key.toInt(), true);
        throw;
    }
    RefreshEngagement(key.toInt(), true);
}

} // namespace qp::events
