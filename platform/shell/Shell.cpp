#include "Shell.h"

#include "TestSeams.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QUrl>

#include <cstring>

namespace {

std::string Text(LPCSTR s) { return s != nullptr ? s : ""; }

// An address with a scheme is taken as it stands; anything else is what a user would type into
// a browser or a file manager: a host name, or a path relative to the working directory.
QUrl ToUrl(const std::string& target, const std::string& directory)
{
    const QString text = QString::fromUtf8(target.data(), qsizetype(target.size())).trimmed();
    const QUrl withScheme(text, QUrl::StrictMode);
    if (withScheme.isValid() && !withScheme.scheme().isEmpty() && withScheme.scheme().size() > 1)
        return withScheme;
    const QString base = directory.empty() ? QDir::currentPath() : QString::fromUtf8(directory.c_str());
    return QUrl::fromUserInput(text, base, QUrl::AssumeLocalFile);
}

INT_PTR OpenOnDesktop(const platform::ShellRequest& request)
{
    if (!request.verb.empty() && request.verb != "open")
        return SE_ERR_NOASSOC;
    if (request.file.empty())
        return SE_ERR_FNF;
    const QUrl url = ToUrl(request.file, request.directory);
    if (!url.isValid() || url.isEmpty())
        return SE_ERR_FNF;
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        return SE_ERR_FNF;
    return QDesktopServices::openUrl(url) ? kShellExecuteOk : SE_ERR_NOASSOC;
}

} // namespace

INT_PTR ShellExecute(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int showCommand)
{
    const platform::ShellRequest request{Text(verb), Text(file), Text(parameters), Text(directory), showCommand, hwnd};
#ifdef QUORVEL_TEST_SEAMS
    if (const auto& handler = platform::seams::ShellHandler())
        return handler(request);
#endif
    return OpenOnDesktop(request);
}

BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info)
{
    if (info == nullptr || info->cbSize != sizeof(SHELLEXECUTEINFO))
        return FALSE;
    info->hInstApp = ShellExecute(info->hwnd, info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory,
                                  info->nShow);
    return info->hInstApp > 32 ? TRUE : FALSE;
}
