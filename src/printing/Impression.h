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
#include <memory>
#include <optional>

namespace qp
{
class Interaction;
}

namespace qp::printing
{

class AttenteImpression;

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
    ~cImpression();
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
    // Making it again starts the wait of the preparation under way.
    BaseImpression &base() { return m_base; }
    void CreerBaseImpression();
    Interaction &ui() { return m_ui; }

    // The wait of the preparation under way (its status text, the wait
    // pointer and the progress display), for the printed objects whose
    // preparation finds for itself whether there is anything to print: named
    // before it prepares, shown only once it knows it has rows, when it makes
    // the print database again or first moves the progress, so that an empty
    // print says so before any wait. It ends with the object that named it.
    class AttentePreparation
    {
    public:
        AttentePreparation(cImpression &moteur, const QString &message);
        ~AttentePreparation();
        AttentePreparation(const AttentePreparation &) = delete;
        AttentePreparation &operator=(const AttentePreparation &) = delete;

    private:
        cImpression &m_moteur;
    };
    // Moves the progress display of the preparation's wait (starting the
    // wait); false once Escape was pressed.
    bool avancerAttente(qsizetype fait, qsizetype total);

private:
    void commencerAttente();

    Interaction &m_ui;
    BaseImpression m_base;
    std::optional<QString> m_attenteNommee;
    std::unique_ptr<AttenteImpression> m_attente;
    FenetresImpression *m_fenetres = nullptr;
    std::function<reports::ReportPictures()> m_images;
};

} // namespace qp::printing
