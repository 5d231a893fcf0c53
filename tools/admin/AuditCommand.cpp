/*
 * Implements the audit command: it checks the organisation key and the period, opens the database
 * read-only, confirms the organisation exists, then writes each audit row as a CSV line.
 * AuditCommand::run only puts "audit" in front of the arguments and passes them to
 * AdminCommands::run, so one parser and one set of exit codes serve every command. One line writer
 * feeds either standard output or a file that WriteFileWhole builds through a partial path it
 * supplies. The organisation name looked up first is reused in the closing summary on err.
 */
#include "AuditCommand.h"
#include "AdminCommands.h"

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

QString usage()
{
    return QStringLiteral("  audit CONNECTION --org KEY --from yyyy-MM-dd --to yyyy-MM-dd "
                          "[--out FILE]\n"
                          "      기간의 변경 이력을 CSV로 씁니다 (FILE이 없으면 표준 출력).\n");
}

int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    AdminCommands commands(out, err);
    return commands.run(QStringList{QStringLiteral("audit")} + args);
}

} // namespace AuditCommand

int AdminCommands::audit(const QString& connection, const AuditOptions& o)
{
    if (o.org.isEmpty())
        return badUsage(QStringLiteral("audit: --org 옵션이 필요합니다."));
    // period[0] is the start and period[1] the end; one loop checks both options so each message
    // names the option that was wrong.
    QDate period[2];
    for (int i = 0; i < 2; ++i) {
        const QString& text = i == 0 ? o.from : o.to;
        const QString option = i == 0 ? QStringLiteral("--from") : QStringLiteral("--to");
        if (text.isEmpty())
            return badUsage(QStringLiteral("audit: ") + option +
                            QStringLiteral(" 옵션이 필요합니다."));
        // A date that does not exist, such as 2023-02-29, gives an invalid QDate and so BadUsage.
        period[i] = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (!period[i].isValid())
            return badUsage(QStringLiteral("audit: ") + option +
                            QStringLiteral(" 날짜를 yyyy-MM-dd로 주십시오: ") + text);
    }
    // Equal dates pass; only a start later than the end is refused.
    if (period[0] > period[1])
        return badUsage(QStringLiteral("audit: 기간의 시작이 끝보다 늦습니다: ") + o.from + u'~' +
                        o.to);
    // Options are checked before the connection text, so usage mistakes are reported first.
    if (!checkConnection(connection))
        return BadUsage;

    LoginContext login;
    login.gComp_no = o.org;
    TFDM dm(login);
    if (!dm.openReadOnly(connection))
        return failed(QStringLiteral("데이터베이스에 연결하지 못했습니다: ") + dm.lastError());
    // ok separates a failed query, which exits Failed, from an empty name, which the code takes as
    // no such organisation and exits NotFound.
    bool ok = false;
    const QString name = dm.lookup(
        SqlStatement(QStringLiteral("select comp_nm from t_my_office where gb_comp_no = ?"),
                     {login.gComp_no}),
        &ok);
    if (!ok)
        return failed(dm.lastError());
    if (name.isEmpty())
        return notFound(QStringLiteral("그런 기관이 없습니다: ") + login.gComp_no);

    AuditQuery::Filter filter;
    // The filter gets the option texts as given, already known to parse as dates.
    filter.from = o.from;
    filter.to = o.to;
    QSqlQuery q = dm.runQuery(AuditQuery::list(LoginScope::of(login), filter), &ok);
    if (!ok)
        return failed(dm.lastError());

    const QString path = o.out;
    // Counts data lines only, not the header, for the summary on err.
    int rows = 0;
    // The CSV lines through `put`; false as soon as one cannot be written.
    const auto writeLines = [&](const std::function<bool(const QString&)>& put) {
        // The stored values as they are, then the same entry in words (as 8.7 shows it).
        if (!put(QStringLiteral("일시,사용자ID,성명,사업,테이블,행,구분,이전 값,이후 값,대상,"
                                "행 내용,변경 내용\n")))
            return false;
        // A header that cannot be written returns before any row is read.
        while (q.next()) {
            QStringList fields;
            for (const char* column : {"audit_time", "emp_id", "emp_nm", "busi_cd", "table_nm",
                                       "row_key", "action_nm", "old_values", "new_values"})
                fields << CsvTextField(q.value(QString::fromLatin1(column)).toString());
            const QString table = q.value(QStringLiteral("table_nm")).toString();
            fields << CsvTextField(AuditQuery::tableCaption(table))
                   << CsvTextField(
                          AuditQuery::rowText(table, q.value(QStringLiteral("row_key")).toString()))
                   << CsvTextField(AuditQuery::changeText(
                          table, q.value(QStringLiteral("old_values")).toString(),
                          q.value(QStringLiteral("new_values")).toString()));
            // Returning false stops the loop at once, so no further rows are read.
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
        const bool ok = writeLines([this](const QString& line) {
            // The stream status is checked after every line, so the first refused write ends the
            // output.
            m_out << line;
            return m_out.status() == QTextStream::Ok;
        });
        m_out.flush();
        // Both the QTextStream and C stdout are flushed so that errors held back by buffering
        // surface here; errno then supplies the reason text.
        if (!ok || m_out.status() != QTextStream::Ok || std::fflush(stdout) != 0 ||
            std::ferror(stdout))
            return failed(QStringLiteral("표준 출력에 쓰지 못했습니다: ") + FileErrorText(errno));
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
                // A short write counts as failure; the chunk is kept and why gets the file's
                // error.
                if (file.write(chunk) == chunk.size()) {
                    chunk.clear();
                    return true;
                }
                *why = file.errorString();
                return false;
            };
            return writeLines([&](const QString& line) {
                       chunk += line.toUtf8();
                       // flush runs only once the chunk reaches 65536 bytes; the flush after
                       // writeLines writes whatever remains, even a lone header.
                       return chunk.size() < (1 << 16) || flush();
                   }) &&
                   flush();
        },
        &error);
    if (!written)
        return failed(QStringLiteral("파일을 쓰지 못했습니다: ") + path + u'\n' + error);
    // Results went to the file, so the count and destination are reported on err.
    m_err << name << QStringLiteral(": 변경 이력 ") << rows << QStringLiteral("건을 ") << path
          << QStringLiteral("에 썼습니다.") << Qt::endl;
    return Ok;
}
