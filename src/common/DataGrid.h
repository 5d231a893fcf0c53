// The read-only grid every list and report shows: columns declared as GridColumns,
// rows from an executed query, whole-row selection.
#pragma once

#include "common/GridColumn.h"
#include "common/GridRows.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <functional>

// Shows a query's rows through the declared columns (by field name), formatted. The rows
// are copied out of the query into a compact store and the query is let go: a large
// result costs a few bytes a cell instead of a variant and a string allocation each.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // A field the query does not have, made from the row's other values when the rows are
    // read (a text a statement cannot write, such as an audit entry in words). Columns, the
    // export and the print read it like any field.
    struct Derived
    {
        QString field;
        std::function<QString(const GridModel& rows, int row)> text;
    };
    using DerivedFields = QList<Derived>;

    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    void setColumns(const GridColumns& columns);
    const GridColumns& columns() const { return m_columns; }
    // Takes over an executed query and reads all its rows; the row count.
    int setRows(QSqlQuery&& query, const DerivedFields& derived = {});
    void clear();
    QVariant raw(int row, const QString& field) const;
    // Every field of the rows by position: -1 for a field the rows lack.
    int fieldIndex(const QString& field) const { return m_fieldIndex.value(field, -1); }
    QVariant rawAt(int row, int fieldIndex) const;
    // The row whose value in a grid column is the longest text; -1 when all are NULL.
    int longestRow(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The text a column shows for a raw value.
    static QString displayText(const GridColumn& column, const QVariant& value);

private:
    // One field of every row: the values' texts end to end in UTF-8, where each ends, which
    // are NULL, and the type the values are handed back as.
    struct Field
    {
        QByteArray text;
        QList<quint32> ends;
        QList<bool> nulls;
        QMetaType type;
    };

    void mapFields();

    GridColumns m_columns;
    QList<int> m_sourceColumn; // per grid column: index in m_fields, -1 when absent
    QList<Field> m_fields;
    QHash<QString, int> m_fieldIndex;
    int m_rows = 0;
};

class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    // A column is as wide as declared, or as its title's text when that is wider; once rows
    // are there, amounts and codes widen it to their widest value (see fitColumns).
    void setColumns(const GridColumns& columns);
    const GridColumns& columns() const { return m_model->columns(); }
    // The width a column needs to show its title unclipped.
    int titleWidth(const QString& title) const;
    // The width a cell needs to show this text without cutting it.
    int cellWidth(const QString& text) const;
    int setRows(QSqlQuery&& query, const GridModel::DerivedFields& derived = {});
    void clearRows() { m_model->clear(); }
    GridModel* gridModel() const { return m_model; }

    int rowCount() const { return m_model->rowCount(); }
    bool isEmpty() const { return rowCount() == 0; }
    int currentRow() const;
    void setCurrentRow(int row);
    QVariant value(int row, const QString& field) const { return m_model->raw(row, field); }
    // Raw value of the current row; invalid on an empty grid.
    QVariant currentValue(const QString& field) const;
    // Moves to the first row whose field equals value; false (and no move) when none does.
    bool locate(const QString& field, const QString& value);
    void moveFirst() { setCurrentRow(0); }
    void moveLast() { setCurrentRow(rowCount() - 1); }
    void movePrior() { setCurrentRow(qMax(0, currentRow() - 1)); }

signals:
    void rowDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // A cut cell shows its whole text on hover.
    bool viewportEvent(QEvent* event) override;

private:
    // Widens amount and code columns to their widest value: a cut number cannot be read
    // anywhere else. Names may stay cut (their whole text is on hover).
    void fitColumns();

    GridModel* m_model;
};

// A grid's own rows, read through its model's source by the columns' field names (for the
// export and the printed list of what the screen shows).
class DataGridRows : public GridRows
{
public:
    explicit DataGridRows(const GridModel& model);
    int count() override;
    bool seek(int row) override;
    QVariant value(int column) const override;

private:
    const GridModel& m_model;
    QList<int> m_index;
    int m_row = -1;
};
