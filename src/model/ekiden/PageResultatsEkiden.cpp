#include "model/ekiden/PageResultatsEkiden.h"

#include "core/ErrorHandler.h"
#include "core/Names.h"
#include "grid/RowEdit.h"
#include "model/teams/PageResultatsEquipe.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "records/SuppressionPodiums.h"
#include "rules/ClassementEkiden.h"

namespace qp::ekiden
{

PageResultatsEkiden::PageResultatsEkiden(Database &db, Interaction &ui, qint32 noEpreuveEk)
    : m_db(db), m_ui(ui), m_noEpreuve(noEpreuveEk)
{
}

// Runs an operation; a failure is shown once its write is over.
template <typename F> bool PageResultatsEkiden::rapporterEk(F &&operation)
{
    try {
        m_ui.setPointer(Pointer::Busy);
        operation();
        m_ui.setPointer(Pointer::Default);
        return true;
    } catch (const Error &e) {
        m_ui.setPointer(Pointer::Default);
        TraiteErreur(m_ui, e);
        return false;
    }
}

grid::Declaration PageResultatsEkiden::grille() const
{
    grid::Declaration d;
    grid::setColumns<ResEkCol>(d);
    d.base = {QStringLiteral("tEngagementEkiden"), QStringLiteral("noengagement")};
    d.defaultSort = {QStringLiteral("place"), false};
    d.cellCheck = [](grid::RowEdit &, const grid::CellEdit &cell) { return teams::VerifierPlaceEquipeTapee(cell); };
    // A place typed: the event's team podiums, which followed the places, go
    // with the write; a place emptied types none and leaves them.
    d.inWrite = [&db = m_db, noEpreuve = m_noEpreuve](grid::RowEdit &row, const QVariant &) {
        if (row.givenNewValue(row.column(QStringLiteral("place"))))
            records::SupprimerPodiumsCourse(db, records::GroupePodium::EquipesEkiden, noEpreuve);
    };
    return d;
}

SqlStatement PageResultatsEkiden::requeteGrille() const
{
    return rules::RequeteEquipesEkiden(m_db, {.noEpreuveEk = m_noEpreuve, .criteres = criteres});
}

QStringList PageResultatsEkiden::commentaires() const
{
    QStringList out;
    QSqlQuery q = m_db.query(QStringLiteral("SELECT DISTINCT Commentaire FROM tEngagementEkiden "
                                            "WHERE NoEpreuveCompetition = ? AND Commentaire <> '' "
                                            "ORDER BY Commentaire") +
                                 names::kCollate,
                             {m_noEpreuve});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

bool PageResultatsEkiden::CalculPlace()
{
    return rapporterEk([this] {
        // The places and the event's team podiums that followed the places
        // now replaced, together.
        Transaction transaction(m_db);
        rules::CalculerPlaceEkiden(m_db, m_noEpreuve, criteres);
        records::SupprimerPodiumsCourse(m_db, records::GroupePodium::EquipesEkiden, m_noEpreuve);
        transaction.commit();
    });
}

bool PageResultatsEkiden::Renumeroter(const QList<qint32> &noEngagements)
{
    return rapporterEk([&] {
        // Renumbered, the places leave the event's team podiums behind, as a
        // place typed or a ranking does: a podium would still give a team the
        // place it no longer holds.
        Transaction transaction(m_db);
        rules::RenumeroterPlacesEkiden(m_db, m_noEpreuve, noEngagements);
        records::SupprimerPodiumsCourse(m_db, records::GroupePodium::EquipesEkiden, m_noEpreuve);
        transaction.commit();
    });
}

bool PageResultatsEkiden::CalculQualif(const rules::TriQualif &triCriteres)
{
    return rapporterEk([&] { rules::GetQualifEquipeEkiden(m_db, m_noEpreuve, criteres, triCriteres); });
}

} // namespace qp::ekiden
