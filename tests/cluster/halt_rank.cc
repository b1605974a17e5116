// A library to preload into the ranks of a job: the rank named in
// HALT_RANK halts at the point named in HALT_AT, by the means named in
// HALT_BY: "stop" (SIGSTOP to itself, as a hung node; the default) or
// "kill" (SIGKILL, as a lost node). The points:
//   "batch:N"  once it has received its Nth batch of isomers, so that it
//              holds work that rank 0 is waiting for;
//   "goodbye"  when rank 0 tells it to end, before its goodbye;
//   "end"      when it begins MPI's end, after its goodbye to rank 0.
// Every other rank, and a process outside a job, runs as usual. The test
// that preloads it ends a stopped process.
#include <mpi.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "cluster/wire.h"

namespace {

bool haltsHere() {
  const char* rank = std::getenv("OMPI_COMM_WORLD_RANK");
  const char* halted = std::getenv("HALT_RANK");
  return rank != nullptr && halted != nullptr && std::strcmp(rank, halted) == 0;
}

std::string haltPoint() {
  const char* at = std::getenv("HALT_AT");
  return at != nullptr && haltsHere() ? at : "";
}

void halt() {
  const char* by = std::getenv("HALT_BY");
  if (by != nullptr && std::strcmp(by, "hang") == 0) {
    for (;;) ::pause();
  }
  ::raise(by != nullptr && std::strcmp(by, "kill") == 0 ? SIGKILL : SIGSTOP);
}

}  // namespace

extern "C" int MPI_Recv(void* buffer, int count, MPI_Datatype type, int source, int tag,
                        MPI_Comm comm, MPI_Status* status) {
  static int batches = 0;
  const int rc = PMPI_Recv(buffer, count, type, source, tag, comm, status);
  if (tag == kavenor::wire::kBatch) {
    ++batches;
    if (haltPoint() == "batch:" + std::to_string(batches)) halt();
  }
  if (tag == kavenor::wire::kEnd && haltPoint() == "goodbye") halt();
  return rc;
}

extern "C" int MPI_Finalize() {
  if (haltPoint() == "end") halt();
  return PMPI_Finalize();
}
