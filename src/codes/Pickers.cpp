/*
 * Provides modal lists from which other screens pick one row. TFPickerWindow holds a DataGrid and
 * a count label, and each subclass supplies its columns and the fields it answers. Each subclass's
 * search builds a statement scoped to the login and hands it to fill. Choosing by button,
 * double-click or Enter writes the chosen row's result fields into gText and accepts, while Escape
 * rejects. The Run functions build a window on the stack, search, show it modally and answer
 * gText; the Select functions go through the replaceable pickerHooks.
 */
#include "codes/Pickers.h"

#include "codes/sql/CompanySql.h"
#include "codes/sql/PickerSql.h"
#include "common/DataGrid.h"
#include "common/EnterMovesFocus.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The code pickers stand in the middle of the screen, the others over the main window.
QWidget* mainWindow()
{
    // Takes the first visible QMainWindow among the top-level widgets, otherwise the active
    // window; when that is null the picker has no parent.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    return QApplication::activeWindow();
}

void centreOnScreen(QWidget* w)
{
    // Without a primary screen the window stays where Qt places it.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Puts the window's centre on the available area's centre: a 599 by 420 window is moved to
        // that centre minus (299, 210).
        w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
    }
}

} // namespace

// ------------------------------------------------------------------ window

TFPickerWindow::TFPickerWindow(TFDM* dm, const GridColumns& columns,
                               const QStringList& resultFields, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_dm(dm), m_resultFields(resultFields)
{
    m_grid = new DataGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setColumns(columns);
    // Enter on the list chooses its row; Escape closes without a choice.
    (new EnterMovesFocus(this))->watch(m_grid, [this] { BitBtnSelectClick(); });
    // The filter lets Escape on the grid reach reject before the grid itself handles the key.
    m_grid->installEventFilter(this);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &TFPickerWindow::DBGrid1DblClick);

    m_count = new QLabel(QStringLiteral("0 건"), this);
    m_count->setObjectName(QStringLiteral("LblCount"));
    m_select = new QPushButton(QStringLiteral("선택"), this);
    m_select->setObjectName(QStringLiteral("BitBtnSelect"));
    m_select->setAutoDefault(false);
    connect(m_select, &QPushButton::clicked, this, &TFPickerWindow::BitBtnSelectClick);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_count);
    bottom->addStretch();
    bottom->addWidget(m_select);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_grid);
    layout->addLayout(bottom);

    // Adds 40 for margins plus each visible column's width; the budget item picker comes to
    // 40+140+140+60+219 = 599.
    int width = 40;
    for (const GridColumn& c : columns)
        width += c.hidden ? 0 : c.width;
    resize(width, 420);
}

int TFPickerWindow::fill(const SqlStatement& st)
{
    // Cleared first, so a window closed without choosing answers the empty text even when it was
    // used before.
    gText.clear();
    bool ok = false;
    QSqlQuery rows = m_dm->runQuery(st, &ok);
    // On a failed query the grid is emptied and -1 lets callers tell a failure apart from an empty
    // result, which gives 0.
    if (!ok) {
        m_grid->clearRows();
        m_count->setText(QStringLiteral("0 건"));
        return -1;
    }
    // The grid takes the query itself and returns the number of rows it loaded.
    const int n = m_grid->setRows(std::move(rows));
    m_count->setText(QString::number(n) + QStringLiteral(" 건"));
    return n;
}

void TFPickerWindow::BitBtnSelectClick()
{
    // An empty list still answers one empty field per column: callers read "no partner".
    const int row = m_grid->currentRow();
    // Fields follow m_resultFields, not the visible columns, so the partner picker also answers
    // fax_no, which it never shows; three fields give "a|b|c|".
    QString text;
    for (const QString& field : m_resultFields)
        text += m_grid->value(row, field).toString() + u'|';
    gText = text;
    accept();
}

void TFPickerWindow::DBGrid1DblClick()
{
    BitBtnSelectClick();
}

bool TFPickerWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only Escape on the grid is taken here; every other key and object goes on to QDialog.
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------ the three pickers

TFChld_cd_show::TFChld_cd_show(TFDM* dm, QWidget* parent)
    : TFPickerWindow(
          dm,
          {GridColumn::text(QStringLiteral("budg_nm02"), QStringLiteral("관"), 140),
           GridColumn::text(QStringLiteral("budg_nm03"), QStringLiteral("항"), 140),
           GridColumn::text(QStringLiteral("gov_cd"), QStringLiteral("과목코드"), 60),
           GridColumn::text(QStringLiteral("budg_nm04"), QStringLiteral("목"), 219)},
          {QStringLiteral("chld_cd04"), QStringLiteral("budg_nm04"), QStringLiteral("gov_cd")},
          parent)
{
    setObjectName(QStringLiteral("FChld_cd_show"));
    setWindowTitle(QStringLiteral("과목코드 목록"));
}

int TFChld_cd_show::search(const QString& sClss_cd, const QString& sSearch)
{
    return fill(pickersql::budgetItems(LoginScope::of(m_dm->login()), sClss_cd, sSearch));
}

TFAcc_cd_show::TFAcc_cd_show(TFDM* dm, QWidget* parent)
    : TFPickerWindow(
          dm,
          {GridColumn::text(QStringLiteral("gov_cd"), QStringLiteral("과목코드"), 60),
           GridColumn::text(QStringLiteral("budg_nm"), QStringLiteral("목"), 150),
           GridColumn::text(QStringLiteral("acc_cd"), QStringLiteral("계정코드"), 60),
           GridColumn::text(QStringLiteral("acc_nm"), QStringLiteral("계정명"), 242)},
          {QStringLiteral("chld_cd"), QStringLiteral("acc_cd"), QStringLiteral("acc_nm")}, parent)
{
    setObjectName(QStringLiteral("FAcc_cd_show"));
    setWindowTitle(QStringLiteral("계정코드 목록"));
}

int TFAcc_cd_show::search(const QString& sSearch)
{
    return fill(pickersql::accountCodes(LoginScope::of(m_dm->login()), sSearch));
}

TFComp_show::TFComp_show(TFDM* dm, QWidget* parent)
    : TFPickerWindow(
          dm,
          {GridColumn::text(QStringLiteral("comp_no"), QStringLiteral("코드"), 49),
           GridColumn::text(QStringLiteral("comp_nm"), QStringLiteral("거래처명"), 145),
           GridColumn::text(QStringLiteral("ceo_nm"), QStringLiteral("대표"), 64),
           GridColumn::text(QStringLiteral("busi_no"), QStringLiteral("사업자번호"), 100),
           GridColumn::text(QStringLiteral("phone_no"), QStringLiteral("전화"), 100),
           GridColumn::text(QStringLiteral("manager"), QStringLiteral("담당자"), 61),
           GridColumn::text(QStringLiteral("addr1"), QStringLiteral("주소(1)"), 115),
           GridColumn::text(QStringLiteral("remarks"), QStringLiteral("비고"), 100)},
          {QStringLiteral("comp_no"), QStringLiteral("comp_nm"), QStringLiteral("ceo_nm"),
           QStringLiteral("busi_no"), QStringLiteral("phone_no"), QStringLiteral("fax_no"),
           QStringLiteral("manager"), QStringLiteral("addr1"), QStringLiteral("remarks")},
          parent)
{
    setObjectName(QStringLiteral("FComp_show"));
    setWindowTitle(QStringLiteral("거래처 목록"));
}

int TFComp_show::search(const QString& sSearch)
{
    return fill(companysql::search(LoginScope::of(m_dm->login()), sSearch));
}

// ------------------------------------------------------------------ entry functions

QString RunSelectChldCd(const QString& sClss_cd, const QString& sSearch, TFDM* dm)
{
    // No parent: this picker is centred on the primary screen instead of over the main window.
    TFChld_cd_show window(dm);
    // An empty list or a failed query answers the empty text without ever showing the window.
    if (window.search(sClss_cd, sSearch) <= 0)
        return QString();
    centreOnScreen(&window);
    // Rejecting leaves gText as fill cleared it, so the answer is empty.
    window.exec();
    return window.gText;
}

QString RunSelectAccCd(const QString& sSearch, TFDM* dm)
{
    TFAcc_cd_show window(dm, mainWindow());
    if (window.search(sSearch) <= 0)
        return QString();
    window.exec();
    return window.gText;
}

QString RunSelectCompany(const QString& sSearch, TFDM* dm)
{
    TFComp_show window(dm, mainWindow());
    // Shown also on an empty list, so the user sees that nothing matched.
    if (window.search(sSearch) < 0)
        return QString();
    window.exec();
    return window.gText;
}

namespace {

PickerHooks realPickers()
{
    // The default hooks open the real modal windows.
    return {RunSelectChldCd, RunSelectAccCd, RunSelectCompany};
}

} // namespace

PickerHooks& pickerHooks()
{
    // Built on first use; tests assign to this object to replace one or more entries.
    static PickerHooks hooks = realPickers();
    return hooks;
}

void ResetPickerHooks()
{
    // Restores all three entries at once, undoing any replacement.
    pickerHooks() = realPickers();
}

QString SelectChldCd(const QString& sClss_cd, const QString& sSearch, TFDM* dm)
{
    // Passes on unchanged whatever the current hook answers.
    return pickerHooks().chldCd(sClss_cd, sSearch, dm);
}

QString SelectAccCd(const QString& sSearch, TFDM* dm)
{
    return pickerHooks().accCd(sSearch, dm);
}

QString SelectCompany(const QString& sSearch, TFDM* dm)
{
    return pickerHooks().company(sSearch, dm);
}
