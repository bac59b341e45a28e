/*
 * Sends real requests to a local server and checks what the caller sees and what the server
 * received. Most tests start a WebRequest and pass it to finish, which runs engine frames until
 * the request is done; the test then reads the error, body or image from it. Faults and fixed
 * answers are set on the server by path before the request goes out. Tests about timeouts,
 * cancelling and engine shutdown hold the request themselves, because its lifetime or running
 * state is what they check. The last test calls the mapping functions directly, without server or
 * engine.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/Harness.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/net/WebRequest.h"
#include "platform/render/Texture2D.h"
#include "tests/tools/makerserver/LocalServer.h"

using namespace cc;
using cc::maker::Fault;
using cc::test::localServer;

namespace {

class WebRequestTest : public ::testing::Test {
protected:
    // Runs after the member h is built, so the engine exists by then. Tests that make a Harness of
    // their own call useLocalServer in the same order.
    void SetUp() override { cc::test::useLocalServer(); }
    // Takes the pointer by value, which keeps the request alive while frames run; dropping the
    // last reference would cancel it. A request that does not end is recorded as a failure but
    // still returned, so the caller's checks run too.
    std::shared_ptr<WebRequest> finish(std::shared_ptr<WebRequest> r) {
        EXPECT_TRUE(cc::test::pumpUntil(h, [&] { return r->isDone(); }));
        return r;
    }
    std::string https(const std::string& path) { return localServer().httpsBaseUrl() + path; }
    std::string http(const std::string& path) { return localServer().httpBaseUrl() + path; }
    Harness h;
};

TEST_F(WebRequestTest, FormPostKeepsRepeatedNamesInOrderAndGetSendsNoBody) {
    WWWForm form;
    form.addField("own_apps", "");
    // Sent unescaped, the & would start a new field z with value 1. The second b must not replace
    // the first, which is why the result is compared as an ordered list of pairs.
    form.addField("b", "x y&z=1");
    form.addField("b", "\xC3\xA4\xC2\xA7");
    auto post = finish(WebRequest::post(https("/android/ad/pread/age_gate.pl"), form));
    auto get = finish(WebRequest::get(http("/android/ad/pread/age_gate.pl?q=1")));
    EXPECT_EQ(post->error(), "");
    EXPECT_EQ(post->text(), "OK");
    auto got = localServer().requestsTo("/android/ad/pread/age_gate.pl");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_TRUE(got[0].tls);
    std::vector<std::pair<std::string, std::string>> want = {{"own_apps", ""}, {"b", "x y&z=1"}, {"b", "\xC3\xA4\xC2\xA7"}};
    EXPECT_EQ(got[0].fields, want);
    EXPECT_EQ(got[1].method, "GET");
    EXPECT_EQ(got[1].query, "q=1");
    EXPECT_TRUE(got[1].fields.empty());
    EXPECT_FALSE(get->isPost());
    EXPECT_EQ(get->progress(), 1.0f);
}

TEST_F(WebRequestTest, ErrorTextsCarryOnlyTheStatusOrTheShortTransportText) {
    const std::string path = "/android/ad/appspot/appspot_list.pl";
    struct Case {
        Fault fault;
        std::string want;
        bool prefixOnly;
    } cases[] = {
        {Fault::httpStatus(404), "HTTP/1.1 404 Not Found", false},
        {Fault::httpStatus(503), "HTTP/1.1 503 Service Unavailable", false},
        {Fault::dropConnection(), "Transferred a partial file", false},
        {Fault::wrongCertificate(), "SSLException: ", true},
    };
    for (const Case& c : cases) {
        localServer().setFault(path, c.fault);
        auto r = finish(WebRequest::post(https(path), WWWForm()));
        if (c.prefixOnly) EXPECT_EQ(r->error().rfind(c.want, 0), 0u) << r->error();
        else EXPECT_EQ(r->error(), c.want);
    }
    // A closed port: the short text, without the port number the detailed message holds.
    auto refused = finish(WebRequest::get("http://127.0.0.1:1/"));
    EXPECT_EQ(refused->error(), "Couldn't connect to server");
    EXPECT_NE(refused->errorDetail().find("port 1"), std::string::npos) << refused->errorDetail();
    // Another listener's certificate is not trusted either.
    auto untrusted = finish(WebRequest::get(localServer().wrongCertBaseUrl() + "/"));
    EXPECT_EQ(untrusted->error().rfind("SSLException: ", 0), 0u) << untrusted->error();
}

TEST_F(WebRequestTest, FollowsHttpRedirectsAndDecodesPictures) {
    auto banner = finish(WebRequest::post(https("/android/ad/houseads/houseads.pl"), WWWForm()));
    EXPECT_EQ(banner->error(), "");
    EXPECT_EQ(banner->finalUrl(), https("/media/bn/com.velmora.moonbakery.png"));
    auto png = banner->image();
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), 320);
    EXPECT_EQ(png->height(), 50);
    auto jpeg = finish(WebRequest::get(http("/media/pp/com.velmora.islandhopper_landscape.jpg")));
    ASSERT_TRUE(jpeg->image());
    EXPECT_EQ(jpeg->image()->width(), 400);
    // A JPEG starts with the byte 0xFF, so the raw answer is still there after image() has decoded
    // it.
    EXPECT_EQ(jpeg->bytes()[0], 0xFF);
    auto text = finish(WebRequest::get(http("/android/ad/pread/age_gate.pl")));
    EXPECT_EQ(text->image(), nullptr);
}

TEST_F(WebRequestTest, ARedirectNotFollowedEndsTheRequestWithItsTarget) {
    WebRequest::Options noFollow;
    noFollow.followRedirects = false;
    size_t pictureRequests = localServer().requestsTo("/media/bn/com.velmora.moonbakery.png").size();
    auto banner = finish(WebRequest::post(https("/android/ad/houseads/houseads.pl"), WWWForm(), noFollow));
    // An unfollowed redirect counts as success: the error is empty, and the caller tells it by the
    // 302 and redirectUrl.
    EXPECT_EQ(banner->error(), "");
    EXPECT_EQ(banner->responseCode(), 302);
    EXPECT_EQ(banner->redirectUrl(), https("/media/bn/com.velmora.moonbakery.png"));
    EXPECT_EQ(banner->image(), nullptr);
    EXPECT_EQ(localServer().requestsTo("/media/bn/com.velmora.moonbakery.png").size(), pictureRequests);
    // Followed (the default), there is no redirect left to report.
    auto followed = finish(WebRequest::post(https("/android/ad/houseads/houseads.pl"), WWWForm()));
    EXPECT_EQ(followed->redirectUrl(), "");
}

TEST_F(WebRequestTest, AnswersOverTheBodyLimitAreRefusedWithoutTheirBytes) {
    const std::string path = "/android/ad/appspot/appspot_list.pl";
    struct Case {
        // The limit itself still passes: 1000 of 1000 bytes is accepted, 1001 is refused. The last
        // two cases place the default at 7340032 bytes or more and below 9437184.
        size_t limit;  // 0: the default
        size_t bodyBytes;
        WebRequest::Failure want;
    } cases[] = {
        {1000, 1000, WebRequest::Failure::None},
        {1000, 1001, WebRequest::Failure::TooLarge},
        {0, size_t{7} * 1024 * 1024, WebRequest::Failure::None},
        {0, size_t{9} * 1024 * 1024, WebRequest::Failure::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bodyBytes);
        WebRequest::setMaxBodyBytes(c.limit ? c.limit : WebRequest::kDefaultMaxBodyBytes);
        localServer().setAnswer(path, std::string(c.bodyBytes, 'x'));
        auto r = finish(WebRequest::post(https(path), WWWForm()));
        EXPECT_EQ(r->failure(), c.want) << r->error();
        if (c.want == WebRequest::Failure::None) {
            EXPECT_EQ(r->bytes().size(), c.bodyBytes);
        } else {
            EXPECT_TRUE(r->bytes().empty());
            EXPECT_EQ(r->error(), "Answer larger than the limit of " + std::to_string(WebRequest::maxBodyBytes()) + " bytes");
            EXPECT_EQ(r->responseCode(), 200);  // the server answered; the app refused
        }
    }
    // The limit is static and would carry over to later requests. The last case already leaves the
    // default; this keeps it so whatever case comes last.
    WebRequest::setMaxBodyBytes(WebRequest::kDefaultMaxBodyBytes);
}

TEST_F(WebRequestTest, ATimeOutGivesUpAServerThatNeverAnswers) {
    localServer().setFault("/android/ad/pread/a.pl", Fault::delay(30));
    // 0.2 s is far below the server's 30 s delay, so the request's own limit is what ends it. A
    // timeout has no failure kind of its own here and counts as Transport.
    auto r = WebRequest::post(http("/android/ad/pread/a.pl"), WWWForm(), {.timeoutSeconds = 0.2});
    ASSERT_TRUE(cc::test::pumpUntil(h, [&] { return r->isDone(); }, 100000));
    EXPECT_EQ(r->failure(), WebRequest::Failure::Transport);
    EXPECT_EQ(r->error(), "Timeout was reached");
    EXPECT_EQ(WebRequest::activeCount(), 0u);  // the socket is closed
    localServer().clearFaults();
}

TEST_F(WebRequestTest, AGivenHostHeaderIsSentInsteadOfTheAddresses) {
    auto r = finish(WebRequest::get(https("/android/ad/pread/age_gate.pl"), {.hostHeader = "abc.127.0.0.1:9"}));
    EXPECT_EQ(r->error(), "");  // the certificate is still checked against the URL's host
    auto got = localServer().requestsTo("/android/ad/pread/age_gate.pl");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].host, "abc.127.0.0.1:9");
}

TEST_F(WebRequestTest, DroppingTheLastReferenceCancelsTheTransfer) {
    localServer().setFault("/android/ad/pread/pread.pl", Fault::delay(30));
    auto r = WebRequest::post(https("/android/ad/pread/pread.pl"), WWWForm());
    h.step(5);
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(WebRequest::activeCount(), 1u);
    // r is the only reference, since the request never went through finish. The count falls to 0
    // before another frame runs, so the cancel happens within the reset.
    r.reset();
    EXPECT_EQ(WebRequest::activeCount(), 0u);
    h.step(2);
    localServer().clearFaults();
}

TEST_F(WebRequestTest, RequestOutlivingItsEngineIsLeftSafe) {
    // Declared outside the block, so it outlives inner, whose end comes while the server is still
    // holding the answer back for 30 s.
    std::shared_ptr<WebRequest> r;
    {
        Harness inner;
        cc::test::useLocalServer();
        localServer().setFault("/android/ad/pread/postad.pl", Fault::delay(30));
        r = WebRequest::get(https("/android/ad/pread/postad.pl"));
        inner.step(2);
    }
    EXPECT_TRUE(r->isDone());
    EXPECT_FALSE(r->error().empty());
    r.reset();
}

TEST_F(WebRequestTest, LoopbackIgnoresProxies) {
    setenv("http_proxy", "http://127.0.0.1:1", 1);
    setenv("https_proxy", "http://127.0.0.1:1", 1);
    // Both requests finish before the variables are removed, so the settings are in place for the
    // whole transfer. One sent through the proxy would fail to connect, as nothing answers on port
    // 1.
    auto a = finish(WebRequest::get(http("/android/ad/pread/age_gate.pl")));
    auto b = finish(WebRequest::get(https("/android/ad/pread/age_gate.pl")));
    unsetenv("http_proxy");
    unsetenv("https_proxy");
    EXPECT_EQ(a->error(), "");
    EXPECT_EQ(b->error(), "");
}

class Awaiter : public Component {
public:
    std::shared_ptr<WebRequest> req;
    std::string seen;
    // url is taken by value because the argument is a temporary that dies with the startRoutine
    // statement, while the routine runs on in later frames. req is a member, so the request stays
    // referenced across the await.
    Routine fetch(std::string url) {
        req = WebRequest::get(url);
        co_await req;
        seen = req->text();
    }
};

TEST_F(WebRequestTest, RoutinesCanAwaitARequest) {
    auto* a = SceneObject::create("awaiter")->addComponent<Awaiter>();
    a->startRoutine(a->fetch(http("/android/ad/videoad/adnw_ember.pl")));
    EXPECT_TRUE(cc::test::pumpUntil(h, [&] { return !a->seen.empty(); }));
    EXPECT_EQ(a->seen, "15");
}

// A game run paces its headless frames by the wall clock while a request is open, so the
// simulated clock sees the server's real answer time, as a phone would.
TEST(WebRequestPacing, AnOpenRequestKeepsTheSimulatedClockWithTheWallClock) {
    EngineConfig config;
    config.headlessWaitsForWallTime = true;
    Harness h(config);
    cc::test::useLocalServer();
    localServer().setFault("/android/ad/pread/pread.pl", Fault::delay(0.5));
    h.step(2);
    double started = Time::realtimeAsDouble();
    auto r = WebRequest::post(localServer().httpsBaseUrl() + "/android/ad/pread/pread.pl", WWWForm());
    ASSERT_TRUE(h.stepUntil([&] { return r->isDone(); }, 1000000));
    double simulated = Time::realtimeAsDouble() - started;
    EXPECT_GE(simulated, 0.5);
    EXPECT_LT(simulated, 2.0);  // free-running frames would have counted minutes by now
    localServer().clearFaults();
}

TEST(WebRequestErrorText, MapsCodesAndStatuses) {
    using F = WebRequest::Failure;
    // A nonzero transport code decides before the status does: 63 with status 200 is TooLarge, not
    // None. With code 0 the status decides.
    EXPECT_EQ(WebRequest::failureOf(0, 200), F::None);
    EXPECT_EQ(WebRequest::failureOf(0, 404), F::HttpStatus);
    EXPECT_EQ(WebRequest::failureOf(60, 0), F::Tls);
    EXPECT_EQ(WebRequest::failureOf(7, 0), F::Transport);
    EXPECT_EQ(WebRequest::failureOf(63, 200), F::TooLarge);
    EXPECT_EQ(WebRequest::errorText(0, 200, "OK"), "");
    EXPECT_EQ(WebRequest::errorText(0, 302, "Found"), "");
    // With no reason phrase the text comes from the known statuses, and 599, which is not among
    // them, falls back to Unknown Status. A phrase sent with 599 is kept.
    EXPECT_EQ(WebRequest::errorText(0, 418, ""), "HTTP/1.1 418 I'm a teapot");
    EXPECT_EQ(WebRequest::errorText(0, 599, "Custom Reason"), "HTTP/1.1 599 Custom Reason");
    EXPECT_EQ(WebRequest::errorText(0, 599, ""), "HTTP/1.1 599 Unknown Status");
    EXPECT_EQ(WebRequest::errorText(28, 0, ""), "Timeout was reached");
    // The prefix is put before the transport text for the TLS codes 60 and 35, while 28 gets none.
    EXPECT_EQ(WebRequest::errorText(60, 0, ""), "SSLException: SSL peer certificate or SSH remote key was not OK");
    EXPECT_EQ(WebRequest::errorText(35, 0, ""), "SSLException: SSL connect error");
}

}  // namespace
