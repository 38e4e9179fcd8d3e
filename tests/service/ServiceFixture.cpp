/*
 * Shared fixture for the service tests. SetUp starts a Service on an in-memory database, with
 * system-chosen ports and throttles raised, sending messages to a per-test temporary outbox file
 * and to the console_ stream. TearDown destroys the service and deletes that file. The helpers
 * build URLs from the ports the running service reports and send script calls through the
 * fixture's transport. Others read results back from the store, the outbox file or the service
 * clock. Restart swaps in a service with other options but keeps the same outbox file and console
 * stream. The free functions read a PNG's size, decode a QR code with zbarimg, and cut text out
 * between two markers.
 */
#include "ServiceFixture.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <httplib.h>

#include "protocol/Transport.h"
#include "protocol/Version.h"
#include "rules/DemoData.h"
#include "rules/PasswordHash.h"
#include "rules/ServiceLevels.h"

namespace velmora::service::testing {

void ServiceTest::SetUp() {
    // Must be set before TestOptions is called, because TestOptions copies outboxFile_. The random
    // token keeps the outbox files of different fixtures apart.
    outboxFile_ =
        (std::filesystem::temp_directory_path() / ("velmora-outbox-" + RandomToken() + ".txt"))
            .string();
    service_ = std::make_unique<Service>(TestOptions(), console_);
    std::string error;
    ASSERT_TRUE(service_->Start(error)) << error;
}

ServiceOptions ServiceTest::TestOptions() const {
    ServiceOptions options;
    // Port 0 lets the system pick free ports; the URL helpers ask the service which ports it got.
    options.port = 0;
    options.filePort = 0;
    options.outsidePort = 0;
    options.database = ":memory:";
    options.outboxFile = outboxFile_;
    options.completeOrdersInBackground = false;
    // Tests of other things send wrong passwords and ask for codes freely; the throttles have
    // tests of their own.
    options.guesses.perAccount = 1000000;
    options.guesses.perAddress = 1000000;
    options.codes.smsPerMinute = 1000000;
    options.codes.picturesPerMinute = 1000000;
    return options;
}

void ServiceTest::Restart(const ServiceOptions& options) {
    // The old service is destroyed before the new one is built, so the two never run at once.
    service_.reset();
    service_ = std::make_unique<Service>(options, console_);
    std::string error;
    ASSERT_TRUE(service_->Start(error)) << error;
}

void ServiceTest::TearDown() {
    service_.reset();
    // The non-throwing overload is used, so a test that never wrote the file does not fail here.
    std::error_code ignored;
    std::filesystem::remove(outboxFile_, ignored);
}

std::string ServiceTest::scriptUrl(const std::string& script) const {
    return "http://127.0.0.1:" + std::to_string(service_->port()) + "/" + script;
}

std::string ServiceTest::fileUrl(const std::string& file) const {
    return "http://127.0.0.1:" + std::to_string(service_->filePort()) + "/" + file;
}

std::string ServiceTest::outsideUrl(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(service_->outsidePort()) + "/" + path;
}

ScriptResult ServiceTest::Call(const std::string& script, const std::vector<std::string>& fields) {
    // The signed call goes to the service's base URL, with the script name passed on its own.
    return CallServerScript(transport_, scriptUrl(""), script, fields);
}

ScriptResult ServiceTest::CallUnsigned(const std::string& script,
                                       const std::vector<std::string>& fields) {
    return CallUnsignedScript(transport_, scriptUrl(""), script, fields);
}

std::string ServiceTest::PostRaw(const std::string& script, const std::string& body) {
    // Any bytes at all, an empty body included (the client's transport sends none then).
    httplib::Client client("127.0.0.1", service_->port());
    const httplib::Result result =
        client.Post(("/" + script).c_str(), body, "application/x-www-form-urlencoded");
    // A failed request and a status other than 200 both give an empty string, the same as an empty
    // answer.
    return result && result->status == 200 ? BodyText(result->body) : std::string();
}

std::string ServiceTest::Fetch(const std::string& url, std::string* headers) {
    HttpRequest request;
    request.url = url;
    ExchangeNotes notes;
    // When headers is given, it receives the raw response headers recorded in the exchange notes.
    std::string body = transport_.HttpTransport(request, &notes);
    if (headers != nullptr) {
        *headers = notes.headers;
    }
    return body;
}

ServerResponse ServiceTest::Login(const std::string& name, const std::string& password) {
    // The client version and "PC" are the third and fourth login fields.
    return Call("denglu.php", {name, password, std::string(ClientVersion), "PC"}).answer;
}

bool ServiceTest::CanLogIn(const std::string& name, const std::string& password) {
    return Login(name, password).contains("登录成功");
}

bool ServiceTest::PaymentPasswordIs(const std::string& name, const std::string& payment) {
    const std::optional<Account> account = store().FindAccount(name);
    // An unknown name gives false as well as a wrong payment password.
    return account && VerifySecret(payment, account->paymentHash);
}

void ServiceTest::AddAccount(const std::string& name, const std::string& password,
                             const std::string& payment, std::string_view level,
                             const std::string& mobile) {
    Account account;
    account.name = name;
    // The store gets hashes made by the same HashSecret that VerifySecret checks against.
    account.passwordHash = HashSecret(password);
    account.paymentHash = HashSecret(payment);
    account.realName = "测试用户";
    account.mobile = mobile;
    account.level = std::string(level);
    account.registeredOn = "2024-01-01";
    ASSERT_TRUE(store().InsertAccount(account));
}

// Amounts are in fen. The bank fields are filled only when a card is given, and the passwords are
// fixed at demo1234 and pay123456.
void ServiceTest::AddFundedAccount(const std::string& name, std::int64_t fundsFen,
                                   std::int64_t creditFen, const std::string& card) {
    Account account;
    account.name = name;
    account.passwordHash = HashSecret("demo1234");
    account.paymentHash = HashSecret("pay123456");
    account.realName = "测试用户";
    account.mobile = "13700001111";
    account.level = std::string(ProfessionalLevel);
    account.fundsFen = fundsFen;
    account.creditFen = creditFen;
    if (!card.empty()) {
        account.cardNumber = card;
        account.bankName = "建设银行";
        account.cardRemark = "测试支行";
    }
    account.registeredOn = "2024-01-01";
    ASSERT_TRUE(store().InsertAccount(account));
}

Account ServiceTest::AccountNamed(const std::string& name) {
    // An unknown name gives a default-built Account instead of failing.
    return store().FindAccount(name).value_or(Account{});
}

std::string ServiceTest::LastSms(const std::string& mobile) {
    // The messages as sent, from the outbox file: the database keeps passwords masked.
    std::ifstream file(outboxFile_);
    std::string line;
    std::string text;
    while (std::getline(file, line)) {
        // The tab after the mobile stops a shorter number from matching a longer one. Each later
        // match overwrites text, so the newest message wins; the result is empty when nothing
        // matches.
        if (line.starts_with(mobile + "\t")) {
            text = line.substr(mobile.size() + 1);
        }
    }
    return text;
}

void ServiceTest::MoveClockToNext(int hour) {
    const std::time_t now = static_cast<std::time_t>(service_->clock().now());
    std::tm local{};
    localtime_r(&now, &local);
    const int secondsToday = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // Aims at half past the given hour, local time. Example: at 10:00 with hour 9, 34200 − 36000 =
    // −1800, plus 86400 gives 84600, which is 09:30 the next day. At exactly 09:30, ahead is 0, so
    // the clock moves a full day.
    int ahead = hour * 3600 + 1800 - secondsToday;
    if (ahead <= 0) {
        ahead += 86400;
    }
    service_->clock().advance(ahead);
}

std::pair<int, int> PngSize(const std::string& png) {
    // The input must have the 8-byte PNG signature and an IHDR chunk type at byte 12; anything
    // else, or fewer than 24 bytes, gives {0, 0}.
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0 ||
        png.compare(12, 4, "IHDR") != 0) {
        return {0, 0};
    }
    // Reads 4 bytes big-endian: width at byte 16, height at byte 20.
    auto read = [&png](std::size_t at) {
        int value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value = value * 256 + static_cast<unsigned char>(png[at + i]);
        }
        return value;
    };
    return {read(16), read(20)};
}

std::optional<std::string> DecodeQrCode(const std::string& png) {
    // Returns nullopt without zbarimg, so callers can tell "cannot decode" apart from an empty
    // result.
    if (!std::filesystem::exists("/usr/bin/zbarimg")) {
        return std::nullopt;
    }
    const std::string file =
        (std::filesystem::temp_directory_path() / ("velmora-qr-" + RandomToken() + ".png"))
            .string();
    std::ofstream(file, std::ios::binary) << png;
    std::string decoded;
    if (FILE* reader = popen(("/usr/bin/zbarimg -q --raw " + file + " 2>/dev/null").c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, reader) != nullptr) {
            decoded += buffer;
        }
        pclose(reader);
    }
    std::filesystem::remove(file);
    // Only the single trailing newline that zbarimg prints after the text is dropped.
    if (decoded.ends_with('\n')) {
        decoded.pop_back();
    }
    return decoded;
}

std::string TextBetween(const std::string& text, const std::string& start, const std::string& end) {
    const std::size_t from = text.find(start);
    if (from == std::string::npos) {
        return {};
    }
    const std::size_t begin = from + start.size();
    // The end marker is searched only after the start marker. Example: "a[b]c" with "[" and "]"
    // gives "b"; if either marker is missing, the result is empty.
    const std::size_t to = text.find(end, begin);
    return to == std::string::npos ? std::string() : text.substr(begin, to - begin);
}

}  // namespace velmora::service::testing
