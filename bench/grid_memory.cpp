// The resident memory of a screen's grid holding a large result: the expense resolution
// list of the generated organisation's last two years (about 100,000 lines of a million)
// in a shown DataGrid, against the size of the raw values. Then a scroll to the end and
// back, as a user pages through it. Not a test.
//
//   grid_memory --sqlite FILE [--from yyyyMMdd --to yyyyMMdd]
#include "common/DataGrid.h"
#include "data/ConnectionText.h"
#include "data/LoginContext.h"
#include "data/TFDM.h"
#include "data/demo/LedgerGenerator.h"
#include "entry/sql/ListColumns.h"
#include "entry/sql/ResolutionSql.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QSqlRecord>
#include <cstdio>

namespace {

// VmRSS: resident now; VmHWM: the most that was resident.
double statusMb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray name(key);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

double residentMb()
{
    return statusMb("VmRSS:");
}

void say(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString file;
    demo::LedgerVolume volume;
    QString from = QString::number(volume.firstYear + volume.years - 2) + QStringLiteral("0101");
    QString to = volume.lastYear() + QStringLiteral("1231");
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--sqlite"))
            file = args[++i];
        else if (args[i] == QLatin1String("--from"))
            from = args[++i];
        else if (args[i] == QLatin1String("--to"))
            to = args[++i];
    }
    if (file.isEmpty()) {
        say(QStringLiteral("grid_memory --sqlite FILE"));
        return 2;
    }
    LoginContext login;
    login.gComp_no = volume.org;
    login.gBusi_cd = demo::LedgerVolume::business(0);
    login.gAcc_year = to.left(4);
    login.gAdmin_cd = QStringLiteral("10");
    TFDM dm(login);
    dm.setConnectionText(ConnectionText::sqlite(file));
    if (!dm.openMain()) {
        say(QStringLiteral("cannot open: ") + dm.lastError());
        return 1;
    }
    DataGrid grid;
    grid.resize(1100, 600);
    grid.setColumns(ListColumns::resolutionList(QStringLiteral("20")));
    grid.show();
    app.processEvents();
    const double before = residentMb();

    QElapsedTimer t;
    t.start();
    bool ok = false;
    QSqlQuery q = dm.streamQuery(ResolutionSql::list(LoginScope::of(login), dm.dialect(),
                                                     QStringLiteral("20"), from, to, QString()),
                                 &ok);
    if (!ok) {
        say(QStringLiteral("query failed: ") + dm.lastError());
        return 1;
    }
    const int rows = grid.setRows(std::move(q));
    app.processEvents();
    const double loadMs = t.nsecsElapsed() / 1e6;
    const double loaded = residentMb();

    // Paging through: to the end and back, painting on the way.
    t.restart();
    QScrollBar* bar = grid.verticalScrollBar();
    const int steps = 200;
    for (int i = 0; i <= steps; ++i) {
        bar->setValue(bar->maximum() * i / steps);
        grid.viewport()->repaint();
    }
    bar->setValue(0);
    grid.viewport()->repaint();
    const double scrollMs = t.nsecsElapsed() / 1e6;
    const double scrolled = residentMb();

    // The raw data: every value of every row as UTF-8 text, as a file of it would hold.
    qint64 raw = 0;
    QStringList fields;
    for (int c = 0; c < grid.columns().size(); ++c)
        fields << grid.columns().at(c).field;
    for (int r = 0; r < rows; ++r)
        for (const QString& f : std::as_const(fields))
            raw += grid.value(r, f).toString().toUtf8().size();
    const double rawMb = raw / 1048576.0;

    say(QStringLiteral("grid rows: %1 (%2 ~ %3)").arg(rows).arg(from, to));
    say(QStringLiteral("raw values of the grid's columns: %1 MB").arg(rawMb, 0, 'f', 1));
    say(QStringLiteral("resident before: %1 MB, after loading: %2 MB, after scrolling: %3 MB")
            .arg(before, 0, 'f', 1)
            .arg(loaded, 0, 'f', 1)
            .arg(scrolled, 0, 'f', 1));
    say(QStringLiteral("peak resident while loading: %1 MB").arg(statusMb("VmHWM:"), 0, 'f', 1));
    say(QStringLiteral("grid's share: %1 MB = %2 x the raw values")
            .arg(scrolled - before, 0, 'f', 1)
            .arg(rawMb > 0 ? (scrolled - before) / rawMb : 0, 0, 'f', 2));
    say(QStringLiteral("load %1 ms, scroll through %2 pages %3 ms (%4 ms a page)")
            .arg(loadMs, 0, 'f', 0)
            .arg(steps)
            .arg(scrollMs, 0, 'f', 0)
            .arg(scrollMs / (steps + 2), 0, 'f', 1));
    return 0;
}
