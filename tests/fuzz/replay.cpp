// usage: <reader>_fuzz FILE_OR_FOLDER...
// Feeds each file, or each file of each folder, to the reader once: the corpus of the fuzzer, and the inputs that it
// once found faults with, kept as a test.

#include "fuzz/fuzz_input.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    int fed = 0;
    for (const QString& argument : application.arguments().mid(1)) {
        QStringList files{argument};
        if (QFileInfo(argument).isDir()) {
            files.clear();
            for (QDirIterator entry(argument, QDir::Files, QDirIterator::Subdirectories); entry.hasNext();)
                files << entry.next();
        }
        for (const QString& path : files) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
                return 2;
            }
            const QByteArray bytes = file.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++fed;
        }
    }
    std::printf("%d inputs read without a fault\n", fed);
    return fed > 0 ? 0 : 1;
}
