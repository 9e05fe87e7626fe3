// One attachment borrowed from the data module for the length of an operation,
// so that every thread that queries works on an attachment of its own.
#pragma once

#include <memory>

class TFbSession;
class TdbfrmDataModule;

class TNV_DB_SessionLease
{
public:
    TNV_DB_SessionLease() = default;
    TNV_DB_SessionLease(TdbfrmDataModule* owner, std::unique_ptr<TFbSession> session, unsigned generation);
    ~TNV_DB_SessionLease();
    TNV_DB_SessionLease(TNV_DB_SessionLease&& other) noexcept;
    TNV_DB_SessionLease& operator=(TNV_DB_SessionLease&& other) noexcept;

    explicit operator bool() const { return static_cast<bool>(FSession); }
    TFbSession* operator->() const { return FSession.get(); }
    TFbSession& operator*() const { return *FSession; }
    // Drops the attachment instead of giving it back, after an error that may have broken it.
    void Discard();

private:
    void GiveBack();

    TdbfrmDataModule* FOwner = nullptr;
    std::unique_ptr<TFbSession> FSession;
    unsigned FGeneration = 0;
};
