// A row writer that works on a thread of its own: the reading thread copies each row into a
// batch and goes on reading while the batches before it are written. Reading one database
// and writing another then take two cores instead of one after the other.
#pragma once

#include "backup/TableCopy.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Backup {

class PipedWriter : public RowWriter
{
public:
    // `target` is used by the writing thread only until finish() or destruction.
    PipedWriter(std::unique_ptr<RowWriter> target, int columns);
    ~PipedWriter() override;
    PipedWriter(const PipedWriter&) = delete;
    PipedWriter& operator=(const PipedWriter&) = delete;

    // False with the writer's reason once it has refused a row.
    bool row(const Row& row, QString* error) override;
    // Waits for every row to be written, then finishes the target.
    bool finish(QString* error) override;

private:
    struct Batch
    {
        std::vector<char> bytes;
        std::vector<size_t> offset; // per cell
        std::vector<int> size;      // per cell; -1 for NULL
        int rows = 0;
        void clear();
    };

    void send(); // hands the batch being filled to the writing thread
    void write();
    bool failed(QString* error);

    std::unique_ptr<RowWriter> m_target;
    const int m_columns;
    Batch m_filling;

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::deque<Batch> m_full;
    std::vector<Batch> m_spare;
    bool m_ending = false;
    bool m_failed = false;
    QString m_failure;
    std::thread m_thread;
};

} // namespace Backup
