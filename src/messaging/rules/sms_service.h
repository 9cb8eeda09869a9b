#pragma once

// The SMS service: one send request per message, and the balance query, as plain HTTP GET requests whose values are
// percent-encoded from their Big5 bytes.

#include "messaging/rules/delivery.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

namespace nv {

class Settings;
class Station;

namespace sms {

/// How long a request waits for the service's answer before it counts as failed.
inline constexpr std::chrono::milliseconds patience{5000};
/// The port of the service, where its host setting names none.
inline constexpr int servicePort = 9600;
/// The longest text, in Big5 bytes, that one message takes.
inline constexpr int longestText = 160;

/// The two accounts of the settings: the one of batch and single SMS, and the one of the dunning wizard.
enum class Purpose { Messages, Dunning };

struct Account {
    QString host; ///< "sms.example.com" or "sms.example.com:9600".
    QString name;
    QString password;
};

/// The account as the settings hold it. Throws Refusal with the clerk's message when no request can be made with it:
/// a provider other than ISP1, no host, or a password that must be typed again.
Account account(const Settings& settings, Purpose purpose);

/// Whether the trimmed text fits one message.
bool fits(const QString& text);

/// "/SmSendGet.asp?username=...&response=". Throws ValueError when a value holds a character that Big5 lacks.
QByteArray sendTarget(const Account& account, const QString& mobile, const QString& text);
/// "/SmQueryGet.asp?username=...&password=...".
QByteArray balanceTarget(const Account& account);

/// What became of one request.
struct Reply {
    enum class Outcome { Answered, HttpError, Unreachable, TimedOut };
    Outcome outcome = Outcome::Unreachable;
    int status = 0;
    QByteArray body;

    bool ok() const { return outcome == Outcome::Answered; }
};

/// Issues one GET request and waits for its answer, at most `wait`, keeping the windows drawn meanwhile; the clerk's
/// keys and clicks wait until it is done.
Reply get(const QString& host, const QByteArray& target, std::chrono::milliseconds wait = patience);

/// Sends one message. A time-out, or a service that cannot be reached, is Unreachable; an HTTP error, or a value
/// that Big5 cannot carry, is Failed.
Delivery deliver(const Account& account, const QString& mobile, const QString& text);

/// The remaining count that a balance page gives after "AccountPoint="; nothing when the page has no such word.
std::optional<QString> balanceOf(const QByteArray& page);

/// The balance query of an account: shows the remaining count, or why there is none.
void showBalance(Station& station, Purpose purpose);

} // namespace sms
} // namespace nv
