/*
 * Writes the entries and results of a competition, or of one event or race of it, as exchange
 * text. ExporterTexte settles the options with the user, takes the columns from the custom choice
 * or from the source, writes two header lines and hands the writer to the source. ExportIndividuel
 * and ExportEkiden each have a query of their own but bind the same parameters, let Progression
 * count the rows per event and leave the writing to ecrireRequete, which finds values by column
 * name. Both queries must therefore name shared fields alike, return noepreuveligne and keep the
 * rows of an event together.
 */
#include "exchange/TextExport.h"

#include "core/Names.h"
#include "database/Catalogue.h"
#include "database/upgrade/ConfirmerEcrasement.h"
#include "exchange/ExchangeText.h"
#include "rules/LignesClassees.h"

#include <QFileInfo>
#include <QHash>
#include <QSqlRecord>

namespace qp::exchange
{

namespace
{

// The columns every event exports, then those an individual event adds.
const QStringList kColonnesEpreuve = {QStringLiteral("dossard"),
                                      QStringLiteral("nolicence"),
                                      QStringLiteral("nom"),
                                      QStringLiteral("prenom"),
                                      QStringLiteral("nationalite"),
                                      QStringLiteral("noclub"),
                                      QStringLiteral("noclubequipe"),
                                      QStringLiteral("nomequipe"),
                                      QStringLiteral("indiceequipe"),
                                      QStringLiteral("typeengagement"),
                                      QStringLiteral("commentaireengagement"),
                                      QStringLiteral("nodeptequipe"),
                                      QStringLiteral("ligueequipe"),
                                      QStringLiteral("typeparticipant"),
                                      QStringLiteral("commentaire"),
                                      QStringLiteral("anneenaissance"),
                                      QStringLiteral("categorie"),
                                      QStringLiteral("sexe"),
                                      QStringLiteral("nodept"),
                                      QStringLiteral("noligue"),
                                      QStringLiteral("nomepreuve"),
                                      QStringLiteral("nomcourse"),
                                      QStringLiteral("codeappel"),
                                      QStringLiteral("distancecourse"),
                                      QStringLiteral("duree"),
                                      QStringLiteral("place"),
                                      QStringLiteral("performancen"),
                                      QStringLiteral("qualif"),
                                      QStringLiteral("lieucompetition"),
                                      QStringLiteral("nomcompetition"),
                                      QStringLiteral("debutcompetition"),
                                      QStringLiteral("adresse1"),
                                      QStringLiteral("adresse2"),
                                      QStringLiteral("codepostal"),
                                      QStringLiteral("ville"),
                                      QStringLiteral("pratiquant"),
                                      QStringLiteral("typelicence")};
// No field is in both this list and kColonnesEpreuve, as colonnes goes through them one after the
// other. perfengagementn is not a result column, so an export without results still carries the
// performance given with the entry.
const QStringList kColonnesIndividuelles = {
    QStringLiteral("cotisationpaye"), QStringLiteral("certifmedicalfourni"), QStringLiteral("hc"),
    QStringLiteral("invite"),         QStringLiteral("perfengagementn"),     QStringLiteral("tpsofficiel"),
    QStringLiteral("tpsreel")};
// Written only when results are exported; the official and real times are
// written whatever the export.
const QStringList kColonnesResultat = {QStringLiteral("qualif"),          QStringLiteral("niveaures"),
                                       QStringLiteral("placeekiden"),     QStringLiteral("performancecumuln"),
                                       QStringLiteral("performanceindn"), QStringLiteral("place"),
                                       QStringLiteral("performancen")};
// Fields for which ecrireRequete passes true as the second argument of valeurExport. They are
// matched by name, so pratiquant is treated alike in the individual and the Ekiden export.
const QStringList kColonnesOuiNon = {QStringLiteral("cotisationpaye"), QStringLiteral("certifmedicalfourni"),
                                     QStringLiteral("hc"), QStringLiteral("invite"), QStringLiteral("pratiquant")};

// One row per entry and result of the individual events; an entry without
// result gives one row whose race and result fields are empty.
const QString kRequeteIndividuelle = QStringLiteral(
    "SELECT e.dossard AS dossard, a.nolicence AS nolicence, a.nom AS nom, a.prenom AS prenom, "
    "a.nationalite AS nationalite, a.noclub AS noclub, q.noclub AS noclubequipe, q.nomequipe AS nomequipe, "
    "q.indiceequipe AS indiceequipe, e.typeengagement AS typeengagement, q.nodept AS nodeptequipe, "
    "q.noligue AS ligueequipe, q.typeparticipant AS typeparticipant, e.commentaire AS commentaire, "
    "a.anneenaissance AS anneenaissance, a.categorie AS categorie, a.sexe AS sexe, a.nodept AS nodept, "
    "a.noligue AS noligue, p.nomepreuve AS nomepreuve, c.nomcourse AS nomcourse, c.codeappel AS codeappel, "
    "c.distancecourse AS distancecourse, c.duree AS duree, "
    "r.place AS place, r.performancen AS performancen, r.qualif AS qualif, o.lieucompetition AS lieucompetition, "
    "o.nomcompetition AS nomcompetition, o.debutcompetition AS debutcompetition, a.adresse1 AS adresse1, "
    "a.adresse2 AS adresse2, a.codepostal AS codepostal, a.ville AS ville, a.tel AS tel, a.email AS email, "
    "e.cotisationpaye AS cotisationpaye, e.certifmedicalfourni AS certifmedicalfourni, e.hc AS hc, "
    "e.invite AS invite, e.perfengagementn AS perfengagementn, a.pratiquant AS pratiquant, "
    "a.typelicence AS typelicence, r.niveaures AS niveaures, r.tpsofficiel AS tpsofficiel, r.tpsreel AS tpsreel, "
    "p.noepreuvecompetition AS noepreuveligne "
    "FROM tEngagement_Individuel e "
    "INNER JOIN tEpreuveCompetitionInd p ON p.noepreuvecompetition = e.noepreuvecompetition "
    "INNER JOIN tCompetition o ON o.nocompetition = p.nocompetition "
    "LEFT JOIN tAthlete a ON a.noathlete = e.noathlete "
    "LEFT JOIN tEquipe q ON q.noequipe = e.noequipe "
    "LEFT JOIN tResultat r ON r.noengagement = e.noengagement "
    "LEFT JOIN tCourse c ON c.nocourse = r.nocourse "
    "WHERE p.nocompetition = ? AND (? IS NULL OR p.noepreuvecompetition = ?) AND (? IS NULL OR r.nocourse = ?) "
    "AND (? = 0 OR COALESCE(r.qualif, '') <> '') ");

// A competition is written event by event, in the order of its events
// (by name, in French order), each sorted as asked; names in French order.
QString ordre(TriExport tri)
{
    // The event's number follows its name so that two events of the same name stay apart.
    // Progression restarts its count at each change of event, and mixed rows would send the bar
    // back and forth.
    const QString parEpreuve =
        QStringLiteral("ORDER BY p.nomepreuve") + names::kCollate + QStringLiteral(", p.noepreuvecompetition, ");
    // Each order has the entry number last, which settles ties between entries: two namesakes, or
    // two runners sharing a place, keep the same sequence from one export to the next.
    switch (tri) {
    // Places are counted within a race, so the race comes before the place; otherwise the first of
    // every race would stand together.
    case TriExport::CourseEtPlace:
        return parEpreuve + QStringLiteral("c.ordreedit, c.nocourse, ") + rules::ordrePlaces() +
               QStringLiteral(", e.noengagement");
    case TriExport::Dossard:
        return parEpreuve + QStringLiteral("e.dossard, e.noengagement");
    case TriExport::Nom:
        return parEpreuve + QStringLiteral("a.nom") + names::kCollate + QStringLiteral(", a.prenom") + names::kCollate +
               QStringLiteral(", e.noengagement");
    // No sort asked still gives a fixed order, by race then entry, because the rows must be
    // grouped by event in any case.
    case TriExport::Aucun:
        break;
    }
    return parEpreuve + QStringLiteral("c.nocourse, e.noengagement");
}

// The bound values both entry queries take: the competition, the event and
// the race (each twice: Null for every one), the qualified-only flag.
QVariantList parametresPortee(const PorteeExport &portee, const OptionsLignes &options)
{
    const QVariant epreuve = portee.noEpreuve ? QVariant(*portee.noEpreuve) : QVariant();
    const QVariant course = portee.noCourse ? QVariant(*portee.noCourse) : QVariant();
    // The values must follow the six placeholders of the WHERE clause, which is laid out alike in
    // both queries. Competition 12, event 5, no race and qualified only gives 12, 5, 5, NULL,
    // NULL, 1. When a race is given, its comparison also drops the entries without result, since
    // their r.nocourse is NULL.
    return {portee.noCompetition, epreuve, epreuve, course, course, options.qualifiesSeuls ? 1 : 0};
}

// The E/I column of the qualified, from the marks the qualification writes:
// "qe" and "q" give E, "qi" gives I; anything else, "QI" typed in capitals
// too, gives nothing.
QString typeEngagementQualifie(const QVariant &qualif)
{
    // A null mark reads as an empty string and gives nothing. The query keeps every mark that is
    // not empty, so with qualified only a row marked "QI" is still written, with this column
    // empty.
    const QString q = qualif.toString();
    if (q == u"qe" || q == u"q")
        return QStringLiteral("E");
    if (q == u"qi")
        return QStringLiteral("I");
    return {};
}

} // namespace

std::optional<OrderedMap<QString>> ExportIndividuel::colonnes()
{
    // Counts over the whole competition, even when one event or race is asked. Without an
    // individual event there are no columns to give, and ExporterTexte ends the export as
    // abandoned.
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM tEpreuveCompetitionInd WHERE nocompetition = ?"),
                    {m_portee.noCompetition})
            .toLongLong() == 0)
        return std::nullopt;
    // The columns of every event first, then the individual event's own: a
    // reader that goes by position finds each where the format puts it.
    const OrderedMap<QString> labels = GetLibelleChampExport();
    OrderedMap<QString> out;
    // The lists only select: within each pass the fields keep the order of the labels, not that of
    // the list, and a field without a label is left out.
    for (const auto &[field, label] : labels)
        if (kColonnesEpreuve.contains(field))
            out.insert(field, label);
    for (const auto &[field, label] : labels)
        if (kColonnesIndividuelles.contains(field))
            out.insert(field, label);
    return out;
}

namespace
{

// How the rows move the progress bar. A competition shares the bar among
// its events in their order (each a span of 100 divided by their number,
// halves to even, from the span of those before it); an event or a race has
// it whole. Within its span an event moves the bar at each of its rows.
class Progression
{
public:
    // Counts the rows before the first one is written, by running the export's query once more
    // inside a GROUP BY. `requete` comes without its ORDER BY, which a count has no use for, and
    // `parametres` must be those of the export itself, or the counts would not match the rows that
    // follow.
    Progression(Database &db, const PorteeExport &portee, const QString &tableEpreuves, const QString &requete,
                const QVariantList &parametres)
    {
        // Only a whole competition has spans to share out. Otherwise m_debuts stays empty and
        // avancer falls back on start 0 and span 100.
        if (!portee.noEpreuve && !portee.noCourse) {
            // The same order as in ordre and kOrdreEkiden, so that the starts rise as the events
            // are written. Events without any entry are listed too, and the bar jumps over their
            // span.
            const QList<QVariantMap> epreuves =
                db.rows(QStringLiteral("SELECT noepreuvecompetition FROM %1 WHERE nocompetition = ? "
                                       "ORDER BY nomepreuve%2, noepreuvecompetition")
                            .arg(tableEpreuves, names::kCollate),
                        {portee.noCompetition});
            // Three events get 33 each and start at 0, 33 and 66. Eight get 12, because 12.5 goes
            // to the even side, and the last starts at 84. The test for an empty list avoids a
            // division by zero.
            const int part = epreuves.isEmpty() ? 100 : int(roundHalfEven(100.0 / double(epreuves.size())));
            for (qsizetype i = 0; i < epreuves.size(); ++i)
                m_debuts.insert(epreuves[i].value(QStringLiteral("noepreuvecompetition")).toInt(),
                                {int(i) * part, part});
        }
        // Keyed by the same event number as m_debuts. An event without rows gets no entry here,
        // which avancer reads as 0.
        for (const QVariantMap &r :
             db.rows(QStringLiteral("SELECT noepreuveligne, COUNT(*) AS n FROM (%1) GROUP BY noepreuveligne "
                                    "ORDER BY noepreuveligne")
                         .arg(requete),
                     parametres))
            m_lignes.insert(r.value(QStringLiteral("noepreuveligne")).toInt(),
                            r.value(QStringLiteral("n")).toLongLong());
    }

    // The bar at the row of `epreuve` about to be written.
    void avancer(Interaction &ui, qint32 epreuve)
    {
        // The rows come grouped by event, so a new number means that the previous event is
        // finished and that the count starts again within the new span.
        if (epreuve != m_epreuve) {
            m_epreuve = epreuve;
            m_position = 0;
        }
        const auto [debut, part] = m_debuts.value(epreuve, {0, 100});
        const qint64 n = m_lignes.value(epreuve, 0);
        // The test keeps an event that was not counted from dividing by zero; the bar then stays
        // at the start of its span.
        const double pas = n > 0 ? double(part) / double(n) : 0.0;
        // For the second of three events, with four rows, the start is 33 and the step 33 / 4 =
        // 8.25. The rows show 33, 41, 49 (16.5 goes to 16) and 58. Rounding the product, not the
        // step, keeps errors from adding up over many rows.
        ui.setProgress(debut + int(roundHalfEven(double(m_position) * pas)));
        ++m_position;
    }

private:
    QHash<qint32, std::pair<int, int>> m_debuts; // event: start and span
    QHash<qint32, qint64> m_lignes;              // event: its rows
    qint32 m_epreuve = -1;
    qint64 m_position = 0;
};

// The rows of an export query, one line each, valued by column name; a
// column the query lacks, a result column outside a results export and the
// bib when not asked are empty.
qint64 ecrireRequete(QSqlQuery &query, ExchangeWriter &writer, const OrderedMap<QString> &colonnes,
                     const OptionsLignes &options, Interaction &ui, Progression &progression)
{
    const QSqlRecord record = query.record();
    // Field positions are looked up once, before the loop, in the order of the columns. A column
    // the query lacks gets -1 and stays empty on each row, as placeekiden would with the
    // individual query.
    QList<int> positions;
    for (const auto &[field, label] : colonnes) {
        (void)label;
        positions << record.indexOf(field);
    }
    qint64 rows = 0;
    const QStringList fields = colonnes.keys();
    // Both queries select this field to drive the bar; the column lists above do not name it.
    const int epreuve = record.indexOf(QStringLiteral("noepreuveligne"));
    while (query.next()) {
        // Moving the bar lets window events through.
        progression.avancer(ui, query.value(epreuve).toInt());
        ui.processEvents();
        QStringList values;
        values.reserve(fields.size());
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const QString &field = fields.at(i);
            const int at = positions.at(i);
            // A hidden column gives an empty value instead of being skipped: each line needs as
            // many values as the header lines, or the columns after it would shift to the left.
            if (at < 0 || (!options.resultats && kColonnesResultat.contains(field)) ||
                (!options.dossards && field == u"dossard")) {
                values << QString();
                continue;
            }
            const QVariant value = query.value(at);
            // The mark is read straight from the query, since the qualif column itself is blank in
            // an export of the qualified, where results are off. For an Ekiden this replaces the
            // constant 'E' of the query by the letter drawn from the team's own mark, ee.qualif.
            if (options.qualifiesSeuls && field == u"typeengagement")
                values << typeEngagementQualifie(query.value(QStringLiteral("qualif")));
            else if (field == u"debutcompetition")
                values << dateExport(value);
            else if (field == u"commentaire" && !value.isNull())
                // A comment typed on several lines goes on one: its line
                // feeds are dropped, its carriage returns become blanks.
                values << texteExport(value.toString().remove(u'\n'));
            else
                values << valeurExport(value, kColonnesOuiNon.contains(field));
        }
        writer.writeRecord(values);
        ++rows;
    }
    return rows;
}

// One row per relay member of the Ekiden events' team entries, with the
// team's category, sex, place and cumulated time and the leg's own time; a
// team entry without legs gives one row, its runner's columns empty.
const QString kRequeteEkiden = QStringLiteral(
    "SELECT cr.dossard AS dossard, a.nolicence AS nolicence, a.nom AS nom, a.prenom AS prenom, "
    "a.nationalite AS nationalite, a.noclub AS noclub, q.noclub AS noclubequipe, q.nomequipe AS nomequipe, "
    "q.indiceequipe AS indiceequipe, 'E' AS typeengagement, q.nodept AS nodeptequipe, q.noligue AS ligueequipe, "
    "q.typeparticipant AS typeparticipant, ee.commentaire AS commentaire, a.anneenaissance AS anneenaissance, "
    "a.categorie AS categorie, a.sexe AS sexe, a.nodept AS nodept, a.noligue AS noligue, "
    "p.nomepreuve AS nomepreuve, c.nomcourse AS nomcourse, c.codeappel AS codeappel, "
    "c.distancecourse AS distancecourse, c.duree AS duree, "
    "r.place AS place, r.performancen AS performancen, ee.qualif AS qualif, o.lieucompetition AS lieucompetition, "
    "o.nomcompetition AS nomcompetition, o.debutcompetition AS debutcompetition, a.adresse1 AS adresse1, "
    "a.adresse2 AS adresse2, a.codepostal AS codepostal, a.ville AS ville, a.tel AS tel, a.email AS email, "
    "cr.ordreathlete AS ordreathlete, q.categorie AS categorieekiden, q.sexe AS sexeekiden, "
    "ee.place AS placeekiden, ee.performancecumuln AS performancecumuln, r.performanceindn AS performanceindn, "
    "a.pratiquant AS pratiquant, a.typelicence AS typelicence, r.niveaures AS niveaures, "
    "ee.noepreuvecompetition AS noepreuveligne "
    "FROM tEngagementEkiden ee "
    "INNER JOIN tEpreuveCompetitionEk p ON p.noepreuvecompetition = ee.noepreuvecompetition "
    "INNER JOIN tCompetition o ON o.nocompetition = p.nocompetition "
    "LEFT JOIN tCompositionRelais cr ON cr.noengagement = ee.noengagement "
    "LEFT JOIN tEquipe q ON q.noequipe = ee.noequipe "
    "LEFT JOIN tAthlete a ON a.noathlete = cr.noathlete "
    "LEFT JOIN tResultat r ON r.nocompositionrelais = cr.nocompositionrelais "
    "LEFT JOIN tCourse c ON c.nocourse = r.nocourse "
    "WHERE p.nocompetition = ? AND (? IS NULL OR p.noepreuvecompetition = ?) AND (? IS NULL OR r.nocourse = ?) "
    "AND (? = 0 OR COALESCE(ee.qualif, '') <> '') ");
// The members of a team follow one another in leg order, and the composition number settles equal
// legs. OptionsLignes::tri plays no part here: a sort chosen by the user has no effect on a relay
// export.
const QString kOrdreEkiden =
    QStringLiteral("ORDER BY p.nomepreuve") + names::kCollate +
    QStringLiteral(", ee.noepreuvecompetition, ee.noequipe, cr.ordreathlete, cr.nocompositionrelais");

// The last three are also in kColonnesResultat, so without results they keep their place in the
// file but stay empty.
const QStringList kColonnesEkiden = {QStringLiteral("ordreathlete"),      QStringLiteral("categorieekiden"),
                                     QStringLiteral("sexeekiden"),        QStringLiteral("placeekiden"),
                                     QStringLiteral("performancecumuln"), QStringLiteral("performanceindn")};

} // namespace

qint64 ExportIndividuel::ecrireLignes(ExchangeWriter &writer, const OrderedMap<QString> &colonnes,
                                      const OptionsLignes &options, Interaction &ui)
{
    const QVariantList parametres = parametresPortee(m_portee, options);
    // Built before the main query from the same text and values, so that its counts match the rows
    // about to be read.
    Progression progression(m_db, m_portee, QStringLiteral("tEpreuveCompetitionInd"), kRequeteIndividuelle, parametres);
    // The query text ends with a blank, so the ORDER BY can be joined to it directly.
    QSqlQuery query = m_db.query(kRequeteIndividuelle + ordre(options.tri), parametres);
    return ecrireRequete(query, writer, colonnes, options, ui, progression);
}

std::optional<OrderedMap<QString>> ExportEkiden::colonnes()
{
    // Relay events have a table of their own, so a competition may hold both kinds; each source
    // looks only for its own.
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM tEpreuveCompetitionEk WHERE nocompetition = ?"),
                    {m_portee.noCompetition})
            .toLongLong() == 0)
        return std::nullopt;
    const OrderedMap<QString> labels = GetLibelleChampExport();
    OrderedMap<QString> out;
    for (const auto &[field, label] : labels)
        if (kColonnesEpreuve.contains(field))
            out.insert(field, label);
    // This loop goes through the list, not the labels, so the relay columns come after the shared
    // ones in the fixed order of kColonnesEkiden.
    for (const QString &field : kColonnesEkiden)
        out.insert(field, labels.value(field));
    return out;
}

qint64 ExportEkiden::ecrireLignes(ExchangeWriter &writer, const OrderedMap<QString> &colonnes,
                                  const OptionsLignes &options, Interaction &ui)
{
    const QVariantList parametres = parametresPortee(m_portee, options);
    // The table must be the one the query joins, because the spans are found again by the event
    // number each row returns as noepreuveligne.
    Progression progression(m_db, m_portee, QStringLiteral("tEpreuveCompetitionEk"), kRequeteEkiden, parametres);
    QSqlQuery query = m_db.query(kRequeteEkiden + kOrdreEkiden, parametres);
    return ecrireRequete(query, writer, colonnes, options, ui, progression);
}

QString texteFinExport(TypeExportation type)
{
    switch (type) {
    case TypeExportation::Competition:
        return QStringLiteral("Exportation de la compétition terminée avec succès.");
    case TypeExportation::FichierChrono:
        return QStringLiteral("Exportation des données du chronomètre terminée avec succès.");
    case TypeExportation::Engages:
        return QStringLiteral("Exportation des engagé(e)s terminée avec succès");
    case TypeExportation::Qualifies:
        return QStringLiteral("Exportation des qualifié(e)s terminée avec succès");
    case TypeExportation::Resultats:
        return QStringLiteral("Exportation des résultats terminée avec succès");
    case TypeExportation::Personnalise:
        return QStringLiteral("Exportation personnalisée terminée avec succès");
    case TypeExportation::Qualifiables:
        return QStringLiteral("Exportation des qualifiables terminée avec succès");
    // These types have no end text here; ExporterTexte would show an empty message for them.
    case TypeExportation::Performance:
    case TypeExportation::Jury:
        return {};
    }
    return {};
}

// Ends with Abandonne when the user refuses to replace the file, when no custom choice is made or
// when the source has no columns. All of this is settled before the writer is created, so an
// abandoned export leaves the file alone.
IssueExport ExporterTexte(Interaction &ui, const DemandeExport &demande, ExportSource &source)
{
    OptionsLignes options;
    // The type alone decides both options. Engages, for instance, sets neither: all entries are
    // written, and place and performancen go out empty.
    options.qualifiesSeuls = demande.type == TypeExportation::Qualifies;
    options.resultats = demande.type == TypeExportation::Resultats || demande.type == TypeExportation::Personnalise;
    // Asked only when results are not exported; an answer other than Yes leaves the bib column
    // empty but present.
    if (!options.resultats)
        options.dossards = ui.message(QStringLiteral("Voulez-vous exporter les n° de dossard ?"), Buttons::YesNo,
                                      Icon::Question) == Answer::Yes;
    if (QFileInfo::exists(demande.fichier) && !upgrade::ConfirmerEcrasementFichier(ui, demande.fichier))
        return IssueExport::Abandonne;

    std::optional<OrderedMap<QString>> colonnes;
    if (demande.type == TypeExportation::Personnalise) {
        // A request that brings no way to choose is treated like a cancelled choice.
        const std::optional<ColonnesPersonnalisees> choix =
            demande.personnalise ? demande.personnalise() : std::nullopt;
        if (!choix)
            return IssueExport::Abandonne;
        // The chosen columns replace those of the source, whose colonnes() is not called. A
        // competition without events of the source's kind is therefore not stopped here: its query
        // returns no row and the export ends with RienAExporter.
        colonnes = choix->colonnes;
        options.tri = choix->tri;
    } else {
        colonnes = source.colonnes();
    }
    if (!colonnes)
        return IssueExport::Abandonne;

    // Created once the questions are over and held until the function returns, so it covers the
    // writing and the end message.
    const BusyProgress attente(ui, 100);

    ExchangeWriter writer(demande.fichier);
    // Both header lines follow the order of the map, labels then field names, and ecrireRequete
    // writes its values in that order too.
    writer.writeRecord(colonnes->values());
    writer.writeRecord(colonnes->keys());
    const qint64 rows = source.ecrireLignes(writer, *colonnes, options, ui);
    writer.finish();
    // The file is already finished at this point, so an export without rows leaves one that holds
    // the two header lines.
    if (rows > 0) {
        ui.message(texteFinExport(demande.type), Buttons::Ok, Icon::Information);
        return IssueExport::Ecrit;
    }
    ui.message(QStringLiteral("Aucune donnée à exporter !"), Buttons::Ok, Icon::Information);
    return IssueExport::RienAExporter;
}

} // namespace qp::exchange
