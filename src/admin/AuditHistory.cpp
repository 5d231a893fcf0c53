#include "admin/AuditHistory.h"

#include "data/AuditQuery.h"
#include "data/AuditTrail.h"
#include "data/TFDM.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

TFAuditHistory::TFAuditHistory(TFDM* dm, const LoginScope& scope, const QString& headerTable,
                               const QString& accNo, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FAuditHistory"));
    setWindowTitle(QStringLiteral("변경 이력 - ") + accNo);
    DBGrid1 = new QTableWidget(0, 5, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("일시"), QStringLiteral("사용자"),
                                        QStringLiteral("구분"), QStringLiteral("대상"),
                                        QStringLiteral("변경 내용")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setWordWrap(true);
    const int widths[] = {140, 110, 50, 170};
    for (int c = 0; c < 4; ++c)
        DBGrid1->setColumnWidth(c, widths[c]);

    bool ok = false;
    QSqlQuery q = dm->runQuery(AuditQuery::documentHistory(scope, headerTable, accNo), &ok);
    while (ok && q.next()) {
        const int row = DBGrid1->rowCount();
        DBGrid1->insertRow(row);
        const QString table = q.value(QStringLiteral("table_nm")).toString();
        QString target = AuditQuery::tableCaption(table);
        const QString key = q.value(QStringLiteral("row_key")).toString();
        const qsizetype seq = key.indexOf(QStringLiteral("seq_no="));
        if (seq >= 0)
            target += u' ' + key.mid(seq + 7).section(u',', 0, 0);
        const QStringList cells{
            q.value(QStringLiteral("audit_time")).toString(),
            q.value(QStringLiteral("emp_nm")).toString() + QStringLiteral(" (") +
                q.value(QStringLiteral("emp_id")).toString() + u')',
            AuditTrail::actionName(q.value(QStringLiteral("action_cd")).toString()), target,
            AuditQuery::changeText(q.value(QStringLiteral("old_values")).toString(),
                                   q.value(QStringLiteral("new_values")).toString())};
        for (int c = 0; c < cells.size(); ++c)
            DBGrid1->setItem(row, c, new QTableWidgetItem(cells.at(c)));
    }
    DBGrid1->resizeRowsToContents();

    auto* close = new QPushButton(QStringLiteral("닫기"), this);
    close->setObjectName(QStringLiteral("BitBtnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* count = new QLabel(QStringLiteral("%1 건").arg(DBGrid1->rowCount()), this);
    count->setObjectName(QStringLiteral("cnt1"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(count);
    bottom->addStretch(1);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bottom);
}

int TFAuditHistory::rowCount() const
{
    return DBGrid1->rowCount();
}
