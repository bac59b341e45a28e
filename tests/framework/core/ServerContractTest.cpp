/*
 * Pins down how text from the server becomes values the app can use: numbers, image addresses,
 * network and spot lists, links, query fields and file names, and how a server address becomes
 * request URLs. The parsers are called directly with literal text, without an engine. Malformed
 * input gives an empty optional, an empty string or zero, depending on the parser, and the tests
 * fix which one. The ServerSettings tests first choose a server with useServer and then read the
 * URLs built from it.
 */
#include <gtest/gtest.h>

#include "framework/core/QueryForm.h"
#include "framework/core/SafeFileName.h"
#include "framework/core/ServerContract.h"
#include "framework/core/ServerSettings.h"

using namespace cc;
using namespace cc::contract;

TEST(ServerContract, WholeNumbers) {
    struct {
        const char* text;
        // The optional keeps failure apart from a real 0. The lowest int is written as -2147483647
        // - 1 because 2147483648 does not fit an int literal.
        std::optional<int> want;
    } cases[] = {{"600", 600}, {"  -12 ", -12}, {"+7", 7}, {"", std::nullopt}, {"12a", std::nullopt},
                 {"-", std::nullopt}, {"99999999999", std::nullopt}, {"2147483647", 2147483647},
                 {"-2147483648", -2147483647 - 1}, {"1 2", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(parseWholeNumber(c.text), c.want) << c.text;
    EXPECT_EQ(parseWholeSeconds("15"), 15);
    // Here failure and zero look the same: text that is no number counts as 0 seconds.
    EXPECT_EQ(parseWholeSeconds("soon"), 0);
}

TEST(ServerContract, ImageAddress) {
    // The line break at the end is trimmed, and the file name is what follows the last slash.
    auto a = parseImageAddress("https://localhost/media/pp/com.velmora.x_landscape.jpg\n");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->url, "https://localhost/media/pp/com.velmora.x_landscape.jpg");
    EXPECT_EQ(a->fileName, "com.velmora.x_landscape.jpg");
    EXPECT_FALSE(parseImageAddress("no image today"));
    EXPECT_FALSE(parseImageAddress(""));
}

TEST(ServerContract, NetworkLists) {
    NetworkList per = parseNetworkList("admobinterstitial: 20 ,adxinterstitial,velmorainterstitial");
    EXPECT_EQ(per.slots[0], "admobinterstitial: 20 ");  // the slot keeps its full text
    EXPECT_EQ(per.slots[1], "adxinterstitial");
    // The wait comes from the number after the colon, spaces allowed. Zero, negative and
    // unreadable numbers all give 0, as the next three checks show.
    EXPECT_EQ(per.waitSeconds, 20);
    EXPECT_EQ(parseNetworkList("a:0,b").waitSeconds, 0);
    EXPECT_EQ(parseNetworkList("a:-5,b").waitSeconds, 0);
    EXPECT_EQ(parseNetworkList("a:x").waitSeconds, 0);
    NetworkList boot = parseStartupNetworkList("admobinterstitial,DONTgetPrioList,adxinterstitial");
    // The marker sets the flag and leaves its own slot empty. The entries after it keep their
    // positions, so adxinterstitial stays in slot 2.
    EXPECT_TRUE(boot.dontGetPrioList);
    EXPECT_EQ(boot.slots[1], "");
    EXPECT_EQ(boot.slots[2], "adxinterstitial");
    EXPECT_EQ(boot.waitSeconds, 0);
    std::string many;
    // Each name ends with a comma, so 35 names make 36 pieces. Slots 0 to 29 take 30 of them and 6
    // are dropped.
    for (int i = 0; i < 35; ++i) many += "n" + std::to_string(i) + ",";
    NetworkList big = parseNetworkList(many);
    EXPECT_EQ(big.slots[29], "n29");
    EXPECT_EQ(big.droppedEntries, 6u);  // five names and the empty piece after the last ","
    NetworkList commas = parseNetworkList(",,,");
    for (const auto& s : commas.slots) EXPECT_EQ(s, "");
}

TEST(ServerContract, InterstitialChoice) {
    // The separator is the section sign, two bytes in UTF-8. The URLs are the third and fifth
    // pieces. A hex escape swallows every hex digit after it, so text starting with a to f or a
    // digit would need a split literal here.
    InterstitialChoice c = parseInterstitialChoice("ad1\xC2\xA7p\xC2\xA7https://x/p.png\xC2\xA7l\xC2\xA7https://x/l.png");
    EXPECT_EQ(c.name, "ad1");
    EXPECT_EQ(c.portraitUrl, "https://x/p.png");
    EXPECT_EQ(c.landscapeUrl, "https://x/l.png");
    // The same sign as a single Latin-1 byte is accepted too. With only three pieces the landscape
    // URL stays empty.
    InterstitialChoice latin = parseInterstitialChoice("ad2\xA7-\xA7p.png");
    EXPECT_EQ(latin.portraitUrl, "p.png");
    EXPECT_EQ(latin.landscapeUrl, "");
    EXPECT_EQ(parseInterstitialChoice("").name, "");
}

TEST(ServerContract, SpotListsAndLinks) {
    auto list = parseSpotList("600,islandhopper,jellyjump");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->reloadSeconds, 600);
    EXPECT_EQ(list->entries, (std::vector<std::string>{"islandhopper", "jellyjump"}));
    // Empty text gives no list at all, while an unreadable first entry still gives a list, with 0
    // seconds.
    EXPECT_FALSE(parseSpotList(""));
    EXPECT_EQ(parseSpotList("abc,x")->reloadSeconds, 0);
    // The flag removes the slash before the question mark. Without it the link stays as written.
    EXPECT_EQ(parseLink("market://details/?id=com.a", true), "market://details?id=com.a");
    EXPECT_EQ(parseLink("market://details/?id=com.a", false), "market://details/?id=com.a");
    EXPECT_EQ(parseLink(" https://x/y \n", false), "https://x/y");
    // Refused are other schemes, empty text and a line break inside the link. Whitespace around a
    // link is only trimmed, as above.
    for (const char* bad : {"intent://x", "file:///etc/passwd", "javascript:alert(1)", "", "http://a\nb"})
        EXPECT_FALSE(parseLink(bad, true)) << bad;
}

TEST(QueryForm, SplitsTheCommonQueryWithEachCallersFilter) {
    // Holds one of each odd case: an empty value, an empty name, a piece without "=" and a value
    // with a second "=".
    const char* q = "own_apps=&app_ver=1.0&=orphan&novalue&app_name=abc&k=v=w";
    WWWForm all = queryToForm(q, QueryFilter{.skipEmptyName = false});
    // The piece without "=" is left out, and "k=v=w" keeps only "v".
    std::vector<WWWForm::Field> want = {{"own_apps", ""}, {"app_ver", "1.0"}, {"", "orphan"}, {"app_name", "abc"}, {"k", "v"}};
    EXPECT_EQ(all.fields(), want);
    WWWForm named = queryToForm(q);
    // The default filter also drops the field with the empty name: 5 - 1 = 4.
    EXPECT_EQ(named.size(), 4u);
    WWWForm age = queryToForm(q, QueryFilter{.skipNames = {"own_apps"}});
    EXPECT_EQ(age.fields().front().first, "app_ver");
    EXPECT_TRUE(queryToForm("").empty());
}

TEST(SafeFileName, ServerNamesCannotLeaveTheCacheFolder) {
    struct {
        const char* in;
        const char* want;
    } cases[] = {
        {"com.velmora.app.jpg", "com.velmora.app.jpg"},
        {"../../etc/passwd", "passwd"},
        {"..", ""},
        {"...", ""},
        {"a/../../b.png", "b.png"},
        {"..\\..\\win.ini", "win.ini"},
        {"x\n\r\t\x01y.png", "xy.png"},
        {"a..b.png", "a.b.png"},
        {"/", ""},
        {"C:evil.jpg", "Cevil.jpg"},
    };
    // Only the part after the last slash or backslash survives. Control characters and colons are
    // removed, runs of dots shrink to one, and a name made of dots alone becomes empty.
    for (const auto& c : cases) EXPECT_EQ(safeFileName(c.in), c.want) << c.in;
    std::string longName(500, 'a');
    std::string cut = safeFileName(longName + ".jpg");
    EXPECT_EQ(cut.size(), kMaxSafeFileNameLength);
    // The cut is taken from the stem, so the extension survives and the file type stays readable.
    EXPECT_EQ(cut.substr(cut.size() - 4), ".jpg");
    // A cut that ends on a dot must not join it with the extension's dot.
    std::string dotted = safeFileName(std::string(115, 'a') + "." + std::string(100, 'b') + ".jpg");
    EXPECT_EQ(dotted, std::string(115, 'a') + ".jpg");
}

TEST(ServerSettings, HostSwitchReplacesOnlyThatExactHost) {
    // Only the authority after the scheme changes. The same text inside the query stays.
    EXPECT_EQ(replaceAuthority("https://ads.example:8443/a?b=https://ads.example:8443", "ads.example:8443", "old:1"),
              "https://old:1/a?b=https://ads.example:8443");
    EXPECT_EQ(replaceAuthority("https://other/a", "ads.example", "old"), "https://other/a");
    // A host that merely begins with the searched name is a different host and must not match.
    EXPECT_EQ(replaceAuthority("https://ads.example.evil/a", "ads.example", "old"), "https://ads.example.evil/a");
    ServerSettings s;
    EXPECT_TRUE(s.useServer("http://localhost:8080"));
    EXPECT_EQ(s.androidUrl("/x"), "http://localhost:8080/x");
    // The app's name becomes a subdomain in front of the host, and the port is kept.
    EXPECT_EQ(s.levelLogUrl("abc"), "http://abc.localhost:8080/android/ad/pread/a.pl");
    EXPECT_FALSE(s.useServer("ftp://x"));
}

TEST(ServerSettings, LevelLogsToAnAddressNameTheAppsHostInTheHostHeader) {
    struct Case {
        const char* server;
        const char* url;
        const char* hostHeader;
    } cases[] = {
        {"https://localhost:8443", "https://abc.localhost:8443/android/ad/pread/a.pl", ""},
        {"http://ads.example", "http://abc.ads.example/android/ad/pread/a.pl", ""},
        {"https://10.0.0.7:8443", "https://10.0.0.7:8443/android/ad/pread/a.pl", "abc.10.0.0.7:8443"},
        {"http://[::1]:8080", "http://[::1]:8080/android/ad/pread/a.pl", "abc.[::1]:8080"},
        // Digits and dots, but a name.
        {"http://1.2.3.example", "http://abc.1.2.3.example/android/ad/pread/a.pl", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        ServerSettings s;
        ASSERT_TRUE(s.useServer(c.server));
        // A subdomain cannot be put in front of an IP address. For those servers the URL keeps the
        // address and the Host header carries the app's host, as in abc.10.0.0.7:8443. For named
        // hosts the header stays empty.
        ServerSettings::LevelLogTarget t = s.levelLogTarget("abc");
        EXPECT_EQ(t.url, c.url);
        EXPECT_EQ(t.hostHeader, c.hostHeader);
    }
}
