#pragma once

#include "core/HelpersSql.h"
#include "printing/BaseImpression.h"
#include "printing/FenetresImpression.h"
#include "printing/Imprimable.h"
#include "printing/PrintCodes.h"
#include "printing/reports/ReportLayout.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace qp
{
class Interaction;
}

namespace qp::printing
{

// The one print engine of a run. A printable object asks for a print
// (Imprime): the engine opens the options dialog on the object's frame; the
// dialog builds the filter and sort, hands the options over and asks the
// object to prepare its print, which fills the workstation's print database
// through the engine; the engine then lays the object's report design out
// and shows it (LanceImpression), and prints it when asked. A print cycle
// ends with CloseImpression, which leaves no connection open.
class cImpression
{
public:
    // `cheminBase`: the workstation's print database file.
    cImpression(Interaction &ui, QString cheminBase);
    cImpression(const cImpression &) = delete;
    cImpression &operator=(const cImpression &) = delete;

    // Set by the window layer at start-up.
    void setFenetres(FenetresImpression *fenetres) { m_fenetres = fenetres; }
    FenetresImpression *fenetres() const { return m_fenetres; }
    // The report pictures as the parameters hold them now.
    std::function<reports::ReportPictures()> imagesEtat;
    // The competition selected in the workspace, for the standard heading lines.
    std::function<std::optional<EnteteCompetition>()> competitionSelectionnee;

    // What the dialog produces for the object's preparation; each keeps its
    // value until the next launch.
    bool ImpOnCompet = false; // entries of the whole competition
    quint8 Orientation = 1;   // 1 portrait, 2 landscape (statistics)
    TriImpression Tri = TriImpression::Aucun;
    SqlStatement Filtre; // condition without WHERE, with its bound values

    Imprimable *objImprime() const { return m_objet; }

    // Starts a request: the object becomes objImprime and the dialog opens
    // on its frame.
    void Imprime(Imprimable &objet);
    // Lays the object's design out over the print database (with progress;
    // Escape stops it), shows it in the viewer and, with `imprimer`, prints
    // it. False when stopped. Failures are thrown (qp::Error).
    bool LanceImpression(bool imprimer);
    // Ends the cycle: the print database is closed and the dialog hidden.
    void CloseImpression();

    // The print form of a birth year: its last `nbCar` characters; an empty
    // text and Null come back as they are.
    static QVariant ImpAnneeNaissance(const QVariant &naissance, qint16 nbCar);

    // The print database, for the preparations of the printed objects.
    BaseImpression &base() { return m_base; }
    void CreerBaseImpression() { m_base.CreerBaseImpression(); }
    // The heading table, with the selected competition's standard lines
    // when `standard` is set.
    void CreerTableTitre(TableImpression table, bool standard, const QStringList &lignes);
    Interaction &ui() { return m_ui; }

private:
    Interaction &m_ui;
    BaseImpression m_base;
    FenetresImpression *m_fenetres = nullptr;
    Imprimable *m_objet = nullptr; // the object of the running cycle, not owned
};

} // namespace qp::printing
