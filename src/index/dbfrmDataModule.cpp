// Opening the index database and lending attachments to the threads that query it.
#include "index/dbfrmDataModule.h"

#include "common/AppSettings.h"
#include "common/DebugMode.h"
#include "common/ProgramFolder.h"
#include "index/FbClient.h"
#include "index/FbSession.h"
#include "index/NV_DB_Error.h"
#include "index/NV_DB_FileCreator.h"
#include "index/NV_DB_Schema.h"
#include "index/NV_DB_SchemaSetup.h"

#include <QFileInfo>

const char16_t* const C_DB_LoadFailedText = u"抱歉！数据库加载失败，请点击软件界面左侧的【？】问号图标查看简单的解决方"
                                            u"法。注：如果您是在安装过程出现此问题请继续安装，"
                                            u"启动软件后可找到【？】问号图标。";
const char16_t* const C_DB_LoadFailedCaption = u"错误";

TdbfrmDataModule* dbfrmDataModule = nullptr;

namespace {
// Idle attachments kept for reuse; more are detached when given back.
constexpr size_t C_MaxIdleSessions = 4;
} // namespace

// FParams stays default-built here; with program settings each ConnDB reads them afresh, and
// FParams only takes them once a connect succeeds.
TdbfrmDataModule::TdbfrmDataModule() : FUseProgramSettings(true)
{
    ConnDB();
}

// FParams is filled before ConnDB runs, and ConnDB reads it back through ConnectParams because
// FUseProgramSettings is false.
TdbfrmDataModule::TdbfrmDataModule(const TNV_DB_ConnectParams& params) : FUseProgramSettings(false), FParams(params)
{
    ConnDB();
}

TdbfrmDataModule::~TdbfrmDataModule()
{
    // Detaches only the idle attachments in FIdle; leases already handed out are not held here.
    UnConnDB();
}

TNV_DB_ConnectParams TdbfrmDataModule::ProgramConnectParams()
{
    TNV_DB_ConnectParams params;
    // For example, a data path of D:/App/data gives D:/App/data/db/PPTFileInfo.fdb.
    const QString defaultFile = ProgramFolder::DataPath() + u'/' + QString::fromLatin1(C_DB_PathName) + u'/' +
                                QString::fromLatin1(C_DB_FileName);
    params.Database = AppSettings::String(QString::fromLatin1(C_DB_SettingDatabase), defaultFile);
    // A missing key already yields the default file; this also covers a key that is present but
    // blank or only spaces.
    if (params.Database.trimmed().isEmpty())
        params.Database = defaultFile;
    params.UserName =
        AppSettings::String(QString::fromLatin1(C_DB_SettingUserName), QString::fromLatin1(C_DB_UserName));
    params.Password =
        AppSettings::String(QString::fromLatin1(C_DB_SettingPassword), QString::fromLatin1(C_DB_Password));
    params.ForcedWrites = AppSettings::Value(QString::fromLatin1(C_DB_SettingForcedWrites), true).toBool();
    return params;
}

TNV_DB_ConnectParams TdbfrmDataModule::ConnectParams() const
{
    std::lock_guard lock(FLock);
    return FParams;
}

bool TdbfrmDataModule::ConnDB()
{
    // Disconnecting first renews FGeneration, so attachments lent before this call are detached
    // when given back, not pooled with the new ones.
    UnConnDB();
    TNV_DB_ConnectParams params = FUseProgramSettings ? ProgramConnectParams() : ConnectParams();
    std::unique_ptr<TFbSession> session;
    try {
        // Only a local file that does not exist is created; any other database is attached as it
        // is.
        if (params.IsLocalFile() && !QFileInfo::exists(params.Database))
            TNV_DB_FileCreator::Create(params);
        session = TFbSession::Attach(params);
        // The schema is prepared on the first attachment before it is pooled, so every later lease
        // finds it ready.
        TNV_DB_SchemaSetup::Prepare(*session);
    } catch (const std::exception& error) {
        // FConnected is still false from UnConnDB, so after a failure Lease returns empty leases.
        session.reset();
        SetError(QString::fromUtf8(error.what()));
        // The caller shows the user's message; in debug mode it also gets the error itself.
        if (IsRaise.load())
            throw ENV_DB_Error(LastError().toStdString());
        return false;
    }
    // Everything is published under one lock, so a thread in Lease never sees FConnected set
    // together with the old FParams.
    std::lock_guard lock(FLock);
    FParams = params;
    FHoldsFileAlone = params.IsLocalFile();
    // Bumped so that a count returned by QuietWriteGeneration before this connect no longer
    // matches.
    FWriteGeneration.fetch_add(1);
    FConnected = true;
    ++FGeneration;
    FErrorDetail.clear();
    // The attachment that prepared the schema becomes the first idle one.
    FIdle.push_back(std::move(session));
    return true;
}

bool TdbfrmDataModule::UnConnDB()
{
    // The sessions are swapped out under the lock and detached after it is released, so a slow
    // detach does not block Lease or GiveBack.
    std::vector<std::unique_ptr<TFbSession>> closing;
    {
        std::lock_guard lock(FLock);
        FConnected = false;
        FHoldsFileAlone = false;
        FWriteGeneration.fetch_add(1);
        ++FGeneration;
        closing.swap(FIdle);
    }
    closing.clear(); // detaches outside the lock
    return true;
}

bool TdbfrmDataModule::Connected() const
{
    std::lock_guard lock(FLock);
    return FConnected;
}

QString TdbfrmDataModule::LastError() const
{
    const QString detail = LastErrorDetail();
    const QString text = QString::fromUtf16(C_DB_LoadFailedText);
    // With no detail this is only the user's text; otherwise it is that text, a newline and the
    // engine's reason.
    return detail.isEmpty() ? text : text + u'\n' + detail;
}

QString TdbfrmDataModule::LastErrorDetail() const
{
    std::lock_guard lock(FLock);
    return FErrorDetail;
}

void TdbfrmDataModule::SetError(const QString& detail)
{
    std::lock_guard lock(FLock);
    FErrorDetail = detail;
}

TNV_DB_SessionLease TdbfrmDataModule::Lease()
{
    TNV_DB_ConnectParams params;
    unsigned generation = 0;
    {
        std::lock_guard lock(FLock);
        if (!FConnected)
            return {};
        // The generation is taken before the lock is released. If a reconnect happens while the
        // attachment below is made, that attachment keeps the old number and is detached on
        // return.
        generation = FGeneration;
        if (!FIdle.empty()) {
            // The most recently returned attachment is lent first.
            std::unique_ptr<TFbSession> session = std::move(FIdle.back());
            FIdle.pop_back();
            return TNV_DB_SessionLease(this, std::move(session), generation);
        }
        params = FParams;
    }
    try {
        return TNV_DB_SessionLease(this, TFbSession::Attach(params), generation);
    } catch (const EFbError& error) {
        SetError(error.Message());
        return {};
    }
}

void TdbfrmDataModule::GiveBack(std::unique_ptr<TFbSession> session, unsigned generation)
{
    {
        std::lock_guard lock(FLock);
        // For example, with four already idle, a fifth is detached. So is one from before a
        // reconnect, or one returned after disconnecting.
        if (FConnected && generation == FGeneration && FIdle.size() < C_MaxIdleSessions) {
            FIdle.push_back(std::move(session));
            return;
        }
    }
    session.reset();
}

void TdbfrmDataModule::BeginWrite()
{
    // The running count goes up first, so QuietWriteGeneration reports nothing for the whole
    // write.
    FWritesRunning.fetch_add(1);
    FWriteGeneration.fetch_add(1);
}

void TdbfrmDataModule::EndWrite()
{
    // The count is bumped at both ends, so 6 before a write becomes 8 after it, and a reader
    // holding 6 knows something was written.
    FWriteGeneration.fetch_add(1);
    FWritesRunning.fetch_sub(1);
}

std::optional<quint64> TdbfrmDataModule::QuietWriteGeneration() const
{
    // Nothing while a non-local database is attached or any write runs; otherwise the count a
    // reader compares with the one it kept.
    if (!FHoldsFileAlone.load() || FWritesRunning.load() != 0)
        return std::nullopt;
    return FWriteGeneration.load();
}
