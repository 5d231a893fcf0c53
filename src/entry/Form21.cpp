/*
 * Lists lines of 수입 "10" or 지출 "20" resolutions over a period and a summary filter, and opens the
 * resolution entry screen for them. The class chosen last is kept in the settings under section
 * "ClassCode", key "ClssCd": it is read once in the constructor and written back on close and on
 * destruction. Each form_clear calls dressForClass, which swaps the grid's columns and the bottom
 * panel's background for the current class. The first search runs only after the stored class is
 * restored, so the first list already shows that class.
 */
#include "entry/Form21.h"

#include "common/CommonUtil.h"
#include "common/DataGrid.h"
#include "data/TFDM.h"
#include "entry/EntryHooks.h"
#include "entry/sql/ListColumns.h"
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
    // These are the 지출 columns; the first form_clear replaces them with the columns of whichever
    // class is checked by then.
    buildLayout(area, ListColumns::resolutionList(QStringLiteral("20")));

    // Showing: the last 31 days, the class last used (지출 when none was stored).
    const QSignalBlocker b1(dtDate1), b2(dtDate2);
    // A button is checked before the first form_clear, and its dressForClass, runs; the form_clear
    // at 233 dresses the screen again for the restored class.
    rb_cd10->setChecked(true);
    dtDate1->setDate(QDate::currentDate().addDays(-31));
    dtDate2->setDate(QDate::currentDate());
    form_clear();
    // Any stored value other than "10", including an empty or unreadable one, selects 지출.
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
    // Storing here too keeps the class when the screen is destroyed without getting a close event.
    storeClass();
}

QString TForm21::get_clss_cd() const
{
    return rb_cd10->isChecked() ? QStringLiteral("10") : QStringLiteral("20");
}

void TForm21::storeClass() const
{
    QString error;
    // A failed write is only reported; closing goes on and the old stored value stays.
    if (!IniWrite(kSection, kKey, get_clss_cd(), &error))
        ShowInfo(error);
}

void TForm21::closeEvent(QCloseEvent* event)
{
    // Stores before the base handler runs, while the radio buttons still exist.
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
    DBGrid1->setColumns(ListColumns::resolutionList(get_clss_cd()));
    // One background for 수입 and another for 지출, so the class shows without reading the radio
    // buttons.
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
    // With year "2024" this gives "2024년도 수입결의서" or "2024년도 지출결의서".
    return m_dm->get_year() + (get_clss_cd() == QLatin1String("10")
                                   ? QStringLiteral("년도 수입결의서")
                                   : QStringLiteral("년도 지출결의서"));
}
