#pragma once
// Asynchronous HTTP GET with a time-out, through libcurl. Each request runs on a worker thread of its
// own; its answer is handed to the main-thread dispatcher, so the caller's completion runs on the main
// thread at the start of a later frame, never inline and never on the worker.
//
// Only http and https addresses are fetched, without proxies and without following redirects, so a
// request goes exactly where its address says. An empty address makes no request at all: it answers
// with a network error at the start of the next frame. Nothing in the host names an address of its
// own; every address comes from the game's settings.
//
// The host waits for no request: when the host goes away, running transfers are told to stop and
// their threads are joined (a transfer notices within a few milliseconds).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"

namespace engine {

enum class HttpResult { Success, NetworkError, HttpError };

struct HttpResponse {
  HttpResult result = HttpResult::NetworkError;
  long status = 0;      ///< HTTP status code; 0 when no answer came
  std::string error;    ///< what went wrong, for the log; empty on success
  std::string body;     ///< the answer's body, at most kMaxBodyBytes

  bool ok() const { return result == HttpResult::Success; }
};

class HttpClient : public EngineSystem {
 public:
  /// Bytes of an answer's body that are kept; the rest is read and dropped.
  static constexpr size_t kMaxBodyBytes = 64 * 1024;

  explicit HttpClient(Engine& host);
  ~HttpClient() override;

  /// The client of the current host.
  static HttpClient& Current() { return Engine::Current().System<HttpClient>(); }

  /// Starts a GET of `url` that gives up after `timeoutSeconds` (connection included; at least 1 ms).
  /// `onDone` runs on the main thread once the answer, the error or the time-out is in. A status of
  /// 400 or more is an HTTP error; any transport failure, a time-out or an address other than http(s)
  /// is a network error.
  void Get(const std::string& url, double timeoutSeconds, std::function<void(const HttpResponse&)> onDone);

  /// Requests whose completion has not run yet.
  int pending() const { return pending_; }
  /// Requests started so far (an empty address counts; it never reaches the network).
  int started() const { return started_; }
  /// Blocks until every running transfer has ended (tests); completions still wait for a frame.
  void WaitForTransfers();

  /// Joins the workers that have finished.
  void PreFrame() override;
  int SystemOrder() const override { return -150; }

 private:
  struct Transfer {
    std::thread worker;
    std::shared_ptr<std::atomic<bool>> cancel;
    std::shared_ptr<std::atomic<bool>> finished;
  };

  void Deliver(std::function<void(const HttpResponse&)> onDone, HttpResponse response);

  Engine& host_;
  std::vector<Transfer> transfers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  int pending_ = 0;
  int started_ = 0;
};

}  // namespace engine
