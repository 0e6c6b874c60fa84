#include "model/races/GestionPodium.h"

#include "core/CelluleFichier.h"
#include "core/Runtime.h"
#include "core/StatusMessage.h"
#include "database/RowWriter.h"
#include "grid/RowEdit.h"
#include "platform/Database.h"
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "records/RecordLabels.h"
#include "reference/ListFillers.h"

#include <QScopeGuard>
#include <QSqlQuery>

namespace qp::races
{

using records::TypePodium;

GestionPodium::GestionPodium(Database &db) : m_db(db), m_grille(std::make_unique<grid::GridModel>(db, declaration())) {}

GestionPodium::~GestionPodium() = default;

grid::Declaration GestionPodium::declaration()
{
    grid::Declaration d;
    grid::setColumns<PodiumCol>(d);
    d.base = {QStringLiteral("tPodium"), QStringLiteral("nopodium")};
    d.defaultSort = {QStringLiteral("placen"), false};
    d.tieBreak = {QStringLiteral("placen"), QStringLiteral("noresultat"), QStringLiteral("nopodium")};
    d.cellCheck = [](grid::RowEdit &row, grid::CellEdit &cell) {
        const QVariant v = row.value(cell.column);
        switch (static_cast<PodiumCol>(cell.column)) {
        case PodiumCol::niveaupodium:
        case PodiumCol::categoriepodium:
        case PodiumCol::sexepodium:
            if (!v.isNull())
                row.setValue(cell.column, v.toString().toUpper());
            break;
        case PodiumCol::placepodium: {
            // A place typed is its digits alone; 0 empties it. A text that
            // is no number ("3x", "1e3", "-1", "12,7") is refused with the
            // stored place kept: read by the number it begins with, it put
            // on the podium a place nobody typed, and emptied, it lost the
            // place stored before the slip.
            if (v.isNull() || v.toString().trimmed().isEmpty()) {
                row.setValue(cell.column, QVariant());
                break;
            }
            const NombreCellule lu = lireEntierCellule(v.toString());
            if (!lu.lue())
                return grid::CellVerdict::restore(
                    Finding{.message = schema::kMessageValeurIncorrecte, .field = QStringLiteral("placepodium")});
            row.setValue(cell.column, lu.entier != 0 ? QVariant(static_cast<qint32>(lu.entier)) : QVariant());
            break;
        }
        default:
            break;
        }
        // The first value of a row without podium creates it, not validated.
        // An empty one (Delete, a cell emptied, a place of 0 or a letter)
        // has nothing to clear there and creates nothing: made of it, a
        // podium nobody typed was counted, detected over and exported.
        if (row.value(PodiumCol::nopodium).isNull() && row.value(PodiumCol::statutvalid).isNull()) {
            const QVariant ecrite = row.value(cell.column);
            if (ecrite.isNull() || (ecrite.typeId() == QMetaType::QString && ecrite.toString().isEmpty()))
                return grid::CellVerdict::restore();
            row.setValue(PodiumCol::statutvalid, Database::toStored(false));
        }
        return grid::CellVerdict::accept();
    };
    return d;
}

void GestionPodium::InitForm(const Ouverture &o)
{
    m_ouverture = o;
    m_grille->setColumn(static_cast<int>(PodiumCol::sexepodium), [&] {
        grid::Column c = m_grille->columnDef(static_cast<int>(PodiumCol::sexepodium));
        c.visible = o.type == TypePodium::Equipe;
        return c;
    }());
    // Team rows have neither category nor sex of their own: no sort on them.
    for (PodiumCol col : {PodiumCol::categorie, PodiumCol::sexe}) {
        grid::Column c = m_grille->columnDef(static_cast<int>(col));
        c.sortable = o.type != TypePodium::Equipe;
        m_grille->setColumn(static_cast<int>(col), c);
    }
    // Back to the place, in the direction of the last header click.
    m_grille->setSort({QStringLiteral("placen"), m_grille->sort().descending});
    m_groupes = records::GetGroupesPodium(m_db, o.type, o.noCompetition, o.noCourse, true);
    m_courant = m_groupes.isEmpty() ? -1 : 0;
    RafraichirPodiums();
}

QString GestionPodium::cleGroupe() const
{
    return m_courant >= 0 ? m_groupes.at(m_courant).cle : QStringLiteral("0");
}

QString GestionPodium::compteurGroupes() const
{
    return QStringLiteral("%1/%2").arg(m_courant + 1).arg(m_groupes.size());
}

QString GestionPodium::titreGroupe() const
{
    return m_courant >= 0 ? m_groupes.at(m_courant).nom : QString();
}

bool GestionPodium::sautsVisibles() const
{
    return m_ouverture.type != TypePodium::Ekiden && m_ouverture.noCourse == 0;
}

bool GestionPodium::aPodium(int ligne) const
{
    return !m_grille->value(ligne, PodiumCol::nopodium).isNull();
}

QString GestionPodium::compteurPodiums() const
{
    qint64 n = 0;
    qint64 i = 0;
    for (int r = 0; r < m_grille->rowCount(); ++r) {
        const QVariant v = m_grille->recordValue(r, static_cast<int>(PodiumCol::statutvalid));
        if (v.isNull())
            continue;
        ++n;
        // Counted as the check before the export counts it: a validated
        // podium whose place was emptied is not exported, and was said
        // validated here while the check said it was not.
        if (records::compteValide(
                v, records::placeDonnee(m_grille->recordValue(r, static_cast<int>(PodiumCol::placepodium)))))
            ++i;
    }
    return records::TexteNbPodium(n, i);
}

void GestionPodium::naviguer(int bouton)
{
    if (m_courant < 0)
        return;
    const int dernier = static_cast<int>(m_groupes.size()) - 1;
    switch (bouton) {
    case 1:
        m_courant = std::max(0, m_courant - 1);
        break;
    case 2:
        m_courant = std::min(dernier, m_courant + 1);
        break;
    case 0:
    case 3: {
        // To the last group of the previous event, or the first of the next.
        const bool avant = bouton == 3;
        const qint32 epreuve = m_groupes.at(m_courant).noEpreuve;
        while (m_groupes.at(m_courant).noEpreuve == epreuve) {
            if (avant ? m_courant == dernier : m_courant == 0)
                break;
            m_courant += avant ? 1 : -1;
        }
        break;
    }
    default:
        return;
    }
    RafraichirPodiums();
}

int GestionPodium::RafraichirPodiums(const QVariant &noPodium)
{
    if (m_courant < 0) {
        m_grille->clear();
        return -1;
    }
    const SqlStatement s = records::GetReqPodiumsGroupe(m_db, m_ouverture.type, cleGroupe());
    m_grille->setQuery({s.sql, s.params});
    return m_grille->reload(noPodium);
}

void GestionPodium::DetecterPodiums(Interaction &ui)
{
    if (m_courant < 0)
        return;
    {
        AfficheMessageStatut(ui, QStringLiteral("Détection des podiums en cours."), true);
        ui.setPointer(Pointer::Busy);
        const auto pret = qScopeGuard([&ui] { AfficheMessageStatut(ui, QString(), false); });
        records::DetecterPodiums(m_db, m_ouverture.type, cleGroupe());
    }
    RafraichirPodiums();
}

void GestionPodium::EffacerPodiums()
{
    if (m_courant < 0)
        return;
    records::SupprimerPodiumsGroupe(m_db, m_ouverture.type, cleGroupe());
    RafraichirPodiums();
}

int GestionPodium::ValiderPodiums(int ligneCourante)
{
    if (m_courant < 0 || m_grille->rowCount() == 0)
        return ligneCourante;
    const QVariant courant =
        ligneCourante >= 0 && ligneCourante < m_grille->rowCount() ? m_grille->key(ligneCourante) : QVariant();
    // The podiums the grid shows, each only while it holds what was read:
    // one another workstation made, changed or deleted since is not
    // validated unseen. A collision validates none (one transaction); the
    // group is then shown as it stands.
    try {
        Transaction t(m_db);
        for (int r = 0; r < m_grille->rowCount(); ++r)
            if (aPodium(r))
                schema::writeRow(m_db, QStringLiteral("tPodium"),
                                 schema::FieldValues{{QStringLiteral("statutvalid"), true}},
                                 m_grille->value(r, PodiumCol::nopodium).toLongLong(),
                                 schema::RowAsRead{m_grille->recordOf(r, QStringLiteral("tPodium"))});
        t.commit();
    } catch (const Error &e) {
        if (schema::collisionOf(e))
            RafraichirPodiums(courant);
        throw;
    }
    // Read again: a podium made elsewhere meanwhile shows, not validated.
    const int ligne = RafraichirPodiums(courant);
    return ligne >= 0 || !courant.isNull() ? ligne : ligneCourante;
}

void GestionPodium::ecrire(int ligne, PodiumCol colonne, const QVariant &valeur)
{
    m_grille->setValue(ligne, static_cast<int>(colonne), valeur);
}

void GestionPodium::enregistrer()
{
    const grid::RowCommit commit = m_grille->commitRow();
    if (commit.status == grid::RowCommit::Status::Failed) {
        m_grille->revertRow();
        throw *commit.error;
    }
}

void GestionPodium::placer(int ligne, int place)
{
    if (ligne < 0 || ligne >= m_grille->rowCount())
        return;
    const records::GroupePodiums &g = m_groupes.at(m_courant);
    const QString niveau = records::GetCodeNiveauPodium(g.niveauCompet);
    QString categorie;
    QString sexe;
    if (m_ouverture.type == TypePodium::Equipe) {
        categorie = g.categorie;
        sexe = g.sexe;
        ecrire(ligne, PodiumCol::sexepodium, sexe);
    } else {
        categorie = m_grille->value(ligne, PodiumCol::categorie).toString();
        sexe = m_grille->value(ligne, PodiumCol::sexe).toString();
    }
    if (!aPodium(ligne))
        ecrire(ligne, PodiumCol::statutvalid, Database::toStored(false));
    ecrire(ligne, PodiumCol::placepodium, place);
    ecrire(ligne, PodiumCol::niveaupodium, niveau);
    ecrire(ligne, PodiumCol::categoriepodium, categorie);
    ecrire(ligne, PodiumCol::libpodium, records::GetLibellePodium(categorie, sexe, niveau, place));
    enregistrer();
}

void GestionPodium::effacerPodium(int ligne)
{
    if (ligne < 0 || !aPodium(ligne))
        return;
    // Only while the podium holds what the grid read of it: one another
    // workstation changed since is not deleted unseen (shown as it stands,
    // and told); one it deleted is gone as asked.
    const qint64 no = m_grille->value(ligne, PodiumCol::nopodium).toLongLong();
    try {
        schema::deleteRow(m_db, QStringLiteral("tPodium"), no, {m_grille->recordOf(ligne, QStringLiteral("tPodium"))});
    } catch (const Error &e) {
        const std::optional<schema::RowCollision> c = schema::collisionOf(e);
        if (!c)
            throw;
        if (!c->deleted()) {
            RafraichirPodiums(no);
            throw schema::notDeleted(1, QStringLiteral("tPodium"));
        }
    }
    RafraichirPodiums();
}

int GestionPodium::dupliquerPodium(int ligne)
{
    if (ligne < 0 || !aPodium(ligne))
        return -1;
    // A copy of the podium as the grid shows it: one another workstation
    // changed or deleted since is not copied unseen (shown as it stands,
    // and told).
    const qint64 no = m_grille->value(ligne, PodiumCol::nopodium).toLongLong();
    std::optional<qint64> copie;
    try {
        Transaction t(m_db);
        schema::checkRow(m_db, QStringLiteral("tPodium"), no, {m_grille->recordOf(ligne, QStringLiteral("tPodium"))});
        copie = records::DupliquerPodium(m_db, no);
        if (!copie)
            throw schema::rowDeleted(QStringLiteral("tPodium"));
        t.commit();
    } catch (const Error &e) {
        if (schema::collisionOf(e))
            RafraichirPodiums(no);
        throw;
    }
    return RafraichirPodiums(*copie);
}

void GestionPodium::validerPodium(int ligne)
{
    if (ligne < 0 || ligne >= m_grille->rowCount())
        return;
    ecrire(ligne, PodiumCol::statutvalid, Database::toStored(true));
    enregistrer();
}

void GestionPodium::MajLibellePodium(int ligne)
{
    if (ligne < 0 || ligne >= m_grille->rowCount())
        return;
    enregistrer();
    if (!aPodium(ligne))
        return;
    const QString sexe = m_ouverture.type == TypePodium::Equipe
                             ? m_grille->value(ligne, PodiumCol::sexepodium).toString()
                             : m_grille->value(ligne, PodiumCol::sexe).toString();
    ecrire(ligne, PodiumCol::libpodium,
           records::GetLibellePodium(m_grille->value(ligne, PodiumCol::categoriepodium).toString(), sexe,
                                     m_grille->value(ligne, PodiumCol::niveaupodium).toString(),
                                     m_grille->value(ligne, PodiumCol::placepodium).toInt()));
    enregistrer();
}

std::optional<int> GestionPodium::trier(int colonne, bool descendant, int ligneCourante)
{
    const QVariant cle = ligneCourante >= 0 ? m_grille->key(ligneCourante) : QVariant();
    return m_grille->sortByColumn(colonne, descendant, cle);
}

reference::PickList GestionPodium::aideSaisie(grid::HelpKind kind) const
{
    reference::PickList liste;
    switch (kind) {
    case grid::HelpKind::PodiumLevels:
        for (const QString &k : records::GetDicoNiveauPodium(true).keys())
            liste.add({.key = k, .text = k});
        break;
    case grid::HelpKind::PodiumPlaces: {
        const QStringList titres = records::GetDicoTitrePodium(true).keys();
        for (qsizetype i = 0; i < 3 && i < titres.size(); ++i)
            liste.add({.key = titres.at(i), .text = titres.at(i)});
        break;
    }
    case grid::HelpKind::Categories: {
        reference::OptionsListeCategorie options;
        QSqlQuery q = m_db.query(QStringLiteral("SELECT categorievx, categoriemx FROM tCompetition WHERE "
                                                "nocompetition = ?"),
                                 {m_ouverture.noCompetition});
        if (q.next()) {
            options.vx = Database::fromStored(q.value(0));
            options.mx = Database::fromStored(q.value(1));
        }
        liste = reference::RemplirListeCategorie(m_db, reference::PickListKind::Combo, options);
        break;
    }
    default:
        break;
    }
    return liste;
}

QString GestionPodium::choix(grid::HelpKind kind, const QString &item)
{
    if (kind == grid::HelpKind::Categories)
        return item;
    const qsizetype tiret = item.indexOf(QStringLiteral(" -"));
    return tiret < 0 ? item : item.left(tiret);
}

} // namespace qp::races
