/*
 * Holds the parameter strings, the other public variables and the password entries in memory,
 * restored from the settings file. A Setting addresses its place by Big5 bytes: reads go through
 * mark, and writes through set, which rebuilds the whole string around the place. Changes reach
 * the disk only through save, saveOnly or saveServer; the last two read the file again and replace
 * just their own entries.
 */
#include "core/settings.h"

#include "core/passwords.h"
#include "core/version.h"
#include "platform/os/paths.h"
#include "platform/values/big5.h"

#include <QFile>

namespace nv {
namespace {

constexpr int zeroFilledLength = 400;
constexpr int standardFormColour = 14215660;

// The name is the key in the file's password map; the string decides which saveOnly call carries
// the entry along.
struct PasswordEntry {
    const char* name;
    char string; ///< The parameter string with which it is saved.
};

constexpr PasswordEntry loginPassword{"login", '1'};
constexpr PasswordEntry smsPassword{"sms", '5'};
constexpr PasswordEntry dunningPassword{"dunning", '5'};
constexpr PasswordEntry serverPassword{"server", '5'};

const char* entryOf(Secret secret) {
    switch (secret) {
    case Secret::SmsPassword:
        return smsPassword.name;
    case Secret::DunningPassword:
        return dunningPassword.name;
    case Secret::ServerPassword:
        break;
    }
    return serverPassword.name;
}

/// The public variables that name the database server, and the part of the address that each holds.
constexpr std::pair<const char*, QString ServerAddress::*> serverVariables[] = {
    {"_xdbhost", &ServerAddress::host},
    {"_xdbport", &ServerAddress::port},
    {"_xdbname", &ServerAddress::database},
    {"_xdbuser", &ServerAddress::user},
    {"_xdbsslmode", &ServerAddress::sslmode}};

template <typename Entry>
Entry entryOrEmpty(const std::map<QString, Entry>& entries, const QString& name) {
    const auto found = entries.find(name);
    return found == entries.end() ? Entry() : found->second;
}

// A blank lettered string becomes 500 zeros, and a filled one keeps its length. Numbered strings
// are padded to 500 bytes; a blank one first gets 400 zeros, so 100 blanks follow, except '1',
// which stays blank.
QString broughtToLength(char string, const QString& stored) {
    const bool neverSet = stored.trimmed().isEmpty();
    if (string >= 'a')
        return neverSet ? QString(Settings::stringLength, '0') : stored;
    return big5::padded(neverSet && string != '1' ? QString(zeroFilledLength, '0') : stored, Settings::stringLength);
}

/// What follows the first `bytes`. The second half of a character that they split becomes a blank, so that every
/// later position stays where it is.
QString after(const QString& text, int bytes) {
    const QString head = big5::cut(text, bytes);
    const QString tail = text.mid(head.size());
    // Equal widths mean that the cut fell between two characters. With "A中B" and 2 bytes, the head
    // is only "A", so "中" gives way to one blank and " B" is returned; "B" is still the fourth
    // byte once two bytes stand before it.
    if (tail.isEmpty() || big5::width(head) == bytes)
        return tail;
    return ' ' + tail.mid(big5::cut(tail, 2).size());
}

} // namespace

DateFormat dateFormatOf(int digit) {
    const bool known = digit >= 0 && digit <= static_cast<int>(DateFormat::DayMonthYear);
    return known ? static_cast<DateFormat>(digit) : DateFormat::Roc;
}

Settings::Settings(const QString& folder) : folder_(folder) {
    reload();
}

void Settings::reload() {
    const bool stored = QFile::exists(path());
    held_ = stored ? SettingsFile::read(path()) : SettingsFile();
    // Has to come before the defaults: zeros go only into a string that is still blank, and a
    // default written first would make it look filled.
    completeMissing();
    if (!stored)
        applyDefaults();
    // The presence of this file switches the pictures on at each load, whatever the settings file
    // says.
    if (QFile::exists(os::realPath("vipid.key", folder_)))
        turn(setting::customPictures, true);
}

void Settings::completeMissing() {
    for (const char string : stringNames)
        setVariable(variableOf(string), broughtToLength(string, variable(variableOf(string)).text()));

    // try_emplace adds only what is absent, so stored values survive, even empty ones.
    for (const char* name : {"_xtitle", "_xaddress", "_xtel", "_xfax", "_xmail", "_xip", "_xetitle", "_xeaddress1",
                             "_xeaddress2", "_xprogram", "_xoldverno", "_xlog_head"})
        held_.variables.try_emplace(name);
    // Empty, so that the console can name a server in them.
    for (const auto& [name, part] : serverVariables)
        held_.variables.try_emplace(name);
    held_.variables.try_emplace("_xbkdisk", "C");
    held_.variables.try_emplace("_xbkdir", "NV_BACK");

    const std::pair<const char*, const char*> neverBlank[] = {
        {"_xprgver", "DBF"}, {"_xsyspath", "rpt,prg,udf;jpg;scx;lib"}, {"_xtemppath", "temp\\"}};
    // Here a stored but empty value is replaced too.
    for (const auto& [name, text] : neverBlank) {
        if (variable(name).isEmpty())
            setVariable(name, text);
    }
    if (const Value colour = variable("_xformrgb"); colour.kind() != Value::Kind::Number || colour.isEmpty())
        setVariable("_xformrgb", standardFormColour);
}

void Settings::applyDefaults() {
    for (const Setting& setting : setting::initialised)
        set(setting, setting.initial);
    setVariable("_xprogram", QString("01") + programIdentifier);
    setVariable("_xoldverno", programVersion);
}

bool Settings::isOn(const Setting& setting) const {
    // A blank counts as off even where '0' is the character for on.
    return mark(setting) == QLatin1Char(setting.on);
}

QString Settings::text(const Setting& setting) const {
    return big5::trimmedRight(mark(setting));
}

int Settings::number(const Setting& setting) const {
    return static_cast<int>(Decimal::leading(mark(setting).trimmed()).toInteger());
}

QString Settings::mark(const Setting& setting) const {
    return big5::mid(variable(variableOf(setting.string)).text(), setting.position, setting.width);
}

void Settings::set(const Setting& setting, const QString& text) {
    const QString name = variableOf(setting.string);
    const QString old = variable(name).text();
    const int before = setting.position - 1;
    // For position 280 and width 3 the parts take 279, 3 and 218 bytes, so a string of 500 keeps
    // its length and no other place moves.
    setVariable(name,
                big5::padded(old, before) + big5::padded(text, setting.width) + after(old, before + setting.width));
}

void Settings::turn(const Setting& setting, bool on) {
    // A switch that is on at '0' is turned off with '1'; one that is on at '1' or '!' is turned
    // off with '0'.
    const char off = setting.on == '0' ? '1' : '0';
    set(setting, QString(QLatin1Char(on ? setting.on : off)));
}

Value Settings::variable(const QString& name) const {
    // Names are lowered here, in setVariable and in hasVariable, so code that writes to the map
    // directly must use lower-case keys.
    return entryOrEmpty(held_.variables, name.toLower());
}

void Settings::setVariable(const QString& name, const Value& value) {
    held_.variables[name.toLower()] = value;
}

bool Settings::hasVariable(const QString& name) const {
    return held_.variables.contains(name.toLower());
}

QString Settings::variableOf(char string) {
    const QString first = QStringLiteral("_xsysmark");
    return string == '1' ? first : first + QLatin1Char(string);
}

void Settings::setLoginPassword(const QString& password) {
    held_.passwords[loginPassword.name] = hashPassword(password);
}

bool Settings::isLoginPassword(const QString& password) const {
    return passwordMatches(password, entryOrEmpty(held_.passwords, loginPassword.name));
}

std::optional<QString> Settings::secret(Secret secret) const {
    const QString sealed = entryOrEmpty(held_.passwords, entryOf(secret));
    // An unset password never gets as far as the key file, so it reads as empty text even when
    // that file is gone.
    return sealed.isEmpty() ? QString() : openSecret(sealed, keyPath());
}

void Settings::setSecret(Secret secret, const QString& password) {
    held_.passwords[entryOf(secret)] = password.isEmpty() ? QString() : sealSecret(password, keyPath());
}

std::optional<ServerAddress> Settings::server() const {
    ServerAddress server;
    for (const auto& [name, part] : serverVariables)
        server.*part = variable(name).text().trimmed();
    // Either a host or a database name is enough to count as a server; a port or user alone is
    // not.
    if (server.host.isEmpty() && server.database.isEmpty())
        return std::nullopt;
    // If the password cannot be opened, the address is still returned, with an empty password.
    server.password = secret(Secret::ServerPassword).value_or(QString());
    return server;
}

void Settings::setServer(const std::optional<ServerAddress>& server) {
    // Passing nothing blanks every part and the password, after which server() returns nothing.
    for (const auto& [name, part] : serverVariables)
        setVariable(name, server ? (*server).*part : QString());
    setSecret(Secret::ServerPassword, server ? server->password : QString());
}

void Settings::saveServer() const {
    SettingsFile stored = QFile::exists(path()) ? SettingsFile::read(path()) : held_;
    keepServerIn(stored);
    stored.write(path());
}

void Settings::keepServerIn(SettingsFile& file) const {
    for (const auto& [name, part] : serverVariables)
        file.variables[name] = variable(name);
    // The sealed text is copied without being opened, so this needs no key file.
    file.passwords[serverPassword.name] = entryOrEmpty(held_.passwords, serverPassword.name);
}

QString Settings::path() const {
    return os::realPath(fileName, folder_);
}

QString Settings::keyPath() const {
    return os::realPath(keyFileName, folder_);
}

void Settings::save() const {
    held_.write(path());
}

void Settings::saveOnly(std::string_view strings, const QStringList& variables) const {
    // Without a file to merge into, the whole of memory is written.
    SettingsFile stored = QFile::exists(path()) ? SettingsFile::read(path()) : held_;
    for (const char string : strings)
        stored.variables[variableOf(string)] = variable(variableOf(string));
    for (const QString& name : variables)
        stored.variables[name.toLower()] = variable(name);
    for (const PasswordEntry& entry : {loginPassword, smsPassword, dunningPassword, serverPassword}) {
        // For "45" this takes the SMS, dunning and server passwords, which go with '5', and leaves
        // the login password, which goes with '1', as the file has it.
        if (strings.find(entry.string) != strings.npos)
            stored.passwords[entry.name] = entryOrEmpty(held_.passwords, entry.name);
    }
    stored.write(path());
}

} // namespace nv
