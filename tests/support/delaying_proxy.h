#pragma once

#include <QString>

#include <chrono>
#include <memory>

namespace nv::test {

/// Stands between a station and its database server as a network would: it takes connections on a port of
/// 127.0.0.1 and holds every piece that passes, either way, `oneWay` before handing it on, however much passes at
/// once. A statement waited for thus costs twice `oneWay` more, and a pipeline of statements no more than one. The
/// server is the one that libpq's PGHOST and PGPORT name when it is made.
class DelayingProxy {
public:
    explicit DelayingProxy(std::chrono::microseconds oneWay = {});
    ~DelayingProxy();
    DelayingProxy(const DelayingProxy&) = delete;
    DelayingProxy& operator=(const DelayingProxy&) = delete;

    /// The port it listens on.
    QString port() const;
    /// From now on nothing passes, either way, and every connection stays open, those made later too: the network of
    /// a server whose machine has lost power, or whose cable is out.
    void freeze();

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// Points libpq's PGHOST and PGPORT at a delaying proxy for as long as it lives, and back at the server after.
class BehindProxy {
public:
    explicit BehindProxy(std::chrono::microseconds oneWay);
    ~BehindProxy();
    BehindProxy(const BehindProxy&) = delete;
    BehindProxy& operator=(const BehindProxy&) = delete;

private:
    QByteArray host_, port_;
    DelayingProxy proxy_;
};

} // namespace nv::test
