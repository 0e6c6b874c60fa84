#pragma once

#include "platform/Interaction.h"

#include <QDate>
#include <QString>
#include <functional>

namespace qp
{
class Clock;
class ProgramSettings;
} // namespace qp

namespace qp::maintenance
{

class WorkingDatabase;

// Licensee and club file reminders: `dateStockee` is the empty text when no
// file was ever imported, else the stored "dd/mm/yyyy" (a text that is not a
// date throws Error). True when the question was due and answered Yes.
bool DemanderMajFichierLicencie(Interaction &ui, int intervalleJours, const QString &dateStockee, const QDate &today);
bool DemanderMajFichierClub(Interaction &ui, int intervalleJours, const QString &dateStockee, const QDate &today);

// True when an athletics season has begun since the last archive and the
// user agrees to archive the database.
bool IsChangementSaison(Interaction &ui, int jourDebut, int moisDebut, const QDate &dernierArchivage,
                        const QDate &today);

// The season start on or before `today` (day and month roll over as the old
// runtime's date building did).
QDate dernierDebutSaison(int jourDebut, int moisDebut, const QDate &today);

// The start-up reminders read their settings and start their operation on
// Yes. An import that is not available (empty function) is not reminded of.
// Failures are thrown to the start-up, which reports them.
void ControlerMajLicencie(const ProgramSettings &settings, const Clock &clock, Interaction &ui,
                          const std::function<void(bool)> &importerLicencie);
void ControlerMajClub(const ProgramSettings &settings, const Clock &clock, Interaction &ui,
                      const std::function<void()> &importerClub);
void ControlerChangementSaison(WorkingDatabase &base, ProgramSettings &settings, const Clock &clock, Interaction &ui);

} // namespace qp::maintenance
