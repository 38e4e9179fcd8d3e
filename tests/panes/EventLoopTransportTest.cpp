/*
 * Checks that EventLoopTransport runs each exchange of the wrapped Transport on another thread
 * while the calling thread keeps serving its Qt events. It also checks that the call goes straight
 * through when no QCoreApplication exists. An exchange must end when the application quits or when
 * the caller's cancel flag is set. SlowTransport plays the wrapped side: it notes the thread it
 * ran on and polls the cancel flag between short sleeps.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <thread>

#include "shell/EventLoopTransport.h"

namespace velmora {
namespace {

// Takes a while to answer, and notes the thread it answered on.
class SlowTransport final : public Transport {
public:
    // Polls the flag every 10 ms for up to 400 rounds, about four seconds. Unless waitForCancel is
    // set it answers on round 10, so a test expecting cancellation never gets an answer.
    std::string HttpTransport(const HttpRequest& request, ExchangeNotes* notes,
                              const CancelFlag* cancel) override {
        thread = QThread::currentThread();
        if (notes != nullptr) {
            notes->headers = "HTTP/1.1 200 OK\r\n";
        }
        for (int i = 0; i < 400; ++i) {
            if (cancel != nullptr && cancel->load()) {
                cancelled = true;
                return {};
            }
            if (!waitForCancel && i == 10) {
                return "answer to " + request.url;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "never cancelled";
    }
    std::string FetchUrl(const std::string& url, const CancelFlag* cancel) override {
        // Only the url is filled in; the other request fields stay empty.
        return HttpTransport({url, "", "", "", ""}, nullptr, cancel);
    }

    QThread* thread = nullptr;
    bool waitForCancel = false;
    bool cancelled = false;
};

// QCoreApplication keeps references to argc and argv, so they live at namespace scope and outlive
// every application the tests create.
int argc = 1;
char name[] = "test";
char* argv[] = {name, nullptr};

TEST(EventLoopTransport, RunsOffTheUiThreadWhileEventsKeepFlowing) {
    QCoreApplication app(argc, argv);
    SlowTransport slow;
    EventLoopTransport transport(slow);
    int ticks = 0;
    QTimer ticker;
    // The ticker counts only while the calling thread runs its event loop, so ticks above zero
    // prove the wait did not block events.
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(5);

    ExchangeNotes notes;
    EXPECT_EQ(transport.HttpTransport({"http://h/x", "POST", "", "", "b"}, &notes),
              "answer to http://h/x");
    EXPECT_EQ(notes.headers, "HTTP/1.1 200 OK\r\n");
    // The worker must have run on a thread other than the test's own.
    EXPECT_NE(slow.thread, QThread::currentThread());
    EXPECT_GT(ticks, 0);  // the caller's thread kept handling events while it waited
    EXPECT_EQ(transport.FetchUrl("http://h/y"), "answer to http://h/y");
}

TEST(EventLoopTransport, CallsStraightThroughWithoutAnApplication) {
    SlowTransport slow;
    EventLoopTransport transport(slow);
    EXPECT_EQ(transport.FetchUrl("http://h/z"), "answer to http://h/z");
    // With no application there is no loop to keep alive, so the call runs on the caller's own
    // thread.
    EXPECT_EQ(slow.thread, QThread::currentThread());
}

TEST(EventLoopTransport, QuittingTheApplicationCancelsTheExchange) {
    QCoreApplication app(argc, argv);
    SlowTransport slow;
    slow.waitForCancel = true;
    EventLoopTransport transport(slow);
    std::string result = "not run";
    // The call starts from inside exec() so that an event loop is running while it waits. The exit
    // timer fires 50 ms later, and the worker, which would otherwise poll for four seconds, must
    // see the cancel and return empty.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(50, [] { QCoreApplication::exit(0); });
        result = transport.HttpTransport({"http://h/x", "", "", "", ""});
    });
    app.exec();
    EXPECT_EQ(result, "");
    EXPECT_TRUE(slow.cancelled);
}

TEST(EventLoopTransport, TheCallersCancelFlagReachesTheWorker) {
    QCoreApplication app(argc, argv);
    SlowTransport slow;
    slow.waitForCancel = true;
    EventLoopTransport transport(slow);
    CancelFlag cancel{false};
    // The timer can only fire because the caller's thread keeps serving events while FetchUrl
    // waits, which carries the flag to the worker.
    QTimer::singleShot(50, [&cancel] { cancel = true; });
    EXPECT_EQ(transport.FetchUrl("http://h/x", &cancel), "");
    EXPECT_TRUE(slow.cancelled);
}

}  // namespace
}  // namespace velmora
