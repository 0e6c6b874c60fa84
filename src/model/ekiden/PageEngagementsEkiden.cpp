#include "model/ekiden/PageEngagementsEkiden.h"

#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "core/MessageTable.h"
#include "core/Runtime.h"
#include "grid/RowEdit.h"
#include "model/athletes/CellCheck.h"
#include "platform/Database.h"
#include "platform/Interaction.h"
#include "reference/ReferenceAdapter.h"

namespace qp::ekiden
{

PageEngagementsEkiden::PageEngagementsEkiden(Database &db, Interaction &ui, qint32 noEpreuveEk,
                                             rules::OptionsRelais options)
    : m_db(db), m_ui(ui), m_noEpreuve(noEpreuveEk), m_options(std::move(options))
{
}

grid::Declaration PageEngagementsEkiden::grilleEquipes() const
{
    grid::Declaration d;
    grid::setColumns<EngEkCol>(d);
    d.base = {QStringLiteral("tEngagementEkiden"), QStringLiteral("noengagement")};
    // In the order the team entries were made until the user sorts them.
    d.joined = {{QStringLiteral("tEquipe"), QStringLiteral("noequipe"), QStringLiteral("noequipe")}};
    d.defaultSort = {QStringLiteral("noengagement"), false};
    d.cellCheck = [this](grid::RowEdit &row, grid::CellEdit &cell) {
        // Another team name typed names a team without index unless one is
        // typed; the row's own, in other letters or with blanks around it,
        // is no change.
        if (cell.field == QLatin1String("nomequipe")) {
            if (athletes::nomEquipeSaisi(row, cell.column))
                row.setValue(QStringLiteral("indiceequipe"), QVariant());
            return grid::CellVerdict::accept();
        }
        if (cell.field == QLatin1String("commentaire"))
            return grid::CellVerdict::accept();
        // The team's own fields, its index included, on an entry that has its
        // team (refused, the typed value stays in its cell); an empty sex is a
        // team of both.
        if (row.record(QStringLiteral("noequipe")).isNull())
            return grid::CellVerdict::refuse();
        if (cell.field == QLatin1String("sexe") && nzText(cell.typed).isEmpty())
            return grid::CellVerdict::accept();
        return controleCentral ? controleCentral(row, cell) : grid::CellVerdict::accept();
    };
    return d;
}

SqlStatement PageEngagementsEkiden::requeteEquipes() const
{
    return {QStringLiteral("SELECT q.nomequipe, q.indiceequipe, q.categorie, q.sexe, q.noclub, q.typeparticipant, "
                           "e.commentaire, e.noequipe, e.noepreuvecompetition, e.noengagement "
                           "FROM tEngagementEkiden e LEFT JOIN tEquipe q ON q.noequipe = e.noequipe "
                           "WHERE e.noepreuvecompetition = ?"),
            {m_noEpreuve}};
}

qint32 PageEngagementsEkiden::AjouterEngagement()
{
    try {
        return static_cast<qint32>(m_db.insert(
            QStringLiteral("INSERT INTO tEngagementEkiden (NoEpreuveCompetition) VALUES (?)"), {m_noEpreuve}));
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
        return 0;
    }
}

grid::Declaration PageEngagementsEkiden::grilleRelais() const
{
    grid::Declaration d;
    grid::setColumns<RelaisCol>(d);
    d.base = {QStringLiteral("tCompositionRelais"), QStringLiteral("nocompositionrelais")};
    d.joined = {{QStringLiteral("tAthlete"), QStringLiteral("noathlete"), QStringLiteral("noathlete")}};
    d.defaultSort = {QStringLiteral("ordreathlete"), false};
    d.rowCheck = [this](grid::RowEdit &row) {
        return controleLigneRelais ? controleLigneRelais(row) : grid::RowVerdict::accept();
    };
    d.cellCheck = [this](grid::RowEdit &row, grid::CellEdit &cell) {
        // The runner's own fields, on a leg that has its runner (a name typed
        // on a leg without one is the fill-in's).
        const bool coureur = !row.record(QStringLiteral("noathlete")).isNull();
        if (cell.field == QLatin1String("nom") && !coureur)
            return grid::CellVerdict::accept();
        if (row.columnDef(cell.column).table == QLatin1String("tAthlete") && cell.field != QLatin1String("nolicence")) {
            if (!coureur)
                return grid::CellVerdict::refuse();
            return controleCentral ? controleCentral(row, cell) : grid::CellVerdict::accept();
        }
        // A licence typed: the runner is filled in from it once the edit has
        // closed.
        if (cell.field == QLatin1String("nolicence")) {
            if (reference::ControlerNoLicence(m_ui, nzText(cell.typed), true))
                return grid::CellVerdict::restore();
            return grid::CellVerdict::accept();
        }
        if (cell.field != QLatin1String("dossard") || cell.typed.isNull())
            return grid::CellVerdict::accept();
        // A bib is its digits alone (629): read as the runtime reads a
        // number, "1e3" became bib 1000 and "-5" a bib no runner wears. One
        // beyond a bib's range is refused as its conversion refuses it.
        const NombreCellule lu = lireEntierCellule(nzText(cell.typed));
        if (lu.tropGrand)
            throw rt::error(rt::kOverflow);
        if (lu.refusee())
            return grid::CellVerdict::restore(Finding{.message = 629, .field = QStringLiteral("dossard")});
        if (lu.vide())
            return grid::CellVerdict::accept();
        const qint64 dossard = lu.entier;
        if (m_options.plage && !m_options.plage->contient(dossard))
            return grid::CellVerdict::restore(Finding{.message = 656, .field = QStringLiteral("dossard")});
        const qint32 noEngagement =
            m_db.scalar(QStringLiteral("SELECT noengagement FROM tCompositionRelais WHERE nocompositionrelais = ?"),
                        {row.value(QStringLiteral("nocompositionrelais"))})
                .toInt();
        const bool libre = dossardLibre ? dossardLibre(cell.typed, noEngagement)
                                        : rules::IsDossardRelaisUnique(m_db, m_noEpreuve, 0, cell.typed, noEngagement);
        if (!libre)
            return grid::CellVerdict::restore(Finding{.message = 632, .field = QStringLiteral("dossard")});
        return grid::CellVerdict::accept();
    };
    return d;
}

SqlStatement PageEngagementsEkiden::requeteRelais(qint32 noEngagement) const
{
    return {QStringLiteral("SELECT c.dossard, a.nolicence, a.nom, a.prenom, a.anneenaissance, a.sexe, a.categorie, "
                           "a.nationalite, a.noligue, a.nodept, a.typelicence, a.pratiquant, c.ordreathlete, "
                           "c.nocompositionrelais, c.noengagement, c.noathlete FROM tCompositionRelais c "
                           "LEFT JOIN tAthlete a ON a.noathlete = c.noathlete WHERE c.noengagement = ?"),
            {noEngagement}};
}

std::optional<qint32> PageEngagementsEkiden::AjouterRelais(std::optional<qint32> noEngagement)
{
    try {
        if (!noEngagement)
            throw messageError(rules::message::kEquipeNonChoisie);
        return rules::AjouterRelais(m_db, m_noEpreuve, *noEngagement, m_options).noCompositionRelais;
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
        return std::nullopt;
    }
}

bool PageEngagementsEkiden::SupprimerRelais(qint32 noCompositionRelais, const schema::FieldValues &lu)
{
    try {
        rules::SupprimerRelais(m_db, noCompositionRelais, lu);
        return true;
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
        return false;
    }
}

QList<int> PageEngagementsEkiden::positions(qint32 noCompositionRelais) const
{
    return rules::PositionsOrdreAthlete(m_db, noCompositionRelais);
}

bool PageEngagementsEkiden::ChangeOrdreAthlete(qint32 noCompositionRelais, int ordre)
{
    try {
        return rules::ChangeOrdreAthleteRelais(m_db, noCompositionRelais, ordre);
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
        return false;
    }
}

} // namespace qp::ekiden
