/*
 * Runs the admin tool's backup, restore and migrate commands on top of the Backup library. run
 * first replaces each "-" positional after the first with a line read from standard input, then
 * checks every connection text with connectionProblem, and only then hands over to backupCommand,
 * restoreCommand or migrateCommand. Every error goes through fail, which prefixes the tool name
 * and returns an exit code from Code. On success each command prints its per-table rows and
 * digests with printTables. handles, valueOptions, flagOptions and positionalCount tell the shared
 * parser what to accept before run is called.
 */
#include "BackupCommand.h"
#include "SecretInput.h"

#include "backup/Backup.h"
#include "data/ConnectionText.h"

#include <QTextStream>

#include <cstdio>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace BackupCommand {

namespace {

// Exit codes: 0 on success, 1 when an operation fails, 2 when the command line is wrong.
enum Code
{
    Ok = 0,
    Failed = 1,
    BadUsage = 2
};

// Writes the prefixed message to err and adds a pointer to --help only for BadUsage. It flushes so
// the text is out before the process exits, and returns the code so callers can write `return
// fail(...)`.
int fail(QTextStream& err, const QString& message, int code = Failed)
{
    err << QStringLiteral("nurisem-admin: ") << message << '\n';
    if (code == BadUsage)
        err << QStringLiteral("사용법은 nurisem-admin --help 로 보십시오.\n");
    err.flush();
    return code;
}

// A connection text a backup or a move can use; empty when it can.
QString connectionProblem(const QString& connection)
{
    // Only SQLite with a file, or PostgreSQL with both Data Source and Initial Catalog, passes.
    // SQL Server is turned away with a pointer to its own tools. Any other provider falls out of
    // the switch to the unknown-provider message.
    const ConnectionText ct = ConnectionText::parse(connection);
    switch (ct.backend()) {
    case Backend::SQLite:
        return ct.sqliteFile().isEmpty() ? QStringLiteral("연결 문자열에 Data Source가 없습니다.")
                                         : QString();
    case Backend::PostgreSQL:
        if (ct.value(QStringLiteral("Data Source")).isEmpty())
            return QStringLiteral("연결 문자열에 Data Source가 없습니다.");
        if (ct.value(QStringLiteral("Initial Catalog")).isEmpty())
            return QStringLiteral("연결 문자열에 Initial Catalog가 없습니다.");
        return QString();
    case Backend::SqlServer:
        return QStringLiteral("백업, 복원, 이전은 SQLite와 PostgreSQL에서 합니다 (SQL Server는 "
                              "그 서버의 백업 도구를 쓰십시오).");
    default:
        break;
    }
    return QStringLiteral("연결 문자열의 Provider를 알 수 없습니다 (SQLite, PostgreSQL 중 하나).");
}

void printTables(QTextStream& out, const QList<Backup::TableCheck>& tables, bool compared)
{
    out << (compared ? QStringLiteral("테이블\t원본 행\t대상 행\t요약값\t결과\n")
                     : QStringLiteral("테이블\t행\t요약값\n"));
    // The total counts only the source rows, even in compared mode. Example: tables with 3 and 5
    // rows give "2 tables, 8 rows" whatever the target counts are.
    qint64 total = 0;
    for (const Backup::TableCheck& t : tables) {
        total += t.rows;
        out << t.table << '\t' << t.rows << '\t';
        if (compared)
            out << t.targetRows << '\t' << t.digest << '\t'
                << (t.equal() ? QStringLiteral("같음") : QStringLiteral("다름")) << '\n';
        else
            out << t.digest << '\n';
    }
    out << QStringLiteral("모두 %1개 테이블, %2행\n").arg(tables.size()).arg(total);
}

// The administrator's yes on a terminal; nothing else counts.
bool confirmReplace(const QString& connection, qint64 rows, QTextStream& err)
{
#ifndef Q_OS_WIN
    // Confirmation is refused unless both stdin and stderr are terminals, so a piped or scripted
    // restore can never pass. On Windows it is always refused, so --replace cannot be confirmed
    // there.
    if (!isatty(STDIN_FILENO) || !isatty(STDERR_FILENO))
        return false;
#else
    return false;
#endif
    err << QStringLiteral("대상 데이터베이스 (%1)에 행이 %2개 있습니다. 모두 지우고 백업의 "
                          "내용으로 바꿉니다.\n계속하려면 '바꿉니다'라고 입력하십시오: ")
               .arg(Backup::describeConnection(connection))
               .arg(rows);
    err.flush();
    QString line, error;
    // A failed read counts as no.
    if (!SecretInput::readLine(0, &line, &error))
        return false;
    // Only the exact word, after trimming surrounding whitespace, is taken as a yes.
    return line.trimmed() == QStringLiteral("바꿉니다");
}

int backupCommand(const QString& connection, const QString& file, QTextStream& out,
                  QTextStream& err)
{
    // A blank or whitespace-only --out, including a missing one that run passes as empty, is a
    // usage error raised before the database is touched.
    if (file.trimmed().isEmpty())
        return fail(err, QStringLiteral("backup: --out FILE 옵션이 필요합니다."), BadUsage);
    Backup::FileHeader header;
    QString error;
    // On success the header carries the source, time, program version and the table checks printed
    // below.
    if (!Backup::backup(connection, file, &header, &error))
        return fail(err, QStringLiteral("백업하지 못했습니다: ") + error);
    out << QStringLiteral("백업을 썼습니다: ") << file << '\n'
        << QStringLiteral("원본: ") << header.source << '\n'
        << QStringLiteral("시각(UTC): ") << header.madeAt << '\n'
        << QStringLiteral("프로그램 판: ") << header.program << '\n';
    printTables(out, header.tables, false);
    out.flush();
    return Ok;
}

int restoreCommand(const QString& file, const QString& connection, bool replace, QTextStream& out,
                   QTextStream& err)
{
    QString error;
    Backup::FileHeader header;
    // The backup file is checked before the target is inspected, so a bad file fails without the
    // target being looked at.
    if (!Backup::checkFile(file, &header, &error))
        return fail(err, QStringLiteral("복원하지 않았습니다: ") + error);
    Backup::TargetState state = Backup::TargetState::NoTables;
    qint64 rows = 0;
    if (!Backup::inspectTarget(connection, &state, &rows, &error))
        return fail(err, QStringLiteral("복원하지 않았습니다: ") + error);
    // Only a target with rows needs --replace and confirmation; any other state goes straight on
    // to the restore.
    if (state == Backup::TargetState::HasRows) {
        if (!replace)
            return fail(err, QStringLiteral("복원하지 않았습니다: 대상 데이터베이스가 비어 있지 "
                                            "않습니다 (%1, 행 %2개). 빈 데이터베이스에 복원하거나, "
                                            "내용을 바꾸려면 터미널에서 --replace를 주십시오.")
                                 .arg(Backup::describeConnection(connection))
                                 .arg(rows));
        // Even with --replace, the restore goes ahead only after the terminal confirmation.
        if (!confirmReplace(connection, rows, err))
            return fail(err, QStringLiteral("복원하지 않았습니다: --replace는 터미널에서 관리자가 "
                                            "확인해야 합니다 (확인하지 않았거나 터미널이 "
                                            "아닙니다)."));
    }
    // A version mismatch is only a notice on out; the restore still runs.
    if (header.program != QStringLiteral(NURISEM_VERSION))
        out << QStringLiteral("판 %1에서 만든 백업입니다. 이 판(%2)의 테이블로 복원합니다.\n")
                   .arg(header.program, QStringLiteral(NURISEM_VERSION));
    QList<Backup::TableCheck> tables;
    // replace is passed on so that the restore may clear the target. On failure the message states
    // that nothing was written to the target.
    if (!Backup::restore(file, connection, replace, &tables, &error))
        return fail(err,
                    QStringLiteral("복원하지 못했습니다. 대상에는 아무것도 쓰지 않았습니다: ") +
                        error);
    out << QStringLiteral("복원했습니다: ") << file << QStringLiteral(" → ")
        << Backup::describeConnection(connection) << '\n'
        << QStringLiteral("백업 시각(UTC): ") << header.madeAt << QStringLiteral(", 원본: ")
        << header.source << '\n';
    printTables(out, tables, true);
    out.flush();
    return Ok;
}

int migrateCommand(const QString& from, const QString& to, QTextStream& out, QTextStream& err)
{
    QString error;
    QList<Backup::TableCheck> tables;
    if (!Backup::migrate(from, to, &tables, &error))
        return fail(err, QStringLiteral("옮기지 못했습니다. 대상에는 아무것도 쓰지 않았습니다: ") +
                             error);
    out << QStringLiteral("옮겼습니다: ") << Backup::describeConnection(from)
        << QStringLiteral(" → ") << Backup::describeConnection(to) << '\n';
    printTables(out, tables, true);
    // Prints a reminder that each PC must be pointed at the new database with write-settings.
    out << QStringLiteral("각 PC를 새 데이터베이스로: nurisem-admin write-settings CONNECTION\n");
    out.flush();
    return Ok;
}

} // namespace

bool handles(const QString& command)
{
    return command == QLatin1String("backup") || command == QLatin1String("restore") ||
           command == QLatin1String("migrate");
}

QStringList valueOptions(const QString& command)
{
    return command == QLatin1String("backup") ? QStringList{QStringLiteral("out")} : QStringList{};
}

QStringList flagOptions(const QString& command)
{
    return command == QLatin1String("restore") ? QStringList{QStringLiteral("replace")}
                                               : QStringList{};
}

int positionalCount(const QString& command)
{
    // backup takes only its connection; restore takes FILE CONNECTION and migrate takes FROM TO.
    return command == QLatin1String("backup") ? 1 : 2;
}

int run(const QString& command, QStringList positional, const QHash<QString, QString>& values,
        const QSet<QString>& flags, QTextStream& out, QTextStream& err)
{
    // The first "-" was read by the shared parser; a second connection from the next line.
    for (qsizetype i = 1; i < positional.size(); ++i) {
        // The loop starts at index 1 because the shared parser already dealt with a "-" at index
        // 0. Each further "-" reads the next stdin line after a prompt, and a failed read is a
        // usage error.
        if (positional.at(i) != QLatin1String("-"))
            continue;
        QString text, error;
        if (!SecretInput::readStdinLine(QStringLiteral("연결 문자열: "), &text, &error))
            return fail(err, error, BadUsage);
        positional[i] = text;
    }
    const bool isRestore = command == QLatin1String("restore");
    // For restore the first positional is the backup file, so the check starts at index 1. Because
    // the check runs after the stdin replacement, connections read from stdin are checked too.
    for (qsizetype i = isRestore ? 1 : 0; i < positional.size(); ++i)
        if (const QString problem = connectionProblem(positional.at(i)); !problem.isEmpty())
            return fail(err, command + QStringLiteral(": ") + problem, BadUsage);
    if (command == QLatin1String("backup"))
        return backupCommand(positional.at(0), values.value(QStringLiteral("out")), out, err);
    if (isRestore)
        return restoreCommand(positional.at(0), positional.at(1),
                              flags.contains(QStringLiteral("replace")), out, err);
    // Only migrate is left here, because handles admits just the three commands.
    return migrateCommand(positional.at(0), positional.at(1), out, err);
}

QString usage()
{
    return QStringLiteral(
        "  backup CONNECTION --out FILE\n"
        "      데이터베이스 전체(모든 기관, 변경 이력, 월 마감)를 한 시점의 모습으로 FILE에\n"
        "      백업합니다. 백업 파일은 어느 데이터베이스에서나 같은 SQLite 파일이고, 만든\n"
        "      시각, 원본, 프로그램 판, 테이블마다 행 수와 요약값이 들어 있습니다.\n"
        "  restore FILE CONNECTION [--replace]\n"
        "      백업을 빈 데이터베이스에 한 트랜잭션으로 복원합니다. 행이 있는 데이터베이스는\n"
        "      거절하고, --replace는 터미널에서 확인을 받은 뒤 내용을 바꿉니다.\n"
        "  migrate FROM TO\n"
        "      데이터베이스 전체를 다른 연결(SQLite ↔ PostgreSQL)의 빈 데이터베이스로 옮기고\n"
        "      테이블마다 행 수와 요약값을 비교해 보여 줍니다.\n");
}

} // namespace BackupCommand
