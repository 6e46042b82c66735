// Binary files: reading, writing, seeking, the exclusive share mode and file errors.
#include "CFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class CFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("quorvel-cfile-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        m_path = (m_dir / "data.bin").string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
    std::string m_path;
};

TEST_F(CFileTest, WriteThenReadSeekAndLength)
{
    {
        CFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        file.Write("BMhello world", 13);
        EXPECT_EQ(file.GetPosition(), 13u);
        EXPECT_EQ(file.GetLength(), 13u);
        file.Close();
    }
    CFile file;
    ASSERT_TRUE(file.Open(m_path.c_str(), CFile::modeRead | CFile::shareDenyWrite));
    char buffer[32] = {};
    EXPECT_EQ(file.Read(buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "BM");
    EXPECT_EQ(file.Seek(-5, CFile::end), 8u);
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 5u) << "a short read at the end";
    EXPECT_EQ(std::string(buffer, 5), "world");
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
    EXPECT_EQ(file.Seek(2, CFile::begin), 2u);
    EXPECT_EQ(file.Seek(1, CFile::current), 3u);
    file.SeekToBegin();
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(file.SeekToEnd(), 13u);
    EXPECT_EQ(file.GetFilePath(), m_path.c_str());
}

TEST_F(CFileTest, CreateTruncatesUnlessAskedNotTo)
{
    {
        CFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
        file.Write("123456", 6);
    }
    {
        CFile file(m_path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite);
        EXPECT_EQ(file.GetLength(), 6u);
    }
    CFile file(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST_F(CFileTest, ExclusiveOpenFailsWhileAnotherOpenHoldsTheFile)
{
    {
        CFile create(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
    }
    CFile reader(m_path.c_str(), CFile::modeRead | CFile::shareDenyNone);
    CFile exclusive;
    CFileException error;
    EXPECT_FALSE(exclusive.Open(m_path.c_str(), CFile::modeReadWrite | CFile::shareExclusive, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
    EXPECT_EQ(exclusive.m_hFile, CFile::hFileNull);
    reader.Close();
    EXPECT_TRUE(exclusive.Open(m_path.c_str(), CFile::modeReadWrite | CFile::shareExclusive));
}

TEST_F(CFileTest, RefusedCreateLeavesTheHeldFileWhole)
{
    {
        CFile create(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
        create.Write("still here", 10);
    }
    CFile reader(m_path.c_str(), CFile::modeRead | CFile::shareDenyNone);
    CFile writer;
    EXPECT_FALSE(writer.Open(m_path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive));
    EXPECT_EQ(fs::file_size(m_path), 10u);
    reader.Close();
    ASSERT_TRUE(writer.Open(m_path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive));
    EXPECT_EQ(writer.GetLength(), 0u);
}

TEST_F(CFileTest, OtherOpensFailWhileAnExclusiveOpenHoldsTheFile)
{
    CFile exclusive(m_path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
    CFile second;
    EXPECT_FALSE(second.Open(m_path.c_str(), CFile::modeRead));
    EXPECT_FALSE(second.Open(m_path.c_str(), CFile::modeRead | CFile::shareExclusive));
    try {
        CFile third(m_path.c_str(), CFile::modeRead | CFile::shareDenyNone);
        FAIL() << "opened a file held exclusively";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
    }
    exclusive.Close();
    EXPECT_TRUE(second.Open(m_path.c_str(), CFile::modeRead));
}

TEST_F(CFileTest, ErrorsThrowFileExceptions)
{
    const std::string missing = (m_dir / "missing.bin").string();
    try {
        CFile file(missing.c_str(), CFile::modeRead);
        FAIL() << "opened a missing file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_strFileName, missing.c_str());
    }
    CFileException error;
    CFile file;
    EXPECT_FALSE(file.Open(m_dir.c_str(), CFile::modeRead, &error)) << "a directory is no file";
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    EXPECT_FALSE(file.Open("", CFile::modeRead, &error));
    EXPECT_FALSE(file.Open(nullptr, CFile::modeRead, &error));

    char byte = 0;
    EXPECT_THROW(file.Read(&byte, 1), CFileException) << "reading a closed file";
    EXPECT_THROW(file.Write(&byte, 1), CFileException);
    EXPECT_THROW(file.GetLength(), CFileException);

    CFile readOnly;
    {
        CFile create(m_path.c_str(), CFile::modeCreate | CFile::modeWrite);
    }
    ASSERT_TRUE(readOnly.Open(m_path.c_str(), CFile::modeRead));
    EXPECT_THROW(readOnly.Write("x", 1), CFileException) << "writing a file opened for reading";
    EXPECT_THROW(readOnly.Seek(-1, CFile::begin), CFileException);
    readOnly.Abort();
    EXPECT_EQ(readOnly.m_hFile, CFile::hFileNull);
}

} // namespace
