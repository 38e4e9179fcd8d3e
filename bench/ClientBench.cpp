// Figures of the client against a running stand-in service (the bench script starts one with
// "--delay shuaxin.php=2000"):
//   client_bench round-trip URL      one script exchange through CallServerScript vs a bare libcurl
//                                    POST of the same bytes on a kept connection (microseconds)
//   client_bench session URL USER PASSWORD
//                                    the whole window set built and logged in on the offscreen
//                                    platform: peak memory after login (KiB), and the longest
//                                    gap between paints of the main window while a 2-second
//                                    refresh answer is awaited (ms); then every pane not yet
//                                    shown is built: the slowest build (ms) and the peak memory
//                                    with every pane built (KiB)
//   client_bench records             the records list filled with a 500-line answer, and those
//                                    500 lines exported as XLSX and as CSV (ms, medians)
// Prints "name value" lines; never a test.
#include <curl/curl.h>

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "account/LoginPane.h"
#include "app/ClientWindows.h"
#include "app/StartClient.h"
#include "centre/PersonalCentrePane.h"
#include "protocol/Gbk.h"
#include "protocol/Message.h"
#include "protocol/Script.h"
#include "protocol/Transport.h"
#include "records/AccountRecordsPane.h"
#include "records/RecordExport.h"
#include "records/RecordRows.h"
#include "shell/AccountState.h"
#include "shell/Clock.h"
#include "shell/EventLoopTransport.h"
#include "shell/MainWindow.h"
#include "shell/Pane.h"
#include "shell/QtPrompter.h"
#include "ui/HintEdit.h"

namespace {

using Steady = std::chrono::steady_clock;
constexpr int kRounds = 2000;
constexpr const char* kScript = "qiandaojilu.php";  // without its fields: a quick refusal

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

std::size_t Discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

// The two exchanges alternate, so that a machine whose load changes meanwhile weighs on both
// alike.
int RoundTrip(const std::string& baseUrl) {
    velmora::CurlTransport transport;
    const std::string body = *velmora::BuildServerRequest({});
    const std::string url = baseUrl + kScript;
    CURL* handle = curl_easy_init();
    curl_slist* headers =
        curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Discard);
    std::vector<double> ours;
    std::vector<double> bare;
    for (int i = 0; i < kRounds; ++i) {
        auto start = Steady::now();
        velmora::CallServerScript(transport, baseUrl, kScript, {});
        ours.push_back(std::chrono::duration<double, std::micro>(Steady::now() - start).count());
        start = Steady::now();
        curl_easy_perform(handle);
        bare.push_back(std::chrono::duration<double, std::micro>(Steady::now() - start).count());
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(handle);
    const double a = Median(ours);
    const double b = Median(bare);
    std::printf("round-trip-us %.1f\nbare-kept-us %.1f\nround-trip-ratio %.2f\n", a, b,
                b > 0 ? a / b : 0);
    return 0;
}

// A "/proc/self/status" figure in KiB: "VmHWM" (peak) or "VmRSS" (now).
long StatusKiB(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(static_cast<qsizetype>(std::strlen(key)))
                .trimmed()
                .split(' ')
                .value(0)
                .toLong();
        }
    }
    return 0;
}
long PeakKiB() {
    return StatusKiB("VmHWM:");
}

// Notes the time of every paint of one window.
class PaintClock final : public QObject {
public:
    std::vector<qint64> paints;
    QElapsedTimer clock;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            paints.push_back(clock.elapsed());
        }
        return QObject::eventFilter(watched, event);
    }
};

int Session(int argc, char** argv, const std::string& baseUrl, const QString& user,
            const QString& password) {
    QApplication app(argc, argv);
    velmora::PrepareFonts();
    std::printf("rss-after-start-kib %ld\n", StatusKiB("VmRSS:"));
    velmora::CurlTransport network;
    velmora::EventLoopTransport transport(network);
    velmora::AccountState account;
    velmora::QtPrompter prompter;
    velmora::Clock clock;
    velmora::Endpoints endpoints;
    endpoints.PrimaryServerUrl = baseUrl;
    velmora::ClientContext context{account, endpoints, transport, prompter, clock, {}};
    std::unique_ptr<velmora::MainWindow> window(velmora::BuildClientWindows(context));
    prompter.setOwner(window.get());
    std::printf("rss-after-build-kib %ld\n", StatusKiB("VmRSS:"));
    window->show();
    context.panes.login->show();
    QCoreApplication::processEvents();
    std::printf("rss-after-show-kib %ld\n", StatusKiB("VmRSS:"));

    context.panes.login->userNameBox()->setValue(user);
    context.panes.login->passwordBox()->setValue(password);
    context.panes.login->Login();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (!account.LoggedIn) {
        std::fprintf(stderr, "client_bench: the login as %s did not succeed\n", qPrintable(user));
        return 1;
    }
    std::printf("peak-after-login-kib %ld\n", PeakKiB());

    // The window asks to be painted every 10 ms while the refresh answer is awaited.
    PaintClock paints;
    paints.clock.start();
    window->installEventFilter(&paints);
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, window.get(), [&] { window->update(); });
    ticker.start(10);
    const qint64 from = paints.clock.elapsed();
    context.panes.personalCentre->RefreshAccount();
    const qint64 to = paints.clock.elapsed();
    ticker.stop();
    qint64 longest = 0;
    qint64 last = from;
    for (const qint64 at : paints.paints) {
        if (at >= from && at <= to) {
            longest = std::max(longest, at - last);
            last = at;
        }
    }
    longest = std::max(longest, to - last);
    std::printf("refresh-wait-ms %lld\nlongest-paint-gap-ms %lld\n",
                static_cast<long long>(to - from), static_cast<long long>(longest));

    // Panes build their controls when first shown: the slowest such build is the longest a user
    // waits on a first click, and the peak with every pane built is what a session that opens
    // them all comes to.
    double slowest = 0;
    int built = 0;
    for (velmora::Pane* pane : window->findChildren<velmora::Pane*>()) {
        if (pane->IsBuilt()) {
            continue;
        }
        QElapsedTimer building;
        building.start();
        pane->EnsureBuilt();
        slowest = std::max(slowest, static_cast<double>(building.nsecsElapsed()) / 1e6);
        ++built;
    }
    QCoreApplication::processEvents();
    std::printf(
        "panes-built-on-first-show %d\nslowest-first-build-ms %.1f\n"
        "peak-with-every-pane-built-kib %ld\n",
        built, slowest, PeakKiB());
    window.reset();
    return 0;
}

// Answers every exchange with the same bytes, at once.
class FixedAnswer final : public velmora::Transport {
public:
    explicit FixedAnswer(std::string bytes) : bytes_(std::move(bytes)) {}
    std::string HttpTransport(const velmora::HttpRequest&, velmora::ExchangeNotes*,
                              const velmora::CancelFlag*) override {
        return bytes_;
    }
    std::string FetchUrl(const std::string&, const velmora::CancelFlag*) override { return {}; }

private:
    std::string bytes_;
};

// The records pane's list filled from a 500-line answer of recharge orders: the answer read,
// the rows made and the list painted, as a search shows them.
int Records(int argc, char** argv) {
    QApplication app(argc, argv);
    velmora::PrepareFonts();
    std::string answer = "缴费充值记录";
    for (int i = 0; i < 500; ++i) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "\r\nD%015d#<>#手机充值#<>#13800138000#<>##<>##<>##<>#50#<>#49.60#<>#成功"
                      "#<>#2026-12-14 10:%02d:%02d#<>#2026-12-14 10:%02d:%02d#<>##<>#",
                      i, i / 60 % 60, i % 60, i / 60 % 60, (i + 5) % 60);
        answer += line;
    }
    answer += "\r\n查找完成";
    FixedAnswer transport(velmora::Utf8ToGbk(answer));
    velmora::AccountState account;
    account.LoggedIn = true;
    account.UserName = QStringLiteral("zhuanye01");
    velmora::QtPrompter prompter;
    velmora::Clock clock;
    velmora::ClientContext context{account, {}, transport, prompter, clock, {}};
    QWidget window;
    window.resize(900, 600);
    auto* pane = new velmora::AccountRecordsPane(context, &window, QRect(0, 0, 708, 477));
    pane->SetSessionState(false);
    window.show();
    QCoreApplication::processEvents();
    std::vector<double> times;
    for (int i = 0; i < 21; ++i) {
        pane->recordList()->clear();
        QCoreApplication::processEvents();
        QElapsedTimer clockTime;
        clockTime.start();
        pane->SearchRecords();
        pane->recordList()->viewport()->repaint();
        times.push_back(static_cast<double>(clockTime.nsecsElapsed()) / 1e6);
        if (pane->recordList()->topLevelItemCount() != 500) {
            std::fprintf(stderr, "client_bench: the list holds %d lines, not 500\n",
                         pane->recordList()->topLevelItemCount());
            return 1;
        }
    }
    std::printf("records-list-500-ms %.1f\n", Median(times));

    // The same 500 lines saved as the row menu saves them: the sheet built and the file written.
    const std::vector<velmora::RecordRow> rows =
        velmora::ReadRecordListing(QString::fromStdString(answer)).rows;
    QTemporaryDir folder;
    if (rows.size() != 500 || !folder.isValid()) {
        std::fprintf(stderr, "client_bench: %zu lines to export, not 500\n", rows.size());
        return 1;
    }
    const auto exportTime = [&](velmora::ExportFormat format, const QString& name) {
        std::vector<double> spans;
        for (int i = 0; i < 11; ++i) {
            QElapsedTimer clockTime;
            clockTime.start();
            if (velmora::ExportRecords(QStringLiteral("缴费充值记录"), rows, format,
                                       folder.filePath(name))) {
                std::fprintf(stderr, "client_bench: the export to %s failed\n", qPrintable(name));
                return -1.0;
            }
            spans.push_back(static_cast<double>(clockTime.nsecsElapsed()) / 1e6);
        }
        return Median(spans);
    };
    std::printf("records-export-xlsx-500-ms %.1f\n",
                exportTime(velmora::ExportFormat::Xlsx, QStringLiteral("records.xlsx")));
    std::printf("records-export-csv-500-ms %.1f\n",
                exportTime(velmora::ExportFormat::Csv, QStringLiteral("records.csv")));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "round-trip" && argc == 3) {
        return RoundTrip(argv[2]);
    }
    if (mode == "session" && argc == 5) {
        return Session(argc, argv, argv[2], QString::fromLocal8Bit(argv[3]),
                       QString::fromLocal8Bit(argv[4]));
    }
    if (mode == "records") {
        return Records(argc, argv);
    }
    std::fprintf(stderr,
                 "usage: client_bench round-trip URL | client_bench session URL USER PASSWORD | "
                 "client_bench records\n");
    return 2;
}
