#include "core/version.h"
#include "platform/os/replace_file.h"
#include "support/programs.h"
#include "support/systems.h"

#include <QDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace nv::test {
namespace {

/// The desktop, the Start menu and the list of installed programs read these from the program file itself: a
/// console program opens a console window with every start, one without an icon shows a blank one, and the version
/// there must be the one that the program shows.
TEST(ProgramFile, IsAWindowedProgramWithTheProgramsIconAndVersion) {
#ifndef _WIN32
    GTEST_SKIP() << "the subsystem, the icon and the version of a program file are Windows'";
#else
    const QString path = builtProgram("nverp_qz.exe");
    const QByteArray head = os::readFile(path).left(4096);
    ASSERT_GT(head.size(), 0x40);
    const auto peHeader = qFromLittleEndian<quint32>(head.constData() + 0x3c);
    ASSERT_EQ(head.mid(peHeader, 4), QByteArray("PE\0\0", 4));
    // After the signature and the file header, at the same place in both forms of the optional header.
    constexpr int subsystemInOptionalHeader = 68;
    EXPECT_EQ(qFromLittleEndian<quint16>(head.constData() + peHeader + 4 + 20 + subsystemInOptionalHeader),
              IMAGE_SUBSYSTEM_WINDOWS_GUI);

    const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
    const HMODULE module =
        ::LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    EXPECT_NE(::FindResourceW(module, L"IDI_ICON1", MAKEINTRESOURCEW(14)), nullptr) << "the icon, as a group";
    ::FreeLibrary(module);

    DWORD ignored = 0;
    std::vector<char> information(::GetFileVersionInfoSizeW(file.c_str(), &ignored));
    ASSERT_FALSE(information.empty());
    ASSERT_TRUE(::GetFileVersionInfoW(file.c_str(), 0, static_cast<DWORD>(information.size()), information.data()));
    for (const wchar_t* name :
         {L"\\StringFileInfo\\040404b0\\ProductVersion", L"\\StringFileInfo\\040404b0\\FileVersion"}) {
        void* value = nullptr;
        UINT length = 0;
        ASSERT_TRUE(::VerQueryValueW(information.data(), name, &value, &length));
        EXPECT_EQ(QString::fromWCharArray(static_cast<const wchar_t*>(value)), programVersion);
    }
#endif
}

} // namespace
} // namespace nv::test
