#include "core/ProgramSettings.h"

#include "core/ErrorHandler.h"
#include "core/RegistryStore.h"
#include "platform/Paths.h"

#include <QFileInfo>
#include <cmath>

namespace qp
{

namespace
{

QString marker()
{
    return mCommun_Registre::ValeurRegistreAbsente();
}

// The decimal text of a number read by the leading-number reader.
QString numberText(double v)
{
    if (std::floor(v) == v && std::fabs(v) < 1e15)
        return QString::number(static_cast<qlonglong>(v));
    return QString::number(v, 'g', 15);
}

void reportWriteFailure(const AppContext &ctx)
{
    mError::TraiteErreur(ctx.ui(), messageError(10613, QStringLiteral("base de registre")));
}

qint16 readInt16(const AppContext &ctx, const QString &name)
{
    return toInt16(val(mRegistre::GetValeurRegistre(ctx, name))).value_or(0);
}

bool writeInt16(const AppContext &ctx, const QString &name, qint16 value)
{
    return mRegistre::SetValeurRegistre(ctx, QString::number(value), name);
}

// Replaces every value whose name contains `family` by `values`, in one write.
bool replaceFamily(const AppContext &ctx, const QString &family, const QList<QPair<QString, QString>> &values)
{
    Settings &store = *ctx.settings;
    const QStringList doomed = mCommun_Registre::NomsValeurs(store, family);
    if (!store.writeMany(doomed, values)) {
        reportWriteFailure(ctx);
        return false;
    }
    return true;
}

} // namespace

namespace mRegistre
{

QString GetValeurRegistre(const AppContext &ctx, const QString &name)
{
    try {
        QString value;
        const qint32 rc = mCommun_Registre::LireRegistre(*ctx.settings, name, value);
        if (rc != -1) {
            mError::TraiteErreur(ctx.ui(), rt::error(rc));
            return QString("");
        }
        return value;
    } catch (const Error &e) {
        mError::TraiteErreur(ctx.ui(), e);
        return QString("");
    }
}

bool SetValeurRegistre(const AppContext &ctx, const QString &text, const QString &name)
{
    if (mCommun_Registre::EcrireRegistre(*ctx.settings, text, name) != -1) {
        reportWriteFailure(ctx);
        return false;
    }
    return true;
}

#define QP_TEXT_SETTING(Getter, Setter, Name)                                                                          \
    QString Getter(const AppContext &ctx)                                                                              \
    {                                                                                                                  \
        return GetValeurRegistre(ctx, nom::Name);                                                                      \
    }                                                                                                                  \
    bool Setter(const AppContext &ctx, const QString &value)                                                           \
    {                                                                                                                  \
        return SetValeurRegistre(ctx, value, nom::Name);                                                               \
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
#undef QP_TEXT_SETTING

QString GetMotDePasseReferentiel(const AppContext &ctx)
{
    const QString value = GetValeurRegistre(ctx, nom::MotDePasseReferentiel);
    return value.trimmed().isEmpty() ? kMotDePasseReferentielDefaut : value;
}

#define QP_INT16_SETTING(Getter, Setter, Name)                                                                         \
    qint16 Getter(const AppContext &ctx)                                                                               \
    {                                                                                                                  \
        return readInt16(ctx, nom::Name);                                                                              \
    }                                                                                                                  \
    bool Setter(const AppContext &ctx, qint16 value)                                                                   \
    {                                                                                                                  \
        return writeInt16(ctx, nom::Name, value);                                                                      \
    }

QP_INT16_SETTING(GetDebutSaisonJour, SetDebutSaisonJour, DebutSaisonJour)
QP_INT16_SETTING(GetDebutSaisonMois, SetDebutSaisonMois, DebutSaisonMois)
QP_INT16_SETTING(GetChgtCategJour, SetChgtCategJour, ChgtCategJour)
QP_INT16_SETTING(GetChgtCategMois, SetChgtCategMois, ChgtCategMois)
#undef QP_INT16_SETTING

QString GetRepertoireDefaultImport(const AppContext &ctx)
{
    return GetValeurRegistre(ctx, nom::RepertoireDefaultImport);
}
bool SetRepertoireDefaultImport(const AppContext &ctx, const QString &filePath)
{
    return SetValeurRegistre(ctx, mCommun::ExtraireRepertoire(filePath), nom::RepertoireDefaultImport);
}
QString GetRepertoireDefaultExport(const AppContext &ctx)
{
    return GetValeurRegistre(ctx, nom::RepertoireDefaultExport);
}
bool SetRepertoireDefaultExport(const AppContext &ctx, const QString &filePath)
{
    return SetValeurRegistre(ctx, mCommun::ExtraireRepertoire(filePath), nom::RepertoireDefaultExport);
}

bool IsModeTempsReel(const AppContext &ctx)
{
    return GetValeurRegistre(ctx, nom::ModeTempsReel).toUpper() == QStringLiteral("O");
}
bool SetModeTempsReel(const AppContext &ctx, const QString &value)
{
    return SetValeurRegistre(ctx, value, nom::ModeTempsReel);
}

OrderedMap<QString> GetDicoEkiden(const AppContext &ctx, int mode)
{
    const Settings &store = *ctx.settings;
    if (!store.isReadable())
        return {};
    OrderedMap<QString> legs;
    for (const QString &name : mCommun_Registre::NomsValeurs(store, nom::FamilleEkiden)) {
        const QString text = mCommun_Registre::LireValeurCle(store, name);
        const qsizetype sep = text.indexOf(u'_');
        if (mode == 0) {
            if (sep < 0)
                rt::raise(rt::kInvalidCall);
            legs.insert(name, text.left(sep));
        } else {
            legs.insert(name, numberText(val(text.mid(sep + 1))));
        }
    }
    return mFonction::TrierDictionnaire(legs).value_or(OrderedMap<QString>());
}

OrderedMap<QString> GetListeParcoursEkiden(const AppContext &ctx)
{
    return GetDicoEkiden(ctx, 0);
}
OrderedMap<QString> GetListeDistanceEkiden(const AppContext &ctx)
{
    return GetDicoEkiden(ctx, 1);
}

bool SetDicoEkiden(const AppContext &ctx, const OrderedMap<QString> &labels, const OrderedMap<QString> &distances)
{
    QList<QPair<QString, QString>> values;
    for (const auto &[key, label] : labels)
        values.append({numberText(val(key)) + QLatin1Char('_') + nom::FamilleEkiden,
                       label + QLatin1Char('_') + distances.value(key)});
    return replaceFamily(ctx, nom::FamilleEkiden, values);
}

bool SetListeParcoursEkiden(const AppContext &ctx, const OrderedMap<QString> &labels,
                            const OrderedMap<QString> &distances)
{
    return SetDicoEkiden(ctx, labels, distances);
}

OrderedMap<qint32> GetDicoPointsPlacingTable(const AppContext &ctx)
{
    const Settings &store = *ctx.settings;
    if (!store.isReadable())
        return {};
    QList<QPair<qint32, qint32>> rows;
    for (const QString &name : mCommun_Registre::NomsValeurs(store, nom::FamillePoints)) {
        const qint32 place = toLong(val(name)).value_or(0);
        const qint32 points = toLong(val(mCommun_Registre::LireValeurCle(store, name))).value_or(0);
        rows.append({place, points});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    OrderedMap<qint32> out;
    for (const auto &[place, points] : rows)
        out.add(QString::number(place) + QLatin1Char('P'), points);
    return out;
}

OrderedMap<qint32> GetPointsPlacingTable(const AppContext &ctx)
{
    return GetDicoPointsPlacingTable(ctx);
}

bool SetDicoPointsPlacingTable(const AppContext &ctx, const OrderedMap<qint32> &points)
{
    QList<QPair<QString, QString>> values;
    for (const auto &[key, p] : points)
        values.append({numberText(val(key)) + QLatin1Char('_') + nom::FamillePoints, QString::number(p)});
    return replaceFamily(ctx, nom::FamillePoints, values);
}

bool SetPointsPlacingTable(const AppContext &ctx, const OrderedMap<qint32> &points)
{
    return SetDicoPointsPlacingTable(ctx, points);
}

} // namespace mRegistre

namespace mMain
{

bool IsClubMaitre(const AppContext &ctx)
{
    const QString text = mRegistre::GetValeurRegistre(ctx, mRegistre::nom::ClubMaitre).trimmed();
    if (const auto n = toNumber(text))
        return *n != 0;
    if (text.compare(QStringLiteral("Faux"), Qt::CaseInsensitive) == 0 ||
        text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    return true;
}

bool IsGestionCategVx(const AppContext &ctx)
{
    return mRegistre::GetValeurRegistre(ctx, mRegistre::nom::TypeGestionCateg) == QStringLiteral("1");
}

bool IsGestionCategMx(const AppContext &ctx)
{
    return mRegistre::GetValeurRegistre(ctx, mRegistre::nom::TypeGestionCateg) == QStringLiteral("2");
}

OrderedMap<QString> LibellesEkidenDefaut()
{
    return {{"1_Ekiden", "5km"},  {"2_Ekiden", "10km"}, {"3_Ekiden", "5km"},
            {"4_Ekiden", "10km"}, {"5_Ekiden", "5km"},  {"6_Ekiden", "7km"}};
}

OrderedMap<QString> DistancesEkidenDefaut()
{
    return {{"1_Ekiden", "5000"},  {"2_Ekiden", "10000"}, {"3_Ekiden", "5000"},
            {"4_Ekiden", "10000"}, {"5_Ekiden", "5000"},  {"6_Ekiden", "7195"}};
}

namespace
{
// Reads a day or month; writes the default when it reads as 0. When the
// store cannot take the default (reported), the run goes on with it.
qint16 dayOrMonth(AppContext &ctx, qint16 (*get)(const AppContext &), bool (*set)(const AppContext &, qint16),
                  qint16 defaultValue)
{
    const qint16 v = get(ctx);
    if (v != 0)
        return v;
    return set(ctx, defaultValue) ? get(ctx) : defaultValue;
}

void writeWhenMissing(AppContext &ctx, const QString &name, const QString &value)
{
    if (mRegistre::GetValeurRegistre(ctx, name) == marker())
        mRegistre::SetValeurRegistre(ctx, value, name);
}
} // namespace

void InitParametresDefaut(AppContext &ctx)
{
    using namespace mRegistre;
    ctx.debutSaisonJour = dayOrMonth(ctx, GetDebutSaisonJour, SetDebutSaisonJour, 1);
    ctx.debutSaisonMois = dayOrMonth(ctx, GetDebutSaisonMois, SetDebutSaisonMois, 11);
    ctx.chgtCategJour = dayOrMonth(ctx, GetChgtCategJour, SetChgtCategJour, 1);
    ctx.chgtCategMois = dayOrMonth(ctx, GetChgtCategMois, SetChgtCategMois, 1);

    ctx.imgEtatG = GetImgEtatG(ctx);
    ctx.imgEtatD = GetImgEtatD(ctx);
    ctx.imgEtatP = GetImgEtatP(ctx);

    ctx.libelleEkiden = GetListeParcoursEkiden(ctx);
    if (ctx.libelleEkiden.isEmpty()) {
        if (SetDicoEkiden(ctx, LibellesEkidenDefaut(), DistancesEkidenDefaut())) {
            ctx.libelleEkiden = GetListeParcoursEkiden(ctx);
            ctx.distanceEkiden = GetListeDistanceEkiden(ctx);
        } else {
            ctx.libelleEkiden = LibellesEkidenDefaut();
            ctx.distanceEkiden = DistancesEkidenDefaut();
        }
    } else {
        ctx.distanceEkiden = GetListeDistanceEkiden(ctx);
    }

    ctx.niveauMenu = 2;

    writeWhenMissing(ctx, nom::ClubMaitre, QStringLiteral("1"));
    writeWhenMissing(ctx, nom::TypeGestionCateg, QStringLiteral("0"));
    if (GetValeurRegistre(ctx, nom::TailleBdd) == marker()) {
        const QFileInfo file(ctx.databasePath);
        if (!file.exists() || !file.isFile())
            throw rt::error(rt::kFileNotFound);
        SetValeurRegistre(ctx, QString::number(file.size()), nom::TailleBdd);
    }
    writeWhenMissing(ctx, nom::IntervalMaj, QStringLiteral("15"));
}

} // namespace mMain

} // namespace qp
