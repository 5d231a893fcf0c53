// Files the program writes for the user (workbooks, PDFs, CSVs): each is written under a
// hidden name beside its final one, checked whole, and only then renamed into place. A full
// disk, a refused write or a crash halfway never leaves a file that looks whole but is not,
// and an earlier file of the same name stays as it was until the new one is complete.
// No widgets and no messages: the caller decides what the user is told.
#pragma once

#include <QString>
#include <functional>

// Fills the file at `path` (the hidden name); false with *error when it could not.
using WholeFileWriter = std::function<bool(const QString& path, QString* error)>;
// Looks at the written file; false with *error when it is not whole.
using WholeFileCheck = std::function<bool(const QString& path, QString* error)>;

// The hidden name a file is written under: ".name.part" in the same folder.
QString PartialFilePath(const QString& target);

// Writes `target` through `write` under the hidden name, makes sure the bytes reached the
// disk, runs `check` (when given), then renames the file over `target`. On failure the hidden
// file is removed, `target` is untouched and *error says why: the folder's reason first
// (no space, a size limit, no permission), then what the writer reported.
bool WriteFileWhole(const QString& target, const WholeFileWriter& write, QString* error,
                    const WholeFileCheck& check = {});

// Why nothing can be written into `dir` just now (no space, size limit, no permission, …),
// found by writing a small file there; empty when a file can be written.
QString WriteFailureReason(const QString& dir);

// The text of an errno value for the user, e.g. for a failed write or sync.
QString FileErrorText(int code);
