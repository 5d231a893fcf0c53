// Small golden texts kept beside the tests. NURISEM_UPDATE_GOLDEN=1 writes the actual text
// instead of comparing, to renew a file after a deliberate layout change (then read the diff).
#pragma once

#include <QFile>
#include <QString>

namespace Golden {

inline QString read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The golden text to compare with; with NURISEM_UPDATE_GOLDEN set, actual is stored first.
inline QString expect(const QString& path, const QString& actual)
{
    if (qEnvironmentVariableIsSet("NURISEM_UPDATE_GOLDEN")) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(actual.toUtf8());
    }
    return read(path);
}

} // namespace Golden
