#pragma once

#include "printing/Imprimable.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::printing
{

// The preparation of a print: from the working database and the request
// alone, it fills the print database through the engine (CreerBaseImpression,
// the heading and data tables) and shapes the design; it shows no window
// and answers false when there is nothing to print, before it makes the
// print database again (which starts the wait).
using Preparation =
    std::function<bool(Database &db, cImpression &moteur, const PrintRequest &demande, reports::ReportDesign &etat)>;

// The printed object of the prints that are a code, a design and a
// preparation: adding a print is one call of `ajouter`. It keeps each design
// from one print to the next, shows the preparation's wait message in the
// status bar once the preparation found rows to print, and says "Aucune
// donnée à imprimer !" when it found nothing.
class ImpressionsPreparees : public Imprimable
{
public:
    ImpressionsPreparees(Database &db, Interaction &ui);
    ~ImpressionsPreparees() override;

    // The print of `code`: its design (by name, data/reports), the status
    // text while it is prepared ("Préparation de l'impression des équipes."),
    // its preparation.
    void ajouter(TypeImpression code, const QString &etat, const QString &attente, Preparation preparation);
    bool imprime(TypeImpression code) const { return m_sortes.contains(code); }

    reports::ReportDesign *Imprime(cImpression &moteur, const PrintRequest &demande) override;

private:
    struct Sorte {
        QString etat;
        QString attente;
        Preparation preparation;
    };

    Database &m_db;
    Interaction &m_ui;
    QMap<TypeImpression, Sorte> m_sortes;
    QHash<QString, std::shared_ptr<reports::ReportDesign>> m_etats;
};

} // namespace qp::printing
