#include "model/races/cCourses.h"

#include "core/ErrorHandler.h"
#include "database/Catalogue.h"
#include "database/RowWriter.h"
#include "model/competition/TreeKey.h"
#include "model/competition/WorkspaceState.h"
#include "model/competition/cCompetition.h"
#include "model/ekiden/cCourseEk.h"
#include "model/events/cEpreuve.h"
#include "model/races/cCourseInd.h"
#include "model/results/cResultat.h"
#include "model/teams/cResultatEq.h"
#include "platform/Database.h"

#include <algorithm>

namespace qp::races
{

using competition::NodeType;

namespace
{
const QString kCourseScinder = QStringLiteral("coursescinder");
const QString kOrdreEdit = QStringLiteral("ordreedit");
} // namespace

cCourses::cCourses(events::cEpreuve &parent) : m_parent(parent) {}

cCourses::~cCourses() = default;

competition::WorkspaceState &cCourses::state() const
{
    return m_parent.state();
}

cCourse *cCourses::CourseSelected()
{
    if (!m_selected && !m_items.isEmpty())
        m_selected = &m_items.item(1);
    return m_selected;
}

std::unique_ptr<cCourse> cCourses::SetTypeCourse(QString *lien)
{
    std::unique_ptr<cCourse> c;
    switch (state().typeGestion) {
    case TypeGestion::Individuel:
        c = std::make_unique<cCourseInd>(*this);
        break;
    case TypeGestion::Ekiden:
        c = std::make_unique<ekiden::cCourseEk>(*this);
        break;
    case TypeGestion::Aucune:
        return nullptr;
    }
    if (lien)
        *lien = m_parent.tables().lienCourse;
    return c;
}

cCourse &cCourses::insert(std::unique_ptr<cCourse> c)
{
    c->resultat().key = competition::nodeKey(c->key, NodeType::IndividualResults);
    if (state().isIndividuel())
        c->resultatEq().key = competition::nodeKey(c->key, NodeType::RaceTeamResults);
    const QString key = c->key;
    cCourse &added = m_items.add(key, std::move(c));
    AddNodeCourse(added);
    added.resultat().setAthleteCount(added.resultat().GetNbResultat());
    if (state().isIndividuel())
        added.resultatEq().setEquipeCount(added.resultatEq().GetNbEquipe());
    return added;
}

cCourse &cCourses::Add(const rules::CourseRow &row, qint32 number)
{
    std::unique_ptr<cCourse> c = SetTypeCourse();
    if (!c)
        throw rt::error(91);
    c->m_row = row;
    c->m_row.ordreTri = QStringLiteral("C");
    c->m_row.noCourse = number;
    // A main race of a split group holds its own number; -1 asks for it.
    if (c->m_row.courseScinder == -1)
        c->m_row.courseScinder = number;
    if (const auto plage = c->IsPlageSaisieDefined()) {
        c->PlageSaisieDefined = true;
        c->NoPlageSaisieRes = *plage;
    }
    c->key = competition::objectKey(number, NodeType::Race, m_parent.key);
    return insert(std::move(c));
}

cCourse &cCourses::Add(const cCourse &copy)
{
    std::unique_ptr<cCourse> c = SetTypeCourse();
    if (!c)
        throw rt::error(91);
    c->m_row = copy.m_row;
    c->key = copy.key;
    c->PlageSaisieActive = copy.PlageSaisieActive;
    c->PlageSaisieDefined = copy.PlageSaisieDefined;
    c->NoPlageSaisieRes = copy.NoPlageSaisieRes;
    return insert(std::move(c));
}

void cCourses::AddNodeCourse(cCourse &c)
{
    competition::NodeTree &tree = state().tree();
    tree.add(m_parent.key, c.key, {}, {});
    UpdateTxtNode(c.key);
    UpdateImgNode(c.key);
    tree.add(c.key, c.resultat().key, {}, QStringLiteral("ResultatInd"));
    if (state().isIndividuel())
        tree.add(c.key, c.resultatEq().key, {}, QStringLiteral("ResultatEq"));
}

void cCourses::UpdateTxtNode(const QString &key)
{
    state().tree().setText(key, Item(key).NomCourse());
}

void cCourses::UpdateImgNode(const QString &key)
{
    state().tree().setImage(key,
                            Item(key).CourseScinder() ? QStringLiteral("CourseScinder") : QStringLiteral("Course"));
}

QString cCourses::AddNew(const OrderedDict &fields)
{
    QString lien;
    std::unique_ptr<cCourse> probe = SetTypeCourse(&lien);
    if (!probe)
        throw rt::error(91);
    if (probe->IsLimiteNbCourseAtteint())
        throw messageError(kMessageMaxCoursesEkiden);

    const competition::cCompetition &compet = m_parent.competition();
    const auto type = static_cast<competition::TypeCompetition>(compet.NoTypeCompetition());
    OrderedDict values(KeyMode::LowerCase);
    values.insert(lien, m_parent.NoEpreuveCompetition);
    values.insert(QStringLiteral("modifiable"), type != competition::TypeCompetition::HorsStade);
    values.insert(QStringLiteral("jourcourse"), 1);
    if (compet.CpteInChallengeNat())
        values.insert(QStringLiteral("controlecateg"), true);
    if (!fields.contains(kOrdreEdit)) {
        qint32 ordre = 0;
        for (const cCourse *c : m_items.items())
            ordre = std::max(ordre, c->OrdreEdit());
        values.insert(kOrdreEdit, ordre + 1);
    }
    bool scinder = false;
    for (const auto &[name, value] : fields) {
        if (name.compare(kCourseScinder, Qt::CaseInsensitive) == 0 && !value.isNull() && value.toLongLong() == -1) {
            scinder = true;
            continue;
        }
        values.insert(name, value);
    }
    values.insert(QStringLiteral("classementpt"),
                  type == competition::TypeCompetition::Cross ? QStringLiteral("P") : QStringLiteral("T"));
    values.insert(QStringLiteral("uniteresequipe"), QStringLiteral("tours"));

    Database &db = state().db();
    qint32 number = 0;
    {
        Transaction t(db);
        number = static_cast<qint32>(schema::writeRow(db, QStringLiteral("tCourse"), values, std::nullopt));
        if (scinder)
            db.exec(QStringLiteral("UPDATE tCourse SET CourseScinder = ? WHERE NoCourse = ?"), {number, number});
        t.commit();
    }
    const std::optional<rules::CourseRow> row = rules::GetParamCourse(db, number);
    if (!row)
        throw rt::error(rt::kInvalidCall);
    return Add(*row, number).key;
}

void cCourses::Remove(cCourse &c)
{
    const QString key = c.key;
    competition::NodeTree &tree = state().tree();
    if (tree.contains(key))
        tree.remove(key);
    std::unique_ptr<cCourse> gone = m_items.take(key);
    if (m_selected == gone.get())
        m_selected = nullptr;
}

QList<rules::CourseRow> cCourses::lireCourses(Database &db, TypeGestion typeGestion, qint32 noEpreuve)
{
    const QString lien = schema::field(QStringLiteral("tCourse"), typeGestion == TypeGestion::Ekiden
                                                                      ? QStringLiteral("noepreuvecompetitionek")
                                                                      : QStringLiteral("noepreuvecompetitionind"))
                             .name;
    const QList<QVariantMap> rows = db.rows(
        QStringLiteral("SELECT * FROM tCourse WHERE %1 = ? ORDER BY OrdreEdit, NoCourse").arg(lien), {noEpreuve});
    QList<rules::CourseRow> all;
    all.reserve(rows.size());
    for (const QVariantMap &r : rows)
        all << rules::CourseRow::fromFields(r);
    QList<rules::CourseRow> out;
    out.reserve(all.size());
    for (const rules::CourseRow &main : all) {
        if (main.courseScinder && *main.courseScinder != main.noCourse)
            continue;
        out << main;
        // The sub-races follow the race they were split from (whose own mark
        // is Null).
        for (const rules::CourseRow &sub : all)
            if (sub.courseScinder == main.noCourse && sub.noCourse != main.noCourse)
                out << sub;
    }
    return out;
}

} // namespace qp::races
