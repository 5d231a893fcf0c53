// One field of the CSV files the program writes (report, audit trail).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// A text cell: quoted when it holds a comma, a quote or a line break (\r too), and kept a
// text when a spreadsheet would run it as a formula: one that begins with =, +, -, @, a tab
// or a carriage return gets a leading apostrophe. Numbers are not written through here.
QString CsvTextField(const QString& text);

// `text` appended to `out` as UTF-8: the bytes toUtf8() gives, without a QByteArray of its own.
void AppendUtf8(QByteArray& out, QStringView text);

// The same field appended to `out` as UTF-8, for writers that build their lines as bytes:
// no QString is made for it.
void AppendCsvTextField(QByteArray& out, QStringView text);
