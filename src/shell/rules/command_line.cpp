/*
 * Sorts the arguments in one pass into options and folders, then turns the result into an absolute
 * folder or an answer with an exit status, without checking that the folder exists.
 */
#include "shell/rules/command_line.h"

#include <QDir>

namespace nv {
namespace {

constexpr int usageStatus = 2;

QString usage() {
    return "用法: nverp_qz [工作目錄]\n"
           "usage: nverp_qz [FOLDER]\n"
           "在事務所的工作目錄 FOLDER 啟動,未指定時在目前的資料夾。\n"
           "Starts in the office's working folder FOLDER, or else in the current folder.\n";
}

CommandLine refused(const QString& why) {
    return {.folder = {}, .answer = why + '\n' + usage(), .status = usageStatus};
}

} // namespace

CommandLine commandLineOf(const QStringList& arguments, const QString& current) {
    QStringList folders;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        if (!optionsEnded && (argument == "-h" || argument == "--help"))
            return {.folder = {}, .answer = usage(), .status = 0};
        // What follows is taken as a folder, so `-- -data` names one called -data.
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && argument.startsWith('-') && argument.size() > 1) {
            return refused("nverp_qz: 不明的選項 / unknown option: " + argument);
        } else {
            // A lone "-" counts as a folder too.
            folders << argument;
        }
    }
    if (folders.size() > 1)
        return refused("nverp_qz: 只能指定一個工作目錄 / only one folder can be given: " + folders.join(' '));
    if (folders.isEmpty())
        return {.folder = QDir(current).absolutePath()};
    // An empty argument would otherwise resolve to the current folder, as though none had been
    // given.
    if (folders.first().isEmpty())
        return refused("nverp_qz: 工作目錄是空白的 / the folder is blank");
    return {.folder = QDir::cleanPath(QDir(current).absoluteFilePath(folders.first()))};
}

} // namespace nv
