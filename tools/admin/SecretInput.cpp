/*
 * Reads one secret line from a file descriptor without buffering past its end, and on a
 * non-Windows terminal prompts on standard error with echo switched off, restoring the saved
 * terminal settings afterwards.
 */
#include "SecretInput.h"

#include <QByteArray>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#define NURISEM_READ _read
#else
#include <termios.h>
#include <unistd.h>
#define NURISEM_READ ::read
#endif

namespace SecretInput {

bool readLine(int fd, QString* line, QString* error)
{
    QByteArray bytes;
    bool any = false;
    for (;;) {
        char c = 0;
        // A single byte per call leaves everything after the newline unread in the descriptor.
        const auto n = NURISEM_READ(fd, &c, 1);
        // A read interrupted by a signal is retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = QStringLiteral("파일 설명자 %1을 읽을 수 없습니다: %2")
                         .arg(fd)
                         .arg(QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        if (n == 0)
            break;
        any = true;
        if (c == '\n')
            break;
        bytes += c;
    }
    // A lone "\n" still succeeds with an empty line; only end of file before any byte fails.
    if (!any) {
        *error = QStringLiteral("파일 설명자 %1에 읽을 줄이 없습니다.").arg(fd);
        return false;
    }
    // Drops the carriage return of a CRLF line end.
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    *line = QString::fromUtf8(bytes);
    return true;
}

bool readStdinLine(const QString& prompt, QString* line, QString* error)
{
#ifndef Q_OS_WIN
    if (isatty(STDIN_FILENO)) {
        std::fputs(prompt.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
        termios saved{};
        const bool quiet = tcgetattr(STDIN_FILENO, &saved) == 0;
        if (quiet) {
            termios silent = saved;
            silent.c_lflag &= ~tcflag_t(ECHO);
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
        }
        const bool ok = readLine(STDIN_FILENO, line, error);
        // Echo is restored whether or not the read succeeded.
        if (quiet)
            tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        // Ends the prompt's line, since the typed Enter was not echoed.
        std::fputs("\n", stderr);
        return ok;
    }
#else
    Q_UNUSED(prompt);
#endif
    return readLine(0, line, error);
}

} // namespace SecretInput
