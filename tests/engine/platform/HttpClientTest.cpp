/*
 * Sends GET requests to small servers on the local machine and checks how each outcome is
 * classified and delivered. A transfer ends in the background, and its callback runs on the main
 * thread in a later frame, so Finish() waits first and then runs one frame. The fixture keeps the
 * last answer and the thread it came on.
 */
#include "engine/platform/HttpClient.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"

namespace {

using engine::HttpClient;
using engine::HttpResponse;
using engine::HttpResult;
using testing_support::LoopbackHttpServer;

class Http : public testing_support::EngineTest {
 protected:
  HttpClient& client() { return host().System<HttpClient>(); }
  /// Starts a GET and records its answer and the thread it arrived on.
  void Get(const std::string& url, double timeout) {
    client().Get(url, timeout, [this](const HttpResponse& r) {
      answer_ = r;
      answeredOn_ = std::this_thread::get_id();
    });
  }
  /// Waits for the transfer to end and lets its completion run.
  void Finish() {
    client().WaitForTransfers();
    Frames(1);
  }
  // Empty until a callback runs. It is reset before each request, or the answer of the previous
  // case would pass for the new one.
  std::optional<HttpResponse> answer_;
  std::thread::id answeredOn_;
};

TEST_F(Http, AnswersComeBackOnTheMainThreadAFrameLaterAsSuccessHttpErrorOrNetworkError) {
  LoopbackHttpServer ok(LoopbackHttpServer::Mode::Answer, 200, "hello");
  LoopbackHttpServer missing(LoopbackHttpServer::Mode::Answer, 404, "gone");
  LoopbackHttpServer silent(LoopbackHttpServer::Mode::Silent);
  ASSERT_TRUE(ok.ok() && missing.ok() && silent.ok());
  struct Case {
    const char* what;
    std::string url;
    double timeout;
    HttpResult result;
    long status;
  };
  // A reply with an error status still counts as a reply: 404 gives HttpError and keeps its
  // status. With no reply at all, through time-out or refusal, the result is NetworkError and the
  // status 0.
  for (const Case& c : {Case{"answered", ok.Url("/probe"), 5, HttpResult::Success, 200},
                        Case{"not found", missing.Url(), 5, HttpResult::HttpError, 404},
                        Case{"no answer in time", silent.Url(), 0.2, HttpResult::NetworkError, 0},
                        Case{"refused", LoopbackHttpServer::Refused(), 5, HttpResult::NetworkError, 0}}) {
    SCOPED_TRACE(c.what);
    answer_.reset();
    Get(c.url, c.timeout);
    EXPECT_FALSE(answer_) << "never inline";
    Finish();
    ASSERT_TRUE(answer_);
    EXPECT_EQ(answer_->result, c.result);
    EXPECT_EQ(answer_->status, c.status);
    EXPECT_EQ(answeredOn_, std::this_thread::get_id());
    EXPECT_EQ(answer_->ok(), c.result == HttpResult::Success);
    if (c.result == HttpResult::Success) {
      EXPECT_EQ(answer_->body, "hello");
    } else {
      EXPECT_FALSE(answer_->error.empty());
    }
  }
  // Four requests were made, but only the first case addressed this server.
  EXPECT_EQ(ok.requests(), 1);
  EXPECT_EQ(client().pending(), 0);
}

TEST_F(Http, WithoutAnAddressOrWithOneThatIsNotAWebPageNothingIsFetchedAndTheAnswerIsANetworkError) {
  LoopbackHttpServer server(LoopbackHttpServer::Mode::Answer);
  // The last entry names a host but has no scheme, and it is refused like the others.
  for (const std::string url : {"", "ftp://127.0.0.1/", "file:///etc/hostname", "127.0.0.1"}) {
    SCOPED_TRACE(url);
    answer_.reset();
    Get(url, 5);
    EXPECT_FALSE(answer_);
    // One frame without WaitForTransfers is enough, because the refusal is queued without starting
    // a transfer.
    Frames(1);
    ASSERT_TRUE(answer_) << "the answer comes with the next frame, with no transfer to wait for";
    EXPECT_EQ(answer_->result, HttpResult::NetworkError);
  }
  EXPECT_EQ(server.requests(), 0);
}

TEST(HttpHost, AHostThatGoesWhileARequestHangsStopsItAtOnceAndCallsNothingBack) {
  LoopbackHttpServer silent(LoopbackHttpServer::Mode::Silent);
  ASSERT_TRUE(silent.ok());
  // Declared outside the host's scope, like the server, so that both outlive the host and a late
  // callback would still be seen.
  bool called = false;
  {
    // Destroyed at the end of this block, while its request is still open.
    engine::Engine host;
    // A time-out far beyond the test's own limit: were it waited out, the test would be stopped.
    host.System<HttpClient>().Get(silent.Url(), 3600, [&called](const HttpResponse&) { called = true; });
    host.RunFrames(2);
    while (silent.requests() == 0) std::this_thread::yield();  // the request is on the wire
  }
  EXPECT_FALSE(called);
}

}  // namespace
