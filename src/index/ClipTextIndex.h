// The text of every clip's slides and notes in a Xapian database beside the
// index file: a cache, rebuilt from the packages whenever it is missing,
// damaged or was not kept in step, and searched together with the view's
// filters (category folder, level-1 and level-2 values, star level, tags).
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TNV_DB_FieldValue_Tag;
struct TNV_DB_ConnectParams;

// The text of one slide as the package gives it.
struct TClipSlideText
{
    int Number = 0;
    QString Text;
    QString Notes;
};

// One clip that a search found: where, and a few words around the first hit.
struct TClipTextHit
{
    QString FileName;
    int SlideNumber = 0; // 0: the words are spread over several slides
    bool InNotes = false;
    QString Snippet;
    double Relevance = 0;
};

class TClipTextIndex
{
public:
    // The database lives in `Folder`; nothing is opened yet.
    explicit TClipTextIndex(const QString& Folder);
    ~TClipTextIndex();
    TClipTextIndex(const TClipTextIndex&) = delete;
    TClipTextIndex& operator=(const TClipTextIndex&) = delete;

    // Where the text index of an index database lies: beside a local file,
    // in the program's db folder for a server.
    static QString FolderFor(const TNV_DB_ConnectParams& Params);
    QString Folder() const { return FFolder; }

    // Opens the database for writing, creating it when missing and creating
    // it anew when it cannot be opened (damaged, of another format). False
    // when even that fails, for instance while another process writes it.
    bool BeginWrite();
    // Commits what was written since BeginWrite and lets go of the database.
    bool EndWrite();
    bool IsWriting() const;

    // Stores (or replaces) the clip of Row.NewFileName, or Row.FileName when
    // that is empty, with its slides; a row of another name that the clip
    // came from (Row.FileName) is dropped. Rows that a listing would not show
    // (disabled, removed, missing, in error) are dropped instead.
    bool Put(const TNV_DB_FieldValue_Tag& Row, const std::vector<TClipSlideText>& Slides);
    // Takes over a changed classification or a new file name of a clip
    // already stored under OldFileName, keeping its text; false when the
    // clip is not stored (its text must then be read again).
    bool UpdateRow(const TNV_DB_FieldValue_Tag& Row, const QString& OldFileName);
    bool Remove(const QString& FileName);
    // Drops the clips of the folder that are not among Keep (a rescan).
    bool RemoveFolderExcept(const QString& FilePath, const QStringList& Keep);
    // Empties the whole database (a rebuild starts so).
    bool Clear();

    // Whether the database holds every clip of the library: false until
    // MarkComplete, and again whenever it had to be created anew or a write
    // of an operation could not be made.
    bool IsComplete() const;
    void MarkComplete();
    // Remembers that the database missed a change; the next search rebuilds.
    void MarkIncomplete();

    // Clips whose text matches Query (words, "phrases", Chinese without
    // spaces), narrowed by the filter as a listing's filter narrows a view,
    // by relevance and then in the grid's order; Total is Xapian's estimate
    // of all matches. Empty with Error set for a query that cannot be read.
    std::vector<TClipTextHit> Search(const QString& Query, const std::vector<TNV_DB_FieldValue_Tag>& Filters, int First,
                                     int Count, int& Total, QString& Error) const;
    // How many clips the database holds.
    int ClipCount() const;
    // The stamp of every clip held (see TNV_DB_RowStamps), by file name.
    QHash<QString, QString> Stamps() const;

    // The library's change counter when the database last held all of its
    // rows as they were (see TNV_DB_ChangeCounter); nothing when unknown.
    std::optional<qint64> ChangesSeen() const;
    // Records it with the next commit (while writing).
    void SetChangesSeen(qint64 Value);

private:
    struct Writer;
    std::unique_ptr<Writer> FWriter;
    QString FFolder;
};
