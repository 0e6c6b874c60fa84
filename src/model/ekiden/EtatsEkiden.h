#pragma once

// The prints of an Ekiden event: its team entries with their runners, and
// its team results (simple, detailed with the legs, or ranked after a
// chosen leg), prepared from the database and the request alone.

#include "printing/ImpressionsPreparees.h"

#include <memory>

namespace qp::reports
{
class ReportDesign;
}

namespace qp::printing
{
class EtiquettesEngagement;
}

namespace qp::ekiden
{

// The Ekiden prints, which also offer the event's legs to rank after.
class ImpressionsEkiden : public printing::ImpressionsPreparees
{
public:
    ImpressionsEkiden(Database &db, Interaction &ui);
    ~ImpressionsEkiden() override;
    // The entries print asked for labels prints the runners' bib labels
    // (design of the label format chosen); every other print as added.
    reports::ReportDesign *Imprime(printing::cImpression &moteur, const printing::PrintRequest &demande) override;
    // The legs of the event in edition order (text the race's name, data
    // its edition order).
    void MyGetListeCourse(const printing::PrintRequest &demande, reference::PickList &liste) const override;

private:
    Database &m_db;
    Interaction &m_ui;
    std::unique_ptr<printing::EtiquettesEngagement> m_etiquettes;
};

// False when the event has no team to print.
bool PreparerResultatsEkiden(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                             reports::ReportDesign &etat);

// The team entries of the event, one line per runner's leg in team order
// (one line without runner for a team entry without legs), each with its
// leg ("7 :", the last digit of the bib) and that leg's race name. False
// when the event has no team entry.
bool PreparerEngagementsEkiden(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                               reports::ReportDesign &etat);

// The bib labels of the event's runners, one per leg of every team entry
// (an entry without legs gives a label with its team alone): the label
// objects of `etat` shaped for the chosen content at `taillePolice`, then
// tImprime1 with the entries' columns and "dossardtxt" (the bib for the bar
// code). False when the event has no team entry.
bool PreparerEtiquettesEkiden(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                              reports::ReportDesign &etat, double taillePolice);

// The qualified-teams sheet (design crptQualif): one tImprime1 row per
// event (its first leg, with "condqualif"), the teams marked "q" in
// tImprime2 linked to it by "nocourse"; tImprime12 stays empty. The whole
// competition when the request is competition-wide, else the request's
// event. False when the scope has no team entry.
bool PreparerQualifiesEkiden(Database &db, printing::cImpression &moteur, const printing::PrintRequest &demande,
                             reports::ReportDesign &etat);

} // namespace qp::ekiden
