// A library to preload into the ranks of a job: the rank named in
// FREEZE_RANK stops itself (SIGSTOP, as a hung node) at the point named in
// FREEZE_AT:
//   "batch"  once it has received its second batch of isomers, so that it
//            holds work that rank 0 is waiting for;
//   "goodbye" when rank 0 tells it to end, before its goodbye;
//   "end"    when it begins MPI's end, after its goodbye to rank 0.
// Every other rank, and a process outside a job, runs as usual. The test
// that preloads it ends the stopped process.
#include <mpi.h>
#include <signal.h>

#include <cstdlib>
#include <cstring>

#include "cluster/wire.h"

namespace {

bool freezesAt(const char* point) {
  const char* rank = std::getenv("OMPI_COMM_WORLD_RANK");
  const char* frozen = std::getenv("FREEZE_RANK");
  const char* at = std::getenv("FREEZE_AT");
  return rank != nullptr && frozen != nullptr && at != nullptr && std::strcmp(rank, frozen) == 0 &&
         std::strcmp(at, point) == 0;
}

}  // namespace

extern "C" int MPI_Recv(void* buffer, int count, MPI_Datatype type, int source, int tag,
                        MPI_Comm comm, MPI_Status* status) {
  static int batches = 0;
  const int rc = PMPI_Recv(buffer, count, type, source, tag, comm, status);
  if (tag == kavenor::wire::kBatch && ++batches == 2 && freezesAt("batch")) ::raise(SIGSTOP);
  if (tag == kavenor::wire::kEnd && freezesAt("goodbye")) ::raise(SIGSTOP);
  return rc;
}

extern "C" int MPI_Finalize() {
  if (freezesAt("end")) ::raise(SIGSTOP);
  return PMPI_Finalize();
}
