/*
 * Fetches web addresses with libcurl, one worker thread per transfer, and hands the responses back
 * on the main thread. Get starts a worker that runs Fetch and posts the result to the dispatcher
 * queue; Deliver then lowers the pending count and calls the caller's function. Each transfer
 * shares two atomic flags with its worker: cancel asks it to stop, and finished tells PreFrame
 * that the thread can be joined and its entry removed.
 */
#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <string_view>
#include <utility>

#include "engine/Log.h"
#include "engine/platform/MainThreadDispatcher.h"

namespace engine {
namespace {

// How often a running transfer looks at its stop flag, milliseconds.
constexpr int kPollMilliseconds = 20;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    // tolower is undefined for negative values, which a plain char can hold, hence the casts.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

bool IsWebAddress(std::string_view url) { return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://"); }

size_t KeepBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  const size_t bytes = size * count;
  // The inner min keeps this unsigned subtraction from wrapping. With a limit of 100 and 90 bytes
  // held, a 25-byte chunk adds 10 but still returns 25, since libcurl aborts a transfer whose
  // callback reports fewer bytes than it was given.
  const size_t room = HttpClient::kMaxBodyBytes - std::min(body->size(), HttpClient::kMaxBodyBytes);
  body->append(data, std::min(bytes, room));
  return bytes;  // the rest is read and dropped
}

HttpResponse Fail(std::string error) {
  HttpResponse r;
  r.result = HttpResult::NetworkError;
  r.error = std::move(error);
  return r;
}

// Runs one GET on the calling (worker) thread; gives up early once `cancel` is set.
HttpResponse Fetch(const std::string& url, long timeoutMs, const std::atomic<bool>& cancel) {
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  if (!easy || !multi) {
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    return Fail("could not set up the request");
  }
  HttpResponse response;
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are not followed: a 302 comes back with its own status and, being below 400, counts
  // as a success.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_PROXY, "");  // no proxy from the environment: the address is the target
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &KeepBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
  curl_multi_add_handle(multi, easy);

  bool stopped = false;
  int running = 1;
  while (running > 0) {
    if (cancel.load(std::memory_order_acquire)) {
      stopped = true;
      break;
    }
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    if (running > 0) curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
  }

  // Stays in place if the loop ends on a multi-handle error with no result message, so that case
  // is reported as a failure.
  CURLcode code = CURLE_FAILED_INIT;
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy) code = msg->data.result;
  }
  if (stopped) {
    response = Fail("request stopped");
  } else if (code != CURLE_OK) {
    // libcurl may leave the error buffer empty, so the general text for the code stands in.
    response = Fail(errorText[0] ? errorText : curl_easy_strerror(code));
  } else {
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
    if (response.status >= 400) {
      response.result = HttpResult::HttpError;
      response.error = "HTTP " + std::to_string(response.status);
    } else {
      response.result = HttpResult::Success;
    }
  }
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  curl_multi_cleanup(multi);
  return response;
}

}  // namespace

HttpClient::HttpClient(Engine& host) : host_(host) {
  // The library's global set-up is not thread-safe; it runs once, here on the main thread.
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpClient::~HttpClient() {
  *alive_ = false;
  // Every transfer is told to stop before the first join, so they wind down together and not one
  // after another.
  for (Transfer& t : transfers_) t.cancel->store(true, std::memory_order_release);
  for (Transfer& t : transfers_) {
    if (t.worker.joinable()) t.worker.join();
  }
}

void HttpClient::Deliver(std::function<void(const HttpResponse&)> onDone, HttpResponse response) {
  // Lowered before the callback, which therefore no longer counts its own request as pending.
  --pending_;
  if (onDone) onDone(response);
}

void HttpClient::Get(const std::string& url, double timeoutSeconds, std::function<void(const HttpResponse&)> onDone) {
  ++started_;
  ++pending_;
  std::shared_ptr<DispatchQueue> queue = host_.System<MainThreadDispatcher>().Queue();
  std::weak_ptr<bool> alive = alive_;
  // Refused addresses go through this queue as well, so onDone never runs inside Get. Calling it
  // moves onDone out, so each request may post just once.
  auto post = [this, alive, queue, onDone = std::move(onDone)](HttpResponse response) mutable {
    queue->Post([this, alive, onDone = std::move(onDone), response = std::move(response)]() mutable {
      if (alive.lock()) Deliver(std::move(onDone), std::move(response));
    });
  };
  if (url.empty()) {
    post(Fail("no address set"));
    return;
  }
  if (!IsWebAddress(url)) {
    Log::Error("HTTP: only http and https addresses are fetched");
    post(Fail("not an http or https address"));
    return;
  }
  // libcurl reads a timeout of 0 as no limit, so the floor is 1 ms: 2.5 seconds gives 2500, while
  // 0.0004 would round down to 0 and becomes 1.
  const long timeoutMs = std::max(1L, static_cast<long>(timeoutSeconds * 1000.0));
  Transfer t;
  t.cancel = std::make_shared<std::atomic<bool>>(false);
  t.finished = std::make_shared<std::atomic<bool>>(false);
  t.worker = std::thread([url, timeoutMs, cancel = t.cancel, finished = t.finished, post = std::move(post)]() mutable {
    HttpResponse response = Fetch(url, timeoutMs, *cancel);
    // Posted before the finished flag is set, so once PreFrame sees the flag the response is
    // already queued and the join has next to nothing to wait for.
    post(std::move(response));
    finished->store(true, std::memory_order_release);
  });
  transfers_.push_back(std::move(t));
}

void HttpClient::WaitForTransfers() {
  // Joining leaves the responses in the dispatcher queue; their callbacks still run when it is
  // drained.
  for (Transfer& t : transfers_) {
    if (t.worker.joinable()) t.worker.join();
  }
  transfers_.clear();
}

void HttpClient::PreFrame() {
  std::erase_if(transfers_, [](Transfer& t) {
    // Unfinished transfers are passed over so that the frame never waits on the network.
    if (!t.finished->load(std::memory_order_acquire)) return false;
    if (t.worker.joinable()) t.worker.join();
    return true;
  });
}

}  // namespace engine
