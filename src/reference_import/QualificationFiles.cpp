/*
 * Loads the qualification file into tDEO and the nationality file into tNationalite. Each import
 * function hands its format object to runImport together with the path and the log. For both
 * formats, beginPass must come before importLine, because it clears the rows to be replaced and
 * prepares the insert that importLine executes. Reading a line is kept apart from storing it:
 * parse only checks and converts the fields, and importLine writes the result.
 */
#include "reference_import/QualificationFiles.h"

#include "core/ErrorHandler.h"
#include "core/Runtime.h"
#include "platform/TextFile.h"
#include "reference_import/FieldRules.h"

namespace qp::reference_import
{

namespace
{
constexpr int kTailleLibelle = 100;
constexpr int kTailleLibelleReduit = 4;
constexpr int kTailleCodeNationalite = 3;
} // namespace

void DeoFormat::beginPass(Database &db)
{
    // The statement of an earlier pass is released before the table is touched, so a pass can
    // start again on the same object.
    m_ecriture.reset();
    // The qualifications created in the jury window are marked modifiable.
    db.exec(QStringLiteral("DELETE FROM tDEO WHERE modifiable = 0"));
    m_ecriture = std::make_unique<Statement>(
        db, QStringLiteral("INSERT INTO tDEO (nolicence, libqualifreduit, libqualif, modifiable) VALUES (?, ?, ?, ?)"));
}

std::variant<LigneDeo, LineCheck> DeoFormat::parse(const TabLine &line) const
{
    const QList<QStringView> &champs = line.cells;
    LigneDeo ligne;
    ligne.noLicence = champs[0].trimmed().toString();
    // A quote or an apostrophe is refused with the same message as a number that is too long. An
    // empty number passes here and is dealt with in importLine.
    if (ligne.noLicence.size() > kLongueurLicence || ligne.noLicence.contains(u'\'') || ligne.noLicence.contains(u'"'))
        return refus(QStringLiteral("Le No de licence est sur %1 caractères maximum!").arg(kLongueurLicence));
    // Indexes count from 0: the short label is the tenth field and the label the eleventh. A line
    // of ten fields therefore leaves libQualif a null QVariant.
    if (champs.size() > 9) {
        const QString reduit = champs[9].trimmed().toString();
        if (reduit.size() > kTailleLibelleReduit)
            return refus(
                QStringLiteral("Le libellé de qualification est sur %1 caractères maximum!").arg(kTailleLibelleReduit));
        ligne.libQualifReduit = reduit;
    }
    if (champs.size() > 10) {
        // Refused rather than cut: cut, the label would be stored as nobody
        // wrote it, and nothing would tell.
        const QString libelle = champs[10].trimmed().toString();
        if (libelle.size() > kTailleLibelle)
            return LineCheck::reject(raisonTropLong(QStringLiteral("libqualif"), kTailleLibelle));
        ligne.libQualif = libelle;
    }
    return ligne;
}

LineCheck DeoFormat::importLine(const TabLine &line)
{
    return accept(parse(line), [&](const LigneDeo &l) {
        // This stops an empty licence number, which parse lets through: the whole import fails,
        // not just the line.
        exigerValeur(QStringLiteral("tDEO"), QStringLiteral("nolicence"), l.noLicence);
        // Every valid line is a row of its own, keyed by its automatic
        // number: a line given twice is stored twice, as the file says.
        m_ecriture->exec({l.noLicence, l.libQualifReduit, l.libQualif, Database::toStored(false)});
        return LineCheck::ok();
    });
}

void NationaliteFormat::beginPass(Database &db)
{
    // The codes seen are forgotten together with the rows. Kept from an earlier pass, they would
    // make every code of the new one look like a duplicate.
    m_codes.clear();
    m_ecriture.reset();
    db.exec(QStringLiteral("DELETE FROM tNationalite"));
    m_ecriture = std::make_unique<Statement>(
        db, QStringLiteral("INSERT INTO tNationalite (nationalite, libnationalite) VALUES (?, ?)"));
}

std::variant<LigneNationalite, LineCheck> NationaliteFormat::parse(const TabLine &line) const
{
    const QList<QStringView> &champs = line.cells;
    LigneNationalite ligne;
    ligne.code = properCase(champs[0].trimmed().toString());
    if (ligne.code.size() > kTailleCodeNationalite)
        return refus(QStringLiteral("Le code Nationalite est sur %1 caractères!").arg(kTailleCodeNationalite));
    if (champs.size() > 1) {
        const QString libelle = champs[1].trimmed().toString();
        // The length is checked on the trimmed text of the file, before properCase is applied; the
        // code above is checked after it.
        if (libelle.size() > kTailleLibelle)
            return LineCheck::reject(raisonTropLong(QStringLiteral("libnationalite"), kTailleLibelle));
        ligne.libelle = properCase(libelle);
    }
    return ligne;
}

LineCheck NationaliteFormat::importLine(const TabLine &line)
{
    return accept(parse(line), [&](const LigneNationalite &l) {
        exigerValeur(QStringLiteral("tNationalite"), QStringLiteral("nationalite"), l.code);
        // A code given twice: its later line is refused and told, the first
        // one's label kept.
        const QString cle = keyFold(l.code);
        if (m_codes.contains(cle))
            return LineCheck::duplicate(QStringLiteral("(Nationalite)"));
        m_codes.insert(cle);
        m_ecriture->exec({l.code, l.libelle});
        return LineCheck::ok();
    });
}

ImportOutcome ImporterDEO(Database &db, Interaction &ui, const QString &path, const QString &logPath)
{
    DeoFormat format;
    return runImport(db, ui, format, path, ImportOptions::ofFile(QStringLiteral("Importation DEO"), path, logPath));
}

ImportOutcome ImporterNationalites(Database &db, Interaction &ui, const QString &path, const QString &logPath)
{
    // The format object lives for this one call, so no code seen in one import can count as a
    // duplicate in the next.
    NationaliteFormat format;
    return runImport(db, ui, format, path,
                     ImportOptions::ofFile(QStringLiteral("Importation Nationalité"), path, logPath));
}

} // namespace qp::reference_import
