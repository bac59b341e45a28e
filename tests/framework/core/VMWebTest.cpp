/*
 * Runs VMWeb requests against the local maker server and checks what a caller reads once status is
 * true: the error, the text, picture or bytes, the filename and the error counter. A test first
 * sets the server's answers or faults, then takes an instance, starts a retrieve call and pumps
 * frames until it ends. The two numbers in a call limit the wait for the first answer and for the
 * address it may lead to. The offline time in VMNetwork is shared by all instances, so tests read
 * it to see which failures count towards offline.
 */
#include <gtest/gtest.h>

#include "framework/core/DebugMessages.h"
#include "framework/core/QueryForm.h"
#include "framework/core/VMNetwork.h"
#include "framework/core/VMWeb.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/net/WebRequest.h"
#include "platform/render/Texture2D.h"
#include "tests/tools/makerserver/LocalServer.h"

using namespace cc;
using cc::VelmoraWeb::VMWeb;
using cc::maker::Fault;
using cc::test::localServer;

namespace {

const std::string kPrefix = VMWeb::kErrorPrefix;

class VMWebTest : public ::testing::Test {
protected:
    void SetUp() override { cc::test::useLocalServer(); }
    // The host is read from the server settings at the time of the call, so a test that changes
    // androidHost must do it before asking for a url.
    std::string url(const std::string& path) { return ServerSettings::get().androidUrl(path); }
    // The user_id here is the text that the device identity test searches the log for, so the two
    // must stay equal.
    WWWForm form() { return queryToForm("own_apps=&app_name=abc&user_id=device-1234"); }
    // A request that never ends is recorded as a failure, but the test goes on, and its later
    // checks then read unfinished results.
    void finish(VMWeb* w) { EXPECT_TRUE(cc::test::pumpUntil(h, [&] { return w->status; })); }
    Harness h;
};

TEST_F(VMWebTest, TextAnswerThatIsAnAddressIsFollowedOnceWithTheSameForm) {
    const std::string list = url("/android/ad/appspot/appspot_list.pl");
    // The newline must be cut off before the address is followed, or the second request would not
    // arrive at the list path.
    localServer().setAnswer("/android/ad/pread/pread.pl", list + "\n");
    VMWeb* w = VMWeb::Instance();
    w->retrieveText(url("/android/ad/pread/pread.pl"), form(), 2, 3);
    finish(w);
    // The message after << is evaluated only when the check fails, which is when error holds a
    // value, so the dereference does not touch an empty optional.
    EXPECT_FALSE(w->error) << *w->error;
    EXPECT_EQ(w->textResult, "600,islandhopper,jellyjump,moonbakery");
    // The filename is that of the address that answered last; without the redirect it would be
    // pread.pl.
    EXPECT_EQ(w->filename, "appspot_list.pl");
    auto second = localServer().requestsTo("/android/ad/appspot/appspot_list.pl");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].fields, localServer().requestsTo("/android/ad/pread/pread.pl")[0].fields);

    // Only one redirect: an address answered by the redirect target is returned as text.
    localServer().setAnswer("/android/ad/appspot/appspot_list.pl", url("/android/ad/pread/age_gate.pl"));
    VMWeb* twice = VMWeb::Instance();
    twice->retrieveText(url("/android/ad/pread/pread.pl"), form(), 2, 3);
    finish(twice);
    EXPECT_EQ(twice->textResult, url("/android/ad/pread/age_gate.pl"));
    EXPECT_TRUE(localServer().requestsTo("/android/ad/pread/age_gate.pl").empty());
}

TEST_F(VMWebTest, NoRedirectTypeReturnsTheAddressAsTextNewlineIncluded) {
    const std::string target = url("/android/ad/appspot/appspot_list.pl") + "\n";
    localServer().setAnswer("/android/ad/pread/pread.pl", target);
    VMWeb* w = VMWeb::Instance();
    // The extra true before the time outs turns following off, so the address comes back as plain
    // text and is not trimmed.
    w->retrieveText(url("/android/ad/pread/pread.pl"), form(), true, 2, 3);
    finish(w);
    EXPECT_FALSE(w->error);
    EXPECT_EQ(w->textResult, target);
    EXPECT_EQ(w->filename, "pread.pl");
    EXPECT_TRUE(localServer().requestsTo("/android/ad/appspot/appspot_list.pl").empty());
}

TEST_F(VMWebTest, UnusableAnswersFailWithTheBarePrefixAndClearedResults) {
    const std::string path = "/android/ad/videoad/adnw_ember.pl";
    struct {
        Fault fault;
        std::string error;
    } cases[] = {
        {Fault::oneCharacterBody(), kPrefix},
        {Fault::notFoundBody(), kPrefix},
        {Fault::textBody(""), kPrefix},
        {Fault::httpStatus(404), kPrefix + "HTTP/1.1 404 Not Found"},
        {Fault::httpStatus(500), kPrefix + "HTTP/1.1 500 Internal Server Error"},
    };
    // One instance serves every case, so the counter builds up and text left from an earlier
    // answer would show.
    VMWeb* w = VMWeb::Instance();
    int n = 0;
    for (const auto& c : cases) {
        localServer().setFault(path, c.fault);
        w->retrieveText(url(path), form(), 2, 3);
        finish(w);
        ASSERT_TRUE(w->error);
        EXPECT_EQ(*w->error, c.error);
        EXPECT_EQ(w->textResult, "");
        // The counter rises by one with each failure and reaches 5 after the five cases; the
        // single good answer further down sets it back to 0.
        EXPECT_EQ(w->counter, ++n);
    }
    // HTTP statuses never report the device offline, however often they come.
    EXPECT_EQ(VMNetwork::VMNetworkTime(), 0.0f);
    localServer().clearFaults();
    w->retrieveText(url(path), form(), 2, 3);
    finish(w);
    EXPECT_FALSE(w->error);
    EXPECT_EQ(w->textResult, "15");
    EXPECT_EQ(w->counter, 0);
}

TEST_F(VMWebTest, FirstTlsFailureSwitchesEveryLaterRequestToTheOldTlsHost) {
    ServerSettings& s = ServerSettings::get();
    // The main host gets a certificate that does not fit and the old TLS host one that does, so
    // the first try fails in the handshake and the second can succeed.
    s.androidHost = urlAuthority(localServer().wrongCertBaseUrl());
    s.oldTlsHost = urlAuthority(localServer().httpsAltBaseUrl());
    const std::string path = "/android/ad/pread/pread.pl";
    VMWeb* w = VMWeb::Instance();
    w->retrieveText(url(path), form(), true, 2, 3);
    finish(w);
    EXPECT_TRUE(VMWeb::isOldSSL());
    EXPECT_FALSE(w->error) << *w->error;
    EXPECT_EQ(w->requestedUrl, localServer().httpsAltBaseUrl() + path);
    // The failed handshake is not charged to the caller: the repeated request succeeded, so there
    // is no error and the counter stays 0.
    EXPECT_EQ(w->counter, 0);
    VMWeb* later = VMWeb::Instance();
    later->retrieveText(url("/android/ad/videoad/adnw_ember.pl"), form(), 2, 3);
    // Read before any frame is pumped: the host is already swapped when the request starts, so
    // later requests do not fail once first.
    EXPECT_EQ(later->requestedUrl, localServer().httpsAltBaseUrl() + "/android/ad/videoad/adnw_ember.pl");
    finish(later);
    EXPECT_EQ(later->textResult, "15");
    for (const auto& r : localServer().requests()) EXPECT_EQ(r.host, urlAuthority(localServer().httpsAltBaseUrl()));
}

TEST_F(VMWebTest, OfflineFailsInTheSameFrameWithoutARequest) {
    h.setReachability(NetworkReachability::NotReachable);
    VMWeb* w = VMWeb::Instance();
    w->retrieveText(url("/android/ad/pread/pread.pl"), form(), 2, 3);
    // No frame has run yet, so the failure must have been set inside retrieveText. Callers can
    // therefore find status true right after the call.
    EXPECT_TRUE(w->status);
    EXPECT_EQ(w->error, std::string(VMWeb::kNoNetworkError));
    // A few frames give a request that was started by mistake the time to reach the server before
    // the count is read.
    h.step(3);
    EXPECT_EQ(localServer().requestCount(), 0u);
}

TEST_F(VMWebTest, ZeroFirstTimeOutWaitsSevenSecondsAndTimeOutsCountTowardsOffline) {
    localServer().setFault("/android/ad/pread/pread.pl", Fault::delay(60));
    VMWeb* w = VMWeb::Instance();
    // With a limit of 1 a single counted failure already reports the device offline. Without this
    // line it takes two, as the transport failure test shows.
    w->maxerrors = 1;
    double started = Time::realtimeAsDouble();
    w->retrieveText(url("/android/ad/pread/pread.pl"), form(), 0, 0);
    finish(w);
    double waited = Time::realtimeAsDouble() - started;
    EXPECT_GE(waited, 7.0);
    // The upper bound leaves a tenth of a second for the frame in which the time out is noticed.
    EXPECT_LT(waited, 7.1);
    EXPECT_EQ(w->error, kPrefix);
    // The offline time is a point on the startup clock, 30 seconds ahead, and not a duration.
    EXPECT_NEAR(VMNetwork::VMNetworkTime(), Time::realtimeSinceStartup() + 30.0f, 0.1f);
    EXPECT_EQ(WebRequest::activeCount(), 1u);  // timed out, but not cancelled
    w->destroyInstance();                      // the owner goes: the transfer goes with it
    h.step();
    EXPECT_EQ(WebRequest::activeCount(), 0u);
    localServer().clearFaults();
}

TEST_F(VMWebTest, ATimedOutRequestNobodyDestroysIsGivenUpAfterItsGrace) {
    localServer().setFault("/android/ad/pread/pread.pl", Fault::delay(60));
    // The grace is set through a returned reference and belongs to the class, not to one instance.
    // It is shortened here so that the transfer is given up long before the server's 60 seconds
    // are over.
    VMWeb::lateAnswerGrace() = 0.3f;
    VMWeb* w = VMWeb::Instance();
    w->retrieveText(url("/android/ad/pread/pread.pl"), form(), 0.05f, 0);
    finish(w);
    EXPECT_EQ(w->error, kPrefix);
    EXPECT_EQ(WebRequest::activeCount(), 1u);  // timed out, not cancelled
    // The instance stays; frames wait at most 2 ms each: some 3 s, against the server's 60.
    EXPECT_TRUE(cc::test::pumpUntil(h, [] { return WebRequest::activeCount() == 0; }, 1500));
    EXPECT_EQ(w->error, kPrefix);  // the given-up transfer changes nothing for the caller
    localServer().clearFaults();
}

TEST_F(VMWebTest, ALateAnswerAfterTheTimeOutIsIgnored) {
    localServer().setFault("/android/ad/appspot/appspot_list.pl", Fault::delay(0.3));
    VMWeb* w = VMWeb::Instance();
    // The first limit of 0.05 s passes well before the answer at 0.3 s, so the caller has its
    // error while the transfer is still running.
    w->retrieveText(url("/android/ad/appspot/appspot_list.pl"), form(), 0.05f, 3);
    finish(w);
    EXPECT_EQ(w->error, kPrefix);
    ASSERT_TRUE(cc::test::pumpUntil(h, [] { return WebRequest::activeCount() == 0; }));  // the answer came
    h.step(3);
    EXPECT_EQ(w->error, kPrefix);
    EXPECT_EQ(w->textResult, "");
    // A good answer normally sets the counter to 0. Still 1 here means that the late one was not
    // processed at all.
    EXPECT_EQ(w->counter, 1);
}

TEST_F(VMWebTest, ZeroSecondTimeOutEndsTheRedirectPhaseAtOnce) {
    localServer().setAnswer("/android/ad/pread/pread.pl", url("/android/ad/appspot/appspot_list.pl"));
    // The redirect target answers a little later, so its answer cannot already be there when
    // phase two ends (on a fast loopback it sometimes was).
    localServer().setFault("/android/ad/appspot/appspot_list.pl", Fault::delay(0.3));
    VMWeb* w = VMWeb::Instance();
    // Unlike a first limit of 0, which stands for seven seconds, a second limit of 0 means no
    // wait: the first answer arrives in time, but following its address fails at once.
    w->retrieveText(url("/android/ad/pread/pread.pl"), form(), 2, 0);
    finish(w);
    EXPECT_EQ(w->error, kPrefix);
    EXPECT_EQ(w->textResult, "");
}

TEST_F(VMWebTest, TransportFailuresReportOfflineAfterMaxErrors) {
    // Nothing is expected to listen on port 1, so the connection is refused quickly instead of
    // running into the time out.
    ServerSettings::get().androidHost = "127.0.0.1:1";
    VMWeb* w = VMWeb::Instance();
    w->retrieveText(url("/x"), form(), 2, 3);
    finish(w);
    EXPECT_EQ(w->error, kPrefix + "Couldn't connect to server");
    // One transport failure is below the limit and leaves the offline time at 0. The second on the
    // same instance reaches it and sets the time 30 seconds ahead.
    EXPECT_EQ(VMNetwork::VMNetworkTime(), 0.0f);
    w->retrieveText(url("/x"), form(), 2, 3);
    finish(w);
    EXPECT_EQ(w->counter, 2);
    EXPECT_GT(VMNetwork::VMNetworkTime(), 29.0f);
}

TEST_F(VMWebTest, ImageAndBinaryAnswers) {
    // All three requests are started before the first is waited for, so they overlap and each
    // result has to land in its own instance.
    VMWeb* img = VMWeb::Instance();
    img->retrieveImage(url("/android/ad/houseads/houseads.pl"), form(), 2, 3);
    VMWeb* bin = VMWeb::Instance();
    bin->retrieveBinary(url("/media/pp/com.velmora.islandhopper.jpg"), form(), 2, 7, true);
    VMWeb* notPicture = VMWeb::Instance();
    notPicture->retrieveImage(url("/android/ad/appspot/appspot_list.pl"), form(), 2, 3);
    finish(img);
    finish(bin);
    finish(notPicture);
    ASSERT_TRUE(img->imageResult);
    EXPECT_EQ(img->imageResult->width(), 320);
    // The request went to houseads.pl, yet the filename names the picture, so callers can use it
    // to tell which picture they got.
    EXPECT_EQ(img->filename, "com.velmora.moonbakery.png");
    EXPECT_GT(bin->bytesResult.size(), 100u);
    EXPECT_EQ(bin->filename, "com.velmora.islandhopper.jpg");
    EXPECT_TRUE(bin->sceneObject().isPersistent());
    // Text in place of a picture must end as an error, so a caller need not tell a missing picture
    // from a successful answer.
    EXPECT_TRUE(notPicture->error);
    EXPECT_FALSE(notPicture->imageResult);
}

TEST_F(VMWebTest, OversizedAnswersFailWithAClearTextAndDoNotReportTheDeviceOffline) {
    WebRequest::setMaxBodyBytes(100);
    Texture2D::setDecodeLimits({.maxWidth = 64, .maxHeight = 64, .maxPixels = 64 * 64});
    // 101 characters are one more than the limit of 100, the smallest body that must be refused.
    localServer().setAnswer("/android/ad/pread/pread.pl", std::string(101, 'x'));
    struct Case {
        std::string path;
        bool image;
        std::string error;
    } cases[] = {
        {"/android/ad/pread/pread.pl", false, kPrefix + "Answer larger than the limit of 100 bytes"},
        // The 320x50 house banner passes the default body limit and meets the decode limit.
        {"/android/ad/houseads/houseads.pl", true,
         kPrefix + "a picture of 320x50 pixels is over the limit of 64x64 (4096 pixels)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The picture needs the normal body limit back; under 100 bytes it could be refused for
        // its length and never reach the decoder whose limit this case is about.
        if (c.image) WebRequest::setMaxBodyBytes(WebRequest::kDefaultMaxBodyBytes);
        // A new capture for each case, so the message found below cannot come from the case
        // before.
        LogCapture log;
        VMWeb* w = VMWeb::Instance();
        w->maxerrors = 1;
        if (c.image) w->retrieveImage(url(c.path), form(), 2, 3);
        else w->retrieveText(url(c.path), form(), 2, 3);
        finish(w);
        EXPECT_EQ(w->error, c.error);
        EXPECT_EQ(w->textResult, "");
        EXPECT_FALSE(w->imageResult);
        EXPECT_TRUE(log.contains(c.error));
        EXPECT_EQ(VMNetwork::VMNetworkTime(), 0.0f);  // the server answered: not offline
        w->destroyInstance();
    }
    // The body limit is a setting of the class and would outlast this test's requests if it were
    // not put back.
    WebRequest::setMaxBodyBytes(WebRequest::kDefaultMaxBodyBytes);
}

TEST_F(VMWebTest, HttpStatusesDoNotCountTowardsOfflineWhateverTheirDigits) {
    // The status decides, not the text: "HTTP/1.1 418 I'm a teapot" and "HTTP/1.1 599 Unknown
    // Status" hold none of the digit pairs "40", "50", "30".
    for (int code : {418, 599, 404}) {
        SCOPED_TRACE(code);
        localServer().setFault("/android/ad/pread/pread.pl", Fault::httpStatus(code));
        VMWeb* w = VMWeb::Instance();
        // One counted error would be enough to report offline, so an offline time of 0 after one
        // failure shows that the status was not counted.
        w->maxerrors = 1;
        w->retrieveText(url("/android/ad/pread/pread.pl"), form(), 2, 3);
        finish(w);
        // rfind with position 0 only tests the start of the text, which leaves the reason phrase
        // after the code open.
        EXPECT_EQ(w->error->rfind(kPrefix + "HTTP/1.1 " + std::to_string(code), 0), 0u) << *w->error;
        EXPECT_EQ(VMNetwork::VMNetworkTime(), 0.0f);
        w->destroyInstance();
    }
}

TEST_F(VMWebTest, DeviceIdentityOnlyReachesTheLogBehindTheDebugSwitch) {
    // A little late, so the request is still open for at least one progress line (on a kept-alive
    // loopback connection the answer could otherwise be there before the first frame).
    Fault late = Fault::httpStatus(503);
    late.delaySeconds = 0.05;
    localServer().setFault("/android/ad/pread/pread.pl", late);
    // The capture begins before the request, so lines written at the start are searched too.
    LogCapture quiet;
    VMWeb* w = VMWeb::Instance();
    w->retrieveText(url("/android/ad/pread/pread.pl"), form(), 2, 3);
    finish(w);
    EXPECT_FALSE(quiet.contains("device-1234"));
    // The failure itself is logged even without the switch; only the details that name the device
    // are held back.
    EXPECT_TRUE(quiet.contains("VMWEB ERROR loading page: HTTP/1.1 503"));
    EXPECT_TRUE(DebugMessages::messages().empty());

    LogCapture loud;
    VMWeb* d = VMWeb::Instance();
    // The switch has to be on before the call, because the message written at the start is one of
    // the three expected below.
    d->printDebug = true;
    d->retrieveText(url("/android/ad/pread/pread.pl"), form(), 2, 3);
    finish(d);
    EXPECT_TRUE(loud.contains("device-1234"));
    EXPECT_GE(DebugMessages::messages().size(), 3u);  // start, progress, failure
}

}  // namespace
