// Keeps the text index of the slides in step with the library: each library
// operation opens it for writing for its length and hands over the rows it
// stored, moved or removed to the process's ClipTextWriter, which writes them
// while the operation goes on; a search first waits for those writes, then
// rebuilds an index that is missing, damaged or missed a change, reading
// every listed clip's package.
#pragma once

#include "index/ClipTextIndex.h"

class ClipTextWriter;

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TNV_DB_FieldValue_Tag;
class TdbfrmDataModule;

class ClipTextFollower
{
public:
    // Beside the data module's index database (the process's one when null),
    // or in `Folder` when given.
    explicit ClipTextFollower(TdbfrmDataModule* DataModule, const QString& Folder = QString());
    ~ClipTextFollower();
    ClipTextFollower(const ClipTextFollower&) = delete;
    ClipTextFollower& operator=(const ClipTextFollower&) = delete;

    // Writing for the length of one operation; nested uses share one. An
    // operation that changes the library raises the index's change counter
    // when it ends (after its rows are committed); when nobody else changed
    // the library meanwhile, the text index then still holds all of it.
    class Scope
    {
    public:
        explicit Scope(ClipTextFollower& Follower, bool ChangesLibrary = true);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ClipTextFollower& FFollower;
        bool FOpened = false;
        bool FChangesLibrary = true;
        // The counter at the start when the text index held the library as
        // it was then.
        std::optional<qint64> FInStepAt;
    };

    // The row's package has been stored: its slides are read and kept.
    void Stored(const TNV_DB_FieldValue_Tag& Row);
    // The row's classification or file name changed (from OldFileName).
    void Changed(const TNV_DB_FieldValue_Tag& Row, const QString& OldFileName);
    void Removed(const QString& FileName);
    // After a rescan of Folder: clips no longer there go.
    void FolderRescanned(const QString& Folder, const QStringList& Present);

    // Waits for the changes handed over so far; false when Stop came first.
    bool WaitWritten(const std::atomic<bool>* Stop = nullptr) const;
    // Whether they are all written, without waiting.
    bool IsWritten() const;
    bool IsComplete() const;
    // Reads every listed clip of the index again; false when stopped or the
    // index could not be listed or written.
    bool Rebuild(const std::atomic<bool>& Stop);

    // Brings in what others changed in the library since the text index
    // last held all of it (another member of a shared library, a program
    // that could not write the index): rows whose stamp differs are read
    // again, rows no longer listed dropped. True when there was nothing to
    // do or it is done; false when stopped or the index could not be read.
    bool CatchUp(const std::atomic<bool>& Stop);

    // Rebuilds first when needed (Rebuilt says so), catches up with others'
    // changes, then searches.
    std::vector<TClipTextHit> Search(const QString& Query, const std::vector<TNV_DB_FieldValue_Tag>& Filters, int First,
                                     int Count, int& Total, QString& Error, bool& Rebuilt,
                                     const std::atomic<bool>& Stop);

    // The index once the changes handed over so far are written.
    const TClipTextIndex& Index() const;

    // Off: operations leave the text index alone and mark it incomplete
    // (for measuring an import without it).
    void SetEnabled(bool Value) { FEnabled = Value; }
    // Called on the searching thread while a rebuild or a catch-up reads
    // packages, with how many of them are read so far.
    void SetReadProgress(std::function<void(int Read)> Progress) { FReadProgress = std::move(Progress); }

private:
    ClipTextWriter& Writer() const;
    // Waits until fewer than Count handed-over changes are left, telling the
    // progress of the Handed ones as the writer gets through them.
    bool WaitReading(int Handed, int Count, const std::atomic<bool>& Stop);

    TdbfrmDataModule* FDataModule;
    QString FFolder;
    mutable std::shared_ptr<ClipTextWriter> FWriter;
    int FScopes = 0;
    std::function<void(int Read)> FReadProgress;
    bool FEnabled = true;
};
