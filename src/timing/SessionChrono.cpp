#include "timing/SessionChrono.h"

#include "core/AttenteBase.h"
#include "core/CelluleFichier.h"
#include "core/ErrorHandler.h"
#include "core/MessageTable.h"
#include "core/Runtime.h"
#include "core/StatusMessage.h"
#include "platform/Database.h"
#include "platform/Interaction.h"

#include <QDir>

#include <cmath>

namespace qp::timing
{

namespace
{

const QString kContinuer = QStringLiteral("\r\nVoulez-vous continuer ?");
// The questions that erase records default to No: Enter records the next
// finisher, and an operator's Enter meeting a question on Yes would erase
// every time taken so far.
constexpr DefaultButton kNonParDefaut = DefaultButton::Second;

// A distance box: its digits, a decimal part rounded; nothing else is a
// distance (read by its leading number, "1e3" was 1000 m).
std::optional<qint32> lireMetres(const QString &texte)
{
    if (texte.trimmed().isEmpty())
        return 0;
    const NombreCellule lu = lireDecimalCellule(texte);
    if (!lu.lue())
        return std::nullopt;
    return toLong(roundHalfEven(lu.valeur));
}

qint32 metres(const QString &texte)
{
    return lireMetres(texte).value_or(0);
}

// A press whose bib is refused keeps its row without it: one that takes a
// time (neither "Ajouter" nor the final lap, whose distance is typed later:
// refused, they lose nothing), refused for its bib alone (its text, beyond
// a bib's range, already recorded, none in lap mode, or after the bib's
// final lap).
bool gardeSansDossard(const AppuiChrono &a, const Error &refus)
{
    if (!a.temps || (a.mode == ModeChrono::Duree && a.dernierTour))
        return false;
    const qint32 n = refus.number();
    return n == customError(kFormatDossard) || n == customError(kDossardAttribue) ||
           n == customError(kDossardObligatoire) || n == customError(kDernierTourSaisi) || n == rt::kOverflow;
}

} // namespace

SessionChrono::SessionChrono(Database &db, const Clock &clock, Interaction &ui, QString poste,
                             const QString &dossierJournal)
    : m_db(db), m_clock(clock), m_ui(ui), m_store(db, std::move(poste)), m_horloge(clock),
      m_journal(dossierJournal, m_store.poste(), db.path())
{
    m_store.adopterLignesSansPoste();
    m_horloge.reprendre(lireEtat(m_db, m_store.poste()));
    // The presses a stopped program left in the journal go in first, in
    // their order, those it had written excepted; those it could not note
    // again on the disk too.
    ContenuJournal laisses = m_journal.reprendre();
    m_numero = laisses.dernierNumero;
    m_appuis = laisses.appuis;
    if (m_appuis.isEmpty())
        oublierJournal();
    else
        ecrireEnAttente();
    // A distance an earlier build kept as typed ("1e3") is none.
    for (auto [boite, gardee] : {std::pair{&distanceDepart, m_horloge.etat().distanceDepart},
                                 std::pair{&distanceTour, m_horloge.etat().distanceTour}})
        *boite = lireMetres(gardee) ? gardee : QString();
    if (laisses.echec)
        echecJournal(*laisses.echec);
    if (!laisses.entier) {
        // Where it is now: aside once its presses are written.
        laisses.miseDeCote = m_journal.miseDeCote();
        m_ui.message(messageJournalIllisible(laisses), Buttons::Ok, Icon::Exclamation);
    }
}

void SessionChrono::oublierJournal()
{
    // The next journal numbers its presses from 1 again.
    if (m_journal.vider())
        m_numero = 0;
}

QString messageJournalIllisible(const ContenuJournal &c)
{
    const QString perdus =
        c.illisibles == 0
            ? QStringLiteral("Tous ses appuis ont pu être lus")
            : (c.auMoins ? QStringLiteral("Au moins ") : QString()) +
                  (c.illisibles == 1 ? QStringLiteral("1 appui n'a pas pu être lu")
                                     : QStringLiteral("%1 appuis n'ont pas pu être lus").arg(c.illisibles));
    return QStringLiteral("Le journal des appuis du chronomètre n'a pas pu être lu en entier.\r\n") + perdus +
           QStringLiteral(" ; les appuis lisibles ont été repris.\r\nLe journal a été conservé dans le "
                          "fichier :\r\n") +
           QDir::toNativeSeparators(c.miseDeCote);
}

void SessionChrono::echecJournal(const Error &e, QList<std::pair<Error, QString>> *plusTard)
{
    if (std::exchange(m_journalEnEchec, true))
        return;
    if (plusTard)
        plusTard->append({e, {}});
    else
        TraiteErreur(m_ui, e);
}

void SessionChrono::InitForm(ModeChrono mode)
{
    // The clock, the rows and the rest stay as they are: only the mode moves,
    // and the grid lists the times again (up or down, as it last did).
    m_horloge.etat().mode = mode;
    tri = TriChrono::Performance;
    sauver();
    if (panneauChrono)
        panneauChrono(m_horloge.enMarche());
}

DistancesTour SessionChrono::distances() const
{
    return {metres(distanceDepart), metres(distanceTour)};
}

bool SessionChrono::saisirDistances(const QString &depart, const QString &tour)
{
    if (!lireMetres(depart) || !lireMetres(tour)) {
        // Nothing of it is kept, nor computed from.
        TraiteErreur(m_ui, messageError(kValeurIncorrecte, QStringLiteral("fChrono")));
        return false;
    }
    distanceDepart = depart;
    distanceTour = tour;
    return true;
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
    // Written now when the file is free, else with the next record or retry.
    m_etatAEcrire = true;
    ecrireEnAttente();
}

QString SessionChrono::texteAttente() const
{
    QString pourquoi = QStringLiteral("Fichier occupé par un autre poste");
    if (m_baseEnEchec)
        switch (m_refusBase) {
        case WriteRefusal::ReadOnly:
            pourquoi = QStringLiteral("Base de données en lecture seule");
            break;
        case WriteRefusal::Full:
            pourquoi = QStringLiteral("Disque de la base de données plein");
            break;
        case WriteRefusal::InputOutput:
        case WriteRefusal::None:
            pourquoi = QStringLiteral("Base de données inaccessible");
            break;
        }
    return pourquoi + QStringLiteral(" : %1 temps en attente d'enregistrement").arg(m_appuis.size());
}

bool SessionChrono::ecrireAvant()
{
    if (m_appuis.isEmpty())
        return true;
    const EcritureChrono e = ecrireEnAttente(true);
    if (e.occupe)
        TraiteErreur(m_ui, *e.occupe,
                     {.contexte = texteAttente() + (m_baseEnEchec ? QStringLiteral(".\r\nIls seront enregistrés dès "
                                                                                   "que la base pourra les recevoir ; "
                                                                                   "recommencez ensuite.")
                                                                  : QStringLiteral(".\r\nIls seront enregistrés dès "
                                                                                   "que le fichier sera libre ; "
                                                                                   "recommencez ensuite."))});
    return m_appuis.isEmpty();
}

EcritureChrono SessionChrono::ecrireEnAttente(bool attendre)
{
    EcritureChrono resultat;
    // What is told once the writes have ended, with the line under it.
    QList<std::pair<Error, QString>> refus;
    // Not waiting, a record the file refuses stays in memory to be written
    // later, so that the window goes on taking the times.
    std::optional<SansAttente> sansAttente;
    if (!attendre)
        sansAttente.emplace(m_db);
    while (enAttente()) {
        const bool avecAppui = !m_appuis.isEmpty();
        std::optional<Error> echec;
        std::optional<Error> sansDossard; // the press's bib refused, its row kept without
        try {
            // The row and the clock's state that counts it: both or neither.
            Transaction tr(m_db);
            EtatChrono etat = m_horloge.etat();
            Enregistrement e;
            if (avecAppui) {
                AppuiChrono &a = m_appuis.first();
                if (a.ecritSous && m_store.aLaLigne(*a.ecritSous)) {
                    // Written by a program stopped before it could say so.
                    e.noChrono = *a.ecritSous;
                } else {
                    SaisieChrono saisie{.dossard = a.dossard,
                                        .temps = a.temps,
                                        .horloge = a.horloge,
                                        .dernierTour = a.dernierTour,
                                        .tempsCommunATous = a.tempsCommunATous,
                                        .tempsCommun = etat.tempsCommun,
                                        .nbSaisie = etat.nbSaisie,
                                        .distances = a.distances};
                    try {
                        e = m_store.EnregistrerTemps(a.mode, saisie);
                    } catch (const Error &refusDossard) {
                        // A press taken is never lost to its bib: the
                        // time is kept on a row without bib, the bib to
                        // be typed there, and the refusal told with it.
                        // (Refused whole, the finish time was lost.)
                        if (!gardeSansDossard(a, refusDossard))
                            throw;
                        saisie.sansDossard = true;
                        e = m_store.EnregistrerTemps(a.mode, saisie);
                        sansDossard = refusDossard;
                    }
                    if (a.mode == ModeChrono::Course)
                        etat.nbSaisie = e.nbSaisie;
                    if (e.tempsCommun)
                        etat.tempsCommun = e.tempsCommun;
                    // Its row noted (on the disk) before the commit: a journal
                    // left by a crash after it finds the press written.
                    try {
                        m_journal.noterEcriture(a.numero, e.noChrono);
                        a.ecritSous = e.noChrono;
                    } catch (const Error &je) {
                        echecJournal(je, &refus);
                    }
                }
            }
            ecrireEtat(m_db, m_store.poste(), etat);
            tr.commit();
            m_baseEnEchec = false;
            m_horloge.etat().nbSaisie = etat.nbSaisie;
            m_horloge.etat().tempsCommun = etat.tempsCommun;
            m_etatAEcrire = false;
            if (avecAppui) {
                resultat.lignes << e.noChrono;
                if (sansDossard) {
                    resultat.sansDossard << m_appuis.first().numero;
                    refus.append({*sansDossard, GetLibErreur(customError(kMessageTempsSansDossard))});
                }
                finirAppui();
            }
            // Recorded without a lap time: the user hears why.
            if (e.tempsTourNegatif)
                refus.append({messageError(kFormatPerfInvalide, QStringLiteral("fChrono")), {}});
        } catch (const Error &e) {
            // The file held elsewhere, full, read-only or out of reach: the
            // record is not refused, it waits (in the journal) with those
            // after it. Only a failure other than another workstation's hold
            // is told, once until a write goes through again.
            if (isFileUnavailable(e)) {
                resultat.occupe = e;
                m_refusBase = writeRefusal(e);
                if (e.number() == kDatabaseBusyNumber)
                    m_baseEnEchec = false;
                else if (!std::exchange(m_baseEnEchec, true) && !attendre)
                    refus.append({e, {}});
                break;
            }
            echec = e;
        }
        if (echec) {
            // Refused (or failed): that record is dropped, the others go on.
            if (avecAppui) {
                resultat.refuses << m_appuis.first().numero;
                finirAppui();
            } else
                m_etatAEcrire = false;
            refus.append({*echec, {}});
        }
    }
    if (m_appuis.isEmpty())
        oublierJournal();
    // The messages once the file is waited for again as usual.
    sansAttente.reset();
    for (const auto &[e, dessous] : refus)
        TraiteErreur(m_ui, e, {.contexte = dessous});
    return resultat;
}

void SessionChrono::finirAppui()
{
    try {
        m_journal.noterFin(m_appuis.first().numero);
    } catch (const Error &) {
        // Unmarked, the press is looked up by its row at the next opening.
    }
    m_appuis.removeFirst();
}

void SessionChrono::DemarrerChrono(std::optional<qint64> instant)
{
    m_horloge.demarrer(instant);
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
    if (!ecrireAvant())
        return;
    if (m_ui.message(QStringLiteral("Le chronomètre va être remis à zéro.") + kContinuer, Buttons::YesNo,
                     Icon::Question, kNonParDefaut) != Answer::Yes)
        return;
    ViderChrono();
}

void SessionChrono::NouvelleCourse()
{
    if (!ecrireAvant() || !ViderChrono())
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

void SessionChrono::MemoriserTop(std::optional<qint64> instant)
{
    if (!m_horloge.enMarche())
        return;
    m_horloge.memoriserTop(instant);
    sauver();
}

bool SessionChrono::ViderChrono()
{
    if (!ecrireAvant())
        return false;
    bool avecLignes = false;
    try {
        avecLignes = m_store.aDesLignes();
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
        return false;
    }
    if (avecLignes) {
        if (m_ui.message(QStringLiteral("Les données du chronomètre vont être effacées.") + kContinuer, Buttons::YesNo,
                         Icon::Question, kNonParDefaut) != Answer::Yes)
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

bool SessionChrono::Fermer()
{
    if (!ViderChrono())
        return false;
    // The next opening starts afresh (no top kept, empty boxes), as after a
    // first start; only a window that did not close (the program stopped)
    // finds its clock again.
    m_horloge.reprendre(EtatChrono{.mode = m_horloge.etat().mode});
    sauver();
    if (m_etatAEcrire) {
        const EcritureChrono e = ecrireEnAttente(true);
        if (e.occupe)
            TraiteErreur(m_ui, *e.occupe);
    }
    return true;
}

void SessionChrono::ArreterPourImport()
{
    arreter(false);
}

std::optional<qint64> SessionChrono::enregistrer(bool sansTemps, std::optional<qint64> instant)
{
    AppuiChrono a{.mode = mode(),
                  .dossard = dossard,
                  .dernierTour = mode() == ModeChrono::Duree && dernierTour,
                  .tempsCommunATous = mode() == ModeChrono::Duree && tempsCommunATous,
                  .distances = distances()};
    // The time of the key press, not of the last tick's label nor of the
    // moment the file lets the row in.
    const qint32 lu = tempsDeSecondes(m_horloge.ecouleMsA(instant.value_or(m_clock.monotonicMs())) / 1000);
    if (!sansTemps)
        a.temps = lu;
    // A row without time taken first in lap mode gives the clock's time to
    // the first lap of the bibs after it. Not while the clock is stopped:
    // its 00:00:00 is no passage, and every later bib would get a lap that
    // nobody ran (a stop forgets the common time for the same reason).
    else if (a.mode == ModeChrono::Duree && m_horloge.enMarche())
        a.horloge = lu;
    // On the workstation's disk before the box lets it go: a press waiting
    // for the file survives the program's end.
    a.numero = ++m_numero;
    try {
        m_journal.noterAppui(a);
        m_journalEnEchec = false;
    } catch (const Error &e) {
        echecJournal(e);
    }
    // The bib box is emptied for the next finisher; a record waiting for the
    // file keeps its bib in the journal.
    dossard.clear();
    dossardAChoisir = false;
    m_appuis.append(a);
    const EcritureChrono e = ecrireEnAttente();
    if (e.refuses.contains(a.numero) || e.sansDossard.contains(a.numero)) {
        dossard = a.dossard;
        dossardAChoisir = true;
    }
    if (e.lignes.isEmpty())
        return std::nullopt;
    return e.lignes.last();
}

std::optional<qint64> SessionChrono::EnregistrerTemps(std::optional<qint64> instant)
{
    // Not started yet: no time to take, nothing is done.
    if (!m_horloge.demarre())
        return std::nullopt;
    if (!m_horloge.enMarche()) {
        // A stopped clock would give every finisher 00:00:00.
        dossardAChoisir = true;
        m_ui.message(QStringLiteral("Le chronomètre est arrêté : aucun temps n'a été enregistré.\r\nDémarrez le "
                                    "chronomètre (F8), ou utilisez \"Ajouter\" pour une ligne sans temps."),
                     Buttons::Ok, Icon::Exclamation);
        return std::nullopt;
    }
    return enregistrer(false, instant);
}

std::optional<qint64> SessionChrono::Ajouter()
{
    return enregistrer(true, std::nullopt);
}

bool SessionChrono::SupprimerTemps(const QList<qint64> &no)
{
    if (no.isEmpty() || !ecrireAvant())
        return false;
    if (m_ui.message(QStringLiteral("Vous allez supprimer les temps sélectionnés.") + kContinuer, Buttons::YesNo,
                     Icon::Question, kNonParDefaut) != Answer::Yes)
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
    // The boxes come back as they were typed after a restart.
    EtatChrono &etat = m_horloge.etat();
    if (etat.distanceDepart != distanceDepart || etat.distanceTour != distanceTour) {
        etat.distanceDepart = distanceDepart;
        etat.distanceTour = distanceTour;
        sauver();
    }
    if (mode() != ModeChrono::Duree || !ecrireAvant())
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
        TraiteErreur(m_ui, messageError(f.message, QStringLiteral("fChrono")));
}

void SessionChrono::DecalerChrono()
{
    if (!ecrireAvant())
        return;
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
    if (!ecrireAvant())
        return 0;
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

bool SessionChrono::modifier(qint64 noChrono, ColonneChrono colonne, const QString &tape)
{
    // Blanks alone are no value: the cell is emptied as Delete empties it (a
    // comment of blanks was kept, a text that shows nothing).
    const QString valeur = tape.trimmed().isEmpty() ? QString() : tape;
    // The cell check sees the field the column shows; the list repeats bibs.
    const QString champ = colonne == ColonneChrono::Dossard       ? QStringLiteral("dossard")
                          : colonne == ColonneChrono::Perf        ? QStringLiteral("performance")
                          : colonne == ColonneChrono::Commentaire ? QStringLiteral("commentaire")
                                                                  : QString();
    if (controleCellule && !champ.isEmpty()) {
        try {
            if (const std::optional<Finding> refus = controleCellule(champ, valeur, noChrono)) {
                TraiteErreur(m_ui, messageError(refus->message), {.contexte = refus->context});
                return false;
            }
        } catch (const Error &e) {
            TraiteErreur(m_ui, e);
            return false;
        }
    }
    if (!ecrireAvant())
        return false;
    QList<Finding> negatifs;
    try {
        // The bibs whose laps the change touches: the row's, before and after.
        const auto dossardDeLaLigne = [this, noChrono] {
            return m_db.scalar(QStringLiteral("SELECT dossard FROM tChrono WHERE nochrono = ?"), {noChrono});
        };
        QVariantList dossards{dossardDeLaLigne()};
        Transaction tr(m_db);
        switch (colonne) {
        case ColonneChrono::Dossard:
            m_store.modifierDossard(mode(), noChrono, valeur);
            break;
        case ColonneChrono::Perf:
            m_store.modifierPerformance(noChrono, valeur);
            break;
        case ColonneChrono::Commentaire:
            m_store.modifierCommentaire(noChrono, valeur);
            break;
        default:
            return false;
        }
        // A time or a lap moved to another bib changes the lap times (of the
        // laps after it too, which the user sees at once rather than at the
        // next "Maj allure"); the laps of the bibs touched that come out
        // negative are told.
        if (mode() == ModeChrono::Duree && colonne != ColonneChrono::Commentaire) {
            dossards << dossardDeLaLigne();
            for (const Finding &f : m_store.MajAllure(distances()))
                if (dossards.contains(
                        m_db.scalar(QStringLiteral("SELECT dossard FROM tChrono WHERE nochrono = ?"), {f.row})))
                    negatifs << f;
        }
        tr.commit();
    } catch (const Error &e) {
        TraiteErreur(m_ui, e);
        return false;
    }
    for (const Finding &f : negatifs)
        TraiteErreur(m_ui, messageError(f.message, QStringLiteral("fChrono")));
    return true;
}

bool SessionChrono::effacer(qint64 noChrono, ColonneChrono colonne)
{
    return modifier(noChrono, colonne, QString());
}

QList<LigneChrono> SessionChrono::lignes() const
{
    // Read at once or not at all: while another workstation holds the file
    // the window keeps the rows it shows, and its clock runs on.
    SansAttente sansAttente(m_db);
    return m_store.lignes(mode(), distances(), tri, decroissant);
}

void SessionChrono::setRepertoireExport(const QString &dossier)
{
    m_horloge.etat().repertoireExport = dossier;
    sauver();
}

} // namespace qp::timing
