#pragma once

// The federation's licensee file into tLicencie, replacing the table or
// updating it licence by licence; plain text or a zip holding LICENCE.txt.

#include "reference_import/ImportRun.h"

#include <QDateTime>
#include <QHash>
#include <QVariant>
#include <array>
#include <bitset>
#include <memory>
#include <optional>
#include <string>
#include <variant>

class QTemporaryDir;

namespace qp::reference_import
{

// Fields of tLicencie, in the table's order, which the file's columns follow.
inline constexpr int kChampsLicencie = 25;

// One accepted line: the values it gives, by field position of tLicencie.
// A field the line leaves alone is not given: Null in a new row, unchanged
// in an updated one. A text kept as the line gives it shares the line's
// characters (no copy per value): the row is used while its line lives.
struct LigneLicencie {
    std::array<QVariant, kChampsLicencie> valeurs;
    std::bitset<kChampsLicencie> donnes;
    // The values the database refuses, by field and message ("nom", "La
    // valeur saisie est trop longue"): the line is refused.
    QList<std::pair<QString, QString>> refus;
};

class LicencieFormat : public ReferenceFormat
{
public:
    explicit LicencieFormat(bool miseAJour);
    ~LicencieFormat() override;

    bool hexadecimalLines() const override { return true; }
    qsizetype fields() const override { return kChampsLicencie; }
    void beginPass(Database &db) override;
    LineCheck importLine(const TabLine &line) override;
    void endPass(Database &db) override;

    // The checks of one line, column by column up to the first refused one;
    // duplicate licence numbers of a replacement are the caller's.
    std::variant<LigneLicencie, LineCheck> parse(const TabLine &line) const;

private:
    // Writes an accepted line's row, with the search keys of its names;
    // false when a replacement already holds its licence.
    bool ecrire(const LigneLicencie &ligne);

    bool m_miseAJour;
    std::array<int, kChampsLicencie> m_tailles{};
    std::bitset<kChampsLicencie> m_sansChaineVide; // fields that take no empty text
    std::unique_ptr<Statement> m_ecriture;
    std::array<std::string, 2> m_clesNom; // the names' keys of the row written
    // A replacement fills the emptied table first and builds its secondary
    // indexes afterwards, in one sort each, rather than row by row.
    QStringList m_index;
};

// The data of a licensee import that was kept: its outcome and the date of
// the data (the file's, or the zip member's).
struct LicencieImport {
    ImportOutcome outcome;
    QDateTime dateDonnees;
};

// Imports a licensee file; a path ending in ".zip" (any case) is an archive
// whose member "LICENCE.txt" (no password) is extracted into a private
// temporary folder, removed afterwards, while the status bar counts the
// seconds in dots. Throws Error when the archive holds no such member or the
// file cannot be read; the database keeps its connection (a busy database is
// waited for, then refused). The file is not held exclusively for the whole
// import: the write lock is taken by the import's writes, so that no other
// workstation waits on it while the final question is open.
LicencieImport ImporterLicencies(Database &db, Interaction &ui, const QString &path, bool miseAJour,
                                 const QString &partialText, const QString &logPath);

// The status text of the extraction after `tick` seconds: one to ten dots,
// one more each second, back to one after ten.
QString texteExtraction(int tick);

// Size of the largest licensee member taken out of a zip.
inline constexpr qint64 kTailleMaxLicences = qint64(1) << 30;

// The copy of "LICENCE.txt" taken out of an archive, or why there is none.
struct ExtractionLicences {
    QString chemin;      // empty when nothing was extracted
    QString erreur;      // what went wrong, as the user reads it
    bool absent = false; // the archive holds no such member
    // The member is there but the archive would not give it (its reason).
    bool extractionEchouee = false;
    QString raisonZip;
};

// Extracts "LICENCE.txt" of the archive into `folder`. A member larger than
// `tailleMax` or than the free space of the folder's disk is not extracted.
ExtractionLicences ExtraireFichierLicencies(const QString &zipPath, const QString &folder,
                                            qint64 tailleMax = kTailleMaxLicences);

} // namespace qp::reference_import
