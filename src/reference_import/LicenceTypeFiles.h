#pragma once

// The two licence-type files of the official package: the licence types
// (tTypeLicence, updated by number) and the licence types authorised by
// competition type (tAutorisationLicence, replaced).

#include "reference_import/ImportRun.h"

#include <QSet>
#include <QVariant>
#include <memory>
#include <optional>
#include <variant>

namespace qp::reference_import
{

// An accepted licence-type line.
struct LigneTypeLicence {
    QString typeLicence;
    QString libelle;
    int valeur = 0;
    bool obsolete = false;
    QVariant remplacement; // Null when none
};

class TypeLicenceFormat : public ReferenceFormat
{
public:
    TypeLicenceFormat();
    ~TypeLicenceFormat() override;

    int headerLines() const override { return 1; }
    qsizetype fields() const override { return 5; }
    void beginPass(Database &db) override;
    void noteLine(const TabLine &line) override;
    LineCheck importLine(const TabLine &line) override;
    // The types whose number no line of the file gives go, with their
    // authorisations; a rejected line keeps the row of its number.
    void endPass(Database &db) override;

    std::variant<LigneTypeLicence, LineCheck> parse(const TabLine &line) const;

private:
    QSet<int> m_existants;
    QSet<int> m_mentionnes;
    std::unique_ptr<Statement> m_ecriture;
};

// An accepted authorisation line.
struct LigneAutorisation {
    int valeur = 0;
    int typeCompetition = 0;
    bool autoriser = false;
    bool bloquant = false;
};

class AutorisationFormat : public ReferenceFormat
{
public:
    AutorisationFormat();
    ~AutorisationFormat() override;

    int headerLines() const override { return 1; }
    qsizetype fields() const override { return 4; }
    void beginPass(Database &db) override;
    LineCheck importLine(const TabLine &line) override;

    std::variant<LigneAutorisation, LineCheck> parse(const TabLine &line) const;

private:
    QSet<int> m_types;
    QSet<qint64> m_cles;
    std::unique_ptr<Statement> m_ecriture;
};

// A key of these files: digits alone, from 0 to 255 (blanks around them
// aside). Anything else, a sign included, gives nothing.
std::optional<int> lireCleOctet(QStringView field);

// The two imports. Throws Error as runImport.
ImportOutcome ImporterTypesLicence(Database &db, Interaction &ui, const QString &path, const QString &partialText,
                                   const QString &logPath);
ImportOutcome ImporterAutorisationsTypeLicence(Database &db, Interaction &ui, const QString &path,
                                               const QString &partialText, const QString &logPath);

} // namespace qp::reference_import
