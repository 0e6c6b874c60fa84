#include "core/ParametresPoste.h"

#include "core/CelluleFichier.h"
#include "core/ProgramSettings.h"
#include "core/RegistryStore.h"
#include "core/Runtime.h"

namespace qp
{

namespace
{

// A month typed: its digits alone, blanks around them aside ("01" is 1;
// "+5" is no month); 0 for anything else.
int moisSaisi(const QString &mois)
{
    const NombreCellule lu = lireEntierCellule(mois, 12);
    return lu.lue() ? static_cast<int>(lu.entier) : 0;
}

// A day and month of that year, the day as the number it is.
bool jourMoisValides(const QString &jour, const QString &mois, int annee)
{
    const NombreCellule j = lireEntierCellule(jour, 31);
    return j.lue() && QDate(annee, moisSaisi(mois), static_cast<int>(j.entier)).isValid() &&
           QString::number(j.entier) == jour;
}

QString image(const QString &stored)
{
    return stored.trimmed().isEmpty() ? QString() : stored;
}

} // namespace

ParametresPoste ChargerParametres(const ProgramSettings &settings)
{
    ParametresPoste p;
    p.images = {image(settings.GetImgEtatG()), image(settings.GetImgEtatD()), image(settings.GetImgEtatP())};
    p.saisonJour = QString::number(settings.GetDebutSaisonJour());
    p.saisonMois = QString::number(settings.GetDebutSaisonMois());
    p.chgtCategJour = QString::number(settings.GetChgtCategJour());
    p.chgtCategMois = QString::number(settings.GetChgtCategMois());
    const OrderedMap<QString> noms = settings.GetListeParcoursEkiden();
    const OrderedMap<QString> distances = settings.GetListeDistanceEkiden();
    for (const auto &[cle, nom] : noms)
        p.courses << CourseEkidenParam{nom, distances.value(cle)};
    return p;
}

std::optional<Finding> EnregistrerParametres(ProgramSettings &settings, Interaction &ui, const ParametresPoste &p,
                                             const QDate &today)
{
    // Each value is written as its step passes: a refused step keeps what
    // the steps before it wrote, and the start-up copies follow each write.
    StartupSettings &copies = settings.startup;
    const auto stocke = [](const QString &path) { return path.isEmpty() ? ValeurRegistreAbsente() : path; };
    settings.SetImgEtatG(ui, stocke(p.images[0]));
    settings.SetImgEtatD(ui, stocke(p.images[1]));
    copies.imgEtatG = settings.GetImgEtatG();
    copies.imgEtatD = settings.GetImgEtatD();
    settings.SetImgEtatP(ui, stocke(p.images[2]));
    copies.imgEtatP = settings.GetImgEtatP();

    if (!jourMoisValides(p.saisonJour, p.saisonMois, today.year()))
        return Finding{.message = kMessageSaison, .field = QStringLiteral("saison")};
    settings.SetDebutSaisonJour(ui, static_cast<qint16>(p.saisonJour.toInt()));
    settings.SetDebutSaisonMois(ui, static_cast<qint16>(moisSaisi(p.saisonMois)));
    copies.debutSaisonJour = settings.GetDebutSaisonJour();
    copies.debutSaisonMois = settings.GetDebutSaisonMois();

    if (!jourMoisValides(p.chgtCategJour, p.chgtCategMois, today.year()))
        return Finding{.message = kMessageChgtCateg, .field = QStringLiteral("chgtcateg")};
    settings.SetChgtCategJour(ui, static_cast<qint16>(p.chgtCategJour.toInt()));
    settings.SetChgtCategMois(ui, static_cast<qint16>(moisSaisi(p.chgtCategMois)));
    copies.chgtCategJour = settings.GetChgtCategJour();
    copies.chgtCategMois = settings.GetChgtCategMois();

    // A leg name holding "_" is refused rather than stored: the value's "_"
    // parts the name from the distance, so it would come back cut at the
    // "_" with a distance of 0 (a corrupted leg), and every Ekiden event
    // made afterwards would take that leg.
    for (qsizetype i = 0; i < p.courses.size(); ++i)
        if (p.courses[i].nom.contains(QLatin1Char('_')))
            return Finding{
                .field = QStringLiteral("ekiden"), .row = static_cast<int>(i), .context = kNomEkidenSouligne};
    // A leg distance is a number of metres: "-1", "1e3" or "5km" were
    // written as typed and read back as the number they begin with (a leg
    // of -1 m, of 1 m, of 5 m). Empty is no distance, read back as 0.
    for (qsizetype i = 0; i < p.courses.size(); ++i)
        if (lireEntierCellule(p.courses[i].distance).refusee())
            return Finding{
                .message = kMessageDistanceEkiden, .field = kChampDistanceEkiden, .row = static_cast<int>(i)};
    // Legs numbered by their position in the list.
    OrderedMap<QString> noms;
    OrderedMap<QString> distances;
    for (qsizetype i = 0; i < p.courses.size(); ++i) {
        const QString cle = QString::number(i + 1) + QStringLiteral("_Ekiden");
        noms.add(cle, p.courses[i].nom);
        distances.add(cle, p.courses[i].distance.trimmed());
    }
    settings.SetListeParcoursEkiden(ui, noms, distances);
    copies.libelleEkiden = settings.GetListeParcoursEkiden();
    copies.distanceEkiden = settings.GetListeDistanceEkiden();
    return std::nullopt;
}

} // namespace qp
