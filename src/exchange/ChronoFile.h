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
    // A file that gives no row is refused before anything is deleted.
    bool verifierFichier(const QString &fichier, Interaction &ui, ImportLog *log) override;
    ResultatImporteur importer(ImportRun &run) override;
    QString rienModifie() const override
    {
        return m_viderAvant ? QStringLiteral("Les données du chronomètre n'ont pas été effacées.") : QString();
    }

private:
    bool m_viderAvant;
    QString m_poste;
};

// One line of a bib or time list: bib, time (hhmmss digits), comment, lap
// number and lap kind; a blank cell gives Null. Each line starts empty. A
// refused line (in the sequence of a time list only) gives nothing.
struct LigneDossardTemps {
    qint64 ligne = 0;
    QVariant dossard{};
    QVariant performancen{};
    QVariant commentaire{};
    QVariant notour{};
    QVariant typetour{};
    bool refusee = false;
};

// Kinds 7 (bibs: every line needs its bib) and 8 (times: every line needs
// its time). A bib, a lap is its digits alone, a time hours, minutes and
// seconds (minutes and seconds below 60, zero no time): any other cell
// refuses its line, logged with its number and reason. Writes nothing: the
// lines accepted are handed to the race's results, which apply them inside
// the import's transaction. A file that gives no line is refused before it
// is imported.
class ImportDossardsTemps : public TextImporter
{
public:
    explicit ImportDossardsTemps(bool dossards) : m_dossards(dossards) {}
    bool verifierFichier(const QString &fichier, Interaction &ui, ImportLog *log) override;
    ResultatImporteur importer(ImportRun &run) override;
    // The lines accepted.
    const QList<LigneDossardTemps> &lignes() const { return m_lignes; }
    // Every data line with a time in file order, the refused ones marked: a
    // time list leaves the row of a refused time as it is and goes on with
    // the next row, so that the later times stay on their rows. A line
    // without time (refused) is not in it: it takes no row.
    const QList<LigneDossardTemps> &sequence() const { return m_sequence; }

private:
    bool m_dossards;
    QList<LigneDossardTemps> m_lignes;
    QList<LigneDossardTemps> m_sequence;
};

} // namespace qp::exchange
