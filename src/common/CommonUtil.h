// Free helpers every screen uses: messages, number and date texts, code numbering,
// combo selection, settings and ini files, environment queries.
#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>

class QSettings;

// ---- messages (through the replaceable UI hooks of UiHooks.h) ----
void ShowInfo(const QString& text);
bool AskYesNo(const QString& text);
// For a step that cannot be taken back (closing a month): asked like a delete question.
bool AskYesNoIrreversible(const QString& text);
// A question that speaks of deleting gets the warning icon and No as its default button,
// so that a stray Enter deletes nothing.
bool IsDeleteQuestion(const QString& text);

// ---- numbers as text ----
QString CleanNumStr(const QString& text);
double NumStrToFloat(const QString& text);
qint64 NumStrToInt64(const QString& text);
QString NumStrIntPart(const QString& text);
QString FormatNumStr(const QString& text, int decimals);
QString FormatNumFloat(int decimals, double value);
// Thousands separators for whole won, exact for any 64-bit amount.
QString FormatAmount(qint64 value);
QString IncZeroPad(int width, qint64 increment, const QString& text);
// The text an amount box shows for a typed text (WidgetUtil's FormatAmountEdit).
QString FormatAmountText(const QString& typed);

// ---- texts ----
QString DigitsOnly(const QString& text);
QString GetToken(int n, QChar delimiter, const QString& text);
int CountChar(QChar c, const QString& text);
QString ReplaceTrim(const QString& oldText, const QString& newText, const QString& text);

// ---- dates ----
QString DigitsToDashedDate(const QString& text);
QDate DigitsToDate(const QString& text);

// ---- environment ----
QString ProgramDir();
QString AmountToKorean(qint64 value);

// ---- settings file and ini file ----
// Directory that holds "vellum.net" and the ini file: NURISEM_HOME when set, else the
// program's directory when it already holds them or is writable, else the user's config dir.
QString SettingsDir();
QString SettingsFilePath();
QString IniFilePath();
QString ReadSettingsFile(const QString& path);
// Why a settings file (vellum.net, zor.net, the ini file, the backup) may not be written at
// `path`: it is a symbolic link, or something other than a regular file. Empty when it may.
QString SettingsFileRefusal(const QString& path);
// Replaces the file whole, readable by its owner only; refuses what SettingsFileRefusal
// refuses. False with *error naming the file.
bool WriteSettingsFile(const QString& text, const QString& path, QString* error = nullptr);
// The file's bytes as they are into another settings file (the backup), written the same way.
bool CopySettingsFile(const QString& from, const QString& to, QString* error = nullptr);
QString EncodeSettings(const QString& text);
// Empty text and ok=false when the content is not a valid encoding.
QString DecodeSettings(const QString& text, bool* ok = nullptr);
QString IniRead(const QString& section, const QString& key);
// Writes are refused (false, *error naming the file) when the ini file is a symbolic link or
// not a regular file.
bool IniWrite(const QString& section, const QString& key, const QString& value,
              QString* error = nullptr);
// Any other change of the ini file, under the same refusal.
bool IniChange(const std::function<void(QSettings&)>& change, QString* error = nullptr);

// ---- progress window ----
void GaugeShow(int nPos, int nMax, const QString& sMsg);
