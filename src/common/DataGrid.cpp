#include "common/DataGrid.h"

#include "common/CommonUtil.h"
#include "common/DisplayFormat.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyle>

// ------------------------------------------------------------------ model

GridModel::GridModel(QObject* parent)
    : QAbstractTableModel(parent), m_source(new QSqlQueryModel(this))
{
}

GridModel::~GridModel() = default;

void GridModel::setColumns(const GridColumns& columns)
{
    beginResetModel();
    m_columns = columns;
    mapFields();
    endResetModel();
}

void GridModel::mapFields()
{
    m_sourceColumn.clear();
    const QSqlRecord record = m_source->record();
    for (const GridColumn& c : m_columns)
        m_sourceColumn << record.indexOf(c.field);
}

int GridModel::setRows(QSqlQuery&& query)
{
    beginResetModel();
    m_source->setQuery(std::move(query));
    while (m_source->canFetchMore())
        m_source->fetchMore();
    mapFields();
    endResetModel();
    return rowCount();
}

void GridModel::clear()
{
    beginResetModel();
    m_source->clear();
    mapFields();
    endResetModel();
}

QVariant GridModel::raw(int row, const QString& field) const
{
    if (row < 0 || row >= m_source->rowCount())
        return QVariant();
    return m_source->record(row).value(field);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_source->rowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString GridModel::displayText(const GridColumn& column, const QVariant& value)
{
    return DisplayText(column, value);
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return QVariant();
    const GridColumn& column = m_columns.at(index.column());
    const int source = m_sourceColumn.value(index.column(), -1);
    const QVariant value =
        source < 0 ? QVariant() : m_source->data(m_source->index(index.row(), source));
    switch (role) {
    case Qt::DisplayRole:
        return displayText(column, value);
    case Qt::UserRole:
        return value;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(column.alignment);
    default:
        return QVariant();
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_columns.size())
        return m_columns.at(section).title;
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QVariant();
    return QAbstractTableModel::headerData(section, orientation, role);
}

// ------------------------------------------------------------------ view

namespace {

// Column widths were laid out for tight cells: keep the text margin at one pixel so a
// six-digit code still fits its narrow column.
class TightCellStyle : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        if (metric == PM_FocusFrameHMargin)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), m_model(new GridModel(this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(false);
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->setFixedWidth(12);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    auto* style = new TightCellStyle;
    style->setParent(this);
    setStyle(style);
}

int DataGrid::titleWidth(const QString& title) const
{
    const QHeaderView* header = horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return header->fontMetrics().horizontalAdvance(title) + 2 * margin + 2;
}

void DataGrid::setColumns(const GridColumns& columns)
{
    m_model->setColumns(columns);
    for (int i = 0; i < columns.size(); ++i) {
        const GridColumn& c = columns.at(i);
        setColumnHidden(i, c.hidden || c.width <= 0);
        // Widths were laid out for another font: a title is never clipped.
        if (c.width > 0)
            setColumnWidth(i, qMax(c.width, titleWidth(c.title)));
    }
}

int DataGrid::setRows(QSqlQuery&& query)
{
    const int n = m_model->setRows(std::move(query));
    if (n > 0)
        setCurrentRow(0);
    return n;
}

int DataGrid::currentRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : (rowCount() > 0 ? 0 : -1);
}

void DataGrid::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    int column = 0;
    while (column < m_model->columnCount() - 1 && isColumnHidden(column))
        ++column;
    const QModelIndex index = m_model->index(row, column);
    setCurrentIndex(index);
    scrollTo(index);
}

QVariant DataGrid::currentValue(const QString& field) const
{
    const int row = currentRow();
    return row < 0 ? QVariant() : value(row, field);
}

bool DataGrid::locate(const QString& field, const QString& value)
{
    for (int row = 0; row < rowCount(); ++row)
        if (this->value(row, field).toString() == value) {
            setCurrentRow(row);
            return true;
        }
    return false;
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit rowDoubleClicked();
}

DataGridRows::DataGridRows(const GridModel& model) : m_model(model)
{
    const QSqlRecord header = model.source()->record();
    for (const GridColumn& c : model.columns())
        m_index << header.indexOf(c.field);
}

int DataGridRows::count()
{
    return m_model.rowCount();
}

bool DataGridRows::seek(int row)
{
    if (row < 0 || row >= m_model.rowCount())
        return false;
    m_record = m_model.source()->record(row);
    return true;
}

QVariant DataGridRows::value(int column) const
{
    const int i = m_index.value(column, -1);
    return i < 0 ? QVariant() : m_record.value(i);
}
