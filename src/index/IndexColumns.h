// Names of the main index table's columns that the schema, the row reader and
// the listing's filter all spell out: one list, so that they cannot drift apart.
#pragma once

namespace IndexColumns {

inline constexpr const char* FileName = "s_filename";
inline constexpr const char* FilePath = "s_filepath";
// What a package holds apart from its document properties: the key by which
// copies of one deck are found (see PackageContentKey), empty when unknown.
inline constexpr const char* ContentKey = "s_contentkey";

// The classification slots in the order the filter and the row keep them:
// the first level, the five second-level slots, then the star level; each as
// its code column and its text column.
inline constexpr int SlotCount = 7;
inline constexpr const char* Slots[SlotCount][2] = {
    {"s_level1_code", "s_level1_text"},       {"s_level2_1_code", "s_level2_1_text"},
    {"s_level2_2_code", "s_level2_2_text"},   {"s_level2_3_code", "s_level2_3_text"},
    {"s_level2_4_code", "s_level2_4_text"},   {"s_level2_5_code", "s_level2_5_text"},
    {"s_levelxing_code", "s_levelxing_text"},
};

} // namespace IndexColumns
