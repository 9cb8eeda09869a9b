#include "messaging/rules/sms_service.h"

#include "core/station.h"
#include "messaging/rules/wizard_settings.h"
#include "platform/values/big5.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace nv::sms {
namespace {

/// Byte by byte from the Big5 form; letters, digits and "-_.~" stay as they are.
QByteArray encoded(const QString& value) {
    return big5::encode(value).toPercentEncoding();
}

QByteArray query(const std::vector<std::pair<const char*, QString>>& pairs) {
    QByteArray joined;
    for (const auto& [key, value] : pairs) {
        if (!joined.isEmpty())
            joined += '&';
        joined += QByteArray(key) + '=' + encoded(value);
    }
    return joined;
}

QUrl urlOf(const QString& host, const QByteArray& target) {
    QUrl url = QUrl::fromEncoded("http://" + host.trimmed().toUtf8() + target, QUrl::StrictMode);
    if (url.port() < 0)
        url.setPort(servicePort);
    return url;
}

} // namespace

Account account(const Settings& settings, Purpose purpose) {
    const bool dunning = purpose == Purpose::Dunning;
    if (settings.mark(dunning ? setting::dunningProvider : setting::smsProvider) != "0")
        throw Refusal("S所選擇的簡訊ISP尚未提供傳送服務,請改選ISP1");
    const QString host = smsHost(settings);
    if (host.isEmpty())
        throw Refusal("S簡訊主機未設定,請至簡訊精靈參數設定輸入");
    const std::optional<QString> password = settings.secret(dunning ? Secret::DunningPassword : Secret::SmsPassword);
    if (!password)
        throw Refusal("S簡訊密碼需重新輸入,請至精靈參數設定輸入");
    return {host, settings.text(dunning ? setting::dunningAccount : setting::smsAccount).trimmed(),
            password->trimmed()};
}

bool fits(const QString& text) {
    return big5::width(text.trimmed()) <= longestText;
}

QByteArray sendTarget(const Account& account, const QString& mobile, const QString& text) {
    return "/SmSendGet.asp?" + query({{"username", account.name},
                                      {"password", account.password},
                                      {"dstaddr", mobile.trimmed()},
                                      {"DestName", {}},
                                      {"dlvtime", {}},
                                      {"vldtime", {}},
                                      {"smbody", text.trimmed()},
                                      {"response", {}}});
}

QByteArray balanceTarget(const Account& account) {
    return "/SmQueryGet.asp?" + query({{"username", account.name}, {"password", account.password}});
}

Reply get(const QString& host, const QByteArray& target, std::chrono::milliseconds wait) {
    const QUrl url = urlOf(host, target);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* answer = network.get(request);
    QEventLoop loop;
    QObject::connect(answer, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer clock;
    clock.setSingleShot(true);
    QObject::connect(&clock, &QTimer::timeout, &loop, &QEventLoop::quit);
    clock.start(wait);
    if (!answer->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    Reply reply;
    if (!answer->isFinished()) {
        answer->abort();
        reply.outcome = Reply::Outcome::TimedOut;
    } else {
        reply.status = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply.body = answer->readAll();
        if (reply.status >= 200 && reply.status < 300)
            reply.outcome = Reply::Outcome::Answered;
        else
            reply.outcome = reply.status > 0 ? Reply::Outcome::HttpError : Reply::Outcome::Unreachable;
    }
    delete answer;
    return reply;
}

Delivery deliver(const Account& account, const QString& mobile, const QString& text) {
    QByteArray target;
    try {
        target = sendTarget(account, mobile, text);
    } catch (const ValueError&) {
        return Delivery::Failed;
    }
    const Reply reply = get(account.host, target);
    switch (reply.outcome) {
    case Reply::Outcome::Answered:
        return Delivery::Sent;
    case Reply::Outcome::HttpError:
        return Delivery::Failed;
    default:
        return Delivery::Unreachable;
    }
}

std::optional<QString> balanceOf(const QByteArray& page) {
    static const QRegularExpression word(R"(\bAccountPoint\b)", QRegularExpression::CaseInsensitiveOption);
    const QString text = big5::decodeLeniently(page);
    const QRegularExpressionMatch found = word.match(text);
    if (!found.hasMatch())
        return std::nullopt;
    QString taken = text.mid(found.capturedStart(), 12 + 99).trimmed();
    const int equals = taken.indexOf('=');
    // The count ends with its line; what follows on the page is not part of it.
    const QString count = equals < 0 ? QString() : taken.mid(equals + 1).section(QRegularExpression("[\r\n]"), 0, 0);
    return count.trimmed();
}

void showBalance(Station& station, Purpose purpose) {
    const Account service = account(station.settings(), purpose);
    station.ports().dialogs.showWaitWindow("網頁讀取中....", false);
    const Reply reply = get(service.host, balanceTarget(service));
    station.ports().dialogs.showWaitWindow({}, false);
    // A page without a count tells the clerk no more than a service that does not answer.
    const std::optional<QString> count = reply.ok() ? balanceOf(reply.body) : std::nullopt;
    if (!count || count->isEmpty())
        throw Refusal("S 查詢簡訊主機失敗,請檢查是否可上網或是稍候再查詢");
    station.msgbox("S 目前簡訊剩餘" + *count + "通");
}

} // namespace nv::sms
