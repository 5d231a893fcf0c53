/*
 * The execution report screen. Year and month step boxes choose the period, and a search fills the
 * grid from ExecutionSql::rows, then reads the month sums. An ExecutionChartData built from the
 * grid's own rows drives the two chart views. The data is kept in m_chart, so Excel export and
 * print use the same figures as the screen; clearing the result resets it and blanks both charts.
 */
#include "statements/ExecutionReport.h"

#include "common/CommonUtil.h"
#include "export/GridExcelExport.h"
#include "report/GridReport.h"
#include "report/ReportPreview.h"
#include "statements/ExecutionChart.h"
#include "statements/sql/ExecutionSql.h"

#include <QChart>
#include <QChartView>
#include <QDate>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr int kFirstYear = 2000;
constexpr int kLastYear = 3000;

// Group separators are off so that a year shows without a thousands separator.
QSpinBox* stepBox(QWidget* parent, const QString& name, int from, int to, int width)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(from, to);
    box->setGroupSeparatorShown(false);
    box->setMinimumWidth(width);
    return box;
}

// Subtotal and total rows bold, an overspent 목 red, so the eye finds both at once.
class ExecutionCells : public QStyledItemDelegate
{
public:
    // The grid is kept so each row's kind and mark can be looked up by row, whatever column is
    // being drawn.
    explicit ExecutionCells(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Every row whose kind is not the sub-item marker counts as a subtotal or total and is
        // bolded.
        const QString kind = m_grid->value(index.row(), QStringLiteral("ord_no")).toString();
        if (kind != QLatin1String(ExecutionSql::kSubItem))
            option->font.setBold(true);
        // Any non-empty over_mark turns the whole row's text red.
        if (!m_grid->value(index.row(), QStringLiteral("over_mark")).toString().isEmpty())
            option->palette.setColor(QPalette::Text, QColor(0xC0, 0x00, 0x00));
    }

private:
    const DataGrid* m_grid;
};

} // namespace

namespace {

ReportScreen::Shape executionShape()
{
    // Room for the table's ten columns and the charts beside them.
    ReportScreen::Shape shape;
    shape.size = QSize(1500, 800);
    return shape;
}

} // namespace

TFBudg_exec::TFBudg_exec(TFDM* dm, QWidget* parent) : ReportScreen(dm, executionShape(), parent)
{
    setObjectName(QStringLiteral("FBudg_exec"));
    addCaption(criteriaRow(), QStringLiteral("년도"));
    edtYear = stepBox(this, QStringLiteral("edtYear"), kFirstYear, kLastYear, 80);
    criteriaRow()->addWidget(edtYear);
    addCaption(criteriaRow(), QStringLiteral("월"));
    edtMonth = stepBox(this, QStringLiteral("edtMonth"), 1, 12, 50);
    criteriaRow()->addWidget(edtMonth);
    // Any change of year or month clears the shown result, so the grid never shows a period other
    // than the boxes'.
    for (QSpinBox* box : {edtYear, edtMonth}) {
        connect(box, &QSpinBox::valueChanged, this, &TFBudg_exec::clearResult);
        // Stepped, never typed, as the statements' year box.
        if (auto* line = box->findChild<QLineEdit*>())
            line->setReadOnly(true);
    }

    DBGrid1->setColumns(ExecutionSql::columns());
    DBGrid1->setItemDelegate(new ExecutionCells(DBGrid1));

    // The grid and, beside it, the two charts one above the other.
    auto* charts = new QWidget(this);
    auto* chartColumn = new QVBoxLayout(charts);
    chartColumn->setContentsMargins(0, 0, 0, 0);
    chartRates = new QChartView(charts);
    chartRates->setObjectName(QStringLiteral("chartRates"));
    chartMonths = new QChartView(charts);
    chartMonths->setObjectName(QStringLiteral("chartMonths"));
    for (QChartView* view : {chartRates, chartMonths}) {
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumWidth(360);
        chartColumn->addWidget(view, 1);
    }
    // The base screen's layout is taken to be a vertical box; the grid is lifted out and the
    // splitter put back at the same index, so the widgets around it keep their order.
    auto* root = qobject_cast<QVBoxLayout*>(layout());
    const int at = root->indexOf(DBGrid1);
    root->removeWidget(DBGrid1);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("splitExecution"));
    split->addWidget(DBGrid1);
    split->addWidget(charts);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    // Initial widths only; later resizing is shared 3 to 2 by the stretch factors.
    split->setSizes({1010, 470});
    root->insertWidget(at, split, 1);
}

void TFBudg_exec::setDefaultCriteria()
{
    bool ok = false;
    const int stored = m_dm->get_year().toInt(&ok);
    const QDate today = QDate::currentDate();
    // A stored year that is unreadable or outside the boxes' range falls back to today's year.
    edtYear->setValue(ok && stored >= kFirstYear && stored <= kLastYear ? stored : today.year());
    // The last month that has ended in the year shown, the month the board asks about.
    edtMonth->setValue(edtYear->value() == today.year() ? today.month() : 12);
}

bool TFBudg_exec::runSearch()
{
    const int year = edtYear->value();
    const int month = edtMonth->value();
    const LoginScope scope = LoginScope::of(m_dm->login());
    // A negative count ends the search before the month query runs.
    if (showRows(ExecutionSql::rows(scope, m_dm->dialect(), year, month)) < 0)
        return false;
    bool ok = false;
    QSqlQuery months =
        m_dm->runQuery(ExecutionSql::months(scope, m_dm->dialect(), year, month), &ok);
    // A failed month query also clears the rows just shown, so the search fails as a whole.
    if (!ok) {
        clearResult();
        return false;
    }
    ExecutionChartData data;
    data.year = year;
    data.month = month;
    // Sections are read back from the grid rather than from a second query, so the bars match the
    // table's totals.
    data.takeSections(DBGrid1->rowCount(),
                      [this](int row, const QString& field) { return DBGrid1->value(row, field); });
    data.takeMonths(months);
    m_chart = data;
    showCharts();
    return true;
}

void TFBudg_exec::showCharts()
{
    // setChart hands the old chart back to the caller, who deletes it.
    const auto replace = [](QChartView* view, QChart* chart) {
        QChart* old = view->chart();
        view->setChart(chart);
        delete old;
    };
    // A zero year marks the empty data left by afterClear; an empty QChart blanks the view.
    replace(chartRates, m_chart.year ? ExecutionChart::rateChart(m_chart) : new QChart);
    replace(chartMonths, m_chart.year ? ExecutionChart::monthChart(m_chart) : new QChart);
}

void TFBudg_exec::afterClear()
{
    m_chart = ExecutionChartData();
    showCharts();
}

QString TFBudg_exec::exportTitle() const
{
    return ExecutionSql::title();
}

QString TFBudg_exec::exportSubtitle() const
{
    return ExecutionSql::subtitle(edtYear->value(), edtMonth->value());
}

void TFBudg_exec::SpeedButtonExcelClick()
{
    if (DBGrid1->isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("엑셀로 자료를 보내시겠습니까?")))
        return;
    const QString subtitle = exportSubtitle() + QStringLiteral(", 출력일: ") + today();
    const QString title = exportTitle();
    // The workbook receives the charts as native chart descriptions built from the kept data.
    const GridSheet sheet{title, subtitle, DBGrid1->columns(), {}, m_chart.sheetCharts()};
    TGridExcelExport::WriteAndOpen(title, [&](const QString& path, QString* error) {
        DataGridRows rows(*DBGrid1->gridModel());
        ExportGauge gauge(rows.count(), title);
        // The gauge advances as the workbook writer reports how many rows are done.
        return WriteGridWorkbook(
            path, sheet, rows, [&gauge](int done) { gauge.step(done); }, error);
    });
}

void TFBudg_exec::SpeedButtonPrintClick()
{
    if (DBGrid1->isEmpty())
        return;
    const QString title = exportTitle();
    DataGridRows rows(*DBGrid1->gridModel());
    ReportDocument doc = GridReportDocument(
        title, exportSubtitle() + QStringLiteral(", 출력일: ") + today(), DBGrid1->columns(), rows);
    // Print takes both charts as one image under the table, at the fixed print height.
    doc.addSummaryPicture(ExecutionChart::render(m_chart), ExecutionChart::kPrintHeightMm);
    ShowReportPreview(LayOutReport(doc), title, this);
}
