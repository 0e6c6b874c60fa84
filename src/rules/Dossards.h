#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace qp
{
class Database;
}

namespace qp::rules
{

// A bib range: the lowest and the highest bib, both included.
struct PlageDossards {
    qint32 inf = 0;
    qint32 sup = 0;
    bool contient(qint64 dossard) const { return dossard >= inf && dossard <= sup; }
    bool operator==(const PlageDossards &) const = default;
};

// Where a bib must be unique: over the individual entries of the whole
// competition with the competition's "unicité des dossards", else over the
// entries of the event.
struct PorteeUnicite {
    qint32 noEpreuve = 0;
    qint32 noCompetition = 0;
    bool dossardUnique = false;
};

// The bibs of an event, or of every individual event of a competition when
// `noCompetition` is not 0.
struct PorteeDossards {
    qint32 noEpreuve = 0;
    qint32 noCompetition = 0;
};

// IsDossardUnique: no entry of the scope other than `noEngagement` holds the
// bib; an empty or Null bib is free. A failing query throws qp::Error, which
// every caller treats as "not free".
bool IsDossardUnique(Database &db, const PorteeUnicite &portee, const QVariant &dossard, qint32 noEngagement);

// The highest or the lowest value of a column, and its SQL aggregate.
enum class Extremum { Min, Max };
QString sqlFonction(Extremum sens);

// GetMaxDossard / GetMinDossard: the highest / lowest bib of the scope,
// within `plage` when one is given (this workstation's range in force);
// nothing when no entry there has a bib. A bib stored beyond 32 bits (an
// earlier version's insertion made some) reads as the nearest 32-bit bib:
// cut, it read as a negative one.
std::optional<qint32> GetMaxDossard(Database &db, const PorteeDossards &portee,
                                    const std::optional<PlageDossards> &plage = std::nullopt);
std::optional<qint32> GetMinDossard(Database &db, const PorteeDossards &portee,
                                    const std::optional<PlageDossards> &plage = std::nullopt);

// DeleteDossard: every bib of the scope becomes Null, in one statement;
// answers the number of entries changed.
int DeleteDossard(Database &db, const PorteeDossards &portee);

// TestUniciteDossard of an event: "dossard non unique sur <event> (7, 12)",
// each repeated bib once in ascending order (a repeated 0 is not listed), or
// an empty text.
QString TestUniciteDossard(Database &db, qint32 noEpreuve, const QString &nomEpreuve);
// The same report over the bibs of the relay legs of an Ekiden event, the
// legs of one team included.
QString TestUniciteDossardEkiden(Database &db, qint32 noEpreuveEk, const QString &nomEpreuve);
// TestUniciteDossard of a competition: "dossard non unique : (B)12, (B)40",
// one part for each entry whose non-zero bib repeats the previous one in bib
// then event-name order, or an empty text.
QString TestUniciteDossardCompetition(Database &db, qint32 noCompetition);

// The bib of a new entry when the competition gives bibs automatically:
// one above the highest bib of the scope, or the first bib (1, or the lowest
// bib of this workstation's range when it holds one) when the scope has none.
// With a range (`plage`), the highest bib is looked for inside it, and a bib
// outside it throws error 656 ("Le dossard est en dehors de la plage de saisie
// définie").
qint32 DossardAutomatique(Database &db, const PorteeDossards &portee, const std::optional<PlageDossards> &plage);

// The insertion's shift: every bib of the event at or above `depuis`
// (inside `plage` when given) moved up by one, in one statement. Refused
// with 1195 before anything moves when the highest of them would pass the
// largest bib: stored so, it read back cut to 32 bits, a negative bib.
void DecalerDossards(Database &db, qint32 noEpreuve, qint64 depuis, const std::optional<PlageDossards> &plage);

// Ekiden: the bibs of a relay team form a block of ten named by its tens
// (tens 40: bibs 41 to 50). The tens of the highest leg bib of the event,
// or of one team entry (`noEngagement` not 0); 0 without any bib. Only the
// legs of this event count.
qint32 GetDizaineDossardMax(Database &db, qint32 noEpreuveEk, qint32 noEngagement);
// Whether a team's block (tens + 1 to tens + 10) lies outside this
// workstation's range, even in part: its legs are then not edited here. A
// team without bib (tens 0), or no range, is never outside.
bool IsEquipeHorsPlage(const std::optional<PlageDossards> &plage, qint32 dizaine);

// Message of a bib outside the workstation's range.
inline constexpr int kMessageHorsPlage = 656;
// Message of a bib that another entry holds.
inline constexpr int kMessageDossardAttribue = 632;

} // namespace qp::rules
