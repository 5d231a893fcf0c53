/*
 * Implements the admin generate command. It validates the text options into a demo::LedgerVolume,
 * opens the database under a uniquely named Qt connection, and refuses a database that has no
 * tables or an organisation that demo::generationRefusal rejects. It then fills the database
 * through demo::generateLedgerData and reports what it made. Every option is checked before any
 * connection is opened, and the connection is closed and removed on every path after it is opened.
 */
#include "GenerateCommand.h"
#include "AdminCommands.h"

#include "data/ConnectionText.h"
#include "data/Schema.h"
#include "data/demo/LedgerGenerator.h"

#include <QDate>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>
#include <QUuid>

namespace {

// A number option within [low, high]; false when the text is not one.
bool number(const QString& text, qint64 low, qint64 high, qint64* value)
{
    bool ok = false;
    // The value is trimmed and parsed as 64-bit. A non-number or an out-of-range value returns
    // false and leaves *value untouched. Example: "  12 " within [1, 30] gives 12, and "0" gives
    // false.
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok || v < low || v > high)
        return false;
    *value = v;
    return true;
}

} // namespace

int AdminCommands::generate(const QString& connection, const GenerateOptions& options)
{
    // Example: "A1" matches; "ABCDEFG" (seven characters) or any non-ASCII key fails.
    static const QRegularExpression orgKey(QStringLiteral("^[0-9A-Za-z]{1,6}$"));
    if (options.org.isEmpty())
        return badUsage(QStringLiteral("generate: --org 옵션이 필요합니다."));
    if (!orgKey.match(options.org).hasMatch())
        return badUsage(QStringLiteral("generate: 기관 키는 영문 또는 숫자 1~6자입니다: ") +
                        options.org);
    if (options.lines.isEmpty())
        return badUsage(QStringLiteral("generate: --lines 옵션이 필요합니다."));
    demo::LedgerVolume volume;
    qint64 v = 0;
    // The upper bound keeps the value within int range, so the cast below cannot overflow.
    if (!number(options.lines, 1, 20000000, &v))
        return badUsage(QStringLiteral("generate: --lines는 1에서 20000000 사이의 수입니다: ") +
                        options.lines);
    volume.lines = int(v);
    // An empty --years keeps the volume's default.
    if (!options.years.isEmpty()) {
        if (!number(options.years, 1, 30, &v))
            return badUsage(QStringLiteral("generate: --years는 1에서 30 사이의 수입니다: ") +
                            options.years);
        volume.years = int(v);
    }
    if (!options.seed.isEmpty()) {
        // The upper bound is the largest quint32, so the cast below keeps the value.
        if (!number(options.seed, 1, 4294967295LL, &v))
            return badUsage(
                QStringLiteral("generate: --seed는 1에서 4294967295 사이의 수입니다: ") +
                options.seed);
        volume.seed = quint32(v);
    }
    volume.org = options.org;
    // The years end with the current one, so that the program opens on a full year.
    volume.firstYear = QDate::currentDate().year() - volume.years + 1;
    // checkConnection reports its own error; only the exit code is returned here.
    if (!checkConnection(connection))
        return BadUsage;

    const ConnectionText ct = ConnectionText::parse(connection);
    // The UUID suffix keeps this connection name apart from any other, and the same name is needed
    // for removeDatabase below.
    const QString name =
        QStringLiteral("nurisem-generate-") + QUuid::createUuid().toString(QUuid::Id128);
    int code = Ok;
    {
        QSqlDatabase db;
        QString error;
        if (!Setup::open(connection, name, &db, &error)) {
            code = failed(QStringLiteral("데이터베이스에 연결하지 못했습니다: ") + error);
        } else if (QString unreadable; !Schema::exists(db, &unreadable)) {
            code = failed(unreadable.isEmpty()
                              ? QStringLiteral("테이블이 없는 데이터베이스입니다. 먼저 init-db로 "
                                               "만드십시오.")
                              : QStringLiteral("데이터베이스를 읽을 수 없습니다: ") + unreadable);
        } else if (const QString refusal = demo::generationRefusal(db, volume.org);
                   !refusal.isEmpty()) {
            code = failed(refusal + QStringLiteral(" 빈 기관이나 새 기관 키를 주십시오."));
        } else {
            QElapsedTimer timer;
            timer.start();
            if (!demo::generateLedgerData(db, volume, &error)) {
                code = failed(QStringLiteral("자료를 만들지 못했습니다: ") + error);
            } else {
                // Statistics for the planner, as a maintained database has them.
                QSqlQuery(db).exec(QStringLiteral("analyze"));
                m_out << QStringLiteral("자료를 만들었습니다: 기관 ") << volume.org << '\n'
                      << QStringLiteral("결의서 줄: ") << volume.lines << '\n'
                      << QStringLiteral("사업: ") << volume.businesses
                      << QStringLiteral("개 (10, 20, 30), 연도: ") << volume.firstYear << u'~'
                      << volume.lastYear() << '\n'
                      << QStringLiteral("씨앗값: ") << volume.seed << '\n'
                      << QStringLiteral("걸린 시간: ")
                      << QString::number(timer.elapsed() / 1000.0, 'f', 1)
                      << QStringLiteral(" 초\n");
                m_out.flush();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return code;
}
