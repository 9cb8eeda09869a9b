/*
 * Passes bytes between local connections and the database server, holding them for a set time on
 * the way. An acceptor thread pairs each station it takes with a new server socket in a
 * Connection, whose two Lanes carry one direction each. In a Lane, a reader thread stamps what
 * arrives with the time it is due and queues it, and a writer thread sends it on at that time. The
 * end of a stream travels through the same queue as an empty piece. Shutting the sockets down is
 * what ends the threads, so it must come before they are joined.
 */
#include "support/delaying_proxy.h"

#include "platform/values/error.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace nv::test {
namespace {

using Clock = std::chrono::steady_clock;

/// A socket to the server that libpq's variables name: a folder holds a Unix socket, anything else is a host.
int connectToServer(const QByteArray& host, const QByteArray& port) {
    const QByteArray portText = port.isEmpty() ? "5432" : port;
    if (host.isEmpty() || host.startsWith('/')) {
        // A host of "/tmp" with no port gives "/tmp/.s.PGSQL.5432", the name under which
        // PostgreSQL puts its socket in a folder.
        const QByteArray path = (host.isEmpty() ? "/var/run/postgresql" : host) + "/.s.PGSQL." + portText;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path must be shorter than the field, not just fit it: the copy below leaves out the
        // final zero, which comes from the zeroed structure.
        if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path))
            throw Error("the server's socket path is too long: " + QString::fromUtf8(path));
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (socket < 0 || ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            if (socket >= 0)
                ::close(socket);
            return -1;
        }
        return socket;
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.constData(), portText.constData(), &hints, &found) != 0)
        return -1;
    int socket = -1;
    // The addresses of the host are tried in turn; setting the socket back to -1 after a failure
    // keeps the loop going.
    for (const addrinfo* each = found; each && socket < 0; each = each->ai_next) {
        socket = ::socket(each->ai_family, each->ai_socktype, each->ai_protocol);
        if (socket >= 0 && ::connect(socket, each->ai_addr, each->ai_addrlen) != 0) {
            ::close(socket);
            socket = -1;
        }
    }
    freeaddrinfo(found);
    if (socket >= 0) {
        const int on = 1;
        // Without this, the system may hold back small writes to join them, adding time beyond the
        // delay that was asked for.
        setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    return socket;
}

/// Where the system lets it, the thread runs as soon as it is woken, ahead of ordinary work: on a busy machine a
/// woken thread may otherwise wait for a processor for milliseconds, which would count as network.
void wakePromptly(std::thread& thread) {
    sched_param priority{};
    priority.sched_priority = 1;
    // The result is not looked at: without the right to this policy, the thread simply keeps its
    // ordinary scheduling.
    pthread_setschedparam(thread.native_handle(), SCHED_FIFO, &priority);
}

/// One direction of a connection: what was read from one socket waits its time and is then written to the other.
class Lane {
public:
    Lane(int from, int to, std::chrono::microseconds delay, const std::atomic<bool>& frozen)
        : from_(from), to_(to), delay_(delay), frozen_(frozen) {
        // The threads start in the body, when the mutex, the condition and the queue they use have
        // all been constructed.
        reader_ = std::thread([this] { read(); });
        writer_ = std::thread([this] { write(); });
        wakePromptly(reader_);
        wakePromptly(writer_);
    }
    ~Lane() {
        // Returns only after the reader has met the end of its socket and the writer has worked
        // through the queue up to it, so the sockets have to be shut down beforehand.
        reader_.join();
        writer_.join();
    }
    Lane(const Lane&) = delete;
    Lane& operator=(const Lane&) = delete;

private:
    struct Piece {
        Clock::time_point due;
        std::vector<char> bytes; ///< None: the other side has closed.
    };

    void read() {
        std::vector<char> buffer(1 << 16);
        for (;;) {
            const ssize_t got = ::recv(from_, buffer.data(), buffer.size(), 0);
            // The time counts from arrival, not from the piece before. With a delay of 5 ms,
            // pieces read at 0 and 1 ms leave at 5 and 6 ms, not at 5 and 10. A closed socket and
            // a failed read both leave the bytes empty, which marks the end.
            Piece piece{Clock::now() + delay_, {}};
            if (got > 0)
                piece.bytes.assign(buffer.begin(), buffer.begin() + got);
            {
                const std::lock_guard lock(mutex_);
                pieces_.push_back(std::move(piece));
            }
            ready_.notify_one();
            if (got <= 0)
                return;
        }
    }

    void write() {
        for (;;) {
            Piece piece;
            {
                std::unique_lock lock(mutex_);
                ready_.wait(lock, [this] { return !pieces_.empty(); });
                piece = std::move(pieces_.front());
                pieces_.pop_front();
            }
            // The sleep comes after the lock is released, so the reader can go on queueing and
            // stamping pieces meanwhile.
            std::this_thread::sleep_until(piece.due);
            // The other side learns of the end as it would over the network.
            if (piece.bytes.empty()) {
                ::shutdown(to_, SHUT_WR);
                // Only the sending half was shut, so the opposite lane can still deliver what is
                // on its way.
                return;
            }
            // The test comes after the sleep, so pieces already waiting when freeze() is called
            // are dropped too. Reading goes on, and the sender notices nothing.
            if (frozen_)
                continue;
            bool written = true;
            for (std::size_t at = 0; written && at < piece.bytes.size();) {
                // send() may take only a part: of 1000 bytes it may accept 600, and the next round
                // offers the other 400. MSG_NOSIGNAL turns a closed peer into an error here, where
                // SIGPIPE would end the whole test process.
                const ssize_t put = ::send(to_, piece.bytes.data() + at, piece.bytes.size() - at, MSG_NOSIGNAL);
                written = put > 0;
                at += written ? static_cast<std::size_t>(put) : 0;
            }
            if (!written) {
                // The reader ends with it.
                ::shutdown(to_, SHUT_WR);
                ::shutdown(from_, SHUT_RD);
                drain();
                return;
            }
        }
    }

    /// Waits for the reader's last piece, so that it never waits for a writer that has gone.
    void drain() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ready_.wait(lock, [this] { return !pieces_.empty(); });
            // The reader queues nothing after its empty piece, so looking at the newest one is
            // enough.
            const bool last = pieces_.back().bytes.empty();
            pieces_.clear();
            if (last)
                return;
        }
    }

    int from_, to_;
    std::chrono::microseconds delay_;
    const std::atomic<bool>& frozen_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Piece> pieces_;
    std::thread reader_, writer_;
};

struct Connection {
    Connection(int station, int server, std::chrono::microseconds delay, const std::atomic<bool>& frozen)
        : station(station), server(server), up(station, server, delay, frozen), down(server, station, delay, frozen) {}
    ~Connection() {
        ::close(station);
        ::close(server);
    }
    int station, server;
    /// Destroyed first, joining their threads before the sockets close.
    Lane up, down;
};

} // namespace

struct DelayingProxy::State {
    std::chrono::microseconds oneWay;
    QByteArray host = qgetenv("PGHOST"), port = qgetenv("PGPORT");
    int listener = -1;
    quint16 listening = 0;
    std::thread acceptor;
    std::mutex mutex;
    bool stopping = false;
    std::atomic<bool> frozen{false};
    std::vector<int> sockets; ///< Of every connection, to end them when the proxy goes.
    // Kept until the proxy goes, even when both sides have ended, so the descriptors in `sockets`
    // are not reused by others before they are shut down.
    std::vector<std::unique_ptr<Connection>> connections;

    void accept() {
        for (;;) {
            const int station = ::accept(listener, nullptr, nullptr);
            if (station < 0)
                return;
            const int on = 1;
            setsockopt(station, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            const int server = connectToServer(host, port);
            const std::lock_guard lock(mutex);
            // A station whose server cannot be reached sees its connection open and then close;
            // the proxy goes on accepting.
            if (server < 0 || stopping) {
                ::close(station);
                if (server >= 0)
                    ::close(server);
                continue;
            }
            sockets.insert(sockets.end(), {station, server});
            connections.push_back(std::make_unique<Connection>(station, server, oneWay, frozen));
        }
    }
};

DelayingProxy::DelayingProxy(std::chrono::microseconds oneWay) : state_(new State{oneWay}) {
    State& state = *state_;
    state.listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port was left at 0, so the system picks a free one, and getsockname() reads back which.
    // Proxies in parallel tests thus do not collide.
    if (state.listener < 0 || ::bind(state.listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(state.listener, 64) != 0 ||
        getsockname(state.listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw Error(QString("the delaying proxy cannot listen: %1").arg(std::strerror(errno)));
    state.listening = ntohs(address.sin_port);
    // Started last, once the socket listens. The reference stays good because the state lives on
    // the heap until the destructor, which joins this thread.
    state.acceptor = std::thread([&state] { state.accept(); });
}

DelayingProxy::~DelayingProxy() {
    State& state = *state_;
    // Linux wakes a waiting accept() when its socket is shut down.
    ::shutdown(state.listener, SHUT_RDWR);
    // With the acceptor gone, no connection can be added after the sockets below have been gone
    // through.
    state.acceptor.join();
    ::close(state.listener);
    {
        const std::lock_guard lock(state.mutex);
        state.stopping = true;
        for (const int socket : state.sockets)
            ::shutdown(socket, SHUT_RDWR);
    }
    // Waits for every lane's threads. The shutdown above has ended their reads, but a writer still
    // sleeps until its last piece is due.
    state.connections.clear();
}

QString DelayingProxy::port() const {
    return QString::number(state_->listening);
}

void DelayingProxy::freeze() {
    state_->frozen = true;
}

BehindProxy::BehindProxy(std::chrono::microseconds oneWay)
    : host_(qgetenv("PGHOST")), port_(qgetenv("PGPORT")), proxy_(oneWay) {
    // Set only now, after proxy_ has read the real server's address from these same variables; set
    // earlier, the proxy would connect to itself.
    qputenv("PGHOST", "127.0.0.1");
    qputenv("PGPORT", proxy_.port().toLatin1());
}

BehindProxy::~BehindProxy() {
    qputenv("PGHOST", host_);
    // qgetenv() gives an empty array for a variable that is not set, so an empty port is put back
    // by removing the variable.
    if (port_.isEmpty())
        qunsetenv("PGPORT");
    else
        qputenv("PGPORT", port_);
}

} // namespace nv::test
