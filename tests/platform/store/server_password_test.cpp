// The words of a refused connection, from a server of our own that speaks just enough of the server's protocol to
// ask for a password and refuse it.

#include "platform/store/store.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <gmock/gmock.h>

#include <future>
#include <thread>

namespace nv {
namespace {

/// Asks every client for its password in the clear and refuses it, as a server does with a wrong one.
class RefusingServer {
public:
    // Listening without a port lets the system pick a free one, which is known only in the thread.
    // The constructor waits for it, so port() is valid and clients can connect as soon as the
    // object exists.
    RefusingServer() {
        std::promise<quint16> listening;
        thread_ = std::jthread([this, &listening](const std::stop_token& stop) {
            QTcpServer server;
            server.listen(QHostAddress::LocalHost);
            listening.set_value(server.serverPort());
            // The wait ends every 50 ms so that a request to stop is noticed even when no client
            // comes.
            while (!stop.stop_requested())
                if (server.waitForNewConnection(50))
                    answer(*server.nextPendingConnection());
        });
        port_ = listening.get_future().get();
    }

    quint16 port() const { return port_; }

private:
    // Fills `into` up to `size` bytes, since TCP may deliver a message in pieces. It asks just for
    // the missing bytes and so leaves the next message unread; it gives false when nothing arrives
    // for two seconds or the client hangs up.
    static bool read(QTcpSocket& client, QByteArray& into, qsizetype size) {
        while (into.size() < size) {
            if (client.bytesAvailable() == 0 && !client.waitForReadyRead(2000))
                return false;
            into += client.read(size - into.size());
        }
        return true;
    }

    // The protocol sends its numbers with the highest byte first: 8 goes out as 0, 0, 0, 8.
    static QByteArray number(qint32 value) {
        QByteArray bytes(4, '\0');
        qToBigEndian(value, bytes.data());
        return bytes;
    }

    static void answer(QTcpSocket& client) {
        constexpr qint32 encryptionRequests[] = {80877103, 80877104};
        for (;;) {
            QByteArray start;
            if (!read(client, start, 8))
                return;
            // The length counts its own four bytes and the four of the code after it, so 8 bytes
            // of the message are already read.
            const qint32 length = qFromBigEndian<qint32>(start.constData());
            if (std::ranges::count(encryptionRequests, qFromBigEndian<qint32>(start.constData() + 4)) == 0) {
                QByteArray rest;
                read(client, rest, length - 8);
                break;
            }
            // "N" declines encryption, and the client may go on in the clear over the same
            // connection, so the loop reads its next opening message.
            client.write("N");
            client.waitForBytesWritten();
        }
        // A password in the clear is asked for.
        client.write("R" + number(8) + number(3));
        client.waitForBytesWritten();
        QByteArray reply;
        // The reply opens with a type byte and a length. A client that has no password to send
        // hangs up here, which ends the answer.
        if (!read(client, reply, 5))
            return;
        QByteArray password;
        // The length counts itself but not the type byte: "wrong" with its closing zero is 6
        // bytes, sent as length 10.
        read(client, password, qFromBigEndian<qint32>(reply.constData() + 1) - 4);
        // Each field is a letter, its text and a zero, and one more zero ends the list. The zeros
        // are added apart because a literal would be cut at the first. 28P01 is PostgreSQL's code
        // for an invalid password.
        const QByteArray fields = QByteArray("SFATAL") + '\0' + "VFATAL" + '\0' + "C28P01" + '\0' +
                                  "Mpassword authentication failed for user \"clerk\"" + '\0' + '\0';
        client.write("E" + number(static_cast<qint32>(fields.size() + 4)) + fields);
        client.waitForBytesWritten();
        client.disconnectFromHost();
    }

    quint16 port_ = 0;
    // Its destructor asks the loop to stop and joins the thread, so no server outlives the object.
    std::jthread thread_;
};

TEST(ServerConnections, AMissingOrRefusedPasswordIsNamed) {
    const RefusingServer server;
    const auto address = [&](const QString& password, const QString& sslmode) {
        return ServerAddress{.host = "127.0.0.1",
                             .port = QString::number(server.port()),
                             .database = "office",
                             .user = "clerk",
                             .password = password,
                             .sslmode = sslmode};
    };
    // "disable" opens without asking for encryption, while "prefer" may ask first and be declined;
    // the refusal must read the same either way.
    const std::tuple<QString, QString, const char*> cases[] = {
        {"", "disable", "資料庫伺服器要求密碼,請輸入密碼"},
        {"wrong", "disable", "資料庫伺服器不接受這個密碼,請檢查帳號及密碼"},
        {"wrong", "prefer", "資料庫伺服器不接受這個密碼,請檢查帳號及密碼"},
    };
    for (const auto& [password, sslmode, said] : cases)
        EXPECT_THAT([&] { Store::probe(address(password, sslmode)); },
                    testing::ThrowsMessage<StoreError>(testing::StrEq(said)))
            << password.toStdString() << ' ' << sslmode.toStdString();

    // Where nothing answers, the password is not what failed.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    ServerAddress nowhere = address("wrong", "disable");
    // The port is read before the close, since a closed server reports 0. Having just been free,
    // it should have nobody listening.
    nowhere.port = QString::number(closed.serverPort());
    closed.close();
    EXPECT_THAT([&] { Store::probe(nowhere); },
                testing::ThrowsMessage<StoreError>(testing::HasSubstr("無法連線到資料庫伺服器")));
}

} // namespace
} // namespace nv
