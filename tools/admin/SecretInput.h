// Secrets for nurisem-admin read from standard input or another file descriptor, so that
// they never stand on a command line, where every user of the machine sees them in the
// process list.
#pragma once

#include <QString>

namespace SecretInput {

// The next line of file descriptor `fd` (its line break removed); false with *error when
// nothing at all can be read. Read byte by byte, so that later lines stay in the descriptor.
bool readLine(int fd, QString* line, QString* error);

// The next line of standard input. On a terminal the prompt goes to standard error and
// what is typed is not echoed.
bool readStdinLine(const QString& prompt, QString* line, QString* error);

} // namespace SecretInput
