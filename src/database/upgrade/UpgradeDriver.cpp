#include "database/upgrade/UpgradeDriver.h"

#include "core/ErrorHandler.h"
#include "core/StatusMessage.h"
#include "database/SchemaChange.h"
#include "database/upgrade/UpgradeSequence.h"
#include "database/upgrade/VersionCheck.h"
#include "platform/QuestionReplay.h"

namespace qp::upgrade
{

namespace
{

// The steps' questions known beforehand, asked while the file is still
// shared; the steps find their answers in `questions`. A file that cannot be
// read now leaves them to be asked as the steps meet them (its upgrade is
// about to fail anyway).
void poserQuestions(Database &db, Interaction &ui, const UpgradeServices &services, const QString &cible,
                    QuestionReplay &questions)
{
    QList<MessageBox> connues;
    try {
        connues = questionsEtapes(db, services, cible);
    } catch (const Error &) {
        return;
    }
    for (const MessageBox &q : connues)
        questions.answer(q, ui.message(q));
}

// How long the exclusive reopen waits for another workstation to let go.
constexpr int kAttenteExclusifMs = 1000;

// Reopens the file for this connection alone: the exclusive lock is taken at
// once and kept until the connection closes, so another workstation can
// neither read nor write meanwhile; one that holds the file makes it fail.
void rouvrirExclusif(Database &db, const QString &chemin)
{
    db.close();
    db.open(chemin);
    const int attenteNormale = db.busyTimeout();
    try {
        db.query(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        db.setBusyTimeout(kAttenteExclusifMs);
        db.query(QStringLiteral("BEGIN EXCLUSIVE"));
        db.query(QStringLiteral("COMMIT"));
        db.setBusyTimeout(attenteNormale);
    } catch (...) {
        db.setBusyTimeout(attenteNormale);
        db.close();
        throw;
    }
}

void rouvrirPartage(Database &db, const QString &chemin)
{
    db.close();
    db.open(chemin);
}

void annulerTout(Database &db)
{
    while (db.isOpen() && db.transactionDepth() > 0) {
        try {
            db.rollback();
        } catch (const Error &) {
            break;
        }
    }
}

// The upgraded database and, when it is another file, the program's working
// database begin, commit and roll back together, as one workspace.
class EspaceTravail
{
public:
    EspaceTravail(Database &db, Database *travail) : m_db(db), m_travail(travail) {}
    void begin()
    {
        m_db.begin();
        if (m_travail)
            m_travail->begin();
    }
    void commit()
    {
        m_db.commit();
        if (m_travail)
            m_travail->commit();
    }
    void rollback()
    {
        annulerTout(m_db);
        if (m_travail)
            annulerTout(*m_travail);
    }

private:
    Database &m_db;
    Database *m_travail;
};

// Runs both transactions of the upgrade up to `cible` on an already opened
// database, and stores `cible` with the steps' work, so that a database can
// never carry the new structure under its old version. On failure the
// upgraded and the working database are both rolled back. The steps talk
// through `differe`: a question of theirs undoes the transaction it meets,
// is asked, and the upgrade runs again with its answer (the steps already
// committed are not run again); what they tell waits there for the caller
// to show once the file is free again.
void executerMiseAJour(Database &db, Interaction &ui, DeferredInteraction &differe, QuestionReplay &questions,
                       const UpgradeServices &services, bool interactif, const QString &cible)
{
    NoReferencePackage aucunPaquet;
    ReferencePackage &paquet = services.package ? *services.package : aucunPaquet;
    Database *travailSepare = services.working && services.working != &db ? services.working : nullptr;
    withReplayedQuestions(ui, questions, [&](QuestionReplay &) {
        differe.forgetTold();
        EspaceTravail espace(db, travailSepare);
        try {
            // Structure changes rebuild tables: foreign keys stay off for the
            // whole upgrade (the steps carry out the cascades themselves).
            schema::ForeignKeysOff sansCles(db);
            UpgradeContext ctx{db, travailSepare ? *travailSepare : db, differe, paquet, services, interactif};
            espace.begin();
            upgrade::etapesTransaction1(ctx, cible);
            espace.commit();
            espace.begin();
            upgrade::etapesTransaction2(ctx, cible);
            if (version::plusAncienne(GetVersionStructure(ctx.db), cible))
                CreerVersionStructure(ctx.db, cible);
            espace.commit();
        } catch (...) {
            espace.rollback();
            throw;
        }
    });
}

} // namespace

std::optional<Error> MiseAJourStructureBdd(Database &db, Interaction &ui, const UpgradeServices &services,
                                           bool interactif)
{
    const QString chemin = db.path();
    if (interactif)
        ui.setPointer(Pointer::Busy);
    QuestionReplay questions;
    DeferredInteraction differe(ui, questions);
    try {
        if (chemin.isEmpty())
            raiseMessage(1113, QStringLiteral("MiseAJourStructureBdd"));
        poserQuestions(db, ui, services, kVersionProgramme, questions);
        rouvrirExclusif(db, chemin);
        if (interactif)
            AfficheMessageStatut(ui, upgrade::kMessageMiseAJour, true);
        executerMiseAJour(db, ui, differe, questions, services, interactif, kVersionProgramme);
        // The file is given back before anything is shown.
        rouvrirPartage(db, chemin);
        differe.showTold();
        if (interactif) {
            ui.message(QStringLiteral("La mise à jour de la base de données a été effectuée avec succès !"),
                       Buttons::Ok, Icon::Information);
            ui.setPointer(Pointer::Default);
            AfficheMessageStatut(ui, pret(), false);
        }
        return std::nullopt;
    } catch (const Error &e) {
        // What the undone steps told no longer holds.
        differe.forgetTold();
        // The file is given back before anything is shown.
        try {
            if (!chemin.isEmpty())
                rouvrirPartage(db, chemin);
        } catch (const Error &) {
            // The file cannot be reopened: the database stays closed, unusable.
        }
        if (interactif) {
            ui.setPointer(Pointer::Default);
            AfficheMessageStatut(ui, pret(), false);
        }
        // A reference import that failed tells its error first, in either
        // mode; one that refused its file tells which and why.
        if (const auto *import = dynamic_cast<const ErreurImportReferentiel *>(&e)) {
            if (import->avis().isEmpty())
                TraiteErreur(ui, e);
            else
                ui.message(import->avis(), Buttons::Ok, Icon::Exclamation);
        }
        if (interactif)
            TraiteErreur(ui, e, {.contexte = GetLibErreur(customError(1114))});
        return e;
    }
}

void mettreAJourJusqua(Database &db, Interaction &ui, const UpgradeServices &services, const QString &cible)
{
    QuestionReplay questions;
    DeferredInteraction differe(ui, questions);
    poserQuestions(db, ui, services, cible, questions);
    executerMiseAJour(db, ui, differe, questions, services, false, cible);
    differe.showTold();
}

} // namespace qp::upgrade
