// The names of the files directly inside one folder, read in a single pass,
// for testing many files of the same folder without asking the file system
// about each of them.
#pragma once

#include <QByteArray>

#include <string>
#include <string_view>
#include <unordered_set>

class FolderFileNames
{
public:
    // Lists `folder` (UTF-8) now; a folder that cannot be read holds no names.
    explicit FolderFileNames(const QByteArray& folder);
    FolderFileNames(const FolderFileNames&) = delete;
    FolderFileNames& operator=(const FolderFileNames&) = delete;

    // Whether `name` (UTF-8, no folder) is a regular file of the folder, or a
    // link to one: what QFileInfo::isFile says of it.
    bool Contains(std::string_view name) const { return FNames.contains(name); }
    size_t Count() const { return FNames.size(); }

private:
    std::string FBytes; // the names end to end; FNames points into it
    std::unordered_set<std::string_view> FNames;
};
