// The data module: the one way every screen reaches the accounting database and the
// payroll database. Statements are built by the callers with "?" placeholders; values are
// always bound, never spliced into the text.
#pragma once

#include "common/GridColumn.h"
#include "data/ConnectionText.h"
#include "data/LoginContext.h"
#include "data/SqlDialect.h"

#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <memory>

class QComboBox;

struct SqlStatement
{
    QString sql;
    QVariantList binds;
};

// Where the payroll database lives; kept in the ini file, section "ZOR_DB".
struct PayrollSettings
{
    QString host = QStringLiteral("localhost");
    int port = 3306;
    QString database = QStringLiteral("zorpay");
    QString user = QStringLiteral("zorpay");
    QString password;

    static PayrollSettings load();
    void save() const; // password stored encoded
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
    // Gives the connection text to both connections (closed); false for a text no
    // driver here can use.
    bool setConnectionText(const QString& text);
    QString connectionText() const { return m_connectionText; }
    Backend backend() const { return m_dialect.backend(); }
    const SqlDialect& dialect() const { return m_dialect; }
    bool isMainConnectionOpen() const;
    void closeConnections();
    // Opens the read connection if needed; false with lastError() when it cannot.
    bool openMain();
    QSqlDatabase readDatabase();
    QString lastError() const { return m_lastError; }

    // ---- statements
    // One statement in a transaction of its own on the write connection.
    bool ExecSQL_Query(const QString& sql, const QVariantList& binds = {});
    bool ExecSQL_Query(const SqlStatement& st) { return ExecSQL_Query(st.sql, st.binds); }
    // Shared query objects: the rows stay valid until the next call on the same object.
    // A failed query comes back inactive; queryFailed() has been emitted.
    QSqlQuery& Open_Query(const QString& sql, const QVariantList& binds = {});
    QSqlQuery& Open_Query(const SqlStatement& st) { return Open_Query(st.sql, st.binds); }
    QSqlQuery& Open_QueryTmp(const QString& sql, const QVariantList& binds = {});
    QSqlQuery& Open_QueryExcel(const QString& sql, const QVariantList& binds = {});
    // A query of the caller's own (a screen's grid), executed on the read connection.
    QSqlQuery runQuery(const QString& sql, const QVariantList& binds = {}, bool* ok = nullptr);
    // First column of the first row through the tmp query, empty when there is none.
    QString lookup(const QString& sql, const QVariantList& binds = {});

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

    // ---- business combos ("code) name")
    QStringList busiComboItems(bool byCode = false);
    void SetBusiCdToComboBox(QComboBox* cbCombBox); // defined with the widgets
    QString BusiCodeToComboBox();

    // ---- exports of a grid's rows (built with the workbook export)
    // Tab-separated lines on the clipboard and in a workbook that is opened.
    void DBGridStrToExcel(const QString& name, const GridColumns& columns, QSqlQuery& rows);
    void GridToExcel(const QString& title, const QString& period, QSqlQuery& rows,
                     const GridColumns& columns);

    // ---- payroll database
    void setPayrollSettings(const PayrollSettings& settings);
    PayrollSettings payrollSettings() const { return m_payroll; }
    bool ExecSQL_UniQuery(const QString& sql, const QVariantList& binds = {});
    QSqlQuery& Open_UniQuery(const QString& sql, const QVariantList& binds = {});
    QString getUniConnCompany(const QString& sCode);

    static bool isOfficeColumn(const QString& field);

signals:
    // A read failed: the program shows it in its error box.
    void queryFailed(const QString& message);

private:
    bool openDatabase(QSqlDatabase& db, const QString& name);
    bool openPayroll(QSqlDatabase& db, const QString& name);
    // A shared query run again on the named connection (read or payroll read).
    QSqlQuery& openShared(std::unique_ptr<QSqlQuery>& query, const QString& connection,
                          const QString& sql, const QVariantList& binds);
    bool execOn(QSqlDatabase db, const QString& sql, const QVariantList& binds);
    // Runs a read; a failure is reported (queryFailed) and a lost connection closed.
    bool readOn(QSqlDatabase& db, QSqlQuery& q, const QString& sql, const QVariantList& binds);
    void fail(const QString& message);

    LoginContext& m_login;
    SqlDialect m_dialect;
    QString m_connectionText;
    QString m_readName;
    QString m_writeName;
    QString m_payReadName;
    QString m_payWriteName;
    QString m_lastError;
    PayrollSettings m_payroll;
    std::unique_ptr<QSqlQuery> m_mt;
    std::unique_ptr<QSqlQuery> m_tmp;
    std::unique_ptr<QSqlQuery> m_excel;
    std::unique_ptr<QSqlQuery> m_uni;
};

// The program's data module.
inline TFDM* FDM()
{
    return TFDM::instance();
}
