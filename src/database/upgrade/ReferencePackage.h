#pragma once

#include "platform/Error.h"

#include <QString>
#include <optional>
#include <utility>

namespace qp
{
class Interaction;
}

namespace qp::upgrade
{

// The member files of the official reference package that the structure
// upgrade loads.
enum class FichierReferentiel {
    EpreuveOff = 0,          // "Ref_EpreuveOff.txt" -> tEpreuve
    TypeLicence = 2,         // "Ref_TypeLicence.txt" -> tTypeLicence
    AutorisationLicence = 3, // "Ref_TypeLicence_Autorisation.txt" -> tAutorisationLicence
    Niveau2010 = 4,          // "Ref_Niveau_2010.txt" -> tNiveau2010 and tNiveauPoint
};

// How the import of a reference file ended.
enum class IssueImportReferentiel {
    Complet,        // every line imported
    LignesRejetees, // lines rejected (in the error log), the valid rows kept
    Refuse,         // the user declined to keep a partly rejected file: nothing kept
    FichierRefuse,  // the file gives no row (its header alone, every line refused): nothing kept
};

struct ResultatImportReferentiel {
    IssueImportReferentiel issue = IssueImportReferentiel::Complet;
    QString message; // the import's summary; with FichierRefuse, which file it refused and why
    QString journal; // its error log
};

// The official reference package ("Ref_Officiel_Quorel_PD.zip" in the
// program's folder) as the upgrade steps use it. The reference-import
// subsystem implements it; the caller of the upgrade injects it.
class ReferencePackage
{
public:
    virtual ~ReferencePackage() = default;

    // Extracts the member file to a fresh temporary file and gives its path;
    // nothing when the package or the member is missing or anything fails.
    // A member the archive holds but cannot give is reported through `ui`
    // (the zip helper's report) before nothing is answered.
    virtual std::optional<QString> ExtraireReferentielOfficiel(FichierReferentiel fichier, Interaction &ui) = 0;

    // Imports an extracted file into the program's working database in a
    // transaction of its own (nested in any open one) and deletes the file,
    // talking through `ui` (the upgrade's, which holds back what is told
    // until its write has ended). A failure is thrown as qp::Error; the
    // upgrade reports it for the import, before its own report.
    virtual ResultatImportReferentiel ImporterFichierReferentiel(FichierReferentiel fichier, const QString &path,
                                                                 Interaction &ui) = 0;
};

// The failure of a reference import inside an upgrade step: the import's
// own report is shown first (through the central handler, once the file is
// free again), then the upgrade's.
class ErreurImportReferentiel : public Error
{
public:
    explicit ErreurImportReferentiel(const Error &e, QString avis = {}) : Error(e), m_avis(std::move(avis)) {}
    // What the import told of a file it refused (which file, and why), shown
    // in place of the error's own text: the box the import showed went with
    // the steps undone.
    const QString &avis() const { return m_avis; }

private:
    QString m_avis;
};

// No package available: every extraction fails, so a step that needs the
// package stops with the "référentiel officiel introuvable" error.
class NoReferencePackage final : public ReferencePackage
{
public:
    std::optional<QString> ExtraireReferentielOfficiel(FichierReferentiel, Interaction &) override
    {
        return std::nullopt;
    }
    ResultatImportReferentiel ImporterFichierReferentiel(FichierReferentiel, const QString &, Interaction &) override
    {
        return {};
    }
};

} // namespace qp::upgrade
