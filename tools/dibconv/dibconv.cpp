// dibconv: converts a BMP file (any kind the picture object reads) or a JPEG file into a plain
// BMP file, through the same code the program uses.
//
//   dibconv [-v] [-o OPTIONS] INPUT OUTPUT.bmp
//
// An input that starts with "BM" or "BA" is read as a BMP with the option text OPTIONS
// ("inv", "invb", "index=N"); anything else is decoded as a JPEG. Exit status 0 on success;
// for a BMP that cannot be read, its result code; otherwise 1 (2 for a wrong command line).
// With -v, a refused BMP's message line also says why the reader or writer refused it.
#include "CFile.h"
#include "JpegLoader.h"
#include "_TDIB.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int Usage()
{
    std::fprintf(stderr, "usage: dibconv [-v] [-o OPTIONS] INPUT OUTPUT.bmp\n");
    return kExitUsage;
}

bool StartsAsBitmap(const char* path, bool* isBitmap)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    char magic[2] = {0, 0};
    const std::size_t got = std::fread(magic, 1, 2, file);
    std::fclose(file);
    *isBitmap = got == 2 && magic[0] == 'B' && (magic[1] == 'M' || magic[1] == 'A');
    return true;
}

int Fail(const char* path, const char* what, int status)
{
    std::fprintf(stderr, "dibconv: %s: %s\n", path, what);
    return status;
}

// The message for a BMP result code, with the picture object's reason when asked for.
int FailWithCode(const char* path, const char* what, int code, const _TDIB& dib, bool verbose)
{
    const char* reason = dib.m_pszRefusal != nullptr ? dib.m_pszRefusal : "no reason noted";
    std::fprintf(stderr, "dibconv: %s: %s (code %d)%s%s\n", path, what, code, verbose ? ": " : "",
                 verbose ? reason : "");
    return code;
}

int WriteOutput(_TDIB& dib, const char* output, bool verbose)
{
    CFile file;
    CFileException error;
    if (!file.Open(output, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error))
        return Fail(output, std::strerror(int(error.m_lOsError)), kExitFailure);
    int result = 0;
    try {
        result = dib.WriteBmp(&file, dib.m_hDib);
        if (result == 0)
            file.Close();
    } catch (const CFileException& e) {
        file.Abort();
        ::unlink(output); // no half-written picture is left behind
        return Fail(output, std::strerror(int(e.m_lOsError)), kExitFailure);
    }
    if (result != 0) {
        file.Abort();
        ::unlink(output);
        return FailWithCode(output, "cannot write bitmap", result, dib, verbose);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* options = nullptr;
    bool verbose = false;
    int arg = 1;
    for (; arg < argc; ++arg) {
        if (std::strcmp(argv[arg], "-v") == 0) {
            verbose = true;
        } else if (std::strcmp(argv[arg], "-o") == 0 && options == nullptr) {
            if (arg + 1 >= argc)
                return Usage();
            options = argv[++arg];
        } else {
            break;
        }
    }
    if (argc - arg != 2)
        return Usage();
    const char* input = argv[arg];
    const char* output = argv[arg + 1];

    bool isBitmap = false;
    if (!StartsAsBitmap(input, &isBitmap))
        return Fail(input, std::strerror(errno), BMP_ERR_OPEN);

    std::unique_ptr<_TDIB> dib;
    if (isBitmap) {
        dib = std::make_unique<_TDIB>();
        CFile file;
        CFileException error;
        if (!file.Open(input, CFile::modeRead | CFile::shareDenyWrite, &error))
            return Fail(input, std::strerror(int(error.m_lOsError)), BMP_ERR_OPEN);
        int result = 0;
        try {
            result = dib->LoadFromFile(&file, options);
        } catch (const CFileException& e) {
            return Fail(input, std::strerror(int(e.m_lOsError)), kExitFailure);
        }
        if (result != 0)
            return FailWithCode(input, "cannot read bitmap", result, *dib, verbose);
    } else {
        HGLOBAL block = LoadJpegAsDib(input);
        if (block == nullptr)
            return Fail(input, "cannot decode as JPEG", kExitFailure);
        dib = std::make_unique<_TDIB>(block);
    }
    return WriteOutput(*dib, output, verbose);
}
