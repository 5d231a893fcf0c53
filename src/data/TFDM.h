// The data module: the one way every screen reaches the accounting database and the
// payroll database. Statements come from the builders with "?" or ":name" placeholders;
// values are always bound, never spliced into the text. Several writes that belong
// together go through a UnitOfWork (data/UnitOfWork.h).
#pragma once

#include "data/ConnectionText.h"
#include "data/LoginContext.h"
#include "data/SqlDialect.h"
#include "data/SqlStatement.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

class UnitOfWork;

// Where the payroll database lives; kept in the ini file, section "ZOR_DB".
struct PayrollSettings
{
    QString host = QStringLiteral("localhost");
    int port = 3306;
    QString database = QStringLiteral("zorpay");
    QString user = QStringLiteral("zorpay");
    QString password;

    static PayrollSettings load();
    // Password stored encoded in zor.net, the rest in the ini file; false with *error when
    // either may not be written (a symbolic link, say).
    bool save(QString* error = nullptr) const;
};

class TFDM : public QObject
{
    Q_OBJECT
public:
    explicit TFDM(LoginContext& login = gLogin(), QObject* parent = nullptr);
    ~TFDM() override;

    // The process-wide module (the program's; tests may install their own).
    static TFDM* instance();
    static void setInstance(TFDM* dm);

    LoginContext& login() const { return m_login; }

    // ---- connections
    enum class Access
    {
        ReadWrite,
        ReadOnly // reports: a SQLite file opened read-only (no pragma), a read-only session
    };
    // Gives the connection text to both connections (closed); false for a text no
    // driver here can use.
    bool setConnectionText(const QString& text, Access access = Access::ReadWrite);
    // For reports: the check made before sign-in (a database of this program, readable),
    // then the connection opened read-only. False with lastError() when it cannot be used.
    bool openReadOnly(const QString& text);
    bool isReadOnly() const { return m_access == Access::ReadOnly; }
    QString connectionText() const { return m_connectionText; }
    Backend backend() const { return m_dialect.backend(); }
    const SqlDialect& dialect() const { return m_dialect; }
    bool isMainConnectionOpen() const;
    void closeConnections();
    // Opens the read connection if needed; false with lastError() when it cannot.
    bool openMain();
    QSqlDatabase readDatabase();
    // Brings a database made by an older version up to date (new tables, new columns with
    // defaults) in one transaction on the write connection. *changed says whether anything
    // was added. Refused on a read-only connection when there is something to add.
    bool upgradeSchema(bool* changed = nullptr);
    static QString outdatedMessage();
    QString lastError() const { return m_lastError; }

    // The dialect of the payroll connection (MariaDB), whatever the main database is.
    const SqlDialect& payrollDialect() const { return m_payDialect; }

    // ---- statements
    // One statement in a transaction of its own on the write connection; inside an open
    // unit of work it joins that one instead.
    bool ExecSQL_Query(const QString& sql, const QVariantList& binds = {});
    bool ExecSQL_Query(const SqlStatement& st, int* rowsAffected = nullptr);
    // The last failed write was refused by a unique key (another workstation took the number).
    bool lastErrorWasKeyClash() const { return m_lastKeyClash; }
    // Shared query objects: the rows stay valid until the next call on the same object; the
    // objects themselves live as long as the module. A failed query comes back inactive;
    // queryFailed() has been emitted. Inside a unit of work they read on its connection.
    QSqlQuery& Open_Query(const QString& sql, const QVariantList& binds = {});
    QSqlQuery& Open_Query(const SqlStatement& st);
    QSqlQuery& Open_QueryTmp(const QString& sql, const QVariantList& binds = {});
    QSqlQuery& Open_QueryTmp(const SqlStatement& st);
    QSqlQuery& Open_QueryExcel(const QString& sql, const QVariantList& binds = {});
    QSqlQuery& Open_QueryExcel(const SqlStatement& st);
    // A query of the caller's own (a screen's grid), executed on the read connection (on the
    // unit of work's inside one).
    QSqlQuery runQuery(const QString& sql, const QVariantList& binds = {}, bool* ok = nullptr);
    QSqlQuery runQuery(const SqlStatement& st, bool* ok = nullptr);
    // The same for a caller that reads every row once, in order, at once (a grid taking its
    // own copy): no scrollable copy of the rows is kept meanwhile.
    QSqlQuery streamQuery(const SqlStatement& st, bool* ok = nullptr);
    // First column of the first row through the tmp query, empty when there is none.
    QString lookup(const QString& sql, const QVariantList& binds = {});
    QString lookup(const SqlStatement& st, bool* ok = nullptr);

    // ---- who may write
    // Empty when the signed-in account may write; else the message that refuses it. Writes
    // of a view-only account are refused here whatever a screen does.
    QString writeRefusal() const;
    bool canWrite() const { return writeRefusal().isEmpty(); }
    static QString viewOnlyMessage();
    // While one lives, an account of any role may write its own sign-in history and password.
    class OwnAccountWrite
    {
    public:
        explicit OwnAccountWrite(TFDM& dm) : m_dm(dm), m_was(dm.m_ownAccount)
        {
            dm.m_ownAccount = true;
        }
        ~OwnAccountWrite() { m_dm.m_ownAccount = m_was; }

    private:
        TFDM& m_dm;
        bool m_was;
    };

    // ---- lookups, scoped by the login context
    QString get_year();
    QString getBusiName(const QString& sBusi_cd);
    // sField must be a column of t_my_office; any other name gives the empty text.
    QString get_my_office2(const QString& sField, const QString& sEmp_id);
    QString getMyOfficeField(const QString& sField);
    QString getSeqChldCd();
    SqlStatement getAccNoSQL(const QString& sClss_cd, const QString& sAcc_no) const;
    bool InsertIntoMstTable(const QString& sClss_cd, const QString& sChld_cd,
                            const QString& sAcc_cd, const QString& sAcc_no, const QString& sIn_date,
                            const QString& sEmp_no);

    // ---- business combos ("code) name"); ui/BusiCombo.h fills a combo box with them
    QStringList busiComboItems(bool byCode = false);
    QString BusiCodeToComboBox();

    // ---- payroll database
    void setPayrollSettings(const PayrollSettings& settings);
    PayrollSettings payrollSettings() const { return m_payroll; }
    bool ExecSQL_UniQuery(const QString& sql, const QVariantList& binds = {});
    bool ExecSQL_UniQuery(const SqlStatement& st, int* rowsAffected = nullptr);
    QSqlQuery& Open_UniQuery(const QString& sql, const QVariantList& binds = {});
    QSqlQuery& Open_UniQuery(const SqlStatement& st);
    QString getUniConnCompany(const QString& sCode);
    // Opens the payroll connection if needed; false with lastError() when it cannot.
    bool openPayrollConnection();

    static bool isOfficeColumn(const QString& field);

    // SQLite: empty while the file the connection holds is still the file at its path; else
    // the message that refuses a save (the file was deleted, renamed away or replaced from
    // outside, and whatever is written now would vanish with the connection).
    QString replacedFileRefusal(const QSqlDatabase& db) const;
    static bool isReplacedFileMessage(const QString& text);

signals:
    // A read failed: the program shows it in its error box.
    void queryFailed(const QString& message);

public:
    // Binds a statement's values to a prepared query ("?" in order, or ":name").
    static void bindValues(QSqlQuery& q, const SqlStatement& st);
    // The server's text of a failed statement, as screens show it.
    static QString errorText(const QSqlError& e);

private:
    friend class UnitOfWork;
    bool openDatabase(QSqlDatabase& db, const QString& name);
    bool openPayroll(QSqlDatabase& db, const QString& name);
    // Where reads go: the write connection while a unit of work is open on it.
    QString readConnectionName(bool payroll) const;
    bool openConnection(QSqlDatabase& db, const QString& name);
    // A shared query run again on the read connection (or the payroll read connection).
    QSqlQuery& openShared(QSqlQuery& query, bool payroll, const SqlStatement& st);
    bool execOn(QSqlDatabase db, const SqlDialect& dialect, const SqlStatement& st,
                int* rowsAffected);
    // The dialect's begin; a SQLite write lock that another workstation holds is waited
    // for with the wait shown (uiHooks().waiting), not in silence.
    bool beginWrite(QSqlDatabase& db, const SqlDialect& dialect, QSqlError* error);
    // Runs a read; a failure is reported (queryFailed) and a lost connection closed.
    QSqlQuery readQuery(const SqlStatement& st, bool forwardOnly, bool* ok);
    bool readOn(QSqlDatabase& db, const SqlDialect& dialect, QSqlQuery& q, const SqlStatement& st,
                bool forwardOnly = false);
    void fail(const QString& message);
    // Closes a connection whose session is gone so that the next statement reconnects.
    void dropIfLost(QSqlDatabase& db, const SqlDialect& dialect, const QSqlError& error);

    LoginContext& m_login;
    SqlDialect m_dialect;
    SqlDialect m_payDialect{Backend::MariaDB};
    UnitOfWork* m_work = nullptr;    // open on the main write connection
    UnitOfWork* m_payWork = nullptr; // open on the payroll write connection
    bool m_ownAccount = false;
    Access m_access = Access::ReadWrite;
    bool m_lastKeyClash = false;
    QString m_connectionText;
    QString m_readName;
    QString m_writeName;
    QString m_payReadName;
    QString m_payWriteName;
    QString m_lastError;
    PayrollSettings m_payroll;
    // Device and inode of the SQLite file as each connection opened it, by connection name.
    struct FileId
    {
        QString path;
        quint64 device = 0;
        quint64 inode = 0;
    };
    QHash<QString, FileId> m_fileIds;
    QSqlQuery m_mt;
    QSqlQuery m_tmp;
    QSqlQuery m_excel;
    QSqlQuery m_uni;
};

// The program's data module.
inline TFDM* FDM()
{
    return TFDM::instance();
}
