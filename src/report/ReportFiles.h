// Where report templates are found: the program's directory first, then the installed
// data directory.
#pragma once

#include <QString>
#include <QStringList>

QStringList ReportSearchDirs();
// Tests point the search elsewhere; an empty list puts back the default.
void SetReportSearchDirs(const QStringList& dirs);
// The first existing file of that name in the search directories; empty when none.
QString FindReportTemplate(const QString& fileName);
