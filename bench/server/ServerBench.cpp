// clang-format off
// Boost 1.74 uses std::exchange without including <utility>.
#include <utility>
// clang-format on

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "Clock.h"
#include "GameServer.h"
#include "Harness.h"
#include "ServerCore.h"
#include "TestClient.h"
#include "Tournaments.h"
#include "game/MatchRoom.h"
#include "net/HttpListener.h"

namespace {

using namespace Zorvik::Server;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// Match counts run when no --matches=N is given.
constexpr int kDefaultMatchCounts[] = {200, 1'000, 2'000};
// Counted from the end of the countdown: the client loops run for 5.2 s plus 15 s, 20.2 s in all.
constexpr auto kPlayTime = 15s;
// The room's start countdown, plus a margin for the tick that begins play.
constexpr auto kFirstRollAfter = 5200ms;
// A roll without an answer in this time counts as lost and is asked again.
constexpr auto kLostAfter = 2s;
// The humans share a few client threads, each with one event loop, instead of a thread each: thousands of
// client threads would measure their own scheduling rather than the server.
constexpr int kClientThreads = 4;

// Runs work handed over from other threads on the listener's thread, so the bench can open rooms while the
// server serves, without touching its state concurrently.
class PostingCore final : public IServerCore {
public:
    // Keeps a reference only, so the game server must outlive this object.
    explicit PostingCore(GameServer& inner) : inner_(inner) {}

    // Only queues the task, so it can be called from another thread. The task runs at the next
    // Tick.
    void Post(std::function<void()> task) {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }

    // This call and the ones down to OnSocketClosed are forwarded unchanged. Only Tick adds work.
    void SetSocketOut(ISocketOut* out) override { inner_.SetSocketOut(out); }
    void SetLoops(ILoops* loops) override { inner_.SetLoops(loops); }
    HttpResponse HandleHttp(const HttpRequest& request) override { return inner_.HandleHttp(request); }
    SocketAdmission AdmitSocket(const HttpRequest& upgrade) override { return inner_.AdmitSocket(upgrade); }
    void OnSocketText(ConnectionId id, std::string_view text) override { inner_.OnSocketText(id, text); }
    void OnSocketClosed(ConnectionId id) override { inner_.OnSocketClosed(id); }

    void Tick() override {
        std::vector<std::function<void()>> due;
        {
            std::lock_guard lock(mutex_);
            // The queue is swapped out under the lock and run after its release. A task may
            // therefore call Post without deadlocking on the mutex, and posting threads do not
            // wait for running tasks. What is posted meanwhile runs at the following tick.
            due.swap(tasks_);
        }
        // Posted work goes first, so the server's own tick already sees its effects.
        for (const auto& task : due) task();
        inner_.Tick();
    }

private:
    GameServer& inner_;
    // Guards tasks_ alone. The game server is kept to one thread by the queue, not by this lock.
    std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

// The seed is fixed, so runs start from the same one. The match time of 120 s is far longer than
// the 20.2 s the client loops run.
ServerOptions BenchOptions() {
    ServerOptions options;
    options.port = 0;
    options.seed = 7;
    options.turnTimeSeconds = 5;
    options.matchTimeSeconds = 120;
    options.botDelaySeconds = 0.1;
    options.adminToken = "bench-admin-token";
    return options;
}

// A real server on a free loopback port, on the system clock, served from its own thread.
class BenchServer {
public:
    explicit BenchServer(ServerOptions options = BenchOptions())
        : server_(std::move(options), clock_, [](const std::string&, const std::string&) {}),
          core_(server_),
          listener_(core_, server_.State().options.socketIdleTime) {
        std::string error;
        // Loading and listening happen before the thread starts, so a failure is thrown to whoever
        // constructs the server, with no thread left to join.
        if (!server_.LoadState(error)) throw std::runtime_error(error);
        // Port 0 lets the system pick a free port, so the real one is known only from the result.
        const auto port = listener_.Listen(0, error);
        if (!port) throw std::runtime_error(error);
        port_ = *port;
        thread_ = std::thread([this] { listener_.Run(false); });
    }
    ~BenchServer() {
        // Stop comes before join, as Run would otherwise keep the thread going. Joining here also
        // means the members are destroyed only after the thread has ended.
        listener_.Stop();
        thread_.join();
    }
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    std::uint16_t Port() const { return port_; }

    // Runs `task` with the server on its own thread and waits for it.
    void RunOnServer(const std::function<void(GameServer&)>& task) {
        // The lambda may capture locals by reference because this call blocks until the task has
        // run. It must not be called on the server's own thread, which would then wait for a tick
        // that only it can run.
        std::promise<void> done;
        core_.Post([&] {
            task(server_);
            done.set_value();
        });
        done.get_future().wait();
    }

private:
    // The order of declaration matters: the server is built from the clock, the core from the
    // server and the listener from the core. Destruction runs the other way, so each goes before
    // what it was built from.
    SystemClock clock_;
    GameServer server_;
    PostingCore core_;
    HttpListener listener_;
    std::uint16_t port_ = 0;
    std::thread thread_;
};

// Reads the second field of statm, the resident page count, and converts it: with 4096-byte pages,
// 1000 pages give 4000 KB. The figure covers the whole process, the bench's own clients included.
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// One human of a match on a real WebSocket, driven by the event loop of a client thread: it rolls on each of
// its turns, timing each roll from the send to its DiceThrowResponse push, and offers every token after a
// roll that can move (the server takes the first legal one).
class Human {
public:
    // Signs in, connects and shakes hands with blocking calls, so a constructed Human is ready for
    // play before its event loop runs. The index gives each one its own device id.
    Human(asio::io_context& context, std::uint16_t port, int index) : ws_(context), retry_(context) {
        const auto reply = Testing::HttpCall(port, "POST", "/api/user/login?",
                                             "login_type=4&device_id=bench-device-" + std::to_string(index));
        if (reply.envelope.is_null() || reply.envelope["responseCode"] != 100001) {
            throw std::runtime_error("guest login failed: " + reply.body);
        }
        const nlohmann::json& data = reply.envelope["data"];
        token_ = data["access_token"].get<std::string>();
        // The id may arrive as a string or a number. Both become text, 42 turning into "42",
        // because the pushes are compared with it as strings.
        userId_ = data["user_id"].is_string() ? data["user_id"].get<std::string>() : data["user_id"].dump();
        beast::get_lowest_layer(ws_).connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        // Turns off Nagle's algorithm, so a small roll message is not held back for an
        // acknowledgement and counted as server latency.
        beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(true));
        ws_.handshake("127.0.0.1", "/ws?access_token=" + token_);
    }

    const std::string& UserId() const { return userId_; }
    const std::vector<double>& LatenciesMs() const { return latenciesMs_; }
    int Lost() const { return lost_; }
    bool Complete() const { return complete_; }

    // Only queues the first read. Nothing is handled until a client thread runs the loop, and
    // pushes that arrive earlier wait in the socket.
    void Start() { Read(); }

    // Called once the client threads have been joined. It drops the connection without a WebSocket
    // closing handshake, which would need the loop to run again.
    void Stop() {
        beast::error_code ignored;
        retry_.cancel();
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }

private:
    void Read() {
        ws_.async_read(buffer_, [this](beast::error_code ec, std::size_t) {
            // An error, such as a closed connection, ends the chain, as no further read is queued.
            if (ec) return;
            OnPush(nlohmann::json::parse(beast::buffers_to_string(buffer_.data()), nullptr, false));
            // The next read is queued only after the push is handled and removed. That keeps one
            // read outstanding, as Beast requires, and handles pushes in order.
            buffer_.consume(buffer_.size());
            Read();
        });
    }

    void OnPush(const nlohmann::json& push) {
        const nlohmann::json& data = push["socketData"]["data"];
        switch (Testing::EventTypeOf(push)) {
            case MatchEventType::GameStart:
                myTurn_ = data.value("player_turn", "") == userId_;
                // No roll before the countdown of the game start push has passed.
                rollAllowedAt_ = Clock::now() + kFirstRollAfter;
                break;
            case MatchEventType::TurnUpdate:
                myTurn_ = data.value("player_turn", "") == userId_;
                break;
            case MatchEventType::DiceThrowResponse:
                // Throws by other players, and answers that come when nothing is awaited, are not
                // samples.
                if (data.value("user_id", "") != userId_ || !awaiting_) break;
                latenciesMs_.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - sentAt_).count());
                awaiting_ = false;
                // Without this the MaybeRoll call below would roll again at once. A later turn
                // push sets it back.
                myTurn_ = false;
                if (!data.value("can_move_token", false)) break;
                for (int pawn = 1; pawn <= 4; ++pawn) Send(MatchAction::TokenMove, {{"pawn_id", pawn}});
                break;
            case MatchEventType::MatchComplete:
                complete_ = true;
                myTurn_ = false;
                break;
            default:
                break;
        }
        // Runs after each push, whatever its type, so an overdue roll is noticed here as well as
        // by the timer.
        MaybeRoll();
    }

    // Rolls when it is this human's turn and nothing is awaited; otherwise checks back when it may be.
    void MaybeRoll() {
        const auto now = Clock::now();
        // Checked before the turn, so a roll is counted as lost even if the turn has passed on. If
        // it is still this human's turn, the same call rolls again. A roll sent at 10 s is given
        // up just after 12 s; at exactly 12 s the timer is set to the same moment and comes
        // straight back.
        if (awaiting_ && now - sentAt_ > kLostAfter) {
            ++lost_;
            awaiting_ = false;
        }
        if (!myTurn_) return;
        if (!awaiting_ && now >= rollAllowedAt_) {
            awaiting_ = true;
            sentAt_ = now;
            Send(MatchAction::DiceThrow);
        }
        // Setting a new expiry cancels the pending wait, whose handler then gets an error and does
        // nothing, so at most one check is scheduled. It is due when the awaited roll would count
        // as lost, or when the countdown ends if no roll is out.
        retry_.expires_at(awaiting_ ? sentAt_ + kLostAfter : rollAllowedAt_);
        retry_.async_wait([this](beast::error_code ec) {
            if (!ec) MaybeRoll();
        });
    }

    void Send(std::string_view action, nlohmann::json body = nlohmann::json::object()) {
        outbox_.push_back(nlohmann::json{
            {"method", "POST"},
            {"action", action},
            {"headers", {{"access_token", token_}}},
            {"body",
             std::move(body)}}.dump());
        // Beast allows one write at a time, so only a message entering an empty queue starts one.
        // When four token moves are sent in a row to an empty queue, the first starts writing and
        // the other three wait.
        if (outbox_.size() == 1) Write();
    }

    void Write() {
        ws_.text(true);
        ws_.async_write(asio::buffer(outbox_.front()), [this](beast::error_code ec, std::size_t) {
            if (ec) return;
            // Removed only now, because the write was reading from this string until it completed.
            outbox_.pop_front();
            if (!outbox_.empty()) Write();
        });
    }

    // The handlers capture `this`, so a Human must stay at one address. Its state needs no lock:
    // one client thread uses it during play, and other threads only before that thread starts or
    // after it is joined.
    websocket::stream<beast::tcp_stream> ws_;
    asio::steady_timer retry_;
    beast::flat_buffer buffer_;
    // A deque, because push_back leaves references to its elements valid and the front string is
    // in use by the running write.
    std::deque<std::string> outbox_;
    std::string token_;
    std::string userId_;
    std::vector<double> latenciesMs_;
    int lost_ = 0;
    bool complete_ = false;
    bool myTurn_ = false;
    bool awaiting_ = false;
    // Stays at the maximum until the game start push arrives, so a turn push that came first could
    // not trigger a roll.
    Clock::time_point rollAllowedAt_ = Clock::time_point::max();
    Clock::time_point sentAt_{};
};

double Percentile(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0.0;
    const auto rank = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(rank, sorted.size() - 1)];
}

// N four-seat matches at once in one server, each with one human on a real WebSocket and three bots.
void BM_ConcurrentBotMatches(benchmark::State& state) {
    const auto matches = static_cast<int>(state.range(0));
    for (auto _ : state) {
        BenchServer server;
        // The baseline, read with the server running but no client connected.
        const long rssEmpty = ResidentKb();

        // A few client threads with an event loop each, so the humans' own scheduling stays out of the
        // figures.
        std::vector<std::unique_ptr<asio::io_context>> clientLoops;
        // The argument 1 is Asio's concurrency hint, which says that a single thread will run this
        // context.
        for (int k = 0; k < kClientThreads; ++k) clientLoops.push_back(std::make_unique<asio::io_context>(1));
        // Declared after the loops, so the humans and their sockets and timers are destroyed
        // before the contexts they use.
        std::vector<std::unique_ptr<Human>> humans;
        humans.reserve(static_cast<std::size_t>(matches));
        for (int i = 0; i < matches; ++i)
            humans.push_back(std::make_unique<Human>(*clientLoops[i % kClientThreads], server.Port(), i));
        const long rssSignedIn = ResidentKb();

        server.RunOnServer([&humans](GameServer& gameServer) {
            ServerState& serverState = gameServer.State();
            // Kept in a variable because `four` is an iterator into it.
            const auto all = DefaultTournaments();
            const auto four =
                std::find_if(all.begin(), all.end(), [](const auto& t) { return t.Seats() == 4; });
            if (four == all.end()) throw std::runtime_error("no four-seat tournament");
            for (const auto& human : humans) {
                // One registration for a four-seat tournament, which leaves three seats for the
                // bots.
                SeatingGroup group{*four, {Registration{human->UserId(), {}}}};
                if (serverState.hall.Open(group, serverState.users) == 0) {
                    throw std::runtime_error("room not opened");
                }
            }
        });
        const long rssRooms = ResidentKb();

        for (const auto& human : humans) human->Start();
        // Computed once and shared, so the client threads stop at the same moment however long
        // each took to start.
        const auto until = Clock::now() + kFirstRollAfter + kPlayTime;
        std::vector<std::thread> clients;
        for (auto& loop : clientLoops) clients.emplace_back([&loop, until] { loop->run_until(until); });
        // The results below are read without locks, which is sound only after the threads that
        // wrote them have ended.
        for (std::thread& client : clients) client.join();
        for (const auto& human : humans) human->Stop();
        const long rssPlayed = ResidentKb();

        // Samples are pooled, so the percentiles are over rolls, not over humans: one who rolled
        // more often weighs more.
        std::vector<double> all;
        int lost = 0;
        int completed = 0;
        for (const auto& human : humans) {
            all.insert(all.end(), human->LatenciesMs().begin(), human->LatenciesMs().end());
            lost += human->Lost();
            completed += human->Complete() ? 1 : 0;
        }
        std::sort(all.begin(), all.end());

        state.counters["p50_ms"] = Percentile(all, 0.50);
        state.counters["p99_ms"] = Percentile(all, 0.99);
        state.counters["max_ms"] = all.empty() ? 0.0 : all.back();
        state.counters["rolls"] = static_cast<double>(all.size());
        // Counts the rolls given up after kLostAfter. One still awaited when the loops stop is in
        // neither this nor "rolls".
        state.counters["lost"] = lost;
        state.counters["completed"] = completed;
        // Growth from the empty server to open rooms, so it includes the account and both socket
        // ends. The next figure starts after sign-in and leaves those out; the last adds what play
        // has taken. A growth of 20,000 KB over 200 matches reads as 100.
        state.counters["kb_per_match"] = static_cast<double>(rssRooms - rssEmpty) / matches;
        state.counters["kb_per_room"] = static_cast<double>(rssRooms - rssSignedIn) / matches;
        state.counters["kb_per_match_played"] = static_cast<double>(rssPlayed - rssEmpty) / matches;
    }
}

// User plus system time of the whole process, across its threads. A timeval of 2 s and 500,000 us
// counts as 2.5.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A server with --state and N stored accounts: the CPU it uses while idle, and the latency of requests
// that only read and of requests that change an account (so that the file is rewritten every second).
void BM_RequestLatencyWithStoredAccounts(benchmark::State& state) {
    const auto accounts = static_cast<int>(state.range(0));
    // The process id keeps the directories of two runs at the same time apart.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ludo-bench-state-" + std::to_string(::getpid()));
    for (auto _ : state) {
        // Cleared before the server is built, because its constructor loads the state, and
        // accounts from a previous count would be added to this one.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ServerOptions options = BenchOptions();
        options.stateFile = (dir / "state.json").string();
        BenchServer server(options);
        // Fills the state directly on the server's thread, which spares N sign-ins over HTTP. Each
        // account gets a session and a signup bonus too.
        server.RunOnServer([accounts](GameServer& gameServer) {
            ServerState& serverState = gameServer.State();
            for (int i = 0; i < accounts; ++i) {
                const User& user = serverState.users.Create(LoginType::Guest, "stored-" + std::to_string(i));
                serverState.sessions.Issue(user.id, user.deviceId);
                serverState.wallet.Apply(user.id, {0, 0, ServerState::kSignupBonus}, "signup_bonus", "",
                                         serverState.Now());
            }
            // Writes the bulk of the accounts before anything is timed.
            gameServer.SaveState();
        });
        const auto login = Testing::HttpCall(server.Port(), "POST", "/api/user/login?",
                                             "login_type=4&device_id=bench-reader");
        const std::string token = login.envelope["data"]["access_token"].get<std::string>();
        const Testing::Headers headers{{"access_token", token}};
        // Idle from here: the sign-in is on disk.
        server.RunOnServer([](GameServer& gameServer) { gameServer.SaveState(); });

        // This thread sleeps during the interval, so the CPU time used is the server's. It is
        // divided by the time that really passed: 0.03 s of CPU over 3 s is 0.01, reported as 1
        // percent.
        const double cpuBefore = CpuSeconds();
        const auto idleStart = Clock::now();
        std::this_thread::sleep_for(3s);
        const double idleCpu = (CpuSeconds() - cpuBefore) / (MillisecondsSince(idleStart) / 1000.0);

        std::vector<double> reads;
        std::vector<double> writes;
        const auto until = Clock::now() + 4s;
        for (int i = 0; Clock::now() < until; ++i) {
            // Reads and writes alternate, so both meet the same conditions. Odd rounds write, and
            // the language switches each time: i = 1 sends "hi", i = 3 "en", i = 5 "hi". Each
            // update therefore differs from the one before.
            const bool write = i % 2 == 1;
            const auto start = Clock::now();
            const auto reply =
                write ? Testing::HttpCall(server.Port(), "POST", "/api/user/update?",
                                          std::string("update_type=2&language=") + (i % 4 == 1 ? "hi" : "en"),
                                          headers)
                      : Testing::HttpCall(server.Port(), "GET", "/api/user/details?", "", headers);
            (write ? writes : reads).push_back(MillisecondsSince(start));
            if (reply.envelope.is_null() || reply.envelope["responseCode"] != 100001)
                throw std::runtime_error("request failed: " + reply.body);
            // The pause comes after the sample is taken, so it spaces the requests without adding
            // to their latency.
            std::this_thread::sleep_for(5ms);
        }
        std::sort(reads.begin(), reads.end());
        std::sort(writes.begin(), writes.end());
        state.counters["idle_cpu_pct"] = idleCpu * 100;
        state.counters["read_p50_ms"] = Percentile(reads, 0.50);
        state.counters["read_p99_ms"] = Percentile(reads, 0.99);
        state.counters["read_max_ms"] = reads.empty() ? 0.0 : reads.back();
        state.counters["write_p50_ms"] = Percentile(writes, 0.50);
        state.counters["write_p99_ms"] = Percentile(writes, 0.99);
        state.counters["write_max_ms"] = writes.empty() ? 0.0 : writes.back();
        state.counters["file_mb"] =
            static_cast<double>(std::filesystem::file_size(dir / "state.json")) / (1024.0 * 1024.0);
    }
    // The last server was destroyed at the end of its iteration, so it cannot write into the
    // directory any more.
    std::filesystem::remove_all(dir);
}

// One iteration per count is enough, as each has its own fixed idle and request periods. The
// counters are assigned, so a further iteration would overwrite them.
BENCHMARK(BM_RequestLatencyWithStoredAccounts)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// Takes --matches=N (the count of concurrent matches) out of the arguments, if given.
std::vector<int> MatchCounts(int& argc, char** argv) {
    constexpr std::string_view kFlag = "--matches=";
    std::vector<int> counts;
    // Starts at 1 to keep the program name. Other arguments move down over the removed ones:
    // "bench --matches=50 --x" becomes "bench --x" with argc 2 and counts {50}.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with(kFlag)) {
            // The flag may be repeated, giving one run per value. std::stoi throws if the value
            // does not start with a number.
            counts.push_back(std::stoi(std::string(arg.substr(kFlag.size()))));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (counts.empty()) counts.assign(std::begin(kDefaultMatchCounts), std::end(kDefaultMatchCounts));
    return counts;
}

}  // namespace

int main(int argc, char** argv) {
    // Each match holds two sockets of the process (the human's and the server's end) and a thread.
    rlimit files{};
    // Raises the soft limit to the hard one, which needs no privilege. 2,000 matches take 4,000
    // sockets, more than a common soft limit of 1,024. If it fails, the run goes on with the old
    // limit.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // Has to come before the library sees the arguments, or --matches would be reported as
    // unrecognised. Registration happens here and not in a macro because the counts are known only
    // at run time.
    for (const int matches : MatchCounts(argc, argv)) {
        benchmark::RegisterBenchmark("BM_ConcurrentBotMatches", BM_ConcurrentBotMatches)
            ->Arg(matches)
            ->Iterations(1)
            ->Unit(benchmark::kSecond)
            ->UseRealTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
