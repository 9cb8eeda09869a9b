#pragma once

#include <QTcpServer>
#include <QTcpSocket>

namespace nv::test {

/// A stand-in for the SMS service on the loopback address. It keeps the request line of every request, and answers
/// each with `page`; a silent one accepts and never answers, and one that is down refuses every connection.
class SmsServer {
public:
    enum class Mode { Answering, Silent, Down };

    explicit SmsServer(Mode mode = Mode::Answering, QByteArray page = "OK") : page_(std::move(page)) {
        server_.listen(QHostAddress::LocalHost);
        port_ = server_.serverPort();
        if (mode == Mode::Down)
            server_.close();
        QObject::connect(&server_, &QTcpServer::newConnection, [this, mode] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                serve(socket, mode == Mode::Silent);
        });
    }

    /// The host setting that reaches it.
    QString host() const { return QString("127.0.0.1:%1").arg(port_); }
    /// "GET /SmSendGet.asp?... HTTP/1.1" for each request, in the order of arrival.
    QStringList requestLines() const { return lines_; }
    /// The request targets alone.
    QStringList targets() const {
        QStringList targets;
        for (const QString& line : lines_)
            targets << line.section(' ', 1, 1);
        return targets;
    }
    void answerWith(int status) { status_ = status; }

private:
    void serve(QTcpSocket* socket, bool silent) {
        socket->setParent(&server_);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, silent] {
            buffer_[socket] += socket->readAll();
            QByteArray& held = buffer_[socket];
            while (held.contains("\r\n\r\n")) {
                const qsizetype end = held.indexOf("\r\n\r\n");
                lines_ << QString::fromLatin1(held.left(held.indexOf("\r\n")));
                held.remove(0, end + 4);
                if (silent)
                    continue;
                socket->write(QByteArray("HTTP/1.1 ") + QByteArray::number(status_) + " X\r\nContent-Length: " +
                              QByteArray::number(page_.size()) + "\r\nConnection: close\r\n\r\n" + page_);
                socket->disconnectFromHost();
            }
        });
    }

    QTcpServer server_;
    quint16 port_ = 0;
    QByteArray page_;
    int status_ = 200;
    QStringList lines_;
    std::map<QTcpSocket*, QByteArray> buffer_;
};

} // namespace nv::test
