// A TCP relay on loopback for the exchange's fault tests: it passes an SMTP conversation on to the
// real server, and for the first connections it plays a fault.
//
//   orvel-faultproxy LISTEN_PORT SERVER_PORT MODE [FAULTY_CONNECTIONS]
//     pass           relay everything
//     cut-at-data    close both sides when the client says DATA: the server goes away mid-session
//     cut-after-dot  pass the message on, let the server queue it, then close before its reply
//     hang           take the connection and say nothing, ever
//
// Prints "ready" once it listens; ends when killed, or after ten minutes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum class TMode { Pass, CutAtData, CutAfterDot, Hang };

struct TRelay {
  int client = -1;
  int server = -1;
  TMode mode = TMode::Pass;
  std::string fromClient;  // what the client said so far, for the patterns
  bool messageSent = false;
};

int Listen(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  const int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_port = htons(static_cast<uint16_t>(port));
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(fd, 16) != 0) {
    std::perror("orvel-faultproxy: listen");
    std::exit(1);
  }
  return fd;
}

int ConnectTo(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void Close(TRelay& r) {
  if (r.client >= 0) close(r.client);
  if (r.server >= 0) close(r.server);
  r.client = r.server = -1;
}

bool SendAll(int fd, const char* data, std::size_t size) {
  while (size) {
    const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

/// Client to server; false when the relay ends here.
bool FromClient(TRelay& r, const char* data, std::size_t size) {
  r.fromClient.append(data, size);
  if (r.mode == TMode::CutAtData && r.fromClient.find("\r\nDATA\r\n") != std::string::npos) return false;
  if (!SendAll(r.server, data, size)) return false;
  if (r.mode == TMode::CutAfterDot && r.fromClient.find("\r\n.\r\n") != std::string::npos) r.messageSent = true;
  return true;
}

/// Server to client; false when the relay ends here.
bool FromServer(TRelay& r, const char* data, std::size_t size) {
  // The server has taken the message: its reply is what goes missing.
  if (r.messageSent) return false;
  return SendAll(r.client, data, size);
}

TMode ModeOf(const char* name) {
  const std::string m = name;
  if (m == "cut-at-data") return TMode::CutAtData;
  if (m == "cut-after-dot") return TMode::CutAfterDot;
  if (m == "hang") return TMode::Hang;
  return TMode::Pass;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s LISTEN_PORT SERVER_PORT pass|cut-at-data|cut-after-dot|hang [FAULTY]\n", argv[0]);
    return 2;
  }
  const int serverPort = std::atoi(argv[2]);
  const TMode fault = ModeOf(argv[3]);
  int faulty = argc > 4 ? std::atoi(argv[4]) : 1;
  const int listener = Listen(std::atoi(argv[1]));
  std::printf("ready\n");
  std::fflush(stdout);
  std::vector<TRelay> relays;
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(10);
  while (std::chrono::steady_clock::now() < end) {
    std::vector<pollfd> watched = {{listener, POLLIN, 0}};
    for (const TRelay& r : relays) {
      watched.push_back({r.client, POLLIN, 0});
      watched.push_back({r.server, r.server >= 0 ? short(POLLIN) : short(0), 0});
    }
    if (poll(watched.data(), watched.size(), 1000) <= 0) continue;
    if (watched[0].revents) {
      TRelay r;
      r.client = accept(listener, nullptr, nullptr);
      r.mode = faulty > 0 ? fault : TMode::Pass;
      if (faulty > 0) --faulty;
      if (r.mode != TMode::Hang) r.server = ConnectTo(serverPort);
      if (r.client >= 0 && (r.server >= 0 || r.mode == TMode::Hang)) relays.push_back(r);
      else Close(r);
    }
    char buffer[16384];
    for (std::size_t i = 0; i < relays.size(); ++i) {
      TRelay& r = relays[i];
      bool alive = true;
      for (int side = 0; side < 2 && alive; ++side) {
        const pollfd& p = watched[1 + 2 * i + side];
        if (!p.revents) continue;
        const ssize_t got = recv(p.fd, buffer, sizeof buffer, 0);
        if (got <= 0) alive = false;
        else if (r.mode == TMode::Hang) continue;
        else alive = side == 0 ? FromClient(r, buffer, static_cast<std::size_t>(got))
                               : FromServer(r, buffer, static_cast<std::size_t>(got));
      }
      if (!alive) Close(r);
    }
    std::vector<TRelay> open;
    for (const TRelay& r : relays)
      if (r.client >= 0) open.push_back(r);
    relays = open;
  }
  return 0;
}
