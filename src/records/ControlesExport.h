#pragma once

// The questions before a performance export: how far the podiums were
// validated (a whole competition only), then whether record detection was
// run. The podium check writes its lists into the log; the record check
// creates the log anew when it lists races.

#include "records/ControleDetection.h"
#include "records/ControlePodium.h"

namespace qp
{
class Interaction;
}

namespace qp::records
{

struct ExportControle {
    QString cheminJournal; // ErrImport.log of the program's folder
    int typeGestion = 1;   // the competition's: 1 individual, 2 Ekiden
    qint32 noCompetition = 0;
    qint32 noObjet = 0; // the race or Ekiden event exported; 0 the whole competition
};

// True when the user goes on: the podium summary (OK alone when every
// podium is validated, else with "Voulez-vous continuer ?" and Yes or No),
// then the record question (Yes or No). The checks read and write no
// database; each box is shown once its check is over.
bool ControlerAvantExport(Interaction &ui, const SourcePodiums &podiums, const SourceDetection &detection,
                          const ExportControle &controle);

} // namespace qp::records
