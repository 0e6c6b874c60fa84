#include "model/races/ParamCourse.h"

#include "core/CelluleFichier.h"
#include "core/MessageTable.h"
#include "core/Names.h"
#include "core/Performance.h"
#include "core/Runtime.h"
#include "database/Catalogue.h"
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

// A number typed in a box of the page: its digits alone, blanks around them
// aside; nothing when the box is empty. A sign, an exponent, a decimal part
// or a letter makes no number ("1e3" was stored as 1000, "4b" as 4): the
// save refuses such a box before anything is written (ControleNombresCourse,
// the shared check), so a text that still reaches the write is refused there.
std::optional<qint32> nombreSaisi(const QString &text, const QString &field)
{
    const NombreCellule lu = lireEntierCellule(text);
    if (lu.vide())
        return std::nullopt;
    if (!lu.lue())
        throw messageError(schema::kMessageValeurIncorrecte, field);
    return static_cast<qint32>(lu.entier);
}

// A count: its number, Null when the box is empty.
QVariant nombreOuNull(const QString &text, const QString &field)
{
    const std::optional<qint32> n = nombreSaisi(text, field);
    return n ? QVariant(*n) : QVariant();
}

// A minimum: its number, -1 (no rule) when the box is empty.
QVariant minimumOuAucun(const QString &text, const QString &field)
{
    return nombreSaisi(text, field).value_or(-1);
}

// The duration box: the time it shows, or a number typed (FormaterPerformance
// of the competition's mask); "" when it holds no time (empty, or a time of
// zero, which is no time); nothing when it holds no performance at all.
std::optional<QString> dureeLue(const SaisieCourse &s)
{
    PerformanceFormatee d;
    try {
        d = LirePerformanceBoite(s.formatPerf, s.duree);
    } catch (const Error &) {
        return std::nullopt;
    }
    if (GetCodeStatutPerf(d.texte))
        return std::nullopt;
    if (d.texte.isEmpty() || d.brut.toLongLong() == 0)
        return QString();
    return d.brut;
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
    // The duration is checked last: on the number it holds, then for a text
    // that holds none.
    const std::optional<QString> duree = dureeLue(s);
    add(QStringLiteral("duree"), duree.value_or(s.duree));
    if (std::optional<Finding> refus = rules::ControleDonnees(db, dict, {}))
        return refus;
    if (!duree)
        return Finding{.message = rules::message::kDuree, .field = QStringLiteral("duree")};
    return std::nullopt;
}

std::optional<Finding> ControleNombresCourse(const SaisieCourse &s)
{
    // A category longer than its field was told when its box was left, and
    // then saved whole all the same.
    if (!schema::valueFits(QStringLiteral("tCourse"), QStringLiteral("categorie"), s.categorie))
        return Finding{.message = schema::kMessageValueTooLong, .field = QStringLiteral("categorie")};
    // In the page's order, top to bottom.
    const std::pair<const char *, const QString *> boites[] = {{"ordreedit", &s.ordreEdit},
                                                               {"nbathleteind", &s.nbAthleteInd},
                                                               {"nbathleteeq", &s.nbAthleteEq},
                                                               {"nbhind", &s.nbHInd},
                                                               {"nbfind", &s.nbFInd},
                                                               {"nbetrangeraut", &s.nbEtrangerAut},
                                                               {"nbqeq", &s.nbQEq}};
    for (const auto &[champ, texte] : boites)
        if (lireEntierCellule(*texte).refusee())
            return Finding{.message = schema::kMessageValeurIncorrecte, .field = QLatin1String(champ)};
    return std::nullopt;
}

OrderedDict valeursCourse(const SaisieCourse &s, bool nomVerrouille)
{
    OrderedDict v(KeyMode::LowerCase);
    v.insert(QStringLiteral("nomcourse"), nomVerrouille ? s.libelleAppel : s.nomCourse.value_or(s.libelleAppel));
    v.insert(QStringLiteral("distancecourse"), nombreOuNull(s.distance, QStringLiteral("distancecourse")));
    // The stored flag says the race is NOT codified.
    v.insert(QStringLiteral("modifiable"), !s.codifiee);
    v.insert(QStringLiteral("codeappel"),
             s.codifiee && !s.codeAppel.isEmpty()
                 ? QVariant(QStringLiteral("%1").arg(static_cast<int>(val(s.codeAppel)), 3, 10, QChar(u'0')))
                 : QVariant());
    v.insert(QStringLiteral("epreuveduree"), s.epreuveDuree);
    v.insert(QStringLiteral("distancedepart"),
             s.epreuveDuree ? nombreOuNull(s.distanceDepart, QStringLiteral("distancedepart")) : QVariant());
    v.insert(QStringLiteral("distancetour"),
             s.epreuveDuree ? nombreOuNull(s.distanceTour, QStringLiteral("distancetour")) : QVariant());
    v.insert(QStringLiteral("typecross"), s.typeCross ? reglageOuNull(*s.typeCross) : QVariant());
    // The duration's number; 99999999 (none) for an empty box.
    const std::optional<QString> duree = dureeLue(s);
    if (!duree)
        throw messageError(rules::message::kDuree, QStringLiteral("duree"));
    v.insert(QStringLiteral("duree"), duree->isEmpty() ? kPerformanceVide : duree->toInt());
    v.insert(QStringLiteral("categorie"), reglageOuNull(s.categorie));
    v.insert(QStringLiteral("sexe"), reglageOuNull(s.sexe));
    v.insert(QStringLiteral("jourcourse"), nombreOuNull(s.jour, QStringLiteral("jourcourse")));
    v.insert(QStringLiteral("heurecourse"), reglageOuNull(s.heure));
    v.insert(QStringLiteral("commentaire"), reglageOuNull(s.commentaire));
    // An empty print order is 0.
    v.insert(QStringLiteral("ordreedit"), nombreSaisi(s.ordreEdit, QStringLiteral("ordreedit")).value_or(0));
    v.insert(QStringLiteral("uniteresequipe"), reglageOuNull(s.uniteResEquipe));
    v.insert(QStringLiteral("controlecateg"), s.controleCategorie);
    v.insert(QStringLiteral("epadaptejeune"), s.epAdapteJeune);
    v.insert(QStringLiteral("classementpt"), s.classementPlace ? QStringLiteral("P") : QStringLiteral("T"));
    v.insert(QStringLiteral("nbathleteind"), nombreOuNull(s.nbAthleteInd, QStringLiteral("nbathleteind")));
    v.insert(QStringLiteral("nbathleteeq"), nombreOuNull(s.nbAthleteEq, QStringLiteral("nbathleteeq")));
    v.insert(QStringLiteral("nbhind"), minimumOuAucun(s.nbHInd, QStringLiteral("nbhind")));
    v.insert(QStringLiteral("nbfind"), minimumOuAucun(s.nbFInd, QStringLiteral("nbfind")));
    v.insert(QStringLiteral("nbetrangeraut"), minimumOuAucun(s.nbEtrangerAut, QStringLiteral("nbetrangeraut")));
    v.insert(QStringLiteral("nbqeq"), nombreOuNull(s.nbQEq, QStringLiteral("nbqeq")));
    v.insert(QStringLiteral("categorieaut"), s.categorieAut.isNull() ? QVariant() : s.categorieAut);
    v.insert(QStringLiteral("ordretri"), s.epreuveDuree ? QStringLiteral("D") : QStringLiteral("C"));
    return v;
}

CourseEnregistree EnregistrerCourse(Database &db, qint32 noCourse, const SaisieCourse &s, bool nomVerrouille,
                                    const std::optional<CourseLue> &lue, const std::optional<EpreuveDeCourse> &epreuve)
{
    const OrderedDict v = valeursCourse(s, nomVerrouille);
    const std::optional<rules::CourseRow> avant = rules::GetParamCourse(db, noCourse);
    Transaction t(db);
    try {
        // A value the page writes otherwise than the row holds it (a day the
        // competition no longer has, shown as none) is written as it is
        // shown, as before; the others only when the user changed them.
        if (lue)
            schema::writeChanged(db, QStringLiteral("tCourse"), schema::FieldValues(v.begin(), v.end()),
                                 schema::rowKey(QStringLiteral("tCourse"), noCourse), lue->ligne);
        else
            schema::writeRow(db, QStringLiteral("tCourse"), v, noCourse);
    } catch (const Error &e) {
        if (e.number() != schema::kRecordDeletedNumber)
            throw;
        // Deleted by another workstation: a new row of its event takes what
        // the page holds (its results went with the row). Its event gone
        // too, a row added would belong to no list: nothing is written.
        if (!epreuve || db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE noepreuvecompetition = ?").arg(epreuve->table),
                                  {epreuve->numero})
                            .isNull())
            return {EnregistrementCourse::Supprimee};
        OrderedDict nouvelle = v;
        nouvelle.insert(epreuve->lien, epreuve->numero);
        CourseEnregistree fait{EnregistrementCourse::Recreee};
        fait.nouvelle = static_cast<qint32>(schema::writeRow(db, QStringLiteral("tCourse"), nouvelle, std::nullopt));
        rules::PartagerCategorieSexeEkiden(db, fait.nouvelle);
        t.commit();
        return fait;
    }
    // An Ekiden leg: every leg of the relay takes its category and sex.
    rules::PartagerCategorieSexeEkiden(db, noCourse);
    t.commit();
    // New lap distances: every lap of the race's results is computed again,
    // and with them the distances covered.
    CourseEnregistree fait;
    if (s.epreuveDuree && avant &&
        (avant->distanceDepart != v.value(QStringLiteral("distancedepart")).toInt() ||
         avant->distanceTour != v.value(QStringLiteral("distancetour")).toInt()))
        fait.negatifs = rules::UpdateAllure(db, rules::chargerContexte(db, noCourse), std::nullopt);
    return fait;
}

} // namespace qp::races
