#pragma once

// The chronometer time file: tChrono written out and read back for
// correction, and the same layout read as a list of bibs or of times for a
// race, which the race's results then apply.

#include "core/Finding.h"
#include "exchange/ImportDriver.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace qp::exchange
{

// Writes the workstation's rows of tChrono (with the lap columns when
// `tours`) and shows the end text; rows of no workstation are those of the
// empty name. False when the user declined to replace an existing file.
// Throws Error.
bool ExporterChrono(Database &db, Interaction &ui, const QString &fichier, bool tours, const QString &poste = {});

// Kind 6: the file's rows added to the workstation's rows of tChrono. With
// `viderAvant` (the chronometer window's captures replaced) its rows are
// deleted first, inside the import's transaction: a file that fails keeps
// the captures.
class ImportFichierChrono : public TextImporter
{
public:
    explicit ImportFichierChrono(bool viderAvant = false, QString poste = {})
        : m_viderAvant(viderAvant), m_poste(std::move(poste))
    {
    }
    ResultatImporteur importer(ImportRun &run) override;
    // The times the time mask could not take (message 1013), once the
    // import is over.
    void signaler(Interaction &ui) override;

private:
    bool m_viderAvant;
    QString m_poste;
    QList<Finding> m_constats; // of the last run
};

// One line of a bib or time list: bib, time (hhmmss digits), comment, lap
// number and lap kind; a blank cell gives Null. Each line starts empty.
struct LigneDossardTemps {
    qint64 ligne = 0;
    QVariant dossard{};
    QVariant performancen{};
    QVariant commentaire{};
    QVariant notour{};
    QVariant typetour{};
};

// Kinds 7 (bibs: every line needs its bib) and 8 (times: every line needs
// its time). Writes nothing: the lines accepted are handed to the race's
// results, which apply them inside the import's transaction.
class ImportDossardsTemps : public TextImporter
{
public:
    explicit ImportDossardsTemps(bool dossards) : m_dossards(dossards) {}
    ResultatImporteur importer(ImportRun &run) override;
    const QList<LigneDossardTemps> &lignes() const { return m_lignes; }

private:
    bool m_dossards;
    QList<LigneDossardTemps> m_lignes;
};

} // namespace qp::exchange
