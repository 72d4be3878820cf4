/*
 * Queues lookup results and socket events in one deque and hands them to sinks one at a time,
 * oldest first. The flags in each TSocketStream keep FD_READ and FD_CLOSE from piling up, and Take
 * queues whichever is due after a read.
 */
#include "net/socketnotes.h"

#include <algorithm>
#include <cstring>

#include "net/socketconst.h"
#include "net/socketsink.h"

void TSocketNotes::Lookup(TSocketSink& sink, unsigned int task, int error, THostEntry* entry, THostEntry result) {
  queue.push_back({&sink, task, MakeSocketInfo(0, error), entry, std::move(result)});
}

void TSocketNotes::CancelLookup(unsigned int task) {
  // Task and socket numbers share `handle`, so the sink, set just for lookups, keeps socket events
  // with the same number in the queue.
  queue.erase(std::remove_if(queue.begin(), queue.end(), [task](const TNote& n) { return n.sink && n.handle == task; }),
              queue.end());
}

void TSocketNotes::Event(int socket, long event, int error) {
  queue.push_back({nullptr, static_cast<unsigned int>(socket), MakeSocketInfo(event, error), nullptr, {}});
}

void TSocketNotes::Read(int socket, TSocketStream& s) {
  if (s.readQueued || s.readsHeld) return;
  s.readQueued = true;
  Event(socket, FD_READ, 0);
}

void TSocketNotes::CloseIfDrained(int socket, TSocketStream& s) {
  if (!s.peerClosed || !s.inbound.empty() || s.closeQueued) return;
  s.closeQueued = true;
  Event(socket, FD_CLOSE, 0);
}

int TSocketNotes::Take(int socket, TSocketStream& s, char* buffer, int size) {
  if (s.inbound.empty()) return s.peerClosed ? 0 : -1;
  const int got = std::min(size, static_cast<int>(s.inbound.size()));
  std::memcpy(buffer, s.inbound.data(), static_cast<std::size_t>(got));
  s.inbound.erase(0, static_cast<std::size_t>(got));
  // Level-triggered: what is left is notified again, and the close only after the last byte.
  if (!s.inbound.empty()) Read(socket, s);
  else CloseIfDrained(socket, s);
  return got;
}

bool TSocketNotes::DeliverNext(const std::function<TSocketStream*(int)>& find) {
  if (queue.empty()) return false;
  // Taken off the queue before the sink runs, since its handler may queue or cancel notifications.
  TNote note = std::move(queue.front());
  queue.pop_front();
  if (note.sink) {
    if (note.entry) *note.entry = note.result;
    note.sink->WmGetHost(note.handle, note.info);
    return true;
  }
  const int socket = static_cast<int>(note.handle);
  TSocketStream* s = find(socket);
  // A closed socket gets nothing more.
  if (!s) return true;
  const long event = SocketEvent(note.info);
  // Cleared before the sink runs; otherwise a Recv in its handler that leaves bytes could not
  // queue the next FD_READ.
  if (event == FD_READ) s->readQueued = false;
  if (event == FD_TLS) {
    s->readsHeld = false;
    // Bytes that arrived while reads were held queued no FD_READ, so it is queued now.
    if (!s->inbound.empty()) Read(socket, *s);
  }
  if (s->sink && ((s->events & event) || event == FD_TLS)) s->sink->WmAsync(note.handle, note.info);
  return true;
}
