// Values a statement cannot carry. The PostgreSQL driver ends a text at a NUL character and
// then sends a broken statement (the server answers with a syntax error), so a value holding
// one is refused before anything is sent, whatever the backend, with a message of our own.
#pragma once

#include "data/SqlStatement.h"

#include <QString>
#include <QVariant>

namespace boundtext {

inline bool holdsNul(const QVariant& v)
{
    return v.typeId() == QMetaType::QString && v.toString().contains(QChar(0));
}

inline bool holdsNul(const SqlStatement& st)
{
    for (const QVariant& v : st.binds)
        if (holdsNul(v))
            return true;
    for (const QVariant& v : st.named)
        if (holdsNul(v))
            return true;
    return false;
}

inline QString nulMessage()
{
    return QStringLiteral("입력한 글에 NUL 문자가 들어 있어 보내지 않았습니다. 그 문자를 지우고 "
                          "다시 해 주세요.");
}

} // namespace boundtext
