#pragma once

#include <QString>
#include <QStringList>

namespace nv {

class Desk;
class Station;

/// Takes a station whose settings and databases are open as far as its desktop panel.
class StartUp {
public:
    explicit StartUp(Desk& desk);

    /// True when the menu and a panel are there and the day's work can begin. False when the program is to end:
    /// after the console, a refused version, a login that was given up, or the first run's choice.
    bool run();

private:
    bool acceptsIdentifier();
    void completeSearchPath();
    /// Offers the structure update where the version asks for it or the databases lack what this version reads.
    bool updatesStructureWhenDue();
    QStringList lackedStructure();
    /// The first of the tables and fields, and how many more.
    QString namedBriefly(const QStringList& lacked);
    void showFrame();
    void archiveFullChangeLog();
    bool logsIn();
    void openDesktop();

    Desk& desk_;
    Station& station_;
};

/// Whether the program may end with the system's session now, as 結束 would end it without a question: no window
/// holds typed entries that are not saved, and none is in the middle of what the clerk asked of it.
bool mayEndWithTheSession(const Desk& desk);

/// The whole program, from its command line `nverp_qz [FOLDER]` (the arguments after the program's name) to its end:
/// it works in the office's working folder FOLDER, or else in the current one. Gives its exit status.
int nverp_qz(const QStringList& arguments);

} // namespace nv
