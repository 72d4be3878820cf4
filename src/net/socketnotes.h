#pragma once
// The notifications of a socket layer that delivers them from a loop of its own (the scripted one
// of the tests, the blocking one of orvel-sim), with the received bytes of each stream.
#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "net/socketlayer.h"

/// What such a layer keeps of each stream.
struct TSocketStream {
  TSocketSink* sink = nullptr;
  long events = 0;
  std::string inbound;     ///< received and not yet read by the client
  bool peerClosed = false;
  bool readsHeld = false;  ///< no FD_READ until the FD_TLS of the handshake under way
  bool readQueued = false;
  bool closeQueued = false;
};

/// Notifications waiting for delivery, oldest first. FD_READ waits once per stream until it is
/// delivered; FD_CLOSE comes once, and only when everything received has been read.
class TSocketNotes {
 public:
  /// A lookup's end; `entry`, when given, receives `result` at delivery, as a real lookup fills it.
  void Lookup(TSocketSink& sink, unsigned int task, int error, THostEntry* entry = nullptr, THostEntry result = {});
  void CancelLookup(unsigned int task);
  void Event(int socket, long event, int error);
  void Read(int socket, TSocketStream& stream);
  void CloseIfDrained(int socket, TSocketStream& stream);
  /// Moves up to `size` received bytes of `stream` into `buffer` and notifies what is left: the
  /// number moved, 0 when the peer has closed and all was read, -1 when nothing is there yet.
  int Take(int socket, TSocketStream& stream, char* buffer, int size);
  /// Delivers the oldest notification; `find` gives a socket's stream, or null once it is closed.
  bool DeliverNext(const std::function<TSocketStream*(int)>& find);
  std::size_t Size() const { return queue.size(); }

 private:
  struct TNote {
    TSocketSink* sink;  // set for lookups; streams are found at delivery
    unsigned int handle;
    long info;
    THostEntry* entry;
    THostEntry result;
  };
  std::deque<TNote> queue;
};
