/*
 * GridModel copies an executed query's rows into one compact store per field: all values' UTF-8
 * texts end to end, cumulative end offsets and a NULL flag per row. A QVariant of the field's
 * recorded type is rebuilt only when a cell is read. Grid columns reach fields by name through
 * m_sourceColumn, which mapFields rebuilds whenever the columns or the fields change. DataGrid
 * shows the model read-only with single whole-row selection and sizes columns from their titles.
 * After each setRows it widens number and code columns to their longest value. DataGridRows reads
 * the same stored fields for writers, by grid column.
 */
#include "common/DataGrid.h"

#include "common/CommonUtil.h"
#include "common/DisplayFormat.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QSqlField>
#include <QSqlRecord>
#include <QStyle>
#include <QToolTip>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// ------------------------------------------------------------------ model

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel() = default;

// A reset rather than column signals, since the column count and every field mapping may change;
// the mapping is rebuilt inside it so views never see stale indices.
void GridModel::setColumns(const GridColumns& columns)
{
    beginResetModel();
    m_columns = columns;
    mapFields();
    endResetModel();
}

// One entry per grid column, -1 for a field the current rows lack; it must run after any change to
// m_columns or m_fieldIndex, or data() would read the wrong field.
void GridModel::mapFields()
{
    m_sourceColumn.clear();
    for (const GridColumn& c : m_columns)
        m_sourceColumn << fieldIndex(c.field);
}

// The query is moved into a local inside its own block, so it and the driver's buffered rows are
// destroyed before malloc_trim. An inactive or non-SELECT query leaves no fields and returns 0.
int GridModel::setRows(QSqlQuery&& query, const DerivedFields& derived)
{
    beginResetModel();
    m_fields.clear();
    m_fieldIndex.clear();
    m_rows = 0;
    {
        QSqlQuery q = std::move(query);
        if (q.isActive() && q.isSelect()) {
            const QSqlRecord record = q.record();
            const int n = record.count();
            m_fields.resize(n);
            for (int i = 0; i < n; ++i) {
                m_fieldIndex.insert(record.fieldName(i), i);
                m_fields[i].type = record.field(i).metaType();
            }
            // Only the first non-null value of a field may replace the type the record declared;
            // later values of another type keep that first type.
            QList<bool> typed(n, false);
            while (q.next()) {
                for (int i = 0; i < n; ++i) {
                    Field& f = m_fields[i];
                    const QVariant v = q.value(i);
                    const bool null = v.isNull();
                    if (!null) {
                        // The first value tells the type where the driver did not.
                        if (!typed[i] && v.metaType().isValid()) {
                            f.type = v.metaType();
                            typed[i] = true;
                        }
                        f.text += v.toString().toUtf8();
                    }
                    // ends holds cumulative byte offsets: for "ab", NULL, "xyz" it becomes 2, 2,
                    // 5, so a NULL takes no bytes and row r spans ends[r-1] to ends[r].
                    f.ends << quint32(f.text.size());
                    f.nulls << null;
                }
                ++m_rows;
            }
            // The stores are not appended to again, so their spare growth capacity is dropped.
            for (Field& f : m_fields) {
                f.text.squeeze();
                f.ends.squeeze();
                f.nulls.squeeze();
            }
        }
    }
#ifdef __GLIBC__
    // The driver's copy of the rows is gone; give its memory back to the system.
    malloc_trim(0);
#endif
    // Each derived field is stored as text, never NULL, and registered after the query's own
    // fields. A later derived field can therefore read the earlier ones. A name equal to a query
    // field replaces that field in m_fieldIndex.
    for (const Derived& d : derived) {
        // Made from the stored fields only, so each is added after all of them are read.
        Field f;
        f.type = QMetaType::fromType<QString>();
        for (int row = 0; row < m_rows; ++row) {
            f.text += d.text(*this, row).toUtf8();
            f.ends << quint32(f.text.size());
            f.nulls << false;
        }
        m_fieldIndex.insert(d.field, int(m_fields.size()));
        m_fields << std::move(f);
    }
    // Derived names were added to m_fieldIndex, so columns are mapped again.
    mapFields();
    endResetModel();
    return m_rows;
}

// The declared columns stay; with no fields every column maps to -1 and shows nothing.
void GridModel::clear()
{
    beginResetModel();
    m_fields.clear();
    m_fieldIndex.clear();
    m_rows = 0;
    mapFields();
    endResetModel();
}

QVariant GridModel::rawAt(int row, int index) const
{
    // This also catches the -1 that fieldIndex gives for an unknown name, returning an invalid
    // QVariant.
    if (row < 0 || row >= m_rows || index < 0 || index >= m_fields.size())
        return QVariant();
    const Field& f = m_fields.at(index);
    // A NULL comes back as a variant built from the field's type alone, without reading any text.
    if (f.nulls.at(row))
        return QVariant(f.type);
    // For ends 2, 2, 5, row 2 starts at 2 and is 3 bytes long.
    const quint32 begin = row == 0 ? 0 : f.ends.at(row - 1);
    const QString text =
        QString::fromUtf8(f.text.constData() + begin, qsizetype(f.ends.at(row) - begin));
    // A field whose type is unknown or is already a string is handed back as text. Otherwise the
    // text is converted, and it is returned as text if the conversion fails.
    if (!f.type.isValid() || f.type == QMetaType::fromType<QString>())
        return text;
    // A column of mixed types (SQLite allows it) keeps a value that is not of the first's.
    QVariant typed(text);
    return typed.convert(f.type) ? typed : QVariant(text);
}

// Compares byte lengths, not characters or pixels. Ties keep the earliest row, since only a
// strictly longer one replaces it. A column without a source field, or with no rows, gives -1.
int GridModel::longestRow(int column) const
{
    const int source = m_sourceColumn.value(column, -1);
    if (source < 0)
        return -1;
    // Lengths only, so that a large result is not turned into strings.
    const Field& f = m_fields.at(source);
    int best = -1;
    quint32 longest = 0;
    for (int row = 0; row < m_rows; ++row) {
        const quint32 begin = row == 0 ? 0 : f.ends.at(row - 1);
        const quint32 length = f.ends.at(row) - begin;
        if (!f.nulls.at(row) && (best < 0 || length > longest)) {
            best = row;
            longest = length;
        }
    }
    return best;
}

QVariant GridModel::raw(int row, const QString& field) const
{
    return rawAt(row, fieldIndex(field));
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QString GridModel::displayText(const GridColumn& column, const QVariant& value)
{
    return DisplayText(column, value);
}

// A column whose field the rows lack reads an invalid variant, which DisplayText turns into an
// empty cell. UserRole hands back the raw value.
QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return QVariant();
    const GridColumn& column = m_columns.at(index.column());
    const int source = m_sourceColumn.value(index.column(), -1);
    const QVariant value = rawAt(index.row(), source);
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
    // The vertical header gets no text, so row numbers never show in its narrow strip.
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

// The style is parented to the grid so it is deleted with it, as setStyle does not take ownership.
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

// With a header margin of 4, a title 40 pixels wide needs 40 + 8 + 2 = 50.
int DataGrid::titleWidth(const QString& title) const
{
    const QHeaderView* header = horizontalHeader();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return header->fontMetrics().horizontalAdvance(title) + 2 * margin + 2;
}

// Under TightCellStyle the margin is 0 + 1, so a value 42 pixels wide needs 46.
int DataGrid::cellWidth(const QString& text) const
{
    // The item text keeps the focus frame's margin and a pixel on either side, and the grid
    // line takes one more.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return fontMetrics().horizontalAdvance(text) + 2 * margin + 2;
}

// Rows stay in the model across a column change, so existing rows can widen the new columns at
// once.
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
    fitColumns();
}

namespace {

// A code, number, date, time or account number: nothing but ASCII letters, digits and the
// separators such values carry, blanks only between digits (a date and its time). A name is
// anything else.
bool looksLikeCode(const QString& text)
{
    // "A-12" and "12 34" pass. "AB 12" fails, having letters and a blank. Any non-ASCII letter
    // fails, and so does an empty text.
    bool letters = false, blanks = false;
    for (const QChar c : text) {
        if (c.unicode() < 0x80 && c.isLetter())
            letters = true;
        else if (c == u' ')
            blanks = true;
        else if (!(c.isDigit() || c == u'-' || c == u'/' || c == u'.' || c == u',' || c == u':' ||
                   c == u'_'))
            return false;
    }
    return !text.isEmpty() && !(letters && blanks);
}

} // namespace

// Only widens, never narrows. A text column is widened only when its longest value looks like a
// code, so names keep their declared width.
void DataGrid::fitColumns()
{
    const GridColumns& columns = m_model->columns();
    for (int i = 0; i < columns.size(); ++i) {
        if (isColumnHidden(i))
            continue;
        // Digits are equally wide in the fonts used, so the longest value is the widest.
        const int row = m_model->longestRow(i);
        if (row < 0)
            continue;
        const QString text = m_model->data(m_model->index(row, i), Qt::DisplayRole).toString();
        if (!columns.at(i).isNumber() && !looksLikeCode(text))
            continue;
        const int needed = cellWidth(text);
        if (needed > columnWidth(i))
            setColumnWidth(i, needed);
    }
}

// A ToolTip event is always consumed, so the view's own item tooltip never shows. The whole text
// appears only when the cell is narrower than cellWidth says it needs.
bool DataGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text =
            index.isValid() ? m_model->data(index, Qt::DisplayRole).toString() : QString();
        if (!text.isEmpty() && cellWidth(text) > columnWidth(index.column()))
            QToolTip::showText(help->globalPos(), text, viewport(), visualRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QTableView::viewportEvent(event);
}

// The first row becomes current whenever there are rows.
int DataGrid::setRows(QSqlQuery&& query, const GridModel::DerivedFields& derived)
{
    const int n = m_model->setRows(std::move(query), derived);
    fitColumns();
    if (n > 0)
        setCurrentRow(0);
    return n;
}

int DataGrid::currentRow() const
{
    const QModelIndex i = currentIndex();
    // With no current index, row 0 counts as current on a non-empty grid, so currentValue still
    // reads a row.
    return i.isValid() ? i.row() : (rowCount() > 0 ? 0 : -1);
}

// Out-of-range rows are ignored, so moveLast on an empty grid does nothing. The current index goes
// on the first visible column, or on the last column when all of them are hidden.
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

// Compares the raw value's toString(), not the displayed text, row by row from the top.
bool DataGrid::locate(const QString& field, const QString& value)
{
    for (int row = 0; row < rowCount(); ++row)
        if (this->value(row, field).toString() == value) {
            setCurrentRow(row);
            return true;
        }
    return false;
}

// The view handles the click first; only the left button signals.
void DataGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit rowDoubleClicked();
}

// Field indices are resolved once, from the columns the model has at construction.
DataGridRows::DataGridRows(const GridModel& model) : m_model(model)
{
    for (const GridColumn& c : model.columns())
        m_index << model.fieldIndex(c.field);
}

// The count is always known here, never -1.
int DataGridRows::count()
{
    return m_model.rowCount();
}

bool DataGridRows::seek(int row)
{
    if (row < 0 || row >= m_model.rowCount())
        return false;
    m_row = row;
    return true;
}

// Before a successful seek m_row is -1, and a column outside the list maps to -1; both give an
// invalid QVariant.
QVariant DataGridRows::value(int column) const
{
    return m_model.rawAt(m_row, m_index.value(column, -1));
}
