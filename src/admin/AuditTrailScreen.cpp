#include "admin/AuditTrailScreen.h"

#include "data/AuditQuery.h"
#include "data/AuditTrail.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {

ReportScreen::Shape trailShape()
{
    ReportScreen::Shape s;
    s.size = QSize(1180, 661);
    return s;
}

GridColumns trailColumns()
{
    return {GridColumn::text(QStringLiteral("audit_time"), QStringLiteral("일시"), 140),
            GridColumn::text(QStringLiteral("emp_id"), QStringLiteral("사용자ID"), 80),
            GridColumn::text(QStringLiteral("emp_nm"), QStringLiteral("성명"), 70),
            GridColumn::text(QStringLiteral("busi_cd"), QStringLiteral("사업"), 40),
            GridColumn::text(QStringLiteral("table_nm"), QStringLiteral("테이블"), 90),
            GridColumn::text(QStringLiteral("row_key"), QStringLiteral("행"), 220),
            GridColumn::text(QStringLiteral("action_nm"), QStringLiteral("구분"), 40),
            GridColumn::text(QStringLiteral("old_values"), QStringLiteral("이전 값"), 230),
            GridColumn::text(QStringLiteral("new_values"), QStringLiteral("이후 값"), 230)};
}

} // namespace

TFAuditTrail::TFAuditTrail(TFDM* dm, QWidget* parent) : ReportScreen(dm, trailShape(), parent)
{
    setObjectName(QStringLiteral("FAuditTrail"));
    addCaption(criteriaRow(), QStringLiteral("기간"));
    dt1 = addDate(QStringLiteral("dt1"));
    addCaption(criteriaRow(), QStringLiteral("~"));
    dt2 = addDate(QStringLiteral("dt2"));
    criteriaRow()->addSpacing(8);
    addCaption(criteriaRow(), QStringLiteral("사용자"));
    edtUser = new QLineEdit(this);
    edtUser->setObjectName(QStringLiteral("edtUser"));
    edtUser->setMaximumWidth(100);
    criteriaRow()->addWidget(edtUser);
    addCaption(criteriaRow(), QStringLiteral("테이블"));
    cmbTable = new QComboBox(this);
    cmbTable->setObjectName(QStringLiteral("cmbTable"));
    cmbTable->addItem(QStringLiteral("전체"), QString());
    for (const QString& t : AuditTrail::auditedTables())
        cmbTable->addItem(AuditQuery::tableCaption(t) + QStringLiteral(" (") + t + u')', t);
    criteriaRow()->addWidget(cmbTable);
    addCaption(criteriaRow(), QStringLiteral("내용"));
    edtText = new QLineEdit(this);
    edtText->setObjectName(QStringLiteral("edtText"));
    edtText->setMinimumWidth(140);
    criteriaRow()->addWidget(edtText);
    DBGrid1->setColumns(trailColumns());
    connect(cmbTable, &QComboBox::currentIndexChanged, this, [this] { clearResult(); });
    connect(edtUser, &QLineEdit::textChanged, this, [this] { clearResult(); });
    connect(edtText, &QLineEdit::textChanged, this, [this] { clearResult(); });
}

void TFAuditTrail::setDefaultCriteria()
{
    const QDate today = QDate::currentDate();
    dt1->setDate(QDate(today.year(), today.month(), 1));
    dt2->setDate(today);
    edtUser->clear();
    edtText->clear();
    cmbTable->setCurrentIndex(0);
}

bool TFAuditTrail::runSearch()
{
    AuditQuery::Filter f;
    f.from = dateKey(dt1);
    f.to = dateKey(dt2);
    f.user = edtUser->text();
    f.table = cmbTable->currentData().toString();
    f.text = edtText->text();
    return showRows(AuditQuery::list(LoginScope::of(m_dm->login()), f)) >= 0;
}

QString TFAuditTrail::exportTitle() const
{
    return QStringLiteral("변경 이력");
}

QString TFAuditTrail::exportSubtitle() const
{
    return QStringLiteral("기간: ") + dateText(dt1) + u'~' + dateText(dt2);
}
