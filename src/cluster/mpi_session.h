// The MPI environment of one process of a job.
#pragma once

namespace kavenor {

// Initialises MPI for the process with the thread support the cluster code
// needs (MPI calls from one thread at a time, not always the main thread) and
// finalises it when destroyed. A library that grants less ends the process
// with status 1 after a report on standard error. One per process.
class MpiSession {
 public:
  MpiSession();
  ~MpiSession();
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
};

}  // namespace kavenor
