// The files behind the profile functions. The settings library parses and writes the format,
// but it never opens a file of the store itself: files are read here without blocking and only
// when they are regular, and a change is written to a new file that is checked completely before
// it replaces the old one, so that a full disk or a failed write leaves the old file as it was.
#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The files the settings of an organisation's application are read from, most specific first,
// in the order of the settings library's own fallbacks: the user's file, the user's
// organisation-wide file, then the application's file in each system configuration directory
// (XDG_CONFIG_DIRS, /etc/xdg when unset), then the organisation-wide file in each. The first is
// the only one ever written.
std::vector<std::string> ProfileFiles(const QString& organisation, const QString& application);

// The settings of one file, as the settings library reads them.
struct ProfileContents {
    std::map<QString, QVariant> values;
    // Some of the file was no setting (the library's format error).
    bool damaged = false;
};

// Missing when there is no such file or it is no regular file; nothing at all (no value either)
// when it could not be read. Lines that are not UTF-8 are read as Windows-1252.
enum class ProfileRead { Missing, Read, Failed };
ProfileRead ReadProfileFile(const std::string& path, ProfileContents* contents);

// The value of key from the first of files that holds it; none when no file holds it.
std::optional<QVariant> ReadProfileValue(const std::vector<std::string>& files, const QString& key);

// Replaces the file (or the file a symbolic link there points at) by one holding everything that
// could be read from it with change applied. False, with the old file untouched, when anything
// fails: the old file cannot be read, the new one cannot be written whole, or it does not read
// back as written.
bool WriteProfileFile(const std::string& path, const std::function<void(QSettings&)>& change);

} // namespace platform
