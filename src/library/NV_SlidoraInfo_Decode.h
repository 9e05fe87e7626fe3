// The classification codec: turns a package's four classification texts into
// values of the category tree and an index row, and an index row back into
// the texts written into the package. It owns the category tree and the one
// package reader all library operations share.
#pragma once

#include "common/NV_LibraryLayout.h"
#include "library/NV_CategoryInfo_XML.h"
#include "library/NV_SlidoraInfo_Decode_Item.h"

#include <QString>
#include <memory>

class TNV_FileInfo_PPTX;
class TNV_DB_FieldValue_Tag;

class TNV_SlidoraInfo_Decode
{
public:
    TNV_SlidoraInfo_Decode();
    ~TNV_SlidoraInfo_Decode();
    TNV_SlidoraInfo_Decode(const TNV_SlidoraInfo_Decode&) = delete;
    TNV_SlidoraInfo_Decode& operator=(const TNV_SlidoraInfo_Decode&) = delete;

    void Empty();
    // Reads the package named by PPTFileName and decodes its texts; true when
    // it could be read (whether or not a category was recognised).
    bool PPTInfoFile_Decode();
    bool LeiBie_Decode();
    bool ZhuTi_Decode();
    bool BiaoJi_Decode();
    bool BeiZhu_Decode();
    // The last decoded package as an index row.
    bool CopyToDBFieldValue(TNV_DB_FieldValue_Tag& DBFieldValue);
    // Prepares the reader's texts from a row. The reader must hold the texts of
    // the package being written (opened just before): of its own unrecognised
    // entries only those that are no configured value of the axes written are
    // kept, and nothing left from another package is written.
    bool CopyFromDBFieldValue(const TNV_DB_FieldValue_Tag& DBFieldValue);

    const QString& XMLConfigFileName() const { return FXMLConfigFileName; }
    TNV_CategoryInfo_XML* CategoryInfo_XML() const { return FCategoryInfo_XML.get(); }
    TNV_SlidoraInfo_Decode_Item* ZhuTi() const { return FZhuTi.get(); }
    TNV_SlidoraInfo_Decode_Item* BiaoJi() const { return FBiaoJi.get(); }
    TNV_SlidoraInfo_Decode_Item* LeiBie() const { return FLeiBie.get(); }
    TNV_SlidoraInfo_Decode_Item* BeiZhu() const { return FBeiZhu.get(); }
    int Level1Index() const { return FLevel1Index; }
    const QString& PPTFileName() const { return FPPTFileName; }
    void SetPPTFileName(const QString& Value) { FPPTFileName = Value; }
    TNVPPT_FileType PPT_FileType() const { return FPPT_FileType; }
    TNV_FileInfo_PPTX* PPTX_FileInfo() const { return FPPTX_FileInfo.get(); }

private:
    bool DecodeLevel2Axis(TNV_SlidoraInfo_Decode_Item& item);
    // Once a row is written, its slots alone say which configured values the
    // package holds. A configured pair left unconsumed by decoding (a second
    // star, a second flag of one group, the entries of a package whose
    // category was not recognised) would otherwise be written back and come
    // up again the moment the user cleared the slot. Dropped: any category
    // pair, the theme and flag values of the row's category, any star pair.
    void DropConfiguredEntries(const TNV_DB_FieldValue_Tag& DBFieldValue);
    void TakeReaderTexts();
    void DecodeAxes();

    QString FXMLConfigFileName;
    std::unique_ptr<TNV_CategoryInfo_XML> FCategoryInfo_XML;
    std::unique_ptr<TNV_SlidoraInfo_Decode_Item> FZhuTi;
    std::unique_ptr<TNV_SlidoraInfo_Decode_Item> FBiaoJi;
    std::unique_ptr<TNV_SlidoraInfo_Decode_Item> FLeiBie;
    std::unique_ptr<TNV_SlidoraInfo_Decode_Item> FBeiZhu;
    int FLevel1Index = C_Level1Index_None;
    QString FPPTFileName;
    TNVPPT_FileType FPPT_FileType = nvpptfiletypeNone;
    std::unique_ptr<TNV_FileInfo_PPTX> FPPTX_FileInfo;
};
