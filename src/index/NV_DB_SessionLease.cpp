// Returning borrowed attachments to the data module's pool.
#include "index/NV_DB_SessionLease.h"

#include "index/FbSession.h"
#include "index/dbfrmDataModule.h"

TNV_DB_SessionLease::TNV_DB_SessionLease(TdbfrmDataModule* owner, std::unique_ptr<TFbSession> session,
                                         unsigned generation)
    : FOwner(owner), FSession(std::move(session)), FGeneration(generation)
{
}

TNV_DB_SessionLease::~TNV_DB_SessionLease()
{
    // Gives the attachment back to the pool only while FSession still holds one; after Discard or
    // a move-from there is nothing to return.
    GiveBack();
}

// The moved-from lease keeps FOwner but loses its session, so its destructor returns nothing and
// only this lease gives the attachment back.
TNV_DB_SessionLease::TNV_DB_SessionLease(TNV_DB_SessionLease&& other) noexcept
    : FOwner(other.FOwner), FSession(std::move(other.FSession)), FGeneration(other.FGeneration)
{
}

TNV_DB_SessionLease& TNV_DB_SessionLease::operator=(TNV_DB_SessionLease&& other) noexcept
{
    if (this != &other) {
        // The attachment this lease already holds goes back to the pool before it is overwritten;
        // otherwise it would be destroyed instead.
        GiveBack();
        FOwner = other.FOwner;
        FSession = std::move(other.FSession);
        FGeneration = other.FGeneration;
    }
    return *this;
}

void TNV_DB_SessionLease::Discard()
{
    FSession.reset();
}

void TNV_DB_SessionLease::GiveBack()
{
    if (FOwner && FSession)
        FOwner->GiveBack(std::move(FSession), FGeneration);
    // Leaves the lease empty in either case; with no owner, the attachment is simply destroyed
    // here.
    FSession.reset();
}
