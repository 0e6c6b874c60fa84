#include "model/races/ParamCourse.h"

#include "core/Names.h"
#include "core/Performance.h"
#include "core/Runtime.h"
#include "database/RowWriter.h"
#include "platform/Database.h"
#include "rules/DetailTours.h"
#include "rules/TempsEkiden.h"
#include "rules/Validation.h"

#include <utility>

namespace qp::races
{

namespace
{

// The engine's number of "no current record": no row where one was read.
constexpr qint32 kAucunEnregistrementEnCours = 3021;

QVariant reglageOuNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A count typed in a box: its number, rounded as its whole-number field
// takes it ("4.5" is 4, "4.7" is 5), Null when empty. A text that is no
// number, or a number beyond a whole number, goes as typed, for the write to
// refuse it (893) rather than store another value in its place and tell
// nothing.
QVariant nombreOuNull(const QString &text)
{
    if (const std::optional<double> n = toNumber(text))
        if (const std::optional<qint32> entier = toLong(*n))
            return *entier;
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text);
}

// A minimum typed in a box: -1 (no rule) when it is not a number; a number
// goes to the write, which rounds it as its field takes it or refuses it.
QVariant minimumOuAucun(const QString &text)
{
    const std::optional<double> n = toNumber(text);
    return n ? QVariant(*n) : QVariant(-1);
}

QString coche(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

reference::PickList ChargerCodesEpreuveOff(Database &db)
{
    reference::PickList list;
    for (const QVariantMap &r :
         db.rows(QStringLiteral("SELECT DISTINCT NomEpreuve, CodeAppel FROM tEpreuve"
                                " WHERE CodeFamille IN (?, ?, ?) AND CodeAppel <> ?"
                                " ORDER BY CodeAppel, NomEpreuve") +
                     names::kCollate,
                 {QStringLiteral("Fo"), QStringLiteral("Mo"), QStringLiteral("Tr"), QStringLiteral("296")})) {
        const QString code = r.value(QStringLiteral("codeappel")).toString();
        reference::PickItem &item =
            list.addText(r.value(QStringLiteral("nomepreuve")).toString(), static_cast<int>(val(code)));
        item.key = code;
    }
    return list;
}

DefautsEpreuveOfficielle defautsEpreuveOfficielle(Database &db, const QString &codeAppel, const QString &formatPerf)
{
    DefautsEpreuveOfficielle d;
    const QList<QVariantMap> rows =
        db.rows(QStringLiteral("SELECT OrdreTri, Distance FROM tEpreuve WHERE CodeAppel = ?"), {codeAppel});
    if (rows.isEmpty())
        return d;
    const QVariantMap &row = rows.first();
    const QString distance = nzText(row.value(QStringLiteral("distance")));
    d.epreuveDuree = row.value(QStringLiteral("ordretri")).toString() == QLatin1String("D");
    if (!d.epreuveDuree) {
        d.distance = distance;
        return d;
    }
    try {
        d.duree = FormaterPerformance(formatPerf, distance).texte;
    } catch (const Error &e) {
        d.refusDuree = e;
    }
    return d;
}

ReponseInfoEpreuveOff GetInfoEpreuveOff(Database &db, const QString &codeAppel)
{
    ReponseInfoEpreuveOff reponse;
    try {
        const QList<QVariantMap> rows = db.rows(
            QStringLiteral("SELECT NomEpreuve, CodeFamille, OrdreTri FROM tEpreuve WHERE CodeAppel = ?"), {codeAppel});
        if (rows.isEmpty())
            throw Error(kAucunEnregistrementEnCours, QStringLiteral("Aucun enregistrement en cours."),
                        QStringLiteral("GetInfoEpreuveOff"));
        const QVariantMap &r = rows.first();
        // A Null field is no text: the copy stops there.
        for (const auto &[champ, valeur] :
             {std::pair{"nomepreuve", &reponse.info.nom}, std::pair{"codefamille", &reponse.info.codeFamille},
              std::pair{"ordretri", &reponse.info.ordreTri}}) {
            const QVariant v = r.value(QLatin1String(champ));
            if (v.isNull())
                throw rt::error(rt::kInvalidNull, QStringLiteral("GetInfoEpreuveOff"));
            *valeur = v.toString();
        }
    } catch (const Error &e) {
        reponse.erreur = e;
    }
    return reponse;
}

VerrouEpreuveOfficielle IsEpreuveOfficielleNonModifiable(Database &db, bool codifiee, const QString &codeAppel)
{
    if (!codifiee || codeAppel.isEmpty())
        return {};
    const QList<QVariantMap> rows =
        db.rows(QStringLiteral("SELECT Modifiable, Distance FROM tEpreuve WHERE CodeAppel = ?"), {codeAppel});
    if (rows.isEmpty())
        return {};
    return {.nonModifiable = !Database::fromStored(rows.first().value(QStringLiteral("modifiable"))),
            .distanceNonModifiable = !rows.first().value(QStringLiteral("distance")).isNull()};
}

std::optional<Finding> ControleParamCourse(Database &db, const SaisieCourse &s)
{
    rules::ValidationDict dict;
    // A box's text is never Null, only empty.
    auto add = [&dict](const QString &field, const QString &value) {
        dict.insert(field, rules::ValidationItem{.entered = value.isNull() ? QStringLiteral("") : value});
    };
    if (s.nomCourse)
        add(QStringLiteral("nomcourse"), *s.nomCourse);
    // A race adapted to young athletes may have no distance.
    if (!(s.epAdapteJeune && s.distance.isEmpty()))
        add(QStringLiteral("distancecourse"), s.distance);
    add(QStringLiteral("modifiable"), coche(s.codifiee));
    add(QStringLiteral("codeappel"), s.codeAppel);
    add(QStringLiteral("epreuveduree"), coche(s.epreuveDuree));
    add(QStringLiteral("distancedepart"), s.distanceDepart);
    add(QStringLiteral("distancetour"), s.distanceTour);
    if (s.typeCross)
        add(QStringLiteral("typecross"), *s.typeCross);
    add(QStringLiteral("duree"), s.duree);
    return rules::ControleDonnees(db, dict, {});
}

CourseEnregistree EnregistrerCourse(Database &db, qint32 noCourse, const SaisieCourse &s, bool nomVerrouille)
{
    OrderedDict v(KeyMode::LowerCase);
    v.insert(QStringLiteral("nomcourse"), nomVerrouille ? s.libelleAppel : s.nomCourse.value_or(s.libelleAppel));
    v.insert(QStringLiteral("distancecourse"), nombreOuNull(s.distance));
    // The stored flag says the race is NOT codified.
    v.insert(QStringLiteral("modifiable"), !s.codifiee);
    v.insert(QStringLiteral("codeappel"),
             s.codifiee && !s.codeAppel.isEmpty()
                 ? QVariant(QStringLiteral("%1").arg(static_cast<int>(val(s.codeAppel)), 3, 10, QChar(u'0')))
                 : QVariant());
    v.insert(QStringLiteral("epreuveduree"), s.epreuveDuree);
    v.insert(QStringLiteral("distancedepart"), s.epreuveDuree ? nombreOuNull(s.distanceDepart) : QVariant());
    v.insert(QStringLiteral("distancetour"), s.epreuveDuree ? nombreOuNull(s.distanceTour) : QVariant());
    v.insert(QStringLiteral("typecross"), s.typeCross ? reglageOuNull(*s.typeCross) : QVariant());
    v.insert(QStringLiteral("duree"), ExtraireNombre(s.duree));
    v.insert(QStringLiteral("categorie"), reglageOuNull(s.categorie));
    v.insert(QStringLiteral("sexe"), reglageOuNull(s.sexe));
    v.insert(QStringLiteral("jourcourse"), nombreOuNull(s.jour));
    v.insert(QStringLiteral("heurecourse"), reglageOuNull(s.heure));
    v.insert(QStringLiteral("commentaire"), reglageOuNull(s.commentaire));
    // The leading number, rounded by the write or refused beyond the field.
    v.insert(QStringLiteral("ordreedit"), val(s.ordreEdit));
    v.insert(QStringLiteral("uniteresequipe"), reglageOuNull(s.uniteResEquipe));
    v.insert(QStringLiteral("controlecateg"), s.controleCategorie);
    v.insert(QStringLiteral("epadaptejeune"), s.epAdapteJeune);
    v.insert(QStringLiteral("classementpt"), s.classementPlace ? QStringLiteral("P") : QStringLiteral("T"));
    v.insert(QStringLiteral("nbathleteind"), nombreOuNull(s.nbAthleteInd));
    v.insert(QStringLiteral("nbathleteeq"), nombreOuNull(s.nbAthleteEq));
    v.insert(QStringLiteral("nbhind"), minimumOuAucun(s.nbHInd));
    v.insert(QStringLiteral("nbfind"), minimumOuAucun(s.nbFInd));
    v.insert(QStringLiteral("nbetrangeraut"), minimumOuAucun(s.nbEtrangerAut));
    v.insert(QStringLiteral("nbqeq"), nombreOuNull(s.nbQEq));
    v.insert(QStringLiteral("categorieaut"), s.categorieAut.isNull() ? QVariant() : s.categorieAut);
    v.insert(QStringLiteral("ordretri"), s.epreuveDuree ? QStringLiteral("D") : QStringLiteral("C"));
    const std::optional<rules::CourseRow> avant = rules::GetParamCourse(db, noCourse);
    Transaction t(db);
    try {
        schema::writeRow(db, QStringLiteral("tCourse"), v, noCourse);
    } catch (const Error &e) {
        if (e.number() == schema::kRecordDeletedNumber)
            return {EnregistrementCourse::Supprimee};
        throw;
    }
    // An Ekiden leg: every leg of the relay takes its category and sex.
    rules::PartagerCategorieSexeEkiden(db, noCourse);
    t.commit();
    // New lap distances: every lap of the race's results is computed again,
    // and with them the distances covered.
    CourseEnregistree fait;
    if (s.epreuveDuree && avant &&
        (avant->distanceDepart != nombreOuNull(s.distanceDepart).toInt() ||
         avant->distanceTour != nombreOuNull(s.distanceTour).toInt()))
        fait.negatifs = rules::UpdateAllure(db, rules::chargerContexte(db, noCourse), std::nullopt);
    return fait;
}

} // namespace qp::races
