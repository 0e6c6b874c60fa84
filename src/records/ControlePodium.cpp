/*
 * Counts the detected podiums of each kind, lists in a log the groups that hold one not counted as
 * validated, and turns the counts into the French summary shown to the user. The rows come from
 * the caller's source function; ListerPodiumsNonValides tallies them and writes the log, phrase
 * words the counts, and ControlerValidationPodium runs the kinds that fit the management type. The
 * JournalTexte is the shared state: it remembers that it was written, so the lists of successive
 * kinds follow one another in one file.
 */
#include "records/ControlePodium.h"

#include "platform/Database.h"

namespace qp::records
{

JournalTexte::JournalTexte(QString path) : m_path(std::move(path)) {}

JournalTexte::~JournalTexte() = default;

void JournalTexte::ecrireLigne(const QString &line)
{
    // m_cree outlives the writer: a line written after fermer() reopens the file in Append mode,
    // where Replace would wipe the lists already there.
    if (!m_writer) {
        try {
            m_writer =
                std::make_unique<TextWriter>(m_path, m_cree ? TextWriter::Mode::Append : TextWriter::Mode::Replace);
        } catch (const Error &) {
            // Whatever Error the opening raised, the caller sees this one path error.
            throw Error(rt::kPathNotFound, QStringLiteral("Chemin d'accès introuvable"), rt::kSource);
        }
        // Set once the opening has succeeded, so a failed first attempt is tried again in Replace
        // mode.
        m_cree = true;
    }
    m_writer->writeLine(line);
}

void JournalTexte::fermer()
{
    if (!m_writer)
        return;
    // The member is emptied before close() runs: should close() raise, the next line opens a new
    // writer instead of using the failed one.
    std::unique_ptr<TextWriter> writer = std::move(m_writer);
    writer->close();
}

bool compteValide(const QVariant &statutValid, bool aPlace)
{
    return aPlace && Database::fromStored(statutValid);
}

PodiumsNonValides ListerPodiumsNonValides(const SourcePodiums &source, TypePodium type, qint32 noCompetition,
                                          qint32 noCourse, JournalPodiums &journal)
{
    PodiumsNonValides p;
    for (const LignePodium &row : source(type, noCompetition, noCourse)) {
        // A Null link means no podium, so the row enters neither count.
        if (row.lien.isNull())
            continue;
        ++p.detectes;
        // A podium without a place is not exported, validated or not: told
        // here as not validated, its group listed, rather than counted among
        // the validated ones the export then leaves out without a word.
        if (compteValide(row.statutValid, !row.sansPlace))
            ++p.valides;
        else
            p.groupes.add(QStringLiteral("_C") + row.cleGroupe, row.nomGroupe);
    }
    // Empty when every detected podium counts as validated, or when none was detected; the log is
    // then left as it is.
    if (p.groupes.isEmpty())
        return p;
    // A shared log wins; otherwise the one opened for an earlier kind is used again.
    if (!journal.partage && !journal.ouvert)
        journal.ouvert = std::make_unique<JournalTexte>(journal.chemin);
    JournalTexte &log = journal.partage ? *journal.partage : *journal.ouvert;
    log.ecrireLigne(journal.entete);
    log.ecrireLigne(QString());
    for (const QString &nom : p.groupes.values())
        log.ecrireLigne(nom);
    if (journal.fermer) {
        log.fermer();
        // Drops the owned log only. A later call with the same JournalPodiums and no shared log
        // would start a new JournalTexte, which replaces the file.
        journal.ouvert.reset();
    }
    return p;
}

namespace
{

// phrase() puts the counts between these texts, so their leading and trailing blanks matter.
struct TextesPodium {
    const char *entete;
    const char *unSeul;    // fewer than two detected, some not validated
    const char *plusieurs; // two or more detected, some not validated
    const char *tousValides;
    const char *listeDans;
};

const TextesPodium kIndividuels = {
    "Podiums Individuels : Liste des courses sur lesquelles tous les podiums n'ont pas été validés :",
    " podium individuel a été détecté sur les courses et aucun validé.",
    " podiums individuels ont été détectés sur les courses et ",
    "Tous les podiums individuels détectés sur les courses ont été validés (",
    "La liste des courses concernées se trouve dans le fichier "};
const TextesPodium kEquipes = {
    "Podiums Equipes : Liste des courses sur lesquelles tous les podiums n'ont pas été validés :",
    " podium équipe a été détecté sur les courses et aucun validé.",
    " podiums équipes ont été détectés sur les courses et ",
    "Tous les podiums équipes détectés sur les courses ont été validés (",
    "La liste des courses concernées se trouve dans le fichier "};
const TextesPodium kEkidens = {"Liste des Ekiden sur lesquelles tous les podiums n'ont pas été validés :",
                               " podium a été détecté sur les Ekidens et aucun validé.",
                               " podiums ont été détectés sur les Ekidens et ",
                               "Tous les podiums détectés sur les Ekidens ont été validés (",
                               "La liste des Ekidens concernées se trouve dans le fichier "};

// One sentence of the summary; `listed` when some group was listed.
QString phrase(const TextesPodium &t, bool listed, qint32 d, qint32 v, const QString &cheminJournal)
{
    const QString n = QString::number(d);
    // No podium detected also ends here: d = 0 gives "(0 podium).", d = 3 gives "(3 podiums).".
    if (!listed)
        return QString::fromUtf8(t.tousValides) + n + QStringLiteral(" podium") +
               (d > 1 ? QStringLiteral("s") : QString()) + QStringLiteral(").");
    QString s;
    // With a group listed, d = 1 means v = 0, so this wording needs no validated count. For d = 3
    // and v = 1 the other branch gives "3 podiums individuels ont été détectés sur les courses et
    // 1 validé.".
    if (d < 2)
        s = n + QString::fromUtf8(t.unSeul);
    else
        s = n + QString::fromUtf8(t.plusieurs) + (v == 0 ? QStringLiteral("aucun") : QString::number(v)) +
            QStringLiteral(" validé") + (v > 1 ? QStringLiteral("s") : QString()) + QStringLiteral(".");
    return s + QString::fromUtf8(t.listeDans) + cheminJournal;
}

} // namespace

std::optional<ValidationPodiums> ControlerValidationPodium(const SourcePodiums &source, const QString &cheminJournal,
                                                           int typeGestion, qint32 noCompetition, qint32 noCourse)
{
    JournalTexte journal(cheminJournal);
    return ControlerValidationPodium(source, journal, typeGestion, noCompetition, noCourse);
}

std::optional<ValidationPodiums> ControlerValidationPodium(const SourcePodiums &source, JournalTexte &partage,
                                                           int typeGestion, qint32 noCompetition, qint32 noCourse)
{
    const QString &cheminJournal = partage.chemin();
    JournalPodiums journal;
    journal.chemin = cheminJournal;
    journal.partage = &partage;
    ValidationPodiums v;
    // Runs one kind and words its result; a single kind with a listed group is enough to turn
    // tousValides false for the whole check.
    auto check = [&](TypePodium type, const TextesPodium &t, bool fermer) {
        journal.entete = QString::fromUtf8(t.entete);
        journal.fermer = fermer;
        const PodiumsNonValides p = ListerPodiumsNonValides(source, type, noCompetition, noCourse, journal);
        const bool listed = !p.groupes.isEmpty();
        if (listed)
            v.tousValides = false;
        return phrase(t, listed, p.detectes, p.valides, cheminJournal);
    };

    if (typeGestion == 1) {
        // Individual before team: both lists go to the same log, and closing is asked for with the
        // second.
        const QString individuels = check(TypePodium::Individuel, kIndividuels, false);
        const QString equipes = check(TypePodium::Equipe, kEquipes, true);
        v.texte = individuels + QStringLiteral("\r\n") + equipes;
        return v;
    }
    if (typeGestion == 2) {
        v.texte = check(TypePodium::Ekiden, kEkidens, false);
        return v;
    }
    return std::nullopt;
}

} // namespace qp::records
