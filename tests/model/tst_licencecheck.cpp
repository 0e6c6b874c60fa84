/*
 * Runs one table of cases through TestValidEngagementOnAthlete: each row sets a competition's
 * licence settings, queues the answers to the questions, then compares the verdict and the exact
 * questions shown. init() gives each row a fresh base, a scripted UI and a new workspace;
 * cleanup() takes the workspace down. The settings are written both to the competition's row and
 * to its in-memory param(). The licence data come from the caller or from an inserted tAthlete
 * row, as the athleteCompet column says.
 */
#include "ModelFixture.h"

#include "model/athletes/LicenceCheck.h"
#include "model/competition/cCompetition.h"
#include "model/competition/cCompetitions.h"

#include <QTest>

using namespace qp;
using namespace qp::athletes;
using namespace qp::competition;

// Lets a verdict travel in a QVariant, as addColumn and QFETCH need.
Q_DECLARE_METATYPE(qp::athletes::LicenceVerdict)

namespace
{
// Stops after the opening of the parenthesis: a row adds the licence type and closes it, as in
// "COMP)".
const QString kNonPratiquant =
    QStringLiteral("Ce licencié possède une licence de type 'Non pratiquant' et par conséquent doit présenter un "
                   "certificat médical de non contre-indication de la pratique de l'athlétisme. (type de licence: ");
const QString kNonAutorise =
    QStringLiteral("L'athlète n'est pas autorisé à pratiquer (type de licence non autorisé sur la compétition, date "
                   "de validité de la licence dépassée).");
const QString kEngager = QStringLiteral("\r\nVoulez-vous engager l'athlète ?");
// The first day of the competition; licence dates are given relative to it. The day itself is
// still valid, the day before is not.
const QDate kDebut(2025, 3, 15);
} // namespace

// Whether a licence lets an athlete be entered: the practising flag, the
// licence types the competition allows and the licence's validity date, the
// questions asked and the answers that decide, for a licensee not yet in the
// competition and for an athlete of the competition (whose own row is read).
class TestLicenceCheck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void verdicts_data();
    void verdicts();

private:
    modeltest::Base m_base;
    std::unique_ptr<WorkspaceState> m_state;
    // Built on *m_state, so declared after it: members are destroyed in reverse order.
    std::unique_ptr<cCompetitions> m_competitions;
};

void TestLicenceCheck::init()
{
    m_base.fresh();
    m_base.ui = {};
    m_state = std::make_unique<WorkspaceState>(m_base.services());
    m_state->typeGestion = TypeGestion::Individuel;
    m_competitions = std::make_unique<cCompetitions>(*m_state);
}

void TestLicenceCheck::cleanup()
{
    m_competitions.reset();
    m_state.reset();
}

void TestLicenceCheck::verdicts_data()
{
    // The rows below stream their values in this column order, and QFETCH needs the very same
    // types.
    QTest::addColumn<bool>("controle");
    QTest::addColumn<QVariant>("masque");     // the competition's allowed licence types (COMP is bit 0, LOIS 1)
    QTest::addColumn<bool>("athleteCompet");  // the data are those of an athlete of the competition
    QTest::addColumn<QVariant>("pratiquant"); // stored -1 / 0, or Null
    QTest::addColumn<QString>("type");
    QTest::addColumn<QVariant>("date");
    QTest::addColumn<QString>("libelle");
    QTest::addColumn<QList<Answer>>("reponses");
    QTest::addColumn<LicenceVerdict>("verdict");
    QTest::addColumn<QStringList>("questions");

    // nul is an invalid QVariant, a Null flag, which differs from non: an unknown flag does not
    // ask the practising question.
    const QVariant oui(-1), non(0), nul;
    const QString q649 = kNonPratiquant + "COMP)" + kEngager;
    const QString q635 = kNonAutorise + kEngager;
    using L = QList<Answer>;

    // Not practising and nine days out of date, each of which raises a question in later rows;
    // with the control off neither is asked.
    QTest::newRow("no licence control") << false << QVariant(2) << false << non << "LOIS"
                                        << QVariant(kDebut.addDays(-9)) << "" << L{} << LicenceVerdict::Valide
                                        << QStringList{};
    QTest::newRow("allowed, valid on the first day")
        << true << QVariant(1) << false << oui << "COMP" << QVariant(kDebut) << "" << L{} << LicenceVerdict::Valide
        << QStringList{};
    QTest::newRow("allowed, no validity date")
        << true << QVariant(1) << false << oui << "COMP" << nul << "" << L{} << LicenceVerdict::Valide << QStringList{};
    // Valid until 14/03/2025 for a start on the 15th. Yes gives Accepte, not Valide, so the caller
    // can tell an override.
    QTest::newRow("a day out of date, entered anyway")
        << true << QVariant(1) << false << oui << "COMP" << QVariant(kDebut.addDays(-1)) << "" << L{Answer::Yes}
        << LicenceVerdict::Accepte << QStringList{q635};
    // Mask 1 allows bit 0 alone and LOIS is bit 1: 1 & 2 is 0. The date is Null, so the type alone
    // raises the question.
    QTest::newRow("type not allowed, refused") << true << QVariant(1) << false << oui << "LOIS" << nul << ""
                                               << L{Answer::No} << LicenceVerdict::Refuse << QStringList{q635};
    QTest::newRow("no allowed types at all") << true << nul << false << oui << "COMP" << nul << "" << L{Answer::No}
                                             << LicenceVerdict::Refuse << QStringList{q635};
    QTest::newRow("type unknown") << true << QVariant(3) << false << oui << "XYZ" << nul << "" << L{Answer::Yes}
                                  << LicenceVerdict::Accepte << QStringList{q635};
    // An empty type ends the check as valid, even with a flag of 0 and no allowed type.
    QTest::newRow("empty type, not practising")
        << true << nul << false << non << "" << nul << "" << L{} << LicenceVerdict::Valide << QStringList{};
    // For a licensee a Null flag passes a type that is not allowed; an athlete's own row with a
    // Null flag is still asked about the type.
    QTest::newRow("licensee without flag")
        << true << nul << false << nul << "LOIS" << nul << "" << L{} << LicenceVerdict::Valide << QStringList{};
    // Yes to the practising question only goes on to the next check: type and date pass, hence
    // Valide and not Accepte.
    QTest::newRow("not practising, Yes, otherwise valid")
        << true << QVariant(1) << false << non << "COMP" << nul << "" << L{Answer::Yes} << LicenceVerdict::Valide
        << QStringList{q649};
    // No stops the check at the first question.
    QTest::newRow("not practising, No") << true << QVariant(1) << false << non << "COMP" << nul << "" << L{Answer::No}
                                        << LicenceVerdict::Refuse << QStringList{q649};
    QTest::newRow("not practising, Yes, then out of date")
        << true << QVariant(1) << false << non << "COMP" << QVariant(kDebut.addDays(-1)) << ""
        << L{Answer::Yes, Answer::Yes} << LicenceVerdict::Accepte << QStringList{q649, q635};
    QTest::newRow("the label in both questions")
        << true << QVariant(2) << false << non << "COMP" << nul << "DUPONT Jean 123" << L{Answer::Yes, Answer::No}
        << LicenceVerdict::Refuse
        << QStringList{kNonPratiquant + "COMP)\r\n(DUPONT Jean 123)" + kEngager,
                       kNonAutorise + "\r\n(DUPONT Jean 123)" + kEngager};
    // An athlete of the competition: its own row, whatever was given.
    QTest::newRow("athlete's row, out of date")
        << true << QVariant(1) << true << oui << "COMP" << QVariant(kDebut.addDays(-1)) << "" << L{Answer::No}
        << LicenceVerdict::Refuse << QStringList{q635};
    QTest::newRow("athlete's row without flag asks only about the type")
        << true << QVariant(1) << true << nul << "LOIS" << nul << "" << L{Answer::Yes} << LicenceVerdict::Accepte
        << QStringList{q635};
    QTest::newRow("athlete's row without type")
        << true << QVariant(1) << true << non << "" << nul << "" << L{} << LicenceVerdict::Valide << QStringList{};
}

void TestLicenceCheck::verdicts()
{
    QFETCH(bool, controle);
    QFETCH(QVariant, masque);
    QFETCH(bool, athleteCompet);
    QFETCH(QVariant, pratiquant);
    QFETCH(QString, type);
    QFETCH(QVariant, date);
    QFETCH(QString, libelle);
    QFETCH(QList<Answer>, reponses);
    QFETCH(LicenceVerdict, verdict);
    QFETCH(QStringList, questions);

    cCompetition &c = m_competitions->Item(m_competitions->AddNew(TypeCompetition::Cross));
    // A Null mask is stored as Null in the row, while param() holds it as 0.
    m_base.db.exec("UPDATE tCompetition SET typelicenceaut = ? WHERE nocompetition = ?", {masque, c.NoCompetition()});
    c.param().controleLicenceAut = controle;
    c.param().typeLicenceAut = masque.toInt();
    c.param().debutCompetition = kDebut;
    // Clears what the set-up may have recorded, so that the messages compared below are the
    // check's own.
    m_base.ui = {};
    for (Answer a : reponses)
        m_base.ui.answer(a);

    QVariant noAthlete;
    DonneesLicence donnees{pratiquant, type, date, libelle};
    // The row gets the licence data and donnees is then emptied: a check that read donnees would
    // find no type and no date, and the out-of-date row would fail.
    if (athleteCompet) {
        noAthlete = m_base.insert("INSERT INTO tAthlete (nocompetition, nom, prenom, pratiquant, typelicence, "
                                  "datevalidlicence) VALUES (?, 'DUPONT', 'Jean', ?, ?, ?)",
                                  {c.NoCompetition(), pratiquant, type.isEmpty() ? QVariant() : QVariant(type), date});
        // The fill-in gives the athlete's number alone: its row decides.
        donnees = {QVariant(), QString(), QVariant(), libelle};
    }
    QCOMPARE(TestValidEngagementOnAthlete(c, noAthlete, donnees), verdict);
    QStringList vues;
    for (const auto &m : m_base.ui.messages) {
        vues << m.text;
        QCOMPARE(m.buttons, Buttons::YesNo);
        QCOMPARE(m.icon, Icon::Question);
    }
    // Compares number, order and full text, so a question too many fails as well as a missing one.
    QCOMPARE(vues, questions);
}

// Makes this source its own program, with no GUI application: the questions go to the scripted UI.
QTEST_GUILESS_MAIN(TestLicenceCheck)
#include "tst_licencecheck.moc"
