/*
 * Holds the open competitions under their tree keys and keeps the collection, the tree and the
 * selection in step. A new competition is written and read back in one transaction, and only then
 * becomes an object with its nodes; removal undoes both the object and its node. A refresh gathers
 * the open numbers and hands them to the workspace's loader, which replaces this very collection.
 * The free functions find or create the default team and read the management type.
 */
#include "model/competition/cCompetitions.h"

#include "database/RowWriter.h"
#include "model/competition/TreeKey.h"
#include "platform/Database.h"
#include "rules/EquipesSaisie.h"

#include <QSqlQuery>

namespace qp::competition
{

std::optional<EquipeNonLicencie> equipeNonLicencie(Database &db, qint32 noCompetition)
{
    const QList<rules::Equipe> equipes =
        rules::GetRstEquipe(db, rules::TeamLookup::ByName, kEquipeNonLicencie, noCompetition);
    if (!equipes.isEmpty())
        return EquipeNonLicencie{equipes.first(), false};
    OrderedDict champs(KeyMode::LowerCase);
    champs.insert(QStringLiteral("nomequipe"), kEquipeNonLicencie);
    champs.insert(QStringLiteral("indiceequipe"), 1);
    champs.insert(QStringLiteral("classementeq"), true);
    // Only the number is taken from the insertion; the team is then read again by that number, so
    // the caller receives the row as stored. The flag beside it is true when the first lookup by
    // name found nothing.
    const qint32 no = rules::AddEquipeIfNotExist(db, noCompetition, champs).noEquipe;
    const QList<rules::Equipe> faite = rules::GetRstEquipe(db, rules::TeamLookup::ByNumber, no, noCompetition);
    if (faite.isEmpty())
        return std::nullopt;
    return EquipeNonLicencie{faite.first(), true};
}

namespace
{
QString imageCompetition(quint8 type)
{
    switch (type) {
    case 1:
        return QStringLiteral("Compet_cross");
    case 2:
        return QStringLiteral("Compet_ekiden");
    case 3:
        return QStringLiteral("Compet_horsstade");
    default:
        return {};
    }
}

} // namespace

TypeGestion GetTypeGestion(Database &db, quint8 typeCompetition)
{
    const QVariant v =
        db.scalar(QStringLiteral("SELECT TypeGestion FROM tTypeCompetition WHERE NoTypeCompet = ?"), {typeCompetition});
    // A null value counts as 0 and so gives Aucune, as does any number other than 1 and 2.
    switch (v.isNull() ? 0 : v.toInt()) {
    case 1:
        return TypeGestion::Individuel;
    case 2:
        return TypeGestion::Ekiden;
    default:
        return TypeGestion::Aucune;
    }
}

cCompetitions::cCompetitions(WorkspaceState &state) : m_state(state) {}

cCompetitions::~cCompetitions() = default;

void cCompetitions::setCompetSelected(cCompetition *competition)
{
    // The pointer is not owned. The signal goes out even when the same competition is selected
    // again.
    m_selected = competition;
    Q_EMIT EVENTCompetSelectedChanged();
}

std::optional<Page> cCompetitions::PageEngagement()
{
    // The choice is made once and then kept, even if the management type changes. While the type
    // is neither individual nor Ekiden nothing is fixed, and the next call tries again.
    if (!m_pageEngagementChosen) {
        if (m_state.isIndividuel())
            m_pageEngagement = Page::EntryList;
        else if (m_state.isEkiden())
            m_pageEngagement = Page::EkidenEntries;
        m_pageEngagementChosen = m_pageEngagement.has_value();
    }
    return m_pageEngagement;
}

cCompetition &cCompetitions::Add(const rules::CompetitionRow &row, qint32 number)
{
    const QString key = objectKey(number, NodeType::Competition);
    cCompetition &c = m_items.add(key, std::make_unique<cCompetition>(*this, row, key));
    AddNodeCompetition(c);
    return c;
}

cCompetition &cCompetitions::Add(const cCompetition &copy)
{
    // Only the row and the key are carried over. The new object belongs to this collection and
    // creates its own events, teams and athletes when they are first used.
    cCompetition &c = m_items.add(copy.key(), std::make_unique<cCompetition>(*this, copy.param(), copy.key()));
    AddNodeCompetition(c);
    return c;
}

void cCompetitions::AddNodeCompetition(cCompetition &c)
{
    m_state.tree().add({}, c.key(), c.NomCompetition(), imageCompetition(c.NoTypeCompetition()));
    AddNodesEquipeAthlete(c);
}

MasqueLicences cCompetitions::GetTypeLicenceAutorisedefault(Database &db, quint8 type)
{
    MasqueLicences out;
    try {
        QSqlQuery rows = db.query(QStringLiteral("SELECT ValTypeLicence FROM tAutorisationLicence "
                                                 "WHERE Autoriser <> 0 AND TypeCompetition = ? "
                                                 "ORDER BY ValTypeLicence"),
                                  {type});
        while (rows.next()) {
            const qint64 bit = rows.value(0).toLongLong();
            // Bit 31 and beyond do not fit the stored 32-bit mask.
            if (bit < 0 || bit > 30)
                throw rt::error(rt::kOverflow, QStringLiteral("GetTypeLicenceAutorisedefault"));
            // Each value is a bit position: 0, 2 and 3 give 1 + 4 + 8 = 13. Because the bits are
            // added, a value must come only once per type; twice the same would carry into the
            // next bit.
            out.masque += static_cast<qint32>(1) << bit;
        }
    } catch (const Error &e) {
        // The error is returned beside the mask, which keeps the bits gathered before the failure.
        out.erreur = e;
    }
    return out;
}

QString cCompetitions::AddNew(TypeCompetition type, QList<Error> *findings)
{
    Database &db = m_state.db();
    const auto typeNumber = static_cast<quint8>(type);
    const MasqueLicences licences = GetTypeLicenceAutorisedefault(db, typeNumber);
    // A failed read of the licences does not stop the creation; the error is reported only when
    // the caller passed a list.
    if (licences.erreur && findings)
        findings->append(*licences.erreur);

    OrderedDict values(KeyMode::LowerCase);
    values.insert(QStringLiteral("notypecompet"), typeNumber);
    values.insert(QStringLiteral("debutcompetition"), m_state.today());
    values.insert(QStringLiteral("formatperf"), QStringLiteral("xxhxx'xx''"));
    values.insert(QStringLiteral("uniteallure"), 0);
    values.insert(QStringLiteral("methodecompositionequipe"), 0);
    values.insert(QStringLiteral("nbjour"), 1);
    values.insert(QStringLiteral("nodept"), QStringLiteral("001"));
    values.insert(QStringLiteral("affectdossardauto"), false);
    values.insert(QStringLiteral("dossardunique"), true);
    values.insert(QStringLiteral("gestioneiresequipe"), false);
    values.insert(QStringLiteral("clubmaitre"), true);
    values.insert(QStringLiteral("implibclubmsl"), true);
    values.insert(QStringLiteral("typelicenceaut"), licences.masque);
    values.insert(QStringLiteral("compositionautoequipe"), false);
    values.insert(QStringLiteral("controlelicenceaut"), true);
    // An Ekiden competition gets no multicourse value here, so this code leaves the field out of
    // the write.
    if (type == TypeCompetition::Cross)
        values.insert(QStringLiteral("multicourse"), true);
    else if (type == TypeCompetition::HorsStade)
        values.insert(QStringLiteral("multicourse"), false);

    // The competition and its default team in one write, so that a failure
    // between them cannot leave a competition without its default team; its
    // teams node then counts the team (a count of 0 beside one team would be
    // wrong).
    qint32 number = 0;
    std::optional<rules::CompetitionRow> row;
    {
        Transaction t(db);
        number = static_cast<qint32>(schema::writeRow(db, QStringLiteral("tCompetition"), values, std::nullopt));
        OrderedDict equipe(KeyMode::LowerCase);
        equipe.insert(QStringLiteral("nomequipe"), kEquipeNonLicencie);
        equipe.insert(QStringLiteral("classementeq"), true);
        rules::AddEquipeIfNotExist(db, number, equipe);
        // Read back inside the transaction, which sees its own insertion, so that the object
        // starts from the stored row rather than from the values above.
        row = rules::GetParamCompetition(db, number);
        t.commit();
    }
    if (!row)
        rt::raise(rt::kInvalidCall);
    // Add makes the nodes too, and comes after the commit, so that a failed write leaves neither
    // an object nor a node behind.
    return Add(*row, number).key();
}

void cCompetitions::Remove(const QString &key)
{
    // Holds the object until the function returns. This matters because key can be a reference to
    // the object's own m_key, as when cCompetition::Delete calls, and it is still read below for
    // the tree.
    std::unique_ptr<cCompetition> gone = m_items.take(key);
    // The competition ends here: a selection still naming it would dangle.
    if (m_selected == gone.get())
        m_selected = nullptr;
    NodeTree &tree = m_state.tree();
    if (tree.contains(key))
        tree.remove(key);
}

cCompetition *cCompetitions::GetObjCompet(qint32 number) const
{
    // Compares the number in the loaded row, not the one in the key, and gives null when no open
    // competition has it.
    for (cCompetition *c : m_items.items())
        if (c->NoCompetition() == number)
            return c;
    return nullptr;
}

void cCompetitions::RefreshListeCompet(std::optional<std::pair<qint32, qint32>> renumerotee)
{
    if (m_items.isEmpty() || !m_state.chargerCompetition)
        return;
    QList<qint32> numbers;
    // The numbers come from the keys, which keep the number each competition was opened under.
    // With the pair (12, 15), the key 12_1 gives 15 and the others keep their own number.
    for (const cCompetition *c : m_items.items())
        numbers << (renumerotee && keyNumber(c->key()) == renumerotee->first ? renumerotee->second
                                                                             : keyNumber(c->key()));
    // The load replaces this collection: keep what is needed afterwards.
    NodeTree &tree = m_state.tree();
    // A copy, so that the function stays valid while it runs. After the call this object may be
    // gone, so no member may be used below; the tree belongs to the state and remains.
    const auto charger = m_state.chargerCompetition;
    charger(numbers);
    // The keys are read after the load, so they are those of the new nodes.
    for (const QString &key : tree.keysInOrder()) {
        const auto type = nodeType(key);
        if (type == NodeType::Competition || type == NodeType::Entries || type == NodeType::Event)
            tree.setExpanded(key, true);
    }
}

} // namespace qp::competition
