// The multi-station members of an event: the ranges list of the event page
// and the operations on its lines.

#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "core/Runtime.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/events/cEpreuve.h"
#include "platform/Interaction.h"
#include "rules/Validation.h"

namespace qp::events
{

namespace
{

// "Valeur incorrecte.": a range number that is no number.
constexpr int kNumeroPlageIncorrect = 893;

// The refresh of the ranges list stops while a range is being defined, and
// starts again afterwards whatever the outcome.
class PauseRafraichissement
{
public:
    // The state found is read into m_avant before the body switches the refresh off, so it must
    // stay in the initialiser list.
    explicit PauseRafraichissement(competition::Pages &pages) : m_pages(pages), m_avant(pages.refreshReseau())
    {
        m_pages.setRefreshReseau(false);
    }
    // Puts back the state found rather than true: a refresh that was already off stays off, and an
    // inner pause does not end an outer one.
    ~PauseRafraichissement() { m_pages.setRefreshReseau(m_avant); }
    // A copy would put the state back a second time, at the end of its own life.
    PauseRafraichissement(const PauseRafraichissement &) = delete;
    PauseRafraichissement &operator=(const PauseRafraichissement &) = delete;

private:
    competition::Pages &m_pages;
    bool m_avant;
};

// The answer of an input box: nothing when the user gave up (Cancel or an
// answer left blank), else the number typed, its digits alone, blanks around
// them aside. Anything else is no number: read by its leading number, "12.7"
// gave 13, "1e3" 1000, "12abc" 12 and "-5" a range of negative bibs.
std::optional<NombreCellule> saisirNombre(Interaction &ui, const QString &invite, const QString &titre)
{
    const std::optional<QString> reponse = ui.input(invite, titre);
    if (!reponse)
        return std::nullopt;
    const NombreCellule lu = lireEntierCellule(*reponse);
    // A blank answer counts as giving up, so it is tested before the refusals and stays silent.
    if (lu.vide())
        return std::nullopt;
    // One beyond a bib's range is refused as its conversion refuses it.
    if (lu.tropGrand)
        rt::raise(rt::kOverflow);
    // What comes back may still be no number, as "12abc": the caller tests lue() before it uses
    // entier, and chooses the message.
    return lu;
}

// A failure is shown in the error dialog when the failing procedure is
// named, else in a warning box.
Affichage affichage(const QString &procedure)
{
    return procedure.isEmpty() ? Affichage::Boite : Affichage::Dialogue;
}

} // namespace

rules::GestionReseau cEpreuve::gestionReseau() const
{
    return rules::GestionReseau(state().db(), state().nomPoste());
}

// Asks the database directly and leaves m_plageSaisie as it is; RefreshParamReseau sets that
// field.
std::optional<rules::PlageDossards> cEpreuve::IsPlageSaisieDefined() const
{
    return gestionReseau().plageDossardsPoste(lienReseau(), NoEpreuveCompetition());
}

// One read of the event's ranges gives both the lines of the list and this workstation's own range
// in m_plageSaisie, so the two agree.
void cEpreuve::RefreshParamReseau()
{
    const QList<rules::PlageReseau> plages = gestionReseau().plagesEpreuve(lienReseau(), NoEpreuveCompetition());
    const QString poste = state().nomPoste();
    // A workstation without a name owns no range, even if a range has a blank name too.
    const auto aMoi = [&poste](const rules::PlageReseau &p) {
        return !poste.isEmpty() && rules::memePoste(p.poste, poste);
    };

    QList<LigneReseau> lignes;
    // Cleared only once the read has succeeded: a failed read keeps the range known before, while
    // a range deleted since is forgotten here.
    m_plageSaisie.reset();
    for (const rules::PlageReseau &p : plages) {
        // Result ranges belong to the races; RefreshParamReseauCourses gets the same list of
        // ranges below.
        if (p.estPlageResultat())
            continue;
        LigneReseau l;
        // The key carries the range's own number and keybdd the event's: range 7 of event 3 gives
        // "7_EP" and "3". Without a range the line's key is "3_EV".
        l.key = QString::number(p.noGestionReseau) + QStringLiteral("_EP");
        l.texte = NomEpreuve();
        l.icone = QStringLiteral("Epreuve");
        l.poste = p.poste;
        l.plageDossard = QString::number(p.plageInf) + QStringLiteral("->") + QString::number(p.plageSup);
        l.keybdd = QString::number(NoEpreuveCompetition());
        l.keyobj = key;
        // If several ranges bear this workstation's name, each is shown in bold and the last one
        // read becomes m_plageSaisie.
        if (aMoi(p)) {
            l.gras = true;
            m_plageSaisie = rules::PlageDossards{p.plageInf, p.plageSup};
        }
        lignes << l;
    }
    // Tested before the races are handled, so that only bib ranges count: an event without one
    // still has a line from which a range can be defined.
    if (lignes.isEmpty())
        lignes << LigneReseau::sansPlage(QString::number(NoEpreuveCompetition()) + QStringLiteral("_EV"), NomEpreuve(),
                                         QStringLiteral("Epreuve"));

    RefreshParamReseauCourses(plages, lignes);
    m_listeReseau.remplir(std::move(lignes));
}

// Ends an operation on a line. A refusal is shown and gives false, without reading the list again;
// no refusal reads the list again and gives true.
bool cEpreuve::conclure(const std::optional<Finding> &refus, const QString &procedure)
{
    Interaction &ui = state().ui();
    if (refus) {
        TraiteErreur(ui, messageError(refus->message),
                     {.contexte = refus->context, .affichage = affichage(procedure), .procedure = procedure});
        return false;
    }
    // The operation is already done at this point, so a failed reading of the list is told but
    // does not turn the answer into false.
    try {
        RefreshParamReseau();
    } catch (const Error &e) {
        TraiteErreur(ui, e);
    }
    return true;
}

// Asks for the bounds of a bib range or the number of a result range, then hands them to the
// rules. Giving up at any box returns false with nothing written and no message.
bool cEpreuve::AddReseauPlageSaisie(const LigneReseau &ligne, qint32 noModifier)
{
    // Set before the first box and held until the function returns, so it also covers the reading
    // of the list by conclure, which does not look at this flag.
    PauseRafraichissement pause(state().pages());
    Interaction &ui = state().ui();
    std::optional<Finding> refus;
    try {
        if (ligne.estLigneDossard()) {
            // The bounds are bibs (629 for what is none).
            const std::optional<NombreCellule> inf =
                saisirNombre(ui, QStringLiteral("Indiquer la valeur inférieure de la plage de saisie"), ligne.texte);
            if (!inf)
                return false;
            if (!inf->lue())
                return conclure(Finding{.message = rules::message::kFormatDossard});
            const std::optional<NombreCellule> sup =
                saisirNombre(ui, QStringLiteral("Indiquer la valeur supérieure de la plage de saisie"), ligne.texte);
            if (!sup)
                return false;
            if (!sup->lue())
                return conclure(Finding{.message = rules::message::kFormatDossard});
            // On a range's line numero() is the range, so the event comes from keybdd; on a line
            // without range numero() is the event itself. Both "7_EP" with keybdd "3" and "3_EV"
            // lead to event 3.
            const qint32 noEpreuve =
                ligne.type() == TypeLigneReseau::PlageDossard ? ligne.keybdd.toInt() : ligne.numero();
            // The bounds are passed as typed, without comparing them here; what the rules turn
            // down comes back in refus. The casts rely on saisirNombre having stopped numbers that
            // are too large.
            refus =
                gestionReseau().AddPlageDossard(lienReseau(), noEpreuve, noModifier, static_cast<qint32>(inf->entier),
                                                static_cast<qint32>(sup->entier), regleDizaines());
        } else if (ligne.estLigneCourse()) {
            const std::optional<NombreCellule> numero =
                saisirNombre(ui, QStringLiteral("Indiquer le n° de plage"), ligne.texte);
            if (!numero)
                return false;
            if (!numero->lue())
                return conclure(Finding{.message = kNumeroPlageIncorrect});
            // Same choice as for bibs: the race is in keybdd when the line is already a range,
            // else in numero().
            const qint32 noCourse =
                ligne.type() == TypeLigneReseau::PlageResultat ? ligne.keybdd.toInt() : ligne.numero();
            refus = gestionReseau().AddPlageResultat(noCourse, noModifier, numero->entier);
        } else {
            return false;
        }
    } catch (const Error &e) {
        TraiteErreur(ui, e);
        return false;
    }
    return conclure(refus);
}

bool cEpreuve::DeleteReseauPlageSaisie(const LigneReseau &ligne)
{
    if (!ligne.estPlage())
        return false;
    PauseRafraichissement pause(state().pages());
    std::optional<Finding> refus;
    // Kept apart from conclure's answer, which is true after an exception as well, since refus is
    // then empty.
    bool fait = false;
    try {
        refus = gestionReseau().DeleteReseauPlageSaisie(ligne.numero());
        fait = !refus;
    } catch (const Error &e) {
        TraiteErreur(state().ui(), e);
    }
    // The list is read again whatever the outcome.
    conclure(refus);
    // After a refusal the first call only showed the message; this second one reads the list.
    if (refus)
        conclure(std::nullopt);
    return fait;
}

bool cEpreuve::DeleteReseauAllPlageSaisie()
{
    Interaction &ui = state().ui();
    if (ui.message(QStringLiteral("Toutes les plages de saisie (sans résultats) de la liste d'engagés vont être "
                                  "supprimées.\r\nVoulez-vous continuer ?"),
                   Buttons::YesNo, Icon::Question) != Answer::Yes)
        return false;
    // The numbers come from the list as last filled, so a range added on another workstation since
    // then is not among them.
    QList<qint32> numeros;
    for (const LigneReseau &l : m_listeReseau.lignes())
        if (l.estPlage())
            numeros << l.numero();
    try {
        gestionReseau().DeleteReseauAllPlageSaisie(numeros);
    } catch (const Error &e) {
        TraiteErreur(ui, e);
        return false;
    }
    return conclure(std::nullopt);
}

// Common course of the four operations on a result range: each takes the range's number and
// returns a refusal or nothing. An exception gives false and leaves the list unread.
bool cEpreuve::operationPlageResultat(const LigneReseau &ligne,
                                      std::optional<Finding> (rules::GestionReseau::*operation)(qint32),
                                      const QString &procedure)
{
    if (ligne.type() != TypeLigneReseau::PlageResultat)
        return false;
    std::optional<Finding> refus;
    try {
        rules::GestionReseau g = gestionReseau();
        refus = (g.*operation)(ligne.numero());
    } catch (const Error &e) {
        TraiteErreur(state().ui(), e, {.affichage = affichage(procedure), .procedure = procedure});
        return false;
    }
    return conclure(refus, procedure);
}

bool cEpreuve::UseReseauPlageResultat(const LigneReseau &ligne)
{
    return operationPlageResultat(ligne, &rules::GestionReseau::UseReseauPlageResultat);
}

bool cEpreuve::FreeReseauPlageResultat(const LigneReseau &ligne)
{
    return operationPlageResultat(ligne, &rules::GestionReseau::FreeReseauPlageResultat);
}

// Alone of the four in passing its name, so its refusals and failures appear in the error dialog.
bool cEpreuve::ClotureReseauPlageResultat(const LigneReseau &ligne)
{
    return operationPlageResultat(ligne, &rules::GestionReseau::ClotureReseauPlageResultat,
                                  QStringLiteral("ClotureReseauPlageResultat"));
}

bool cEpreuve::OpenReseauPlageResultat(const LigneReseau &ligne)
{
    return operationPlageResultat(ligne, &rules::GestionReseau::OpenReseauPlageResultat);
}

// Only the event or the race is given, according to the line's type. A failure is shown and
// answers false, like a range not defined.
bool cEpreuve::IsReseauPlageAlreadyDefined(const LigneReseau &ligne) const
{
    try {
        switch (ligne.type()) {
        case TypeLigneReseau::PlageDossard:
            return gestionReseau().plagePosteDefinie(lienReseau(), ligne.keybdd.toInt(), std::nullopt);
        case TypeLigneReseau::PlageResultat:
            return gestionReseau().plagePosteDefinie(lienReseau(), std::nullopt, ligne.keybdd.toInt());
        default:
            return false;
        }
    } catch (const Error &e) {
        TraiteErreur(state().ui(), e);
    }
    return false;
}

// Only the switch changes: the range itself stays in m_plageSaisie and in the database, ready to
// be switched on again.
void cEpreuve::UsePlageSaisie(bool active)
{
    m_plageSaisieActive = active;
}

// Three cases: no network use or no range, nothing visible; range active, typing allowed under a
// label ending in "dossard 100->199" for bibs 100 to 199; range switched off, "saisie interdite"
// and no typing.
EtatPlageSaisie cEpreuve::etatPlageSaisie() const
{
    EtatPlageSaisie etat;
    etat.visible = competition().UtilisationReseau() && PlageSaisieDefined();
    if (!etat.visible)
        return etat;
    etat.active = PlageSaisieActive();
    etat.libelle = PlageSaisieActive()
                       ? QStringLiteral("plage saisie limitée: dossard ") + QString::number(PlageSaisieInf()) +
                             QStringLiteral("->") + QString::number(PlageSaisieSup())
                       : QStringLiteral("saisie interdite");
    etat.saisiePermise = PlageSaisieActive();
    return etat;
}

} // namespace qp::events
