#include "CFile.h"

#include "Crt.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int CauseOf(int osError)
{
    switch (osError) {
    case ENOENT:
        return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return CFileException::badPath;
    case EMFILE:
    case ENFILE:
        return CFileException::tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return CFileException::accessDenied;
    case EWOULDBLOCK:
        return CFileException::sharingViolation;
    case ENOSPC:
        return CFileException::diskFull;
    case EINVAL:
    case ESPIPE:
        return CFileException::badSeek;
    case EIO:
        return CFileException::hardIO;
    default:
        return CFileException::genericException;
    }
}

// A file opened only for reading is one the program takes in (a list, a picture): a FIFO or a
// device there would block the open or never end, so only a regular file is accepted.
int OpenDescriptor(const char* fileName, int flags, UINT openFlags)
{
    if ((openFlags & 3) == CFile::modeRead && (openFlags & CFile::modeCreate) == 0)
        return platform::OpenRegularFileForReading(fileName);
    return ::open(fileName, flags, 0666);
}

} // namespace

CFile::CFile(const char* fileName, UINT openFlags)
{
    CFileException error;
    if (!Open(fileName, openFlags, &error))
        throw error;
}

CFile::~CFile()
{
    Abort();
}

BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error)
{
    Abort();
    if (fileName == nullptr || *fileName == '\0') {
        if (error != nullptr)
            *error = CFileException(CFileException::badPath, ENOENT, fileName);
        return FALSE;
    }
    int flags = O_CLOEXEC;
    switch (openFlags & 3) {
    case modeWrite:
        flags |= O_WRONLY;
        break;
    case modeReadWrite:
        flags |= O_RDWR;
        break;
    default:
        flags |= O_RDONLY;
        break;
    }
    // Emptying waits until the lock is held: a file that someone else holds must come out of a
    // refused open untouched.
    const bool truncate = (openFlags & modeCreate) != 0 && (openFlags & modeNoTruncate) == 0;
    if (openFlags & modeCreate)
        flags |= O_CREAT;
    const int fd = OpenDescriptor(fileName, flags, openFlags);
    if (fd < 0) {
        // An open refuses EINVAL only for a name that is no regular file.
        const int osError = errno;
        if (error != nullptr)
            *error = CFileException(osError == EINVAL ? int(CFileException::invalidFile) : CauseOf(osError), osError,
                                    fileName);
        return FALSE;
    }
    // Directories open on Linux but cannot be read as files.
    struct stat st{};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        if (error != nullptr)
            *error = CFileException(CFileException::accessDenied, EISDIR, fileName);
        return FALSE;
    }
    const int lockMode = ((openFlags & 0x70) == shareExclusive) ? LOCK_EX : LOCK_SH;
    if (::flock(fd, lockMode | LOCK_NB) != 0) {
        const int osError = errno;
        ::close(fd);
        if (error != nullptr)
            *error = CFileException(CFileException::sharingViolation, osError, fileName);
        return FALSE;
    }
    if (truncate && ::ftruncate(fd, 0) != 0) {
        const int osError = errno;
        ::close(fd);
        if (error != nullptr)
            *error = CFileException(CauseOf(osError), osError, fileName);
        return FALSE;
    }
    m_hFile = fd;
    m_strFileName = fileName;
    return TRUE;
}

void CFile::ThrowOsError(int osError) const
{
    throw CFileException(CauseOf(osError), osError, m_strFileName);
}

UINT CFile::Read(void* buffer, UINT count)
{
    if (m_hFile == hFileNull)
        ThrowOsError(EBADF);
    UINT total = 0;
    auto* out = static_cast<char*>(buffer);
    while (total < count) {
        const ssize_t n = ::read(m_hFile, out + total, count - total);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowOsError(errno);
        }
        if (n == 0)
            break;
        total += static_cast<UINT>(n);
    }
    return total;
}

void CFile::Write(const void* buffer, UINT count)
{
    if (m_hFile == hFileNull)
        ThrowOsError(EBADF);
    UINT total = 0;
    const auto* in = static_cast<const char*>(buffer);
    while (total < count) {
        const ssize_t n = ::write(m_hFile, in + total, count - total);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowOsError(errno);
        }
        total += static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from)
{
    if (m_hFile == hFileNull)
        ThrowOsError(EBADF);
    const int whence = from == current ? SEEK_CUR : from == end ? SEEK_END : SEEK_SET;
    const off_t pos = ::lseek(m_hFile, static_cast<off_t>(offset), whence);
    if (pos < 0)
        ThrowOsError(errno);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetPosition() const
{
    if (m_hFile == hFileNull)
        ThrowOsError(EBADF);
    const off_t pos = ::lseek(m_hFile, 0, SEEK_CUR);
    if (pos < 0)
        ThrowOsError(errno);
    return static_cast<ULONGLONG>(pos);
}

ULONGLONG CFile::GetLength() const
{
    if (m_hFile == hFileNull)
        ThrowOsError(EBADF);
    struct stat st{};
    if (::fstat(m_hFile, &st) != 0)
        ThrowOsError(errno);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::Close()
{
    if (m_hFile == hFileNull)
        return;
    const int fd = m_hFile;
    m_hFile = hFileNull;
    if (::close(fd) != 0)
        ThrowOsError(errno);
}

void CFile::Abort()
{
    if (m_hFile != hFileNull) {
        ::close(m_hFile);
        m_hFile = hFileNull;
    }
}
