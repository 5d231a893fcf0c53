// Typed text matched literally by LIKE: "!", "%", "_" and "[" (a wildcard on SQL Server) are
// escaped with "!", so statements say `like :pattern escape '!'`.
#pragma once

#include <QString>

QString LikeEscape(const QString& text);
// "%text%" with the text escaped.
QString LikeContains(const QString& text);
