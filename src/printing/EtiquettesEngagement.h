#pragma once

#include "printing/PrintRequest.h"

#include <QHash>
#include <QString>
#include <memory>

namespace qp
{
class Database;
}

namespace qp::reports
{
class ReportDesign;
}

namespace qp::printing
{

// The bib labels of an entries print, individual or Ekiden: the design of
// the label format chosen in the dialog (kept per design from one print to
// the next) and its objects shown and sized for the content chosen.
class EtiquettesEngagement
{
public:
    explicit EtiquettesEngagement(Database &db);
    ~EtiquettesEngagement();

    struct Choix {
        reports::ReportDesign *etat = nullptr;
        double taillePolice = 0;
    };
    // The format chosen (the first by name when none) gives the design and
    // the font size. Raises 913 when there is no format, and says what to
    // mend for a format without a layout or a font size.
    Choix choisir(const OptionsEngagements &options);
    // The design of a size code, kept per code; none for a code without a
    // design.
    reports::ReportDesign *GetEtatEtiquette(const QVariant &tailleEtiq);

    // Every label object hidden, then those of the content `typeEtiq` shown
    // at the format's font size `d` (the bib larger, the bar code at 24).
    static void FaconnerEtiquettes(reports::ReportDesign &etat, quint8 typeEtiq, double d);

private:
    Database &m_db;
    QHash<QString, std::shared_ptr<reports::ReportDesign>> m_etats;
};

} // namespace qp::printing
