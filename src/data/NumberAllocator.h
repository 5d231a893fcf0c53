// Every generated number (codes, partner and employee numbers, document and line numbers)
// comes from here: the greatest stored number under a key and a prefix, plus one; a write
// refused by a unique key reads again and moves past the clash, until the numbers of that
// width are used up.
//
//   NumberSpec numbering{"t_acc_dtl", "seq_no", {{"gb_comp_no", comp}, {"busi_cd", busi},
//                   {"acc_no", accNo}}, QString(), 2, 1, "줄번호"};
//   NumberAllocator::Result r = NumberAllocator(*dm).allocate(numbering, [&](const QString& no) {
//       return work.exec(insertLine(no));
//   });
#pragma once

#include "data/SqlDialect.h"
#include "data/SqlStatement.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>

class TFDM;
class UnitOfWork;

struct NumberSpec
{
    QString table;
    QString column;
    QList<std::pair<QString, QVariant>> scope; // column = value conditions
    QString prefix;       // fixed leading text ("20261212" of a document number)
    int width = 2;        // digits after the prefix
    qint64 first = 1;     // the first number when none is stored
    QString label;        // what the number is, for messages ("사업코드")
    bool padded = true;   // zero-padded to width; else plain digits of up to width ("10".."999")

    // The text of a number in this shape.
    QString format(qint64 n) const;
    // The greatest number of this width.
    qint64 last() const;
    // The number a stored text holds in this shape, or nothing when it is not one.
    std::optional<qint64> parse(const QString& text) const;
};

class NumberAllocator
{
public:
    // Reads through `work` when given (its own rows count), else through the data module.
    explicit NumberAllocator(TFDM& dm, UnitOfWork* work = nullptr);
    // On a plain connection inside a transaction the caller has begun: setting up a database
    // (its first organisation) before any data module can sign in to it. Writes go through
    // insert().
    NumberAllocator(QSqlDatabase db, const SqlDialect& dialect) : m_db(db), m_dialect(dialect) {}

    // The next number after the greatest stored one; nothing (and error()) when the read
    // fails or the numbers of that width are used up.
    std::optional<QString> propose(const NumberSpec& numbering);
    // Whether the number is stored already.
    std::optional<bool> taken(const NumberSpec& numbering, const QString& number);

    struct Result
    {
        bool ok = false;
        QString number;      // the number stored
        bool moved = false;  // another workstation had taken the first number tried
        QString error;       // why nothing was stored
    };
    // Writes with `first` (or a proposal when empty); when the write is refused because
    // the number is taken, tries the next free one. `write` returns whether it stored the
    // row; the data module's (or the unit of work's) last error tells a clash.
    Result allocate(const NumberSpec& numbering, const std::function<bool(const QString&)>& write,
                    const QString& first = QString());
    // allocate() on the plain connection: runs the statement `statementFor` gives for a
    // number, each try under a savepoint, so that a clash leaves the caller's transaction
    // usable on every backend.
    Result insert(const NumberSpec& numbering,
                  const std::function<SqlStatement(const QString&)>& statementFor,
                  const QString& first = QString());

    QString error() const { return m_error; }
    static QString exhaustedMessage(const NumberSpec& numbering);

private:
    std::optional<qint64> greatest(const NumberSpec& numbering);
    bool lastWriteClashed() const;
    QString lastWriteError() const;
    // A read through the unit of work, the data module or the plain connection.
    QSqlQuery read(const SqlStatement& st, bool* ok);
    QString readError() const;
    bool execPlain(const SqlStatement& st);

    TFDM* m_dm = nullptr;
    UnitOfWork* m_work = nullptr;
    QSqlDatabase m_db; // the plain connection, when there is no data module
    SqlDialect m_dialect;
    QSqlError m_plainError; // of the plain connection's last failed statement
    QString m_error;
};
