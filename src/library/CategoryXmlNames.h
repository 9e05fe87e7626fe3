// Element and attribute names of the category configuration file config/config.xml.
#pragma once

#include <array>

inline constexpr const char* C_XMLFile_PathName = "config";
inline constexpr const char* C_XMLFile_FileName = "config.xml";

inline constexpr const char* C_XML_Node_CategoryData = "CategoryData";
// These five strings also appear among the keys of C_XML_Res_ImageButton_Name, which holds its own
// copies, so renaming one here leaves that list unchanged.
inline constexpr const char* C_XML_Level1_ZhuTi = "Level1_1";
inline constexpr const char* C_XML_Level1_LuoJi = "Level1_2";
inline constexpr const char* C_XML_Level1_ShuJv = "Level1_3";
inline constexpr const char* C_XML_Level1_BiaoGe = "Level1_4";
inline constexpr const char* C_XML_Level1_YanShi = "Level1_5";
// This is ordered by suffix, 1 to 5. With fewer initializers the missing slots would be null
// pointers; with more it would not compile.
inline constexpr std::array<const char*, 5> C_XML_Level1_Names = {
    C_XML_Level1_ZhuTi, C_XML_Level1_LuoJi, C_XML_Level1_ShuJv, C_XML_Level1_BiaoGe, C_XML_Level1_YanShi};

inline constexpr const char* C_XML_Level2_1 = "Level2_1";
inline constexpr const char* C_XML_Level2_2 = "Level2_2";
inline constexpr const char* C_XML_Level2_3 = "Level2_3";
inline constexpr const char* C_XML_Level2_4 = "Level2_4";
inline constexpr const char* C_XML_Level2_5 = "Level2_5";
inline constexpr const char* C_XML_Level2_XingJi = "LevelXing";
// The five numbered names and then LevelXing, so position i matches the slot constants below; for
// example C_XML_Level2_Names[C_Level2_Index_Xing_BiaoJi5] is "LevelXing".
inline constexpr std::array<const char*, 6> C_XML_Level2_Names = {C_XML_Level2_1, C_XML_Level2_2, C_XML_Level2_3,
                                                                  C_XML_Level2_4, C_XML_Level2_5, C_XML_Level2_XingJi};
// This unsuffixed name is not in C_XML_Level2_Names.
inline constexpr const char* C_XML_Level2_Info = "Level2";

// Level-2 slots of an index row: the theme, the four flag groups, the star level.
inline constexpr int C_Level2_Index_Level2_1_ZhuTi = 0;
// Flag slots 1 to 4 pair with Level2_2 to Level2_5: the number in each element name is one more
// than its slot.
inline constexpr int C_Level2_Index_Level2_2_BiaoJi1 = 1;
inline constexpr int C_Level2_Index_Level2_3_BiaoJi2 = 2;
inline constexpr int C_Level2_Index_Level2_4_BiaoJi3 = 3;
inline constexpr int C_Level2_Index_Level2_5_BiaoJi4 = 4;
inline constexpr int C_Level2_Index_Xing_BiaoJi5 = 5;

inline constexpr const char* C_XML_Level_Property_Code = "Code";
inline constexpr const char* C_XML_Level_Property_Text = "Text";
// Tag and TagID are separate keys that share a prefix.
inline constexpr const char* C_XML_Level_Property_Tag = "Tag";
inline constexpr const char* C_XML_Level_Property_TagID = "TagID";

// A group name, six link names and the Url key.
inline constexpr const char* C_XML_Node_UrlLink = "UrlLink";
inline constexpr const char* C_XML_AboutImg = "AboutImg";
inline constexpr const char* C_XML_AboutHomePage = "AboutHomePage";
inline constexpr const char* C_XML_AboutUpdate = "AboutUpdate";
inline constexpr const char* C_XML_MainHelp = "MainHelp";
inline constexpr const char* C_XML_WorkHelp = "WorkHelp";
inline constexpr const char* C_XML_HowToTidy = "HowToTidy";
inline constexpr const char* C_XML_UrlLink_Url = "Url";

inline constexpr const char* C_XML_Node_Res = "Res";
// Thumbnail and its DefaultFileName key.
inline constexpr const char* C_XML_Res_Thumbnail = "Thumbnail";
inline constexpr const char* C_XML_Res_Thumbnail_DefaultFileName = "DefaultFileName";
inline constexpr const char* C_XML_Res_ImageButton_Path = "Path";
// The path key and the four state names used with the image-button keys listed below.
inline constexpr const char* C_XML_Res_ImageButton_Normal = "Normal";
inline constexpr const char* C_XML_Res_ImageButton_Enter = "Enter";
inline constexpr const char* C_XML_Res_ImageButton_Down = "Down";
inline constexpr const char* C_XML_Res_ImageButton_Disabled = "Disabled";

// The image-button keys, in lookup order.
inline constexpr std::array<const char*, 21> C_XML_Res_ImageButton_Name = {
    "WinClose",  "WinRestore", "WinMinimize",  "WinMaximize", "WinReSize", "PPTBiaoQian", "PPTOpen",
    "PPTExport", "PPTFenLei",  "PPTClear",     "PPTRefresh",  "Level1_1",  "Level1_2",    "Level1_3",
    "Level1_4",  "Level1_5",   "Level1_Other", "WinAdd",      "WinAbout",  "WinHelp",     "XingLevel"};
