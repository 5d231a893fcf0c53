// What the statement benchmarks share: a line printed at once, the median of runs, a
// statement read through the program's data module and the same SQL run by a database's
// own command-line client, each timed.
#pragma once

#include "data/SqlStatement.h"

#include <QList>
#include <QString>
#include <QStringList>

class TFDM;

namespace bench {

void say(const QString& text);
double median(QList<double> v);
// Reads every value of every row forward, as a screen's grid does; the rows in *rows.
double programMs(TFDM& dm, const SqlStatement& st, int* rows);
// The client started, `sql` written to its standard input, its output thrown away.
double clientMs(const QString& program, const QStringList& args, const QString& sql);

} // namespace bench
