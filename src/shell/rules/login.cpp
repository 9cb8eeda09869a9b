#include "shell/rules/login.h"

#include "core/passwords.h"
#include "core/station.h"

namespace nv {
namespace {

constexpr char wrongPassword[] = "W密碼不符;請重新輸入";
constexpr int lastPad = 60;

/// From "PP-BB"; nothing when that names no place of the rights matrix.
std::optional<Address> addressOf(const QString& funno) {
    const Address address{funno.left(2).toInt(), funno.mid(3, 2).toInt()};
    return address.pad >= 1 && address.pad <= lastPad && address.bar >= 1 ? std::optional(address) : std::nullopt;
}

std::map<Address, Rights> rightsOf(Store& store, const QString& user) {
    const Cursor rows = store.select("select funno, usright from useritem where logno = ? order by rid", {user});
    if (rows.isEmpty())
        throw Refusal("W使用等級未建立,請洽系統管理員");
    std::map<Address, Rights> rights;
    for (const Row& row : rows)
        if (const auto address = addressOf(row.text("funno")))
            rights[*address] = {row.text("usright")};
    return rights;
}

} // namespace

void logIn(Station& station, const QString& user, const QString& password) {
    const Settings& settings = station.settings();
    if (settings.isOn(setting::singleLogin)) {
        if (!settings.isLoginPassword(password) || user != settings.text(setting::singleLoginUser).trimmed())
            throw Refusal(wrongPassword);
        station.login() = {.user = user};
        return;
    }
    const std::optional<Row> account = station.store().find("usermark", "logno", user);
    if (!account)
        throw Refusal("W無此使用識別碼,請重新輸入");
    if (!passwordMatches(password, account->text("logid")))
        throw Refusal(wrongPassword);
    station.login() = {.user = user, .rights = rightsOf(station.store(), user)};
    if (settings.isOn(setting::extensionFromLogin))
        station.caller().extension = account->text("telidno").trimmed();
}

} // namespace nv
