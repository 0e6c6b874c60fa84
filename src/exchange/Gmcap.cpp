#include "exchange/Gmcap.h"

#include "core/Names.h"
#include "core/Performance.h"
#include "core/Runtime.h"
#include "platform/Error.h"

#include <memory>

namespace qp::exchange
{

QStringList colonnesGmcap()
{
    QStringList colonnes(29);
    colonnes[0] = QStringLiteral("nom");
    colonnes[1] = QStringLiteral("prenom");
    colonnes[7] = QStringLiteral("sexe");
    colonnes[9] = QStringLiteral("nolicence");
    colonnes[10] = QStringLiteral("anneenaissance");
    colonnes[11] = QStringLiteral("categorie");
    colonnes[14] = QStringLiteral("nationalite");
    colonnes[15] = QStringLiteral("nomequipe");
    colonnes[26] = QStringLiteral("performancen");
    colonnes[28] = QStringLiteral("place");
    return colonnes;
}

namespace
{

QString raison(const QString &colonne, const QString &texte)
{
    return QStringLiteral("     ") + colonne + QLatin1Char(' ') + texte;
}

bool chiffres(const QString &texte)
{
    return !texte.isEmpty() && std::all_of(texte.begin(), texte.end(), [](QChar c) { return c.isDigit(); });
}

// Whole seconds as the digits of a time (3725 -> 10205, 59 -> 59), or
// metres as they stand; nothing when the value is not a whole number or the
// time cannot be written.
std::optional<qint32> performance(const QString &texte, bool epreuveDuree)
{
    if (!chiffres(texte) || texte.size() > 9)
        return std::nullopt;
    QString brut = texte;
    if (!epreuveDuree) {
        const qint64 s = texte.toLongLong();
        const qint64 h = s / 3600;
        const qint64 r = s - 3600 * h;
        const qint64 m = r / 60;
        const qint64 c = r - 60 * m;
        brut = (h > 0 ? QString::number(h) : QString()) +
               QStringLiteral("%1%2").arg(m, 2, 10, QLatin1Char('0')).arg(c, 2, 10, QLatin1Char('0'));
    }
    try {
        const QString formatee = FormaterPerformance(epreuveDuree ? kMasqueDistance : kMasqueTemps, brut).texte;
        return ExtraireNombre(formatee);
    } catch (const Error &) {
        return std::nullopt;
    }
}

} // namespace

std::optional<QString> LecteurGmcap::operator()(ImportRow &row)
{
    row.valeurs.insert(QStringLiteral("duree"), QString());
    row.valeurs.insert(QStringLiteral("prenom"), names::cased(row.text(QStringLiteral("prenom"))));
    const QString licence = row.text(QStringLiteral("nolicence")).left(10).trimmed();
    row.valeurs.insert(QStringLiteral("nolicence"), licence);
    const QString annee = row.text(QStringLiteral("anneenaissance"));
    const QString sexe = row.text(QStringLiteral("sexe"));
    QString categorie = QStringLiteral("SE");
    if (val(annee) > 0 && !sexe.isEmpty())
        categorie = m_regles.categorie ? m_regles.categorie(annee, sexe).value_or(QString()) : QString();
    row.valeurs.insert(QStringLiteral("categorie"), categorie);
    row.valeurs.insert(QStringLiteral("nomequipe"), names::cased(row.text(QStringLiteral("nomequipe"))));

    const QString place = row.text(QStringLiteral("place"));
    if (val(place) > 0) {
        const std::optional<qint32> perf = performance(row.text(QStringLiteral("performancen")), m_regles.epreuveDuree);
        if (!perf)
            return raison(QStringLiteral("performancen"), QStringLiteral("valeur incorrecte!"));
        row.valeurs.insert(QStringLiteral("performancen"), QString::number(*perf));
    }
    // A licence counts as met even on a line dropped for its place.
    if (!licence.isEmpty()) {
        if (m_licences.contains(licence))
            return raison(QStringLiteral("nolicence"), QStringLiteral("déjà lue sur une ligne précédente!"));
        m_licences.insert(licence);
    }
    if (place.isEmpty())
        return raison(QStringLiteral("place"), QStringLiteral("absent!"));
    if (!chiffres(place) || place.startsWith(QLatin1Char('0')))
        return raison(QStringLiteral("place"), QStringLiteral("valeur incorrecte!"));
    return std::nullopt;
}

ImportTableOptions optionsGmcap(const QStringList &keyColumns, ReglesGmcap regles)
{
    ImportTableOptions options;
    options.keyColumns = keyColumns;
    options.colonnesFixes = colonnesGmcap();
    auto lecteur = std::make_shared<LecteurGmcap>(std::move(regles));
    options.apresLecture = [lecteur](ImportRow &row) { return (*lecteur)(row); };
    return options;
}

} // namespace qp::exchange
