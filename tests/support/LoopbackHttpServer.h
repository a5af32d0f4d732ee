#pragma once
// A tiny HTTP server on the loopback address (127.0.0.1, a free port the system picks) for tests of
// code that makes web requests. It answers every request with one fixed reply, or holds each
// connection open without answering (for time-outs). Refused() gives an address on which nothing
// listens. Nothing here reaches beyond the machine.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackHttpServer {
 public:
  enum class Mode { Answer, Silent };

  /// Serves `status` with `body` (Mode::Answer), or accepts and never answers (Mode::Silent).
  explicit LoopbackHttpServer(Mode mode, int status = 200, std::string body = "ok")
      : mode_(mode), status_(status), body_(std::move(body)) {
    listener_ = Listen(port_);
    if (listener_ >= 0) worker_ = std::thread([this] { Serve(); });
  }
  ~LoopbackHttpServer() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    for (int fd : held_) ::close(fd);
    if (listener_ >= 0) ::close(listener_);
  }
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  bool ok() const { return listener_ >= 0; }
  std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  /// Requests received so far.
  int requests() const { return requests_.load(); }

  /// An address on the loopback on which nothing listens: a port bound, then let go.
  static std::string Refused() {
    int port = 0;
    const int fd = Listen(port);
    if (fd >= 0) ::close(fd);
    return "http://127.0.0.1:" + std::to_string(port) + "/";
  }

 private:
  static int Listen(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      ::close(fd);
      return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
  }

  void Serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (client < 0) continue;
      ReadRequest(client);
      ++requests_;
      if (mode_ == Mode::Silent) {
        held_.push_back(client);  // closed when the server goes
        continue;
      }
      const std::string reply = "HTTP/1.1 " + std::to_string(status_) + " Status\r\nContent-Length: " +
                                std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
      (void)::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
      ::close(client);
    }
  }

  // Reads up to the end of the request's head (or 200 ms of quiet).
  void ReadRequest(int client) {
    std::string head;
    char buf[1024];
    while (head.find("\r\n\r\n") == std::string::npos && !stop_) {
      pollfd p{client, POLLIN, 0};
      if (::poll(&p, 1, 200) <= 0) break;
      const ssize_t n = ::recv(client, buf, sizeof buf, 0);
      if (n <= 0) break;
      head.append(buf, static_cast<size_t>(n));
    }
  }

  Mode mode_;
  int status_;
  std::string body_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::vector<int> held_;  // server thread only until it is joined
  std::thread worker_;
};

}  // namespace testing_support
