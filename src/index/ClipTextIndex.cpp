// TClipTextIndex: opening, creating anew and writing the Xapian database.
// Each clip is one document: its slides' words (folded, Chinese as n-grams),
// the filter values of its row as boolean terms, the grid's order as a value
// and the slide texts as data for the snippets.
#include "index/ClipTextIndex.h"

#include "index/ClipTextTerms.h"
#include "index/NV_DB_ConnectParams.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/SearchTextFold.h"

#include "common/DebugMode.h"
#include "common/ProgramFolder.h"

#include <xapian.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A clip's slides are this many positions apart, so that a phrase never
// spans two slides.
constexpr Xapian::termpos SlideGap = 100;
// Xapian keeps changes in memory until a commit; a rebuild commits this often.
constexpr int CommitEvery = 2000;
constexpr const char* CompleteKey = "slidora-complete";

QString IncompleteMarker(const QString& folder)
{
    return folder + QStringLiteral(".incomplete");
}

} // namespace

struct TClipTextIndex::Writer
{
    Xapian::WritableDatabase database;
    Xapian::TermGenerator generator;
    int pending = 0;

    explicit Writer(const std::string& folder, int action) : database(folder, action)
    {
        generator.set_flags(Xapian::TermGenerator::FLAG_CJK_NGRAM);
    }
    void Counted()
    {
        if (++pending >= CommitEvery) {
            database.commit();
            pending = 0;
        }
    }
};

TClipTextIndex::TClipTextIndex(const QString& Folder) : FFolder(Folder) {}

TClipTextIndex::~TClipTextIndex()
{
    EndWrite();
}

QString TClipTextIndex::FolderFor(const TNV_DB_ConnectParams& Params)
{
    if (Params.IsLocalFile()) {
        const QFileInfo file(Params.Database);
        return file.absolutePath() + u'/' + file.completeBaseName() + QStringLiteral(".search");
    }
    // A server's database is shared; its text cache is this machine's own.
    QString name = Params.Database;
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != u'.' && c != u'-')
            c = u'_';
    return ProgramFolder::Path() + QStringLiteral("/db/") + name + QStringLiteral(".search");
}

bool TClipTextIndex::BeginWrite()
{
    if (FWriter)
        return true;
    const std::string folder = QFile::encodeName(FFolder).toStdString();
    QDir().mkpath(QFileInfo(FFolder).absolutePath());
    try {
        FWriter = std::make_unique<Writer>(folder, Xapian::DB_CREATE_OR_OPEN);
        return true;
    } catch (const Xapian::DatabaseLockError&) {
        // Another process writes it: this run's changes will be missing.
        MarkIncomplete();
        return false;
    } catch (const Xapian::Error&) {
        // Damaged or not a database at all: it is only a cache, so start anew.
    }
    try {
        QDir(FFolder).removeRecursively();
        QFile::remove(FFolder);
        FWriter = std::make_unique<Writer>(folder, Xapian::DB_CREATE_OR_OVERWRITE);
        MarkIncomplete();
        return true;
    } catch (const Xapian::Error&) {
        FWriter.reset();
        MarkIncomplete();
        return false;
    }
}

bool TClipTextIndex::EndWrite()
{
    if (!FWriter)
        return true;
    bool committed = true;
    try {
        FWriter->database.commit();
        FWriter->database.close();
    } catch (const Xapian::Error&) {
        committed = false;
    }
    FWriter.reset();
    if (!committed)
        MarkIncomplete();
    return committed;
}

bool TClipTextIndex::IsWriting() const
{
    return FWriter != nullptr;
}

bool TClipTextIndex::Put(const TNV_DB_FieldValue_Tag& Row, const std::vector<TClipSlideText>& Slides)
{
    const QString name = Row.NewFileName.isEmpty() ? Row.FileName : Row.NewFileName;
    if (!FWriter || name.isEmpty())
        return false;
    if (!ClipTextTerms::IsListable(Row)) {
        Remove(Row.FileName);
        return Remove(name);
    }
    try {
        if (!Row.FileName.isEmpty() && Row.FileName != name)
            FWriter->database.delete_document(ClipTextTerms::FileTerm(Row.FileName));
        Xapian::Document document;
        Xapian::TermGenerator& generator = FWriter->generator;
        generator.set_document(document);
        for (const TClipSlideText& slide : Slides) {
            generator.index_text(SearchTextFold::Fold(slide.Text).toStdString());
            generator.increase_termpos(SlideGap);
            generator.index_text(SearchTextFold::Fold(slide.Notes).toStdString());
            generator.increase_termpos(SlideGap);
        }
        ClipTextTerms::SetRow(document, Row, name);
        document.set_data(ClipTextTerms::EncodeSlides(Slides));
        FWriter->database.replace_document(ClipTextTerms::FileTerm(name), document);
        FWriter->Counted();
        return true;
    } catch (const Xapian::Error&) {
        MarkIncomplete();
        return false;
    }
}

bool TClipTextIndex::UpdateRow(const TNV_DB_FieldValue_Tag& Row, const QString& OldFileName)
{
    const QString name = Row.NewFileName.isEmpty() ? Row.FileName : Row.NewFileName;
    if (!FWriter || name.isEmpty())
        return false;
    if (!ClipTextTerms::IsListable(Row)) {
        Remove(OldFileName);
        Remove(name);
        return true;
    }
    try {
        const std::string oldTerm = ClipTextTerms::FileTerm(OldFileName);
        Xapian::PostingIterator found = FWriter->database.postlist_begin(oldTerm);
        if (found == FWriter->database.postlist_end(oldTerm))
            return false;
        Xapian::Document document = FWriter->database.get_document(*found);
        ClipTextTerms::ClearRow(document);
        ClipTextTerms::SetRow(document, Row, name);
        if (OldFileName != name)
            FWriter->database.delete_document(ClipTextTerms::FileTerm(name));
        FWriter->database.replace_document(*found, document);
        FWriter->Counted();
        return true;
    } catch (const Xapian::Error&) {
        MarkIncomplete();
        return false;
    }
}

bool TClipTextIndex::Remove(const QString& FileName)
{
    if (!FWriter || FileName.isEmpty())
        return false;
    try {
        FWriter->database.delete_document(ClipTextTerms::FileTerm(FileName));
        return true;
    } catch (const Xapian::Error&) {
        MarkIncomplete();
        return false;
    }
}

bool TClipTextIndex::RemoveFolderExcept(const QString& FilePath, const QStringList& Keep)
{
    if (!FWriter)
        return false;
    try {
        Xapian::WritableDatabase& database = FWriter->database;
        const std::string folderTerm = ClipTextTerms::FolderTerm(FilePath);
        std::vector<Xapian::docid> gone;
        for (auto posting = database.postlist_begin(folderTerm); posting != database.postlist_end(folderTerm);
             ++posting) {
            const QString name =
                QString::fromStdString(database.get_document(*posting).get_value(ClipTextTerms::FileNameSlot));
            if (!Keep.contains(name))
                gone.push_back(*posting);
        }
        for (const Xapian::docid id : gone)
            database.delete_document(id);
        return true;
    } catch (const Xapian::Error&) {
        MarkIncomplete();
        return false;
    }
}

bool TClipTextIndex::Clear()
{
    if (!FWriter)
        return false;
    try {
        FWriter->database.close();
        FWriter.reset();
        FWriter = std::make_unique<Writer>(QFile::encodeName(FFolder).toStdString(), Xapian::DB_CREATE_OR_OVERWRITE);
        return true;
    } catch (const Xapian::Error&) {
        FWriter.reset();
        MarkIncomplete();
        return false;
    }
}

bool TClipTextIndex::IsComplete() const
{
    if (QFileInfo::exists(IncompleteMarker(FFolder)))
        return false;
    try {
        const Xapian::Database database(QFile::encodeName(FFolder).toStdString());
        return database.get_metadata(CompleteKey) == "1";
    } catch (const Xapian::Error&) {
        return false;
    }
}

void TClipTextIndex::MarkComplete()
{
    if (!FWriter)
        return;
    try {
        FWriter->database.set_metadata(CompleteKey, "1");
        FWriter->database.commit();
        QFile::remove(IncompleteMarker(FFolder));
    } catch (const Xapian::Error&) {
        MarkIncomplete();
    }
}

void TClipTextIndex::MarkIncomplete()
{
    QFile marker(IncompleteMarker(FFolder));
    if (!marker.exists() && marker.open(QIODevice::WriteOnly))
        marker.close();
}

int TClipTextIndex::ClipCount() const
{
    try {
        const Xapian::Database database(QFile::encodeName(FFolder).toStdString());
        return static_cast<int>(database.get_doccount());
    } catch (const Xapian::Error&) {
        return 0;
    }
}
