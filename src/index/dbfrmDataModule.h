// The connection to the index database: its settings, creating the file with
// its schema on first start, and the pool of attachments the threads borrow.
#pragma once

#include "index/NV_DB_ConnectParams.h"
#include "index/NV_DB_SessionLease.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class TFbSession;

inline constexpr const char* C_DB_UserName = "NVDB";
// The embedded engine does not check it; a server deployment sets its own in
// the "Database/Password" setting.
inline constexpr const char* C_DB_Password = "Slidora-Index-Default-Pass1";
inline constexpr const char* C_DB_PathName = "db";
inline constexpr const char* C_DB_FileName = "PPTFileInfo.fdb";

// Setting keys; missing keys take the defaults above.
inline constexpr const char* C_DB_SettingDatabase = "Database/Database";
inline constexpr const char* C_DB_SettingUserName = "Database/UserName";
inline constexpr const char* C_DB_SettingPassword = "Database/Password";
inline constexpr const char* C_DB_SettingForcedWrites = "Database/ForcedWrites";

// What the user is shown when the database cannot be opened.
extern const char16_t* const C_DB_LoadFailedText;
extern const char16_t* const C_DB_LoadFailedCaption;

class TdbfrmDataModule
{
public:
    // Connects at once, as the program expects; the result is in Connected().
    TdbfrmDataModule();
    // Connects with explicit settings instead of the program's.
    explicit TdbfrmDataModule(const TNV_DB_ConnectParams& params);
    ~TdbfrmDataModule();
    TdbfrmDataModule(const TdbfrmDataModule&) = delete;
    TdbfrmDataModule& operator=(const TdbfrmDataModule&) = delete;

    // Closes any connection, then opens the database (creating a missing local
    // file with its schema). False with LastError() set when that fails; in
    // debug mode (IsRaise) it throws ENV_DB_Error with that text instead, and
    // so does the constructor that connects.
    bool ConnDB();
    bool UnConnDB();
    bool Connected() const;
    // The text for the user's message box, followed by the engine's reason.
    QString LastError() const;
    QString LastErrorDetail() const;

    // The settings from the program's settings with the defaults filled in.
    static TNV_DB_ConnectParams ProgramConnectParams();
    TNV_DB_ConnectParams ConnectParams() const;

    // An attachment for the calling operation; empty when not connected or
    // when attaching fails.
    TNV_DB_SessionLease Lease();

    // Every write brackets itself with these, so that a reader can tell whether
    // what it read earlier may still be current.
    void BeginWrite();
    void EndWrite();
    // The count of writes so far, or nothing while a write runs. Only for a
    // local file: the embedded engine opens it for this process alone, so no
    // writer elsewhere can change it unseen.
    std::optional<quint64> QuietWriteGeneration() const;

private:
    friend class TNV_DB_SessionLease;
    void GiveBack(std::unique_ptr<TFbSession> session, unsigned generation);
    void SetError(const QString& detail);

    bool FUseProgramSettings;
    mutable std::mutex FLock;
    TNV_DB_ConnectParams FParams;
    bool FConnected = false;
    unsigned FGeneration = 0; // renewed by every connect and disconnect
    QString FErrorDetail;
    std::vector<std::unique_ptr<TFbSession>> FIdle;
    std::atomic<quint64> FWriteGeneration{0};
    std::atomic<int> FWritesRunning{0};
    std::atomic<bool> FHoldsFileAlone{false};
};

// The process's data module, created before the main window; null until then.
extern TdbfrmDataModule* dbfrmDataModule;
