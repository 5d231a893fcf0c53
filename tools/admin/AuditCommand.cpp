#include "AuditCommand.h"

#include "common/CsvText.h"
#include "common/WholeFile.h"
#include "data/AuditQuery.h"
#include "data/TFDM.h"

#include <QDate>
#include <QFile>
#include <QSqlQuery>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <functional>

namespace AuditCommand {

namespace {

enum Code
{
    Ok = 0,
    Failed = 1,
    BadUsage = 2,
    NotFound = 3
};

QString csvField(const QString& text)
{
    return CsvTextField(text);
}

bool isDate(const QString& text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd")).isValid();
}

} // namespace

QString usage()
{
    return QStringLiteral("  audit CONNECTION --org KEY --from yyyy-MM-dd --to yyyy-MM-dd "
                          "[--out FILE]\n"
                          "      기간의 변경 이력을 CSV로 씁니다 (FILE이 없으면 표준 출력).\n");
}

int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    QString connection;
    QHash<QString, QString> values;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString a = args.at(i);
        if (a.startsWith(QStringLiteral("--"))) {
            const QString name = a.mid(2).section(u'=', 0, 0);
            if (!QStringList{QStringLiteral("org"), QStringLiteral("from"), QStringLiteral("to"),
                             QStringLiteral("out")}
                     .contains(name)) {
                err << QStringLiteral("audit: 알 수 없는 옵션입니다: ") << a << Qt::endl;
                return BadUsage;
            }
            if (a.contains(u'='))
                values.insert(name, a.section(u'=', 1));
            else if (i + 1 < args.size())
                values.insert(name, args.at(++i));
            else {
                err << QStringLiteral("audit: ") << a << QStringLiteral(" 옵션에 값이 없습니다.")
                    << Qt::endl;
                return BadUsage;
            }
        } else if (connection.isEmpty()) {
            connection = a;
        } else {
            err << QStringLiteral("audit: 인자가 너무 많습니다.") << Qt::endl;
            return BadUsage;
        }
    }
    if (connection.isEmpty() || !values.contains(QStringLiteral("org"))) {
        err << QStringLiteral("audit: 연결 문자열과 --org가 필요합니다.\n") << usage();
        return BadUsage;
    }
    for (const QString& d : {QStringLiteral("from"), QStringLiteral("to")})
        if (!isDate(values.value(d))) {
            err << QStringLiteral("audit: --") << d
                << QStringLiteral(" 날짜를 yyyy-MM-dd로 주세요.") << Qt::endl;
            return BadUsage;
        }

    LoginContext login;
    login.gComp_no = values.value(QStringLiteral("org"));
    TFDM dm(login);
    if (!dm.openReadOnly(connection)) {
        err << QStringLiteral("데이터베이스에 연결하지 못했습니다: ") << dm.lastError() << Qt::endl;
        return Failed;
    }
    bool ok = false;
    const QString name = dm.lookup(
        SqlStatement(QStringLiteral("select comp_nm from t_my_office where gb_comp_no = ?"),
                     {login.gComp_no}),
        &ok);
    if (!ok) {
        err << dm.lastError() << Qt::endl;
        return Failed;
    }
    if (name.isEmpty()) {
        err << QStringLiteral("그런 기관이 없습니다: ") << login.gComp_no << Qt::endl;
        return NotFound;
    }

    AuditQuery::Filter filter;
    filter.from = values.value(QStringLiteral("from"));
    filter.to = values.value(QStringLiteral("to"));
    QSqlQuery q = dm.runQuery(AuditQuery::list(LoginScope::of(login), filter), &ok);
    if (!ok) {
        err << dm.lastError() << Qt::endl;
        return Failed;
    }

    const QString path = values.value(QStringLiteral("out"));
    int rows = 0;
    // The CSV lines through `put`; false as soon as one cannot be written.
    const auto writeLines = [&](const std::function<bool(const QString&)>& put) {
        // The stored values as they are, then the same entry in words (as 8.7 shows it).
        if (!put(QStringLiteral("일시,사용자ID,성명,사업,테이블,행,구분,이전 값,이후 값,대상,"
                                "행 내용,변경 내용\n")))
            return false;
        while (q.next()) {
            QStringList fields;
            for (const char* column : {"audit_time", "emp_id", "emp_nm", "busi_cd", "table_nm",
                                       "row_key", "action_nm", "old_values", "new_values"})
                fields << csvField(q.value(QString::fromLatin1(column)).toString());
            const QString table = q.value(QStringLiteral("table_nm")).toString();
            fields << csvField(AuditQuery::tableCaption(table))
                   << csvField(AuditQuery::rowText(
                          table, q.value(QStringLiteral("row_key")).toString()))
                   << csvField(AuditQuery::changeText(
                          table, q.value(QStringLiteral("old_values")).toString(),
                          q.value(QStringLiteral("new_values")).toString()));
            if (!put(fields.join(u',') + u'\n'))
                return false;
            ++rows;
        }
        return true;
    };
    QString error;
    if (path.isEmpty()) {
        // A refused write (a full disk behind a redirection) is a failure, never a cut file
        // and exit 0.
        const bool ok = writeLines([&out](const QString& line) {
            out << line;
            return out.status() == QTextStream::Ok;
        });
        out.flush();
        if (!ok || out.status() != QTextStream::Ok || std::fflush(stdout) != 0 ||
            std::ferror(stdout)) {
            err << QStringLiteral("표준 출력에 쓰지 못했습니다: ") << FileErrorText(errno)
                << Qt::endl;
            return Failed;
        }
        return Ok;
    }
    const bool written = WriteFileWhole(
        path,
        [&](const QString& partial, QString* why) {
            QFile file(partial);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
                *why = file.errorString();
                return false;
            }
            // UTF-8 with a byte-order mark, as the report CSV, so that spreadsheets read
            // Korean right. Gathered in large pieces; every write checked.
            QByteArray chunk("\xEF\xBB\xBF");
            const auto flush = [&] {
                if (file.write(chunk) == chunk.size()) {
                    chunk.clear();
                    return true;
                }
                *why = file.errorString();
                return false;
            };
            return writeLines([&](const QString& line) {
                       chunk += line.toUtf8();
                       return chunk.size() < (1 << 16) || flush();
                   }) &&
                   flush();
        },
        &error);
    if (!written) {
        err << QStringLiteral("파일을 쓰지 못했습니다: ") << path << '\n' << error << Qt::endl;
        return Failed;
    }
    err << name << QStringLiteral(": 변경 이력 ") << rows << QStringLiteral("건을 ") << path
        << QStringLiteral("에 썼습니다.") << Qt::endl;
    return Ok;
}

} // namespace AuditCommand
