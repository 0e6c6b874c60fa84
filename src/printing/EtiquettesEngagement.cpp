/*
 * Picks the report design and font size of a label format, then adapts the design's objects to the
 * content to print. choisir finds the format and gets its design from GetEtatEtiquette, which
 * loads a design on first use and keeps it. FaconnerEtiquettes then changes that design in place,
 * so what one print sets is still there at the next.
 */
#include "printing/EtiquettesEngagement.h"

#include "core/MessageTable.h"
#include "core/Runtime.h"
#include "platform/Error.h"
#include "printing/FormatsEtiquette.h"
#include "printing/Imprimable.h"
#include "printing/reports/Expression.h"
#include "printing/reports/ReportDesign.h"

namespace qp::printing
{

EtiquettesEngagement::EtiquettesEngagement(Database &db) : m_db(db) {}

EtiquettesEngagement::~EtiquettesEngagement() = default;

reports::ReportDesign *EtiquettesEngagement::GetEtatEtiquette(const QVariant &tailleEtiq)
{
    const std::optional<QString> nom = etatEtiquette(tailleEtiq);
    if (!nom)
        return nullptr;
    // The entry is created empty before loading, and an empty entry is loaded again at the next
    // call. Size codes that lead to the same design name share one design. The map keeps
    // ownership: the caller's pointer is valid only while this object holds the entry.
    auto &etat = m_etats[*nom];
    if (!etat)
        etat = reports::ReportDesign::loadNamed(*nom);
    return etat.get();
}

EtiquettesEngagement::Choix EtiquettesEngagement::choisir(const OptionsEngagements &options)
{
    const QList<FormatEtiquette> formats = FormatsEtiquette(m_db).GetFormatEtiquette(options.impKeyEtiq);
    if (formats.isEmpty())
        raiseMessage(kAucunFormat, QStringLiteral("EtiquettesEngagement"));
    const FormatEtiquette &format = formats.first();
    const QString nom = format.nomformat.toString();
    Choix choix;
    choix.etat = GetEtatEtiquette(format.tailleetiq);
    if (!choix.etat)
        throw Error(reports::kErreurEtat,
                    QStringLiteral("Le format d'étiquette « %1 » n'a pas de disposition connue : choisissez sa "
                                   "disposition dans l'éditeur des formats.")
                        .arg(nom),
                    QStringLiteral("EtiquettesEngagement"));
    // The font size as a byte: a whole number of points, halves to even.
    bool ok = false;
    // An empty or non-numeric size clears ok. The bounds are tested after rounding: 10.5 gives 10
    // and 11.5 gives 12, while 0.5 gives 0 and 255.5 gives 256, both refused.
    choix.taillePolice = roundHalfEven(format.taillepolice.toString().trimmed().toDouble(&ok));
    if (!ok || choix.taillePolice <= 0 || choix.taillePolice > 255)
        throw Error(reports::kErreurEtat,
                    QStringLiteral("Le format d'étiquette « %1 » n'a pas de taille de police : indiquez-la dans "
                                   "l'éditeur des formats.")
                        .arg(nom),
                    QStringLiteral("EtiquettesEngagement"));
    return choix;
}

void EtiquettesEngagement::FaconnerEtiquettes(reports::ReportDesign &etat, quint8 typeEtiq, double d)
{
    // The design may still show the objects of an earlier content, so all are hidden before the
    // switch shows its own; an unknown content leaves them all hidden.
    for (const char *nom : {"Nom0", "Nom2", "Dossard1", "Dossard2", "Dossard3", "CategSexe1", "CategSexe3", "Equipe1",
                            "Adresse10", "Adresse20", "CpVille0", "CodeBar3", "Section2"})
        etat.setSuppress(QLatin1String(nom), true);
    // Without a size the object is shown and its font is left as the design has it.
    auto montrer = [&etat](const char *nom, std::optional<double> taille) {
        etat.setSuppress(QLatin1String(nom), false);
        if (taille)
            etat.setFontSize(QLatin1String(nom), *taille);
    };
    // With d = 10, content 1 prints the name at 10 and the bib at 14, whereas content 2 enlarges
    // the name to 12 and keeps the bib at 10.
    switch (typeEtiq) {
    case 0:
        for (const char *nom : {"Nom0", "Adresse10", "Adresse20", "CpVille0"})
            montrer(nom, d);
        break;
    case 1:
        montrer("Nom0", d);
        montrer("Dossard1", d + 4);
        montrer("CategSexe1", d);
        montrer("Equipe1", d);
        break;
    case 2:
        montrer("Nom2", d + 2);
        montrer("Dossard2", d);
        montrer("CategSexe1", d);
        montrer("Equipe1", d);
        break;
    case 3:
        montrer("Nom0", d);
        montrer("Dossard3", std::nullopt);
        montrer("CategSexe3", d);
        montrer("Equipe1", d);
        // The bar code's size is fixed and does not follow d.
        montrer("CodeBar3", 24);
        montrer("Section2", std::nullopt);
        break;
    default:
        break;
    }
}

} // namespace qp::printing
