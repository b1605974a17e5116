#include "cluster/mpi_session.h"

#include <mpi.h>

#include <cstdlib>

#include "runtime/report.h"

namespace kavenor {

MpiSession::MpiSession() {
  int granted = MPI_THREAD_SINGLE;
  MPI_Init_thread(nullptr, nullptr, MPI_THREAD_SERIALIZED, &granted);
  if (granted < MPI_THREAD_SERIALIZED) {
    reportLine("the MPI library grants too little thread support");
    MPI_Abort(MPI_COMM_WORLD, 1);
    std::exit(1);
  }
  // Failures come back as error codes, so that rank 0 can report them.
  MPI_Comm_set_errhandler(MPI_COMM_WORLD, MPI_ERRORS_RETURN);
  MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
  MPI_Comm_size(MPI_COMM_WORLD, &size_);
}

MpiSession::~MpiSession() { MPI_Finalize(); }

bool MpiSession::launched() {
  for (const char* name : {"OMPI_COMM_WORLD_SIZE", "PMIX_RANK", "PMI_RANK", "PMI_SIZE"}) {
    if (std::getenv(name) != nullptr) return true;
  }
  return false;
}

}  // namespace kavenor
