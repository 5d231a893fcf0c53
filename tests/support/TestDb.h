// A fresh database with the schema, on the backend the test run names
// (NURISEM_TEST_BACKEND: sqlite, postgresql; SQLite when unset). Dropped at the end.
#pragma once

#include "data/ConnectionText.h"
#include "data/TFDM.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QVariantList>

class TestDb
{
public:
    // Empty: the database exists but has no tables yet, as nurisem-admin init-db wants it.
    enum class Contents
    {
        Tables,
        Empty
    };
    explicit TestDb(Contents contents = Contents::Tables);
    ~TestDb();
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    // Why the backend cannot be tested here (no server configured); empty when it can.
    static QString skipReason();
    static Backend testBackend();

    QString connectionText() const { return m_connectionText; }
    Backend backend() const { return m_backend; }
    // A connection of the test's own, for fixtures and assertions.
    QSqlDatabase db() const;
    bool exec(const QString& sql, const QVariantList& binds = {}) const;
    QString scalar(const QString& sql, const QVariantList& binds = {}) const;
    int count(const QString& table, const QString& where = QString(),
              const QVariantList& binds = {}) const;

    // An organisation with one business, as nurisem-admin add-org makes it.
    bool addOrganisation(const QString& compNo, const QString& name, const QString& adminId,
                         const QString& adminPw, const QString& busiCd = QStringLiteral("10"));

private:
    bool m_ok = false;
    QString m_error;
    Backend m_backend = Backend::SQLite;
    QString m_connectionText;
    QString m_connName;
    QString m_pgDatabase;
    QTemporaryDir m_dir;
};

// A data module on the test database, signed in to an organisation and business.
struct TestModule
{
    LoginContext login;
    TFDM dm;
    explicit TestModule(const TestDb& db, const QString& compNo = QStringLiteral("000001"),
                        const QString& busiCd = QStringLiteral("10"));
};
