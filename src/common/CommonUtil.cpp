/*
 * Forwards message boxes and the progress gauge to the replaceable UI hooks. Cleans, parses and
 * formats number texts, using thousands separators or Korean numeral words, and reads dates from
 * digit strings. Locates the settings and ini files, refuses to write them when they are links or
 * not regular files, and writes them whole through a renamed temporary file. Encodes settings text
 * with a character-shifting table. Every settings path comes from SettingsDir, and
 * SettingsFileRefusal is asked before every write.
 */
#include "common/CommonUtil.h"

#include "common/UiHooks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QTextStream>
#include <cmath>
#include <filesystem>
#include <system_error>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// ---------------------------------------------------------------- messages

bool IsDeleteQuestion(const QString& text)
{
    // Matches either word anywhere in the text, the English one in any case; AskYesNo passes the
    // result on to pick the warning form of the question.
    return text.contains(QStringLiteral("삭제")) ||
           text.contains(QStringLiteral("DELETE"), Qt::CaseInsensitive);
}

void ShowInfo(const QString& text)
{
    uiHooks().info(text);
}

bool AskYesNo(const QString& text)
{
    return uiHooks().askYesNo(text, IsDeleteQuestion(text));
}

bool AskYesNoIrreversible(const QString& text)
{
    // Passes true whatever the wording is, so this question always takes the delete-question form.
    return uiHooks().askYesNo(text, true);
}

void GaugeShow(int nPos, int nMax, const QString& sMsg)
{
    uiHooks().gauge(nPos, nMax, sMsg);
}

// ---------------------------------------------------------------- numbers

QString CleanNumStr(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (c.isDigit() && c.unicode() < 128)
            out += c;
        else if (c == u'.')
            out += c;
    if (out.isEmpty())
        return QStringLiteral("0");
    // A minus anywhere in the text makes the result negative, so '1,234-' gives '-1234'. A text
    // with no digit returns '0' before the sign is looked at, so '-' alone gives '0'.
    if (text.contains(u'-'))
        out.prepend(u'-');
    return out;
}

double NumStrToFloat(const QString& text)
{
    bool ok = false;
    const double v = CleanNumStr(text).toDouble(&ok);
    // A text that does not parse, such as one with two dots, gives 0.0.
    return ok ? v : 0.0;
}

QString NumStrIntPart(const QString& text)
{
    QString s = CleanNumStr(text);
    const qsizetype dot = s.indexOf(u'.');
    // Everything from the first dot on is dropped without rounding. '-12.9' gives '-12', and '-.5'
    // leaves '-', which becomes '0'.
    if (dot >= 0)
        s.truncate(dot);
    if (s.isEmpty() || s == QStringLiteral("-"))
        return QStringLiteral("0");
    return s;
}

qint64 NumStrToInt64(const QString& text)
{
    bool ok = false;
    const qint64 v = NumStrIntPart(text).toLongLong(&ok);
    // A whole part beyond the qint64 range fails to parse and gives 0.
    return ok ? v : 0;
}

namespace {

QString groupDigits(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes before each digit that has a multiple of three digits left from it to the
        // end. For '1234567' (n = 7) that is before i = 1 and i = 4, giving '1,234,567'.
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digits.at(i);
    }
    return out;
}

} // namespace

QString FormatAmount(qint64 value)
{
    const bool negative = value < 0;
    // The magnitude is taken in unsigned arithmetic, so even the most negative qint64 has one:
    // -9223372036854775808 becomes 9223372036854775808 without overflow.
    const quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    QString s = groupDigits(QString::number(magnitude));
    return negative ? QLatin1Char('-') + s : s;
}

QString FormatNumFloat(int decimals, double value)
{
    // At most five decimals are used. The number is formatted without its sign, and the sign is
    // added at the end.
    decimals = qBound(0, decimals, 5);
    const QString fixed = QString::number(std::fabs(value), 'f', decimals);
    const qsizetype dot = fixed.indexOf(u'.');
    QString out = groupDigits(dot < 0 ? fixed : fixed.left(dot));
    if (dot >= 0)
        out += fixed.mid(dot);
    // The result counts as zero when every character is a 0 or the dot. So -0.001 with two
    // decimals rounds to '0.00' and is shown without a minus.
    const bool isZero = fixed.count(u'0') + (dot >= 0 ? 1 : 0) == fixed.size();
    if (value < 0 && !isZero)
        out.prepend(u'-');
    return out;
}

QString FormatNumStr(const QString& text, int decimals)
{
    const QString clean = CleanNumStr(text);
    // Whole numbers stay exact past the 53 bits of a double.
    if (decimals <= 0 && !clean.contains(u'.')) {
        bool ok = false;
        const qint64 v = clean.toLongLong(&ok);
        if (ok)
            return FormatAmount(v);
    }
    // Texts with a dot, and calls that ask for decimals, go through a double. With decimals 0, a
    // dotted text is rounded, so '12.6' gives '13'.
    return FormatNumFloat(decimals, NumStrToFloat(text));
}

QString IncZeroPad(int width, qint64 increment, const QString& text)
{
    // The sign and any letters are dropped. 'A0012' with increment 1 and width 4 gives '0013'; a
    // result longer than width is not cut.
    QString digits = DigitsOnly(text);
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    const qint64 sum = digits.toLongLong() + increment;
    return QString::number(sum).rightJustified(width, u'0');
}

QString FormatAmountText(const QString& typed)
{
    QString s;
    // Keeps ASCII digits, only the first dot, and a minus only as the first kept character. So
    // '1,234' becomes '1234' and '12-3' becomes '123'.
    for (QChar c : typed) {
        if (c.isDigit() && c.unicode() < 128)
            s += c;
        else if (c == u'.' && !s.contains(u'.'))
            s += c;
        else if (c == u'-' && s.isEmpty())
            s += c;
    }
    // Leading zeros go, but a typed 0 stays on screen: a box that swallows it looks broken.
    const qsizetype first = s.startsWith(u'-') ? 1 : 0;
    // A zero is removed only when another digit follows it. So '007' becomes '7', '0.5' keeps its
    // zero, and '0' alone stays.
    while (s.size() > first + 1 && s.at(first) == u'0' && s.at(first + 1).isDigit())
        s.remove(first, 1);
    if (s == QStringLiteral("."))
        s = QStringLiteral("0.");
    else if (s == QStringLiteral("-."))
        s = QStringLiteral("-0.");

    QString result = s;
    // A text with a dot is only cleaned and gets no separators. A whole number of four or more
    // characters gets separators, so '12345' shows as '12,345'; shorter texts are returned as they
    // are.
    if (s.contains(u'.')) {
        result = CleanNumStr(s);
    } else if (s.size() >= 4) {
        bool ok = false;
        const qint64 v = s.toLongLong(&ok);
        // A whole number outside the qint64 range falls back to the double formatting.
        result = ok ? FormatAmount(v) : FormatNumFloat(0, NumStrToFloat(s));
    }
    return result;
}

// ---------------------------------------------------------------- texts

QString DigitsOnly(const QString& text)
{
    QString out;
    // Accepts only ASCII 0 to 9, by comparing ranges, where the other digit tests pair isDigit
    // with a < 128 check.
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            out += c;
    return out;
}

QString GetToken(int n, QChar delimiter, const QString& text)
{
    // Without the delimiter the whole text is one field: n = 1 returns it untrimmed, and any other
    // n returns an empty string.
    if (!text.contains(delimiter))
        return n == 1 ? text : QString();
    const QStringList fields = text.split(delimiter);
    if (n < 1 || n > fields.size())
        return QString();
    // Fields are counted from 1 and trimmed, so GetToken(2, '|', 'a | b') gives 'b'.
    return fields.at(n - 1).trimmed();
}

int CountChar(QChar c, const QString& text)
{
    return int(text.count(c));
}

QString ReplaceTrim(const QString& oldText, const QString& newText, const QString& text)
{
    QString s = text;
    // An empty oldText skips the replace, so the text is only trimmed.
    if (!oldText.isEmpty())
        s.replace(oldText, newText);
    return s.trimmed();
}

// ---------------------------------------------------------------- dates

QString DigitsToDashedDate(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QString();
    const QString d = DigitsOnly(text);
    // Six digits give year and month only. Any other count is cut as yyyy-MM-dd, so eight digits
    // give a full date and fewer give a text such as '123--'.
    if (d.size() == 6)
        return d.left(4) + u'-' + d.mid(4, 2);
    return d.left(4) + u'-' + d.mid(4, 2) + u'-' + d.mid(6, 2);
}

QDate DigitsToDate(const QString& text)
{
    // Six-digit or malformed input yields an invalid QDate, because the format requires a day.
    return QDate::fromString(DigitsToDashedDate(text), QStringLiteral("yyyy-MM-dd"));
}

// ---------------------------------------------------------------- Korean amounts

namespace {

QString koreanWords(quint64 value)
{
    static const QString names[] = {QString(),
                                    QStringLiteral("일"),
                                    QStringLiteral("이"),
                                    QStringLiteral("삼"),
                                    QStringLiteral("사"),
                                    QStringLiteral("오"),
                                    QStringLiteral("육"),
                                    QStringLiteral("칠"),
                                    QStringLiteral("팔"),
                                    QStringLiteral("구")};
    static const QString places[] = {QString(), QStringLiteral("십"), QStringLiteral("백"),
                                     QStringLiteral("천")};
    static const QString groups[] = {QString(), QStringLiteral("만"), QStringLiteral("억"),
                                     QStringLiteral("조"), QStringLiteral("경")};
    // Zero gives an empty text, which AmountToKorean returns unchanged.
    if (value == 0)
        return QString();
    const QString digits = QString::number(value);
    const int len = int(digits.size());
    QString out;
    bool groupPending = false;
    // A digit's distance r from the end gives its place within a group of four (r % 4) and its
    // group (r / 4). A nonzero digit writes its word, then its place word, or at place 0 the group
    // word. A group whose ones digit is zero gets its group word at that zero if any digit in the
    // group was written. 100000 gives 일십만: the 1 at r = 5 writes 일십, and the 0 at r = 4 closes
    // group 1 with 만.
    for (int i = 0; i < len; ++i) {
        const int d = digits.at(i).digitValue();
        const int r = len - 1 - i;
        const int place = r % 4;
        const int group = r / 4;
        if (d != 0) {
            groupPending = true;
            out += names[d];
            if (place == 0) {
                out += groups[group];
                groupPending = false;
            } else {
                out += places[place];
            }
        } else if (place == 0 && groupPending) {
            out += groups[group];
            groupPending = false;
        }
    }
    return out;
}

} // namespace

QString AmountToKorean(qint64 value)
{
    // The magnitude is taken unsigned, so the most negative qint64 is spelled too, behind a fixed
    // word for the sign.
    if (value < 0)
        return QStringLiteral("마이너스") + koreanWords(quint64(0) - quint64(value));
    return koreanWords(quint64(value));
}

// ---------------------------------------------------------------- environment

QString ProgramDir()
{
    // Falls back to the working directory when the application path is unknown. The result always
    // ends in a native separator.
    QString dir = QCoreApplication::applicationDirPath();
    if (dir.isEmpty())
        dir = QDir::currentPath();
    return QDir::toNativeSeparators(dir + u'/');
}

namespace {

const QString kSettingsName = QStringLiteral("vellum.net");

QString iniFileName()
{
    // The ini file is named after the executable's base name, so a renamed program reads a
    // different ini file. A fixed name is used when no base name is known.
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("nurisem");
    return name + QStringLiteral(".ini");
}

} // namespace

QString SettingsDir()
{
    // The environment variable wins. Its folder is created, and the returned path is absolute and
    // ends in a slash.
    const QString home = qEnvironmentVariable("NURISEM_HOME");
    if (!home.isEmpty()) {
        QDir().mkpath(home);
        return QDir(home).absolutePath() + u'/';
    }
    const QString programDir = QCoreApplication::applicationDirPath() + u'/';
    // An installed program's folder (bin/ beside share/nurisem) belongs to every user, even
    // where the one running it (root) could write there.
    const bool installed = QFileInfo::exists(programDir + QStringLiteral("../share/nurisem"));
    // The program folder is used when either file is already there, or when the folder is writable
    // and not an installed layout. Otherwise the per-user config folder is created and used.
    if (QFileInfo::exists(programDir + kSettingsName) ||
        QFileInfo::exists(programDir + iniFileName()) ||
        (!installed && QFileInfo(programDir).isWritable()))
        return programDir;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/nurisem/");
    QDir().mkpath(config);
    return config;
}

QString SettingsFilePath()
{
    return SettingsDir() + kSettingsName;
}

QString IniFilePath()
{
    return SettingsDir() + iniFileName();
}

QString SettingsFileRefusal(const QString& path)
{
    // Whoever can write the settings folder (a shared NURISEM_HOME, a writable program
    // folder) could point a settings file at another of the user's files, which the next
    // save would replace.
    const QFileInfo info(path);
    // The link test comes first, because QFileInfo follows links in its file test, so a link to a
    // regular file would pass it.
    if (info.isSymLink())
        return QStringLiteral("설정 파일이 심볼릭 링크라서 쓰지 않습니다: ") +
               QDir::toNativeSeparators(path);
    // A missing path is allowed, since writing creates it.
    if (info.exists() && !info.isFile())
        return QStringLiteral("설정 파일이 일반 파일이 아니라서 쓰지 않습니다: ") +
               QDir::toNativeSeparators(path);
    return QString();
}

QString ReadSettingsFile(const QString& path)
{
    QFile f(path);
    if (!f.exists()) {
        // A missing file is created empty, so the user can find where it belongs; never at
        // the end of a dangling link.
        if (SettingsFileRefusal(path).isEmpty() && f.open(QIODevice::WriteOnly))
            f.close();
        return QString();
    }
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // The content is read as UTF-8 and trimmed, which also drops the newline that
    // WriteSettingsFile adds.
    return QString::fromUtf8(f.readAll()).trimmed();
}

namespace {

bool writeSettingsBytes(const QByteArray& bytes, const QString& path, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const QString refusal = SettingsFileRefusal(path);
    if (!refusal.isEmpty())
        return fail(refusal);
    // Written beside the old file and renamed over it: a crash or a full disk while saving
    // leaves the old content, never half of the new. The rename replaces a link that appears
    // meanwhile instead of writing where it points (QSaveFile would follow it). Only its owner
    // may read the file: it holds the database password.
    const QString cannot =
        QStringLiteral("설정 파일을 쓸 수 없습니다: ") + QDir::toNativeSeparators(path);
    // The temporary file lies in the target's own folder, so the rename stays within one file
    // system. Its name is a dot plus the target's name plus a random suffix.
    QTemporaryFile f(QFileInfo(path).absolutePath() + QStringLiteral("/.") +
                     QFileInfo(path).fileName() + QStringLiteral(".XXXXXX"));
    if (!f.open())
        return fail(cannot + QStringLiteral(" (") + f.errorString() + u')');
    // Permissions are narrowed before any byte is written.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    bool ok = f.write(bytes) == bytes.size() && f.flush();
#ifdef Q_OS_UNIX
    // On Unix the data is forced to disk before the rename makes it the settings file.
    ok = ok && ::fsync(f.handle()) == 0;
#endif
    if (!ok)
        return fail(cannot + QStringLiteral(" (") + f.errorString() + u')');
    // The file is closed before renaming, and the rename replaces whatever is at path.
    f.close();
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(f.fileName()).toStdString(),
                            QFile::encodeName(path).toStdString(), ec);
    if (ec)
        return fail(cannot + QStringLiteral(" (") + QString::fromStdString(ec.message()) + u')');
    // On every earlier return the temporary file is still set to auto-remove, so it is deleted
    // when f is destroyed.
    f.setAutoRemove(false);
    return true;
}

} // namespace

bool WriteSettingsFile(const QString& text, const QString& path, QString* error)
{
    // The newline added here is trimmed off again by ReadSettingsFile.
    return writeSettingsBytes(text.toUtf8() + '\n', path, error);
}

bool CopySettingsFile(const QString& from, const QString& to, QString* error)
{
    QFile f(from);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("설정 파일을 읽을 수 없습니다: ") +
                     QDir::toNativeSeparators(from) + QStringLiteral(" (") + f.errorString() + u')';
        return false;
    }
    // The bytes are copied unchanged, without the trimming or added newline of the text path.
    return writeSettingsBytes(f.readAll(), to, error);
}

namespace {

// Order is part of the stored format: a file decodes only with the table that wrote it.
const QString kTable = QStringLiteral(
    "N_^2zwl}$&T:=8?|43enZfU/b.@[YWV7#BAv<;r(qLM'!0ki*)I96%mJPuRDdoS,jHK~hxXc{FQa>]O1+\"ypgs`t5-"
    "EGC");
constexpr int kTableSize = 93;

QString shiftText(const QString& text, bool forward)
{
    const QString t = text.trimmed();
    // The shift is the trimmed length modulo the table size, and shifting keeps the length. So
    // DecodeSettings finds the same shift from the encoded text: a 6-character text is shifted by
    // 6 both ways.
    const int shift = int(t.size() % kTableSize);
    QString out;
    out.reserve(t.size());
    for (QChar c : t) {
        // Positions are 1-based, so a character not in the table gives 0 and is copied unchanged.
        const int p = int(kTable.indexOf(c)) + 1;
        if (p == 0) {
            out += c;
            continue;
        }
        int q = forward ? p + shift : p - shift;
        // Positions wrap within 1 to kTableSize, so position 90 shifted forward by 10 lands on 7.
        if (q > kTableSize)
            q -= kTableSize;
        if (q < 1)
            q += kTableSize;
        out += kTable.at(q - 1);
    }
    return out;
}

} // namespace

QString EncodeSettings(const QString& text)
{
    // ASCII texts give one byte per character; others their UTF-8 bytes.
    const QByteArray hex = text.toUtf8().toHex().toUpper();
    // The shift is applied to the upper-case hex digits, so the shifted text has twice as many
    // characters as there are UTF-8 bytes.
    return shiftText(QString::fromLatin1(hex), true);
}

QString DecodeSettings(const QString& text, bool* ok)
{
    if (ok)
        *ok = true;
    const auto refuse = [ok] {
        if (ok)
            *ok = false;
        return QString();
    };
    // Only what EncodeSettings writes: pairs of upper-case hexadecimal digits (no sign, no
    // blank, which a number parser would let through) holding UTF-8.
    const auto digit = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= u'0' && u <= u'9'   ? int(u - u'0')
               : u >= u'A' && u <= u'F' ? int(u - u'A') + 10
                                        : -1;
    };
    const QString hex = shiftText(text, false);
    QByteArray bytes;
    bytes.reserve(hex.size() / 2);
    // Pairs are read from the start, and each pair becomes one byte.
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2) {
        const int high = digit(hex.at(i));
        const int low = digit(hex.at(i + 1));
        if (high < 0 || low < 0)
            return refuse();
        bytes += char(high * 16 + low);
    }
    // Stateless decoding checks the whole byte string at once. Bytes that are not valid UTF-8 set
    // hasError, and the text is refused.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(bytes);
    if (utf8.hasError())
        return refuse();
    return decoded;
}

QString IniRead(const QString& section, const QString& key)
{
    QSettings ini(IniFilePath(), QSettings::IniFormat);
    // A missing key reads as an empty text, and every value is trimmed.
    return ini.value(section + u'/' + key).toString().trimmed();
}

bool IniWrite(const QString& section, const QString& key, const QString& value, QString* error)
{
    return IniChange([&](QSettings& ini) { ini.setValue(section + u'/' + key, value); }, error);
}

bool IniChange(const std::function<void(QSettings&)>& change, QString* error)
{
    // QSettings writes through a link to whatever it points at; it is asked first.
    const QString path = IniFilePath();
    const QString refusal = SettingsFileRefusal(path);
    if (!refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    // The change is made in memory and written out by sync; a failed write shows up in status.
    QSettings ini(path, QSettings::IniFormat);
    change(ini);
    ini.sync();
    if (ini.status() != QSettings::NoError) {
        if (error)
            *error =
                QStringLiteral("설정 파일을 쓸 수 없습니다: ") + QDir::toNativeSeparators(path);
        return false;
    }
    return true;
}
