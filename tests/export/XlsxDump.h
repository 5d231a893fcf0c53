// Test helpers that look inside a written .xlsx with libzip and QXmlStreamReader alone,
// apart from the program's reader, so a fault in the reader cannot hide one in the writer.
#pragma once

#include <QByteArray>
#include <QString>

// One zip entry's bytes; empty when the archive or the entry cannot be read.
QByteArray zipEntry(const QString& path, const QString& name);

// Every cell of the first sheet with its value and the look its style gives it, plus the
// merges, column widths and row heights, one line each:
//   merge A1:G1
//   col A width 10.71
//   row 1 height 30
//   A1 s "title" font=b22 align=center
//   D4 n 1234567 border=LB fmt=#,##0
// Empty when the file cannot be read.
QString dumpXlsx(const QString& path);

// Writes a zip of the given entries (name → bytes); false when it cannot.
bool writeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries);
