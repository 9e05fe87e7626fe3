// TNV_SlidoraInfo_Decode: decoding a package's texts against the category tree
// and mapping the four axes to and from an index row.
#include "library/NV_SlidoraInfo_Decode.h"

#include "common/DebugMode.h"
#include "common/ProgramFolder.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "library/CategoryXmlNames.h"
#include "package/NV_FileInfo_PPTX.h"

#include <QFileInfo>

namespace {
// Indexes of the reader's five texts.
constexpr int textZhuTi = 0;
constexpr int textBiaoJi = 1;
constexpr int textLeiBie = 2;
constexpr int textBeiZhu = 3;
// The creator text is no classification axis; it only passes between the reader and the row.
constexpr int textCreator = 4;

// Every category keeps its star group at the star slot's position.
constexpr int starGroupIndex = C_Level2_Index_Xing_BiaoJi5;

// A null group counts as no match, so a category without a group at the star slot is simply
// skipped.
bool IsValueOfGroup(const TNV_CategoryInfo_XML_Level2Info* group, const QString& code, const QString& text)
{
    return group != nullptr && group->IndexOf(code, text) >= 0;
}

// Whether the pair is a value of one of the category's groups of that axis.
bool IsValueOfAxis(const TNV_CategoryInfo_XML_Level2* category, TNV_Level_Property_TagID tagID, const QString& code,
                   const QString& text)
{
    if (category == nullptr)
        return false;
    // With a tag ID, IndexOf gives the positions of the category's groups on that axis; the list
    // is owned here and freed on return.
    const std::unique_ptr<TIntegerList> groups = category->IndexOf(tagID);
    for (const std::int32_t groupIndex : *groups)
        if (IsValueOfGroup(category->GetItems(groupIndex), code, text))
            return true;
    return false;
}

// Drops the entries that read as a code-text pair the predicate accepts.
template <typename IsConfigured>
void DropEntries(TNV_SlidoraInfo_Decode_Item& item, IsConfigured isConfigured)
{
    // StrToCodeText's result is ignored: by its header it succeeds even on an entry that does not
    // split, which then reaches the predicate as an empty code and text.
    item.TextList().removeIf([&isConfigured](const QString& entry) {
        QString code, text;
        TNV_Level_Property::StrToCodeText(entry, code, text);
        return isConfigured(code, text);
    });
}
} // namespace

// The configuration path is the program folder joined with the fixed folder and file names; each
// axis item gets its tag ID here, and that ID later picks its row columns.
TNV_SlidoraInfo_Decode::TNV_SlidoraInfo_Decode()
    : FXMLConfigFileName(ProgramFolder::Path() + u'/' + QString::fromLatin1(C_XMLFile_PathName) + u'/' +
                         QString::fromLatin1(C_XMLFile_FileName)),
      FCategoryInfo_XML(std::make_unique<TNV_CategoryInfo_XML>()),
      FZhuTi(std::make_unique<TNV_SlidoraInfo_Decode_Item>(nvlptidZhuTi)),
      FBiaoJi(std::make_unique<TNV_SlidoraInfo_Decode_Item>(nvlptidBiaoJi)),
      FLeiBie(std::make_unique<TNV_SlidoraInfo_Decode_Item>(nvlptidLeiBie)),
      FBeiZhu(std::make_unique<TNV_SlidoraInfo_Decode_Item>(nvlptidBeiZhu)),
      FPPTX_FileInfo(std::make_unique<TNV_FileInfo_PPTX>())
{
}

TNV_SlidoraInfo_Decode::~TNV_SlidoraInfo_Decode() = default;

// The raw text each item last held and the shared reader are left as they are; only the file, its
// type, the category index and the decoded values and entries are cleared.
void TNV_SlidoraInfo_Decode::Empty()
{
    FPPTFileName.clear();
    FPPT_FileType = nvpptfiletypeNone;
    FLevel1Index = C_Level1Index_None;
    FLeiBie->Empty();
    FZhuTi->Empty();
    FBiaoJi->Empty();
    FBeiZhu->Empty();
}

// Each SetText empties its item first, so the slots of an earlier package never mix with this
// package's entries.
void TNV_SlidoraInfo_Decode::TakeReaderTexts()
{
    FZhuTi->SetText(FPPTX_FileInfo->GetFileInfoItems(textZhuTi));
    FBiaoJi->SetText(FPPTX_FileInfo->GetFileInfoItems(textBiaoJi));
    FLeiBie->SetText(FPPTX_FileInfo->GetFileInfoItems(textLeiBie));
    FBeiZhu->SetText(FPPTX_FileInfo->GetFileInfoItems(textBeiZhu));
}

void TNV_SlidoraInfo_Decode::DecodeAxes()
{
    // Without a category the theme and flag entries cannot be recognised.
    if (LeiBie_Decode()) {
        // LeiBie_Decode is also true when entries exist but none of them names a category, so
        // these still run, looking up the category at the index that did not match.
        ZhuTi_Decode();
        BiaoJi_Decode();
        // The free tags need no decoding: their entries stay in the text list and go to the row as
        // they are.
        BeiZhu_Decode();
    }
}

bool TNV_SlidoraInfo_Decode::PPTInfoFile_Decode()
{
    return GuardedCall(false, [this] {
        // The type is reset first, so a call that fails never reports the previous package's type.
        FPPT_FileType = nvpptfiletypeNone;
        if (!QFileInfo(FPPTFileName).isFile() || !FPPTX_FileInfo->FileMatchesExts(FPPTFileName))
            return false;
        // The type is set before opening, so a package that matches the extensions but fails to
        // open still reports PPTX while the call returns false.
        FPPT_FileType = nvpptfiletypePPTX;
        if (!FPPTX_FileInfo->Open(FPPTFileName))
            return false;
        TakeReaderTexts();
        DecodeAxes();
        return true;
    });
}

// The first entry that names a level-1 category wins: its node becomes the single slot and leaves
// the text list, while later entries stay as text. Example: for entries A-x and B-y where only B-y
// is a category, index 0 misses, index 1 matches, and the slot holds B-y.
bool TNV_SlidoraInfo_Decode::LeiBie_Decode()
{
    FLevel1Index = C_Level1Index_None;
    // An empty axis gives no slot, so the category item's CopyToDBFieldValue then returns false
    // and the row keeps the category Empty left.
    if (FLeiBie->GetText().isEmpty() || FLeiBie->TextList().isEmpty())
        return false;
    // A copy is walked because Add_LevelProperty removes the matched entry from the item's own
    // list.
    const QStringList entries = FLeiBie->TextList();
    for (int i = 0; i < entries.size(); ++i) {
        QString code, text;
        TNV_Level_Property::StrToCodeText(entries[i], code, text);
        FLevel1Index = FCategoryInfo_XML->IndexOf(code, text);
        if (FLevel1Index >= 0) {
            FLeiBie->Add_LevelProperty(FCategoryInfo_XML->GetLevel1Node(FLevel1Index), i);
            return true;
        }
    }
    // No match still yields one empty slot, so the row's category is set to an empty pair and the
    // call reports success.
    FLeiBie->AddPlaceholder();
    return true;
}

// One slot is made per group of the axis, in the category's group order: each group takes the
// first entry that is one of its values, or else an empty placeholder, so slot positions follow
// group positions. Example: three groups where only the second matches give the slots empty,
// value, empty.
bool TNV_SlidoraInfo_Decode::DecodeLevel2Axis(TNV_SlidoraInfo_Decode_Item& item)
{
    const TNV_CategoryInfo_XML_Level2* category = FCategoryInfo_XML->GetItems(FLevel1Index);
    if (category == nullptr || item.GetText().isEmpty() || item.TextList().isEmpty())
        return false;
    const std::unique_ptr<TIntegerList> groups = category->IndexOf(item.TagID());
    // A category without groups on this axis gives no slots; for the flags that means fewer than
    // five, and the row's flag columns are not set.
    if (groups->Count() == 0)
        return false;
    for (const std::int32_t groupIndex : *groups) {
        const TNV_CategoryInfo_XML_Level2Info* group = category->GetItems(groupIndex);
        bool matched = false;
        for (int i = 0; i < item.TextList().size() && !matched; ++i) {
            QString code, text;
            TNV_Level_Property::StrToCodeText(item.TextList()[i], code, text);
            const int valueIndex = group->IndexOf(code, text);
            if (valueIndex >= 0) {
                // A code already in the item is refused: the slot then gets nothing.
                item.Add_LevelProperty(group->GetItems(valueIndex), i);
                matched = true;
            }
        }
        if (!matched)
            item.AddPlaceholder();
    }
    return true;
}

// Both level-2 axes share one routine; only the item's tag ID decides which groups are read.
bool TNV_SlidoraInfo_Decode::ZhuTi_Decode()
{
    return DecodeLevel2Axis(*FZhuTi);
}

bool TNV_SlidoraInfo_Decode::BiaoJi_Decode()
{
    return DecodeLevel2Axis(*FBiaoJi);
}

bool TNV_SlidoraInfo_Decode::BeiZhu_Decode()
{
    return true;
}

// The row is built from scratch: Empty first, then the file fields, then each axis writes only its
// own columns, and an axis without slots leaves its columns as Empty set them.
bool TNV_SlidoraInfo_Decode::CopyToDBFieldValue(TNV_DB_FieldValue_Tag& DBFieldValue)
{
    return GuardedCall(false, [&] {
        DBFieldValue.Empty();
        DBFieldValue.FileName = FPPTFileName;
        DBFieldValue.NewFileName = FPPTFileName;
        DBFieldValue.SetPathOfFileName();
        DBFieldValue.SetFileType();
        DBFieldValue.SetFileExists();
        DBFieldValue.IsError = FPPTX_FileInfo->IsError();
        DBFieldValue.ContentKey = FPPTX_FileInfo->ContentKey();
        DBFieldValue.CreationTime = FPPTX_FileInfo->CreationTime();
        DBFieldValue.LastWriteTime = FPPTX_FileInfo->LastWriteTime();
        DBFieldValue.LastAccessTime = FPPTX_FileInfo->LastAccessTime();
        DBFieldValue.SetCreatorText(FPPTX_FileInfo->GetFileInfoItems(textCreator));
        FLeiBie->CopyToDBFieldValue(DBFieldValue);
        FZhuTi->CopyToDBFieldValue(DBFieldValue);
        FBiaoJi->CopyToDBFieldValue(DBFieldValue);
        FBeiZhu->CopyToDBFieldValue(DBFieldValue);
        // An empty thumbnail leaves the row's thumbnail as Empty set it instead of overwriting it.
        if (!FPPTX_FileInfo->ThumbImage().isEmpty())
            DBFieldValue.ThumbImage = FPPTX_FileInfo->ThumbImage();
        return true;
    });
}

void TNV_SlidoraInfo_Decode::DropConfiguredEntries(const TNV_DB_FieldValue_Tag& DBFieldValue)
{
    const TNV_CategoryInfo_XML& tree = *FCategoryInfo_XML;
    // The category is looked up by the row's own level-1 pair, not by FLevel1Index, because the
    // row may name a category other than the one the package decoded to.
    const TNV_CategoryInfo_XML_Level2* written =
        tree.GetItems(tree.IndexOf(DBFieldValue.Level1.Code, DBFieldValue.Level1.Text));
    // Every category pair is dropped, since the row's single category slot stands for them all.
    DropEntries(*FLeiBie, [&tree](const QString& code, const QString& text) { return tree.IndexOf(code, text) >= 0; });
    DropEntries(*FZhuTi, [written](const QString& code, const QString& text) {
        return IsValueOfAxis(written, nvlptidZhuTi, code, text);
    });
    // A star pair of any category is dropped, not only of the written one, by checking each
    // category's group at the star slot.
    DropEntries(*FBiaoJi, [&tree, written](const QString& code, const QString& text) {
        if (IsValueOfAxis(written, nvlptidBiaoJi, code, text))
            return true;
        for (const auto& category : tree.Level1())
            if (IsValueOfGroup(category->GetItems(starGroupIndex), code, text))
                return true;
        return false;
    });
}

bool TNV_SlidoraInfo_Decode::CopyFromDBFieldValue(const TNV_DB_FieldValue_Tag& DBFieldValue)
{
    return GuardedCall(false, [&] {
        // Start from the package's own texts, so that entries no value
        // stands for are written back, and nothing of another package is.
        const QString readerFile = FPPTX_FileInfo->FileName();
        // The reader counts as holding this package when its file name equals either name of the
        // row.
        const bool readerHoldsThisPackage =
            !readerFile.isEmpty() && (readerFile == DBFieldValue.FileName || readerFile == DBFieldValue.NewFileName);
        if (readerHoldsThisPackage) {
            // Decoding again rebuilds the items from the package's own texts, so only entries
            // still unmatched remain, and the configured ones among them are dropped next.
            TakeReaderTexts();
            DecodeAxes();
            DropConfiguredEntries(DBFieldValue);
        } else {
            // Without the package's texts no entry is kept, and only the row's values are written.
            FLeiBie->Empty();
            FZhuTi->Empty();
            FBiaoJi->Empty();
            FBeiZhu->Empty();
        }

        // The row's file name, times and creator replace those the reader took from the package.
        FPPTFileName = DBFieldValue.FileName;
        FPPTX_FileInfo->SetFileName(DBFieldValue.FileName);
        FPPTX_FileInfo->SetCreationTime(DBFieldValue.CreationTime);
        FPPTX_FileInfo->SetLastWriteTime(DBFieldValue.LastWriteTime);
        FPPTX_FileInfo->SetLastAccessTime(DBFieldValue.LastAccessTime);
        FPPTX_FileInfo->SetFileInfoItems(textCreator, DBFieldValue.CreatorText());

        // Each item replaces its slots with the row's and drops any kept entry equal to one of
        // them, so the texts set below hold each value once.
        FLeiBie->CopyFromDBFieldValue(DBFieldValue);
        FZhuTi->CopyFromDBFieldValue(DBFieldValue);
        FBiaoJi->CopyFromDBFieldValue(DBFieldValue);
        FBeiZhu->CopyFromDBFieldValue(DBFieldValue);

        // GetText puts the complete values first and the kept entries after them, joined by the
        // configured separator.
        FPPTX_FileInfo->SetFileInfoItems(textZhuTi, FZhuTi->GetText());
        FPPTX_FileInfo->SetFileInfoItems(textBiaoJi, FBiaoJi->GetText());
        FPPTX_FileInfo->SetFileInfoItems(textLeiBie, FLeiBie->GetText());
        FPPTX_FileInfo->SetFileInfoItems(textBeiZhu, FBeiZhu->GetText());
        return true;
    });
}
