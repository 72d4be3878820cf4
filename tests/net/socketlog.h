/*
 * Each notification becomes a Note in arrival order, so a test can drive a socket and then check
 * what was reported, or react at once through onEvent.
 */
#pragma once
// A socket sink that writes down its notifications, optionally reading on FD_READ.

#include <functional>
#include <string>
#include <vector>

#include "net/socketconst.h"
#include "net/socketsink.h"

struct TSocketLog : TSocketSink {
  struct Note {
    bool lookup;
    unsigned int handle;
    long event;
    int error;
  };
  std::vector<Note> notes;
  std::function<void(unsigned int socket, long event)> onEvent;
  void WmGetHost(unsigned int task, long info) override {
    notes.push_back({true, task, 0, SocketError(info)});
  }
  void WmAsync(unsigned int socket, long info) override {
    notes.push_back({false, socket, SocketEvent(info), SocketError(info)});
    // The note is stored first, so a handler that calls Events() already finds this event.
    if (onEvent) onEvent(socket, SocketEvent(info));
  }
  std::vector<long> Events() const {
    std::vector<long> events;
    for (const Note& n : notes)
      if (!n.lookup) events.push_back(n.event);
    return events;
  }
};
