/*
 * Turns the variables and passwords into one JSON document and back. Writing maps each value by
 * its kind and hands the finished text to os::replaceFile in one call. Reading undoes that mapping
 * and gives either complete contents or an exception, never a partly filled result.
 */
#include "core/settings_file.h"

#include "platform/os/replace_file.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace nv {
namespace {

// JSON has neither dates nor exact numbers, so those are written as {"date": "2005-02-22"} and {"number": "0.25"}.
QJsonValue toJson(const Value& value) {
    // There is no default case, so the compiler can warn when a kind is added to Value but not
    // here.
    switch (value.kind()) {
    case Value::Kind::Number:
        return QJsonObject{{"number", value.text()}};
    case Value::Kind::Date:
        return QJsonObject{{"date", value.text()}};
    case Value::Kind::Logical:
        return value.flag();
    case Value::Kind::Text:
        break;
    }
    return value.text();
}

std::optional<Value> fromJson(const QJsonValue& json) {
    if (json.isString())
        return json.toString();
    if (json.isBool())
        return json.toBool();
    if (json["date"].isString())
        return Date::fromIso(json["date"].toString());
    // A bare JSON number such as 5 matches no branch and gives nothing. The isString test is
    // needed because a missing "number" reaches parse as an empty text.
    if (const auto number = Decimal::parse(json["number"].toString()); number && json["number"].isString())
        return *number;
    return std::nullopt;
}

} // namespace

SettingsFile SettingsFile::read(const QString& path) {
    const Error damaged("系統參數檔已損壞,請由備份還原:" + os::shownPath(path));
    const QJsonDocument document = QJsonDocument::fromJson(os::readFile(path));
    // Text that is not JSON gives a null document, whose "variables" is undefined, so this test
    // covers that case too.
    if (!document["variables"].isObject())
        throw damaged;

    SettingsFile contents;
    const QJsonObject variables = document["variables"].toObject();
    for (const QString& name : variables.keys()) {
        const std::optional<Value> value = fromJson(variables[name]);
        if (!value)
            throw damaged;
        // Of names that differ only in case, the last in key order wins.
        contents.variables[name.toLower()] = *value;
    }
    const QJsonObject passwords = document["passwords"].toObject();
    for (const QString& name : passwords.keys())
        contents.passwords[name] = passwords[name].toString();
    return contents;
}

void SettingsFile::write(const QString& path) const {
    QJsonObject variablesJson;
    for (const auto& [name, value] : variables)
        variablesJson[name] = toJson(value);
    QJsonObject passwordsJson;
    for (const auto& [name, text] : passwords)
        passwordsJson[name] = text;
    os::replaceFile(path, QJsonDocument({{"variables", variablesJson}, {"passwords", passwordsJson}}).toJson());
}

} // namespace nv
