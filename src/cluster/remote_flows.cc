/*
 * Forwards each call to the Dispatcher that the object owns. The destructor closes it first, and
 * is defined here because deleting through the unique_ptr needs the full type of Dispatcher.
 */
#include "cluster/remote_flows.h"

#include "cluster/dispatcher.h"

namespace kavenor {

RemoteFlows::RemoteFlows() : dispatcher_(std::make_unique<Dispatcher>()) {}

RemoteFlows::~RemoteFlows() { close(); }

int RemoteFlows::computeRanks() const { return dispatcher_->computeRanks(); }

std::int64_t RemoteFlows::remoteWorkers() const { return dispatcher_->remoteWorkers(); }

std::int64_t RemoteFlows::capacity(std::int32_t atoms) const {
  return dispatcher_->capacity(atoms);
}

void RemoteFlows::start(IsomerFeed& feed, std::int32_t atoms) { dispatcher_->start(feed, atoms); }

bool RemoteFlows::close() { return dispatcher_->close(); }

}  // namespace kavenor
