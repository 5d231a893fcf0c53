#include "entry/Form21.h"

#include "common/CommonUtil.h"
#include "common/DataGrid.h"
#include "data/TFDM.h"
#include "entry/EntryHooks.h"
#include "entry/sql/ResolutionSql.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

namespace {

const QString kSection = QStringLiteral("ClassCode");
const QString kKey = QStringLiteral("ClssCd");

GridColumns listColumns()
{
    GridColumn date = GridColumn::text(QStringLiteral("in_date"), QStringLiteral("입력일"), 80);
    date.mask = QStringLiteral("9999/99/99;0;_");
    GridColumn budg2 = GridColumn::text(QStringLiteral("budg_nm2"), QStringLiteral("관"), 100);
    budg2.hidden = true;
    GridColumn budg3 = GridColumn::text(QStringLiteral("budg_nm3"), QStringLiteral("항"), 100);
    budg3.hidden = true;
    return {date,
            GridColumn::text(QStringLiteral("ord_no"), QStringLiteral("번호"), 47),
            GridColumn::text(QStringLiteral("seq_no"), QStringLiteral("순번"), 40),
            budg2,
            budg3,
            GridColumn::text(QStringLiteral("gov_cd"), QStringLiteral("과목코드"), 69),
            GridColumn::text(QStringLiteral("budg_nm4"), QStringLiteral("목"), 117),
            GridColumn::text(QStringLiteral("acc_cd"), QStringLiteral("계정코드"), 61),
            GridColumn::text(QStringLiteral("acc_nm"), QStringLiteral("계정명"), 150),
            GridColumn::text(QStringLiteral("summary"), QStringLiteral("적요"), 255),
            GridColumn::amount(QStringLiteral("in_mon"), QStringLiteral("금액"), 98),
            GridColumn::text(QStringLiteral("prn_yn"), QStringLiteral("인쇄"), 40),
            GridColumn::text(QStringLiteral("remarks"), QStringLiteral("비고"), 200)};
}

} // namespace

TForm21::TForm21(TFDM* dm, QWidget* parent) : TListScreen(dm, parent)
{
    setObjectName(QStringLiteral("Form21"));
    setWindowTitle(QStringLiteral("결의서(수입,지출) 조회"));
    auto* area = new QFrame(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    rb_cd10 = new QRadioButton(QStringLiteral("수입"), area);
    rb_cd10->setObjectName(QStringLiteral("rb_cd10"));
    rb_cd20 = new QRadioButton(QStringLiteral("지출"), area);
    rb_cd20->setObjectName(QStringLiteral("rb_cd20"));
    auto* group = new QButtonGroup(area);
    group->addButton(rb_cd10);
    group->addButton(rb_cd20);
    row->addWidget(rb_cd10);
    row->addWidget(rb_cd20);
    buildLayout(area, listColumns());

    // Showing: the last 31 days, the class last used (지출 when none was stored).
    const QSignalBlocker b1(dtDate1), b2(dtDate2);
    rb_cd10->setChecked(true);
    dtDate1->setDate(QDate::currentDate().addDays(-31));
    dtDate2->setDate(QDate::currentDate());
    form_clear();
    if (IniRead(kSection, kKey).trimmed() == QLatin1String("10"))
        rb_cd10->setChecked(true);
    else
        rb_cd20->setChecked(true);
    form_clear();
    Query_refresh();

    connect(rb_cd10, &QRadioButton::clicked, this, &TForm21::classClicked);
    connect(rb_cd20, &QRadioButton::clicked, this, &TForm21::classClicked);
}

TForm21::~TForm21()
{
    storeClass();
}

QString TForm21::get_clss_cd() const
{
    return rb_cd10->isChecked() ? QStringLiteral("10") : QStringLiteral("20");
}

void TForm21::storeClass() const
{
    IniWrite(kSection, kKey, get_clss_cd());
}

void TForm21::closeEvent(QCloseEvent* event)
{
    storeClass();
    TListScreen::closeEvent(event);
}

void TForm21::classClicked()
{
    form_clear();
    Query_refresh();
}

void TForm21::dressForClass()
{
    const bool income = get_clss_cd() == QLatin1String("10");
    GridColumns columns = DBGrid1->columns();
    for (GridColumn& c : columns)
        if (c.field == QLatin1String("acc_cd") || c.field == QLatin1String("acc_nm"))
            c.hidden = income;
    DBGrid1->setColumns(columns);
    Panel2->setStyleSheet(income ? QStringLiteral("#Panel2 { background: #FDDDE6; }")
                                 : QStringLiteral("#Panel2 { background: #E2FCFE; }"));
}

SqlStatement TForm21::listStatement() const
{
    return ResolutionSql::list(scope(), m_dm->dialect(), get_clss_cd(), fromText(), toText(),
                               edtSumm->text());
}

QString TForm21::openEntry(const QString& accNo)
{
    return ShowForm02(get_clss_cd(), accNo, m_dm);
}

QString TForm21::excelTitle() const
{
    return m_dm->get_year() + (get_clss_cd() == QLatin1String("10")
                                   ? QStringLiteral("년도 수입결의서")
                                   : QStringLiteral("년도 지출결의서"));
}
