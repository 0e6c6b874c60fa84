/*
 * Keeps the program's settings as named texts in one store and turns them into typed values for
 * the rest of the program. Single values go through GetValeurRegistre and SetValeurRegistre; the
 * Ekiden legs and the placing points are families of numbered names, replaced whole by
 * replaceFamily. Both writing paths share one way of waiting for another writer and one failure
 * report. InitParametresDefaut fills in missing values at start-up, then works from copies held in
 * memory. A store must be opened before a value is read or written.
 */
#include "core/ProgramSettings.h"

#include "core/ErrorHandler.h"
#include "core/RegistryStore.h"
#include "core/Session.h"
#include "core/StatusMessage.h"
#include "platform/Interaction.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <QThread>
#include <cmath>

namespace qp
{

namespace
{

// The decimal text of a number read by the leading-number reader.
QString numberText(double v)
{
    // The bound keeps the cast within 64 bits and sends infinities to the other branch: 5000.0
    // gives "5000", while 1.5 fails the floor test and is written "1.5" below.
    if (std::floor(v) == v && std::fabs(v) < 1e15)
        return QString::number(static_cast<qlonglong>(v));
    return QString::number(v, 'g', 15);
}

// Shared by the single write and the family write, so that both tell the user of a failure in the
// same way.
void reportWriteFailure(Interaction &ui)
{
    TraiteErreur(ui, messageError(10613, QStringLiteral("base de registre")));
}

// A write's wait for another writer of the settings (another user's
// program, perhaps stopped): the windows stay painted meanwhile, and after a
// moment the status bar says why nothing moves, until the write is done.
class AttenteEcriture
{
public:
    AttenteEcriture(Interaction &ui, const std::function<void()> &avantAvis) : m_ui(ui), m_avantAvis(avantAvis) {}
    // Clears the status bar only when the notice was shown, so a write that went through quickly
    // leaves alone any text already there.
    ~AttenteEcriture()
    {
        if (m_dit)
            AfficheMessageStatut(m_ui, {}, false);
    }
    AttenteEcriture(const AttenteEcriture &) = delete;
    AttenteEcriture &operator=(const AttenteEcriture &) = delete;

    // The returned function captures this object, so the object must outlive the write that calls
    // it. It returns true at each call and so sets no limit of its own on the wait.
    AttenteVerrou fonction()
    {
        return [this] {
            // The wait is counted in steps, not read from a clock: six calls of 50 ms bring the
            // count to 300, and the seventh shows the notice. m_dit keeps it from being shown, and
            // the callback from being run, a second time.
            if (!m_dit && m_attendu >= kMomentAvantAvisParametresMs) {
                m_dit = true;
                if (m_avantAvis)
                    m_avantAvis();
                m_ui.setPointer(Pointer::Busy);
                AfficheMessageStatut(m_ui, texteParametresOccupes(), true);
            }
            m_ui.pause(kPasAttenteParametresMs);
            // A port without a window does not wait: the next try still
            // leaves the other writer the processor.
            QThread::msleep(1);
            m_attendu += kPasAttenteParametresMs;
            return true;
        };
    }

private:
    Interaction &m_ui;
    // A reference to the caller's function, not a copy: the settings object that holds it must
    // live as long as this wait. The function may be empty, hence the test before the call.
    const std::function<void()> &m_avantAvis;
    int m_attendu = 0;
    bool m_dit = false;
};

} // namespace

QString texteParametresOccupes()
{
    return QStringLiteral("Paramètres en cours d'enregistrement par un autre utilisateur");
}

// Until this has run on a default-constructed object there is no store, and the getters and
// setters dereference it without a test. Opening again destroys the previous store, so references
// obtained from store() before are no longer valid.
void ProgramSettings::open(const QString &filePath)
{
    m_store = std::make_unique<Settings>(filePath);
}

QString ProgramSettings::GetValeurRegistre(const QString &name) const
{
    return LireRegistre(*m_store, name);
}

bool ProgramSettings::SetValeurRegistre(Interaction &ui, const QString &text, const QString &name)
{
    // A named local rather than a temporary: the function handed to the write points back to it,
    // and its destructor removes the notice on both ways out.
    AttenteEcriture attente(ui, avantAvisAttente);
    if (!EcrireRegistre(*m_store, text, name, attente.fonction())) {
        reportWriteFailure(ui);
        return false;
    }
    return true;
}

qint16 ProgramSettings::readInt16(const QString &name) const
{
    // The missing marker, a text without a leading number and a number beyond 16 bits all end as
    // 0. dayOrMonth relies on this to recognise a value that needs its default.
    return toInt16(val(GetValeurRegistre(name))).value_or(0);
}

// Replaces every value whose name contains `family` by `values`, in one write.
// A store that cannot take it is told, as for any other setting: passed over
// in silence, the legs or points just typed would seem saved and be lost.
bool ProgramSettings::replaceFamily(Interaction &ui, const QString &family,
                                    const QList<QPair<QString, QString>> &values)
{
    // The old names go in the same write as the new values, so a shorter list leaves nothing
    // behind: going from six legs to four also removes 5_Ekiden and 6_Ekiden.
    const QStringList doomed = NomsValeurs(*m_store, family);
    AttenteEcriture attente(ui, avantAvisAttente);
    if (!m_store->writeMany(doomed, values, attente.fonction())) {
        reportWriteFailure(ui);
        return false;
    }
    return true;
}

// Defines the getter and setter of one text setting. The text passes unchecked both ways, and a
// missing value comes back as the marker, not as an empty text, so callers compare with
// ValeurRegistreAbsente() or trim first.
#define QP_TEXT_SETTING(Getter, Setter, Name)                                                                          \
    QString ProgramSettings::Getter() const                                                                            \
    {                                                                                                                  \
        return GetValeurRegistre(settingName::Name);                                                                   \
    }                                                                                                                  \
    bool ProgramSettings::Setter(Interaction &ui, const QString &value)                                                \
    {                                                                                                                  \
        return SetValeurRegistre(ui, value, settingName::Name);                                                        \
    }

QP_TEXT_SETTING(GetBase, SetBase, Base)
QP_TEXT_SETTING(GetOuvrirTypeCompet, SetOuvrirTypeCompet, OuvrirTypeCompet)
QP_TEXT_SETTING(GetOuvrirAnnee, SetOuvrirAnnee, OuvrirAnnee)
QP_TEXT_SETTING(GetOuvrirLigue, SetOuvrirLigue, OuvrirLigue)
QP_TEXT_SETTING(GetOuvrirInterReg, SetOuvrirInterReg, OuvrirInterReg)
QP_TEXT_SETTING(GetImgEtatG, SetImgEtatG, ImgEtatG)
QP_TEXT_SETTING(GetImgEtatD, SetImgEtatD, ImgEtatD)
QP_TEXT_SETTING(GetImgEtatP, SetImgEtatP, ImgEtatP)
QP_TEXT_SETTING(GetMajLicence, SetMajLicence, MajLicence)
QP_TEXT_SETTING(GetMajClub, SetMajClub, MajClub)
QP_TEXT_SETTING(GetIntervalMaj, SetIntervalMaj, IntervalMaj)
QP_TEXT_SETTING(GetDateArchivage, SetDateArchivage, DateArchivage)
QP_TEXT_SETTING(GetTailleBdd, SetTailleBdd, TailleBdd)
QP_TEXT_SETTING(GetClubMaitre, SetClubMaitre, ClubMaitre)
QP_TEXT_SETTING(GetTypeGestionCateg, SetTypeGestionCateg, TypeGestionCateg)

QString ProgramSettings::GetMotDePasseReferentiel() const
{
    // The missing marker is blank, so one trimmed test covers both a missing and a blank setting.
    // Trimming serves the test only: a stored password is returned with any spaces around it.
    const QString value = GetValeurRegistre(settingName::MotDePasseReferentiel);
    return value.trimmed().isEmpty() ? kMotDePasseReferentielDefaut : value;
}

QString ProgramSettings::GetMotDePasseExportPerf() const
{
    const QString value = GetValeurRegistre(settingName::MotDePasseExportPerf);
    return value.trimmed().isEmpty() ? kMotDePasseExportPerfDefaut : value;
}

qint64 ProgramSettings::GetTailleMaxDecompression() const
{
    constexpr qint64 kMegaOctet = qint64(1) << 20;
    constexpr qint64 kDefautMo = 512;
    const double mo = val(GetValeurRegistre(settingName::TailleMaxDecompression));
    // Written as a negation so that a value that is not a number would also take the default. The
    // upper bound, 1048576 megabytes or 2^40 bytes, keeps the product below well inside 64 bits.
    if (!(mo >= 1) || mo > 1024 * 1024)
        return kDefautMo * kMegaOctet;
    // The fraction is dropped before multiplying: "2.9" gives 2 megabytes, 2097152 bytes, while
    // "0.5" has already taken the default above.
    return static_cast<qint64>(mo) * kMegaOctet;
}

#undef QP_TEXT_SETTING

// Defines the getter and setter of one 16-bit setting, stored as decimal text. The getter cannot
// tell a stored 0 from a missing value.
#define QP_INT16_SETTING(Getter, Setter, Name)                                                                         \
    qint16 ProgramSettings::Getter() const                                                                             \
    {                                                                                                                  \
        return readInt16(settingName::Name);                                                                           \
    }                                                                                                                  \
    bool ProgramSettings::Setter(Interaction &ui, qint16 value)                                                        \
    {                                                                                                                  \
        return SetValeurRegistre(ui, QString::number(value), settingName::Name);                                       \
    }

QP_INT16_SETTING(GetDebutSaisonJour, SetDebutSaisonJour, DebutSaisonJour)
QP_INT16_SETTING(GetDebutSaisonMois, SetDebutSaisonMois, DebutSaisonMois)
QP_INT16_SETTING(GetChgtCategJour, SetChgtCategJour, ChgtCategJour)
QP_INT16_SETTING(GetChgtCategMois, SetChgtCategMois, ChgtCategMois)
#undef QP_INT16_SETTING

QString ProgramSettings::GetRepertoireDefaultImport() const
{
    return GetValeurRegistre(settingName::RepertoireDefaultImport);
}
bool ProgramSettings::SetRepertoireDefaultImport(Interaction &ui, const QString &filePath)
{
    return SetValeurRegistre(ui, ExtraireRepertoire(filePath), settingName::RepertoireDefaultImport);
}
QString ProgramSettings::GetRepertoireDefaultExport() const
{
    return GetValeurRegistre(settingName::RepertoireDefaultExport);
}
bool ProgramSettings::SetRepertoireDefaultExport(Interaction &ui, const QString &filePath)
{
    return SetValeurRegistre(ui, ExtraireRepertoire(filePath), settingName::RepertoireDefaultExport);
}

bool ProgramSettings::IsModeTempsReel() const
{
    // The text is not trimmed: "o" counts as true, but the missing marker or an "O" with a space
    // beside it reads as false.
    return GetValeurRegistre(settingName::ModeTempsReel).toUpper() == QStringLiteral("O");
}
bool ProgramSettings::SetModeTempsReel(Interaction &ui, const QString &value)
{
    return SetValeurRegistre(ui, value, settingName::ModeTempsReel);
}

bool ProgramSettings::IsClubMaitre() const
{
    // Trimming turns the missing marker into an empty text, which matches neither word for false
    // below and so ends as true.
    const QString text = GetClubMaitre().trimmed();
    if (const auto n = toNumber(text))
        return *n != 0;
    if (text.compare(QStringLiteral("Faux"), Qt::CaseInsensitive) == 0 ||
        text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    return true;
}

bool ProgramSettings::IsGestionCategVx() const
{
    return GetTypeGestionCateg() == QStringLiteral("1");
}

bool ProgramSettings::IsGestionCategMx() const
{
    return GetTypeGestionCateg() == QStringLiteral("2");
}

OrderedMap<QString> ProgramSettings::GetDicoEkiden(PartieEkiden partie) const
{
    const Settings &store = *m_store;
    // An unreadable store gives the same empty result as one without legs, so InitParametresDefaut
    // treats the two alike.
    if (!store.isReadable())
        return {};
    OrderedMap<QString> legs;
    for (const QString &name : NomsValeurs(store, settingName::FamilleEkiden)) {
        const QString text = LireValeurCle(store, name);
        // The first "_" separates the parts: "10km_10000" gives the label "10km" and the distance
        // "10000". A label holding "_" would be cut short, "a_b_5000" reading as "a" with distance
        // 0.
        const qsizetype sep = text.indexOf(u'_');
        if (partie == PartieEkiden::Libelle) {
            if (sep < 0)
                rt::raise(rt::kInvalidCall);
            legs.insert(name, text.left(sep));
        } else {
            // Without a separator, sep is -1 and the whole text is read as the distance, so "5000"
            // gives "5000" here where the label reading raises an error.
            legs.insert(name, numberText(val(text.mid(sep + 1))));
        }
    }
    // Sorting by number puts 10_Ekiden after 2_Ekiden. If two names share a number, as 1_Ekiden
    // and 01_Ekiden do, the sort gives nothing and the whole result is empty.
    return TrierDictionnaire(legs).value_or(OrderedMap<QString>());
}

OrderedMap<QString> ProgramSettings::GetListeParcoursEkiden() const
{
    return GetDicoEkiden(PartieEkiden::Libelle);
}
OrderedMap<QString> ProgramSettings::GetListeDistanceEkiden() const
{
    return GetDicoEkiden(PartieEkiden::Distance);
}

bool ProgramSettings::SetDicoEkiden(Interaction &ui, const OrderedMap<QString> &labels,
                                    const OrderedMap<QString> &distances)
{
    QList<QPair<QString, QString>> values;
    // The labels decide which legs are written, and the distance is looked up under the very same
    // key. Only the key's leading number goes into the name: key "2_Ekiden" with "10km" and
    // "10000" is stored as 2_Ekiden = "10km_10000".
    for (const auto &[key, label] : labels)
        values.append({numberText(val(key)) + QLatin1Char('_') + settingName::FamilleEkiden,
                       label + QLatin1Char('_') + distances.value(key)});
    return replaceFamily(ui, settingName::FamilleEkiden, values);
}

bool ProgramSettings::SetListeParcoursEkiden(Interaction &ui, const OrderedMap<QString> &labels,
                                             const OrderedMap<QString> &distances)
{
    return SetDicoEkiden(ui, labels, distances);
}

OrderedMap<qint32> ProgramSettings::GetDicoPointsPlacingTable() const
{
    const Settings &store = *m_store;
    if (!store.isReadable())
        return {};
    QList<QPair<qint32, qint32>> rows;
    for (const QString &name : NomsValeurs(store, settingName::FamillePoints)) {
        const qint32 place = toLong(val(name)).value_or(0);
        const qint32 points = toLong(val(LireValeurCle(store, name))).value_or(0);
        rows.append({place, points});
    }
    // Sorted on the number, since as text 10 would come before 2; rows with the same place keep
    // the order the store gave them.
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    OrderedMap<qint32> out;
    // The key changes form here: 3_PT holding "15" becomes "3P" -> 15. SetDicoPointsPlacingTable
    // goes back through the leading number, so a table read here can be written again as it is.
    for (const auto &[place, points] : rows)
        out.add(QString::number(place) + QLatin1Char('P'), points);
    return out;
}

OrderedMap<qint32> ProgramSettings::GetPointsPlacingTable() const
{
    return GetDicoPointsPlacingTable();
}

bool ProgramSettings::SetDicoPointsPlacingTable(Interaction &ui, const OrderedMap<qint32> &points)
{
    QList<QPair<QString, QString>> values;
    for (const auto &[key, p] : points)
        values.append({numberText(val(key)) + QLatin1Char('_') + settingName::FamillePoints, QString::number(p)});
    return replaceFamily(ui, settingName::FamillePoints, values);
}

bool ProgramSettings::SetPointsPlacingTable(Interaction &ui, const OrderedMap<qint32> &points)
{
    return SetDicoPointsPlacingTable(ui, points);
}

OrderedMap<QString> LibellesEkidenDefaut()
{
    // These keys must match those of DistancesEkidenDefaut, because SetDicoEkiden looks up each
    // distance under its label's key.
    return {{"1_Ekiden", "5km"},  {"2_Ekiden", "10km"}, {"3_Ekiden", "5km"},
            {"4_Ekiden", "10km"}, {"5_Ekiden", "5km"},  {"6_Ekiden", "7km"}};
}

OrderedMap<QString> DistancesEkidenDefaut()
{
    // The legs add up to 42195 m, the marathon distance, which is why the leg labelled 7km counts
    // 7195.
    return {{"1_Ekiden", "5000"},  {"2_Ekiden", "10000"}, {"3_Ekiden", "5000"},
            {"4_Ekiden", "10000"}, {"5_Ekiden", "5000"},  {"6_Ekiden", "7195"}};
}

namespace
{

using Getter = qint16 (ProgramSettings::*)() const;
using Setter = bool (ProgramSettings::*)(Interaction &, qint16);

// Reads a day or month; writes the default when it reads as 0. When the
// store cannot take the default (reported), the run goes on with it.
qint16 dayOrMonth(ProgramSettings &settings, Interaction &ui, Getter get, Setter set, qint16 defaultValue)
{
    const qint16 v = (settings.*get)();
    if (v != 0)
        return v;
    // After a successful write the value is read back, so the copy holds what the store returns. A
    // stored text that reads as 0, such as "abc", is overwritten just like a missing value.
    return (settings.*set)(ui, defaultValue) ? (settings.*get)() : defaultValue;
}

void writeWhenMissing(ProgramSettings &settings, Interaction &ui, const QString &name, const QString &value)
{
    // Only the missing marker triggers the write, so a value already present is kept whatever it
    // holds. The result is not tested: a failure has been reported by then and start-up goes on.
    if (settings.GetValeurRegistre(name) == ValeurRegistreAbsente())
        settings.SetValeurRegistre(ui, value, name);
}

} // namespace

// The session's databasePath must be set before the call, in case the database size has to be
// recorded. The opening filters and the real-time mode in the start-up copies are not filled here.
void InitParametresDefaut(ProgramSettings &settings, Session &session, Interaction &ui)
{
    using S = ProgramSettings;
    StartupSettings &copies = settings.startup;
    copies.debutSaisonJour = dayOrMonth(settings, ui, &S::GetDebutSaisonJour, &S::SetDebutSaisonJour, 1);
    copies.debutSaisonMois = dayOrMonth(settings, ui, &S::GetDebutSaisonMois, &S::SetDebutSaisonMois, 11);
    copies.chgtCategJour = dayOrMonth(settings, ui, &S::GetChgtCategJour, &S::SetChgtCategJour, 1);
    copies.chgtCategMois = dayOrMonth(settings, ui, &S::GetChgtCategMois, &S::SetChgtCategMois, 1);

    copies.imgEtatG = settings.GetImgEtatG();
    copies.imgEtatD = settings.GetImgEtatD();
    copies.imgEtatP = settings.GetImgEtatP();

    copies.libelleEkiden = settings.GetListeParcoursEkiden();
    // Empty means no legs, an unreadable store or two legs sharing a number; in each case the six
    // defaults replace the whole family.
    if (copies.libelleEkiden.isEmpty()) {
        if (settings.SetDicoEkiden(ui, LibellesEkidenDefaut(), DistancesEkidenDefaut())) {
            copies.libelleEkiden = settings.GetListeParcoursEkiden();
            copies.distanceEkiden = settings.GetListeDistanceEkiden();
        } else {
            // The store refused the defaults, so the copies take them directly and the run still
            // has its legs; the next start finds none and tries again.
            copies.libelleEkiden = LibellesEkidenDefaut();
            copies.distanceEkiden = DistancesEkidenDefaut();
        }
    } else {
        copies.distanceEkiden = settings.GetListeDistanceEkiden();
    }

    session.niveauMenu = 2;

    writeWhenMissing(settings, ui, settingName::ClubMaitre, QStringLiteral("1"));
    writeWhenMissing(settings, ui, settingName::TypeGestionCateg, QStringLiteral("0"));
    if (settings.GetTailleBdd() == ValeurRegistreAbsente()) {
        const QFileInfo file(session.databasePath);
        // Checked before the size is taken, because QFileInfo reports 0 for a file that does not
        // exist and that 0 would be stored. When this throws, the copies and the menu level are
        // already set, but the IntervalMaj default is not yet written.
        if (!file.exists() || !file.isFile())
            throw rt::error(rt::kFileNotFound);
        // The size in bytes is recorded only while the setting is missing; later starts leave the
        // stored figure as it is.
        settings.SetTailleBdd(ui, QString::number(file.size()));
    }
    writeWhenMissing(settings, ui, settingName::IntervalMaj, QStringLiteral("15"));
}

} // namespace qp
