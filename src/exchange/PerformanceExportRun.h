#pragma once

// What the writers of the performance export's sections share within one
// run: the rows read straight from the engine, the run with the keys the
// earlier sections wrote, and the small conversions of their values.

#include "exchange/PerformanceExport.h"
#include "platform/Database.h"

#include <QHash>
#include <QLatin1StringView>
#include <QSet>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QXmlStreamWriter>
#include <memory>
#include <optional>

namespace qp::exchange::perf
{

constexpr qint32 kDureeAbsente = 99999999;
constexpr qint32 kPremierePlaceStatut = 9999991;
// The failure of a section whose cause is no database or runtime error.
constexpr qint32 kEchecSectionPerf = 5;
// A key given twice to one of the export's dictionaries.
constexpr qint32 kCleEnDouble = 457;

struct LigneRstPerf;
struct EquipeEkidenPerf;

// The rows of one reading statement, read straight from the engine: each
// column is found by name once, before the first row, and every value is
// read by its index without a record per row.
class LignesPerf
{
public:
    LignesPerf(Database &db, const QString &sql, const QVariantList &params = {}) : m_requete(db, sql)
    {
        m_requete.select(params);
    }
    bool next() { return m_requete.next(); }
    // The index of a column of the statement, by name in any case.
    int colonne(QLatin1StringView nom) const
    {
        for (int i = 0; i < m_requete.columnCount(); ++i)
            if (m_requete.columnName(i).compare(nom, Qt::CaseInsensitive) == 0)
                return i;
        throw Error(kEchecSectionPerf, QStringLiteral("Colonne absente de la requête : %1").arg(nom));
    }
    bool nul(int c) const { return m_requete.isNull(c); }
    qint64 entier(int c) const { return m_requete.integer(c); }
    // A stored boolean: any non-zero number is true, Null is false.
    bool vrai(int c) const { return !nul(c) && entier(c) != 0; }
    // A text column ("" for an empty text, Null for Null).
    QString texte(int c) const { return m_requete.text(c); }
    QVariant valeur(int c) const { return m_requete.value(c); }
    // The value as an attribute carries it (TexteAttributExport), without a
    // variant in between.
    QString attribut(int c) const
    {
        switch (m_requete.kind(c)) {
        case Statement::Kind::Null:
            return {};
        case Statement::Kind::Integer:
            return QString::number(entier(c));
        case Statement::Kind::Real:
            return TexteNombreExport(m_requete.value(c).toDouble());
        default:
            return texte(c);
        }
    }

private:
    Statement m_requete;
};

// The sections of one export run: the writer, the scope and the keys that
// earlier sections wrote, so that later ones only name elements of the file.
struct RunExportPerf {
    Database &db;
    const PorteeExportPerf &portee;
    const OptionsExportPerf &options;
    QXmlStreamWriter &xml;
    bool ekiden = false;
    bool exporte = false;
    // Keys written by earlier sections, so that a later one names only
    // elements of the file. Team key text -> EQGREF.
    QHash<QString, qint64> dicoEQG;
    // Filter number -> EG key of its ranking.
    QHash<qint64, qint64> dicoEGFiltre;
    QSet<qint64> clesEG;
    QSet<qint64> clesEEG;
    QSet<qint64> clesRST;
    // Race -> EG key of its first ranking written.
    QHash<qint64, qint64> premierEG;
    // The results of RST, read once for RST and PRF.
    std::shared_ptr<const QList<LigneRstPerf>> lignesRst;
    // The timed Ekiden teams, read once for RST and PRF.
    std::shared_ptr<const QList<EquipeEkidenPerf>> equipesEkiden;

    QSqlRecord competition;
    // The attributes of the element being written, kept for the next one.
    AttributsXml attributs;

    // The progress of the section being written: its base and its step.
    int progressionBase = 0;
    int progressionPas = 0;
    int progressionMontree = -1;
    // Shows base + position x step / total (halves to even), after the
    // element of row `position` (from 0) of the `total` rows the section
    // walks.
    void progression(qint64 position, qint64 total);

    void element(const QString &nom, const AttributsXml &attributs)
    {
        xml.writeStartElement(nom);
        for (const auto &[cle, valeur] : attributs.items())
            xml.writeAttribute(cle, valeur);
        xml.writeEndElement();
    }
};

// The number of rows a reading statement gives, for the progress of the
// section that walks them.
qint64 compterLignesPerf(Database &db, const QString &sql, const QVariantList &params = {});

// The stored flag as "O" or "N".
QString drapeauPerf(const QVariant &v);
// A date as yyyymmdd, "" for Null or no date.
QString dateExportPerf(const QVariant &v);
// A stored boolean: any non-zero number is true, Null is false.
bool vraiPerf(const QVariant &v);
// A team's name followed by its index when it has one.
QString nomEquipePerf(const QVariant &nom, const QVariant &indice);
std::optional<qint64> entierOuNulPerf(const LignesPerf &q, int c);
// The scope of one race, else of the competition's events.
QString porteeCourseOuCompetition(const PorteeExportPerf &p, QVariantList &params);
// The exported result alone when there is one, else the scope `autre` gives.
QString porteeParResultat(const PorteeExportPerf &p, QVariantList &params,
                          QString (*autre)(const PorteeExportPerf &, QVariantList &));

// The values of one RST element besides its key, in the order it carries
// them; its wind, lap and round attributes are always empty.
struct ValeursRstPerf {
    QString stRef;
    QString eqgRef;
    QString eegRef;
    QString paRef;
    QString placeC;
    QString place;
    QString placeCat;
    QString placeSexe;
    QString perf;
    QString perfC;
    QString qualif;
    QString tEng;
    QString nomEquipe;
    QString perfReelC;
    QString perfReelA;
};
// Writes the RST element of result `cle` (real times in real-time mode) and
// notes it written: the run has exported something.
void ecrireRstPerf(RunExportPerf &run, qint64 cle, const ValeursRstPerf &v);

// The values of the PRF element of result `cle`, which names its RST.
struct ValeursPrfPerf {
    QString perf;
    QString perfC;
    QString perfReelC;
    QString perfReelA;
};
void ecrirePrfPerf(RunExportPerf &run, qint64 cle, const ValeursPrfPerf &v);

// The section writers. A writer throws Error when it fails; what it wrote
// before stays in the document.
void sectionVER(RunExportPerf &run);
void sectionCC(RunExportPerf &run);
// ESC, ECS, EE and ST: one element per race of the scope.
void sectionsCourses(RunExportPerf &run, const QString &section);
void sectionPA(RunExportPerf &run);
void sectionJURY(RunExportPerf &run);
void sectionEG(RunExportPerf &run);
void sectionEQG(RunExportPerf &run);
void sectionEEG(RunExportPerf &run);
void sectionRST(RunExportPerf &run);
void sectionPRF(RunExportPerf &run);
void sectionRSTEEG(RunExportPerf &run);
void sectionRSTEkiden(RunExportPerf &run);
void sectionPRFEkiden(RunExportPerf &run);
void sectionENGER(RunExportPerf &run);
void sectionPOD(RunExportPerf &run);
void sectionREC(RunExportPerf &run);

} // namespace qp::exchange::perf
