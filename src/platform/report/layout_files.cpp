/*
 * Finds the text of a layout by its name, looking in the site's folder before the built-in
 * resources, so that a site's file stands in for a shipped one of the same name.
 */
#include "platform/report/layout_files.h"

#include "platform/os/paths.h"
#include "platform/os/replace_file.h"
#include "platform/values/big5.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace nv::report {
namespace {

/// UTF-8, or Big5 as an older editor saves it.
QString textOf(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    // A single fault in the UTF-8 has the whole file read as Big5.
    return utf8.hasError() ? big5::decodeLeniently(bytes) : text;
}

} // namespace

QString sitePathOf(const QString& name, const QString& siteFolder) {
    if (!os::isPlainFileName(name.trimmed()))
        throw Error("報表格式名稱不正確:" + name);
    // Everything from the first dot on is dropped: "Label.v2.txt" becomes "label.layout".
    return os::realPath(name.trimmed().section('.', 0, 0).toLower() + ".layout", siteFolder);
}

LayoutSource findLayout(const QString& name, const QString& siteFolder) {
    const QString site = sitePathOf(name, siteFolder);
    const QString file = QFileInfo(site).fileName().toLower();
    for (const QString& path : QStringList{site, ":/layouts/" + file, ":/layouts/house/" + file})
        if (QFileInfo::exists(path))
            return {file, textOf(os::readFile(path))};
    throw Error("找不到報表格式 " + file);
}

} // namespace nv::report
