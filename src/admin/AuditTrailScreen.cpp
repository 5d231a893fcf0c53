/*
 * Builds the administrator's audit-trail report on top of ReportScreen. The constructor adds
 * period, user, table and text criteria, and puts a read-only detail pane under the grid.
 * runSearch turns those criteria into an AuditQuery::Filter and passes the rows to showRows
 * together with three derived text columns. showDetail writes the current entry out in full. Both
 * the derived columns and the pane read the stored table_nm, old_values and new_values through
 * AuditQuery, so the grid shows one summary line per entry while the pane lists each changed item
 * on its own line.
 */
#include "admin/AuditTrailScreen.h"

#include "data/AuditQuery.h"
#include "data/AuditTrail.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Only the window size is set here; every other Shape member keeps its default.
ReportScreen::Shape trailShape()
{
    ReportScreen::Shape s;
    s.size = QSize(1180, 661);
    return s;
}

// The trail in words: what the stored names and JSON texts say, named as the screens name
// things (the stored values stay in the rows and in `nurisem-admin audit`).
GridColumns trailColumns()
{
    // The first argument of each column is the grid field it shows; table_caption, row_text and
    // change_text are not stored fields but are computed per row by trailTexts.
    return {GridColumn::text(QStringLiteral("audit_time"), QStringLiteral("일시"), 130),
            GridColumn::text(QStringLiteral("emp_id"), QStringLiteral("사용자ID"), 70),
            GridColumn::text(QStringLiteral("emp_nm"), QStringLiteral("성명"), 60),
            GridColumn::text(QStringLiteral("busi_cd"), QStringLiteral("사업"), 36),
            GridColumn::text(QStringLiteral("table_caption"), QStringLiteral("대상"), 80),
            GridColumn::text(QStringLiteral("row_text"), QStringLiteral("행"), 250),
            GridColumn::text(QStringLiteral("action_nm"), QStringLiteral("구분"), 36),
            GridColumn::text(QStringLiteral("change_text"), QStringLiteral("변경 내용"), 440)};
}

// Reads the named field of one row as text through GridModel::raw. The name is converted as
// Latin-1, so only plain ASCII field names are expected.
QString field(const GridModel& rows, int row, const char* name)
{
    return rows.raw(row, QString::fromLatin1(name)).toString();
}

// Each entry pairs a derived column name from trailColumns with a function that the grid calls per
// row, building the readable caption, row text and change text from the stored table name, row key
// and old/new JSON values.
GridModel::DerivedFields trailTexts()
{
    return {{QStringLiteral("table_caption"),
             [](const GridModel& rows, int row) {
                 return AuditQuery::tableCaption(field(rows, row, "table_nm"));
             }},
            {QStringLiteral("row_text"),
             [](const GridModel& rows, int row) {
                 return AuditQuery::rowText(field(rows, row, "table_nm"),
                                            field(rows, row, "row_key"));
             }},
            {QStringLiteral("change_text"), [](const GridModel& rows, int row) {
                 return AuditQuery::changeText(field(rows, row, "table_nm"),
                                               field(rows, row, "old_values"),
                                               field(rows, row, "new_values"));
             }}};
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
    // The "전체" item carries empty data, which runSearch copies into f.table, so that choice puts
    // no table into the filter. Every later item shows a caption but carries the stored table name
    // as its data.
    cmbTable->addItem(QStringLiteral("전체"), QString());
    for (const QString& t : AuditTrail::auditedTables())
        cmbTable->addItem(AuditQuery::tableCaption(t), t);
    criteriaRow()->addWidget(cmbTable);
    addCaption(criteriaRow(), QStringLiteral("내용"));
    edtText = new QLineEdit(this);
    edtText->setObjectName(QStringLiteral("edtText"));
    edtText->setMinimumWidth(140);
    criteriaRow()->addWidget(edtText);
    DBGrid1->setColumns(trailColumns());
    memoDetail = new QPlainTextEdit(this);
    memoDetail->setObjectName(QStringLiteral("memoDetail"));
    memoDetail->setReadOnly(true);
    memoDetail->setMaximumHeight(120);
    memoDetail->setPlaceholderText(QStringLiteral("줄을 고르면 변경 내용 전체가 여기에 보입니다."));
    // The pane is inserted directly below the grid. If the base class's layout is not a
    // QVBoxLayout, the pane is still created but is not placed in any layout.
    if (auto* root = qobject_cast<QVBoxLayout*>(layout()))
        root->insertWidget(root->indexOf(DBGrid1) + 1, memoDetail);
    // Any move of the current row refreshes the pane. An invalid index yields row -1, which
    // showDetail treats as "nothing selected" and clears.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { showDetail(current.row()); });
    // A change to the table, user or text criterion clears the shown rows, so a result never sits
    // beside criteria it was not fetched with.
    connect(cmbTable, &QComboBox::currentIndexChanged, this, [this] { clearResult(); });
    connect(edtUser, &QLineEdit::textChanged, this, [this] { clearResult(); });
    connect(edtText, &QLineEdit::textChanged, this, [this] { clearResult(); });
}

void TFAuditTrail::setDefaultCriteria()
{
    const QDate today = QDate::currentDate();
    // The default period runs from the first of the current month through today, e.g. on the 17th
    // of a month it covers the 1st to the 17th.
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
    // The search fails only when showRows returns a negative count; zero rows still counts as
    // success.
    const int n = showRows(AuditQuery::list(LoginScope::of(m_dm->login()), f), trailTexts());
    // Fills the pane for whichever row is current once the new rows are in, so no text from the
    // previous result is left showing.
    showDetail(DBGrid1->currentRow());
    return n >= 0;
}

void TFAuditTrail::showDetail(int row)
{
    if (!memoDetail)
        return;
    // Covers both -1 (no current row) and a row left over after a reload that returned fewer rows.
    if (row < 0 || row >= DBGrid1->rowCount()) {
        memoDetail->clear();
        return;
    }
    const GridModel& rows = *DBGrid1->gridModel();
    const QString table = field(rows, row, "table_nm");
    // The first line holds time, name (id) and action, the second holds the target's caption and
    // row text, and each changed item then follows on its own line, indented by two spaces.
    QStringList lines{
        field(rows, row, "audit_time") + QStringLiteral("  ") + field(rows, row, "emp_nm") +
            QStringLiteral(" (") + field(rows, row, "emp_id") + QStringLiteral(")  ") +
            field(rows, row, "action_nm"),
        AuditQuery::tableCaption(table) + QStringLiteral(" - ") + field(rows, row, "row_text")};
    for (const QString& item : AuditQuery::changeItems(table, field(rows, row, "old_values"),
                                                       field(rows, row, "new_values")))
        lines << QStringLiteral("  ") + item;
    memoDetail->setPlainText(lines.join(u'\n'));
}

void TFAuditTrail::afterClear()
{
    if (memoDetail)
        memoDetail->clear();
}

QString TFAuditTrail::exportTitle() const
{
    return QStringLiteral("변경 이력");
}

QString TFAuditTrail::exportSubtitle() const
{
    // The subtitle records the searched period, so an exported or printed copy shows which range
    // it covers.
    return QStringLiteral("기간: ") + dateText(dt1) + u'~' + dateText(dt2);
}
