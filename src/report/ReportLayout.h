// A template with its data (rows for the data band, texts set by name), laid out into
// pages: every band placed, every text expanded. No widgets; painting is ReportPainter's.
#pragma once

#include "report/ReportTemplate.h"

#include <QDate>
#include <QList>
#include <QVariantMap>

struct ReportDocument
{
    ReportTemplate tpl;
    QList<QVariantMap> rows; // the data band's rows, by field name
    QDate printDate = QDate::currentDate();

    // Sets the text of a named text object, printed as it is; false when the template has
    // no text object of that name.
    bool setText(const QString& name, const QString& text);
    // The object prints the field of the current row.
    bool bindField(const QString& name, const QString& field);
    // Names written in brackets that are neither fields of `fields` nor built in.
    QStringList unknownFields(const QStringList& fields) const;
    // A picture (a chart) printed once after the last row, across the page's width and
    // `heightMm` high, under whatever the summary already holds.
    void addSummaryPicture(const QImage& picture, double heightMm);
};

// [name] in a text: a field of the row, or Line# (row number from 1), Page#, TotalPages#,
// Date (yyyy-MM-dd). A value is inserted as it is, never expanded again. With an amount
// format, numeric values are shown with thousands separators.
QStringList ReportTextFields(const QString& text);
QString ReportFieldText(const QVariant& value, const QString& format);

struct LaidItem
{
    ReportObject::Kind kind = ReportObject::Kind::Text;
    BandKind band = BandKind::MasterData;
    QString name;
    QRectF rect; // mm on the sheet; a line runs from topLeft to bottomRight
    QString text;
    QString fontFamily; // after the font rule
    double fontSize = 10;
    bool bold = false;
    Qt::Alignment alignment;
    bool wordWrap = false;
    ReportFrame frame;
    double lineWidth = 0.2;
    QImage picture;
};

struct PlacedBand
{
    BandKind kind;
    double top;        // mm on the sheet
    int row;           // data row, -1 for the others
    int firstItem = 0; // its objects in LaidPage::items
    int itemCount = 0;
};

struct LaidPage
{
    QList<PlacedBand> bands;
    QList<LaidItem> items;
    QStringList texts() const; // the non-empty texts, in placing order
};

struct LaidReport
{
    ReportPageSetup page;
    QList<LaidPage> pages;

    int pageCount() const { return int(pages.size()); }
    // Page by page, each band with its position and its named or non-empty texts: the
    // golden text of the tests.
    QString dump() const;
};

LaidReport LayOutReport(const ReportDocument& doc);
