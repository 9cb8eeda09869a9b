#include "callerid/rules/caller_id_box.h"

#include "core/settings.h"
#include "platform/values/big5.h"

#include <QCoreApplication>
#include <QDir>

namespace nv {
namespace {

constexpr const char* libraryName = "AD101Device";

CallerIdBox* installedBox = nullptr;

/// The first place that holds the library, or the bare name for the system to look up.
QString libraryPath(const QString& workingFolder) {
    for (const QString& folder : {workingFolder, QCoreApplication::applicationDirPath()}) {
        if (folder.isEmpty())
            continue;
        const QDir place(folder);
        for (const QString& file : place.entryList(QDir::Files))
            if (QLibrary::isLibrary(file) && file.contains(libraryName, Qt::CaseInsensitive))
                return place.filePath(file);
    }
    return libraryName;
}

} // namespace

CallerIdBox::CallerIdBox(const QString& workingFolder) : library_(libraryPath(workingFolder)) {
    if (!library_.load())
        return;
    init_ = reinterpret_cast<InitDevice>(library_.resolve("AD101_InitDevice"));
    getDevice_ = reinterpret_cast<NoArguments>(library_.resolve("AD101_GetDevice"));
    getCallerId_ = reinterpret_cast<GetCallerId>(library_.resolve("AD101_GetCallerID"));
    clear_ = reinterpret_cast<ClearCallerId>(library_.resolve("AD101_ClearCallerID"));
    free_ = reinterpret_cast<NoArguments>(library_.resolve("AD101_FreeDevice"));
}

CallerIdBox::~CallerIdBox() {
    if (started_ && free_)
        free_();
}

CallerIdBox* CallerIdBox::installed() {
    return installedBox;
}

bool CallerIdBox::start(qintptr window) {
    if (!init_ || !getDevice_ || !getCallerId_ || !clear_ || !free_)
        return false;
    // A later panel's set-up that fails leaves the box unread, also for the panels before it.
    started_ = init_(static_cast<long>(window)) == 1;
    if (started_)
        getDevice_();
    return started_;
}

QString CallerIdBox::callerId(int line) {
    if (!started_)
        return {};
    // The buffers are filled with blanks, as the device expects, and end with a zero of their own.
    QByteArray number(250, ' ');
    QByteArray name(128, ' ');
    QByteArray time(128, ' ');
    number.append('\0');
    name.append('\0');
    time.append('\0');
    if (getCallerId_(line, number.data(), name.data(), time.data()) <= 0)
        return {};
    return big5::decodeLeniently(QByteArrayView(number.constData())).trimmed();
}

void CallerIdBox::clear(int line) {
    if (started_)
        clear_(line);
}

CallerIdBoxInstallation::CallerIdBoxInstallation(const Settings& settings, const QString& workingFolder) {
    if (settings.mark(setting::callerIdEdition) != "2")
        return;
    box_ = std::make_unique<CallerIdBox>(workingFolder);
    installedBox = box_.get();
}

CallerIdBoxInstallation::~CallerIdBoxInstallation() {
    if (installedBox == box_.get())
        installedBox = nullptr;
}

} // namespace nv
