/*
 * Lists one year's budget versions in a grid and lets a writing administrator open a new version,
 * confirm the selected one, or reopen it, each through BudgetVersions with the login scope.
 * Query_refresh reloads m_versions for the chosen year and rebuilds the grid. selected() maps the
 * grid's current row back into m_versions, so the grid rows must stay in the list's order. Each
 * action collects its input through InputBox, turns typed dates into yyyyMMdd with dateOf, shows
 * any error the data layer returns, and then reloads. After an attempt, the grid therefore always
 * reflects what was stored, whether or not it succeeded.
 */
#include "admin/BudgetVersionScreen.h"

#include "common/CommonUtil.h"
#include "common/UiHooks.h"
#include "data/TFDM.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Regroups a stored eight-digit yyyyMMdd date with dashes for display. Anything that is not a
// valid date, empty text included, is shown unchanged.
QString shown(const QString& yyyymmdd)
{
    const QDate d = QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : yyyymmdd;
}

} // namespace

TFBudgetVersion::TFBudgetVersion(TFDM* dm, QWidget* parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FBudgetVersion"));
    edtYear = new QSpinBox(this);
    edtYear->setObjectName(QStringLiteral("edtYear"));
    edtYear->setRange(2000, 2100);
    // A login year below 2000, or one that does not parse (toInt gives 0), falls back to the
    // current year.
    const int loginYear = m_dm->login().gAcc_year.toInt();
    edtYear->setValue(loginYear >= 2000 ? loginYear : QDate::currentDate().year());
    edtYear->setSuffix(QStringLiteral(" 년"));

    const QStringList titles{QStringLiteral("차수"),     QStringLiteral("이름"),
                             QStringLiteral("상태"),     QStringLiteral("편성일"),
                             QStringLiteral("의결일"),   QStringLiteral("편성자"),
                             QStringLiteral("확정자"),   QStringLiteral("확정일시"),
                             QStringLiteral("확정 취소"), QStringLiteral("취소 사유")};
    DBGrid1 = new QTableWidget(0, int(titles.size()), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels(titles);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Nine widths for ten columns; the last column, the reopen reason, takes the remaining width
    // through setStretchLastSection.
    const int widths[] = {40, 110, 60, 85, 85, 70, 70, 140, 140};
    for (int c = 0; c < 9; ++c)
        DBGrid1->setColumnWidth(c, widths[c]);

    btnOpenVersion = new QPushButton(QStringLiteral("편성"), this);
    btnOpenVersion->setObjectName(QStringLiteral("btnOpenVersion"));
    btnConfirm = new QPushButton(QStringLiteral("확정"), this);
    btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    btnReopen = new QPushButton(QStringLiteral("확정 취소"), this);
    btnReopen->setObjectName(QStringLiteral("btnReopen"));
    BitBtn2 = new QPushButton(QStringLiteral("닫기"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // The action buttons need both administrator rights and a connection that can write; everyone
    // else only sees the list.
    const bool admin = m_dm->login().isAdmin() && m_dm->canWrite();
    for (QPushButton* b : {btnOpenVersion, btnConfirm, btnReopen})
        b->setEnabled(admin);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("년도"), this));
    top->addWidget(edtYear);
    top->addSpacing(16);
    top->addWidget(btnOpenVersion);
    top->addWidget(btnConfirm);
    top->addWidget(btnReopen);
    top->addStretch(1);
    top->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(new QLabel(
        QStringLiteral("편성 중인 차수에 입력한 예산 문서가 그 차수의 증감이 됩니다. 확정한 "
                       "차수의 문서는 고칠 수 없고, 확정 취소는 마지막 차수만 됩니다."),
        this));

    connect(edtYear, &QSpinBox::valueChanged, this, &TFBudgetVersion::Query_refresh);
    connect(btnOpenVersion, &QPushButton::clicked, this, &TFBudgetVersion::btnOpenVersionClick);
    connect(btnConfirm, &QPushButton::clicked, this, &TFBudgetVersion::btnConfirmClick);
    connect(btnReopen, &QPushButton::clicked, this, &TFBudgetVersion::btnReopenClick);
    // Inside an MDI area the enclosing sub-window is closed; otherwise the widget closes itself.
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        if (QWidget* w = parentWidget(); w && w->inherits("QMdiSubWindow"))
            w->close();
        else
            close();
    });
    // The year was set before valueChanged was connected, so this call performs the first load.
    Query_refresh();
}

QString TFBudgetVersion::year() const
{
    return QString::number(edtYear->value());
}

QString TFBudgetVersion::dateOf(const QString& typed)
{
    QString digits;
    for (const QChar c : typed)
        if (c.isDigit())
            digits += c;
    // Only digits are kept, so dashes, dots or spaces between the parts are ignored. If what
    // remains is not a valid yyyyMMdd date, e.g. only six digits, the result is empty.
    return QDate::fromString(digits, QStringLiteral("yyyyMMdd")).isValid() ? digits : QString();
}

const BudgetVersions::Version* TFBudgetVersion::selected() const
{
    const int row = DBGrid1->currentRow();
    // Returns null when no row is current or the row is beyond the loaded list. The pointer goes
    // into m_versions and is valid only until the next Query_refresh.
    return row >= 0 && row < m_versions.size() ? &m_versions.at(row) : nullptr;
}

void TFBudgetVersion::Query_refresh()
{
    bool ok = false;
    m_versions = BudgetVersions::list(*m_dm, LoginScope::of(m_dm->login()), year(), &ok);
    DBGrid1->setRowCount(int(m_versions.size()));
    for (int r = 0; r < m_versions.size(); ++r) {
        const BudgetVersions::Version& v = m_versions.at(r);
        // The reopen cell combines who and when, and stays empty while no reopen time is recorded.
        const QString reopened =
            v.reopenedAt.isEmpty() ? QString() : v.reopenedBy + u' ' + v.reopenedAt;
        const QStringList cells{QString::number(v.number),
                                v.name,
                                v.confirmed ? QStringLiteral("확정") : QStringLiteral("편성중"),
                                shown(v.openDate),
                                shown(v.decideDate),
                                v.openedBy,
                                v.confirmedBy,
                                v.confirmedAt,
                                reopened,
                                v.reopenReason};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            // The status of a version still being drafted ("편성중") is drawn in blue.
            if (c == 2 && !v.confirmed)
                item->setForeground(Qt::blue);
            DBGrid1->setItem(r, c, item);
        }
    }
    // After every reload the last version in the list becomes current, so the earlier selection is
    // not kept.
    if (!m_versions.isEmpty())
        DBGrid1->setCurrentCell(int(m_versions.size()) - 1, 0);
}

void TFBudgetVersion::btnOpenVersionClick()
{
    // The next number is the last listed version's number plus one, e.g. last 2 gives
    // defaultName(3). With no versions, -1 means no default name is offered.
    const int next = m_versions.isEmpty() ? -1 : m_versions.constLast().number + 1;
    bool ok = false;
    const QString name = InputBox(
        QStringLiteral("예산 편성"),
        QStringLiteral("%1년에 편성할 예산의 이름을 입력하세요.").arg(year()),
        next < 0 ? QString() : BudgetVersions::defaultName(next), &ok);
    if (!ok)
        return;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString typed = InputBox(QStringLiteral("예산 편성"),
                                   QStringLiteral("편성일을 입력하세요 (예: %1).").arg(today),
                                   today.startsWith(year()) ? today : year() + QStringLiteral("-01-01"),
                                   &ok);
    if (!ok)
        return;
    int number = 0;
    QString error;
    // The typed date reaches open already converted by dateOf, so an unreadable date arrives as an
    // empty string.
    if (!BudgetVersions::open(*m_dm, LoginScope::of(m_dm->login()), year(), name, dateOf(typed),
                              &number, &error))
        ShowInfo(error);
    // Reloads whether or not the open succeeded, so the grid shows the stored state either way.
    Query_refresh();
}

void TFBudgetVersion::btnConfirmClick()
{
    const BudgetVersions::Version* v = selected();
    if (!v)
        return;
    // An already confirmed version is turned away before any question is asked.
    if (v->confirmed) {
        ShowInfo(BudgetVersions::displayName(*v) + QStringLiteral("은(는) 이미 확정되었습니다."));
        return;
    }
    bool ok = false;
    const QString typed = InputBox(
        QStringLiteral("예산 확정"),
        QStringLiteral("%1의 이사회 의결일을 입력하세요 (예: 2026-03-20).").arg(v->name),
        QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), &ok);
    if (!ok)
        return;
    // The number is copied while v still points at the right entry in m_versions.
    const QString number = QString::number(v->number);
    // Confirming is announced as irreversible because a confirmed version's documents can no
    // longer be changed.
    if (!AskYesNoIrreversible(QStringLiteral("%1을(를) 확정하시겠습니까?\n확정한 차수의 예산 "
                                             "문서는 고칠 수 없습니다.")
                                  .arg(v->name)))
        return;
    QString error;
    if (!BudgetVersions::confirm(*m_dm, LoginScope::of(m_dm->login()), year(), number.toInt(),
                                 dateOf(typed), &error))
        ShowInfo(error);
    Query_refresh();
}

void TFBudgetVersion::btnReopenClick()
{
    const BudgetVersions::Version* v = selected();
    if (!v)
        return;
    // Copied because v points into m_versions, which the closing Query_refresh replaces.
    const int number = v->number;
    bool ok = false;
    const QString reason = InputBox(
        QStringLiteral("확정 취소"),
        QStringLiteral("%1의 확정을 취소하는 사유를 입력하세요.").arg(v->name), QString(), &ok);
    if (!ok)
        return;
    QString error;
    // Nothing here checks whether the version is confirmed or is the last one; any refusal comes
    // back in error and is shown.
    if (!BudgetVersions::reopen(*m_dm, LoginScope::of(m_dm->login()), year(), number, reason,
                                &error))
        ShowInfo(error);
    Query_refresh();
}
