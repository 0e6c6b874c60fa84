#include "timing/SessionChrono.h"

#include "core/ErrorHandler.h"
#include "core/Runtime.h"
#include "core/StatusMessage.h"
#include "platform/Database.h"
#include "platform/Interaction.h"

#include <cmath>

namespace qp::timing
{

namespace
{

const QString kContinuer = QStringLiteral("\r\nVoulez-vous continuer ?");

qint32 metres(const QString &texte)
{
    return static_cast<qint32>(std::llround(roundHalfEven(val(texte))));
}

} // namespace

SessionChrono::SessionChrono(Database &db, const Clock &clock, Interaction &ui, QString poste)
    : m_db(db), m_ui(ui), m_store(db, std::move(poste)), m_horloge(clock)
{
    m_store.adopterLignesSansPoste();
    m_horloge.reprendre(lireEtat(m_db, m_store.poste()));
}

bool SessionChrono::InitForm(ModeChrono mode)
{
    if (mode != m_horloge.etat().mode && m_store.aDesLignes()) {
        // The rows of one mode mean nothing in the other (a running number
        // read as a lap, a distance read as a time).
        if (!ViderChrono())
            return false;
    }
    m_horloge.etat().mode = mode;
    sauver();
    if (panneauChrono)
        panneauChrono(m_horloge.enMarche());
    return true;
}

DistancesTour SessionChrono::distances() const
{
    return {metres(distanceDepart), metres(distanceTour)};
}

QString SessionChrono::texteHorloge() const
{
    return timing::texteHorloge(m_horloge.ecoule());
}

std::optional<QString> SessionChrono::texteTop() const
{
    if (const auto s = m_horloge.ecouleTop())
        return timing::texteHorloge(*s);
    return std::nullopt;
}

void SessionChrono::sauver()
{
    try {
        ecrireEtat(m_db, m_store.poste(), m_horloge.etat());
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
    }
}

void SessionChrono::DemarrerChrono()
{
    m_horloge.demarrer();
    sauver();
    if (panneauChrono)
        panneauChrono(true);
}

void SessionChrono::arreter(bool oublierTop)
{
    m_horloge.arreter(oublierTop);
    sauver();
    if (panneauChrono)
        panneauChrono(false);
}

void SessionChrono::RemiseAZero()
{
    if (m_ui.message(QStringLiteral("Le chronomètre va être remis à zéro.") + kContinuer, Buttons::YesNo,
                     Icon::Question) != Answer::Yes)
        return;
    ViderChrono();
}

void SessionChrono::NouvelleCourse()
{
    if (!ViderChrono())
        return;
    if (m_horloge.etat().top &&
        m_ui.message(QStringLiteral("Un top départ a été mémorisé, voulez-vous l'utiliser sur la nouvelle course ?"),
                     Buttons::YesNo, Icon::Question) == Answer::Yes) {
        m_horloge.demarrerSurTop();
        sauver();
        if (panneauChrono)
            panneauChrono(true);
        return;
    }
    arreter(true);
}

void SessionChrono::MemoriserTop()
{
    if (!m_horloge.enMarche())
        return;
    m_horloge.memoriserTop();
    sauver();
}

bool SessionChrono::ViderChrono()
{
    if (m_store.aDesLignes()) {
        if (m_ui.message(QStringLiteral("Les données du chronomètre vont être effacées.") + kContinuer, Buttons::YesNo,
                         Icon::Question) != Answer::Yes)
            return false;
        try {
            m_store.vider();
        } catch (const Error &e) {
            TraiteErreur(m_ui, e);
            return false;
        }
    }
    arreter(false);
    return true;
}

std::optional<qint64> SessionChrono::enregistrer(bool sansTemps)
{
    SaisieChrono s;
    s.dossard = dossard;
    // The time of the key press, not of the last tick's label.
    if (!sansTemps)
        s.temps = tempsDeSecondes(m_horloge.ecoule());
    s.dernierTour = mode() == ModeChrono::Duree && dernierTour;
    s.tempsCommunATous = mode() == ModeChrono::Duree && tempsCommunATous;
    s.tempsCommun = m_horloge.etat().tempsCommun;
    s.nbSaisie = m_horloge.etat().nbSaisie;
    s.distances = distances();
    try {
        const Enregistrement e = m_store.EnregistrerTemps(mode(), s);
        if (mode() == ModeChrono::Course)
            m_horloge.etat().nbSaisie = e.nbSaisie;
        if (e.tempsCommun)
            m_horloge.etat().tempsCommun = e.tempsCommun;
        sauver();
        dossard.clear();
        return e.noChrono;
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
        return std::nullopt;
    }
}

std::optional<qint64> SessionChrono::EnregistrerTemps()
{
    if (!m_horloge.enMarche()) {
        // A stopped clock would give every finisher 00:00:00.
        m_ui.message(QStringLiteral("Le chronomètre est arrêté : aucun temps n'a été enregistré.\r\nDémarrez le "
                                    "chronomètre (F8), ou utilisez \"Ajouter\" pour une ligne sans temps."),
                     Buttons::Ok, Icon::Exclamation);
        return std::nullopt;
    }
    return enregistrer(false);
}

std::optional<qint64> SessionChrono::Ajouter()
{
    return enregistrer(true);
}

bool SessionChrono::SupprimerTemps(const QList<qint64> &no)
{
    if (no.isEmpty())
        return false;
    if (m_ui.message(QStringLiteral("Vous allez supprimer les temps sélectionnés.") + kContinuer, Buttons::YesNo,
                     Icon::Question) != Answer::Yes)
        return false;
    try {
        m_store.SupprimerTemps(mode(), no);
        return true;
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
        return false;
    }
}

void SessionChrono::MajAllure()
{
    if (mode() != ModeChrono::Duree)
        return;
    m_ui.setPointer(Pointer::Busy);
    AfficheMessageStatut(m_ui, QStringLiteral("Mise à jour de l'allure"), true);
    QList<Finding> findings;
    try {
        findings = m_store.MajAllure(distances());
    } catch (const Error &e) {
        m_ui.setPointer(Pointer::Default);
        AfficheMessageStatut(m_ui, pret(), false);
        TraiteErreur(m_ui, e);
        return;
    }
    m_ui.setPointer(Pointer::Default);
    AfficheMessageStatut(m_ui, pret(), false);
    for (const Finding &f : findings)
        m_ui.message(GetLibErreur(f.errorNumber()) + f.context, Buttons::Ok, Icon::Exclamation);
}

void SessionChrono::DecalerChrono()
{
    const std::optional<QString> reponse =
        m_ui.input(QStringLiteral("Indiquer le décalage du chronomètre (format mmss).\r\n(utiliser une valeur "
                                  "négative pour retarder le top départ)"),
                   QString(), QString());
    const std::optional<qint64> secondes = lireDecalage(reponse.value_or(QString()));
    if (!secondes) {
        TraiteErreur(m_ui, messageError(kValeurIncorrecte, QStringLiteral("fChrono")));
        return;
    }
    const QString negatif = QStringLiteral("Le décalage rendrait négatif le chronomètre ou un temps enregistré : "
                                           "rien n'a été modifié.");
    if (!m_horloge.peutDecaler(*secondes)) {
        TraiteErreur(m_ui, messageError(kValeurIncorrecte, QStringLiteral("fChrono")), {.contexte = negatif});
        return;
    }
    try {
        if (!m_store.DecalerTemps(*secondes)) {
            TraiteErreur(m_ui, messageError(kValeurIncorrecte, QStringLiteral("fChrono")), {.contexte = negatif});
            return;
        }
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
        return;
    }
    // The start moves once the times are shifted: a failure leaves both.
    m_horloge.decaler(*secondes);
    sauver();
}

qint64 SessionChrono::DecalerTempsDossard(qint64 noChrono, bool versLaFin)
{
    tri = TriChrono::Dossard;
    decroissant = false;
    try {
        return m_store.DecalerTempsDossard(noChrono, versLaFin);
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
        return 0;
    }
}

void SessionChrono::setDernierTour(bool coche)
{
    dernierTour = coche;
    AfficheMessageStatut(m_ui, coche ? QStringLiteral("Saisie de la distance parcourue dans le dernier tour") : pret(),
                         false);
}

bool SessionChrono::modifier(qint64 noChrono, ColonneChrono colonne, const QString &valeur)
{
    try {
        switch (colonne) {
        case ColonneChrono::Dossard:
            m_store.modifierDossard(mode(), noChrono, valeur);
            return true;
        case ColonneChrono::Perf:
            m_store.modifierPerformance(noChrono, valeur);
            if (mode() == ModeChrono::Duree)
                m_store.MajAllure(distances());
            return true;
        case ColonneChrono::Commentaire:
            m_store.modifierCommentaire(noChrono, valeur);
            return true;
        default:
            return false;
        }
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
        return false;
    }
}

QList<LigneChrono> SessionChrono::lignes() const
{
    return m_store.lignes(mode(), distances(), tri, decroissant);
}

void SessionChrono::setRepertoireExport(const QString &dossier)
{
    m_horloge.etat().repertoireExport = dossier;
    sauver();
}

} // namespace qp::timing
