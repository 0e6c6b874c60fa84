#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

namespace qp
{
class Database;
class Interaction;
} // namespace qp

namespace qp::reference
{

// One row of tCategorie as the category window shows it.
struct CategorieLigne {
    QString categorie;
    QString sexe; // "M", "F", or "T" (both sexes)
    QVariant nomCategorie;
    bool officiel = false;
    bool vx = false;
    bool mx = false;
    QVariant ordre;
    QVariant ageDebut;
    QVariant ageFin;

    // Key of its list item: code, sex and "_C" (SEM_C).
    QString cle() const { return categorie + sexe + QStringLiteral("_C"); }

    static CategorieLigne depuisLigne(const QVariantMap &ligne); // lower-case field names
};

// The texts typed in the category window's frame.
struct CategorieSaisie {
    QString categorie;
    QString sexe; // empty: both sexes
    QString nomCategorie;
    QString ordre;
    QString ageDebut;
    QString ageFin;
};

// The rules of the category window: official categories are protected, a new
// category is a pending row coded "XXXXX" until it is saved under a real code,
// and non-official categories come after order 100. Failures are reported
// through the interaction port (warning box).
class CategoryEditor
{
public:
    static inline const QString kCodeEnAttente = QStringLiteral("XXXXX");

    CategoryEditor(Database &db, Interaction &ui) : m_db(db), m_ui(ui) {}

    // Every category, by Ordre.
    QList<CategorieLigne> lignes() const;
    std::optional<CategorieLigne> ligne(const QString &categorie, const QString &sexe) const;

    // Writes the typed values into the row (categorie, sexe) and gives the
    // row as stored; nothing after a refusal, which was shown: 639 the
    // pending code, 648 an empty code, 641 an order not above 100, 651 a code
    // and sex already used, 714 a text too long.
    // Given `lue`, the row as the window read and showed it, only the values
    // changed since are written, while the row still holds what was read of
    // them: a collision is told (what changed, what was typed) and `relue`
    // gives the row as it now stands (Null: deleted), for the window to
    // compare the next save with while the typed values stay in their boxes.
    struct Enregistrement {
        std::optional<CategorieLigne> ecrite;
        bool collision = false;
        std::optional<CategorieLigne> relue;
    };
    Enregistrement enregistrer(const QString &categorie, const QString &sexe, const CategorieSaisie &saisie,
                               const std::optional<CategorieLigne> &lue = std::nullopt);

    // Adds the pending row ("XXXXX", "T", order 99999). When one already
    // exists, gives that one with `nouvelle` false: the window shows it, then
    // reports 640.
    struct Ajout {
        CategorieLigne ligne;
        bool nouvelle = false;
    };
    std::optional<Ajout> ajouter();

    // Deletes the non-official categories among those given, in one
    // transaction; official ones are never deleted. Given `lue`, the category
    // the window shows as it read it: deleted only while it holds it (one
    // another workstation changed since is kept, `gardee` as it now stands,
    // the others deleted). One changed, or one another workstation deleted
    // already, is told once; the window then reads its list again.
    struct Suppression {
        QList<std::pair<QString, QString>> supprimees;
        std::optional<CategorieLigne> gardee;
        bool relire = false;
    };
    Suppression supprimer(const QList<std::pair<QString, QString>> &categories,
                          const std::optional<CategorieLigne> &lue = std::nullopt);

    // "1 catégorie", "12 catégories".
    static QString libelleNombre(qsizetype n);

private:
    Database &m_db;
    Interaction &m_ui;
};

} // namespace qp::reference
