// nurisem-payroll-demo: fills a private MariaDB with the demo payroll company, points the
// demo's payroll settings at it and gives the demo organisation its payroll company code.
//
//   nurisem-payroll-demo --host H --port P --user U --password W --database D
//                        --accounting SQLITE_FILE
//
// The settings go to the ini file of NURISEM_HOME, as the program reads them.
#include "common/CommonUtil.h"
#include "data/TFDM.h"
#include "payroll/demo/PayrollDemo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace {

// Writes the message to standard error under the tool's name and gives 1, which main returns as
// the exit code.
int fail(const QString& text)
{
    QTextStream(stderr) << QStringLiteral("nurisem-payroll-demo: ") << text << '\n';
    return 1;
}

// The fiscal year of the demo organisation (its pay months are of that year).
int demoYear(QSqlDatabase& accounting)
{
    // Falls back to the current calendar year when the query fails, organisation '000001' has no
    // row, or its acc_year is not a positive number.
    QSqlQuery q(accounting);
    if (q.exec(QStringLiteral("select acc_year from t_my_office where gb_comp_no = '000001'")) &&
        q.next() && q.value(0).toInt() > 0)
        return q.value(0).toInt();
    return QDate::currentDate().year();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("server"),
                                  QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("port"),
                                  QStringLiteral("port"), QStringLiteral("3306"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("user"),
                                  QStringLiteral("user"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("password"),
                                      QStringLiteral("password"));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("database"),
                                      QStringLiteral("name"), QStringLiteral("zorpay"));
    const QCommandLineOption accounting(QStringLiteral("accounting"),
                                        QStringLiteral("the demo's SQLite database"),
                                        QStringLiteral("file"));
    parser.addOptions({host, port, user, password, database, accounting});
    parser.process(app);
    // --password may be left out, giving an empty password; --user and --accounting may not.
    if (!parser.isSet(user) || !parser.isSet(accounting))
        return fail(QStringLiteral("--user and --accounting are needed (see --help)"));

    PayrollSettings settings;
    settings.host = parser.value(host);
    // A port that is not a number becomes 0.
    settings.port = parser.value(port).toInt();
    settings.user = parser.value(user);
    settings.password = parser.value(password);
    settings.database = parser.value(database);
    const PayrollDemo::Company company;

    int year = 0;
    {
        // Each connection lives in its own block, so its QSqlDatabase handle is destroyed before
        // the next step begins.
        QSqlDatabase acc =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("accounting"));
        acc.setDatabaseName(parser.value(accounting));
        if (!acc.open())
            return fail(acc.lastError().text());
        // The year is read before the update. An office without a row leaves the update matching
        // nothing, which exec still reports as success.
        year = demoYear(acc);
        QSqlQuery q(acc);
        q.prepare(
            QStringLiteral("update t_my_office set zr_comp_cd = ? where gb_comp_no = '000001'"));
        q.addBindValue(company.compno);
        if (!q.exec())
            return fail(q.lastError().text());
    }
    {
        QSqlDatabase server =
            QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("payroll"));
        server.setHostName(settings.host);
        server.setPort(settings.port);
        server.setUserName(settings.user);
        server.setPassword(settings.password);
        if (!server.open())
            return fail(server.lastError().text());
        QSqlQuery q(server);
        // The database name comes from this tool's caller, never from a user of the program.
        const QString name = QStringLiteral("`") + settings.database + QStringLiteral("`");
        // The named database is dropped and created anew, so whatever it held is lost and a second
        // run gives the same data. "use" makes it this connection's default, where createTables
        // and addCompany then create and fill the tables.
        if (!q.exec(QStringLiteral("drop database if exists ") + name) ||
            !q.exec(QStringLiteral("create database ") + name +
                    QStringLiteral(" character set utf8mb4")) ||
            !q.exec(QStringLiteral("use ") + name))
            return fail(q.lastError().text());
        QString error;
        // addCompany takes its year from demoYear but its two months from today's date.
        if (!PayrollDemo::createTables(server, &error) ||
            !PayrollDemo::addCompany(server, company, year, QDate::currentDate(), &error))
            return fail(error);
    }
    QString refused;
    // refused receives the reason when the settings cannot be written.
    if (!settings.save(&refused))
        return fail(refused);
    // save() writes the ini file named after the running program, which is this tool; the
    // settings belong in the program's own.
    {
        const QString own = IniFilePath();
        const QString program = SettingsDir() + QStringLiteral("nurisem.ini");
        // When both paths are the same, save() has already written the right file and nothing is
        // moved.
        if (own != program) {
            QVariantMap values;
            {
                // The reader sits in its own block so it is destroyed before the file is removed.
                QSettings from(own, QSettings::IniFormat);
                from.beginGroup(QStringLiteral("ZOR_DB"));
                for (const QString& key : from.childKeys())
                    values.insert(key, from.value(key));
            }
            QFile::remove(own);
            // Checked before writing; a non-empty text is the reason the program's ini file cannot
            // be used, and it ends the tool.
            const QString refusal = SettingsFileRefusal(program);
            if (!refusal.isEmpty())
                return fail(refusal);
            QSettings to(program, QSettings::IniFormat);
            to.beginGroup(QStringLiteral("ZOR_DB"));
            for (auto it = values.cbegin(); it != values.cend(); ++it)
                to.setValue(it.key(), it.value());
            to.endGroup();
            // sync() writes the group to disk now, so status() reports the outcome of this write.
            to.sync();
            if (to.status() != QSettings::NoError)
                return fail(QStringLiteral("cannot write ") + program);
        }
    }
    // The first arg fills %1 and %2 with the name and code; each later arg fills the next lowest
    // placeholder, %3 through %7.
    QTextStream(stdout) << QStringLiteral("급여 데모: %1 (%2), 직원 %3명, %4년 %5:%6 %7\n")
                               .arg(company.compnm, company.compno)
                               .arg(company.employees)
                               .arg(year)
                               .arg(settings.host)
                               .arg(settings.port)
                               .arg(settings.database);
    return 0;
}
