/*
 * Builds a read-only dialog listing the audit entries of one document, chosen by its header table
 * and accNo. The constructor runs the query once and, for each entry, appends one five-cell row to
 * DBGrid1 and one list to m_details: the caption line followed by the change items. showDetail
 * looks up m_details by the grid's row number, so both must be filled in the same loop and in the
 * same order. Selecting a row writes the entry's full text to memoDetail. The constructor selects
 * the last row after memoDetail exists, so the newest entry's detail is shown on opening.
 */
#include "admin/AuditHistory.h"

#include "data/AuditQuery.h"
#include "data/AuditTrail.h"
#include "data/TFDM.h"

#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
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
    // Five columns, matching the five cells built for each entry below.
    DBGrid1 = new QTableWidget(0, 5, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("일시"), QStringLiteral("사용자"),
                                        QStringLiteral("구분"), QStringLiteral("대상"),
                                        QStringLiteral("변경 내용")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    // One line an entry, however much it changed: the whole text is below and on hover.
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(22);
    DBGrid1->setWordWrap(false);
    DBGrid1->setTextElideMode(Qt::ElideRight);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // The time is read whole.
    const int widths[] = {
        DBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) + 16, 120,
        44, 110};
    for (int c = 0; c < 4; ++c)
        DBGrid1->setColumnWidth(c, widths[c]);

    bool ok = false;
    // If the query fails, ok stays false, the loop never runs and the dialog opens with zero rows.
    QSqlQuery q = dm->runQuery(AuditQuery::documentHistory(scope, headerTable, accNo), &ok);
    while (ok && q.next()) {
        const int row = DBGrid1->rowCount();
        DBGrid1->insertRow(row);
        const QString table = q.value(QStringLiteral("table_nm")).toString();
        QString target = AuditQuery::tableCaption(table);
        const QString key = q.value(QStringLiteral("row_key")).toString();
        // When the row key holds "seq_no=", the text after it up to the next comma is added to the
        // target; 7 is the length of "seq_no=". Example: "acc_no=A1,seq_no=3,x=1" gives the
        // caption followed by " 3".
        const qsizetype seq = key.indexOf(QStringLiteral("seq_no="));
        if (seq >= 0)
            target += u' ' + key.mid(seq + 7).section(u',', 0, 0);
        const QStringList items =
            AuditQuery::changeItems(table, q.value(QStringLiteral("old_values")).toString(),
                                    q.value(QStringLiteral("new_values")).toString());
        // The first element is the header line that showDetail prints unindented; the rest are the
        // change items.
        m_details << QStringList{AuditQuery::tableCaption(table) + QStringLiteral(" - ") +
                                 AuditQuery::rowText(table, key)} +
                         items;
        const QStringList cells{
            q.value(QStringLiteral("audit_time")).toString(),
            q.value(QStringLiteral("emp_nm")).toString() + QStringLiteral(" (") +
                q.value(QStringLiteral("emp_id")).toString() + u')',
            AuditTrail::actionName(q.value(QStringLiteral("action_cd")).toString()), target,
            items.join(QStringLiteral(", "))};
        // Every cell's text comes from the list; only the last cell also gets a tooltip, with the
        // items one per line instead of joined by commas.
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            if (c == cells.size() - 1)
                item->setToolTip(items.join(u'\n'));
            DBGrid1->setItem(row, c, item);
        }
    }

    memoDetail = new QPlainTextEdit(this);
    memoDetail->setObjectName(QStringLiteral("memoDetail"));
    memoDetail->setReadOnly(true);
    memoDetail->setMaximumHeight(140);
    // Connected only after memoDetail is created, because showDetail writes to it; only the new
    // row number is used.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row) { showDetail(row); });

    auto* close = new QPushButton(QStringLiteral("닫기"), this);
    close->setObjectName(QStringLiteral("BitBtnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The count is fixed at construction time, since rows are only added in the loop above.
    auto* count = new QLabel(QStringLiteral("%1 건").arg(DBGrid1->rowCount()), this);
    count->setObjectName(QStringLiteral("cnt1"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(count);
    bottom->addStretch(1);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(memoDetail);
    layout->addLayout(bottom);
    // The latest change first in view.
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setCurrentCell(DBGrid1->rowCount() - 1, 0);
}

void TFAuditHistory::showDetail(int row)
{
    // Row is -1 when there is no current cell; the memo is then cleared instead of indexing
    // m_details.
    if (row < 0 || row >= m_details.size()) {
        memoDetail->clear();
        return;
    }
    // The first line joins the time, user and action cells with two spaces. Then comes the caption
    // line, then each change item indented by two spaces.
    QStringList lines{DBGrid1->item(row, 0)->text() + QStringLiteral("  ") +
                      DBGrid1->item(row, 1)->text() + QStringLiteral("  ") +
                      DBGrid1->item(row, 2)->text()};
    lines << m_details.at(row).first();
    for (qsizetype i = 1; i < m_details.at(row).size(); ++i)
        lines << QStringLiteral("  ") + m_details.at(row).at(i);
    memoDetail->setPlainText(lines.join(u'\n'));
}

int TFAuditHistory::rowCount() const
{
    return DBGrid1->rowCount();
}
