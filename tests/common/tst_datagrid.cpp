// The grid keeps its rows in a compact store of its own: every value must come back as the
// query gave it (text, whole numbers, amounts, NULLs, Korean text, a field no column shows),
// through the grid, its display texts and the rows an export reads.
#include "TestDb.h"
#include "common/DataGrid.h"
#include "common/DisplayFormat.h"

#include <QHelpEvent>
#include <QSqlRecord>
#include <QToolTip>
#include <QtTest>
#include <memory>

// Shares one database across its tests: initTestCase inserts four rows into t_acc_dtl once, and
// each test builds its own DataGrid, so every expected count of 4 rests on those inserts.
class TestDataGrid : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void valuesComeBackAsQueried_data();
    void valuesComeBackAsQueried();
    void exportRowsReadTheColumns();
    void emptyAndCleared();
    void codesAndAmountsShowWhole();

private:
    QSqlQuery run(const QString& sql);
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
};

void TestDataGrid::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    // Each row is acc_no, seq_no, summary, in_mon, comp_no. Together they hold an apostrophe, an
    // empty summary, a zero, a negative amount and 99999999999, which is beyond the 32-bit limit.
    const char* rows[][5] = {{"0001", "01", "급여 '1월'", "1500000", "000001"},
                             {"0001", "02", "", "0", ""},
                             {"0002", "01", "사무용품, 100%", "-2500", "000002"},
                             {"0003", "01", "이자", "99999999999", ""}};
    // An empty fifth entry fails the first-character test and binds a null QVariant, so rows two
    // and four store NULL in comp_no. Row two's empty summary stays an empty string, and the grid
    // must keep the two apart.
    for (const auto& r : rows)
        QVERIFY(m_db->exec("insert into t_acc_dtl(gb_comp_no, busi_cd, clss_cd, acc_no, seq_no, "
                           "summary, in_mon, comp_no) values ('000001', '10', '20', ?, ?, ?, ?, ?)",
                           {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]),
                            QString::fromUtf8(r[2]), QString::fromLatin1(r[3]).toLongLong(),
                            *r[4] ? QVariant(QString::fromLatin1(r[4])) : QVariant()}));
    m_mod = std::make_unique<TestModule>(*m_db);
}

// Returns the query even when runQuery fails, after a warning with the last error, so callers see
// a failure through isActive or the row count.
QSqlQuery TestDataGrid::run(const QString& sql)
{
    bool ok = false;
    QSqlQuery q = m_mod->dm.runQuery(SqlStatement(sql), &ok);
    if (!ok)
        qWarning("%s", qPrintable(m_mod->dm.lastError()));
    return q;
}

void TestDataGrid::valuesComeBackAsQueried_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("stored columns") << "select my_id, acc_no, seq_no, summary, in_mon, comp_no "
                                       "from t_acc_dtl order by my_id";
    // Adds an expression, a running window sum, a CASE that is NULL on row two and a typed NULL
    // column.
    QTest::newRow("computed and NULL")
        << "select acc_no, in_mon * 2 as twice, sum(in_mon) over (order by my_id) as running, "
           "case when seq_no = '02' then null else summary end as maybe, "
           "cast(null as varchar(5)) as empty_text from t_acc_dtl order by my_id";
    // Added only for SQLite, whose result column here holds an integer in most rows and text in
    // row two, its empty summary.
    if (TestDb::testBackend() == Backend::SQLite)
        QTest::newRow("mixed types in one column")
            << "select case when seq_no = '01' then in_mon else summary end as mixed "
               "from t_acc_dtl order by my_id";
}

void TestDataGrid::valuesComeBackAsQueried()
{
    QFETCH(QString, sql);
    // This run supplies the expected values; a second, fresh run of the same statement fills the
    // grid.
    QSqlQuery expected = run(sql);
    QVERIFY(expected.isActive());
    const QSqlRecord record = expected.record();

    DataGrid grid;
    GridColumns columns;
    // Every column is declared as an amount with "#,##0" whatever its real type, so the display
    // check also covers that format applied to text and NULLs.
    for (int i = 0; i < record.count(); ++i)
        columns << GridColumn::amount(record.fieldName(i), record.fieldName(i), 80,
                                      QStringLiteral("#,##0"));
    grid.setColumns(columns);
    QCOMPARE(grid.setRows(run(sql)), 4);
    QCOMPARE(grid.rowCount(), 4);

    int row = 0;
    while (expected.next()) {
        for (int i = 0; i < record.count(); ++i) {
            const QString field = record.fieldName(i);
            const QVariant want = expected.value(i);
            const QVariant got = grid.value(row, field);
            const QString where = QStringLiteral("row %1, %2").arg(row).arg(field);
            // Nullness is checked first, so an empty string read back as NULL fails. Text is
            // checked next, and the meta type only for non-NULL values, which catches an amount
            // coming back as text.
            QVERIFY2(got.isNull() == want.isNull(), qPrintable(where));
            QVERIFY2(got.toString() == want.toString(),
                     qPrintable(where + u' ' + got.toString() + u'/' + want.toString()));
            if (!want.isNull())
                QVERIFY2(got.metaType() == want.metaType(), qPrintable(where));
            // What the cell shows is what the shared display format makes of the value.
            QCOMPARE(grid.model()->index(row, i).data().toString(),
                     DisplayText(columns.at(i), want));
        }
        ++row;
    }
    QCOMPARE(row, 4);
}

void TestDataGrid::exportRowsReadTheColumns()
{
    DataGrid grid;
    // Declared out of the query's order, one field the query lacks; my_id read but not shown.
    grid.setColumns({GridColumn::text(QStringLiteral("summary"), QStringLiteral("적요"), 100),
                     GridColumn::text(QStringLiteral("absent"), QStringLiteral("없음"), 40),
                     GridColumn::amount(QStringLiteral("in_mon"), QStringLiteral("금액"), 80)});
    QCOMPARE(grid.setRows(run(QStringLiteral(
                 "select my_id, in_mon, summary from t_acc_dtl order by acc_no, seq_no"))),
             4);
    // DataGridRows reads by position among the declared columns: value(0) is summary, value(1) the
    // absent field as empty text, and value(2) in_mon. The order by gives insert order, so row two
    // reads "||0".
    DataGridRows rows(*grid.gridModel());
    QCOMPARE(rows.count(), 4);
    QStringList seen;
    // seek fails past the last row, which ends the loop after r = 3.
    for (int r = 0; rows.seek(r); ++r)
        seen << rows.value(0).toString() + u'|' + rows.value(1).toString() + u'|' +
                    rows.value(2).toString();
    QCOMPARE(seen, (QStringList{QStringLiteral("급여 '1월'||1500000"), QStringLiteral("||0"),
                                QStringLiteral("사무용품, 100%||-2500"),
                                QStringLiteral("이자||99999999999")}));
    QVERIFY(!rows.seek(4));
    QVERIFY(grid.value(0, QStringLiteral("my_id")).isValid());
    // locate moves the current row to the row with that summary, here the fourth.
    QVERIFY(grid.locate(QStringLiteral("summary"), QStringLiteral("이자")));
    QCOMPARE(grid.currentRow(), 3);
}

void TestDataGrid::emptyAndCleared()
{
    DataGrid grid;
    grid.setColumns({GridColumn::text(QStringLiteral("summary"), QStringLiteral("적요"), 100)});
    QCOMPARE(grid.setRows(run(QStringLiteral("select summary from t_acc_dtl where 1 = 0"))), 0);
    QVERIFY(grid.isEmpty());
    QVERIFY(!grid.currentValue(QStringLiteral("summary")).isValid());
    QCOMPARE(grid.setRows(run(QStringLiteral("select summary from t_acc_dtl"))), 4);
    // After clearRows, row 0 reads as an invalid QVariant and the model's cell (0, 0) as empty
    // text.
    grid.clearRows();
    QVERIFY(grid.isEmpty());
    QVERIFY(!grid.value(0, QStringLiteral("summary")).isValid());
    QCOMPARE(grid.model()->index(0, 0).data().toString(), QString());
}

namespace {

// The grid as the item delegate sees a cell: the text it draws is cut when it is wider than
// the item's text rectangle less the style's text margins.
class CellProbe : public DataGrid
{
public:
    // Rebuilds the option the delegate paints with and asks the style for its text rectangle. It
    // then reports whether the text's advance fits within that rectangle less a margin on each
    // side.
    bool shownWhole(int row, int column)
    {
        const QModelIndex index = model()->index(row, column);
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = visualRect(index);
        option.index = index;
        option.text = index.data().toString();
        option.features |= QStyleOptionViewItem::HasDisplay;
        const QRect textRect = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
        // With a focus-frame margin of 2 the margin is 3, so a 100-pixel text rectangle leaves 94
        // pixels for the text.
        const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        return fontMetrics().horizontalAdvance(option.text) <= textRect.width() - 2 * margin;
    }
};

} // namespace

void TestDataGrid::codesAndAmountsShowWhole()
{
    CellProbe grid;
    grid.resize(900, 300);
    // Declared far too narrow, as the original's widths are for another font.
    grid.setColumns({GridColumn::text(QStringLiteral("acc_no"), QStringLiteral("번"), 8),
                     GridColumn::text(QStringLiteral("comp_no"), QStringLiteral("코"), 8),
                     GridColumn::amount(QStringLiteral("in_mon"), QStringLiteral("액"), 20),
                     GridColumn::text(QStringLiteral("summary"), QStringLiteral("적"), 30)});
    // Read before rows arrive, so the later comparison shows that setRows left the summary column
    // at its declared width.
    const int summaryWidth = grid.columnWidth(3);
    QCOMPARE(grid.setRows(run(QStringLiteral("select acc_no, comp_no, in_mon, summary "
                                             "from t_acc_dtl order by my_id"))),
             4);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // The two code columns and the amount must show every value whole despite declared widths of
    // 8, 8 and 20.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            QVERIFY2(grid.shownWhole(row, column),
                     qPrintable(grid.model()->index(row, column).data().toString()));
    // A name keeps its width, is cut, and shows whole on hover.
    QCOMPARE(grid.columnWidth(3), summaryWidth);
    // Row 2's summary, which the tooltip check below expects in full, must be cut here.
    QVERIFY(!grid.shownWhole(2, 3));
    const QRect cell = grid.visualRect(grid.model()->index(2, 3));
    // A ToolTip help event at the cell's centre is what the view gets on hover; QTRY_COMPARE polls
    // until the tooltip's text matches.
    QHelpEvent hover(QEvent::ToolTip, cell.center(), grid.viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid.viewport(), &hover);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("사무용품, 100%"));
    // A code column that fits is left as declared.
    grid.setColumns({GridColumn::text(QStringLiteral("acc_no"), QStringLiteral("번호"), 200)});
    QCOMPARE(grid.columnWidth(0), 200);
}

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
