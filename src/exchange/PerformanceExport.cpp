/*
 * Builds the performance export as one XML text, packs it into a ZIP archive and tells the user
 * how it ended. ExporterPerformance drives the run: it asks first, has ConstruireExportPerf write
 * the sections in memory, logs the errors gathered, and calls EcrireArchiveExportPerf only when
 * something was exported or an error occurred. The sections share one RunExportPerf, which holds
 * the database, the scope, the writer, a reused attribute list and the progress state. A failing
 * section is recorded and the next ones still run, so a document may hold records and errors
 * together.
 */
#include "exchange/PerformanceExport.h"

#include "core/HelpersZip.h"
#include "core/ImportLog.h"
#include "core/Runtime.h"
#include "core/StatusMessage.h"
#include "exchange/ExportSections.h"
#include "exchange/Leftovers.h"
#include "exchange/PerformanceExportRun.h"
#include "platform/Database.h"
#include "platform/FileReplace.h"
#include "platform/Interaction.h"
#include "platform/PrivateFolder.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>

namespace qp::exchange
{

namespace perf
{

// Maps a position inside the current section onto the whole bar. With a base of 10, a step of 5
// and position 50 of 200, the section has done 1.25, rounded to 1, and the bar shows 11.
void RunExportPerf::progression(qint64 position, qint64 total)
{
    if (!options.progression)
        return;
    // A total of zero or less gives a fraction of 0, so the bar stands at the section's base and
    // nothing is divided by zero.
    const double fraction = total > 0 ? double(progressionPas) / double(total) : 0.0;
    const int valeur = progressionBase + static_cast<int>(roundHalfEven(double(position) * fraction));
    // The bar is moved when its value changes.
    if (valeur == progressionMontree)
        return;
    progressionMontree = valeur;
    options.progression(valeur);
}

// The query is wrapped as a subquery, so its own placeholders stay in order and `params` serves
// both the count and the real read.
qint64 compterLignesPerf(Database &db, const QString &sql, const QVariantList &params)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(")"), params).toLongLong();
}

QString drapeauPerf(const QVariant &v)
{
    return vraiPerf(v) ? QStringLiteral("O") : QStringLiteral("N");
}

// Gives 2024-05-12 as "20240512"; a null or unreadable date gives the empty text, not an error.
QString dateExportPerf(const QVariant &v)
{
    if (v.isNull())
        return {};
    QDate d = v.toDate();
    // A value that does not convert directly is tried again on its first ten characters, the
    // length of yyyy-MM-dd, which leaves out a time written after the date.
    if (!d.isValid())
        d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

// Any number but 0 is true, so a flag stored as -1 counts as well as 1; null is false.
bool vraiPerf(const QVariant &v)
{
    return !v.isNull() && v.toLongLong() != 0;
}

// A name "Club" with index 2 gives "Club 2"; a null index gives the name alone, without a trailing
// space.
QString nomEquipePerf(const QVariant &nom, const QVariant &indice)
{
    return nom.toString() + (indice.isNull() ? QString() : QStringLiteral(" ") + indice.toString());
}

// Keeps a null column apart from a stored 0, which a plain integer read could not do.
std::optional<qint64> entierOuNulPerf(const LignesPerf &q, int c)
{
    return q.nul(c) ? std::nullopt : std::optional<qint64>(q.entier(c));
}

// Returns the condition and appends its value in the same call, so the text must be added to the
// query where its placeholder follows those already in `params`. The query must name the aliases
// used: `c` for a race, `e` for a whole competition.
QString porteeCourseOuCompetition(const PorteeExportPerf &p, QVariantList &params)
{
    if (p.noCourseOuEpreuve != 0) {
        params << p.noCourseOuEpreuve;
        return QStringLiteral(" AND c.nocourse = ?");
    }
    params << p.noCompetition;
    return QStringLiteral(" AND e.nocompetition = ?");
}

// The exported result alone when there is one, else the scope `autre` gives.
QString porteeParResultat(const PorteeExportPerf &p, QVariantList &params,
                          QString (*autre)(const PorteeExportPerf &, QVariantList &))
{
    // Only one of the two branches appends to `params`, which keeps one value for the placeholder
    // returned. A result number wins over the race and the competition, and needs the alias `s` in
    // the query.
    if (p.noResultat == 0)
        return autre(p, params);
    params << p.noResultat;
    return QStringLiteral(" AND s.noresultat = ?");
}

// Writes one RST element. The attributes are added in a fixed order, and those without a value
// here are still written, as empty texts.
void ecrireRstPerf(RunExportPerf &run, qint64 cle, const ValeursRstPerf &v)
{
    AttributsXml &a = run.attributs;
    // The list is shared by the elements of the run, so it must be emptied first or the previous
    // element's attributes would be written again.
    a.clear();
    a.add(QStringLiteral("RSTREF"), cle);
    a.add(QStringLiteral("STREF"), v.stRef);
    a.add(QStringLiteral("EQGREF"), v.eqgRef);
    a.add(QStringLiteral("EEGREF"), v.eegRef);
    a.add(QStringLiteral("PAREF"), v.paRef);
    a.add(QStringLiteral("RSTPLACEC"), v.placeC);
    a.add(QStringLiteral("RSTPLACE"), v.place);
    a.add(QStringLiteral("RSTPLACECAT"), v.placeCat);
    a.add(QStringLiteral("RSTPLACESEXE"), v.placeSexe);
    a.add(QStringLiteral("RSTPERF"), v.perf);
    a.add(QStringLiteral("RSTPERFC"), v.perfC);
    a.add(QStringLiteral("RSTPERFA"), v.perf);
    a.add(QStringLiteral("RSTVVENT"), QString());
    a.add(QStringLiteral("RSTTVENT"), QString());
    a.add(QStringLiteral("RSTQUALIF"), v.qualif);
    a.add(QStringLiteral("RSTNUMCOU"), QString());
    a.add(QStringLiteral("RSTNBP"), QString());
    a.add(QStringLiteral("RSTTENG"), v.tEng);
    a.add(QStringLiteral("RSTNOMEQU"), v.nomEquipe);
    if (run.options.modeTempsReel) {
        a.add(QStringLiteral("RSTPERFREELC"), v.perfReelC);
        a.add(QStringLiteral("RSTPERFREELA"), v.perfReelA);
    }
    run.element(QStringLiteral("RST"), a);
    // The key is remembered only once its element is written, and `exporte` is what later keeps
    // the document from being reported as empty.
    run.clesRST.insert(cle);
    run.exporte = true;
}

// Writes the PRF element that goes with a result. The same key serves as PRFREF and RSTREF, so
// result 120 gives performance 120 pointing to RST 120. Unlike the RST writer, it leaves `exporte`
// as it is.
void ecrirePrfPerf(RunExportPerf &run, qint64 cle, const ValeursPrfPerf &v)
{
    AttributsXml &a = run.attributs;
    a.clear();
    a.add(QStringLiteral("PRFREF"), cle);
    a.add(QStringLiteral("RSTREF"), cle);
    a.add(QStringLiteral("PRFESSAI"), QString());
    a.add(QStringLiteral("PRFESSAIC"), QString());
    a.add(QStringLiteral("PRFPERF"), v.perf);
    a.add(QStringLiteral("PRFPERFC"), v.perfC);
    a.add(QStringLiteral("PRFPERFA"), v.perf);
    a.add(QStringLiteral("PRFVVENT"), QString());
    a.add(QStringLiteral("PRFTVENT"), QString());
    a.add(QStringLiteral("PRFREU"), QString());
    a.add(QStringLiteral("PRFCOU"), QStringLiteral("N"));
    if (run.options.modeTempsReel) {
        a.add(QStringLiteral("PRFPERFREELC"), v.perfReelC);
        a.add(QStringLiteral("PRFPERFREELA"), v.perfReelA);
    }
    run.element(QStringLiteral("PRF"), a);
}

namespace
{

// Sends a section name to its writer. A name matched by no branch writes nothing and raises no
// error, so a section added to the dictionary needs its branch here or its element stays empty.
// ESC, ECS, EE and ST share one writer, which is told the name.
void ecrireSectionPerf(RunExportPerf &run, const QString &section)
{
    if (section == u"VER")
        sectionVER(run);
    else if (section == u"CC")
        sectionCC(run);
    else if (section == u"EG")
        sectionEG(run);
    else if (section == u"EQG")
        sectionEQG(run);
    else if (section == u"EEG")
        sectionEEG(run);
    else if (section == u"RST-EEG")
        sectionRSTEEG(run);
    else if (section == u"ENGER")
        sectionENGER(run);
    else if (section == u"POD")
        sectionPOD(run);
    else if (section == u"ESC" || section == u"ECS" || section == u"EE" || section == u"ST")
        sectionsCourses(run, section);
    else if (section == u"PA")
        sectionPA(run);
    else if (section == u"RST")
        sectionRST(run);
    else if (section == u"PRF")
        sectionPRF(run);
    else if (section == u"JURY")
        sectionJURY(run);
    else if (section == u"REC")
        sectionREC(run);
}

} // namespace

} // namespace perf

// The value becomes text first and is cleaned afterwards, so a text read from the database cannot
// bring a character XML refuses into the document.
void AttributsXml::add(const QString &nom, const QVariant &valeur)
{
    m_items.append({nom, NettoyerTexteXml(TexteAttributExport(valeur))});
}

void AttributsXml::add(const QString &nom, const QString &texte)
{
    m_items.append({nom, NettoyerTexteXml(texte)});
}

// Digits and a sign need no cleaning, so a whole number skips that step.
void AttributsXml::add(const QString &nom, qint64 nombre)
{
    m_items.append({nom, QString::number(nombre)});
}

QString TexteNombreExport(double nombre, const QLocale &locale)
{
    // Whole values are written as integers: 12.0 gives "12". The bound of 1e15 keeps the cast well
    // within qint64, and testing for a finite value first keeps infinities and NaN away from it.
    if (std::isfinite(nombre) && nombre == std::floor(nombre) && std::abs(nombre) < 1e15)
        return QString::number(qint64(nombre));
    // Other values follow the locale's decimal sign with at most 15 significant digits, so 12.5
    // gives "12,5" in French. The group separator is turned off because it would cut long numbers
    // into pieces.
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(nombre, 'g', 15);
}

// Null becomes the empty text, so it stays distinct from 0. Floating-point types need their own
// case to get the number format above; other types use QVariant's own conversion.
QString TexteAttributExport(const QVariant &valeur)
{
    if (valeur.isNull())
        return {};
    switch (valeur.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return TexteNombreExport(valeur.toDouble());
    // True is written as -1, not 1.
    case QMetaType::Bool:
        return valeur.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    default:
        return valeur.toString();
    }
}

namespace
{

// Serves as a quick scan, one UTF-16 unit at a time. It flags surrogates even when they form a
// valid pair, so a hit means the text needs a closer look, not that something must be removed.
// Tab, line feed and carriage return pass.
bool caractereXmlInterdit(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || c.isSurrogate() || u == 0xFFFE || u == 0xFFFF;
}

} // namespace

QString NettoyerTexteXml(const QString &texte)
{
    // Nearly every value is clean: it is then shared, not copied.
    const auto premier = std::find_if(texte.cbegin(), texte.cend(), caractereXmlInterdit);
    if (premier == texte.cend())
        return texte;
    // From here the text is rebuilt unit by unit. A text flagged only for valid pairs comes out
    // equal to what went in.
    QString propre;
    propre.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte.at(i);
        const char16_t u = c.unicode();
        // A high surrogate followed by its low half is one character and is kept whole; the
        // increment below steps over the low half, which would otherwise be dropped as a lone one
        // on the next turn.
        if (c.isHighSurrogate() && i + 1 < texte.size() && texte.at(i + 1).isLowSurrogate()) {
            propre += c;
            propre += texte.at(++i);
        } else if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF) {
            continue;
        } else if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) {
            continue;
        } else {
            propre += c;
        }
    }
    return propre;
}

// Errors come before everything else: a document with errors is AvecErreurs even when no record
// was exported, so the RienExporte answer means that nothing failed either.
IssueExportPerf DocumentExportPerf::issue() const
{
    if (!erreurs.isEmpty())
        return IssueExportPerf::AvecErreurs;
    return exporte ? IssueExportPerf::Exporte : IssueExportPerf::RienExporte;
}

namespace
{

// The Ekiden event an Ekiden export covers (0: the whole competition). One
// result is exported from its leg's results page, which names the leg race,
// while the sections read the number as an Ekiden event: the event of the
// result's leg, or of the leg race named, stands for it.
qint32 epreuveEkidenExportee(Database &db, const PorteeExportPerf &portee)
{
    if (portee.noCourseOuEpreuve == 0)
        return 0;
    QVariant epreuve;
    // The result is looked at first, because the number beside it then names a leg race. Without a
    // result, the number is looked up as a race only if it is no Ekiden event of this competition.
    if (portee.noResultat != 0)
        epreuve = db.scalar(QStringLiteral("SELECT c.noepreuvecompetitionek FROM tResultat r JOIN tCourse c ON "
                                           "c.nocourse = r.nocourse WHERE r.noresultat = ?"),
                            {portee.noResultat});
    else if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM tEpreuveCompetitionEk WHERE noepreuvecompetition = ? "
                                      "AND nocompetition = ?"),
                       {portee.noCourseOuEpreuve, portee.noCompetition})
                 .toInt() == 0)
        epreuve = db.scalar(QStringLiteral("SELECT noepreuvecompetitionek FROM tCourse WHERE nocourse = ?"),
                            {portee.noCourseOuEpreuve});
    // Null means that the number is already an event, or that no event was found for the leg; the
    // number given is then kept.
    return epreuve.isNull() ? portee.noCourseOuEpreuve : epreuve.toInt();
}

} // namespace

DocumentExportPerf ConstruireExportPerf(Database &db, const PorteeExportPerf &portee, const OptionsExportPerf &options)
{
    DocumentExportPerf document;
    // Written to text and encoded once at the end: a device would take
    // every piece encoded on its own. Without a device the writer declares
    // no encoding, so the declaration is written here.
    QString texte = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    QXmlStreamWriter xml(&texte);
    xml.setAutoFormatting(false);
    // A copy, because the caller's scope is const and an Ekiden competition changes its race or
    // event number below.
    PorteeExportPerf porteeLue = portee;
    perf::RunExportPerf run{db, porteeLue, options, xml};
    // Each failure adds a line such as "Bolc : RST -> reason", while `derniereErreur` is
    // overwritten, so the caller gets the last error and the log gets them all.
    const auto echec = [&document](const QString &section, qint32 numero, const QString &raison) {
        document.erreurs << QStringLiteral("Bolc : ") + section + QStringLiteral(" -> ") + raison;
        document.derniereErreur = Error(numero, raison, section);
    };
    // The competition record is read before any section, as it decides whether the run is an
    // Ekiden one. A failure here is logged under VER and the sections are still attempted.
    try {
        QSqlQuery q = db.query(QStringLiteral("SELECT c.*, d.noligue AS noliguedept, t.typegestion FROM tCompetition c "
                                              "LEFT JOIN tDept d ON d.nodept = c.nodept LEFT JOIN tTypeCompetition t "
                                              "ON t.notypecompet = c.notypecompet WHERE c.nocompetition = ?"),
                               {portee.noCompetition});
        if (q.next()) {
            run.competition = q.record();
            run.ekiden = run.competition.value(QStringLiteral("typegestion")).toInt() == 2;
        }
        // Must follow the test on `typegestion`: for other competitions the number stays a race
        // and is not translated.
        if (run.ekiden)
            porteeLue.noCourseOuEpreuve = epreuveEkidenExportee(db, portee);
    } catch (const Error &e) {
        echec(QStringLiteral("VER"), e.number(), e.description());
    }

    xml.writeStartElement(QStringLiteral("EXPORT_QUOREL"));
    const OrderedMap<qint32> sections = GetDictionnaireSectionsExport();
    const qint32 nombre = qint32(sections.size());
    for (const auto &[section, code] : sections) {
        // Integer division gives each section its slice: with 20 sections, code 3 starts at 10 and
        // has a step of 5. The codes must therefore count from 1 for the bar to start at 0.
        run.progressionBase = (code - 1) * 100 / nombre;
        run.progressionPas = 100 / nombre;
        // A total of 0 moves the bar to the start of the slice, even for a section that reports no
        // progress of its own.
        run.progression(0, 0);
        xml.writeStartElement(QStringLiteral("SECTION_") + section);
        // Each section has its own try block, so a failure ends that section alone. What it wrote
        // before failing stays in the document.
        try {
            perf::ecrireSectionPerf(run, section);
        } catch (const Error &e) {
            echec(section, e.number(), e.description());
        } catch (const std::exception &e) {
            // A standard exception carries no error number, so the general section failure number
            // is used.
            echec(section, perf::kEchecSectionPerf, QString::fromUtf8(e.what()));
        }
        // Runs after a failure too, which keeps the document balanced. It closes the innermost
        // open element, so a section must not leave one of its own open.
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    if (xml.hasError())
        echec(QStringLiteral("EXPORT_QUOREL"), perf::kEchecSectionPerf,
              QStringLiteral("Le document XML n'a pas pu être écrit."));
    document.xml = texte.toUtf8();
    document.exporte = run.exporte;
    return document;
}

// Builds department, date and place run together, then post and title after underscores: "075",
// 2024-05-12, "Paris", 0, "Cross" and suffix "A" give "07520240512Paris_0_Cross_A". No extension
// is added. An unknown competition leaves the suffix part alone, or the empty text.
QString GetNomFichierExportPerf(Database &db, qint32 noCompetition, const QString &suffixe)
{
    QString nom = suffixe.isEmpty() ? QString() : QStringLiteral("_") + suffixe;
    QSqlQuery q = db.query(QStringLiteral("SELECT nodept, debutcompetition, lieucompetition, multiposte, "
                                          "titrecompetition FROM tCompetition WHERE nocompetition = ?"),
                           {noCompetition});
    if (q.next()) {
        QString dept = q.value(0).toString();
        // A department of three spaces would put blanks at the head of the name, so it is written
        // "000".
        if (dept == QStringLiteral("   "))
            dept = QStringLiteral("000");
        nom = dept + perf::dateExportPerf(q.value(1)) + q.value(2).toString() + QStringLiteral("_") +
              q.value(3).toString() + QStringLiteral("_") + q.value(4).toString() + nom;
    }
    // Either slash in a place or a title would be taken as a folder separator, so both become
    // spaces.
    return nom.replace(QLatin1Char('/'), QLatin1Char(' ')).replace(QLatin1Char('\\'), QLatin1Char(' '));
}

// Drops the last four characters, whatever they are, and adds the new extension: "abc.zip" gives
// "abc.xml". The minimum guards shorter texts, since chopping more than the length is not allowed.
QString CheminXmlExportPerf(const QString &cheminArchive)
{
    return cheminArchive.chopped(std::min<qsizetype>(4, cheminArchive.size())) + QStringLiteral(".xml");
}

// The folder is left out, so the archive member has a bare name and can be placed in the private
// folder.
QString NomMembreExportPerf(const QString &cheminArchive)
{
    return QFileInfo(CheminXmlExportPerf(cheminArchive)).fileName();
}

zip::Result EcrireArchiveExportPerf(const QByteArray &xml, const QString &cheminArchive, const QString &motDePasse)
{
    // The XML and the archive are made in a private temporary folder under
    // the member's name; the folder goes away whatever happens (at the next
    // start when the program is killed). Not beside the archive: the path
    // less its last four characters may name a file of the user's (abc.xml
    // beside abc.zip, or a file of the parent folder for a name like "a.b"),
    // which would be replaced after a question that does not name it and
    // then deleted. The archive then takes its place beside the user's files
    // in one step: an older archive stays whole until the new one is
    // complete, and nothing of the export is left beside it.
    const PrivateFolder dossier(QDir::tempPath(), kPrefixeExportPerf);
    if (!dossier.isValid())
        return zip::Result::failure(QStringLiteral("Le dossier temporaire n'a pas pu être créé."));
    const QString cheminXml = dossier.filePath(NomMembreExportPerf(cheminArchive));
    const QString archivePrivee = dossier.filePath(QStringLiteral("archive.zip"));
    // Errors thrown while writing either file become a failed result, so the caller has one kind
    // of failure to handle.
    try {
        ReplacingFile document(cheminXml);
        document.write(xml);
        // The document must be committed before compression, which reads it back from its path.
        document.commit();
        const zip::Result r = zip::compressFile(cheminXml, archivePrivee, motDePasse);
        // Leaving here, before the destination is opened, keeps an older archive untouched when
        // compression fails.
        if (!r)
            return r;
        QFile archive(archivePrivee);
        if (!archive.open(QIODevice::ReadOnly))
            return zip::Result::failure(QStringLiteral("L'archive %1 ne peut pas être relue.").arg(archivePrivee),
                                        archive.errorString());
        ReplacingFile sortie(cheminArchive);
        // The archive passes through memory whole, as it is copied to a destination that may be on
        // another disk than the temporary folder.
        sortie.write(archive.readAll());
        sortie.commit();
    } catch (const Error &e) {
        return zip::Result::failure(e.description());
    }
    return zip::Result::success();
}

// Runs in a fixed order: question, document, log, archive, closing message. Any answer but Yes
// returns a default result before anything is read or written.
ResultatExportPerf ExporterPerformance(Interaction &ui, Database &db, const ExecutionExportPerf &execution)
{
    if (ui.message({.text = QStringLiteral("Ce traitement opère l'exportation des performances.\r\n"
                                           "Voulez-vous continuer ?"),
                    .buttons = Buttons::YesNo,
                    .icon = Icon::Question,
                    .title = QStringLiteral("Exportation des performances")}) != Answer::Yes)
        return {};
    const QString &archive = execution.cheminArchive;
    AfficheMessageStatut(ui, QStringLiteral("Exportation de données en cours."), true);
    // The status bar reads "Prêt" again before any closing box: the work is
    // over once it shows.
    const auto fermer = [&ui](const QString &texte, Icon icone) {
        ui.setPointer(Pointer::Default);
        AfficheMessageStatut(ui, pret(), false);
        ui.message({.text = texte, .icon = icone});
    };
    ui.setPointer(Pointer::Busy);
    ui.showProgress(100);
    ui.processEvents();
    // The options are copied so that the progress callback can be set without touching the
    // caller's; it replaces one already there.
    OptionsExportPerf options = execution.options;
    options.progression = [&ui](int valeur) {
        ui.setProgress(valeur);
        // The export runs inside this call, so events are handled at each move of the bar to let
        // the window repaint.
        ui.processEvents();
    };
    DocumentExportPerf document = ConstruireExportPerf(db, execution.portee, options);
    ui.hideProgress();
    // The log is replaced only when there are errors; after a run without any, the file of an
    // earlier run stays as it was.
    if (!document.erreurs.isEmpty()) {
        try {
            ImportLog log(execution.fichierLog, ImportLog::Mode::Replace);
            for (const QString &ligne : document.erreurs)
                log.writeLine(ligne);
        } catch (const Error &e) {
            document.erreurs << e.description();
        }
    }
    const IssueExportPerf issue = document.issue();
    // The closing text names the archive written, the file the user finds
    // on the disk: the XML document it holds is never left beside it, and a
    // path to it would name a file that is not there.
    const QString fin = QStringLiteral("Exportation du fichier '") + QDir::toNativeSeparators(archive) +
                        QStringLiteral("' terminée.\r\n");
    // Returns before the archive step, so an older archive of the same name is left in place.
    if (issue == IssueExportPerf::RienExporte) {
        fermer(fin + QStringLiteral("Aucune performance ou aucun jury n'a été exporté. Le fichier de "
                                    "performance n'a pas été créé"),
               Icon::Exclamation);
        return {.issue = issue};
    }
    // The archive is written before the closing message, which then tells
    // the truth about it.
    const zip::Result ecrit = EcrireArchiveExportPerf(document.xml, archive, execution.motDePasse);
    // This branch resets the pointer and the status itself instead of calling `fermer`, because
    // SignalerEchecZip does the telling and a second box would follow.
    if (!ecrit) {
        ui.setPointer(Pointer::Default);
        AfficheMessageStatut(ui, pret(), false);
        SignalerEchecZip(ui, OperationZip::Compression, ecrit.error);
        return {.issue = IssueExportPerf::ArchiveNonEcrite, .erreur = Error(kErreurZip, ecrit.error)};
    }
    if (issue == IssueExportPerf::Exporte)
        fermer(fin + QStringLiteral("Tous les enregistrements ont été effectués avec succès."), Icon::Information);
    else
        fermer(fin + QStringLiteral("Certaines erreurs sont survenues. Vous pouvez consulter le fichier ") +
                   execution.fichierLog,
               Icon::Exclamation);
    // With errors in some sections the archive has still been written; the result then carries the
    // last of them.
    return {.issue = issue, .erreur = document.derniereErreur};
}

} // namespace qp::exchange
