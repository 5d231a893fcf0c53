/*
 * Runs both four-insurance report screens on one class. The kind fixed at construction picks the
 * object name, the title and the grid columns, and it goes into every query. The criteria are the
 * data module's year, shown read-only, and a zero-padded month list that proposes the previous
 * month; changing the month clears the result. A search reads the candidates, lists the employee
 * numbers that InsuranceReport::choose keeps for the year and month, keeps a note of unreadable
 * dates for the screen and the printout, and then shows the payroll link.
 */
#include "statements/InsuranceScreen.h"

#include "common/CommonUtil.h"
#include "statements/sql/StatementColumns.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

// The public constructor gives the acquisition report; the loss report comes through the protected
// constructor, by way of TFBudg_4insu02.
TFBudg_4insu01::TFBudg_4insu01(TFDM* dm, QWidget* parent)
    : TFBudg_4insu01(dm, InsuranceReport::Kind::Acquisition, parent)
{
}

TFBudg_4insu01::TFBudg_4insu01(TFDM* dm, InsuranceReport::Kind kind, QWidget* parent)
    : ReportScreen(dm, Shape(), parent), m_kind(kind)
{
    setObjectName(kind == InsuranceReport::Kind::Acquisition ? QStringLiteral("FBudg_4insu01")
                                                             : QStringLiteral("FBudg_4insu02"));
    setWindowTitle(InsuranceReport::reportTitle(kind));
    // Captions and boxes keep their own widths; the criteria stay together at the left.
    addCaption(criteriaRow(), QStringLiteral("년도"))
        ->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    edtYear = new QLineEdit(this);
    edtYear->setObjectName(QStringLiteral("edtYear"));
    // The year cannot be edited here: setDefaultCriteria fills it from the data module and
    // runSearch reads it back with toInt.
    edtYear->setReadOnly(true);
    edtYear->setFixedWidth(60);
    criteriaRow()->addWidget(edtYear);
    addCaption(criteriaRow(), QStringLiteral("월"))
        ->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    cb_month = new QComboBox(this);
    cb_month->setFixedWidth(64);
    cb_month->setObjectName(QStringLiteral("cb_month"));
    // Items run from "01" to "12", so an item's index is the month minus one and
    // currentText().toInt() gives the month back.
    for (int m = 1; m <= 12; ++m)
        cb_month->addItem(QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
    cb_month->setMaxVisibleItems(12);
    criteriaRow()->addWidget(cb_month);
    connect(cb_month, &QComboBox::currentIndexChanged, this, &TFBudg_4insu01::cb_monthChange);

    DBGrid1->setColumns(StatementColumns::insurance(kind));

    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setStyleSheet(QStringLiteral("color: #a00000;"));
    lblNote->setWordWrap(true);
    // Hidden until a search finds dates it cannot read; it sits second in the bottom row and takes
    // the spare width.
    lblNote->hide();
    bottom()->insertWidget(1, lblNote, 1);
}

TFBudg_4insu02::TFBudg_4insu02(TFDM* dm, QWidget* parent)
    : TFBudg_4insu01(dm, InsuranceReport::Kind::Loss, parent)
{
}

QString TFBudg_4insu01::payrollCompany(TFDM* dm)
{
    const QString code = dm->login().gZr_comp_cd;
    // A blank company code and a failed connection both give an empty name here; showPayrollLink
    // tells the two apart.
    if (code.trimmed().isEmpty() || !dm->openPayrollConnection())
        return QString();
    return dm->getUniConnCompany(code);
}

QString TFBudg_4insu01::menuCaption(InsuranceReport::Kind kind, TFDM* dm)
{
    const QString base = kind == InsuranceReport::Kind::Acquisition
                             ? QStringLiteral("4대보험 자격취득 신고")
                             : QStringLiteral("4대보험 자격상실 신고");
    // With no company name the caption ends in " - []".
    return base + QStringLiteral(" - [") + payrollCompany(dm) + u']';
}

int TFBudg_4insu01::defaultMonth(const QDate& today)
{
    // January proposes December and any other month the one before it, e.g. March gives 2.
    return today.month() == 1 ? 12 : today.month() - 1;
}

void TFBudg_4insu01::setDefaultCriteria()
{
    edtYear->setText(m_dm->get_year());
    cb_month->setCurrentIndex(defaultMonth(QDate::currentDate()) - 1);
    // The menu names the payroll company already; a screen opened otherwise gets it here.
    if (!windowTitle().contains(QStringLiteral(" - [")))
        setWindowTitle(windowTitle() + QStringLiteral(" - [") + payrollCompany(m_dm) + u']');
}

void TFBudg_4insu01::afterClear()
{
    m_note.clear();
    lblNote->clear();
    lblNote->hide();
}

QStringList TFBudg_4insu01::trailerLines() const
{
    // Employees left out for a date that cannot be read are named on paper too.
    return m_note.isEmpty() ? QStringList() : QStringList{m_note};
}

bool TFBudg_4insu01::runSearch()
{
    const LoginScope scope = LoginScope::of(m_dm->login());
    bool ok = false;
    // A failed query returns false before the note or the payroll link is touched.
    QSqlQuery q = m_dm->runQuery(InsuranceReport::candidates(scope, m_kind), &ok);
    if (!ok)
        return false;
    QList<InsuranceReport::Candidate> candidates;
    while (q.next())
        candidates.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    const InsuranceReport::Selection chosen = InsuranceReport::choose(
        candidates, edtYear->text().toInt(), cb_month->currentText().toInt());
    // Only the chosen employee numbers reach the listing; a negative row count from showRows
    // counts as failure.
    if (showRows(InsuranceReport::listing(scope, m_dm->dialect(), m_kind, chosen.empNos)) < 0)
        return false;
    m_note = InsuranceReport::unreadableNote(m_kind, chosen.unreadable);
    lblNote->setText(m_note);
    lblNote->setVisible(!m_note.isEmpty());
    showPayrollLink();
    return true;
}

void TFBudg_4insu01::showPayrollLink()
{
    const LoginContext& login = m_dm->login();
    QString name;
    if (login.gZr_comp_cd.trimmed().isEmpty())
        name = QStringLiteral("(급여 시스템과 연결되어 있지 않습니다)");
    else if (!m_dm->openPayrollConnection())
        name = QStringLiteral("(급여 데이터베이스에 연결할 수 없습니다)");
    else
        name = m_dm->getUniConnCompany(login.gZr_comp_cd);
    // Shows three lines: the company code, the connection code, then the company name or a message
    // saying which of the two link failures occurred.
    ShowInfo(login.gZr_comp_cd + u'\n' + login.gZr_conn_cd + u'\n' + name);
}

QString TFBudg_4insu01::exportTitle() const
{
    return InsuranceReport::reportTitle(m_kind);
}

QString TFBudg_4insu01::exportSubtitle() const
{
    // E.g. "년도: " plus the year box text, then ", 월: 03" for March, padded as the month list pads
    // it.
    return QStringLiteral("년도: ") + edtYear->text() + QStringLiteral(", 월: ") +
           cb_month->currentText();
}
