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

QString LikeContains(const QString& text)
{
    return u'%' + LikeEscape(text) + u'%';
}
