// What a parallel launcher (mpirun, srun) tells a process it started: one
// list of the variables that launchers set, read by both questions below.
#pragma once

namespace kavenor {

// Whether this process is one of several tasks of a parallel launcher, from
// the variables that launchers set: a task count above 1
// (OMPI_COMM_WORLD_SIZE, PMI_SIZE, and SLURM_STEP_NUM_TASKS beside
// SLURM_PROCID) or a task number above 0 (OMPI_COMM_WORLD_RANK, PMIX_RANK,
// PMI_RANK, SLURM_PROCID). Slurm's SLURM_NTASKS is the job's and is also
// set for the one process of a batch script, so it says nothing here.
bool startedAsOneOfSeveralTasks();

// Whether an MPI launcher (mpirun, mpiexec, srun with an MPI plugin)
// started this process: one of the variables of the list that only MPI's
// process managers set (OMPI_COMM_WORLD_SIZE, PMIX_RANK, PMI_RANK,
// PMI_SIZE) is set, whatever its value.
bool startedByMpiLauncher();

}  // namespace kavenor
