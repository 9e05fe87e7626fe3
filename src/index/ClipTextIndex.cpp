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

#include "platform/UniqueFd.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A clip's slides are this many positions apart, so that a phrase never
// spans two slides.
constexpr Xapian::termpos SlideGap = 100;
// Xapian keeps changes in memory until a commit, in maps that every further
// document makes slower to add to: a long operation commits this often
// (about a third of the processor time of 2,000 at the price of some free
// blocks in the tables). The incomplete marker covers the whole operation.
constexpr int CommitEvery = 256;
constexpr const char* CompleteKey = "slidora-complete";
constexpr const char* ChangesSeenKey = "slidora-changes-seen";

QString IncompleteMarker(const QString& folder)
{
    return folder + QStringLiteral(".incomplete");
}

// The marker must be on disk before the first change of an operation is:
// only then does a crash in the middle leave it behind.
bool WriteMarkerDurably(const QString& marker)
{
    const QByteArray path = QFile::encodeName(marker);
    const UniqueFd file(::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    if (!file.valid() || ::fsync(file.get()) != 0)
        return false;
    const UniqueFd folder(
        ::open(QFile::encodeName(QFileInfo(marker).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.valid() && ::fsync(folder.get()) == 0;
}

// Chinese, Japanese and Korean runs become n-grams, which a search looks for
// all together and never by position: their positions would only make the
// index bigger and slower to write. Other words keep theirs for phrases.
// Xapian ends a word where such a run starts, so cutting the text there
// gives the same terms.
void IndexFolded(Xapian::TermGenerator& generator, const QString& folded)
{
    // Words on both sides of a run must not pass for neighbours in a phrase.
    constexpr Xapian::termpos RunGap = 2;
    for (qsizetype start = 0; start < folded.size();) {
        const bool cjk = SearchTextFold::IsCjk(folded.at(start));
        qsizetype end = start + 1;
        while (end < folded.size() && SearchTextFold::IsCjk(folded.at(end)) == cjk)
            ++end;
        const std::string run = folded.mid(start, end - start).toStdString();
        if (cjk) {
            generator.index_text_without_positions(run);
            generator.increase_termpos(RunGap);
        } else {
            generator.index_text(run);
        }
        start = end;
    }
}

} // namespace

// The database is written without fsync (DB_NO_SYNC): it is a cache, and
// syncing its tables made every import wait on the disk. What keeps it
// honest is the incomplete marker: written durably before an operation
// changes anything and removed only after the operation's one commit, when
// the index was complete before and nothing failed. A crash of the program
// or the machine in between may lose that operation's changes (or, for the
// machine, leave tables Xapian refuses to open); either way the marker or
// the damage makes the next search rebuild from the packages.
struct TClipTextIndex::Writer
{
    Xapian::WritableDatabase database;
    Xapian::TermGenerator generator;
    int pending = 0;
    // Whether the operation found the index complete and may leave it so.
    bool wasComplete = false;
    bool failed = false;

    explicit Writer(const std::string& folder, int action) : database(folder, action | Xapian::DB_NO_SYNC)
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
    // Where the local index would live: writable also for an installed program.
    return ProgramFolder::DataPath() + QStringLiteral("/db/") + name + QStringLiteral(".search");
}

bool TClipTextIndex::BeginWrite()
{
    if (FWriter)
        return true;
    const std::string folder = QFile::encodeName(FFolder).toStdString();
    QDir().mkpath(QFileInfo(FFolder).absolutePath());
    try {
        auto writer = std::make_unique<Writer>(folder, Xapian::DB_CREATE_OR_OPEN);
        const QString marker = IncompleteMarker(FFolder);
        writer->wasComplete = !QFileInfo::exists(marker) && writer->database.get_metadata(CompleteKey) == "1";
        // The changes must not be made unmarked; and this operation's will be
        // missing, so the index must not go on passing for complete.
        if (!WriteMarkerDurably(marker)) {
            writer->database.set_metadata(CompleteKey, std::string());
            writer->database.commit();
            return false;
        }
        FWriter = std::move(writer);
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
        MarkIncomplete();
        FWriter = std::make_unique<Writer>(folder, Xapian::DB_CREATE_OR_OVERWRITE);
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
    const bool keepsComplete = committed && FWriter->wasComplete && !FWriter->failed;
    FWriter.reset();
    if (keepsComplete)
        QFile::remove(IncompleteMarker(FFolder));
    else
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
            IndexFolded(generator, SearchTextFold::Fold(slide.Text));
            generator.increase_termpos(SlideGap);
            IndexFolded(generator, SearchTextFold::Fold(slide.Notes));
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
        const bool failed = FWriter->failed;
        FWriter->database.close();
        FWriter.reset();
        FWriter = std::make_unique<Writer>(QFile::encodeName(FFolder).toStdString(), Xapian::DB_CREATE_OR_OVERWRITE);
        FWriter->failed = failed;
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
        // The marker goes when the operation ends, so that a crash before
        // then still rebuilds.
        FWriter->wasComplete = true;
    } catch (const Xapian::Error&) {
        MarkIncomplete();
    }
}

void TClipTextIndex::MarkIncomplete()
{
    if (FWriter)
        FWriter->failed = true;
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

QHash<QString, QString> TClipTextIndex::Stamps() const
{
    QHash<QString, QString> stamps;
    try {
        const Xapian::Database database(QFile::encodeName(FFolder).toStdString());
        // Both values of every document, walked side by side in document order.
        auto name = database.valuestream_begin(ClipTextTerms::FileNameSlot);
        auto stamp = database.valuestream_begin(ClipTextTerms::StampSlot);
        const auto end = database.valuestream_end(ClipTextTerms::FileNameSlot);
        for (; name != end; ++name) {
            if (stamp != database.valuestream_end(ClipTextTerms::StampSlot) && stamp.get_docid() < name.get_docid())
                stamp.skip_to(name.get_docid());
            const bool stamped =
                stamp != database.valuestream_end(ClipTextTerms::StampSlot) && stamp.get_docid() == name.get_docid();
            stamps.insert(QString::fromStdString(*name), stamped ? QString::fromStdString(*stamp) : QString());
        }
    } catch (const Xapian::Error&) {
        stamps.clear();
    }
    return stamps;
}

std::optional<qint64> TClipTextIndex::ChangesSeen() const
{
    try {
        const Xapian::Database database(QFile::encodeName(FFolder).toStdString());
        bool ok = false;
        const qint64 value = QString::fromStdString(database.get_metadata(ChangesSeenKey)).toLongLong(&ok);
        return ok ? std::optional<qint64>(value) : std::nullopt;
    } catch (const Xapian::Error&) {
        return std::nullopt;
    }
}

void TClipTextIndex::SetChangesSeen(qint64 Value)
{
    if (!FWriter)
        return;
    try {
        FWriter->database.set_metadata(ChangesSeenKey, std::to_string(Value));
    } catch (const Xapian::Error&) {
        MarkIncomplete();
    }
}
