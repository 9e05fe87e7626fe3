// The clip library's folder layout: where the root lies, the six level-1
// folders, Backup folders, backup-copy names and Office lock files.
// The library classes TNV_FileList_Obj and TNV_PPTFile_Mgr derive from this
// class, so these rules are also reachable through their names.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>

// Names of the six level-1 folders, in level-1 index order 0 to 5.
inline constexpr const char16_t* C_PPTFileDir_Level1_1 = u"PPT主题模板";
inline constexpr const char16_t* C_PPTFileDir_Level1_2 = u"PPT逻辑图示";
inline constexpr const char16_t* C_PPTFileDir_Level1_3 = u"PPT数据图表";
inline constexpr const char16_t* C_PPTFileDir_Level1_4 = u"PPT表格甘特";
inline constexpr const char16_t* C_PPTFileDir_Level1_5 = u"PPT演示作品";
inline constexpr const char16_t* C_PPTFileDir_Other = u"暂待整理PPT";

inline constexpr const char* C_Reg_SoftKey = "Software\\Norvel\\Slidora";
inline constexpr const char* C_Reg_SoftKey_MyPPTClipDir = "My_PPTClipDir";
inline constexpr const char16_t* C_MyClipDir_Name = u"我的Slidora";
inline constexpr const char* C_MainPPTFileBackupDir = "Backup";
inline constexpr const char* C_MainPPTFileBackupExt = "bak";
inline constexpr const char* C_Res_Dir = "Res";

inline constexpr int C_Level1Index_None = -1;
inline constexpr int C_Level1Index_Other = 5;
inline constexpr int C_Level1Index_Count = 6;

// The kind of a package.
enum TNVPPT_FileType : std::uint8_t {
    nvpptfiletypeNone = 0, // no package, or an extension that is not accepted
    nvpptfiletypePPTX = 1, // pptx, potx or ppsx
};

// Raised by IsDir for a path that no folder function would accept.
class EInvalidPath : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

class TNV_LibraryLayout
{
public:
    // Name of the level-1 folder of an index 0..5; empty otherwise.
    static QString Level1DirName(int Level1Index);

    // The program folder's sibling "我的Slidora".
    static QString GetDefaultMyClipDir();
    // The folder named by the My_PPTClipDir setting joined with "我的Slidora"
    // when that folder exists; otherwise the default root (or empty).
    static QString GetRegMyClipDir(bool IfNotExistsDefault);
    static QString GetClipBinDirOfLevel1Index(int Level1Index);

    // True for a folder and also for a path that does not exist; throws
    // EInvalidPath for an empty or blank path, a NUL or an over-long path.
    static bool IsDir(const QString& sPath);
    static bool IsClipBinDir(const QString& Dir);
    static bool IsBackupDir(const QString& Dir);
    static bool IsTempFile(const QString& sFile);

    // Creates the six level-1 folders (and the root); failures are passed over.
    static void InitCreateMainPPTFilePath();

    // <folder>/Backup/<name>.bak for the package <folder>/<name>.
    static QString GetBackupFileName(const QString& SourceFile);
    static QString GetBackupDirOfFile(const QString& SourceFile);

private:
    static bool MatchesLevel1Dir(const QString& Dir, bool backup);
};
