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

// The same field from bytes that are already UTF-8 (a database's own text).
void AppendCsvUtf8Field(QByteArray& out, const char* text, qsizetype size);
// The same written at `out`, which has room for 2 * size + 3 bytes; returns its end.
char* WriteCsvUtf8Field(char* out, const char* text, qsizetype size);

// UTF-8 bytes as ExportCellText gives their text back: blanks (QChar::isSpace) trimmed at
// both ends, the rest in [*start, *start + *length). False for bytes that are not valid
// UTF-8 or that hold a line break: those go through a QString.
bool TrimmedUtf8(const char* text, qsizetype size, const char** start, qsizetype* length);

// A text that is plainly a whole number: an optional minus and 1 to 15 digits, no leading
// zero, not "-0"; so QString::toDouble and the amount parser read exactly this value.
bool PlainInteger(const char* text, qsizetype size, qint64* value);
