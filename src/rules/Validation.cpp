#include "rules/Validation.h"

#include "core/CelluleFichier.h"
#include "core/DatesNaissance.h"
#include "core/MessageTable.h"
#include "core/Names.h"
#include "core/Performance.h"
#include "core/Runtime.h"
#include "platform/Database.h"
#include "reference/AthleteLookup.h"
#include "reference/Clubs.h"
#include "rules/RecherchesSaisie.h"
#include "rules/StoredValues.h"

#include <algorithm>
#include <variant>

namespace qp::rules
{

ValidationDict validationDict(std::initializer_list<std::pair<QString, QVariant>> fields)
{
    ValidationDict d(KeyMode::LowerCase);
    for (const auto &[field, value] : fields)
        d.insert(field, ValidationItem{value, {}});
    return d;
}

namespace
{

bool isEmptyOrNull(const QVariant &v)
{
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

// A distance typed in metres: its digits alone, blanks around them aside.
// The numeric test took "1e3" as 1000 metres and "-1" as a distance.
std::optional<qint64> metres(const QVariant &v)
{
    const NombreCellule lu = lireEntierCellule(stored::text(v));
    return lu.lue() ? std::optional<qint64>(lu.entier) : std::nullopt;
}

using stored::text;

// The value converted as the table says, Null staying Null.
QVariant mapped(const QVariant &v, const std::function<QVariant(const QString &)> &f)
{
    return v.isNull() ? QVariant() : f(v.toString());
}

struct Walk {
    Database &db;
    const ValidationContext &context;
    const ValidationDict &dict;

    QVariant context1(const char *key) const { return dict.value(QString::fromLatin1(key)).entered; }
    bool flag(const char *key) const { return text(context1(key)) == QLatin1String("1"); }

    Finding refuse(int message, const QString &field) const { return Finding{.message = message, .field = field}; }

    // The checks that run on every value, empty or not.
    std::optional<Finding> checkA(const QString &field, ValidationItem &item) const
    {
        const QVariant &v = item.entered;
        const QString t = text(v);
        if (field == QLatin1String("titrecompetition")) {
            // Six digits: the numeric test took "+12345" or "1234,5" for one.
            const bool chiffres = std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
            if (v.isNull() || !chiffres || t.size() != 6)
                return refuse(message::kNoCompetition, field);
            item.stored = v;
        } else if (field == QLatin1String("nationalite")) {
            if (!v.isNull() && t.size() != 3)
                return refuse(message::kNationalite, field);
            item.stored = mapped(v, properCase);
        } else if (field == QLatin1String("categorie")) {
            if (!v.isNull() && (t.isEmpty() || t == QLatin1String("?")))
                return refuse(message::kCategorie, field);
            item.stored = mapped(v, [](const QString &s) { return s.left(5).toUpper(); });
        } else if (field == QLatin1String("sexe")) {
            const QString s = t.toLower();
            if (v.isNull() || (s != QLatin1String("m") && s != QLatin1String("f")))
                return refuse(message::kSexe, field);
            item.stored = t.toUpper();
        } else if (field == QLatin1String("typecross")) {
            if (!v.isNull() && t.isEmpty())
                return refuse(message::kTypeCross, field);
        } else if (field == QLatin1String("nomcourse")) {
            if (!v.isNull() && t.trimmed().isEmpty())
                return refuse(message::kNomCourse, field);
        } else if (field == QLatin1String("codeappel")) {
            if (flag("modifiable") && !v.isNull() && t.isEmpty())
                return refuse(message::kEpreuveOfficielle, field);
            item.stored = v;
        } else if (field == QLatin1String("distancedepart")) {
            if (flag("epreuveduree") && !metres(v))
                return refuse(message::kDistanceDepart, field);
            item.stored = v;
        } else if (field == QLatin1String("distancetour")) {
            if (flag("epreuveduree") && !metres(v))
                return refuse(message::kDistanceTour, field);
        } else if (field == QLatin1String("indiceequipe")) {
            // An index is its digits alone: the numeric test took "1e3" or
            // ".5", which the team's whole-number column then stored as 1000
            // or 0.5.
            if (!isEmptyOrNull(v) && v.typeId() == QMetaType::QString && !lireEntierCellule(t).lue())
                return refuse(message::kIndiceEquipe, field);
            if (!isEmptyOrNull(v) && !isNumeric(v))
                return refuse(message::kIndiceEquipe, field);
            item.stored = isEmptyOrNull(v) ? QVariant() : v.typeId() == QMetaType::QString ? QVariant(t.trimmed()) : v;
        } else if (field == QLatin1String("distancecourse")) {
            if (text(context1("epreuveduree")) == QLatin1String("0") || !isEmptyOrNull(v)) {
                if (metres(v).value_or(0) < 100)
                    return refuse(message::kDistanceCourse, field);
                item.stored = v;
            }
        } else if (field == QLatin1String("duree")) {
            if (!isEmptyOrNull(v) || flag("epreuveduree")) {
                // A duration is read from its digits (1h30 is 130); one
                // without any digit, or missing, is refused: stored as
                // 99999999 it would make the race read as one not run over a
                // duration, its distances then shown and copied as times.
                const qint32 n = ExtraireNombre(t);
                if (isEmptyOrNull(v) || n == 99999999)
                    return refuse(message::kDuree, field);
                item.stored = n;
            }
        }
        return std::nullopt;
    }

    // The checks of a value that is neither empty nor Null.
    std::optional<Finding> checkB(const QString &field, ValidationItem &item) const
    {
        const QVariant &v = item.entered;
        const QString t = text(v);
        if (field == QLatin1String("nodept")) {
            if (!reference::GetLigueDepartement(db, v))
                return refuse(message::kDepartement, field);
            item.stored = v;
        } else if (field == QLatin1String("dossard")) {
            const std::variant<qint32, Finding> bib = checkBib(field, t);
            if (const Finding *f = std::get_if<Finding>(&bib))
                return *f;
            // The number read, not the text typed: " 12 " is bib 12.
            item.stored = std::get<qint32>(bib);
        } else if (field == QLatin1String("nolicence")) {
            if (std::optional<Finding> f = checkLicence(field, t))
                return f;
            item.stored = v;
        } else if (field == QLatin1String("noligue")) {
            if (!reference::IsLigueExiste(db, v))
                return refuse(message::kLigue, field);
            item.stored = t.toUpper();
        } else if (field == QLatin1String("anneenaissance")) {
            if (!IsDateNaissanceValide(v, context.today))
                return refuse(message::kNaissance, field);
            const std::optional<DateNaissance> naissance = ConvertirDateNaissance(t, context.today);
            item.stored = naissance ? naissance->texte : QString();
        } else if (field == QLatin1String("nom")) {
            // The blanks around a name are no part of it: "COUREUR1 " kept
            // so would be another name on every list and search.
            item.stored = t.trimmed().toUpper();
        } else if (field == QLatin1String("prenom")) {
            item.stored = names::cased(t);
        } else if (field == QLatin1String("nationalite")) {
            item.stored = properCase(t);
        } else if (field == QLatin1String("typeengagement")) {
            const QString u = t.toUpper();
            if (u != QLatin1String("I") && u != QLatin1String("E") && u != QLatin1String("-"))
                return refuse(message::kTypeEngagement, field);
            item.stored = u;
        } else if (field == QLatin1String("perfengagement") || field == QLatin1String("perfmin") ||
                   field == QLatin1String("typeparticipant")) {
            item.stored = v;
        }
        return std::nullopt;
    }

    // A bib is its digits alone, blanks around them aside: the numeric test
    // took "1e3" as bib 1000 and "-5" as a bib nobody can wear.
    std::variant<qint32, Finding> checkBib(const QString &field, const QString &bib) const
    {
        const NombreCellule lu = lireEntierCellule(bib);
        // A number beyond a bib's range is refused as its conversion refuses
        // it: cut to 32 bits, it was checked and stored as another bib.
        if (lu.tropGrand)
            rt::raise(rt::kOverflow);
        if (!lu.lue())
            return refuse(message::kFormatDossard, field);
        const auto number = static_cast<qint32>(lu.entier);
        // Without a selected event there is no range and nothing to be unique in.
        if (!context.bibs)
            return number;
        if (const auto &range = context.bibs->inputRange; range && (number < range->first || number > range->second))
            return refuse(message::kPlageDossard, field);
        if (!dict.contains(QStringLiteral("nochrono")) && context.bibs->isUnique) {
            const QVariant entry = context1("noengagement");
            const qint32 noEngagement = isEmptyOrNull(entry) ? 0 : static_cast<qint32>(val(text(entry)));
            if (!context.bibs->isUnique(number, noEngagement))
                return refuse(message::kDossardAttribue, field);
        }
        return number;
    }

    std::optional<Finding> checkLicence(const QString &field, const QString &licence) const
    {
        if (!reference::VerifierSaisieTexte(licence, kLongueurLicence))
            return refuse(message::kFormatLicence, field);
        // Who holds the number can only be asked within a competition.
        if (!context.noCompetition)
            return std::nullopt;
        const QVariant athlete = context1("noathlete");
        const Person person{context1("nom"), context1("prenom"), context1("sexe"),
                            isEmptyOrNull(athlete) ? 0 : static_cast<qint32>(val(text(athlete)))};
        if (IsLicenceAttribuee(db, licence, *context.noCompetition, person) == LicenceHolder::Other)
            return refuse(message::kLicenceAttribuee, field);
        return std::nullopt;
    }
};

} // namespace

std::optional<Finding> ControleDonnees(Database &db, ValidationDict &dict, const ValidationContext &context)
{
    const Walk walk{db, context, dict};
    for (qsizetype i = 0; i < dict.size(); ++i) {
        const QString field = dict.at(i).first;
        ValidationItem item = dict.at(i).second;
        if (std::optional<Finding> f = walk.checkA(field, item))
            return f;
        if (!isEmptyOrNull(item.entered)) {
            if (std::optional<Finding> f = walk.checkB(field, item))
                return f;
        }
        dict.insert(field, item);
    }
    return std::nullopt;
}

} // namespace qp::rules
