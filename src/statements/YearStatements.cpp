/*
 * Shares one year screen among the three yearly statements. Its spin box is limited to 2000–3000,
 * its text cannot be typed into, and every step clears the result; on search its value becomes the
 * year text passed to the subclass's statement. The subclasses differ only in grid columns,
 * statement builder and export title. The settlement one also paints cells through a delegate that
 * colours the sum-label cells, and its cellColour reports that same colour.
 */
#include "statements/YearStatements.h"

#include "statements/sql/StatementColumns.h"
#include "statements/sql/StatementSql.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QStyledItemDelegate>

namespace {

// Bounds of the year box, also used to accept the year stored in the data module.
constexpr int kFirstYear = 2000;
constexpr int kLastYear = 3000;

} // namespace

YearStatementScreen::YearStatementScreen(TFDM* dm, QWidget* parent)
    : ReportScreen(dm, Shape(), parent)
{
    addCaption(criteriaRow(), QStringLiteral("년도"));
    edtYear = new QSpinBox(this);
    edtYear->setObjectName(QStringLiteral("edtYear"));
    edtYear->setRange(kFirstYear, kLastYear);
    edtYear->setSingleStep(1);
    edtYear->setGroupSeparatorShown(false);
    edtYear->setMinimumWidth(80);
    // The year is stepped, never typed: the box itself is read-only, the arrows are not.
    if (auto* line = edtYear->findChild<QLineEdit*>())
        line->setReadOnly(true);
    criteriaRow()->addWidget(edtYear);
    // Every change of value clears the result, so the grid never shows rows of a year other than
    // the one in the box.
    connect(edtYear, &QSpinBox::valueChanged, this, &YearStatementScreen::form_clear);
}

QString YearStatementScreen::year() const
{
    return QString::number(edtYear->value());
}

void YearStatementScreen::setDefaultCriteria()
{
    bool ok = false;
    const int stored = m_dm->get_year().toInt(&ok);
    edtYear->setValue(
        ok && stored >= kFirstYear && stored <= kLastYear ? stored : QDate::currentDate().year());
}

bool YearStatementScreen::runSearch()
{
    // Builds the subclass's statement for the year text and reports failure when showRows returns
    // a negative count.
    return showRows(statement(year())) >= 0;
}

QString YearStatementScreen::exportSubtitle() const
{
    return QStringLiteral("년도: ") + year();
}

// ---------------------------------------------------------------- 세입예산서

TFBudg_tot01::TFBudg_tot01(TFDM* dm, QWidget* parent) : YearStatementScreen(dm, parent)
{
    setObjectName(QStringLiteral("FBudg_tot01"));
    DBGrid1->setColumns(StatementColumns::revenue());
}

SqlStatement TFBudg_tot01::statement(const QString& year) const
{
    return StatementSql::revenue(LoginScope::of(m_dm->login()), m_dm->dialect(), year);
}

QString TFBudg_tot01::exportTitle() const
{
    return QStringLiteral("세입내역서");
}

// ---------------------------------------------------------------- 세출예산서

TFBudg_tot02::TFBudg_tot02(TFDM* dm, QWidget* parent) : YearStatementScreen(dm, parent)
{
    setObjectName(QStringLiteral("FBudg_tot02"));
    DBGrid1->setColumns(StatementColumns::expenditure());
}

SqlStatement TFBudg_tot02::statement(const QString& year) const
{
    return StatementSql::expenditure(LoginScope::of(m_dm->login()), m_dm->dialect(), year);
}

QString TFBudg_tot02::exportTitle() const
{
    return QStringLiteral("세출내역서");
}

// ---------------------------------------------------------------- 결산서(총괄표)

namespace {

// Paints every cell itself: the total labels green, the rest white, black text, and no
// highlight for the selected row, so the green marks stay the only colour on the sheet.
class SettlementCells : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QColor colourOf(const QModelIndex& index)
    {
        // Green only where the cell's display text is a sum label by StatementSql::isSumLabel;
        // cellColour calls this same function, so the reported and painted colours agree.
        return StatementSql::isSumLabel(index.data(Qt::DisplayRole).toString())
                   ? TFBudg_tot03::totalColour()
                   : QColor(Qt::white);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // No base-class painting is called, so the style draws no selection or focus. Text is
        // inset two pixels on each side and clipped to the cell, and it is left and vertically
        // centred unless the model gives an alignment.
        painter->save();
        painter->fillRect(option.rect, colourOf(index));
        painter->setPen(Qt::black);
        painter->setFont(option.font);
        const QRect text = option.rect.adjusted(2, 0, -2, 0);
        const auto align = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        painter->setClipRect(option.rect);
        painter->drawText(text, int(align ? align : (Qt::AlignLeft | Qt::AlignVCenter)),
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

} // namespace

TFBudg_tot03::TFBudg_tot03(TFDM* dm, QWidget* parent) : YearStatementScreen(dm, parent)
{
    setObjectName(QStringLiteral("FBudg_tot03"));
    DBGrid1->setColumns(StatementColumns::settlement());
    // The delegate is parented to the grid, so it is deleted with it.
    DBGrid1->setItemDelegate(new SettlementCells(DBGrid1));
    QPalette pal = DBGrid1->palette();
    // The grid's Base colour is set to the total colour; each cell is still filled by the delegate
    // over it.
    pal.setColor(QPalette::Base, totalColour());
    DBGrid1->setPalette(pal);
}

QColor TFBudg_tot03::cellColour(int row, int column) const
{
    // Reads the cell through the grid's current model, so the answer reflects the last search.
    return SettlementCells::colourOf(DBGrid1->model()->index(row, column));
}

SqlStatement TFBudg_tot03::statement(const QString& year) const
{
    return StatementSql::settlement(LoginScope::of(m_dm->login()), m_dm->dialect(), year);
}

QString TFBudg_tot03::exportTitle() const
{
    return QStringLiteral("결산서(총괄표)");
}
