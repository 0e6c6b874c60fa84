#pragma once

#include "printing/BaseImpression.h"
#include "printing/FenetresImpression.h"
#include "printing/Imprimable.h"
#include "printing/PrintCodes.h"
#include "printing/PrintRequest.h"
#include "printing/reports/ReportLayout.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace qp
{
class Interaction;
}

namespace qp::printing
{

// The one print engine of a run. A command hands it a request (Imprime):
// the engine opens the options dialog on the request's frame for the printed
// object; the dialog completes the request with the filter, sort and options
// chosen and asks the object to prepare it, which fills the workstation's
// print database through the engine; the engine then lays the design out
// and shows it (LanceImpression), and prints it when asked. A print cycle
// ends with CloseImpression, which leaves no connection open. The engine
// keeps nothing of a request.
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
    // The report pictures, read from the parameters at each print.
    void setImagesEtat(std::function<reports::ReportPictures()> images) { m_images = std::move(images); }

    // Starts a request: the dialog opens on the request's frame for the object.
    void Imprime(Imprimable &objet, const PrintRequest &demande);
    // Lays the prepared design out over the print database (with progress;
    // Escape stops it), shows it in the viewer and, with `imprimer`, prints
    // it. False when stopped. Failures are thrown (qp::Error).
    bool LanceImpression(const reports::ReportDesign &etat, bool imprimer);
    // Ends the cycle: the print database is closed and the dialog hidden.
    void CloseImpression();

    // The print form of a birth year: its last `nbCar` characters; an empty
    // text and Null come back as they are.
    static QVariant ImpAnneeNaissance(const QVariant &naissance, qint16 nbCar);

    // The print database, for the preparations of the printed objects.
    BaseImpression &base() { return m_base; }
    void CreerBaseImpression() { m_base.CreerBaseImpression(); }
    Interaction &ui() { return m_ui; }

private:
    Interaction &m_ui;
    BaseImpression m_base;
    FenetresImpression *m_fenetres = nullptr;
    std::function<reports::ReportPictures()> m_images;
};

} // namespace qp::printing
