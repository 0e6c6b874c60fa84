/*
 * Checks the map of menu item states that GestionMenuPrincipal returns for a level, a list and a
 * management type. The helpers build the expected maps, states_data() pairs each with its inputs,
 * and states() compares the two maps in both directions. An item missing from an expected map, or
 * a property left as nullopt, is one the function must not set.
 */
#include "shell/MenuNames.h"
#include "shell/MenuState.h"

#include <QTest>

using namespace qp;
using namespace qp::shell;
using shell::EtatMenu;
using shell::EtatsMenus;

// QTest::addColumn and QFETCH carry the map through the meta-type system, which has to know the
// type.
Q_DECLARE_METATYPE(EtatsMenus)

namespace
{
EtatMenu enabled(bool on)
{
    return {on, std::nullopt};
}
EtatMenu visible(bool on)
{
    return {std::nullopt, on};
}

EtatsMenus niveauZero()
{
    EtatsMenus m;
    for (int i = 0; i <= 8; ++i)
        m[menu::competition(i)] = enabled(false);
    m[menu::kChronometre] = enabled(false);
    m[menu::kLecteurCodeBar] = enabled(false);
    m[menu::kMaj] = enabled(false);
    return m;
}

// Takes the map by value and adds to it; an entry already there under the same name is replaced
// whole, not merged.
EtatsMenus communsNiveauDeux(EtatsMenus m)
{
    m[menu::kFermerImp] = visible(false);
    m[menu::competition(6)] = enabled(true);
    m[menu::kChronometre] = enabled(true);
    m[menu::kLecteurCodeBar] = enabled(true);
    m[menu::kMaj] = enabled(true);
    return m;
}

EtatsMenus competitionsOuvertes(bool cross, bool ekiden)
{
    EtatsMenus m;
    m[menu::competition(8)] = visible(true);
    m[menu::base(2)] = enabled(false);
    m[menu::nouvelleCompetition(0)] = enabled(cross);
    m[menu::nouvelleCompetition(1)] = enabled(ekiden);
    m[menu::nouvelleCompetition(2)] = enabled(cross);
    return communsNiveauDeux(m);
}

EtatsMenus aucuneCompetition()
{
    EtatsMenus m;
    for (int i = 0; i <= 10; ++i)
        m[menu::competition(i)] = enabled(true);
    for (int i = 0; i <= 2; ++i)
        m[menu::nouvelleCompetition(i)] = enabled(true);
    m[menu::base(2)] = enabled(true);
    m = communsNiveauDeux(m);
    // Must come after the loop, which gave item 8 an entry with no visibility; here both
    // properties are expected, enabled yet hidden.
    m[menu::competition(8)] = EtatMenu{true, false};
    return m;
}
} // namespace

class TestMenuState : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void states_data();
    void states();
};

void TestMenuState::states_data()
{
    QTest::addColumn<int>("niveau");
    QTest::addColumn<QVariantList>("liste");
    QTest::addColumn<int>("typeGestion");
    QTest::addColumn<EtatsMenus>("expected");

    QTest::newRow("no database") << 0 << QVariantList{} << 0 << niveauZero();
    QTest::newRow("no database, competitions open") << 0 << QVariantList{} << 2 << niveauZero();
    // niveauZero() has no kFermerImp entry, so a returned one would be reported as "+" and its
    // name.
    QTest::newRow("no database, preview open: the preview item is left alone")
        << 0 << QVariantList{1} << 0 << niveauZero();
    QTest::newRow("usable, workspace closed") << 2 << QVariantList{} << 0 << aucuneCompetition();
    QTest::newRow("usable, individual competitions open")
        << 2 << QVariantList{} << 1 << competitionsOuvertes(true, false);
    QTest::newRow("usable, Ekiden competitions open") << 2 << QVariantList{} << 2 << competitionsOuvertes(false, true);
    QTest::newRow("preview opened") << 2 << QVariantList{1} << 1 << EtatsMenus{{menu::kFermerImp, visible(true)}};
    QTest::newRow("preview given as text")
        << 2 << QVariantList{"1"} << 0 << EtatsMenus{{menu::kFermerImp, visible(true)}};
    // With an empty expected map, only the second loop of states() can fail: a single returned
    // entry is enough.
    QTest::newRow("list whose first element is 0 changes nothing") << 2 << QVariantList{0} << 0 << EtatsMenus{};
}

void TestMenuState::states()
{
    QFETCH(int, niveau);
    QFETCH(QVariantList, liste);
    QFETCH(int, typeGestion);
    QFETCH(EtatsMenus, expected);
    const EtatsMenus actual = shell::GestionMenuPrincipal(niveau, liste, typeGestion);
    // Gathers every difference before failing: a bare name is missing or has another state, a "+"
    // marks an unexpected item.
    QStringList diff;
    for (const auto &[name, etat] : expected)
        if (!actual.count(name) || !(actual.at(name) == etat))
            diff << name;
    for (const auto &[name, etat] : actual)
        if (!expected.count(name))
            diff << "+" + name;
    QVERIFY2(diff.isEmpty(), qPrintable(diff.join(", ")));
}

QTEST_GUILESS_MAIN(TestMenuState)
#include "tst_menustate.moc"
