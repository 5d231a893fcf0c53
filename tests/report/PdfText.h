// What poppler reads out of a PDF: its text laid out (pdftotext -layout) and its page count
// and size (pdfinfo).
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>

namespace PdfText {

inline QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of one page (from 1), or of every page when page is 0.
inline QString text(const QString& pdf, int page = 0)
{
    QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    args << pdf << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args);
}

inline QString info(const QString& pdf, const char* key)
{
    const QString out = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(QLatin1String(key)),
                                QRegularExpression::MultilineOption);
    return re.match(out).captured(1).trimmed();
}

// "595x842" for A4 portrait: the page size in whole points.
inline QString pageSize(const QString& pdf)
{
    const QRegularExpression re(QStringLiteral("^([\\d.]+) x ([\\d.]+)"));
    const auto m = re.match(info(pdf, "Page size"));
    if (!m.hasMatch())
        return QString();
    return QStringLiteral("%1x%2")
        .arg(qRound(m.captured(1).toDouble()))
        .arg(qRound(m.captured(2).toDouble()));
}

inline int pages(const QString& pdf)
{
    return info(pdf, "Pages").toInt();
}

// Runs of blanks folded to one, so that texts spread out by -layout compare simply.
// NanumGothic gives the control characters the space's glyph and Qt's PDF writer maps that
// glyph back to U+0001, so a space inside a printed text reads back as U+0001.
inline QString folded(const QString& text)
{
    return QString(text).replace(QRegularExpression(QStringLiteral("[ \\t\\x{0001}]+")),
                                 QStringLiteral(" "));
}

} // namespace PdfText
