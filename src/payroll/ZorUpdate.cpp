/*
 * The monthly allowance screen: the user lists one month's payroll records in the grid, downloads
 * them as a form, fills in the 입력 column and stores it back. Search first reads the month's
 * closing flag and lists the records only when it is not "Y". Save reads the chosen workbook,
 * checks it against the 번호 values now in the grid, hands the inputs to ImportAllowances and then
 * reloads the grid from the database. m_reachable holds whether the payroll connection is taken as
 * open; payrollReachable sets it and a lost connection during an import clears it. The chosen file
 * path is kept in the INI file from one use of the screen to the next.
 */
#include "payroll/ZorUpdate.h"

#include "common/CommonUtil.h"
#include "common/DataGrid.h"
#include "common/UiHooks.h"
#include "export/GridExcelExport.h"
#include "export/WorkbookReader.h"
#include "payroll/AllowanceImport.h"
#include "payroll/AllowanceSheet.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The section and key under which the last chosen form path is restored at first show and stored
// at close.
const QString kIniSection = QStringLiteral("ZOR_UPDATE");
const QString kIniKey = QStringLiteral("file");

QString countText(int n)
{
    return QString::number(n) + QStringLiteral("   건");
}

QString emptyCountText()
{
    return QStringLiteral("0  건");
}

QString listFirstMessage()
{
    return QStringLiteral("조회버튼을 클릭하세요.");
}

QString closedMessage()
{
    return QStringLiteral("마감된 자료입니다.");
}

// Said whenever the payroll database cannot be had: at opening, or after the server went
// away. The driver's own text (English, technical) goes to the log only.
QString unreachableMessage()
{
    return QStringLiteral("급여 데이터베이스에 연결할 수 없습니다.");
}

// An empty error is not logged, so a failure without driver text leaves no blank warning.
void logPayrollFault(const QString& text)
{
    if (!text.isEmpty())
        qWarning("payroll database: %s", qPrintable(text));
}

QString nothingStoredLine()
{
    return QStringLiteral("아무것도 저장하지 않았습니다.");
}

// Caps the names listed after a save; the rest are counted as "외 N명".
constexpr int kShownNames = 20;

// Amounts the payroll system left empty still read as 0.
class AmountDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        const QString text = QStyledItemDelegate::displayText(value, locale);
        // Only empty text becomes "0"; any text the base delegate produces is shown unchanged.
        return text.isEmpty() ? QStringLiteral("0") : text;
    }
};

// The grid's rows as the form writer reads them: each field's stored value.
class ListedRows : public GridRows
{
public:
    // Holds a reference, so the grid must outlive this object; in BitBtnExcelClick it lives only
    // inside the writer callback.
    explicit ListedRows(const DataGrid& grid) : m_grid(grid) {}
    int count() override { return m_grid.rowCount(); }
    bool seek(int row) override
    {
        // The row is stored even when out of range; AllowanceForm::write reads values only after
        // seek returned true.
        m_row = row;
        return row >= 0 && row < m_grid.rowCount();
    }
    QVariant value(int column) const override
    {
        // The form's column is taken by position and mapped to that grid column's field, so the
        // form's column order follows columns().
        return m_grid.value(m_row, m_grid.columns().at(column).field);
    }

private:
    const DataGrid& m_grid;
    int m_row = -1;
};

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text,
                        QStyle::StandardPixmap icon)
{
    auto* b = new QPushButton(parent->style()->standardIcon(icon), text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(76);
    return b;
}

} // namespace

// Order matters: the constructor gives columns 5 to 8 the amount delegate, and the form's titles
// come from here, where AllowanceForm::read finds 번호, 수당기본 and 입력 by title.
GridColumns TFZor_update01::columns()
{
    auto text = [](const char* field, const char* title, int width) {
        return GridColumn::text(QString::fromUtf8(field), QString::fromUtf8(title), width);
    };
    auto amount = [](const char* field, const char* title, int width) {
        return GridColumn::amount(QString::fromUtf8(field), QString::fromUtf8(title), width,
                                  QStringLiteral("#,##0"));
    };
    return {text("smyear", "년도", 50),        text("smmonth", "월", 36),
            text("suppid", "번호", 60),        text("suppnm", "이름", 90),
            text("perno", "생년월일", 90),     amount("paytotmon", "급여총액", 100),
            amount("origmon", "수당기본", 90), amount("paymon", "수당가감", 90),
            amount("inputValue", "입력", 90)};
}

TFZor_update01::TFZor_update01(TFDM* dm, QWidget* parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FZor_update01"));
    setWindowTitle(caption());
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("년도"), this));
    edtYear = new QLineEdit(this);
    edtYear->setObjectName(QStringLiteral("edtYear"));
    edtYear->setReadOnly(true);
    edtYear->setFixedWidth(60);
    top->addWidget(edtYear);
    cb_month = new QComboBox(this);
    cb_month->setObjectName(QStringLiteral("cb_month"));
    for (int m = 1; m <= 12; ++m)
        cb_month->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    cb_month->setMaxVisibleItems(12);
    top->addWidget(cb_month);
    top->addWidget(new QLabel(QStringLiteral("월"), this));
    lblHint = new QLabel(QStringLiteral("법정제수당 가감 후 급여총액만 반영됩니다"), this);
    lblHint->setObjectName(QStringLiteral("lblHint"));
    lblHint->setStyleSheet(QStringLiteral("color: #b00000;"));
    top->addSpacing(12);
    top->addWidget(lblHint);
    top->addStretch(1);
    BitBtnSearch =
        makeButton(this, "BitBtnSearch", QStringLiteral("조회"), QStyle::SP_FileDialogContentsView);
    BitBtnExcel =
        makeButton(this, "BitBtnExcel", QStringLiteral("양식다운"), QStyle::SP_DialogSaveButton);
    BitBtnPrint =
        makeButton(this, "BitBtnPrint", QStringLiteral("인쇄"), QStyle::SP_FileDialogDetailedView);
    top->addWidget(BitBtnSearch);
    top->addWidget(BitBtnExcel);
    top->addWidget(BitBtnPrint);
    root->addLayout(top);

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(columns());
    auto* amounts = new AmountDelegate(DBGrid1);
    // Columns 5 to 8 are paytotmon, origmon, paymon and inputValue in columns(); one delegate,
    // owned by the grid, serves all four, and reordering columns() needs this range changed too.
    for (int c = 5; c < 9; ++c)
        DBGrid1->setItemDelegateForColumn(c, amounts);
    root->addWidget(DBGrid1, 1);
    t_cnt = new QLabel(emptyCountText(), this);
    t_cnt->setObjectName(QStringLiteral("t_cnt"));
    root->addWidget(t_cnt);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("파일명"), this));
    edtFile = new QLineEdit(this);
    edtFile->setObjectName(QStringLiteral("edtFile"));
    edtFile->setReadOnly(true);
    bottom->addWidget(edtFile, 1);
    BitBtnFile = makeButton(this, "BitBtnFile", QStringLiteral("파일찾기"), QStyle::SP_DirOpenIcon);
    BitBtnSave =
        makeButton(this, "BitBtnSave", QStringLiteral("저장"), QStyle::SP_DialogApplyButton);
    BitBtnClose =
        makeButton(this, "BitBtnClose", QStringLiteral("종료"), QStyle::SP_DialogCloseButton);
    bottom->addWidget(BitBtnFile);
    bottom->addWidget(BitBtnSave);
    bottom->addWidget(BitBtnClose);
    root->addLayout(bottom);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    root->addWidget(StatusBar1);
    // Only Save is disabled here; ImportAllowances also refuses on its own when canWrite is false.
    if (!m_dm->canWrite()) {
        // A view-only account may list and export, never write.
        BitBtnSave->setEnabled(false);
        StatusBar1->showMessage(QStringLiteral("조회전용"));
    }

    // A month change clears the grid and the file path; since Save needs a listed grid, the user
    // must search again and cannot store a sheet against another month's listing.
    connect(cb_month, &QComboBox::currentIndexChanged, this, &TFZor_update01::cb_monthChange);
    connect(BitBtnSearch, &QPushButton::clicked, this, &TFZor_update01::BitBtnSearchClick);
    connect(BitBtnExcel, &QPushButton::clicked, this, &TFZor_update01::BitBtnExcelClick);
    connect(BitBtnFile, &QPushButton::clicked, this, &TFZor_update01::BitBtnFileClick);
    connect(BitBtnSave, &QPushButton::clicked, this, &TFZor_update01::BitBtnSaveClick);
    connect(BitBtnClose, &QPushButton::clicked, this, &TFZor_update01::BitBtnCloseClick);
}

void TFZor_update01::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // FormShow runs on the first show only, so later shows keep the listing and the chosen file.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFZor_update01::FormShow()
{
    edtYear->setText(m_dm->get_year());
    // Setting the index clears the view through cb_monthChange only when the index changes;
    // resetView below covers the case where it does not.
    cb_month->setCurrentIndex(QDate::currentDate().month() - 1);
    resetView();
    // Restored after resetView, which would otherwise clear it again.
    edtFile->setText(IniRead(kIniSection, kIniKey));
    if (!payrollReachable())
        return;
    QString company;
    {
        // Signals are blocked during the read so a failure is reported only by the
        // payrollReachable check below.
        const QSignalBlocker quiet(m_dm);
        company = m_dm->getUniConnCompany(m_dm->login().gZr_comp_cd);
    }
    // No name is also what a read that lost its connection gives.
    if (company.isEmpty() && !payrollReachable())
        return;
    setWindowTitle(caption() + QStringLiteral(" - [") + company + u']');
}

bool TFZor_update01::payrollReachable()
{
    // Opened without a read, so a failure is said here once, in the screen's words. A
    // connection a read lost was closed by it, so this reconnects rather than trusts it.
    m_reachable = m_dm->openPayrollConnection();
    // The driver's text goes to the log and the user sees the fixed message; m_reachable stays
    // false, so the next search tries again.
    if (!m_reachable) {
        logPayrollFault(m_dm->lastError());
        ShowInfo(unreachableMessage());
    }
    return m_reachable;
}

QSqlQuery* TFZor_update01::readPayroll(const SqlStatement& st)
{
    QSqlQuery* q = nullptr;
    {
        // The data module's own error box would show the driver's text.
        const QSignalBlocker quiet(m_dm);
        q = &m_dm->Open_UniQuery(st);
    }
    // An inactive query means the statement failed; its text is taken before payrollReachable
    // reconnects. If the connection reopens, the fault was the statement's own and the server's
    // text is shown.
    if (q->isActive())
        return q;
    const QString serverText = m_dm->lastError();
    if (payrollReachable()) // else said there
        ShowError(serverText);
    return nullptr;
}

PayMonth TFZor_update01::payMonth() const
{
    // Year, month text ("01" to "12") and company of the login; Search and Save both build it from
    // the screen's current values.
    return {edtYear->text(), cb_month->currentText(), m_dm->login().gZr_comp_cd};
}

void TFZor_update01::clearGrid()
{
    DBGrid1->clearRows();
    t_cnt->setText(emptyCountText());
}

void TFZor_update01::resetView()
{
    edtFile->clear();
    clearGrid();
}

void TFZor_update01::cb_monthChange()
{
    resetView();
}

bool TFZor_update01::loadMonth()
{
    QSqlQuery* q = readPayroll(AllowanceSql::records(m_dm->payrollDialect(), payMonth()));
    if (!q) {
        clearGrid();
        return false;
    }
    QSqlQuery rows;
    rows.swap(*q); // the grid takes the rows; the data module's query is left empty
    // setRows returns the number of rows it took, shown in t_cnt.
    t_cnt->setText(countText(DBGrid1->setRows(std::move(rows))));
    return true;
}

void TFZor_update01::BitBtnSearchClick()
{
    // A connection already known good is not reopened; after a failure, or a connection an import
    // lost, it reconnects first.
    if (!m_reachable && !payrollReachable())
        return;
    QSqlQuery* q = readPayroll(AllowanceSql::closing(payMonth()));
    if (!q) {
        clearGrid();
        return;
    }
    // No row reads as not closed; a closed month is not listed at all.
    if (q->next() && q->value(0).toString() == QLatin1String("Y")) {
        clearGrid();
        ShowInfo(closedMessage());
        return;
    }
    loadMonth();
}

void TFZor_update01::BitBtnExcelClick()
{
    // The form is written from the grid's current rows, not read again from the database.
    if (DBGrid1->isEmpty() || !AskYesNo(QStringLiteral("엑셀로 자료를 보내시겠습니까?")))
        return;
    const int count = DBGrid1->rowCount();
    TGridExcelExport::WriteAndOpen(
        AllowanceForm::sheetName(), [&](const QString& path, QString* error) {
            ListedRows rows(*DBGrid1);
            ExportGauge gauge(count + 1, caption());
            return AllowanceForm::write(
                path, DBGrid1->columns(), rows, [&gauge](int done) { gauge.step(done); }, error);
        });
}

void TFZor_update01::BitBtnFileClick()
{
    if (DBGrid1->isEmpty()) {
        ShowInfo(listFirstMessage());
        return;
    }
    const QString current = edtFile->text();
    // The dialog starts in the folder of the last chosen file, or in the export folder when none
    // was chosen.
    const QString dir =
        current.isEmpty() ? TGridExcelExport::ExportDir() : QFileInfo(current).absolutePath();
    const QString chosen = uiHooks().openFileName(QStringLiteral("파일찾기"), dir,
                                                  QStringLiteral("Excel 파일 (*.xlsx *.xls)"));
    if (!chosen.isEmpty())
        edtFile->setText(chosen);
}

void TFZor_update01::BitBtnSaveClick()
{
    if (DBGrid1->isEmpty()) {
        ShowInfo(listFirstMessage());
        return;
    }
    const QString path = edtFile->text();
    // isFile refuses a path that has vanished or names a folder since it was chosen or restored
    // from the INI file.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        ShowInfo(QStringLiteral("파일을 선택하세요"));
        return;
    }
    if (!AskYesNo(QStringLiteral("저장하시겠습니까?")))
        return;

    // The progress window keeps the screen alive while a large sheet is read.
    WorkbookReader workbook;
    const bool opened =
        workbook.open(path, AllowanceForm::readOptions([](qint64 done, qint64 total) {
                          // total > 0 prevents a division by zero, and qMin caps the percentage at
                          // 100; 3 MiB read of 4 MiB shows 75.
                          if (total > 0)
                              GaugeShow(int(qMin(done, total) * 100 / total), 100,
                                        QStringLiteral("엑셀 파일을 읽는 중입니다"));
                      }));
    GaugeShow(0, 0, QString());
    if (!opened) {
        ShowInfo(QStringLiteral("Error: ") + workbook.errorString());
        return;
    }
    // The sheet is checked against the grid as last listed; names serve only the report of
    // employees without a line.
    QSet<qint64> listed;
    QHash<qint64, QString> names;
    for (int r = 0; r < DBGrid1->rowCount(); ++r) {
        const qint64 suppid = DBGrid1->value(r, QStringLiteral("suppid")).toLongLong();
        listed.insert(suppid);
        names.insert(suppid, DBGrid1->value(r, QStringLiteral("suppnm")).toString());
    }
    const AllowanceSheet sheet = AllowanceForm::read(workbook, listed);
    if (!sheet.formatOk) {
        ShowInfo(QStringLiteral("엑셀형식을 확인하세요"));
        return;
    }
    // Any single fault refuses the whole sheet before the database is touched.
    if (!sheet.problems.isEmpty()) {
        ShowInfo(sheet.problemText());
        return;
    }

    // One step more than the inputs: with 50 employees the progress runs to 50 of 51.
    const int total = int(sheet.inputs.size()) + 1;
    GaugeShow(0, total, caption());
    AllowanceImportResult result;
    {
        // Its faults are said below, in the screen's words.
        const QSignalBlocker quiet(m_dm);
        result = ImportAllowances(*m_dm, payMonth(), sheet.inputs,
                                  [total](int done) { GaugeShow(done, total, caption()); });
    }
    GaugeShow(0, 0, QString());

    // The month was closed between search and save: the grid is cleared so the old listing cannot
    // be saved again.
    if (result.closed) {
        clearGrid();
        ShowInfo(closedMessage());
        return;
    }
    if (result.unreachable) {
        // Makes the next search reconnect instead of trusting the connection.
        m_reachable = false;
        logPayrollFault(result.error);
        ShowInfo(unreachableMessage() + u'\n' + nothingStoredLine());
        return;
    }
    if (!result.ok) {
        ShowInfo(QStringLiteral("Error: ") + result.error + QStringLiteral("\n\n") +
                 nothingStoredLine());
        return;
    }
    // The grid shows what was stored, not what the sheet said.
    loadMonth();
    QStringList notes;
    if (!result.withoutLine.isEmpty()) {
        QStringList who;
        // An employee without a name in the grid is shown as "번호 N" alone.
        for (const AllowanceInput& in : result.withoutLine.mid(0, kShownNames)) {
            const QString name = names.value(in.suppid);
            who << (name.isEmpty()
                        ? QStringLiteral("번호 %1").arg(in.suppid)
                        : QStringLiteral("%1(번호 %2)").arg(name, QString::number(in.suppid)));
        }
        if (result.withoutLine.size() > kShownNames)
            who << QStringLiteral("외 %1명").arg(result.withoutLine.size() - kShownNames);
        notes << QStringLiteral("법정제수당 항목이 없어 바꾸지 않은 직원: ") +
                     who.join(QStringLiteral(", "));
    }
    if (!sheet.skippedRows.isEmpty())
        notes << sheet.skippedText();
    // changed counts only employees whose line was written; those without a line appear in the
    // notes instead.
    QString text = QStringLiteral("저장완료\n%1명의 급여총액과 실지급액을 다시 계산했습니다.")
                       .arg(result.changed);
    if (!notes.isEmpty())
        text += QStringLiteral("\n\n") + notes.join(u'\n');
    ShowInfo(text);
}

void TFZor_update01::BitBtnCloseClick()
{
    // Inside the main window the sub-window owns the screen; closing it closes both.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void TFZor_update01::closeEvent(QCloseEvent* event)
{
    QString error;
    // The path is stored at every close; a failure to write it is shown but does not stop the
    // close.
    if (!IniWrite(kIniSection, kIniKey, edtFile->text(), &error))
        ShowInfo(error);
    QWidget::closeEvent(event);
}
