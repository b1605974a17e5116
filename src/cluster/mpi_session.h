// The MPI environment of one process of a job.
#pragma once

namespace kavenor {

// The report of a job whose compute ranks did not all end with it.
inline constexpr const char* kRanksDidNotEnd = "the compute ranks did not end";

// Initialises MPI for the process with the thread support the cluster code
// needs (MPI calls from one thread at a time, not always the main thread) and
// finalises it when destroyed. A library that grants less ends the process
// with status 1 after a report on standard error. One per process.
class MpiSession {
 public:
  // How long the end of MPI may take once endWithin() was called.
  static constexpr int kFinalizeSeconds = 30;

  MpiSession();
  // Finalises MPI. After endWithin(), MPI's end is watched: it waits for
  // every rank, and a rank that froze after its last message (a stopped
  // process, a hung node) would hold it, and the job, forever. Past
  // kFinalizeSeconds the process reports kRanksDidNotEnd and ends with the
  // status given (1 for 0: the launcher reports an end without MPI's as a
  // failure), and the launcher ends the other ranks. Without a thread for
  // the watch MPI's end is not watched.
  ~MpiSession();

  // Rank 0, with every file closed and the run's status chosen: the end of
  // MPI is watched, ending the process with `status` if it hangs.
  void endWithin(int status) {
    watched_ = true;
    status_ = status;
  }
  MpiSession(const MpiSession&) = delete;
  MpiSession& operator=(const MpiSession&) = delete;

  // True when an MPI launcher (mpirun, mpiexec, srun) started the process,
  // as told by the variables that launchers set for their processes. A
  // process started otherwise runs as the plain program, without MPI: MPI's
  // own start-up needs files and descriptors that the plain program does not.
  static bool launched();

  int rank() const { return rank_; }
  int size() const { return size_; }

 private:
  int rank_ = 0;
  int size_ = 1;
  bool watched_ = false;
  int status_ = 0;
};

}  // namespace kavenor
