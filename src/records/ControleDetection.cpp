/*
 * Builds the French text that sums up how far record detection has got on the events to export and
 * ends by asking whether to continue. The overload taking a session supplies the journal path, the
 * one taking a path opens the journal, and the one taking a journal does the counting. The
 * question is returned, not asked here; the message box serves errors alone.
 */
#include "records/ControleDetection.h"

#include "core/Runtime.h"
#include "core/Session.h"
#include "platform/Error.h"
#include "platform/Interaction.h"
#include "records/ControlePodium.h"

namespace qp::records
{

namespace
{

// Zero and one both take the singular, as French does: 0 and 1 give no suffix, 2 gives "s".
QString pluriel(qint64 n)
{
    return n > 1 ? QStringLiteral("s") : QString("");
}

const QString kContinuer = QStringLiteral("\r\nVoulez-vous continuer ?");

} // namespace

QString ControlerDetectionRecord(Interaction &ui, const SourceDetection &source, const QString &cheminJournal,
                                 qint32 noCompetition, qint32 noObjet)
{
    JournalTexte journal(cheminJournal);
    return ControlerDetectionRecord(ui, source, journal, noCompetition, noObjet);
}

QString ControlerDetectionRecord(Interaction &ui, const SourceDetection &source, JournalTexte &journal,
                                 qint32 noCompetition, qint32 noObjet)
{
    const QString &cheminJournal = journal.chemin();
    try {
        const std::optional<QList<EpreuveDetection>> epreuves = source.epreuves(noCompetition, noObjet);
        // No value means no event was found, so the text is returned before the journal or the
        // candidates are touched.
        if (!epreuves)
            return QStringLiteral("Aucune épreuve sur la compétition") + kContinuer;

        qint64 detectees = 0;
        QStringList nonDetectees;
        for (const EpreuveDetection &e : *epreuves) {
            if (Database::fromStored(e.detectionRecord))
                ++detectees;
            else
                nonDetectees << nzText(e.nomCourse);
        }
        const qint64 total = epreuves->size();

        QString texte;
        if (detectees == total) {
            texte = QStringLiteral("La détection des records a été effectuée sur toutes les épreuves à exporter");
        } else {
            // With 3 of 5 events detected this reads "3 épreuves / 5 épreuves à exporter."
            texte = QStringLiteral("La détection des records a été effectuée sur ") + QString::number(detectees) +
                    QStringLiteral(" épreuve") + pluriel(detectees) + QStringLiteral(" / ") + QString::number(total) +
                    QStringLiteral(" épreuve") + pluriel(total) + QStringLiteral(" à exporter.");
            // The names are listed only for a whole competition (noObjet is 0); for a single
            // object the counts alone are given.
            if (noObjet == 0) {
                journal.ecrireLigne(
                    QStringLiteral("Liste des épreuves pour lesquelles Les records n'ont pas été détectés :"));
                journal.ecrireLigne(QString());
                for (const QString &nom : nonDetectees)
                    journal.ecrireLigne(nom);
                // Closed before the text names the file; the journal is the caller's, so it comes
                // back closed on this path.
                journal.fermer();
                texte += QStringLiteral("\r\nLa liste des épreuves pour lesquelles Les records n'ont pas été "
                                        "détectés se trouve dans le fichier : ") +
                         cheminJournal;
            }
        }

        // Just one criterion is passed on: the competition when noObjet is 0, otherwise the object
        // with 0 as competition.
        const QList<QVariant> candidats = source.statutsCandidats(noObjet == 0 ? noCompetition : 0, noObjet);
        qint64 enInstance = 0;
        for (const QVariant &statut : candidats)
            if (Database::fromStored(statut))
                ++enInstance;
        const qint64 c = candidats.size();
        texte += QStringLiteral("\r\n(") + QString::number(c) + QStringLiteral(" record") + pluriel(c) +
                 QStringLiteral(" identifié") + pluriel(c) + QStringLiteral(" dont ") + QString::number(enInstance) +
                 QStringLiteral(" en instance d'homologation)") + kContinuer;
        return texte;
    } catch (const Error &e) {
        // An empty result marks failure, since every other return ends with the question. The
        // journal may already hold the list if reading the candidates failed.
        ui.message(e.description(), Buttons::Ok, Icon::Exclamation);
        return QString("");
    }
}

QString ControlerDetectionRecord(Interaction &ui, const Session &session, const SourceDetection &source,
                                 qint32 noCompetition, qint32 noObjet)
{
    return ControlerDetectionRecord(ui, source, session.fichierErrImport(), noCompetition, noObjet);
}

} // namespace qp::records
