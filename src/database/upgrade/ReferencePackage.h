#pragma once

#include <QString>

namespace qp::upgrade
{

// Kinds of the member files of the official reference package that the
// structure upgrade loads.
namespace referentiel
{
inline constexpr int kEpreuveOff = 0;          // "Ref_EpreuveOff.txt" -> tEpreuve
inline constexpr int kTypeLicence = 2;         // "Ref_TypeLicence.txt" -> tTypeLicence
inline constexpr int kAutorisationLicence = 3; // "Ref_TypeLicence_Autorisation.txt" -> tAutorisationLicence
inline constexpr int kNiveau2010 = 4;          // "Ref_Niveau_2010.txt" -> tNiveau2010 and tNiveauPoint
} // namespace referentiel

// The official reference package ("Ref_Officiel_Quorel_PD.zip" in the
// program's folder) as the upgrade steps use it. The reference-import
// subsystem implements it; the caller of the upgrade injects it.
class ReferencePackage
{
public:
    virtual ~ReferencePackage() = default;

    // Extracts the member file of `kind` to a fresh temporary file and returns
    // its path; "" when the package or the member is missing or anything fails
    // (no message).
    virtual QString ExtraireReferentielOfficiel(int kind) = 0;

    // Imports an extracted file into the program's working database in a
    // transaction of its own (nested in any open one), deletes the file, and
    // returns -1 (all lines imported), -2 (lines rejected, valid rows kept),
    // 0 (the user declined to keep a partly rejected file) or the number of an
    // error it has already reported.
    virtual qint32 ImporterFichierReferentiel(int kind, const QString &path, QString &message, QString &errorLog) = 0;
};

// No package available: every extraction fails, so a step that needs the
// package stops with the "référentiel officiel introuvable" error.
class NoReferencePackage final : public ReferencePackage
{
public:
    QString ExtraireReferentielOfficiel(int) override { return {}; }
    qint32 ImporterFichierReferentiel(int, const QString &, QString &, QString &) override { return -1; }
};

} // namespace qp::upgrade
