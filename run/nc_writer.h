// The full result file (NetCDF-4; what it holds: run/nc_file.h), written by
// an observer of the run: every quantity that a RunHistory holds, as it holds
// it (float per record and mesh; the time line, plenum and sensor traces in
// double), so that reading the file back gives the history of the run.
//
// The records are gathered in blocks and each full block is put into the
// file: with writerThread, blocks of one chunk of each variable along time
// (a few dozen records, about 64 KiB), put on a thread of its own while the
// run fills the next (the spare blocks are made before the first step, on a
// thread of their own: nothing is allocated per step but a warning beyond
// the thousands reserved); without it, blocks of eight chunks, put by the
// run itself. The library writes
// the temporary file of an AtomicFile (run/atomic_file.h) as the blocks come,
// which is renamed over the result when the run ends: the name leads to the
// previous file or to the complete new one, never to a part of one. A device
// or a stream of this process (/dev/null, /dev/stdout) gets the file built in
// memory and written whole at the end. A run that fails after
// complete records renames a file of those records with its error and the
// step of it; a run that completed no record leaves the previous file as it
// was. A file of a killed run never appears (its temporary file is removed
// by the next writer of the name).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "run/atomic_file.h"
#include "run/run_history.h"
#include "run/run_summary.h"

struct NcWriteOptions {
    bool compress = false;      // deflate (level 1) after a byte shuffle, per chunk
    bool writerThread = false;  // blocks put into the file on a second thread
    bool syncFolder = true;     // as AtomicFile::commit
    // A system's run: the names of its ducts in order. The root then holds
    // the first duct as a single duct's file does, and the group
    // "ducts/NAME" of each duct (the first included) the same variables,
    // dimensions and attributes for that duct, its time lines repeated; the
    // root attribute "ducts" lists the names, one a line. Written on the
    // computing thread (writerThread is not used).
    std::vector<std::string> ductNames;
};

class NcWriter final : public RunObserver {
public:
    // Creates the temporary file beside path; IoError when it cannot (before
    // any work of the run).
    explicit NcWriter(const std::string& path, NcWriteOptions options = {});
    ~NcWriter() override;
    NcWriter(const NcWriter&) = delete;
    NcWriter& operator=(const NcWriter&) = delete;

    // Defines the file: dimensions, variables, the mesh positions and the
    // inputs. IoError when the library refuses.
    void onStart(const RunInputs& inputs, const Tcondotto& duct) override;
    // A system's run (ductNames given): defines a group for each duct.
    void onSystemStart(const SystemStepView& system) override;
    // Adds the step's record to the block; a full block is put into the file
    // (IoError of a failed put, also one that the writer thread met).
    void onStep(const StepView& view) override;
    void onWarning(int step, WarningKind kind, int mesh) override;
    void onError(int step, const std::string& message) override;
    // Puts the last block, the warnings, the status and the summary, and
    // writes the file under its name (records > 0), else drops it. IoError
    // when writing the file fails (the previous file then stays).
    void onEnd(int records) override;

    const std::string& path() const { return path_; }
    // The summary of the run as the file holds it.
    const RunSummary& summary() const { return recorder_.summary; }

private:
    struct Block;
    struct Thread;
    struct Group;

    void putBlock(const Block& block);
    void putGroupBlock(Group& group);
    void handOver(bool finish = false);
    void finishFile(int records);
    void defineFile(const RunInputs& inputs, double dx);
    void putWarnings();
    void putStatus(int records);
    void writeOut();
    void closeLibraryFile() noexcept;

    std::string path_;
    NcWriteOptions options_;
    AtomicFile file_;
    SummaryRecorder recorder_;
    int ncid_ = -1;
    int nMesh_ = 0;
    int steps_ = 0;          // the steps the run was to take
    int blockRecords_ = 0;   // records a block holds
    int handed_ = 0;         // records put into the file or handed to the thread
    std::unique_ptr<Block> filling_;
    std::unique_ptr<Thread> thread_;
    std::vector<RecordedWarning> warnings_;
    std::string error_;
    int errorStep_ = 0;
    bool failed_ = false;    // a put or the thread failed: nothing more is put
    bool started_ = false;   // onStart done, onEnd not yet
    bool finishing_ = false; // the thread finishes the file after the last step
    bool direct_ = true;     // the library writes the temporary file; false: in memory
    // Variable ids: the five time lines, the nine quantities, the warnings.
    int timeVar_[5] = {};
    int fieldVar_[quantityCount] = {};
    int warningVar_[3] = {};
    RunInputs inputs_;             // a system's run: as onStart took them
    std::vector<Group> groups_;    // a system's run: one a duct
};
