/*
 * Corrects header fields of table and memo files from the actual file size, writing straight into
 * the file. The three public functions open their file through openToMend, which answers null for
 * what must not be touched, and they turn that into a result code. The table functions then read
 * the header once into a Beginning and hand it to the mending helpers, which write only where a
 * value differs. The helpers rely on their callers to have ruled out a record length of zero.
 */
#include "core/utilities/table_repair.h"

#include "core/output_guard.h"
#include "core/station.h"
#include "platform/dbf/dbf_header.h"
#include "platform/dbf/memo_file.h"
#include "platform/os/replace_file.h"

#include <QDir>
#include <QtEndian>

namespace nv {
namespace {

constexpr int shortestTable = 64;

/// A database, the office's or another, and the office's other own files are no tables: a "repair" would ruin one,
/// and merely closing a database would drop its locks.
std::unique_ptr<BinaryFile> openToMend(const Station& station, const QString& path) {
    // The canonical path follows links, so a database is recognised behind a link of another name.
    // The prefix test also takes in suffixes such as `sqlite3` or `sqlite-wal`. This has to come
    // before the file is opened.
    if (QFileInfo(QFileInfo(path).canonicalFilePath()).suffix().startsWith("sqlite", Qt::CaseInsensitive))
        return nullptr;
    try {
        // Called only for its refusal; the path it answers is not needed.
        outputPath(station, path);
    } catch (const Refusal&) {
        return nullptr;
    }
    try {
        return std::make_unique<BinaryFile>(path, BinaryFile::Access::Change);
    } catch (const FileError&) {
        return nullptr;
    }
}

int whyNotOpened(const QString& path) {
    // A file that exists but was refused by openToMend also counts as access denied.
    return QFile::exists(path) ? repair::accessDenied : repair::notOpened;
}

/// The numbers at the beginning of a table file, however wrong.
struct Beginning {
    explicit Beginning(BinaryFile& file) {
        // Padding with zeros lets a file shorter than the header be decoded without reading past
        // the end. Its lacking fields come out as 0, which callers reject through the record
        // length.
        const QByteArray bytes = file.read(0, DbfHeader::fixedLength).leftJustified(DbfHeader::fixedLength, '\0');
        type = static_cast<quint8>(bytes[0]);
        recordCount = qFromLittleEndian<quint32>(bytes.data() + DbfHeader::recordCountAt);
        headerLength = qFromLittleEndian<quint16>(bytes.data() + DbfHeader::lengthAt);
        recordLength = qFromLittleEndian<quint16>(bytes.data() + DbfHeader::recordLengthAt);
    }

    quint8 type;
    qint64 recordCount;
    int headerLength;
    int recordLength;
};

/// Answers whether the count was wrong.
bool mendCount(BinaryFile& file, const Beginning& beginning) {
    // Only whole records count: with 1001 bytes, a header of 100 and records of 50, 901 / 50 gives
    // 18, and the odd byte at the end is ignored. A header longer than the file gives 0 instead of
    // a negative count.
    const qint64 count = std::max<qint64>(0, file.size() - beginning.headerLength) / beginning.recordLength;
    if (count == beginning.recordCount)
        return false;
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint32>(count, bytes.data());
    file.write(DbfHeader::recordCountAt, bytes);
    file.sync();
    return true;
}

bool mendType(BinaryFile& file, const Beginning& beginning) {
    if (DbfHeader::isKnownType(beginning.type))
        return false;
    file.write(0, QByteArray(1, DbfHeader::ourType));
    file.sync();
    return true;
}

std::optional<QString> chooseTable(Station& station) {
    return station.ports().dialogs.chooseFileToOpen(
        {.title = station.text("選擇需要修復的表格", "Select need to fix table"),
         .filter = station.text("表格名稱", "Table name") + " (*)",
         .start = station.folder(),
         .acceptCaption = station.text("選定", "Select")});
}

} // namespace

int fixTable(Station& station, const QString& file, RepairOptions options) {
    const auto report = [&](const QString& chinese, const QString& english) {
        if (options.showProgress)
            station.msgbox(station.text(chinese, english));
    };
    // A cancelled dialog gives an empty name, which ends below as noFileChosen.
    const QString name = file.trimmed().isEmpty() ? chooseTable(station).value_or(QString()) : file;
    if (name.trimmed().isEmpty())
        return repair::noFileChosen;
    const QFileInfo info(station.path(name));
    const auto table = openToMend(station, info.filePath());
    const auto beginning = table ? std::optional(Beginning(*table)) : std::nullopt;
    // A record length of zero has to stop here, since mendCount divides by it. Nothing has been
    // written yet.
    if (!beginning || beginning->recordLength == 0) {
        report("W表格開啟確誤!", "WTable open error!");
        return repair::notOpened;
    }
    // The copy is taken before the first write, so that it holds the table as it was found.
    if (options.keepCopy)
        os::replaceFile(outputPath(station, info.dir().filePath(info.completeBaseName() + ".FIX")),
                        table->read(0, table->size()));

    report("D------開始檢查文件錯誤\r1、檢查文件類型字節", "D------Start check the file error\r1、check file type");
    // Each helper answers true for one wrong field, so the result lies between 0 and 2.
    int faults = mendType(*table, *beginning);
    if (mendCount(*table, *beginning)) {
        ++faults;
        report("D 2、檢查表記錄數目     錯誤！！已修復！",
               "D 2、Check the number of table records     error！！fiexed！");
    } else {
        report("D 2、檢查表記錄數目     正常", "D 2、Check the number of table records     normal");
    }
    const QString count = QString::number(faults).rightJustified(5);
    report("S共修覆" + count + "個錯誤,修覆完成", "STotal fiexed" + count + "errors,revised cover is complete");
    return faults;
}

int ufixdbf(const Station& station, const QString& written) {
    const QString path = station.path(written);
    const auto table = openToMend(station, path);
    if (!table)
        return whyNotOpened(path);
    if (table->size() <= shortestTable)
        return repair::tooShort;
    const Beginning beginning(*table);
    // Unlike fixTable, this one does not replace an unknown type byte; it gives up on the file.
    if (!DbfHeader::isKnownType(beginning.type))
        return repair::unknownType;
    // A header exactly as long as the file passes: that is a table with no records, and its count
    // becomes 0.
    if (beginning.headerLength <= shortestTable || beginning.headerLength > table->size() ||
        beginning.recordLength == 0)
        return repair::badLengths;
    return mendCount(*table, beginning) ? beginning.type : 0;
}

int ufixfpt(const Station& station, const QString& written) {
    constexpr int length = 8;
    constexpr int sizeInSectors = 33; // The one block size that counts in units of 512 bytes.
    const QString path = station.path(written);
    const auto memos = openToMend(station, path);
    if (!memos)
        return whyNotOpened(path);
    const QByteArray found = memos->read(0, length);
    if (found.size() < length)
        return repair::tooShort;
    const int stated = qFromBigEndian<quint16>(found.data() + MemoFile::blockSizeAt);
    // A stated 33 means 33 * 512 = 16896 bytes; other values are taken as bytes. A stated 0 is
    // reckoned as 1 to keep the division below valid, but is written back as 0.
    const qint64 blockSize = stated == sizeInSectors ? stated * 512 : std::max(stated, 1);

    // Rounded up: a last block that is partly filled is in use.
    QByteArray mended(length, '\0');
    // With 1000 bytes and blocks of 64, (1000 + 63) / 64 gives 16: blocks 0 to 15 are in use, and
    // block 16 is the next free one.
    qToBigEndian<quint32>((memos->size() + blockSize - 1) / blockSize, mended.data() + MemoFile::nextBlockAt);
    qToBigEndian<quint16>(stated, mended.data() + MemoFile::blockSizeAt);
    // All eight bytes are compared, so stray values outside the two fields also lead to a rewrite,
    // which sets them to zero.
    if (mended != found) {
        memos->write(0, mended);
        memos->sync();
    }
    return 0;
}

} // namespace nv
