/*
 * Builds LIKE pieces: LikeEscape puts "!" before each "!", "%", "_" and "[", so "5%_a" becomes
 * "5!%!_a", and LikeContains wraps that in "%" on both sides.
 */
#include "data/SqlLike.h"

QString LikeEscape(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (QChar c : text) {
        if (c == u'!' || c == u'%' || c == u'_' || c == u'[')
            escaped += u'!';
        escaped += c;
    }
    return escaped;
}

QString LikeMatch(const QString& column, const QString& placeholder)
{
    return QStringLiteral("upper(%1) like upper(%2) escape '!'").arg(column, placeholder);
}

QString LikeContains(const QString& text)
{
    return u'%' + LikeEscape(text) + u'%';
}
