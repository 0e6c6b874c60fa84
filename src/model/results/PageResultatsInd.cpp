#include "model/results/PageResultatsInd.h"

#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "core/HelpersPerfGrille.h"
#include "core/MessageTable.h"
#include "core/Performance.h"
#include "core/Runtime.h"
#include "core/StatusMessage.h"
#include "database/RowWriter.h"
#include "model/athletes/CellCheck.h"
#include "model/athletes/Contextes.h"
#include "model/events/cEpreuve.h"
#include "platform/Database.h"
#include "records/SuppressionPodiums.h"
#include "reference/ReferenceAdapter.h"
#include "rules/DetectionRecords.h"
#include "rules/EditionResultats.h"
#include "rules/GestionReseau.h"
#include "rules/LignesClassees.h"
#include "rules/NiveauxTemps.h"
#include "rules/Numerotation.h"
#include "rules/PlagesCourse.h"
#include "rules/PlagesExclusion.h"
#include "rules/RelaisEkiden.h"
#include "rules/RequeteResultats.h"
#include "rules/TempsEkiden.h"

#include <QScopedValueRollback>

#include <utility>

namespace qp::results
{

namespace
{
// A row of the grid, none for the grid's "no row" (-1).
std::optional<int> ligne(int row)
{
    if (row < 0)
        return std::nullopt;
    return row;
}

// A time typed into a text field, written with its number in the
// competition's mask. A status stays as typed, with the empty performance of
// the race's order and its code as the row's place; an empty text empties
// the field and gives the number the empty performance, and so does a time
// of zero, which is no time.
grid::CellVerdict ecrireTempsSaisi(grid::RowEdit &row, const QString &formatPerf, const QVariant &saisi,
                                   const QString &texte, const QString &nombre, qint32 vide)
{
    const QString typed = nzText(saisi).trimmed();
    if (typed.isEmpty() || tempsSansValeur(typed, formatPerf)) {
        row.setValue(texte, QVariant());
        row.setValue(nombre, vide);
        return grid::CellVerdict::accept();
    }
    if (const auto statut = GetCodeStatutPerf(typed)) {
        row.setValue(texte, typed.toUpper());
        row.setValue(nombre, vide);
        row.setValue(QStringLiteral("place"), *statut);
        return grid::CellVerdict::accept();
    }
    try {
        const PerformanceFormatee f = FormaterPerformanceSaisie(formatPerf, typed);
        row.setValue(texte, f.texte);
        row.setValue(nombre, NormaliserTemps(f.brut));
    } catch (const Error &) {
        return grid::CellVerdict::refuse(Finding{1013, texte});
    }
    return grid::CellVerdict::accept();
}
// A typed time that gives no number to check the order on: an empty text,
// a time of zero or a status.
bool sansTemps(const QVariant &saisi, const QString &formatPerf)
{
    const QString typed = nzText(saisi).trimmed();
    return typed.isEmpty() || GetCodeStatutPerf(typed).has_value() || tempsSansValeur(typed, formatPerf);
}

// The athlete's own columns of a result row, typed once the row has its
// athlete (a name typed on a row without athlete starts the fill-in).
bool champAthleteResultat(const QString &champ)
{
    static const QStringList champs = {QStringLiteral("prenom"),      QStringLiteral("anneenaissance"),
                                       QStringLiteral("sexe"),        QStringLiteral("categorie"),
                                       QStringLiteral("nationalite"), QStringLiteral("nodept"),
                                       QStringLiteral("noligue")};
    return champs.contains(champ);
}

// `texte`, and `ligne` on a line under it when there is one.
QString sousLigneDossard(const QString &texte, const QString &ligne)
{
    if (ligne.isEmpty())
        return texte;
    return texte.isEmpty() ? ligne : texte + kCrLf + ligne;
}

// A key the grid read on a row, bound as the base holds it (the grid may
// hold it as another type), to write only while the row still holds it.
QVariant cleLue(const QVariant &lue)
{
    return lue.isNull() ? QVariant() : QVariant(lue.toLongLong());
}

} // namespace

PageResultatsInd::PageResultatsInd(Database &db, Interaction &ui, qint32 noCourse, rules::PlagePoste plage,
                                   const grid::Sort &tri)
    : m_db(db), m_ui(ui), m_course(rules::chargerContexte(db, noCourse, plage))
{
    m_grille = std::make_unique<grid::GridModel>(db, declaration());
    SqlStatement requete = rules::sqlGrilleResultats(m_course);
    m_grille->setQuery({std::move(requete.sql), std::move(requete.params)});
    m_grille->setSort(tri);
    m_grille->reload();
    // The rows are read again whenever the sort differs from the one they
    // were read in: the grid shows them in the order its sort says, the one
    // Ctrl+R numbers them in.
    const grid::Sort affiche = triAffiche(tri);
    if (affiche != tri) {
        m_grille->setSort(affiche);
        if (m_grille->rowCount() > 0)
            m_grille->reload();
    }
    if (m_course.ekiden())
        connect(m_grille.get(), &grid::GridModel::rowWritten, this, &PageResultatsInd::suivreTempsSaisi);
}

PageResultatsInd::~PageResultatsInd() = default;

grid::Sort PageResultatsInd::triAffiche(const grid::Sort &tri) const
{
    // By place once the current row, the first in the sort the rows were
    // read in, has one, else in the order the rows were made; a sort
    // already on the chosen field stays as it is, its direction too. Read
    // by place ascending, a row without place would come first (the rows
    // read here put it last): the first row has one only when every row
    // has. Read by place descending, the rows without place come last
    // there too.
    const QString champPlace = m_course.plageEnVigueur() ? QStringLiteral("placeplage") : QStringLiteral("place");
    bool sansPlace = m_grille->rowCount() == 0 || m_grille->value(0, champPlace).isNull();
    for (int r = 0; tri.field == champPlace && !tri.descending && !sansPlace && r < m_grille->rowCount(); ++r)
        sansPlace = m_grille->value(r, champPlace).isNull();
    const QString champ = sansPlace ? QStringLiteral("noresultat") : champPlace;
    return tri.field == champ ? tri : grid::Sort{champ, false};
}

grid::Declaration PageResultatsInd::declaration()
{
    grid::Declaration d;
    grid::setColumns<ColRes>(d);
    // The workstations' result ranges, in network use only.
    d.column(ColRes::noplageresultat).visible = m_course.reseau();
    d.column(ColRes::placeplage).visible = m_course.reseau();
    if (m_course.ekiden()) {
        // A leg row has no entry of its own: no hors-concours, no entry type,
        // no qualification. The time typed is the cumulative one, or the leg
        // time when the competition types the times leg by leg.
        for (ColRes c : {ColRes::hc, ColRes::typeengagement, ColRes::qualif, ColRes::nodept, ColRes::noligue,
                         ColRes::niveaures, ColRes::tpsofficielformate, ColRes::tpsreelformate})
            d.column(c).visible = false;
        const bool parcours = m_course.competition.saisieTempsParcours;
        d.column(ColRes::performance).locked = parcours;
        d.column(ColRes::performanceind).locked = !parcours;
        d.column(ColRes::performanceind).writable = true;
        d.column(ColRes::performanceindn).writable = true;
    } else {
        // The leg time is a relay's.
        d.column(ColRes::performanceind).visible = false;
    }
    d.base = {QStringLiteral("tResultat"), QStringLiteral("noresultat")};
    d.defaultSort = {QStringLiteral("place"), false};
    const bool duree = m_course.duree();
    if (m_course.ekiden()) {
        // A leg's rows of one place come in their order of creation, the
        // other way round when the places are.
        d.tieBreakFor = [](const grid::Sort &tri) {
            const bool place = tri.field == QLatin1String("place") || tri.field == QLatin1String("placeplage");
            return QList<grid::Sort>{{QStringLiteral("noresultat"), place && tri.descending}};
        };
    } else {
        // Rows of one place: entry flag, then the performance, the greatest
        // distance first in a race run over a fixed duration. Sorted by
        // range, the rows of a range come by their place in it, this one in
        // the sort's direction.
        const QString plage = QStringLiteral("noplageresultat");
        d.leadFor = [plage](const grid::Sort &tri) {
            return tri.field == plage ? QList<grid::Sort>{{plage, false}} : QList<grid::Sort>{};
        };
        d.tieBreakFor = [plage, duree](const grid::Sort &tri) {
            QList<grid::Sort> egalites;
            if (tri.field == plage)
                egalites << grid::Sort{QStringLiteral("placeplage"), tri.descending};
            egalites << grid::Sort{QStringLiteral("hc"), false} << grid::Sort{QStringLiteral("performancen"), duree}
                     << grid::Sort{QStringLiteral("noresultat"), false};
            return egalites;
        };
    }
    d.fixedDuration = [duree] { return duree; };
    // The athlete's own fields typed on the row are the athlete's, the
    // challenge the team's.
    d.joined = {{QStringLiteral("tAthlete"), QStringLiteral("noathlete"), QStringLiteral("noathlete")},
                {QStringLiteral("tEquipe"), QStringLiteral("noequipe"), QStringLiteral("noequipe")}};
    d.cellCheck = [this](grid::RowEdit &row, grid::CellEdit &cell) { return verifierCellule(row, cell); };
    d.rowCheck = [this](grid::RowEdit &row) { return verifierLigne(row); };
    // A place typed by hand: the race's podiums followed the places it
    // replaces, and go with its write. A place emptied (Delete, blanks
    // alone) types none and leaves them: a validated podium was lost to a
    // key that gave nobody another place. A changed performance no longer is
    // the one a record was claimed for: the result's candidates, its mark
    // and the race's detection go with the write too.
    d.inWrite = [this](grid::RowEdit &row, const QVariant &key) {
        // A range lost since the values were typed: nothing is written.
        verifierPlage();
        if (!m_course.ekiden() && row.givenNewValue(row.column(QStringLiteral("place"))))
            records::SupprimerPodiumsCourse(m_db, records::GroupePodium::ResultatsCourse, m_course.noCourse());
        if (m_course.competition.noTypeCompetition != 2 && !row.isNew() &&
            (row.changed(row.column(QStringLiteral("performance"))) ||
             row.changed(row.column(QStringLiteral("performanceind"))) ||
             row.changed(row.column(QStringLiteral("tpsreelformate")))))
            rules::SupprimerRecordsCourse(m_db, {.noEpreuve = m_course.noCourse(), .noResultats = {key.toInt()}});
    };
    return d;
}

grid::CellVerdict PageResultatsInd::verifierCellule(grid::RowEdit &row, grid::CellEdit &cell)
{
    // A barcode read typed into any cell: a new row with the read bib.
    const QString lu = nzText(cell.typed);
    if (!m_lectureCodeBarre && lu.size() >= 2 && lu.startsWith(QLatin1Char('*')) && lu.endsWith(QLatin1Char('*'))) {
        QMetaObject::invokeMethod(
            this, [this, lu] { TraiterLectureCodeBarre(lu); }, Qt::QueuedConnection);
        return grid::CellVerdict::restore();
    }
    // Typed in a range this workstation no longer holds: refused, and the
    // row's other values typed meanwhile go with it; nothing of it is
    // written (a bib refused drops the keys typed after it, its time).
    if (m_course.plageEnVigueur()) {
        try {
            verifierPlage();
        } catch (const Error &e) {
            if (e.number() != customError(rules::message::kPlagePerdue))
                throw;
            emit plagePerdue();
            grid::CellVerdict refus = grid::CellVerdict::restore(Finding{rules::message::kPlagePerdue});
            refus.dropRow = true;
            return refus;
        }
    }
    // A place of 0 ranked the row ahead of the winner, and a status's code
    // made a finisher a DNF: refused and told, the place given back.
    if ((cell.field == QLatin1String("place") || cell.field == QLatin1String("placeplage")) &&
        placeSaisieRefusee(nzText(cell.typed)))
        return grid::CellVerdict::restore(Finding{schema::kMessageValeurIncorrecte, cell.field});
    if (cell.field == QLatin1String("dossard")) {
        // The bib selects the entry; it is never written into a row: the
        // cell keeps its bib. Its handling follows once the cell's edit has
        // closed, the cursor gone on to the time.
        if (m_lectureCodeBarre || nzText(cell.typed).isEmpty())
            return grid::CellVerdict::restore();
        emit dossardEnAttente();
        QMetaObject::invokeMethod(
            this, [this, r = row.row(), v = cell.typed] { emit dossardSaisi(r, v); }, Qt::QueuedConnection);
        row.setValue(cell.column, cell.before);
        return grid::CellVerdict::accept();
    }
    // A licence or a name typed on the row: the workspace fills the athlete
    // in from it once the edit has closed. A name over the row's athlete is
    // not the athlete's to change from here.
    if (cell.field == QLatin1String("nolicence")) {
        if (reference::ControlerNoLicence(m_ui, nzText(cell.typed), true))
            return grid::CellVerdict::restore();
        return grid::CellVerdict::accept();
    }
    if (cell.field == QLatin1String("nom") && row.record(QStringLiteral("noathlete")).isNull())
        return grid::CellVerdict::accept();
    if (cell.field == QLatin1String("nom") || champAthleteResultat(cell.field))
        return verifierAthlete(row, cell);
    if (cell.field == QLatin1String("nomequipe") || cell.field == QLatin1String("indiceequipe")) {
        // The team of the row's entry (of a leg's team entry), found or made
        // once the edit has closed; an index needs a team, a leg result the
        // runner's leg.
        if (cell.field == QLatin1String("indiceequipe") && row.record(QStringLiteral("noequipe")).isNull())
            return grid::CellVerdict::refuse();
        if (m_course.ekiden() && row.record(QStringLiteral("nocompositionrelais")).isNull())
            return grid::CellVerdict::refuse();
        return controleCentral(row, cell);
    }
    if (cell.field == QLatin1String("typeparticipant")) {
        // The challenge is the team's: a row without team has none to give.
        if (row.record(QStringLiteral("noequipe")).isNull())
            return grid::CellVerdict::refuse();
        return controleCentral(row, cell);
    }
    if (cell.field == QLatin1String("tpsreelformate")) {
        // The real time, formatted with the competition's mask; a status or
        // an empty text leaves the race without real time for the runner.
        grid::CellVerdict v =
            ecrireTempsSaisi(row, m_course.competition.formatPerf, cell.typed, QStringLiteral("tpsreelformate"),
                             QStringLiteral("tpsreel"), m_course.performanceVide());
        if (v.accepted() && !sansTemps(cell.typed, m_course.competition.formatPerf)) {
            v.warning = tempsSousPrecedent(row, QStringLiteral("tpsreel"));
            placerApresStatut(row);
        }
        return v;
    }
    if (m_course.ekiden() && cell.field == QLatin1String("performanceind"))
        return verifierTempsRelais(row, cell);
    if (cell.field == QLatin1String("performance")) {
        const QString typed = nzText(cell.typed).trimmed();
        // A time of zero is no time: the cell is emptied, never given a time
        // of 0 that would rank ahead of the winner (a distance of zero is the
        // empty distance).
        const bool aucunTemps =
            typed.isEmpty() || (!m_course.duree() && tempsSansValeur(typed, m_course.competition.formatPerf));
        if (m_course.ekiden()) {
            // Once the row is written, the team's next leg counts from it;
            // without a time (erased, a status) the leg has no leg time.
            m_tempsASuivre = row.record(QStringLiteral("noresultat"));
            row.setValue(QStringLiteral("performanceindn"), QVariant());
            row.setValue(QStringLiteral("performanceind"), QVariant());
        }
        if (aucunTemps) {
            row.setValue(QStringLiteral("performance"), QVariant());
            row.setValue(QStringLiteral("performancen"), m_course.performanceVide());
            return grid::CellVerdict::accept();
        }
        if (const auto statut = GetCodeStatutPerf(typed)) {
            // The status stays as typed, without performance; its code is the
            // row's place.
            row.setValue(QStringLiteral("performance"), typed.toUpper());
            row.setValue(QStringLiteral("performancen"), m_course.performanceVide());
            row.setValue(QStringLiteral("place"), *statut);
            return grid::CellVerdict::accept();
        }
        // A race run over a fixed duration ranks distances, typed in metres.
        const bool distance = m_course.duree();
        try {
            const PerformanceFormatee f =
                FormaterPerformanceSaisie(distance ? kMasqueDistance : m_course.competition.formatPerf, typed);
            row.setValue(QStringLiteral("performance"), f.texte);
            row.setValue(QStringLiteral("performancen"), distance ? f.brut.toLongLong() : NormaliserTemps(f.brut));
            // The official time follows the time typed (a distance is none).
            if (!distance) {
                row.setValue(QStringLiteral("tpsofficiel"), row.value(QStringLiteral("performancen")));
                row.setValue(QStringLiteral("tpsofficielformate"), f.texte);
            }
        } catch (const Error &) {
            return grid::CellVerdict::refuse(Finding{1013, QStringLiteral("performance")});
        }
        placerApresStatut(row);
        // The leg time is the team's, whatever the row above: it follows
        // even from a time below that row's; the team's previous leg, when
        // the time is below it, is the warning that matters.
        grid::CellVerdict v = m_course.ekiden() ? deduireTempsRelais(row) : grid::CellVerdict::accept();
        if (!v.warning)
            v.warning = tempsSousPrecedent(row, QStringLiteral("performancen"));
        return v;
    }
    return grid::CellVerdict::accept();
}

void PageResultatsInd::verifierPlage() const
{
    if (m_course.plageEnVigueur())
        rules::VerifierPlageTenue(m_db, m_course.plage.poste, m_course.noCourse(), m_course.plage.numero);
}

void PageResultatsInd::avertirHorsPlages(qint64 noResultat)
{
    // The places of a race typed in ranges are those its closed ranges are
    // numbered with: a row outside them keeps none, and would go unseen
    // from every print limited to the places.
    if (!m_course.reseau() || m_course.plage.defined)
        return;
    try {
        if (!rules::IsPlageDefined(m_db, m_course.noCourse(), true) ||
            !m_db.scalar(QStringLiteral("SELECT noplageresultat IS NULL AND place IS NULL FROM tResultat "
                                        "WHERE noresultat = ?"),
                         {noResultat})
                 .toBool())
            return;
    } catch (const Error &e) {
        signaler(e);
        return;
    }
    m_ui.message(MessageBox{.text = GetLibErreur(customError(rules::message::kHorsPlages)),
                            .buttons = Buttons::Ok,
                            .icon = Icon::Exclamation});
}

std::optional<Finding> PageResultatsInd::tempsSousPrecedent(grid::RowEdit &row, const QString &champ) const
{
    // A time below the row above it in the grid's order is told (a
    // distance of a race run over a fixed duration goes down the rows). A
    // row above without time (its number the empty 99999999) tells it too.
    const QVariant saisi = row.value(champ);
    if (m_course.duree() || saisi.isNull() || row.row() <= 0)
        return std::nullopt;
    const QVariant precedent = m_grille->value(row.row() - 1, champ);
    if (precedent.isNull() || saisi.toLongLong() >= precedent.toLongLong())
        return std::nullopt;
    return Finding{kMessageTempsSousPrecedent, champ};
}

grid::CellVerdict PageResultatsInd::controleCentral(grid::RowEdit &row, grid::CellEdit &cell)
{
    // The central check of the athlete and team fields, with the columns it
    // derives, on a leg's results as on a race's; outside the workspace
    // there is no competition to check with.
    if (!m_competition)
        return grid::CellVerdict::accept();
    return athletes::ControleSaisieCellule(athletes::contexteCellule(*m_competition, std::nullopt), row, cell,
                                           {.afterSexe = athletes::CategorySource::Competition});
}

grid::CellVerdict PageResultatsInd::verifierAthlete(grid::RowEdit &row, grid::CellEdit &cell)
{
    // The athlete's own fields need the row's athlete.
    if (row.record(QStringLiteral("noathlete")).isNull())
        return grid::CellVerdict::refuse();
    grid::CellVerdict v = controleCentral(row, cell);
    if (!v.accepted())
        return v;
    // A birth year, category or sex that takes the runner out of the race's
    // categories is asked about; refused, the row gets back its stored values.
    if ((cell.field == QLatin1String("anneenaissance") || cell.field == QLatin1String("categorie") ||
         cell.field == QLatin1String("sexe")) &&
        TestCategorieAutorisee(row.value(QStringLiteral("noengagement")).toLongLong(), row.text(QStringLiteral("sexe")),
                               row.text(QStringLiteral("categorie"))) == VerdictCategorie::Refuse) {
        grid::CellVerdict refus = grid::CellVerdict::restore();
        refus.dropRow = true;
        return refus;
    }
    return v;
}

grid::RowVerdict PageResultatsInd::verifierLigne(grid::RowEdit &row)
{
    // The athlete the row already had is checked again (one a fill-in just
    // brought was checked as it came), then a changed first name against
    // the sex.
    if (m_competition && !(m_aideSaisie && m_aideSaisie->isShown())) {
        const grid::RowVerdict v =
            athletes::ControleLigneAthlete(athletes::contexteCellule(*m_competition, std::nullopt), row);
        if (!v.accepted)
            return v;
    }
    // The level of the performance, for a race with an official event code.
    if (!m_course.course.codeAppel.isEmpty())
        row.setValue(QStringLiteral("niveaures"),
                     rules::NiveauResultat(m_db, m_course,
                                           {.categorie = row.text(QStringLiteral("categorie")),
                                            .sexe = row.text(QStringLiteral("sexe")),
                                            .performance = row.value(QStringLiteral("performancen"))}));
    return grid::RowVerdict::accept();
}

qint32 PageResultatsInd::engagementRelais(const QVariant &noCompositionRelais) const
{
    if (noCompositionRelais.isNull())
        return 0;
    return m_db
        .scalar(QStringLiteral("SELECT noengagement FROM tCompositionRelais WHERE nocompositionrelais = ?"),
                {noCompositionRelais})
        .toInt();
}

grid::CellVerdict PageResultatsInd::deduireTempsRelais(grid::RowEdit &row)
{
    // The leg time follows from the cumulative time just typed; a time not
    // above the previous leg's is kept and told once the row is written.
    const QVariant perf = row.value(QStringLiteral("performancen"));
    std::optional<qint32> temps;
    std::optional<Finding> avertissement;
    const qint32 engagement = engagementRelais(row.record(QStringLiteral("nocompositionrelais")));
    if (engagement != 0 && !GetCodeStatutPerf(row.text(QStringLiteral("performance")))) {
        try {
            temps = rules::GetResIndCalcul(m_db, m_course.noCourse(), engagement, perf);
        } catch (const Error &e) {
            if (e.number() != customError(rules::message::kTempsInferieurCourse))
                throw;
            avertissement = Finding{rules::message::kTempsInferieurCourse, QStringLiteral("performance")};
        }
    }
    row.setValue(QStringLiteral("performanceindn"), temps ? QVariant(*temps) : QVariant());
    row.setValue(QStringLiteral("performanceind"),
                 temps ? QVariant(FormaterPerformance(m_course.competition.formatPerf, QString::number(*temps)).texte)
                       : QVariant());
    grid::CellVerdict v = grid::CellVerdict::accept();
    v.warning = avertissement;
    return v;
}

grid::CellVerdict PageResultatsInd::verifierTempsRelais(grid::RowEdit &row, grid::CellEdit &cell)
{
    // The leg time typed: the team's cumulative times follow once the row
    // is written. An erased leg time is no time.
    const grid::CellVerdict v =
        ecrireTempsSaisi(row, m_course.competition.formatPerf, cell.typed, QStringLiteral("performanceind"),
                         QStringLiteral("performanceindn"), m_course.performanceVide());
    if (!v.accepted())
        return v;
    m_tempsASuivre = row.record(QStringLiteral("noresultat"));
    grid::CellVerdict acceptee = grid::CellVerdict::accept();
    if (!sansTemps(cell.typed, m_course.competition.formatPerf)) {
        acceptee.warning = tempsSousPrecedent(row, QStringLiteral("performanceindn"));
        placerApresStatut(row);
    }
    return acceptee;
}

void PageResultatsInd::placerApresStatut(grid::RowEdit &row)
{
    // A time typed over a DNF, DQ, DNS or NM row: once none of its times
    // is a status any more, the runner is a finisher again. Left at its
    // status code the row would rank and print as disqualified, a time
    // beside it, until the race is numbered again.
    const QVariant place = row.value(QStringLiteral("place"));
    if (place.isNull() || place.toLongLong() < kCodeDNF)
        return;
    for (const QString &champ :
         {QStringLiteral("performance"), QStringLiteral("performanceind"), QStringLiteral("tpsreelformate")})
        if (GetCodeStatutPerf(row.text(champ)))
            return;
    row.setValue(QStringLiteral("place"),
                 rules::PlaceRetrouvee(m_db, m_course, row.record(QStringLiteral("noresultat")).toLongLong(),
                                       row.value(QStringLiteral("performancen")),
                                       !row.value(QStringLiteral("noplageresultat")).isNull()));
}

void PageResultatsInd::suivreTempsSaisi(int row)
{
    // Only the row whose time was typed (a value typed again unchanged
    // writes nothing).
    const QVariant saisi = std::exchange(m_tempsASuivre, QVariant());
    const qint64 no = noResultat(row);
    if (saisi.isNull() || saisi.toLongLong() != no)
        return;
    try {
        rules::SuivreTempsModifies(m_db, m_course.noCourse(), {no}, m_course.competition.saisieTempsParcours,
                                   m_course.competition.formatPerf);
    } catch (const Error &e) {
        signaler(e);
    }
    // The row written shows its other time; the team's other legs are on
    // other pages.
    m_grille->refreshRow(no);
}

QString PageResultatsInd::titre() const
{
    return QStringLiteral("Résultats individuels sur la course : ") + m_course.course.nomCourse;
}

void PageResultatsInd::setModeTempsReel(bool on)
{
    grid::Column colonne = m_grille->columnDef(m_grille->column(ColRes::tpsreelformate));
    if (colonne.locked == !on)
        return;
    colonne.locked = !on;
    m_grille->setColumn(m_grille->column(ColRes::tpsreelformate), colonne);
}

int PageResultatsInd::nbFiltres() const
{
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM tFiltreIndiv WHERE nocourse = ?"), {m_course.noCourse()})
        .toInt();
}

bool PageResultatsInd::saisieActive() const
{
    return !(m_course.reseau() && m_course.plage.defined) || m_course.plage.active;
}

bool PageResultatsInd::boutonVisible(BoutonRes b) const
{
    // A leg's print filters are not edited from its page.
    if (m_course.ekiden() && b == BoutonRes::Filtre)
        return false;
    switch (b) {
    case BoutonRes::ImprimerDetail:
        return m_course.duree();
    case BoutonRes::CalculPlace:
        return m_course.duree() ||
               (m_course.reseau() &&
                m_db.scalar(QStringLiteral("SELECT count(*) FROM tGestionReseau WHERE nocourse = ?"),
                            {m_course.noCourse()})
                        .toInt() > 0);
    default:
        return true;
    }
}

bool PageResultatsInd::boutonActif(BoutonRes b) const
{
    switch (b) {
    case BoutonRes::Imprimer:
    case BoutonRes::ImprimerDetail:
        return true;
    case BoutonRes::CalculPlace:
        return !m_course.reseau() ||
               (!m_course.plage.active && rules::IsCourseHavePlageCloture(m_db, m_course.noCourse()));
    default:
        return saisieActive();
    }
}

qint64 PageResultatsInd::noResultat(int row) const
{
    return m_grille->value(row, ColRes::noresultat).toLongLong();
}

int PageResultatsInd::rafraichir(std::optional<qint64> no, bool derniere)
{
    const int row = m_grille->reload(no ? QVariant(*no) : QVariant());
    if (row >= 0)
        return row;
    // Else the last row, or the first: a grid with rows always has one current.
    return derniere ? m_grille->rowCount() - 1 : (m_grille->rowCount() > 0 ? 0 : -1);
}

void PageResultatsInd::signaler(const Error &error, const QString &contexte)
{
    if (error.number() == kDatabaseBusyNumber) {
        m_ui.message(texteBaseOccupeeNonEnregistre(), Buttons::Ok, Icon::Exclamation);
        return;
    }
    if (error.number() == customError(rules::message::kPlagePerdue))
        emit plagePerdue();
    TraiteErreur(m_ui, error, {.contexte = contexte});
}

void informerNumerotation(Interaction &ui, const rules::Numerotation &numerotation)
{
    if (!numerotation.information.isEmpty())
        ui.message(numerotation.information, Buttons::Ok, Icon::Information);
}

QString texteBaseOccupeeNonEnregistre()
{
    return texteBaseOccupeeRienEnregistre();
}

VerdictCategorie PageResultatsInd::TestCategorieAutorisee(qint64 noEngagement, const QString &sexe,
                                                          const QString &categorie)
{
    return TestCategorieAutorisee(m_ui, noEngagement, sexe, categorie);
}

VerdictCategorie PageResultatsInd::TestCategorieAutorisee(Interaction &ui, qint64 noEngagement, const QString &sexe,
                                                          const QString &categorie, bool apresDossard)
{
    if (!m_course.course.controleCategorie)
        return VerdictCategorie::Autorise;
    const bool autorise = sexe.isEmpty() && categorie.isEmpty()
                              ? rules::IsCategorieAutorise(m_db, m_course, noEngagement)
                              : rules::IsCategorieAutorise(m_db, m_course, sexe, categorie);
    if (autorise)
        return VerdictCategorie::Autorise;
    const Answer a =
        ui.message(MessageBox{.text = sousLigneDossard(GetLibErreur(customError(rules::kMessageCategorieRefusee)) +
                                                           QStringLiteral("\r\nVoulez-vous engager l'athlète ?"),
                                                       apresDossard ? saisieApresDossard(true) : QString()),
                              .buttons = Buttons::YesNo,
                              .icon = Icon::Question,
                              .defaultButton = DefaultButton::First,
                              .noteSaisieAvance = apresDossard ? noteSaisie(true) : QString()});
    return a == Answer::Yes ? VerdictCategorie::Exception : VerdictCategorie::Refuse;
}

bool PageResultatsInd::dernierArrivant(int row) const
{
    if (row < 0 || row >= m_grille->rowCount() || m_grille->value(row, ColRes::dossard).isNull())
        return false;
    // The status rows sort after the finishers: the next finisher's row
    // comes before them, as it comes after the last row of a grid without.
    // So does an empty row a numbering left without a place: "Nouveau"
    // takes it again.
    for (int suivante = row + 1; suivante < m_grille->rowCount(); ++suivante) {
        if (GetCodeStatutPerf(m_grille->value(suivante, ColRes::performance).toString()))
            continue;
        const bool vide =
            m_grille->value(suivante, ColRes::place).isNull() &&
            !rules::ligneSaisie({.noEngagement = m_grille->value(suivante, ColRes::noengagement),
                                 .noCompositionRelais = m_grille->value(suivante, ColRes::nocompositionrelais),
                                 .performance = m_grille->value(suivante, ColRes::performance).toString(),
                                 .performancen = m_grille->value(suivante, ColRes::performancen),
                                 .tpsReelFormate = m_grille->value(suivante, ColRes::tpsreelformate).toString(),
                                 .tpsReel = m_grille->value(suivante, ColRes::tpsreel)});
        if (!vide)
            return false;
    }
    return true;
}

bool PageResultatsInd::athleteClasse(const QVariant &noAthlete) const
{
    if (noAthlete.isNull())
        return false;
    if (m_course.ekiden())
        return rules::ResultatDuCoureur(m_db, m_course.noCourse(), rules::ChampRelais::Athlete, noAthlete).has_value();
    return !m_db.scalar(QStringLiteral("SELECT 1 FROM tResultat r JOIN tEngagement_Individuel e ON e.noengagement = "
                                       "r.noengagement WHERE r.nocourse = ? AND e.noathlete = ?"),
                        {m_course.noCourse(), noAthlete.toLongLong()})
                .isNull();
}

void PageResultatsInd::lierEngagement(qint64 noResultat, qint64 noEngagement, bool exception, const QVariant &lu)
{
    Transaction tr(m_db);
    verifierPlage();
    // Written only while the row holds the entry the grid read: another
    // workstation's bib typed on it meanwhile (the open row both saw), or a
    // row it deleted, is never written over.
    schema::writeRow(m_db, QStringLiteral("tResultat"), {{QStringLiteral("noengagement"), noEngagement}}, noResultat,
                     {{{QStringLiteral("noengagement"), cleLue(lu)}}});
    if (exception)
        m_db.exec(QStringLiteral("UPDATE tEngagement_Individuel SET typeengagement = 'I' WHERE noengagement = ?"),
                  {noEngagement});
    tr.commit();
}

void PageResultatsInd::lierCoureurRelais(qint64 noCompositionRelais, qint64 noAthlete, const QVariant &lu)
{
    Transaction tr(m_db);
    schema::writeRow(m_db, QStringLiteral("tCompositionRelais"), {{QStringLiteral("noathlete"), noAthlete}},
                     noCompositionRelais, {{{QStringLiteral("noathlete"), cleLue(lu)}}});
    tr.commit();
}

grid::RowCommit PageResultatsInd::DelierEngagement(int row)
{
    if (row < 0 || row >= m_grille->rowCount() || (m_grille->hasPending() && m_grille->pendingRow() != row))
        return {};
    // On a relay leg the result belongs to the runner's leg.
    m_grille->setValue(row, m_grille->column(m_course.ekiden() ? ColRes::nocompositionrelais : ColRes::noengagement),
                       QVariant());
    grid::RowCommit ecrite = m_grille->commitRow();
    if (!ecrite.left())
        m_grille->revertRow();
    return ecrite;
}

PageResultatsInd::DossardSaisi PageResultatsInd::SaisieDossardResultat(int row, const QVariant &saisi)
{
    const qint64 no = noResultat(row);
    m_grille->revertRow();
    const QVariant engagementLu = m_grille->value(row, ColRes::noengagement);
    // A bib is its digits alone: "A2", "2b", "1e3" or "-5" is no bib (read
    // by its leading number, "1e3" offered to make an entry of bib 1000):
    // no entry is sought for it.
    const QString texte = nzText(saisi).trimmed();
    const NombreCellule lu = lireEntierCellule(texte);
    const qint32 dossard = lu.lue() ? static_cast<qint32>(lu.entier) : 0;
    // A number beyond a bib's range is no bib: read as 0, it offered to
    // make an entry of bib 0. Refused as any bib is, the keys typed after it
    // dropped and told.
    if (lu.tropGrand)
        return echecDossard(no, texte, rt::error(rt::kOverflow));
    if (m_course.ekiden())
        return SaisieDossardRelais(no, dossard, texte, m_grille->value(row, ColRes::nocompositionrelais));
    try {
        // The entry of the event that carries the bib, 0 as any other.
        qint64 engagement = 0;
        if (lu.lue())
            engagement = m_epreuve ? m_epreuve->GetEngagement(dossard, events::CleEngagement::Dossard)
                                   : m_db.scalar(QStringLiteral("SELECT noengagement FROM tEngagement_Individuel "
                                                                "WHERE noepreuvecompetition = ? AND dossard = ? "
                                                                "ORDER BY noengagement"),
                                                 {m_course.noEpreuve, dossard})
                                         .toLongLong();
        if (engagement == 0) {
            const Answer a = m_ui.message(
                MessageBox{.text = sousLigneDossard(QStringLiteral("Il n'existe pas d'engagement avec ce numéro de "
                                                                   "dossard.\r\nVoulez-vous créer l'engagement ?"),
                                                    saisieApresDossard(true)),
                           .buttons = Buttons::YesNo,
                           .icon = Icon::Question,
                           .defaultButton = DefaultButton::First,
                           .noteSaisieAvance = noteSaisie(true)});
            if (a != Answer::Yes)
                return {rafraichir(no), false};
            // A text that holds no number gives no entry to make: a bib 0
            // made from it would be a bib nobody typed. The Yes made
            // nothing: told, with the keys typed after it (the question
            // said only a No drops them).
            if (!lu.lue())
                return echecDossard(no, texte, messageError(rules::kMessageFormatDossard));
            if (m_epreuve) {
                // The event's own writer: its automatic values, its entries
                // grid (whose pending edits go) and its count. What refuses
                // the entry (a busy base among them) is told below with the
                // keys typed after the bib, never swallowed.
                if (grid::GridModel *entrees = m_epreuve->engagements())
                    entrees->discardChanges();
                engagement = m_epreuve->AjouterEngagement(dossard, false);
                if (engagement == 0)
                    return {rafraichir(no), false}; // an event that makes no entries
            } else {
                engagement = rules::engagementDuDossard(m_db, m_course, dossard);
            }
            lierEngagement(no, engagement, false, engagementLu);
            avertirHorsPlages(no);
            return {rafraichir(no), true};
        }
        if (rules::resultatDuDossard(m_db, m_course, dossard))
            return echecDossard(no, texte, messageError(rules::kMessageDejaClasse));
        const VerdictCategorie verdict = TestCategorieAutorisee(m_ui, engagement, {}, {}, true);
        if (verdict == VerdictCategorie::Refuse)
            return {rafraichir(no), false};
        rules::Numerotation numerotation;
        {
            Transaction tr(m_db);
            lierEngagement(no, engagement, verdict == VerdictCategorie::Exception, engagementLu);
            const bool hc = Database::fromStored(m_db.scalar(
                QStringLiteral("SELECT hc FROM tEngagement_Individuel WHERE noengagement = ?"), {engagement}));
            // The places renumbered: the podiums that followed them go.
            if (hc)
                numerotation = rules::CalculerPlace(
                    m_db, m_course, {.mode = rules::ModeNumerotation::ApresHc, .supprimerPodiums = true});
            tr.commit();
        }
        informerNumerotation(m_ui, numerotation);
        avertirHorsPlages(no);
    } catch (const Error &e) {
        // Told once the write is over (nothing of it kept).
        if (const std::optional<schema::RowCollision> c = schema::collisionOf(e))
            return ligneDejaSaisie(no, texte, c->deleted());
        return echecDossard(no, texte, e);
    }
    return {rafraichir(no), true};
}

QString PageResultatsInd::saisieApresDossard(bool question) const
{
    // Asked even for a read: the keys typed ahead are taken in before its
    // box opens. After a read they are the next read, never dropped with it.
    const bool tapees = m_saisieApresDossard && m_saisieApresDossard();
    if (!tapees || m_lectureEnCours)
        return {};
    return texteSaisieApresDossard(question);
}

QString PageResultatsInd::noteSaisie(bool question) const
{
    return m_saisieApresDossard && !m_lectureEnCours ? texteSaisieApresDossard(question) : QString();
}

PageResultatsInd::DossardSaisi PageResultatsInd::echecDossard(qint64 no, const QString &texte, const Error &e,
                                                              const QString &contexte)
{
    // The keys typed after the bib are dropped with it (they were meant for
    // its row, or for the row after it): the box says so, read while they
    // still wait.
    const QString apres = saisieApresDossard(false);
    if (e.number() != kDatabaseBusyNumber)
        TraiteErreur(m_ui, e, {.contexte = sousLigneDossard(contexte, apres), .noteSaisieAvance = noteSaisie(false)});
    int ligne = -1;
    try {
        ligne = rafraichir(no);
    } catch (const Error &) {
        // The file locked whole, the rows cannot be read again: those
        // shown stay.
        ligne = m_grille->rowOfKey(no);
    }
    if (e.number() != kDatabaseBusyNumber)
        return {ligne, false};
    // The file held past the wait: the bib is not lost, it stays in its
    // cell for the user to type again, and the words are the user's, not
    // the engine's statement.
    if (ligne >= 0 && noResultat(ligne) == no)
        m_grille->setValue(ligne, m_grille->column(ColRes::dossard), texte);
    m_ui.message(MessageBox{.text = sousLigneDossard(texteDossardNonEnregistre(texte), apres),
                            .buttons = Buttons::Ok,
                            .icon = Icon::Exclamation,
                            .noteSaisieAvance = noteSaisie(false)});
    return {ligne, false};
}

PageResultatsInd::DossardSaisi PageResultatsInd::ligneDejaSaisie(qint64 no, const QString &texte, bool supprimee)
{
    const QString apres = saisieApresDossard(false);
    const QString dit = supprimee ? QStringLiteral("Cette ligne a été supprimée sur un autre poste : le dossard %1 "
                                                   "n'a pas été enregistré.")
                                  : QStringLiteral("Cette ligne vient d'être saisie sur un autre poste : le dossard %1 "
                                                   "n'y a pas été enregistré.");
    m_ui.message(MessageBox{.text = sousLigneDossard(dit.arg(texte), apres),
                            .buttons = Buttons::Ok,
                            .icon = Icon::Exclamation,
                            .noteSaisieAvance = noteSaisie(false)});
    return {rafraichir(no), false};
}

QString texteDossardNonEnregistre(const QString &dossard)
{
    return QStringLiteral("La base de données est occupée par un autre poste : le dossard %1 n'a pas pu être "
                          "enregistré.\r\nIl reste dans sa case : tapez-le de nouveau dans quelques instants.")
        .arg(dossard);
}

PageResultatsInd::DossardSaisi PageResultatsInd::SaisieDossardRelais(qint64 no, qint32 dossard, const QString &texte,
                                                                     const QVariant &coureurLu)
{
    try {
        const rules::DossardRelais trouve =
            dossard != 0 ? rules::ChercherDossardRelais(m_db, m_course.noCourse(), dossard) : rules::DossardRelais{};
        const std::optional<qint32> &relais = trouve.relais;
        if (trouve.autrePosition) {
            // A runner runs one leg: another leg's runner is no runner of
            // this one, told as a bib of no runner is.
            return echecDossard(no, texte, messageError(kMessageDossardAutreRelais),
                                QStringLiteral("(Dossard %1 : relais n° %2)").arg(dossard).arg(*trouve.autrePosition));
        }
        // No entry is made on a relay: the row stays as it was.
        if (!relais)
            return echecDossard(no, texte, messageError(kMessageDossardSansEngagement));
        // Every result of the leg counts, this row's included: the bib it
        // shows typed again is refused.
        if (rules::ResultatDuCoureur(m_db, m_course.noCourse(), rules::ChampRelais::Dossard, dossard))
            return echecDossard(no, texte, messageError(rules::kMessageDejaClasse));
        // The leg's runner checked against the leg's race, asked before the
        // write; an exception marks nothing on a relay leg.
        if (TestCategorieAutorisee(m_ui, *relais, {}, {}, true) == VerdictCategorie::Refuse)
            return {rafraichir(no), false};
        {
            Transaction tr(m_db);
            verifierPlage();
            // Written only while the row holds the runner the grid read:
            // another workstation's runner typed on it meanwhile (the open
            // row both saw) would lose his leg result.
            schema::writeRow(m_db, QStringLiteral("tResultat"), {{QStringLiteral("nocompositionrelais"), *relais}}, no,
                             {{{QStringLiteral("nocompositionrelais"), cleLue(coureurLu)}}});
            // A time typed before the bib counts for the team now (a time
            // under the previous leg's is told when it is typed again).
            rules::SuivreTempsModifies(m_db, m_course.noCourse(), {no}, m_course.competition.saisieTempsParcours,
                                       m_course.competition.formatPerf);
            tr.commit();
        }
        avertirHorsPlages(no);
    } catch (const Error &e) {
        // Told once the write is over (nothing of it kept).
        if (const std::optional<schema::RowCollision> c = schema::collisionOf(e))
            return ligneDejaSaisie(no, texte, c->deleted());
        return echecDossard(no, texte, e);
    }
    return {rafraichir(no), true};
}

bool PageResultatsInd::ModifierHc(int row, bool hc)
{
    if (row < 0 || row >= m_grille->rowCount())
        return false;
    m_grille->revertRow();
    const QVariant engagement = m_grille->recordValue(row, m_grille->column(ColRes::noengagement));
    if (engagement.isNull())
        return false;
    const qint64 no = noResultat(row);
    try {
        // Only while the row holds the runner the grid read, and his flag as
        // read: another workstation's runner, or its answer, is never
        // written over.
        Transaction tr(m_db);
        schema::checkRow(m_db, QStringLiteral("tResultat"), no,
                         {{{QStringLiteral("noengagement"), cleLue(engagement)}}});
        schema::writeRow(m_db, QStringLiteral("tEngagement_Individuel"),
                         {{QStringLiteral("hc"), Database::toStored(hc)}}, engagement.toLongLong(),
                         {{{QStringLiteral("hc"), m_grille->recordValue(row, m_grille->column(ColRes::hc))}}});
        tr.commit();
    } catch (const Error &e) {
        // The row shown as it stands before the collision is told.
        if (schema::collisionOf(e))
            rafraichir(no);
        throw;
    }
    return true;
}

int PageResultatsInd::RenumeroterApresHc(std::optional<qint64> garder)
{
    try {
        informerNumerotation(
            m_ui,
            rules::CalculerPlace(m_db, m_course, {.mode = rules::ModeNumerotation::ApresHc, .supprimerPodiums = true}));
    } catch (const Error &e) {
        TraiteErreur(m_ui, e, {.affichage = Affichage::Dialogue, .procedure = QStringLiteral("CalculerPlace")});
    }
    m_grille->setSort({m_course.champPlace(), false});
    return rafraichir(garder);
}

bool PageResultatsInd::TraiterLectureCodeBarre(const QString &text)
{
    if (text.size() < 2 || !text.startsWith(QLatin1Char('*')) || !text.endsWith(QLatin1Char('*')))
        return false;
    const QString code = text.mid(1, text.size() - 2);
    m_lectureCodeBarre = true;
    std::optional<int> row;
    try {
        row = Nouveau();
    } catch (const Error &e) {
        signaler(e);
    }
    m_lectureCodeBarre = false;
    if (!row)
        return true;
    // A read refused (a runner already placed, an entry not made, a
    // category refused) leaves no row, though the row was added for it: an
    // empty row would stand in the race, counted and placed, and put every
    // later time of a list one row off (a wrong ranking).
    const qint64 no = noResultat(*row);
    const QScopedValueRollback lecture(m_lectureEnCours, true);
    if (code.isEmpty() || !SaisieDossardResultat(*row, code).pris) {
        try {
            m_db.exec(QStringLiteral("DELETE FROM tResultat WHERE noresultat = ? AND noengagement IS NULL AND "
                                     "nocompositionrelais IS NULL AND COALESCE(performance, '') = ''"),
                      {no});
        } catch (const Error &e) {
            signaler(e);
        }
        rafraichir(std::nullopt, true);
    }
    return true;
}

std::optional<int> PageResultatsInd::Nouveau()
{
    if (!saisieActive())
        return std::nullopt;
    m_grille->revertRow();
    m_grille->setSort({m_course.champPlace(), false});
    const qint64 no = rules::LigneSuivante(m_db, m_course, *m_ouvertesIci);
    m_ouvertesIci->insert(no);
    return ligne(rafraichir(no));
}

std::optional<int> PageResultatsInd::Inserer(int row)
{
    if (!saisieActive())
        return std::nullopt;
    const schema::FieldValues lue =
        row >= 0 ? m_grille->recordOf(row, QStringLiteral("tResultat")) : schema::FieldValues{};
    m_grille->revertRow();
    qint64 no = 0;
    try {
        no = rules::Inserer(m_db, m_course, row >= 0 ? rules::LigneCourante(noResultat(row)) : rules::LigneCourante(),
                            lue);
    } catch (const Error &e) {
        // The rows shown as they stand before what stopped it is told.
        if (schema::collisionOf(e))
            rafraichir(row >= 0 ? std::optional<qint64>(noResultat(row)) : std::nullopt);
        throw;
    }
    m_grille->setSort({m_course.champPlace(), false});
    return ligne(rafraichir(no));
}

bool PageResultatsInd::Supprimer(QList<int> rows)
{
    if (rows.isEmpty() || !saisieActive() || !DemanderSuppression())
        return false;
    SupprimerConfirme(rows);
    return true;
}

bool PageResultatsInd::DemanderSuppression() const
{
    return m_ui.message(QStringLiteral("Vous allez supprimer les résultats sélectionnés.\r\nVoulez-vous continuer ?"),
                        Buttons::YesNo, Icon::Question) == Answer::Yes;
}

void PageResultatsInd::SupprimerConfirme(QList<int> rows)
{
    if (rows.isEmpty() || !saisieActive())
        return;
    QList<qint64> numbers;
    QList<schema::FieldValues> lus;
    for (int r : rows) {
        numbers << noResultat(r);
        lus << m_grille->recordOf(r, QStringLiteral("tResultat"));
    }
    m_grille->revertRow();
    rules::SuppressionResultats bilan;
    try {
        bilan = rules::Supprimer(m_db, m_course, numbers, lus);
        if (bilan.numerotation)
            informerNumerotation(m_ui, *bilan.numerotation);
    } catch (const Error &e) {
        // The rows shown as they stand before what stopped it is told.
        rafraichir();
        signaler(e);
        return;
    }
    rafraichir();
    // Those changed elsewhere stay, shown as they now stand: told once.
    if (!bilan.changees.isEmpty())
        signaler(schema::notDeleted(bilan.changees.size(), QStringLiteral("tResultat"), bilan.supprimes));
}

void PageResultatsInd::SupprimerTout()
{
    QList<qint64> numbers;
    QList<schema::FieldValues> lus;
    for (int r = 0; r < m_grille->rowCount(); ++r) {
        if (m_grille->isNewRow(r) || m_grille->value(r, ColRes::noresultat).isNull())
            continue;
        numbers << noResultat(r);
        lus << m_grille->recordOf(r, QStringLiteral("tResultat"));
    }
    m_grille->revertRow();
    int gardes = 0;
    try {
        gardes = rules::SupprimerTout(m_db, m_course, numbers, lus);
    } catch (const Error &e) {
        rafraichir();
        signaler(e);
        return;
    }
    rafraichir();
    if (gardes == 1)
        m_ui.message(QStringLiteral("Un résultat saisi sur un autre poste depuis que vous avez lu la page n'a pas été "
                                    "supprimé.\r\nIl est affiché tel qu'il est maintenant."),
                     Buttons::Ok, Icon::Information);
    else if (gardes > 1)
        m_ui.message(QStringLiteral("%1 résultats saisis sur un autre poste depuis que vous avez lu la page n'ont pas "
                                    "été supprimés.\r\nIls sont affichés tels qu'ils sont maintenant.")
                         .arg(gardes),
                     Buttons::Ok, Icon::Information);
}

int PageResultatsInd::retourPosition(int ligne)
{
    m_grille->setSort({QStringLiteral("place"), false});
    const int premiere = rafraichir();
    return ligne >= 0 && ligne < m_grille->rowCount() ? ligne : premiere;
}

int PageResultatsInd::CalculPlace(int ligne)
{
    if (m_course.ekiden()) {
        try {
            // The places and the podiums that followed them, together.
            Transaction tr(m_db);
            rules::CalculerPlaceRelais(m_db, m_course.noCourse());
            records::SupprimerPodiumsCourse(m_db, records::GroupePodium::ResultatsCourse, m_course.noCourse());
            tr.commit();
        } catch (const Error &e) {
            TraiteErreur(m_ui, e, {.affichage = Affichage::Dialogue, .procedure = QStringLiteral("CalculerPlace")});
        }
        return retourPosition(ligne);
    }
    try {
        informerNumerotation(
            m_ui, rules::CalculerPlace(m_db, m_course,
                                       {.mode = rules::ModeNumerotation::Performance, .supprimerPodiums = true}));
    } catch (const Error &e) {
        TraiteErreur(m_ui, e, {.affichage = Affichage::Dialogue, .procedure = QStringLiteral("CalculerPlace")});
    }
    return retourPosition(ligne);
}

std::optional<int> PageResultatsInd::Renumeroter(int ligne)
{
    if (m_course.reseau() && (m_course.plage.defined || rules::IsCourseHavePlageCloture(m_db, m_course.noCourse())))
        return std::nullopt;
    try {
        rules::CalculerPlace(m_db, m_course,
                             {.mode = rules::ModeNumerotation::OrdreAffiche,
                              .tri = {m_grille->sort().field, m_grille->sort().descending},
                              .supprimerPodiums = true});
    } catch (const Error &e) {
        TraiteErreur(m_ui, e, {.affichage = Affichage::Dialogue, .procedure = QStringLiteral("CalculerPlace")});
    }
    return retourPosition(ligne);
}

int PageResultatsInd::CalculNiveau(bool modeTempsReel)
{
    AfficheMessageStatut(m_ui, QStringLiteral("Calcul des niveaux."), true);
    m_ui.setPointer(Pointer::Busy);
    try {
        // The levels of a leg are none: its runners' times are the relay's.
        if (!m_course.ekiden())
            rules::CalculNiveau(m_db, m_course, {.avecCategorie = true, .modeTempsReel = modeTempsReel});
    } catch (const Error &e) {
        m_ui.setPointer(Pointer::Default);
        signaler(e);
    }
    m_ui.setPointer(Pointer::Default);
    AfficheMessageStatut(m_ui, pret(), false);
    return rafraichir();
}

int PageResultatsInd::DecaleTemps(int row, bool versLaFin)
{
    if (row < 0 || row >= m_grille->rowCount())
        return -1;
    const qint64 no = noResultat(row);
    try {
        rules::DecaleTemps(m_db, m_course, no, versLaFin, m_grille->recordOf(row, QStringLiteral("tResultat")));
    } catch (const Error &e) {
        signaler(e);
    }
    return rafraichir(no);
}

PageResultatsInd::BilanListe PageResultatsInd::ImportDossard(const QList<LigneDossardTemps> &lignes,
                                                             const Demande &demander)
{
    // A failure rises to the import, which shows it once and reports no
    // success; the list's own transaction has undone results and entries.
    const BilanDossards b = suivreEngagements([&] {
        return results::ImportDossard(
            m_db, m_course, lignes,
            [&demander](qint32 dossard) {
                return demander(
                           {.text = GetLibErreur(customError(rules::kMessageCategorieRefusee)) +
                                    QStringLiteral("\r\n(Dossard %1)\r\nVoulez-vous engager l'athlète ?").arg(dossard),
                            .buttons = Buttons::YesNo,
                            .icon = Icon::Question}) == Answer::Yes;
            },
            m_epreuve);
    });
    return {.findings = b.findings};
}

void PageResultatsInd::AfficherBilanListe(const BilanListe &bilan)
{
    // 637: "L'athlète participe déjà à cette course", then " (Dossard n)" on
    // its own line; 1013: "Format de performance non valide".
    for (const Finding &f : bilan.findings) {
        if (f.message == 0)
            m_ui.message(f.context, Buttons::Ok, Icon::Information);
        else
            signaler(messageError(f.message), f.context);
    }
    rafraichir();
}

void PageResultatsInd::relireEngagements()
{
    if (!m_epreuve || !m_engagementsAjoutes)
        return;
    m_engagementsAjoutes = false;
    try {
        m_epreuve->RefreshEngagement(0);
        m_epreuve->setAthleteCount(m_epreuve->NbEngagementsListe());
    } catch (const Error &e) {
        signaler(e);
    }
}

PageResultatsInd::BilanListe PageResultatsInd::ImportTemps(const QList<LigneDossardTemps> &lignes,
                                                           const Demande &demander)
{
    // As for bib lists: a failure rises to the import, and the entries grid
    // follows once the import has kept or rolled back the list.
    const BilanTemps b = suivreEngagements([&] {
        return results::ImportTemps(
            m_db, m_course, lignes,
            [&demander](qint32 dossard) {
                const Answer a = demander(
                    {.text = QStringLiteral("Le dossard %1 n'a pas été trouvé dans la course.\r\n"
                                            "Cliquer sur Oui pour insérer ce dossard dans les résultats\r\n"
                                            "Cliquer sur Non pour ignorer le dossard et continuer l'affectation des "
                                            "temps\r\n"
                                            "Cliquer sur Annuler pour stopper l'importation des temps")
                                 .arg(dossard),
                     .buttons = Buttons::YesNoCancel,
                     .icon = Icon::Question});
                return a == Answer::Yes  ? ChoixDossardAbsent::Inserer
                       : a == Answer::No ? ChoixDossardAbsent::Ignorer
                                         : ChoixDossardAbsent::Arreter;
            },
            m_epreuve);
    });
    return {.findings = b.findings};
}

} // namespace qp::results
