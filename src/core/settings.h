#pragma once

#include "core/setting_table.h"
#include "core/settings_file.h"
#include "platform/store/server_address.h"
#include "platform/values/value.h"

#include <QStringList>

#include <optional>
#include <string_view>

namespace nv {

/// A password that the system must hand to somebody else, and so keeps encrypted.
enum class Secret { SmsPassword, DunningPassword, ServerPassword };

/// The format that the date-format setting chooses with `digit`; the ROC one for a digit that names none.
DateFormat dateFormatOf(int digit);

/// The parameter strings and the other public variables that the settings file keeps.
class Settings {
public:
    static constexpr char fileName[] = "sysinit.ovl";
    /// Holds the key to the secrets. Backups leave it out.
    static constexpr char keyFileName[] = "sysinit.key";
    static constexpr std::string_view stringNames = "1234567890abcdefghij";
    /// These parameter strings are brought to stringLength at start-up; the lettered ones keep their own.
    static constexpr std::string_view numberedStrings = stringNames.substr(0, 10);
    static constexpr int stringLength = 500;

    /// Restores the settings file of the working folder; without one, the built-in defaults hold.
    /// Throws Error when the file is damaged.
    explicit Settings(const QString& folder);

    bool isOn(const Setting& setting) const;
    /// Without trailing blanks.
    QString text(const Setting& setting) const;
    /// The number with which the text begins, or 0. An option group stores its choice counted from 0.
    int number(const Setting& setting) const;
    /// Cut or filled with blanks to the setting's width. In memory only, until the settings are saved.
    void set(const Setting& setting, const QString& text);
    /// Writes the switch's own character, or else the digit that is not that character.
    void turn(const Setting& setting, bool on);
    /// The place as it stands, blanks included; shorter where it runs past the end of the string.
    QString mark(const Setting& setting) const;

    /// A public variable by its name, such as "_xformrgb" or "_xtitle"; empty text when there is none.
    Value variable(const QString& name) const;
    void setVariable(const QString& name, const Value& value);
    bool hasVariable(const QString& name) const;
    /// "_xsysmark" for string '1', "_xsysmark2" for '2', and so on.
    static QString variableOf(char string);

    /// The password of the single login. Only its hash is kept.
    void setLoginPassword(const QString& password);
    bool isLoginPassword(const QString& password) const;
    /// Empty when none was set. Nothing when the key file is gone: the user must then type it again.
    std::optional<QString> secret(Secret secret) const;
    void setSecret(Secret secret, const QString& password);

    /// The database server that holds the office's databases; nothing when they are SQLite files in `data`.
    std::optional<ServerAddress> server() const;
    /// In memory only, until the settings are saved. The password is kept as the other secrets are.
    void setServer(const std::optional<ServerAddress>& server);
    /// Puts this station's server and its password into `file`, which is to become the settings file: the office's
    /// databases stay where they are, whatever store a restored file was made in.
    void keepServerIn(SettingsFile& file) const;
    /// Writes only the server and its password, as saveOnly() does.
    void saveServer() const;

    /// The path of the settings file, which need not exist yet.
    QString path() const;
    /// Writes everything from this station's memory; the last save wins. Throws Error, leaving the old file.
    void save() const;
    /// Reads the file again and replaces only `strings` ("45") and `variables` in it, so that whatever else other
    /// stations saved meanwhile stays. Each password goes with the string that has its place.
    void saveOnly(std::string_view strings, const QStringList& variables = {}) const;
    /// Drops what is in memory and restores the file, as at start-up.
    void reload();

private:
    void applyDefaults();
    void completeMissing();
    QString keyPath() const;

    QString folder_;
    SettingsFile held_;
};

} // namespace nv
