#include "model/results/cResDetDuree.h"

#include "core/HelpersPerfGrille.h"
#include "core/MessageTable.h"
#include "core/Performance.h"
#include "database/Catalogue.h"
#include "database/RowWriter.h"
#include "platform/Database.h"
#include "platform/Error.h"

namespace qp::results
{

namespace
{
// "Le dernier tour est déjà saisi pour ce dossard"
constexpr int kDernierTourSaisi = 1018;
} // namespace

cResDetDuree::cResDetDuree(Database &db, rules::ContexteCourse course, const grid::Sort &tri)
    : m_db(db), m_course(std::move(course))
{
    m_grille = std::make_unique<grid::GridModel>(db, declaration());
    m_grille->setSort(tri);
    connect(m_grille.get(), &grid::GridModel::rowWritten, this, [this](int) { ecrirePerfGlobale(); });
    Affiche(std::nullopt);
}

cResDetDuree::~cResDetDuree() = default;

grid::Declaration cResDetDuree::declaration()
{
    grid::Declaration d;
    grid::setColumns<ColTour>(d);
    // The pace in the competition's unit: km/h, or a time per kilometre.
    const bool kmh = uniteVitesse();
    d.column(ColTour::allurevitesse).visible = kmh;
    d.column(ColTour::alluretemps).visible = !kmh;
    d.base = {QStringLiteral("tResultatDetailIndCrDuree"), QStringLiteral("noresultatdetail")};
    d.defaultSort = {QStringLiteral("notour"), false};
    d.tieBreak = {QStringLiteral("noresultatdetail")};
    // Sorted on the time, the laps go by kind first: the final partial lap,
    // whose number is a distance, never sits among the timed laps.
    d.leadFor = [](const grid::Sort &tri) {
        return tri.field == QLatin1String("performancen")
                   ? QList<grid::Sort>{{QStringLiteral("typetour"), tri.descending}}
                   : QList<grid::Sort>{};
    };
    d.cellCheck = [this](grid::RowEdit &row, grid::CellEdit &cell) { return verifierCellule(row, cell); };
    d.rowCheck = [this](grid::RowEdit &row) { return verifierLigne(row); };
    return d;
}

bool cResDetDuree::uniteVitesse() const
{
    return m_course.competition.uniteAllure.trimmed().toInt() == 0;
}

bool cResDetDuree::actif() const
{
    return !(m_course.reseau() && m_course.plage.defined) || m_course.plage.active;
}

grid::CellVerdict cResDetDuree::verifierCellule(grid::RowEdit &row, grid::CellEdit &cell)
{
    if (cell.field != QLatin1String("performance"))
        return grid::CellVerdict::accept();
    const QString typed = cell.typed.toString().trimmed();
    // The final lap's passage is the distance covered in it.
    const bool distance = row.value(ColTour::typetour).toInt() == 2;
    const QString masque = distance ? kMasqueDistance : m_course.competition.formatPerf;
    // An emptied cell, and a passage of zero ("0", "000000", "99999999"),
    // which is none, leave the lap without passage.
    if (typed.isEmpty() || tempsSansValeur(typed, masque)) {
        row.setValue(QStringLiteral("performance"), QVariant());
        row.setValue(QStringLiteral("performancen"), QVariant());
        return grid::CellVerdict::accept();
    }
    // A status text stays as typed. The final lap's distance gets the empty
    // distance (0); another lap's passage the empty time, never the race's
    // empty 0, which the paces and the result's distance would read as a
    // passage at 0 (a negative lap, a wrong pace).
    if (GetCodeStatutPerf(typed)) {
        const QString ordre = distance ? QStringLiteral("D") : QStringLiteral("C");
        const PerfGrille statut = AffecterPerfGrille(typed, masque, ordre);
        row.setValue(QStringLiteral("performance"), statut.texte);
        row.setValue(QStringLiteral("performancen"), statut.numerique);
        return grid::CellVerdict::accept();
    }
    try {
        // A text that is no performance is refused in its cell: stored as
        // empty, it would erase the lap's time.
        const PerformanceFormatee f = FormaterPerformanceSaisie(masque, typed);
        row.setValue(QStringLiteral("performance"), f.texte);
        row.setValue(QStringLiteral("performancen"), distance ? f.brut.toLongLong() : NormaliserTemps(f.brut));
    } catch (const Error &) {
        return grid::CellVerdict::refuse(Finding{1013, QStringLiteral("performance")});
    }
    return grid::CellVerdict::accept();
}

grid::RowVerdict cResDetDuree::verifierLigne(grid::RowEdit &row)
{
    // The pace of the lap before it is written; the speed check compares it
    // with the row above, and leaves a comment of the user's own alone.
    const rules::TourLu tour{row.value(ColTour::typetour).toInt(), row.value(ColTour::notour).toInt(),
                             row.value(ColTour::performancen)};
    const qint64 noResultat = row.value(ColTour::noresultat).toLongLong();
    const QVariant perfPrec = tour.typeTour == 1 ? rules::GetPerfTour(m_db, noResultat, tour.noTour - 1) : QVariant();
    const rules::AllureTour a =
        rules::CalculAllureTour(tour, perfPrec, rules::distancesDe(m_course), m_course.competition.formatPerf);
    row.setValue(ColTour::allurevitesse, a.allureVitesse);
    row.setValue(ColTour::alluretemps, a.allureTemps);
    row.setValue(ColTour::alluretempsn, a.allureTempsN);
    grid::RowVerdict verdict = grid::RowVerdict::accept();
    // Written without a pace; the user hears why.
    if (a.negatif)
        verdict.warning = Finding{rules::kFormatPerfNonValide, QStringLiteral("performance")};
    const int avant = row.row() - 1;
    if (!row.isNew() && avant >= 0 && a.vitesse()) {
        const rules::AllureTour precedent{m_grille->value(avant, ColTour::allurevitesse), {}, 0};
        if (precedent.vitesse())
            if (const auto c = rules::VerifierVitesseTour(row.value(ColTour::commentaire), tour.typeTour, *a.vitesse(),
                                                          *precedent.vitesse(), false))
                row.setValue(ColTour::commentaire, c->isEmpty() ? QVariant() : QVariant(*c));
    }
    return verdict;
}

void cResDetDuree::ecrirePerfGlobale()
{
    if (!m_noResultat)
        return;
    rules::UpdatePerfGlobale(m_db, m_course, *m_noResultat);
    emit perfGlobaleEcrite(*m_noResultat);
}

std::optional<int> cResDetDuree::Affiche(std::optional<qint64> noResultat, const QVariant &dossard,
                                         const schema::FieldValues &resultatLu)
{
    m_noResultat = noResultat;
    m_resultatLu = {};
    for (const auto &[champ, valeur] : resultatLu)
        if (schema::isLinkField(champ))
            m_resultatLu.values.append({champ, valeur});
    m_caption = QStringLiteral("Resultat détail du dossard : ") +
                (noResultat && !dossard.isNull() ? dossard.toString() : QString()) +
                QStringLiteral("      (lg du tour : ") + QString::number(m_course.course.distanceTour) +
                QStringLiteral("m)");
    return Refresh(0);
}

std::optional<int> cResDetDuree::Refresh(qint64 selection)
{
    m_grille->setQuery(
        {rules::sqlToursResultat(), rules::parametresTours(rules::distancesDe(m_course), m_noResultat.value_or(0))});
    const int row = m_grille->reload(selection != 0 ? QVariant(selection) : QVariant());
    if (row >= 0)
        return row;
    if (m_grille->rowCount() > 0)
        return 0;
    return std::nullopt;
}

bool cResDetDuree::quitterLigne()
{
    return m_grille->commitRow().left();
}

void cResDetDuree::trierParTour()
{
    const grid::Sort tour = triInitial();
    if (m_grille->sort() == tour)
        return;
    m_grille->setSort(tour);
    m_grille->reload();
}

std::optional<int> cResDetDuree::Add(bool fin)
{
    // Without a current result a lap would belong to no result: an orphan
    // row that no result shows and no pace counts. Nothing is added.
    if (!m_noResultat || !quitterLigne())
        return std::nullopt;
    trierParTour();
    // Numbered from the laps as stored, not as the grid read them: another
    // workstation's laps typed meanwhile are counted, and its final lap ends
    // the result's laps.
    qint64 cle = 0;
    try {
        Transaction t(m_db);
        resultatTelQueLu();
        const QVariant dernier = m_db.scalar(
            QStringLiteral("SELECT max(notour) FROM tResultatDetailIndCrDuree WHERE noresultat = ?"), {*m_noResultat});
        const qint32 noTour = dernier.isNull() ? 0 : dernier.toInt() + 1;
        const qint32 type = fin ? 2 : (dernier.isNull() ? 0 : 1);
        m_db.exec(
            QStringLiteral("INSERT INTO tResultatDetailIndCrDuree (noresultat, notour, typetour) VALUES (?, ?, ?)"),
            {*m_noResultat, noTour, type});
        cle = m_db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        t.commit();
    } catch (const Error &e) {
        apresRefus(e);
        throw;
    }
    return Refresh(cle);
}

void cResDetDuree::resultatTelQueLu()
{
    schema::checkRow(m_db, QStringLiteral("tResultat"), *m_noResultat, m_resultatLu);
    if (rules::IsDernierTourSaisi(m_db, m_noResultat))
        throw messageError(kDernierTourSaisi);
}

void cResDetDuree::apresRefus(const Error &e, qint64 selection)
{
    // The result gone, its laps are no one's: the frame shows none and
    // adds none.
    if (const std::optional<schema::RowCollision> c = schema::collisionOf(e);
        c && c->deleted() &&
        !m_db.scalar(QStringLiteral("SELECT 1 FROM tResultat WHERE noresultat = ?"), {*m_noResultat}).isValid())
        m_noResultat.reset();
    Refresh(selection);
}

std::optional<int> cResDetDuree::AddLastTour()
{
    // As Add: no lap without its result.
    if (!m_noResultat || !quitterLigne())
        return std::nullopt;
    trierParTour();
    const int n = m_grille->rowCount();
    if (n > 0 && m_grille->value(n - 1, ColTour::performance).toString().isEmpty()) {
        const qint64 cle = m_grille->key(n - 1).toLongLong();
        // Only while the lap still holds what the grid read of it (no time,
        // its type, its result): a time another workstation typed there
        // meanwhile is never made the last lap unseen.
        const QString table = QStringLiteral("tResultatDetailIndCrDuree");
        const schema::FieldValues lu = m_grille->recordOf(n - 1, table);
        schema::RowAsRead tel;
        for (const char *champ : {"noresultat", "typetour", "performance", "performancen"})
            if (schema::table(table).hasField(QLatin1String(champ)))
                tel.values.append({QLatin1String(champ), schema::valueOf(lu, QLatin1String(champ))});
        try {
            Transaction t(m_db);
            resultatTelQueLu();
            schema::writeRow(m_db, table, {{QStringLiteral("typetour"), 2}}, cle, tel);
            t.commit();
        } catch (const Error &e) {
            apresRefus(e, cle);
            throw;
        }
        return Refresh(cle);
    }
    return Add(true);
}

std::optional<int> cResDetDuree::Delete(int row)
{
    if (row < 0 || row >= m_grille->rowCount())
        return std::nullopt;
    m_grille->revertRow();
    if (row >= m_grille->rowCount())
        return std::nullopt;
    // The lap and the result's distance and last passage go together.
    try {
        Transaction t(m_db);
        m_grille->deleteRows({row});
        if (m_noResultat)
            UpdatePerfGlobale(m_db, m_course, *m_noResultat);
        t.commit();
    } catch (const Error &) {
        // The grid shows the laps as they stayed.
        Refresh(0);
        throw;
    }
    if (m_noResultat)
        emit perfGlobaleEcrite(*m_noResultat);
    if (m_grille->rowCount() == 0)
        return std::nullopt;
    return qMax(0, row - 1);
}

std::optional<int> cResDetDuree::DecaleTour(int row, bool versLaFin)
{
    if (!m_noResultat || row < 0 || row >= m_grille->rowCount() || !quitterLigne())
        return std::nullopt;
    // The lap the user chose, taken before the grid goes back to the lap
    // order: its row then holds another lap.
    const qint64 cle = m_grille->key(row).toLongLong();
    // The laps as the grid shows them, taken before it goes back to the lap
    // order (which reads them again): the shift moves them only as shown.
    rules::ToursLus lus;
    for (int r = 0; r < m_grille->rowCount(); ++r)
        if (const QVariant k = m_grille->key(r); !k.isNull())
            lus.insert(k.toLongLong(), m_grille->recordOf(r, QStringLiteral("tResultatDetailIndCrDuree")));
    trierParTour();
    qint64 insere = 0;
    try {
        insere = rules::DecalerTours(m_db, m_course, *m_noResultat, cle, versLaFin, lus);
    } catch (const Error &) {
        // Nothing written: the laps shown as they now stand.
        Refresh(cle);
        throw;
    }
    // The result's row shows the distance its laps now give.
    emit perfGlobaleEcrite(*m_noResultat);
    return Refresh(insere);
}

cResDetDuree::MajAllure cResDetDuree::UpdateAllure(bool resEnCours)
{
    if (!quitterLigne())
        return {};
    MajAllure maj;
    // The laps shown stay the current result's: a run over the whole race
    // does not leave them on the last result it went through, where the
    // caption would name one bib over another's laps and new laps would go
    // to the wrong result.
    maj.negatifs = rules::UpdateAllure(m_db, m_course, resEnCours ? m_noResultat : std::nullopt);
    if (m_noResultat)
        emit perfGlobaleEcrite(*m_noResultat);
    else
        emit perfGlobaleEcrite(0);
    maj.row = Refresh(0);
    return maj;
}

bool cResDetDuree::boutonActif(BoutonTour b, int currentRow) const
{
    switch (b) {
    case BoutonTour::NouveauTour:
    case BoutonTour::DernierTour:
        return !rules::IsDernierTourSaisi(m_db, m_noResultat);
    case BoutonTour::Supprimer: {
        const int n = m_grille->rowCount();
        return n > 0 && currentRow == n - 1;
    }
    case BoutonTour::Imprimer:
    case BoutonTour::MajAllure:
        return true;
    }
    return true;
}

} // namespace qp::results
