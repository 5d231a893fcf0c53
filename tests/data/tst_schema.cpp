// The tables a backend really holds against the one description they are written from:
// SQLite and PostgreSQL read from a created database, SQL Server from the generated text.
// Creation is all or nothing.
#include "TestDb.h"
#include "data/Schema.h"
#include "data/SchemaModel.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <functional>

using namespace Qt::StringLiterals;
using SchemaModel::Table;

namespace {

// One table as found, in the description's terms: types as "text(6)", "integer",
// "decimal(12,0)" or "identity" (a generated primary key), keys as "unique(a, b)".
struct Found
{
    // Column name to type in the description's text form, such as "text(6)".
    QMap<QString, QString> columns;
    // Names of the columns that refuse nulls.
    QSet<QString> notNull;
    // Constraint name to keyText(), for primary and unique keys.
    QMap<QString, QString> keys;
    // Index name to its columns in index order, joined by ", ".
    QMap<QString, QString> indexes;
};

// Writes a described column in the same text the readers produce, so the two compare as strings:
// width 12 and scale 2 give "decimal(12,2)".
QString describedType(const SchemaModel::Column& c)
{
    switch (c.type) {
    case SchemaModel::Type::Text:
        return u"text(%1)"_s.arg(c.width);
    case SchemaModel::Type::Integer:
        return u"integer"_s;
    case SchemaModel::Type::Decimal:
        return u"decimal(%1,%2)"_s.arg(c.width).arg(c.scale);
    case SchemaModel::Type::Identity:
        return u"identity"_s;
    }
    // Only a type outside the four cases reaches here; the empty text then differs from any found
    // type.
    return QString();
}

// Column order is kept, so a key over the same columns in another order compares unequal.
QString keyText(bool primary, const QStringList& columns)
{
    return (primary ? u"primary("_s : u"unique("_s) + columns.join(u", "_s) + u')';
}

// What the description has and the found table lacks or has otherwise; and columns the
// description does not know.
QStringList differences(const Table& table, const Found& found)
{
    // One line per difference, each prefixed with the table name, so many tables' problems can be
    // joined into a single failure message.
    QStringList result;
    const auto report = [&](const QString& text) { result << table.name + u": "_s + text; };
    for (const SchemaModel::Column& c : table.columns) {
        // A missing column is reported once, and its type and null checks are skipped.
        if (!found.columns.contains(c.name)) {
            report(u"column "_s + c.name + u" missing"_s);
            continue;
        }
        const QString type = found.columns.value(c.name);
        if (type != describedType(c))
            report(u"column "_s + c.name + u" is "_s + type + u", described "_s + describedType(c));
        // Identity columns are left out of the NOT NULL comparison.
        if (c.type != SchemaModel::Type::Identity && c.notNull != found.notNull.contains(c.name))
            report(u"column "_s + c.name + (c.notNull ? u" lacks NOT NULL"_s : u" is NOT NULL"_s));
    }
    // Found columns without a description are reported too. Found keys and indexes that are not
    // described are not.
    for (const QString& name : found.columns.keys())
        if (!table.column(name))
            report(u"column "_s + name + u" not described"_s);
    // Keys and indexes are matched by name and then compared as text, so a renamed one reads as
    // missing.
    for (const SchemaModel::Key& k : table.keys) {
        const QString want = keyText(k.primary, k.columns);
        if (!found.keys.contains(k.name))
            report(u"key "_s + k.name + u" missing"_s);
        else if (found.keys.value(k.name) != want)
            report(u"key "_s + k.name + u" is "_s + found.keys.value(k.name) + u", described "_s +
                   want);
    }
    for (const SchemaModel::Index& i : table.indexes) {
        const QString want = i.columns.join(u", "_s);
        if (!found.indexes.contains(i.name))
            report(u"index "_s + i.name + u" missing"_s);
        else if (found.indexes.value(i.name) != want)
            report(u"index "_s + i.name + u" is ("_s + found.indexes.value(i.name) +
                   u"), described ("_s + want + u')');
    }
    return result;
}

// Prepares and binds positionally. A failure only logs a warning: the caller gets the inactive
// query, whose next() yields no rows, so the reader sees nothing.
QSqlQuery run(const QSqlDatabase& db, const QString& sql, const QVariantList& binds = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    if (!q.exec())
        qWarning("%s\n  %s", qPrintable(q.lastError().text()), qPrintable(sql));
    return q;
}

// DDL is sent as it is: PostgreSQL's driver cannot prepare it.
bool ddl(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    // Runs the text directly, without prepare().
    if (q.exec(sql))
        return true;
    qWarning("%s\n  %s", qPrintable(q.lastError().text()), qPrintable(sql));
    return false;
}

// --- SQLite: pragmas, and the stored CREATE TABLE text for the constraint names ------------

QStringList sqliteIndexColumns(const QSqlDatabase& db, const QString& index)
{
    QStringList columns;
    // Ordered by seqno, so the columns come back in index order.
    QSqlQuery q = run(db, u"select name from pragma_index_info(?) order by seqno"_s, {index});
    while (q.next())
        columns << q.value(0).toString();
    return columns;
}

Found readSqlite(const QSqlDatabase& db, const QString& table)
{
    Found f;
    QSqlQuery sql =
        run(db, u"select sql from sqlite_master where type = 'table' and name = ?"_s, {table});
    // An unknown table gives empty text, so no key is found and no column is taken for identity.
    const QString createText = sql.next() ? sql.value(0).toString() : QString();
    // AUTOINCREMENT anywhere in the text marks the INTEGER primary-key column as identity.
    const bool autoIncrement = createText.contains(u"AUTOINCREMENT"_s, Qt::CaseInsensitive);

    QSqlQuery cols =
        run(db, u"select name, type, \"notnull\", pk from pragma_table_info(?)"_s, {table});
    static const QRegularExpression varchar(u"^VARCHAR\\((\\d+)\\)$"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression numeric(u"^NUMERIC\\((\\d+),\\s*(\\d+)\\)$"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    while (cols.next()) {
        const QString name = cols.value(0).toString();
        const QString type = cols.value(1).toString();
        QString found = type;
        // "VARCHAR(6)" gives text(6), and "NUMERIC(12, 2)", with or without the blank, gives
        // decimal(12,2). Other types are kept as declared and then differ from the description.
        if (const auto m = varchar.match(type); m.hasMatch())
            found = u"text(%1)"_s.arg(m.captured(1));
        else if (const auto d = numeric.match(type); d.hasMatch())
            found = u"decimal(%1,%2)"_s.arg(d.captured(1), d.captured(2));
        else if (type.compare(u"INTEGER"_s, Qt::CaseInsensitive) == 0)
            found = cols.value(3).toInt() == 1 && autoIncrement ? u"identity"_s : u"integer"_s;
        f.columns.insert(name, found);
        if (cols.value(2).toInt() != 0)
            f.notNull.insert(name);
    }

    // SQLite keeps a constraint's name only in the table's text; the key counts when a
    // unique index on the same columns enforces it.
    QSet<QString> enforced;
    // Origin "c" marks an index made by CREATE INDEX, which is reported as an index. Other unique
    // indexes come from key constraints, and their column lists mark which keys are really
    // enforced.
    QSqlQuery list =
        run(db, u"select name, \"unique\", origin from pragma_index_list(?)"_s, {table});
    while (list.next()) {
        const QString index = list.value(0).toString();
        const QString origin = list.value(2).toString();
        const QStringList columns = sqliteIndexColumns(db, index);
        if (origin == u"c")
            f.indexes.insert(index, columns.join(u", "_s));
        else if (list.value(1).toInt() == 1)
            enforced.insert(columns.join(u", "_s));
    }
    // Finds each "CONSTRAINT name UNIQUE|PRIMARY KEY (cols)" in the stored text.
    static const QRegularExpression constraint(
        u"CONSTRAINT\\s+(\\w+)\\s+(UNIQUE|PRIMARY KEY)\\s*\\(([^)]*)\\)"_s,
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = constraint.globalMatch(createText); it.hasNext();) {
        const auto m = it.next();
        QStringList columns = m.captured(3).split(u',');
        for (QString& c : columns)
            c = c.trimmed();
        // A named constraint counts only when some unique index covers the same columns in the
        // same order.
        if (enforced.contains(columns.join(u", "_s)))
            f.keys.insert(m.captured(1),
                          keyText(m.captured(2).startsWith(u'P', Qt::CaseInsensitive), columns));
    }
    return f;
}

// --- PostgreSQL: information_schema and the catalogue ----------------------------------------

Found readPostgres(const QSqlDatabase& db, const QString& table)
{
    Found f;
    QStringList primaryColumns;
    // unnest with ordinality keeps each key's columns in constraint order.
    QSqlQuery keys = run(db,
                         u"select c.conname, c.contype, a.attname "
                         "from pg_constraint c "
                         "join pg_class t on t.oid = c.conrelid "
                         "join pg_namespace n on n.oid = t.relnamespace "
                         "cross join lateral unnest(c.conkey) with ordinality as k(attnum, ord) "
                         "join pg_attribute a on a.attrelid = t.oid and a.attnum = k.attnum "
                         "where n.nspname = current_schema() and t.relname = ? "
                         "and c.contype in ('p', 'u') order by c.conname, k.ord"_s,
                         {table});
    // One entry per constraint name: whether it is primary, and its columns in order.
    QMap<QString, QPair<bool, QStringList>> byName;
    while (keys.next()) {
        auto& k = byName[keys.value(0).toString()];
        k.first = keys.value(1).toString() == u"p";
        k.second << keys.value(2).toString();
    }
    // The primary key's columns are kept for the identity test below.
    for (auto it = byName.cbegin(); it != byName.cend(); ++it) {
        f.keys.insert(it.key(), keyText(it->first, it->second));
        if (it->first)
            primaryColumns = it->second;
    }

    QSqlQuery cols = run(db,
                         u"select column_name, data_type, character_maximum_length, "
                         "numeric_precision, numeric_scale, is_nullable, is_identity "
                         "from information_schema.columns "
                         "where table_schema = current_schema() and table_name = ?"_s,
                         {table});
    while (cols.next()) {
        const QString name = cols.value(0).toString();
        const QString type = cols.value(1).toString();
        QString found = type;
        // A column is identity only when PostgreSQL reports it as one and it alone forms the
        // primary key. Other types, such as "integer", pass through as reported.
        if (cols.value(6).toString() == u"YES" && primaryColumns == QStringList{name})
            found = u"identity"_s;
        else if (type == u"character varying")
            found = u"text(%1)"_s.arg(cols.value(2).toInt());
        else if (type == u"numeric")
            found = u"decimal(%1,%2)"_s.arg(cols.value(3).toInt()).arg(cols.value(4).toInt());
        f.columns.insert(name, found);
        // is_nullable is the text YES or NO.
        if (cols.value(5).toString() == u"NO")
            f.notNull.insert(name);
    }

    // Indexes of their own, not the ones behind a key.
    QSqlQuery idx = run(db,
                        u"select i.relname, a.attname "
                        "from pg_index x "
                        "join pg_class t on t.oid = x.indrelid "
                        "join pg_class i on i.oid = x.indexrelid "
                        "join pg_namespace n on n.oid = t.relnamespace "
                        "cross join lateral unnest(x.indkey::int2[]) with ordinality as k(attnum, "
                        "ord) "
                        "join pg_attribute a on a.attrelid = t.oid and a.attnum = k.attnum "
                        "where n.nspname = current_schema() and t.relname = ? "
                        "and not exists (select 1 from pg_constraint c where c.conindid = "
                        "x.indexrelid) "
                        "order by i.relname, k.ord"_s,
                        {table});
    QMap<QString, QStringList> indexes;
    while (idx.next())
        indexes[idx.value(0).toString()] << idx.value(1).toString();
    for (auto it = indexes.cbegin(); it != indexes.cend(); ++it)
        f.indexes.insert(it.key(), it->join(u", "_s));
    return f;
}

// Any backend other than PostgreSQL is read as SQLite.
Found readLive(const TestDb& db, const QString& table)
{
    return db.backend() == Backend::PostgreSQL ? readPostgres(db.db(), table)
                                               : readSqlite(db.db(), table);
}

// --- SQL Server: no server here, so the generated T-SQL is read back -----------------------

// Tables by name, read from CREATE TABLE and CREATE INDEX statements as SQL Server's
// generator writes them. Only the forms SQL Server needs count: NVARCHAR for text (VARCHAR
// widths are bytes there), INT, NUMERIC, and NUMERIC(15,0) IDENTITY(1,1) PRIMARY KEY.
QMap<QString, Found> parseSqlServer(const QStringList& statements)
{
    // The expected layout is exact: "CREATE TABLE name (" on one line, one column or constraint
    // per line, and ")" alone on the last line.
    QMap<QString, Found> result;
    static const QRegularExpression createTable(u"^CREATE TABLE (\\w+) \\(\\n(.*)\\n\\)$"_s,
                                                QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression createIndex(u"^CREATE INDEX (\\w+) ON (\\w+) \\((.*)\\)$"_s);
    static const QRegularExpression constraint(
        u"^CONSTRAINT (\\w+) (UNIQUE|PRIMARY KEY) \\((.*)\\)$"_s);
    // Name, type, an optional DEFAULT token that is dropped, and an optional NOT NULL. For
    // "calc_text NVARCHAR(200) NOT NULL" this gives text(200) and not null.
    static const QRegularExpression column(u"^(\\w+) (.*?)(?: DEFAULT \\S+)?( NOT NULL)?$"_s);
    static const QRegularExpression nvarchar(u"^NVARCHAR\\((\\d+)\\)$"_s);
    static const QRegularExpression numeric(u"^NUMERIC\\((\\d+),(\\d+)\\)$"_s);
    for (const QString& sql : statements) {
        if (const auto t = createTable.match(sql); t.hasMatch()) {
            Found& f = result[t.captured(1)];
            for (QString line : t.captured(2).split(u'\n')) {
                // Trailing commas are removed, so the last line matches like the others.
                line = line.trimmed();
                if (line.endsWith(u','))
                    line.chop(1);
                if (const auto k = constraint.match(line); k.hasMatch()) {
                    f.keys.insert(k.captured(1), keyText(k.captured(2) == u"PRIMARY KEY",
                                                         k.captured(3).split(u", "_s)));
                    continue;
                }
                const auto c = column.match(line);
                const QString type = c.captured(2);
                QString found = type;
                // The NUMERIC pattern is anchored at both ends, so the longer identity form falls
                // through to its own case.
                if (const auto v = nvarchar.match(type); v.hasMatch())
                    found = u"text(%1)"_s.arg(v.captured(1));
                else if (const auto n = numeric.match(type); n.hasMatch())
                    found = u"decimal(%1,%2)"_s.arg(n.captured(1), n.captured(2));
                else if (type == u"INT")
                    found = u"integer"_s;
                else if (type == u"NUMERIC(15,0) IDENTITY(1,1) PRIMARY KEY")
                    found = u"identity"_s;
                f.columns.insert(c.captured(1), found);
                if (!c.captured(3).isEmpty())
                    f.notNull.insert(c.captured(1));
            }
        } else if (const auto i = createIndex.match(sql); i.hasMatch()) {
            // An index is filed under the table named after ON, with its column text as written.
            result[i.captured(2)].indexes.insert(i.captured(1), i.captured(3));
        } else {
            // Any other statement is only warned about, so it cannot count toward a table.
            qWarning("not read: %s", qPrintable(sql));
        }
    }
    return result;
}

// Tables and indexes in the test database, internal ones left out.
QStringList objects(const TestDb& db)
{
    // Tables and indexes together, so an index left behind also shows. SQLite's own objects, named
    // with the sqlite prefix, are left out.
    const QString sql =
        db.backend() == Backend::PostgreSQL
            ? u"select c.relname from pg_class c join pg_namespace n on n.oid = c.relnamespace "
              "where n.nspname = current_schema() and c.relkind in ('r', 'i') "
              "order by c.relname"_s
            : u"select name from sqlite_master where type in ('table', 'index') "
              "and name not like 'sqlite%' order by name"_s;
    QStringList names;
    QSqlQuery q = run(db.db(), sql);
    while (q.next())
        names << q.value(0).toString();
    return names;
}

QStringList describedTableNames()
{
    // In the description's order; callers sort before comparing.
    QStringList names;
    for (const Table& t : SchemaModel::tables())
        names << t.name;
    return names;
}

using Mutation = std::function<void(Table&)>;

// The described column of that name, to be changed in a copy of its table.
SchemaModel::Column& columnOf(Table& t, const QString& name)
{
    // A data row naming an unknown column stops the run with qFatal instead of testing nothing.
    for (SchemaModel::Column& c : t.columns)
        if (c.name == name)
            return c;
    qFatal("no column %s in %s", qPrintable(name), qPrintable(t.name));
}

template <typename List> void removeNamed(List& list, const QString& name)
{
    // Stops the run when nothing of that name was removed, for the same reason as columnOf.
    const auto before = list.size();
    list.removeIf([&](const auto& item) { return item.name == name; });
    if (list.size() == before)
        qFatal("nothing named %s", qPrintable(name));
}

} // namespace

// Lets Mutation be a column of QTest data.
Q_DECLARE_METATYPE(Mutation)

class TestSchema : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Checked per test, so every slot skips when no database is available.
        if (!TestDb::skipReason().isEmpty())
            QSKIP(qPrintable(TestDb::skipReason()));
    }

    void liveTablesMatchDescription()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QStringList live;
        // SQLite's own tables, such as sqlite_sequence, are left out before comparing.
        for (const QString& t : db.db().tables())
            if (!t.startsWith(u"sqlite_"_s))
                live << t;
        live.sort();
        QStringList described = describedTableNames();
        described.sort();
        QCOMPARE(live, described);

        // Problems from every table are gathered, so one failure lists all of them.
        QStringList problems;
        for (const Table& t : SchemaModel::tables())
            problems << differences(t, readLive(db, t.name));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    void sqlServerTextMatchesDescription()
    {
        const QMap<QString, Found> parsed = parseSqlServer(Schema::statements(Backend::SqlServer));
        QStringList described = describedTableNames();
        described.sort();
        // QMap keys are already sorted.
        QCOMPARE(parsed.keys(), described);
        QStringList problems;
        for (const Table& t : SchemaModel::tables())
            problems << differences(t, parsed.value(t.name));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // Each row builds one table otherwise than described; the check must name exactly that.
    void checkNamesWhatIsMissing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<Mutation>("mutate");
        QTest::addColumn<QString>("expected");
        QTest::newRow("column") << u"t_acc_dtl"_s
                                << Mutation([](Table& t) { removeNamed(t.columns, u"remarks"_s); })
                                << u"t_acc_dtl: column remarks missing"_s;
        // A width of 100 against the described 200.
        QTest::newRow("width") << u"t_budg_calc"_s << Mutation([](Table& t) {
            columnOf(t, u"calc_text"_s).width = 100;
        }) << u"t_budg_calc: column calc_text is text(100), described text(200)"_s;
        QTest::newRow("scale") << u"t_budg_calc"_s << Mutation([](Table& t) {
            columnOf(t, u"qty"_s).scale = 0;
        }) << u"t_budg_calc: column qty is decimal(12,0), described decimal(12,2)"_s;
        QTest::newRow("not null") << u"t_company"_s << Mutation([](Table& t) {
            columnOf(t, u"gb_comp_no"_s).notNull = false;
        }) << u"t_company: column gb_comp_no lacks NOT NULL"_s;
        QTest::newRow("identity") << u"t_budg_dtl"_s << Mutation([](Table& t) {
            columnOf(t, u"my_id"_s).type = SchemaModel::Type::Integer;
        }) << u"t_budg_dtl: column my_id is integer, described identity"_s;
        QTest::newRow("unique key") << u"t_employee"_s << Mutation([](Table& t) {
            removeNamed(t.keys, u"uq_employee_org_seq_no"_s);
        }) << u"t_employee: key uq_employee_org_seq_no missing"_s;
        // The same two columns, swapped.
        QTest::newRow("key columns") << u"t_busi_code"_s << Mutation([](Table& t) {
            t.keys = {{u"uq_busi_code_org_busi_cd"_s, false, {u"busi_cd"_s, u"gb_comp_no"_s}}};
        })
                                     << u"t_busi_code: key uq_busi_code_org_busi_cd is "
                                        u"unique(busi_cd, gb_comp_no), "
                                        "described unique(gb_comp_no, busi_cd)"_s;
        QTest::newRow("primary key")
            << u"t_my_office"_s << Mutation([](Table& t) { t.keys.clear(); })
            << u"t_my_office: key pk_my_office missing"_s;
        QTest::newRow("index") << u"t_acc_mst"_s << Mutation([](Table& t) {
            removeNamed(t.indexes, u"ix_acc_mst_2"_s);
        }) << u"t_acc_mst: index ix_acc_mst_2 missing"_s;
    }

    void checkNamesWhatIsMissing()
    {
        QFETCH(QString, table);
        QFETCH(Mutation, mutate);
        QFETCH(QString, expected);
        const Table* described = SchemaModel::table(table);
        QVERIFY(described);
        // A copy, so the shared description stays intact for later rows and tests.
        Table other = *described;
        mutate(other);

        // On the backend under test: the table rebuilt as mutated.
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        // The table is replaced on the live backend by the mutated build.
        QVERIFY(ddl(db.db(), u"DROP TABLE "_s + table));
        for (const QString& sql : Schema::tableStatements(other, db.backend()))
            QVERIFY(ddl(db.db(), sql));
        // Compared against the original description, not the mutated copy: the single line is what
        // the change must cause.
        QCOMPARE(differences(*described, readLive(db, table)), QStringList{expected});

        // And in SQL Server's text.
        const QMap<QString, Found> parsed =
            parseSqlServer(Schema::tableStatements(other, Backend::SqlServer));
        QCOMPARE(differences(*described, parsed.value(table)), QStringList{expected});
    }

    // A failure halfway leaves nothing behind, and the same database takes a second try.
    void createIsAllOrNothing_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::newRow("a described table already there") << u"t_acc_dtl"_s;
        QTest::newRow("the last index's name taken") << u"ix_company_1"_s;
    }

    void createIsAllOrNothing()
    {
        QFETCH(QString, obstacle);
        // An empty database, so the obstacle is its only object.
        TestDb db(TestDb::Contents::Empty);
        QVERIFY2(db.ok(), qPrintable(db.error()));
        QVERIFY(ddl(db.db(), u"CREATE TABLE "_s + obstacle + u" (x INTEGER)"_s));
        QSqlDatabase conn = db.db();

        QString error;
        QVERIFY(!Schema::create(conn, db.backend(), &error));
        QVERIFY2(error.contains(obstacle), qPrintable(error));
        // Only the obstacle is left: nothing created before the failure remains.
        QCOMPARE(objects(db), QStringList{obstacle});
        QVERIFY(!Schema::exists(conn));

        // After the obstacle is gone, the same connection must create everything and match the
        // description.
        QVERIFY(ddl(db.db(), u"DROP TABLE "_s + obstacle));
        error.clear();
        QVERIFY2(Schema::create(conn, db.backend(), &error), qPrintable(error));
        QVERIFY(Schema::exists(conn));
        QStringList problems;
        for (const Table& t : SchemaModel::tables())
            problems << differences(t, readLive(db, t.name));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        // Committed: another connection sees the tables.
        {
            // A second connection to the same database, under its own name.
            QSqlDatabase other = QSqlDatabase::cloneDatabase(conn, u"schema-other"_s);
            QVERIFY2(other.open(), qPrintable(other.lastError().text()));
            QVERIFY(Schema::exists(other));
            other.close();
        }
        // Removed after the block, once the clone's handle is destroyed.
        QSqlDatabase::removeDatabase(u"schema-other"_s);
        QVERIFY(
            db.exec(u"insert into t_busi_code (gb_comp_no, busi_cd) values ('000001', '10')"_s));
        QCOMPARE(db.count(u"t_busi_code"_s), 1);

        // A database that has the tables is refused, and keeps them.
        QVERIFY(!Schema::create(conn, db.backend(), &error));
        QVERIFY2(error.contains(u"이미 테이블이 있는"_s), qPrintable(error));
        QCOMPARE(db.count(u"t_busi_code"_s), 1);
    }

    // A file another program holds locked lists no tables: that is not an empty database,
    // and neither the check nor the creation take it for one.
    void lockedDatabaseIsNotEmpty()
    {
        TestDb db;
        QVERIFY2(db.ok(), qPrintable(db.error()));
        if (db.backend() != Backend::SQLite)
            QSKIP("a server answers the listing whatever another session holds");
        // The file of the test database, opened below by two separate connections.
        const QString file = ConnectionText::parse(db.connectionText()).sqliteFile();
        const QString holderName = u"schema-holder"_s, readerName = u"schema-reader"_s;
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(u"QSQLITE"_s, holderName);
            holder.setDatabaseName(file);
            QVERIFY(holder.open());
            QSqlQuery h(holder);
            // A rollback journal: an exclusive writer keeps every reader out.
            QVERIFY(h.exec(u"PRAGMA journal_mode=DELETE"_s) && h.next());
            QCOMPARE(h.value(0).toString(), u"delete"_s);
            h.finish();
            QVERIFY(h.exec(u"BEGIN EXCLUSIVE"_s));

            QSqlDatabase reader = QSqlDatabase::addDatabase(u"QSQLITE"_s, readerName);
            reader.setDatabaseName(file);
            // A 100 ms busy timeout makes the reader give up quickly instead of waiting for the
            // lock.
            reader.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=100"_s);
            QVERIFY(reader.open());
            QString error;
            QStringList tables;
            // The listing must fail with an error that holds both its own text and the driver's,
            // not return an empty list.
            QVERIFY(!Schema::listTables(reader, &tables, &error));
            QVERIFY2(error.contains(u"잠그고"_s) && error.contains(u"database is locked"_s),
                     qPrintable(error));
            error.clear();
            QVERIFY(!Schema::exists(reader, &error));
            QVERIFY(!error.isEmpty());
            // Creation refuses a database it cannot read, rather than treating it as empty.
            QVERIFY(!Schema::create(reader, Backend::SQLite, &error));
            QVERIFY2(error.contains(u"읽을 수 없습니다"_s), qPrintable(error));

            // Once the lock is released, the same reader sees the tables without error.
            QVERIFY(h.exec(u"ROLLBACK"_s));
            error.clear();
            QVERIFY(Schema::exists(reader, &error));
            QVERIFY(error.isEmpty());
            reader.close();
            holder.close();
        }
        // Removed only after the scope, when no QSqlDatabase handles to these connections remain.
        QSqlDatabase::removeDatabase(readerName);
        QSqlDatabase::removeDatabase(holderName);
    }
};

QTEST_MAIN(TestSchema)
#include "tst_schema.moc"
