// Typed text matched literally by LIKE: "!", "%", "_" and "[" (a wildcard on SQL Server) are
// escaped with "!", so statements say `like :pattern escape '!'`.
#pragma once

#include <QString>

QString LikeEscape(const QString& text);
// "%text%" with the text escaped.
QString LikeContains(const QString& text);
// "upper(column) like upper(:placeholder) escape '!'": a search box's match, blind to the case
// of Latin letters alike on every backend (PostgreSQL's like is not, SQLite's is), for a
// pattern made by LikeContains.
QString LikeMatch(const QString& column, const QString& placeholder);
