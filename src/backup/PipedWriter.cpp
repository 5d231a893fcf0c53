/*
 * Passes rows from the reading thread to a writer thread through a bounded queue of batches. row()
 * copies each cell into m_filling. send() queues the batch once it reaches kBatchRows rows or
 * kBatchBytes bytes, blocking while kBatchesAhead batches are waiting. write() runs on m_thread:
 * it turns each batch back into Rows for the target and hands emptied batches to m_spare for
 * reuse. Only finish() gets every row written and the target finished; destruction without it
 * drops what is still queued.
 */
#include "backup/PipedWriter.h"

namespace Backup {

namespace {

// Batches in flight at most: the reader stays a little ahead, and memory stays small.
constexpr size_t kBatchesAhead = 4;
// A batch goes at 2048 rows or once its bytes reach 1 MiB, whichever comes first; one large row
// can push a batch past the byte limit.
constexpr int kBatchRows = 2048;
constexpr size_t kBatchBytes = 1 << 20;

} // namespace

void PipedWriter::Batch::clear()
{
    bytes.clear();
    offset.clear();
    size.clear();
    rows = 0;
}

// m_thread is the last member declared, so it is constructed last and the thread starts only after
// every other member exists.
PipedWriter::PipedWriter(std::unique_ptr<RowWriter> target, int columns)
    : m_target(std::move(target)), m_columns(columns), m_thread([this] { write(); })
{
}

PipedWriter::~PipedWriter()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Unfinished (the reading failed): what is left is not written.
        m_ending = true;
        m_failed = true;
        // The failed flag and the empty queue make write() return at its next check without
        // writing what remains.
        m_full.clear();
    }
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool PipedWriter::failed(QString* error)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_failed && error)
        *error = m_failure;
    return m_failed;
}

bool PipedWriter::row(const Row& row, QString* error)
{
    for (int i = 0; i < m_columns; ++i) {
        // Offsets and sizes are kept per cell in row order, so cell r*columns+i is column i of row
        // r; a NULL cell still takes an entry, with size -1.
        m_filling.offset.push_back(m_filling.bytes.size());
        if (!row.data[i]) {
            m_filling.size.push_back(-1);
            continue;
        }
        m_filling.size.push_back(row.size[i]);
        m_filling.bytes.insert(m_filling.bytes.end(), row.data[i], row.data[i] + row.size[i]);
    }
    ++m_filling.rows;
    // Cells 0 to m_columns-1 are read, so each row must have at least m_columns cells.
    if (m_filling.rows < kBatchRows && m_filling.bytes.size() < kBatchBytes)
        return true;
    send();
    // A failure of the writing thread shows here only when a batch is sent, so rows after a
    // refused one are accepted until then.
    return !failed(error);
}

void PipedWriter::send()
{
    std::unique_lock<std::mutex> guard(m_lock);
    // Blocks while the queue is full; a failure also wakes it, so the reader is not held behind a
    // stopped writer.
    m_changed.wait(guard, [this] { return m_full.size() < kBatchesAhead || m_failed; });
    if (m_failed) {
        // After a failure the batch is dropped instead of queued.
        m_filling.clear();
        return;
    }
    m_full.push_back(std::move(m_filling));
    if (m_spare.empty()) {
        m_filling = Batch();
    } else {
        m_filling = std::move(m_spare.back());
        m_spare.pop_back();
    }
    // A reused spare keeps its vectors' capacity, because clear() empties them without freeing.
    m_filling.clear();
    guard.unlock();
    m_changed.notify_all();
}

bool PipedWriter::finish(QString* error)
{
    if (m_filling.rows > 0)
        send();
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_ending = true;
        // Waits until the writer has taken every batch; the join below then waits for the last
        // batch to be written.
        m_changed.wait(guard, [this] { return m_full.empty() || m_failed; });
    }
    m_changed.notify_all();
    m_thread.join();
    if (failed(error))
        return false;
    return m_target->finish(error);
}

void PipedWriter::write()
{
    std::vector<const char*> data(size_t(m_columns), nullptr);
    for (;;) {
        Batch batch;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_changed.wait(guard, [this] { return !m_full.empty() || m_ending; });
            // Ends the thread when told to end with nothing queued, or after a failure.
            if (m_full.empty() || m_failed)
                return;
            batch = std::move(m_full.front());
            m_full.pop_front();
        }
        // Wakes send() waiting for room and finish() waiting for an empty queue.
        m_changed.notify_all();
        QString why;
        bool ok = true;
        for (int r = 0; ok && r < batch.rows; ++r) {
            // Cells of row r start at r times the column count, matching the order row() stored
            // them in.
            const size_t first = size_t(r) * size_t(m_columns);
            for (int i = 0; i < m_columns; ++i) {
                const size_t cell = first + size_t(i);
                // An empty text is not NULL: it needs a pointer even where no byte is kept.
                data[size_t(i)] = batch.size[cell] < 0    ? nullptr
                                  : batch.size[cell] == 0 ? ""
                                                          : batch.bytes.data() + batch.offset[cell];
            }
            const Row row{data.data(), batch.size.data() + first, m_columns};
            ok = m_target->row(row, &why);
        }
        std::lock_guard<std::mutex> guard(m_lock);
        if (!ok) {
            m_failed = true;
            m_failure = why;
            m_full.clear();
            m_changed.notify_all();
            return;
        }
        // The written batch goes back for send() to reuse with its capacity.
        m_spare.push_back(std::move(batch));
        m_changed.notify_all();
    }
}

} // namespace Backup
